/*
 * Flyers are run here as a state machine that carries harpies and dragons from appearing at a nest
 * through rest, take-off, flight, attack and landing to death. On a tick, flyer_tick settles nest
 * loss and death, lets the current state act, and then advances the animation by at most one
 * frame. The end of an animation sets a flag on the Flyer, such as stepped, turned or struck, and
 * the state code reads it on the next tick. State changes go mostly through flyer_set_state, which
 * prepares the fields before the sprite and its clock are reloaded. Nests hold the spawn countdown
 * and the alarm, and damage is counted in fifteenths of a hull point.
 */
#include "game/scene/creatures/flyer_step.hpp"

#include "game/assets/picture_series.hpp"
#include "game/scene/combat/occupancy.hpp"
#include "game/scene/creatures/flight.hpp"
#include "game/scene/creatures/walker_anim.hpp"
#include "game/scene/list_splits.hpp"
#include "game/scene/movement/walk_path.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/objects.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/rng.hpp"
#include "game/scene/spawn.hpp"
#include "game/scene/sprites.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace saltmarch {

namespace {

bool dragon(std::uint32_t type) {
    return type == dragon_type;
}

// Cells are 64 units wide, so cell 3 has its centre at 3 * 64 + 32 = 224.
Point cell_centre_point(Cell cell) {
    return {static_cast<float>(cell.x * 64 + 32), static_cast<float>(cell.y * 64 + 32)};
}

void flyer_sound(Scene& scene, const Flyer& f, std::string_view name) {
    Point at = cell_centre_point(f.cell);
    scene.tick.sound_events.push_back({std::string(name), at.x, at.y});
}

// Hit points in fifteenths, rounded; 0 without a combat part.
std::uint32_t hull_points_of(const Object& o) {
    if (!o.combat) return 0;
    return round_half_away<std::uint32_t>(std::max(o.combat->hull, 0.0F) * 15.0F);
}

// Life is judged on the rounded count, so a hull below one thirtieth is dead although it is still
// above zero: 0.03 * 15 = 0.45 rounds to 0.
bool alive(const Object& o) {
    return hull_points_of(o) > 0;
}

// Puts a resting flyer back into its still pose, sub 0, and sets the next idle movement 0 to 49
// ticks ahead. The sub must change before the refresh, which restarts the clock.
void end_idle(Scene& scene, std::size_t i, const GameData& data, SpriteTables& sprites) {
    Flyer& f = scene.combat.flyers[i];
    f.sub = 0;
    f.idle_at = scene.tick.ticks + draw(f.rng) % 50;
    flyer_refresh_sprite(scene, i, data, sprites);
}

// Prey for a dragon: something of a real side on the surface within its box.
bool prey_in_box(const Scene& scene, const Flyer& f) {
    const OccupancyMap map = occupied_cells(scene);
    for (const auto& [cell, slots] : map.entries()) {
        const auto& surface = slots[static_cast<std::size_t>(Layer::Surface)];
        if (!surface || surface->kind != OccupantKind::Object || !surface->index) continue;
        if (!in_map(scene, cell.x, cell.y)) continue;
        // The box is centred on home, not on the flyer, and its edges count: a range.x of 3 covers
        // seven columns.
        if (std::abs(cell.x - f.home.x) > f.range.x || std::abs(cell.y - f.home.y) > f.range.y)
            continue;
        if (*surface->index >= scene.objects.size()) continue;
        const Object& o = scene.objects[*surface->index];
        // Objects without an owner, those of nation 4 and those of side 99, 0 do not draw a dragon
        // out.
        if (o.owner && o.owner->nation != 4 && *o.owner != Side{99, 0}) return true;
    }
    return false;
}

// A harpy takes off at once. A dragon without prey enters Resting again, which clears hit and
// draws a new rest time, so the box is searched again only when that rest ends or a hit breaks it.
void leave_rest(Scene& scene, std::size_t i, std::uint32_t type, const GameData& data,
                SpriteTables& sprites) {
    if (!dragon(type) || prey_in_box(scene, scene.combat.flyers[i])) {
        flyer_set_state(scene, i, FlyerState::TakingOff, data, sprites);
    } else {
        flyer_set_state(scene, i, FlyerState::Resting, data, sprites);
    }
}

// Another flyer flying on the route cell ahead while it heads for this
// flyer's own cell.
bool head_on(const Scene& scene, std::size_t i) {
    const Flyer& f = scene.combat.flyers[i];
    // Index is the place in the route of the cell now being flown to; at or past the end there is
    // no cell ahead to compare.
    if (f.index >= f.route.size()) return false;
    const PathStep& ahead = f.route[static_cast<std::size_t>(f.index)];
    for (std::size_t k = 0; k < scene.combat.flyers.size(); ++k) {
        const Flyer& o = scene.combat.flyers[k];
        if (k == i || o.gone || o.state != FlyerState::Flying || o.cell != Cell{ahead.x, ahead.y})
            continue;
        if (o.index >= o.route.size()) continue;
        const PathStep& theirs = o.route[static_cast<std::size_t>(o.index)];
        // With this flyer in (4,4) bound for (5,4) and the other in (5,4) bound for (4,4), both
        // would wait for the other's cell, so the callers make a new plan.
        if (Cell{theirs.x, theirs.y} == f.cell) return true;
    }
    return false;
}

// A route that is used up counts as blocked, which makes the caller choose hovering, sub 3, over
// moving, sub 1.
bool route_cell_free(const Scene& scene, std::size_t i) {
    const Flyer& f = scene.combat.flyers[i];
    if (f.index >= f.route.size()) return false;
    const PathStep& p = f.route[static_cast<std::size_t>(f.index)];
    return flyer_cell_free(scene, i, p.x, p.y);
}

// Handles one tick of flight. Sub 1 moves towards the next route cell, while another sub stays in
// place until its loop ends and then plans again. The stepped flag comes from animation_step on an
// earlier tick, so the position already stands at the target when it is read here.
void flying_step(Scene& scene, std::size_t i, std::uint32_t type, const GameData& data,
                 SpriteTables& sprites) {
    const std::uint32_t now = scene.tick.ticks;
    Flyer& f = scene.combat.flyers[i];
    if (f.sub != 1) {
        if (f.stepped) flyer_set_state(scene, i, FlyerState::Flying, data, sprites);
        Flyer& g = scene.combat.flyers[i];
        // The state is read afresh because the replan just above may have changed it. A flyer
        // still hovering on its way home and facing another one head on drops homing first, so
        // that the next plan starts without it.
        if (g.state == FlyerState::Flying && g.sub == 3 && g.homing && g.index < g.route.size() &&
            head_on(scene, i)) {
            g.homing = false;
            flyer_set_state(scene, i, FlyerState::Flying, data, sprites);
        }
        return;
    }
    if (now >= f.flap) {
        flyer_sound(scene, f, dragon(type) ? "disap1" : "harpy2");
        // The next wing sound follows in 225 to 375 ticks: a draw of 0 gives 22500 / 100, a draw
        // of 40 gives 37500 / 100.
        f.flap = now + (22500 + 375 * (draw(f.rng) % 41)) / 100;
    }
    // The cell follows the position even in mid-step, and it must be current before the attack
    // check and the comparison with home below.
    f.cell = {floor_div(f.pos.x, 64), floor_div(f.pos.y, 64)};
    if (!f.stepped) return;
    // The first cell reached after an alarm breaks off the route and plans again with homing set.
    // The forced_done flag keeps this to one time until expire_nest_alarms clears it.
    if (f.forced && !f.forced_done) {
        f.forced_done = true;
        f.homing = true;
        flyer_set_state(scene, i, FlyerState::Flying, data, sprites);
        return;
    }
    if (flyer_attack_check(scene, i, type, data, sprites)) return;
    Flyer& g = scene.combat.flyers[i];
    // The index moves on before any turn is started, because the Turning state takes its new
    // heading from the route step at this index.
    g.index += 1;
    if (g.index < g.route.size()) {
        const PathStep p = g.route[static_cast<std::size_t>(g.index)];
        g.from = {g.cell.x * 64 + 32, g.cell.y * 64 + 32};
        g.to = {p.x * 64 + 32, p.y * 64 + 32};
        if (p.dir != g.heading) {
            flyer_set_state(scene, i, FlyerState::Turning, data, sprites);
        } else {
            // The cell ahead is tested just before it is entered. If it is taken, the flyer hovers
            // with sub 3, and the end of that loop leads to a new plan.
            g.sub = flyer_cell_free(scene, i, p.x, p.y) ? 1 : 3;
            if (g.sub == 3 && head_on(scene, i)) {
                flyer_set_state(scene, i, FlyerState::Flying, data, sprites);
            } else {
                flyer_refresh_sprite(scene, i, data, sprites);
            }
        }
        scene.combat.flyers[i].stepped = false;
        return;
    }
    // The route is used up. A homing flyer over its own nest lands, unless an alarm still forces
    // it, in which case it drops homing and flies on; elsewhere it simply plans again.
    if (g.homing && g.cell == g.home && g.has_nest) {
        if (g.forced) {
            g.homing = false;
            flyer_set_state(scene, i, FlyerState::Flying, data, sprites);
        } else {
            flyer_set_state(scene, i, FlyerState::Landing, data, sprites);
        }
        return;
    }
    flyer_set_state(scene, i, FlyerState::Flying, data, sprites);
}

// Advances the clock by one frame when its delay has passed, moves the object and turns the end of
// the animation into a flag for the state code. A refreshed clock has drawn unset, so its first
// frame does not wait.
void animation_step(Scene& scene, std::size_t i) {
    const std::uint32_t now = scene.tick.ticks;
    Flyer& f = scene.combat.flyers[i];
    Object* object = object_by_id(scene.objects, f.id);
    if (object == nullptr) return;
    if (f.clock.drawn && now < f.clock.last + f.clock.delay) return;
    if (f.state == FlyerState::Flying && f.sub == 1) {
        // The last frame must land exactly on the target, so the path is divided by the frame
        // count less one. With 9 frames and a step of 64 units the span is 8: frame 0 stands at
        // from, frame 4 at 32 units and frame 8 at to.
        std::int32_t span = f.clock.end - f.clock.first - 1;
        if (f.clock.frame == f.clock.end || span == 0) {
            // A loop of one frame has no steps between the ends.
            f.pos = f.to;
        } else {
            f.pos = {f.from.x + f.clock.frame * (f.to.x - f.from.x) / span,
                     f.from.y + f.clock.frame * (f.to.y - f.from.y) / span};
        }
    }
    object->x = static_cast<float>(f.pos.x);
    object->y = static_cast<float>(f.pos.y);
    // The still pose of a resting flyer is held at frame 0, so it does not reach an end; the idle
    // movement, sub 1, runs on.
    if (f.state == FlyerState::Resting && f.sub == 0) {
        f.clock.frame = 0;
    } else {
        f.clock.frame += f.clock.first < f.clock.end ? 1 : -1;
    }
    // The end is exclusive in both directions, as a turn may play its frames backwards.
    bool ended = (f.clock.first < f.clock.end && f.clock.frame >= f.clock.end) ||
                 (f.clock.end < f.clock.first && f.clock.frame <= f.clock.end);
    if (ended) {
        switch (f.state) {
        case FlyerState::Appearing:
        case FlyerState::Landing:
            f.sub = 1;
            break;
        case FlyerState::Resting:
            f.e4 = 1;
            break;
        case FlyerState::TakingOff:
            f.sub = 1;
            // Stepping back keeps the last take-off picture until flyer_tick reads sub and leaves
            // the state.
            f.clock.frame -= 1;
            break;
        case FlyerState::Flying:
            f.stepped = true;
            break;
        case FlyerState::Turning:
            f.turned = true;
            break;
        case FlyerState::Attacking:
            f.struck = true;
            break;
        case FlyerState::Dying:
            f.gone = true;
            break;
        default:
            break;
        }
        // The reset to 0 also matters for death: flyer_tick starts Dying from most states only at
        // frame 0, so a finished loop opens that moment.
        if (f.state != FlyerState::TakingOff && f.state != FlyerState::Dying) f.clock.frame = 0;
    }
    f.clock.last = now;
    f.clock.drawn = true;
    show_fraction(*object, f.clock.frame, f.clock.count);
}

} // namespace

