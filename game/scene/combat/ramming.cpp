/*
 * Carries a ram through its stages, one list of ids at a time. While a run is in Charge the ship
 * is steered at its target until its bow touches it or its path runs out; the strike then stops
 * both ships, turns the run to Impact and gives the victim a RamHit. When the impact's frames are
 * spent the blow is dealt to both ships, and the rammer creeps back to the run's home. Since
 * grapple_step steps the rocking before the runs, a fresh hit first rocks in the next call. A blow
 * can remove ships, so ids outlive it here and places or references do not.
 */
#include "game/scene/combat/ramming.hpp"

#include "game/scene/arms.hpp"
#include "game/scene/combat/attack_orders.hpp"
#include "game/scene/combat/boarding_pieces.hpp"
#include "game/scene/combat/capture.hpp"
#include "game/scene/combat/closing_in.hpp"
#include "game/scene/combat/damage_resolution.hpp"
#include "game/scene/combat/effect_animations.hpp"
#include "game/scene/combat/shots.hpp"
#include "game/scene/combat/strikes.hpp"
#include "game/scene/geometry.hpp"
#include "game/scene/movement/group_notices.hpp"
#include "game/scene/movement/manoeuvre.hpp"
#include "game/scene/movement/nav.hpp"
#include "game/scene/movement/ship_size.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/object.hpp"
#include "game/scene/picking.hpp"
#include "game/scene/purse.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/sounds.hpp"
#include "game/scene/sprites.hpp"

#include <algorithm>
#include <cmath>
#include <variant>