std::uint32_t flyer_type(const Scene& scene, const Flyer& flyer) {
    const Object* o = object_by_id(scene.objects, flyer.id);
    return o != nullptr && o->kind.class_id == dragon_type ? dragon_type : harpy_type;
}

// Gives the number of ticks a frame is held. Hovering and the states past Dying are answered
// before the tables are indexed, since those are laid out by state number.
std::uint32_t flyer_frame_delay(std::uint32_t type, const Flyer& flyer) {
    static constexpr std::array<std::uint32_t, 8> dragons{0, 0, 1, 1, 0, 1, 1, 1};
    static constexpr std::array<std::uint32_t, 8> harpies{1, 2, 1, 1, 0, 1, 1, 1};
    if (flyer.state == FlyerState::Flying && flyer.sub == 3) return 0;
    if (flyer.state > FlyerState::Dying) return 1;
    return (dragon(type) ? dragons : harpies)[flyer_state_number(flyer.state)];
}

// Turning has one picture series for all headings; the others have one for each state and heading.
// A harpy in state number 3 with heading 5 uses HRPSPR_35.
std::string flyer_animation_name(std::uint32_t type, const Flyer& flyer) {
    std::string_view prefix = dragon(type) ? "DRGSPR" : "HRPSPR";
    if (flyer.state == FlyerState::Turning) return fmt::format("{}_4", prefix);
    return fmt::format("{}_{}{}", prefix, flyer_state_number(flyer.state), flyer.heading);
}

// Loads the pictures for the current state and returns whether there is a sprite to animate, with
// its frame count. A series that fails to load gives true with 0 frames, and flyer_refresh_sprite
// then leaves the clock as it was.
std::pair<bool, std::int32_t> flyer_sprite(Scene& scene, std::size_t index, const GameData&,
                                           SpriteTables&) {
    if (index >= scene.combat.flyers.size()) return {false, 0};
    const Flyer& f = scene.combat.flyers[index];
    Object* object = object_by_id(scene.objects, f.id);
    if (object == nullptr) return {false, 0};
    std::uint32_t type = object->kind.class_id == dragon_type ? dragon_type : harpy_type;
    if (dragon(type) && f.state <= FlyerState::Resting) {
        // Hidden in its nest.
        object->frames.clear();
        return {false, 0};
    }
    std::string name = flyer_animation_name(type, f);
    auto frames = load_flyer_frames(tick_animations(scene), name);
    if (frames) {
        object->frames = std::move(*frames);
    } else {
        object->frames.clear();
    }
    auto n = static_cast<std::int32_t>(object->frames.size());
    scene.combat.creature_masks[f.id] = find_frame_set(tick_animations(scene), name + "M");
    return {true, n};
}

// Reloads the pictures and restarts the clock. State, sub, heading and, for a turn, turn_to must
// be set beforehand, because the series, the delay and the frame range are derived from them.
void flyer_refresh_sprite(Scene& scene, std::size_t index, const GameData& data,
                          SpriteTables& sprites) {
    auto [loaded, n] = flyer_sprite(scene, index, data, sprites);
    if (!loaded || n <= 0) return;
    Flyer& f = scene.combat.flyers[index];
    std::uint32_t type = flyer_type(scene, f);
    f.clock.count = n;
    f.clock.first = 0;
    f.clock.end = n;
    f.clock.delay = flyer_frame_delay(type, f);
    if (f.state == FlyerState::Turning) {
        // The turning series holds 8 frames per heading. From 2 to 5 it plays from 16 up towards
        // 40, and from 5 to 2 it runs down again.
        f.clock.first = 8 * f.heading;
        f.clock.end = 8 * f.turn_to;
        // Heading 0 lies at both ends of the series, so the nearer end is taken. With 64 frames, a
        // turn from 0 to 6 starts at 63 and runs down towards 48 rather than up from 0; a turn
        // from 7 to 0 ends at 63.
        if (f.heading == 0 && n - f.clock.end < f.clock.end) f.clock.first = n - 1;
        if (f.turn_to == 0 && n - f.clock.first < f.clock.first) f.clock.end = n - 1;
    }
    f.clock.frame = f.clock.first;
    f.clock.drawn = false;
}