namespace saltmarch {

namespace {

// By class group (Boat, Merchant, Royal Ship and Bomber, the others, Fire
// Rammer) and heading in 24 steps from east through north.
constexpr std::array<std::array<std::pair<std::int32_t, std::int32_t>, 24>, 5> bow_offsets{{
    {{{56, 29}, {54, 25}, {52, 19}, {47, 11}, {42, 8},  {35, 4},  {28, 2},  {21, 2},
      {15, 4},  {10, 10}, {6, 15},  {2, 22},  {1, 31},  {1, 36},  {4, 42},  {7, 47},
      {14, 50}, {22, 52}, {28, 54}, {36, 54}, {42, 50}, {47, 47}, {52, 43}, {54, 37}}},
    {{{64, 36}, {63, 27}, {60, 21}, {55, 14}, {48, 10}, {40, 6},  {33, 4},  {24, 5},
      {17, 9},  {10, 14}, {5, 23},  {3, 30},  {2, 37},  {3, 44},  {4, 48},  {10, 53},
      {17, 58}, {24, 60}, {32, 60}, {40, 60}, {47, 57}, {54, 53}, {60, 45}, {63, 43}}},
    {{{79, 47}, {78, 38}, {75, 29}, {68, 23}, {60, 17}, {51, 15}, {41, 13}, {29, 13},
      {20, 16}, {11, 21}, {5, 29},  {2, 38},  {0, 47},  {2, 54},  {4, 64},  {10, 70},
      {19, 74}, {30, 79}, {40, 79}, {51, 78}, {61, 75}, {69, 70}, {75, 63}, {78, 56}}},
    {{{72, 42}, {70, 35}, {67, 28}, {62, 23}, {54, 17}, {46, 14}, {36, 12}, {26, 13},
      {18, 15}, {10, 21}, {5, 26},  {1, 35},  {0, 42},  {1, 50},  {4, 57},  {9, 63},
      {18, 68}, {27, 71}, {38, 72}, {47, 71}, {54, 67}, {61, 63}, {67, 57}, {70, 50}}},
    {{{66, 39}, {65, 28}, {63, 20}, {57, 14}, {50, 8},  {42, 5},  {32, 0},  {21, 6},
      {16, 7},  {9, 11},  {4, 21},  {2, 29},  {0, 36},  {2, 43},  {3, 53},  {5, 60},
      {13, 63}, {25, 65}, {34, 66}, {45, 68}, {54, 66}, {62, 63}, {65, 56}, {67, 47}}},
}};

// By (rammer's heading − target's heading) mod 8: a rammer sailing a turn
// to the target's left strikes its right side.
constexpr std::array<std::uint8_t, 8> rock_by_turn{0, 2, 2, 2, 0, 1, 1, 1};

// Classes repeat every 12, so class 13 takes the Merchant row, as class 1 does. The result picks a
// row of bow_offsets and must stay below 5.
std::size_t bow_group(std::uint32_t ship_class) {
    switch (ship_class % 12) {
    case 0:
        return 0;
    case 1:
        return 1;
    case 2:
    case 3:
        return 2;
    case fire_rammer:
        return 4;
    default:
        return 3;
    }
}

bool ship_task_is_ram(const Ship& s) {
    return s.task && std::holds_alternative<Task::Ram>(s.task->value);
}

std::optional<ObjectId> ram_task_target(const Ship& s) {
    if (!ship_task_is_ram(s)) return std::nullopt;
    return std::get<Task::Ram>(s.task->value).target;
}

// Without a finer rotation the eight headings are spread over the 24 steps, three apart: heading 5
// gives step 15.
std::uint32_t turn_of(const Ship& s) {
    return s.rotation ? *s.rotation % 24U : static_cast<std::uint32_t>(s.heading % 8) * 3U;
}

Point bow_point(const Object& o) {
    const Ship& s = *o.ship;
    // The ship's position is the middle of its square picture, while the offsets count from the
    // picture's top left corner, so half the size is taken off first.
    const float half = static_cast<float>(ship_size(s.kind)) / 2.0F;
    const auto [bx, by] = bow_offset(s.kind, turn_of(s));
    return {o.x - half + static_cast<float>(bx), o.y - half + static_cast<float>(by)};
}

void aim_at(Scene& scene, std::size_t index, Point target) {
    const Ship& s = *scene.objects[index].ship;
    // A route already ending within a pixel of the target is kept, so a new one is set only when
    // there is none or the target has moved on.
    if (!s.path.empty() && !(distance(s.path.back(), target) > 1.0F)) return;
    set_route(scene, index, PlannedRoute{target});
}

// Pushes the ship from `from` toward `to`, 2 pixels a step; true once there.
bool push_toward(Object& ship, Point from, Point to, std::uint32_t ticks) {
    // The place is worked out from the start and the step count, not from the last place, so
    // rounding does not add up. The longer axis sets the length: for dx 6 and dy 3, n is 6, and
    // step 1 covers 2/6 of both, (2, 1).
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    const auto n = std::max(round_half_away<std::int64_t>(std::fabs(dx)),
                            round_half_away<std::int64_t>(std::fabs(dy)));
    // Less than half a pixel to go on both axes: the ship is set down at once, which also keeps
    // the division below from meeting zero.
    if (n == 0) {
        ship.x = to.x;
        ship.y = to.y;
    } else {
        const auto k = static_cast<float>(std::min<std::int64_t>(n, 2 * std::int64_t{ticks}));
        const auto whole = static_cast<float>(n);
        ship.x = from.x + dx * k / whole;
        ship.y = from.y + dy * k / whole;
    }
    // True one step after the ship arrives, for odd and even lengths alike: n = 5 is covered at
    // step 3 and needs 7, reached at step 4; n = 4 is covered at step 2 and needs 5, reached at
    // step 3. With n = 0 the first step is enough.
    return 2 * std::int64_t{ticks} >= ((n + 1) | 1);
}

float way_speed(const Ship& s) {
    // A way of 240 gives a speed of 1.
    return static_cast<float>(s.way) / 6000.0F / 0.04F;
}

// The impact: the picture and sound at the bow, both ships stop, and the
// target starts to rock.
void strike(Scene& scene, std::size_t index, std::size_t target) {
    Object& o = scene.objects[index];
    const Object& t = scene.objects[target];
    if (o.ship->kind == fire_rammer)
        launch_lobbed_shot(scene, 18, 0, {o.x, o.y}, {t.x, t.y}, false);
    // Taken before the rotation is cleared below, as the bow's place depends on it.
    const Point bow = bow_point(scene.objects[index]);
    queue_sound(scene, "109", bow);
    const std::string_view impact = "BOMBH30";
    std::vector<Frame> pictures =
        scene.sprites.ram_impact ? *scene.sprites.ram_impact : std::vector<Frame>{};
    const auto count = static_cast<std::uint32_t>(pictures.size());
    const std::optional<Side> owner = scene.objects[index].owner;
    if (!pictures.empty())
        add_effect_animation(scene, std::move(pictures), bow, owner, effect_period(impact));

    Object& self = scene.objects[index];
    Object& other = scene.objects[target];
    Ship& s = *self.ship;
    Ship& victim = *other.ship;
    victim.path.clear();
    s.path.clear();
    s.rotation.reset();
    s.move_state = MoveState::Still;
    RamRun& run = *s.ram_run;
    // From here ticks counts sub-steps instead of holding the tick the run began. Without pictures
    // the impact still lasts 14 sub-steps, so the blow is delayed either way.
    run = {run.target, RamStage::Impact, run.home, 0, 0.0F, count == 0 ? 14 : count};

    // The turn between the headings, 0 to 7; adding 8 keeps the unsigned subtraction from
    // wrapping. Rammer 1 against victim 7 gives 2, a blow square on the side, which like 6 rocks
    // the ship without pushing it.
    const std::uint64_t turn = (heading_of(s) + 8 - heading_of(victim)) % 8;
    RamHit hit{};
    hit.from = {other.x, other.y};
    if (turn != 2 && turn != 6) {
        const Cell cell = position_cell(other);
        Point to{cell_centre(cell.x), cell_centre(cell.y)};
        // Struck from behind, or nearly so, while between cells, the victim is driven 30 pixels
        // onward along its heading; otherwise it is pushed to the centre of its own cell.
        if ((turn == 0 || turn == 1 || turn == 7) && stepping_between(victim)) {
            const auto [hx, hy] = heading_steps[heading_of(victim)];
            to.x += 30.0F * static_cast<float>(hx);
            to.y += 30.0F * static_cast<float>(hy);
        }
        hit.to = to;
    }
    hit.rock = rock_direction(heading_of(s), heading_of(victim));
    victim.ram_hit = hit;
}

// The blow at the end of the impact: both ships take their share.
void deal_blow(Scene& scene, std::size_t index, std::size_t target, const GameData& data,
               SpriteTables& sprites) {
    const Object& r = scene.objects[index];
    const Object& t = scene.objects[target];
    const Ship& rs = *r.ship;
    const Ship& ts = *t.ship;
    const std::uint32_t angle = ram_angle_class(rs.heading, ts.heading);
    float m = 1.0F;
    // Several such treasures multiply: amounts of 20 and 10 give 1.2 * 1.1 = 1.32. Only the
    // target's share is raised by this.
    for (const Treasure& treasure : rs.treasures)
        if (treasure.kind == 12) m *= 1.0F + static_cast<float>(treasure.amount) / 100.0F;
    // The rammer counts with the greater of its way and its speed, the victim with its way alone.
    const RamRecord rammer = ram_record(scene, r, std::max(way_speed(rs), rs.speed));
    const RamRecord victim = ram_record(scene, t, way_speed(ts));
    auto [to_target, to_rammer] = ram_impact(rammer, victim, angle);
    const std::uint32_t armour = std::min<std::uint32_t>(ts.armour, 2);
    const std::uint32_t level =
        std::min<std::uint32_t>(research_levels_of(scene, t.owner).armour_kinds[armour], 2);
    // With a reduction of 25, m at 1.2 and a share of 100, the target takes 0.75 * 1.2 * 100 = 90.
    // The rammer's own share is not lessened by its armour here.
    to_target =
        (1.0F - static_cast<float>(armour_reduction[armour][level]) / 100.0F) * m * to_target;
    if (contains_byte(ts.heroes, 5)) to_target /= 4.0F;
    if (contains_byte(rs.heroes, 5)) to_rammer /= 4.0F;
    // Ids and owners are copied out before the first blow, since it may remove a ship and leave r
    // and t pointing at nothing usable.
    const ObjectId rid = r.id;
    const ObjectId tid = t.id;
    const std::optional<Side> r_owner = r.owner;
    const std::optional<Side> t_owner = t.owner;
    scene.objects[index].ship->task.reset();
    ram_blow(scene, tid, to_target, r_owner, data, sprites);
    ram_blow(scene, rid, to_rammer, t_owner, data, sprites);
    if (Object* again = object_by_id(scene.objects, rid); again != nullptr && again->ship) {
        std::int32_t& e = again->ship->experience;
        // Experience stops at 10000: 9669 becomes 9999, and from 9670 on it is set to the cap. A
        // rammer lost to its own share gains nothing.
        e = e >= 9670 ? 10000 : e + 330;
    }
}

void end_back(Scene& scene, std::size_t index) {
    Object& o = scene.objects[index];
    Ship& s = *o.ship;
    // Read before the run is reset, as the group notice at the end still needs it.
    ObjectId named = s.ram_run->target;
    // deal_blow drops the task, so one stands here if the target was gone before the blow or a new
    // ram was ordered meanwhile. It ends with the run, and its target is named when the run has
    // none of its own.
    if (const auto target = ram_task_target(s)) {
        if (named == no_object) named = *target;
        s.task.reset();
        s.closing.reset();
        s.path.clear();
    }
    s.ram_run.reset();
    s.ram_wait = scene.tick.ticks;
    s.board_wait = 0;
    notify_ship_group(scene, o.id, notice::target_rammed, named);
}

// Once a tick: aims, tests the bow and strikes.
void charge(Scene& scene, std::size_t index) {
    Object& o = scene.objects[index];
    Ship& s = *o.ship;
    // A copy, because several ways out below reset the ship's run and the target is still compared
    // after that.
    const RamRun run = *s.ram_run;
    const std::optional<std::size_t> t = find_object(scene.objects, run.target);
    const bool valid = t && scene.objects[*t].ship && are_hostile(o, scene.objects[*t]);
    const std::optional<ObjectId> task_target = ram_task_target(s);
    if (!task_target) {
        s.ram_run.reset();
        return;
    }
    // A called-off charge ends only once the ship rests in a cell it holds; until then it goes on
    // as before and may still strike.
    if (valid && run.target == *task_target && s.closing && s.closing->target == run.target &&
        s.closing->called_off) {
        clear_between_at_rest(s);
        if (!stepping_between(s) && holds_cell(scene.objects, index)) {
            s.ram_run.reset();
            s.task.reset();
            s.closing.reset();
            s.hook_busy = false;
            s.path.clear();
            return;
        }
    }
    if (run.target != *task_target || !valid) {
        s.ram_run.reset();
        // If the task merely names another ship, only the run ends and the task stays. If the
        // target itself is gone or no longer hostile, the task and path go too.
        if (!valid && run.target == *task_target) {
            s.task.reset();
            s.path.clear();
        }
        return;
    }
    const Object& target = scene.objects[*t];
    const Point at{target.x, target.y};
    // In the tick the run began the ship only takes aim, so a strike comes a tick later at the
    // earliest.
    if (run.ticks == scene.tick.ticks) {
        aim_at(scene, index, at);
        return;
    }
    // The bow is tested only while there is path left. A ship whose path has run out strikes
    // without the test.
    if (!s.path.empty()) {
        const Point bow = bow_point(o);
        if (!hits_object(scene.objects, *t, saturating_floor<std::int32_t>(bow.x),
                         saturating_floor<std::int32_t>(bow.y))) {
            aim_at(scene, index, at);
            return;
        }
    }
    strike(scene, index, *t);
}

// One sub-step of Impact or Back; false once the run has ended.
bool run_sub_step(Scene& scene, std::size_t index, const GameData& data, SpriteTables& sprites) {
    Object& o = scene.objects[index];
    RamRun& run = *o.ship->ram_run;
    run.ticks += 1;
    if (run.stage == RamStage::Impact) {
        // The rammer recoils once, 4 pixels against its heading on each axis the heading moves
        // along.
        if (run.ticks == 2) {
            const auto [hx, hy] = heading_steps[heading_of(*o.ship)];
            o.x -= 4.0F * static_cast<float>(hx);
            o.y -= 4.0F * static_cast<float>(hy);
        }
        if (run.ticks < run.frames) return true;
        const ObjectId id = o.id;
        const std::optional<std::size_t> t = find_object(scene.objects, run.target);
        // The stage is changed before the blow, because the run may no longer exist after it. With
        // the target gone no blow falls, but the ship still backs off.
        run.stage = RamStage::Back;
        run.ticks = 0;
        if (t && scene.objects[*t].ship) deal_blow(scene, index, *t, data, sprites);
        // The blow may have sunk either ship.
        const std::optional<std::size_t> again = find_object(scene.objects, id);
        return again && scene.objects[*again].ship && scene.objects[*again].ship->ram_run;
    }
    // Each third sub-step brings the ship up to one pixel nearer on each axis by itself: from 4
    // and 2 pixels away it is home after 12 sub-steps. The clamp keeps it from overshooting, so
    // the exact comparison with home is met.
    if (run.ticks % 3 == 0) {
        o.x += std::clamp(run.home.x - o.x, -1.0F, 1.0F);
        o.y += std::clamp(run.home.y - o.y, -1.0F, 1.0F);
        if (o.x == run.home.x && o.y == run.home.y) {
            end_back(scene, index);
            return false;
        }
    }
    return true;
}

// Called only before the ship has settled.
RockStep next_rock_step(RockStep step) {
    return step == RockStep::Tilted ? RockStep::Upright : RockStep::Settled;
}

// One sub-step of a rammed ship's rocking; false once it has settled.
bool rock_sub_step(Object& o) {
    Ship& s = *o.ship;
    RamHit& hit = *s.ram_hit;
    // Each heading has three frames in a row, the upright one first: heading 2 has 38, and a rock
    // of 1 or 2 gives 39 or 40.
    const auto plain = static_cast<std::uint8_t>(32 + 3 * heading_of(s));
    bool done = false;
    // For a pushed ship the push alone decides when it is done; the tilted and upright frames are
    // shown in the first sub-steps along the way.
    if (hit.to) {
        hit.ticks += 1;
        done = push_toward(o, hit.from, *hit.to, hit.ticks);
        if (hit.rock != 0 && hit.step < RockStep::Settled) {
            hit.frame =
                hit.step == RockStep::Tilted ? static_cast<std::uint8_t>(plain + hit.rock) : plain;
            hit.step = next_rock_step(hit.step);
        }
    } else if (hit.step >= RockStep::Settled) {
        // A ship that is not pushed tilts, rights itself and is done at the third sub-step.
        done = true;
    } else {
        if (hit.rock != 0)
            hit.frame =
                hit.step == RockStep::Tilted ? static_cast<std::uint8_t>(plain + hit.rock) : plain;
        hit.step = next_rock_step(hit.step);
    }
    return !done;
}

} // namespace

RamRecord ram_record(const Scene& scene, const Object& o, float speed) {
    const Levels levels = research_levels_of(scene, o.owner);
    const std::uint8_t ram = o.ship->ram;
    // The ram's level is looked up with its kind held to 2, while the record carries the kind
    // unchanged.
    return {
        o.ship->heading, speed, o.ship->kind, ram, levels.ram_kinds[std::min<std::size_t>(ram, 2)],
        levels.speed};
}

std::uint8_t rock_direction(std::uint64_t rammer, std::uint64_t target) {
    // Both headings are reduced first, so the difference cannot fall below zero: rammer 7 on
    // target 1 gives turn 6, a blow on the left side.
    return rock_by_turn[(rammer % 8 + 8 - target % 8) % 8];
}

std::pair<std::int32_t, std::int32_t> bow_offset(std::uint32_t ship_class, std::uint32_t turn) {
    return bow_offsets[bow_group(ship_class)][turn % 24];
}

void step_ram_hits(Scene& scene, float dt, std::span<const ObjectId> rammed) {
    for (ObjectId id : rammed) {
        Object* o = object_by_id(scene.objects, id);
        if (o == nullptr || !o->ship || !o->ship->ram_hit) continue;
        RamHit& hit = *o->ship->ram_hit;
        hit.clock += dt;
        // A long dt runs several sub-steps, and what is left of the clock carries over to the next
        // call. The hit is looked at anew each round because settling resets it.
        while (o->ship->ram_hit && o->ship->ram_hit->clock >= tick_seconds) {
            o->ship->ram_hit->clock -= tick_seconds;
            if (!rock_sub_step(*o)) {
                o->ship->ram_hit.reset();
                o->ship->hook_busy = false;
            }
        }
    }
}

void step_ram_runs(Scene& scene, float dt, const GameData& data, SpriteTables& sprites,
                   std::span<const ObjectId> ramming) {
    for (ObjectId id : ramming) {
        std::optional<std::size_t> index = find_object(scene.objects, id);
        if (!index || !scene.objects[*index].ship || !scene.objects[*index].ship->ram_run) continue;
        // The charge is judged once a tick; the impact's sub-steps count from
        // the next tick's time.
        if (scene.objects[*index].ship->ram_run->stage == RamStage::Charge) {
            charge(scene, *index);
            continue;
        }
        scene.objects[*index].ship->ram_run->clock += dt;
        while (true) {
            // Found again before each sub-step, since the last one may have dealt the blow and
            // removed objects, shifting places or sinking this very ship.
            index = find_object(scene.objects, id);
            if (!index || !scene.objects[*index].ship) break;
            Ship& s = *scene.objects[*index].ship;
            if (!s.ram_run || !(s.ram_run->clock >= tick_seconds)) break;
            s.ram_run->clock -= tick_seconds;
            if (!run_sub_step(scene, *index, data, sprites)) break;
        }
    }
}

} // namespace saltmarch