// Enters a state and sets up what it needs. Some entries pass straight on: an attack or a landing
// may begin with a turn, and an attack without a target becomes a new flight plan, so callers must
// read the state again afterwards.
void flyer_set_state(Scene& scene, std::size_t index, FlyerState state, const GameData& data,
                     SpriteTables& sprites) {
    if (index >= scene.combat.flyers.size()) return;
    const std::uint32_t now = scene.tick.ticks;
    Flyer& f = scene.combat.flyers[index];
    const std::uint32_t type = flyer_type(scene, f);
    switch (state) {
    case FlyerState::Resting: {
        f.state = FlyerState::Resting;
        f.hit = false;
        f.sub = 0;
        f.idle_at = now + draw(f.rng) % 50;
        // The draw is made even when it goes unused, so the random sequence advances equally for
        // any rest factor. A factor of 4 rests 0 to 699 ticks; at 11 the divisor would be 0, hence
        // the test.
        std::uint32_t v = draw(f.rng);
        // A rest factor above 11 rests no more than 11 does.
        f.rest_end = f.rest >= 11 ? now : now + v % (1100 - 100 * f.rest);
        flyer_refresh_sprite(scene, index, data, sprites);
        return;
    }
    case FlyerState::TakingOff:
        f.state = FlyerState::TakingOff;
        f.sub = 0;
        if (dragon(type)) flyer_sound(scene, f, "app3");
        flyer_refresh_sprite(scene, index, data, sprites);
        return;
    case FlyerState::Flying:
        plan_flight(scene, index, data, sprites);
        return;
    case FlyerState::Turning: {
        const FlyerState from = f.state;
        // The state to return to is kept, and it also decides where the new heading comes from:
        // the route when flying, e4 when attacking, the next heading when landing.
        f.back = from;
        f.state = FlyerState::Turning;
        if (from == FlyerState::Flying && f.index < f.route.size())
            f.turn_to = f.route[static_cast<std::size_t>(f.index)].dir;
        else if (from == FlyerState::Attacking)
            f.turn_to = static_cast<std::uint8_t>(f.e4 & 7U);
        else if (from == FlyerState::Landing)
            f.turn_to = static_cast<std::uint8_t>((f.heading + 1) & 7U);
        flyer_refresh_sprite(scene, index, data, sprites);
        scene.combat.flyers[index].turned = false;
        return;
    }
    case FlyerState::Attacking:
        f.state = FlyerState::Attacking;
        f.fired = false;
        if (flyer_pick_attack(scene, index, type)) {
            Flyer& g = scene.combat.flyers[index];
            // The strike is made facing the heading in e4. If a turn is needed first, flyer_tick
            // returns to Attacking when it ends and clears struck there.
            if (g.heading != g.e4) {
                flyer_set_state(scene, index, FlyerState::Turning, data, sprites);
            } else {
                g.struck = false;
                flyer_refresh_sprite(scene, index, data, sprites);
            }
        } else {
            plan_flight(scene, index, data, sprites);
        }
        return;
    case FlyerState::Landing:
        f.state = FlyerState::Landing;
        f.homing = false;
        f.sub = 0;
        // Landing is played on odd headings. An even one first turns by one, for example from 4 to
        // 5, and the end of that turn resumes the landing.
        if ((f.heading & 1U) != 0) {
            flyer_refresh_sprite(scene, index, data, sprites);
        } else {
            flyer_set_state(scene, index, FlyerState::Turning, data, sprites);
        }
        return;
    case FlyerState::Dying:
        // A second call while dying changes nothing, so neither the sound nor the animation starts
        // over.
        if (f.state == FlyerState::Dying) return;
        if (dragon(type)) {
            flyer_sound(scene, f, "dedr2");
        } else {
            flyer_sound(scene, f, "deadga1");
        }
        scene.combat.flyers[index].state = FlyerState::Dying;
        flyer_refresh_sprite(scene, index, data, sprites);
        return;
    default: {
        f.pos = {f.cell.x * 64 + 32, f.cell.y * 64 + 32};
        std::uint8_t h = 1;
        // A map without a cell beside this one would draw forever; the
        // number of tries is bounded.
        for (int tries = 0; tries < 256; ++tries) {
            // Only the odd headings 1, 3, 5 and 7 can be drawn. One that leads off the map is
            // drawn again, and after 256 tries the last one stands.
            h = static_cast<std::uint8_t>(2 * (draw(f.rng) % 4) + 1);
            Cell s = direction_step(h);
            if (in_map(scene, f.cell.x + s.x, f.cell.y + s.y)) break;
        }
        f.heading = h;
        f.state = FlyerState::Appearing;
        f.sub = 0;
        flyer_refresh_sprite(scene, index, data, sprites);
        if (!dragon(type)) flyer_sound(scene, scene.combat.flyers[index], "app3");
        return;
    }
    }
}

// Counts down the wait of the nests and places a new flyer when it runs out. An empty nest without
// a wait spends one from left and starts waiting; with nothing left it stays empty.
void respawn_flyers(Scene& scene, float dt, const GameData& data, SpriteTables& sprites) {
    for (std::size_t n = 0; n < scene.combat.nests.size(); ++n) {
        const ObjectId nest_id = scene.combat.nests[n].id;
        const Object* nest_object = object_by_id(scene.objects, nest_id);
        if (nest_object == nullptr) continue;
        bool has_flyer = std::any_of(scene.combat.flyers.begin(), scene.combat.flyers.end(),
                                     [&](const Flyer& f) { return f.nest == nest_id; });
        Nest& nest = scene.combat.nests[n];
        if (has_flyer && !nest.wait) continue;
        if (!nest.wait) {
            if (nest.left > 0) {
                nest.left -= 1;
                nest.wait = nest.delay;
            }
            continue;
        }
        *nest.wait -= dt;
        if (*nest.wait > 0.0F) continue;
        nest.wait.reset();

        const std::uint32_t type = nest_object->kind.class_id == 68 ? dragon_type : harpy_type;
        const ObjectId id = next_object_id(scene.objects);
        const Cell cell{cell_of(nest_object->x), cell_of(nest_object->y - 32.0F)};
        // The nest's range and rest factor are read before insert_object, so nest_object is not
        // used once the list of objects has changed.
        const Cell range{static_cast<std::int32_t>(nest_object->word(7)),
                         static_cast<std::int32_t>(nest_object->word(8))};
        const std::uint32_t rest = nest_object->word(11);
        ObjectRecord record{{type, 0, 0, 0, static_cast<std::uint32_t>(cell.x),
                             static_cast<std::uint32_t>(cell.y), 0, 1, 0, 0, 0},
                            id.value,
                            type};
        auto made = new_object(tick_animations(scene), record);
        if (!made || !*made) continue;
        Object object = std::move(**made);
        object.x = static_cast<float>(cell.x * 64 + 32);
        object.y = static_cast<float>(cell.y * 64 + 32);
        // The object must be in the scene before the state is set, because the type and the
        // pictures of the flyer are looked up through its id.
        insert_object(scene, std::move(object));
        Flyer flyer{};
        flyer.id = id;
        flyer.nest = nest_id;
        flyer.cell = cell;
        flyer.home = cell;
        flyer.range = range;
        flyer.rest = rest;
        flyer.has_nest = true;
        flyer.rng = object_seed(id, scene.tick.rnd_init, scene.tick.rng);
        scene.combat.flyers.push_back(flyer);
        flyer_set_state(scene, scene.combat.flyers.size() - 1, FlyerState::Appearing, data,
                        sprites);
        // This link is how an alarm at the nest finds its flyer.
        scene.combat.nests[n].creature = id;
    }
}

void expire_nest_alarms(Scene& scene) {
    const std::uint32_t now = scene.tick.ticks;
    for (Nest& nest : scene.combat.nests) {
        // An alarm lasts 3000 ticks from the latest hit. The sum is made in 64 bits, so a hit
        // close to the top of the 32-bit counter does not wrap and expire at once.
        if (!nest.hit_at || std::uint64_t{now} < std::uint64_t{*nest.hit_at} + 3000) continue;
        nest.hit_at.reset();
        for (Flyer& f : scene.combat.flyers)
            if (f.id == nest.creature) {
                f.forced.reset();
                f.forced_done = false;
            }
    }
}

// Runs the flyers present at the start of the call. For each the order is nest loss, death, the
// wasting of orphans, the state and then the animation, so a flag set by the animation is acted on
// in the next call.
void flyer_tick(Scene& scene, const GameData& data, SpriteTables& sprites) {
    const std::size_t n = scene.combat.flyers.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (scene.combat.flyers[i].gone) continue;
        if (object_by_id(scene.objects, scene.combat.flyers[i].id) == nullptr) continue;
        const std::uint32_t now = scene.tick.ticks;
        const std::uint32_t type = flyer_type(scene, scene.combat.flyers[i]);
        {
            Flyer& f = scene.combat.flyers[i];
            const Object* own = object_by_id(scene.objects, f.id);
            if (f.has_nest) {
                const Object* nest = object_by_id(scene.objects, f.nest);
                // A nest that is gone or has no hull left orphans its flyer. The tick and the hit
                // points of this moment are the base for the decline below.
                if (nest == nullptr || (nest->combat && !(nest->combat->hull > 0.0F))) {
                    f.forced.reset();
                    f.has_nest = false;
                    f.homing = false;
                    f.orphan_at = now;
                    f.orphan_hp = hull_points_of(*own);
                }
            }
            // Death waits for frame 0 so that the running loop is finished. Taking off is left out
            // because it makes its own check when it ends.
            if ((f.state == FlyerState::Appearing || f.state == FlyerState::Flying ||
                 f.state == FlyerState::Turning || f.state == FlyerState::Attacking ||
                 f.state > FlyerState::Dying) &&
                f.clock.frame == 0 && !alive(*own))
                flyer_set_state(scene, i, FlyerState::Dying, data, sprites);
        }
        {
            Flyer& f = scene.combat.flyers[i];
            Object* own = object_by_id(scene.objects, f.id);
            if (own != nullptr && !f.has_nest && alive(*own) && f.orphan_hp != 0 && own->combat) {
                // All in unsigned arithmetic, stopping at 0 once the 1000
                // ticks are over.
                std::uint64_t spent = std::uint64_t{f.orphan_hp} * (now - f.orphan_at) / 1000;
                // An orphan loses its hit points evenly over 1000 ticks: with 60 at the start, 15
                // are spent after 250 ticks, leaving 45, a hull of 3.0.
                std::uint32_t left =
                    spent >= f.orphan_hp ? 0 : f.orphan_hp - static_cast<std::uint32_t>(spent);
                own->combat->hull = static_cast<float>(left) / 15.0F;
            }
        }
        const Object* own = object_by_id(scene.objects, scene.combat.flyers[i].id);
        const bool living = own != nullptr && alive(*own);
        Flyer& f = scene.combat.flyers[i];
        switch (f.state) {
        case FlyerState::Appearing:
            // A dragon has no pictures while appearing, so it does not wait for an animation to
            // end.
            if (dragon(type) || f.sub != 0)
                flyer_set_state(scene, i, FlyerState::Resting, data, sprites);
            break;
        case FlyerState::Resting: {
            bool stay = now < f.rest_end && !f.forced && living && f.has_nest;
            // An idle movement is played out before a hit or the end of the rest is acted on; here
            // e4 is the mark that it has finished.
            if (f.sub == 1) {
                if (f.e4 != 0) end_idle(scene, i, data, sprites);
            } else if (!stay || f.hit) {
                leave_rest(scene, i, type, data, sprites);
            } else if (!dragon(type) && now >= f.idle_at) {
                f.sub = 1;
                f.e4 = 0;
                flyer_refresh_sprite(scene, i, data, sprites);
            }
            break;
        }
        case FlyerState::TakingOff:
            if (f.sub != 0)
                flyer_set_state(scene, i, living ? FlyerState::Flying : FlyerState::Dying, data,
                                sprites);
            break;
        case FlyerState::Flying:
            flying_step(scene, i, type, data, sprites);
            break;
        case FlyerState::Turning:
            if (f.turned) {
                // The former state is put back directly. Going through flyer_set_state would plan
                // a new route or pick a new attack and lose the one the turn was made for.
                f.state = f.back;
                f.heading = f.turn_to;
                if (f.back == FlyerState::Flying) {
                    f.sub = route_cell_free(scene, i) ? 1 : 3;
                    f.stepped = false;
                } else if (f.back == FlyerState::Attacking) {
                    f.struck = false;
                } else if (f.back == FlyerState::Landing) {
                    f.sub = 0;
                }
                flyer_refresh_sprite(scene, i, data, sprites);
            }
            break;
        case FlyerState::Attacking: {
            const std::int32_t release = dragon(type) ? 16 : 7;
            // A frame can last several ticks, so fired keeps the attack from being released twice.
            if (f.clock.frame == release && !f.fired) {
                if (dragon(type)) {
                    // The dragon picks again at the moment of release and aims at the neighbouring
                    // cell in that direction, without a target object. If nothing is found the
                    // shot is still marked as fired.
                    if (flyer_pick_attack(scene, i, type)) {
                        const Flyer& g = scene.combat.flyers[i];
                        Cell s = direction_step(static_cast<std::uint8_t>(g.e4 & 7U));
                        flyer_attack(scene, i, type, no_object, g.cell.x + s.x, g.cell.y + s.y,
                                     data, sprites);
                    }
                    scene.combat.flyers[i].fired = true;
                } else if (object_by_id(scene.objects, ObjectId{f.sub}) != nullptr) {
                    flyer_attack(scene, i, type, ObjectId{f.sub}, 0, 0, data, sprites);
                    scene.combat.flyers[i].fired = true;
                }
            }
            Flyer& g = scene.combat.flyers[i];
            if (g.struck) {
                g.homing = true;
                flyer_set_state(scene, i, FlyerState::Flying, data, sprites);
            }
            break;
        }
        case FlyerState::Landing:
            if (f.sub != 0) flyer_set_state(scene, i, FlyerState::Resting, data, sprites);
            break;
        default:
            break;
        }
        animation_step(scene, i);
    }
}

// Spawns first and then removes the flyers that have ended, so an ended one still counts as its
// nest's flyer during the spawn pass.
void nest_tick(Scene& scene, float dt, const GameData& data, SpriteTables& sprites) {
    respawn_flyers(scene, dt, data, sprites);
    FlyerSplit split = split_ended_flyers(std::move(scene.combat.flyers), scene.objects);
    scene.combat.flyers = std::move(split.continuing);
    for (const Flyer& f : split.ended) {
        std::erase_if(scene.objects, [&](const Object& o) { return o.id == f.id; });
        scene.combat.creature_masks.erase(f.id);
        auto nest = std::find_if(scene.combat.nests.begin(), scene.combat.nests.end(),
                                 [&](const Nest& n) { return n.id == f.nest; });
        // The loss is charged to the nest here and its wait started. With the wait set,
        // respawn_flyers just counts it down and does not spend a second one from left.
        if (nest != scene.combat.nests.end() && nest->left > 0 && !nest->wait) {
            nest->left -= 1;
            nest->wait = nest->delay;
        }
    }
}

void flyer_damaged(Scene& scene, std::size_t index, float damage) {
    if (index >= scene.combat.flyers.size()) return;
    Flyer& f = scene.combat.flyers[index];
    Object* object = object_by_id(scene.objects, f.id);
    if (object == nullptr || !object->combat) return;
    // Damage and hull are compared in whole fifteenths: 1.0 of damage against a hull of 2.0 is 15
    // from 30, leaving 1.0.
    std::uint32_t v = round_half_away<std::uint32_t>(std::max(damage, 0.0F) * 15.0F);
    std::uint32_t h = round_half_away<std::uint32_t>(object->combat->hull * 15.0F);
    if (v >= h) {
        object->combat->hull = 0.0F;
    } else {
        object->combat->hull = static_cast<float>(h - v) / 15.0F;
        // A hit that is survived brings a cry about one time in seven.
        if (draw(f.rng) % 7 == 0) {
            const bool is_dragon = object->kind.class_id == dragon_type;
            std::string_view name = "hdr2";
            if (!is_dragon) name = (draw(scene.tick.rng) & 1U) != 0 ? "hgar5" : "hgar4";
            flyer_sound(scene, f, name);
        }
    }
    // The hull of an orphan is computed anew from orphan_hp on each tick, so the hit must be taken
    // from there too or it would be undone.
    if (!f.has_nest) f.orphan_hp = v >= f.orphan_hp ? 0 : f.orphan_hp - v;
    f.hit = true;
}

void nest_alarm(Scene& scene, ObjectId nest_id, float damage, std::optional<ObjectId> attacker) {
    const Object* object = object_by_id(scene.objects, nest_id);
    if (object == nullptr || !object->combat || !(object->combat->hull > 0.0F)) return;
    std::uint32_t v = round_half_away<std::uint32_t>(std::max(damage, 0.0F) * 15.0F);
    std::uint32_t h = round_half_away<std::uint32_t>(object->combat->hull * 15.0F);
    // A blow that uses up the nest raises no alarm. The hull is only read here, not lowered.
    if (v >= h) return;
    for (Nest& nest : scene.combat.nests) {
        if (nest.id != nest_id) continue;
        // Each further hit restarts the 3000 ticks of the alarm, even without a known attacker;
        // the flyer's forced target changes only when there is one.
        nest.hit_at = scene.tick.ticks;
        if (attacker)
            for (Flyer& f : scene.combat.flyers)
                if (f.id == nest.creature) f.forced = *attacker;
    }
}

} // namespace saltmarch
