#include "game/scene/combat/firing_pass.hpp"

#include "game/scene/arms.hpp"
#include "game/scene/combat/aim.hpp"
#include "game/scene/combat/at_will.hpp"
#include "game/scene/combat/fort_targets.hpp"
#include "game/scene/combat/guard_target.hpp"
#include "game/scene/combat/phases.hpp"
#include "game/scene/combat/reach_table.hpp"
#include "game/scene/combat/volley.hpp"
#include "game/scene/combat/zone_fire.hpp"
#include "game/scene/command_bits.hpp"
#include "game/scene/fetch_ahead.hpp"
#include "game/scene/movement/group_notices.hpp"
#include "game/scene/movement/manoeuvre.hpp"
#include "game/scene/movement/nav.hpp"
#include "game/scene/queries.hpp"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <span>
#include <utility>

namespace saltmarch {

// The battle code's target-class bit (its header's names meet ours).
std::uint32_t target_class_bit(std::uint32_t class_id, bool ship, std::uint32_t ship_class);

namespace {

// Ships take their firing turns by id: one in four ticks, those whose low two
// bits match the id's.
bool firing_turn(std::uint32_t ticks, ObjectId id) {
    return (ticks & 3U) == (id.value & 3U);
}

// A boat or merchant (classes 0 and 1) whose capabilities leave out the
// attack command has no turn to take: its command bits are a part of its
// capabilities, which no firing turn changes, and without the attack bit
// such a ship is never eligible. Half of a large match's turns are theirs.
bool never_eligible(const Ship& s) {
    return (s.kind == 0 || s.kind == 1) && (s.caps & command_attack) == 0;
}

// A listed ship's id, and its place when listed, where its turn most likely
// finds it still.
struct ListedShip {
    ObjectId id;
    std::size_t at = 0;
};

// A turn reads a dozen lines of its ship's record that the pass's walk does
// not, each a miss that the turn waits on: they are asked for this many
// turns ahead, while the turns between run.
constexpr std::size_t turn_lead = 2;

void fetch_turn_lines(const Scene& scene, std::size_t at) {
    if (at >= scene.objects.size()) return;
    const Object& o = scene.objects[at];
    // The list may have moved another object to the place since. Whether
    // it holds a ship and a combat part lies in the line the walk read.
    if (!o.ship) return;
    const Ship* s = &*o.ship;
    fetch_line(&s->kind);
    fetch_line(&s->behaviour);
    fetch_line(&s->behaviour.aims);
    fetch_line(&s->caps);
    fetch_line(&s->fire_times);
    fetch_line(&s->items_ready);
    fetch_line(&s->build);
    if (!o.combat) return;
    fetch_line(&*o.combat);
    fetch_line(&o.combat->lime);
}

// The lists a turn reads, weapons and heroes, asked for a turn ahead: their
// places are on lines asked for the turn before.
void fetch_turn_lists(const Scene& scene, std::size_t at) {
    if (at >= scene.objects.size()) return;
    const Object& o = scene.objects[at];
    if (!o.ship || !o.combat) return;
    fetch_line(o.combat->weapons.data());
    fetch_line(o.ship->heroes.data());
}

constexpr std::uint32_t jam_class_bit = 0x40000;

bool is_class(const Object& o, std::initializer_list<std::uint32_t> classes) {
    return std::find(classes.begin(), classes.end(), o.ship->kind) != classes.end();
}

void clear_lists(Scene& scene, std::size_t count) {
    for (std::size_t k = 0; k < count && k < scene.combat.fire_pass.size(); ++k)
        scene.combat.fire_pass[k].count = 0;
}

std::uint32_t candidate_class_bit(const Scene& scene, const Candidate& c) {
    if (c.kind == OccupantKind::Jam) return jam_class_bit;
    const Object& t = scene.objects[*c.index];
    return target_class_bit(t.kind.class_id, t.ship.has_value(), t.ship ? t.ship->kind : 0);
}

// The ids a candidate stands for: an object's own, or a jam's members. Read
// in place, the object's id kept in `own`: a fleet's window holds dozens of
// candidates, and a list of each one's ids cost an allocation apiece.
std::span<const ObjectId> candidate_ids(const Scene& scene, const Candidate& c, ObjectId& own) {
    if (c.kind == OccupantKind::Jam) {
        auto jam = std::find_if(scene.combat.jams.begin(), scene.combat.jams.end(),
                                [&](const Jam& j) { return j.id == c.aux; });
        if (jam != scene.combat.jams.end()) return jam->members;
    }
    own = scene.objects[*c.index].id;
    return {&own, 1};
}

std::uint8_t groups_with_candidates(const Scene& scene) {
    std::uint8_t bits = 0;
    for (std::size_t k = 0; k <= 10; ++k)
        if (scene.combat.fire_pass[k].count > 0)
            bits = static_cast<std::uint8_t>(bits | (1U << (k / 3)));
    return bits;
}

std::uint8_t aimed_groups(const Ship& s, std::uint32_t count) {
    std::uint8_t bits = 0;
    for (std::uint32_t g = 0; g < count; ++g)
        if (s.behaviour.aims[g].state == AimState::Committed)
            bits = static_cast<std::uint8_t>(bits | (1U << g));
    return bits;
}

// The goal an at-will pick weighs candidates by, asked only when some
// candidate will be weighed.
std::optional<Cell> at_will_goal(const Scene& scene, std::size_t ship, bool at_will,
                                 const Around& around) {
    if (!at_will || around.candidates.empty()) return std::nullopt;
    return at_will_goal_cell(scene, ship);
}

void aimed_fire(Scene& scene, std::size_t ship, const ReadyBits& bits, const OccupancyMap& map,
                Around& around, const GameData& data, SpriteTables& sprites) {
    const ObjectId id = scene.objects[ship].id;
    std::uint8_t ready = bits.groups & 0x0F;
    Behaviour behaviour = scene.objects[ship].ship->behaviour;
    if (behaviour.guard) clear_lists(scene, 12);
    std::vector<std::size_t> at_will_list;
    firing_candidates(scene, ship, map, true, around);
    const bool at_will = (bits.ram_due || bits.board_due) && (behaviour.ram || behaviour.board);
    const std::optional<Cell> goal = at_will_goal(scene, ship, at_will, around);
    const std::uint8_t full = has_special_group(scene.objects[ship].ship->kind) ? 15 : 7;
    std::uint8_t matched = 0;
    for (const Candidate& c : around.candidates) {
        if (c.kind == OccupantKind::Blocked || !c.index) continue;
        if (!can_target(scene, ship, *c.index, c.x, c.y)) continue;
        ObjectId own = no_object;
        const std::span<const ObjectId> ids = candidate_ids(scene, c, own);
        for (std::uint32_t g = 0; g < 4; ++g) {
            const ObjectId aim = behaviour.aims[g].target;
            if (c.kind == OccupantKind::Jam && aim == no_object) continue;
            if (std::find(ids.begin(), ids.end(), aim) != ids.end())
                matched = static_cast<std::uint8_t>(matched | (1U << g));
        }
        if (behaviour.guard && matched != full) {
            if ((behaviour.classes & candidate_class_bit(scene, c)) == 0) continue;
            aim_weapons(scene, ship, *c.index, c.kind, c.aux, around.group, c.x, c.y);
        }
        if (at_will) fleet_guard_target(scene, ship, *c.index, {c.x, c.y}, goal, at_will_list);
    }
    const std::uint8_t fire = matched & ready;
    std::uint8_t stuck = 0;
    if (fire != 0) {
        const std::uint8_t fired = fire_volley(scene, ship, fire, false, data, sprites);
        ready = static_cast<std::uint8_t>(ready & ~fired);
        auto index = find_object(scene.objects, id);
        if (!index || !scene.objects[*index].ship) return;
        ship = *index;
        stuck =
            static_cast<std::uint8_t>(fire & ~fired & aimed_groups(*scene.objects[ship].ship, 4));
    } else if (matched == 0) {
        stuck = aimed_groups(*scene.objects[ship].ship, 4);
    }
    if (behaviour.guard && matched != 7 && ready != 0 && groups_with_candidates(scene) != 0) {
        const std::uint8_t with = groups_with_candidates(scene);
        const std::uint8_t mask = with & pick_ready_weapon(scene, ship) & ready;
        fire_volley(scene, ship, mask, true, data, sprites);
    }
    auto index = find_object(scene.objects, id);
    if (!index || !scene.objects[*index].ship) return;
    ship = *index;
    if (behaviour.ram || behaviour.board)
        choose_at_will_target(scene, ship, at_will_list, bits.ram_due, bits.board_due);
    index = find_object(scene.objects, id);
    if (index && scene.objects[*index].ship && stuck != 0)
        scene.objects[*index].ship->behaviour.fire_state = FireState::Pursuit;
}

void drop_target(Scene& scene, std::size_t ship, ObjectId target) {
    Object& o = scene.objects[ship];
    Ship& s = *o.ship;
    s.path.clear();
    if (s.task) {
        if (const auto* attack = std::get_if<Task::Attack>(&s.task->value); attack && !attack->jam)
            s.task.reset();
    }
    s.firing = false;
    if (s.behaviour.guard || s.behaviour.ram || s.behaviour.board) {
        s.behaviour.fire_state = FireState::Free;
        s.firing = true;
    }
    notify_ship_group(scene, o.id, notice::target_taken, target);
}

void refire_on_guard(Scene& scene, std::size_t ship, const OccupancyMap& map, Around& around,
                     const GameData& data, SpriteTables& sprites) {
    if (!scene.objects[ship].ship->behaviour.guard) return;
    const ReadyBits again = refresh_ready_weapons(scene, ship);
    if ((again.groups & 0x0F) != 0) ship_fire_pass(scene, ship, again, map, around, data, sprites);
}

void pursuit(Scene& scene, std::size_t ship, const OccupancyMap& map, Around& around,
             std::optional<RouteHazards>& hazards, const GameData& data, SpriteTables& sprites) {
    const ObjectId id = scene.objects[ship].id;
    Ship& s = *scene.objects[ship].ship;
    s.attack_step = 1;
    const std::uint32_t group_count = has_special_group(s.kind) ? 4 : 3;
    // The last committed group's target; its reach and firepower only for a
    // target the ship keeps chasing.
    ObjectId target_id = no_object;
    std::int32_t player = -1;
    bool any = false;
    for (std::uint32_t g = 0; g < group_count; ++g) {
        if (s.behaviour.aims[g].state != AimState::Committed) continue;
        any = true;
        target_id = s.behaviour.aims[g].target;
        player = s.behaviour.aims[g].player;
    }
    if (!any) return;

    const auto target =
        target_id == no_object ? std::nullopt : find_object(scene.objects, target_id);
    bool drop = !target;
    if (target) {
        const Object& t = scene.objects[*target];
        if (player >= 0) {
            const auto byte = side_byte(t.owner);
            if (!byte || *byte != static_cast<std::uint8_t>(player)) drop = true;
        }
        if (!t.combat) drop = true;
    }
    if (drop) {
        drop_target(scene, ship, target_id);
        return;
    }
    const Object& t = scene.objects[*target];
    if (plain_object_class(t)) {
        refire_on_guard(scene, ship, map, around, data, sprites);
        return;
    }

    const UnitCounts counts = unit_counts(scene.objects[ship]);
    // The firepower below sums each armed category's kept conditions, a list
    // of its own apiece: all are asked for at once, not missed one by one.
    for (std::uint32_t k = 0; k < 9; ++k)
        if (counts[k] != 0 && s.behaviour.aims[k / 3].state == AimState::Committed)
            fetch_line(s.conditions[k].data());
    std::uint32_t size = 0;
    std::array<std::uint32_t, 4> f{};
    for (std::uint32_t g = 0; g < group_count; ++g) {
        if (s.behaviour.aims[g].state != AimState::Committed) continue;
        const std::uint32_t level = weapon_level(scene, ship, g);
        for (std::uint32_t k = 3 * g; k < 3 * g + 3; ++k) {
            const std::uint32_t n = counts[k];
            if (n == 0) continue;
            size = std::max<std::uint32_t>(size, reach_table()[template_size_place(level, k)]);
            const std::uint32_t power = n * category_firepower(scene, ship, k);
            for (std::int32_t d = 1; d <= 3; ++d)
                if (in_reach_absolute(k, level, d, 0)) f[static_cast<std::size_t>(d)] += power;
        }
    }
    const std::int32_t best = f[3] > std::max(f[1], f[2]) ? 3 : f[1] > f[2] ? 1 : 2;
    const auto r = static_cast<std::int32_t>(size / 2);
    const Cell tc = is_building_like(t) ? t.cell : position_cell(t);
    const Cell sc = position_cell(scene.objects[ship]);
    const std::int64_t dx = std::llabs(std::int64_t{tc.x} - sc.x);
    const std::int64_t dy = std::llabs(std::int64_t{tc.y} - sc.y);
    const std::int64_t dist =
        (dx == 2 && dy == 2) ? 2 : (2 * std::max(dx, dy) + std::min(dx, dy)) / 2;
    Ship& me = *scene.objects[ship].ship;
    if (dist <= best) {
        if (me.path.size() >= 2) me.path.resize(1);
        me.behaviour.fire_state = FireState::Aimed;
        return;
    }
    RoutePlan& plan = me.attack_plan;
    const bool moved = tc != plan.plan_goal || sc != plan.plan_from;
    const bool due = static_cast<std::int32_t>(scene.tick.ticks - plan.planned) >= 25;
    if (plan.first_plan || (due && ((moved && me.move_state != MoveState::Turning) ||
                                    (!moved && me.move_state == MoveState::Still)))) {
        if (!hazards) hazards = route_hazards(scene);
        const Object& o = scene.objects[ship];
        auto route = plan_route(scene, ship, o.x, o.y, cell_centre(tc.x), cell_centre(tc.y), {},
                                RouteMode::ApproachWithin, best, *hazards);
        if (route) set_route(scene, ship, std::move(*route));
        RoutePlan& p = scene.objects[ship].ship->attack_plan;
        p.planned = scene.tick.ticks;
        p.plan_from = sc;
        if (route) p.plan_goal = tc;
        p.first_plan = false;
    }
    if (dist <= r) {
        const std::uint8_t fired =
            fire_volley(scene, ship, aimed_groups(*scene.objects[ship].ship, group_count), false,
                        data, sprites);
        auto index = find_object(scene.objects, id);
        if (!index || !scene.objects[*index].ship) return;
        if (fired != 7) refire_on_guard(scene, *index, map, around, data, sprites);
    }
}

} // namespace

void ship_fire_pass(Scene& scene, std::size_t ship, const ReadyBits& ready, const OccupancyMap& map,
                    Around& around, const GameData& data, SpriteTables& sprites) {
    const ObjectId id = scene.objects[ship].id;
    const Behaviour behaviour = scene.objects[ship].ship->behaviour;
    if (behaviour.guard)
        clear_lists(scene, has_special_group(scene.objects[ship].ship->kind) ? 12 : 9);
    std::vector<std::size_t> at_will_list;
    firing_candidates(scene, ship, map, false, around);
    const bool at_will = (ready.ram_due || ready.board_due) && (behaviour.ram || behaviour.board);
    const std::optional<Cell> goal = at_will_goal(scene, ship, at_will, around);
    for (const Candidate& c : around.candidates) {
        if (c.kind == OccupantKind::Blocked || !c.index) continue;
        if (!can_target(scene, ship, *c.index, c.x, c.y)) continue;
        if ((behaviour.classes & candidate_class_bit(scene, c)) == 0) continue;
        if (behaviour.guard)
            aim_weapons(scene, ship, *c.index, c.kind, c.aux, around.group, c.x, c.y);
        if (at_will) fleet_guard_target(scene, ship, *c.index, {c.x, c.y}, goal, at_will_list);
    }
    if (behaviour.guard) {
        const std::uint8_t groups = pick_ready_weapon(scene, ship);
        if (groups != 0) fire_volley(scene, ship, groups, true, data, sprites);
    }
    auto index = find_object(scene.objects, id);
    if (!index || !scene.objects[*index].ship) return;
    if (behaviour.ram || behaviour.board)
        choose_at_will_target(scene, *index, at_will_list, ready.ram_due, ready.board_due);
}

void firing_turn(Scene& scene, ObjectId id, FiringTurns& turns, const GameData& data,
                 SpriteTables& sprites) {
    auto index = find_object(scene.objects, id);
    if (!index || !scene.objects[*index].ship) return;
    std::size_t ship = *index;
    {
        const Ship& s = *scene.objects[ship].ship;
        if (s.task) {
            if (const auto* zone = std::get_if<Task::Zone>(&s.task->value)) {
                const auto found = zone_fire_target(scene, ship, zone->rect, zone->attack);
                const auto& aims = s.behaviour.aims;
                if (found && std::none_of(aims.begin(), aims.end(),
                                          [&](const Aim& a) { return a.target == *found; })) {
                    const Object* t = object_by_id(scene.objects, *found);
                    const auto byte = t ? side_byte(t->owner) : std::nullopt;
                    set_aims(scene.objects[ship], *found,
                             byte ? *byte : static_cast<std::uint8_t>(0xFF),
                             arms_groups(scene.objects[ship]));
                }
            }
        }
    }
    if (!firing_turn(scene.tick.ticks, id)) return;
    const Object& o = scene.objects[ship];
    const Ship& s = *o.ship;
    if (s.build || (s.task && std::holds_alternative<Task::Sell>(s.task->value)) || !o.combat ||
        !(o.combat->hull > 0.0F) || scene.combat.charmed.contains(id))
        return;
    const bool a = (own_command_bits(scene, ship) & command_attack) != 0 && has_shooting_arms(o) &&
                   !(o.combat->lime > 0.0F);
    const Behaviour& b = s.behaviour;
    bool eligible = false;
    if (s.kind == 0 || s.kind == 1) {
        eligible = a && (b.guard || b.ram || b.board || s.firing);
    } else if (!b.ram && !b.board) {
        eligible = a && (b.guard || s.firing);
    } else if (is_class(o, {2, 5, 6})) {
        eligible = true;
    } else {
        eligible = a || std::any_of(s.heroes.begin(), s.heroes.end(),
                                    [](std::uint8_t h) { return h != 2; });
    }
    assert(!eligible || !never_eligible(s));
    if (!eligible) return;
    const ReadyBits bits = refresh_ready_weapons(scene, ship);
    if (bits.groups == 0) return;
    if (!turns.map) turns.map = occupied_cells(scene);
    const OccupancyMap& map = *turns.map;
    switch (scene.objects[ship].ship->behaviour.fire_state) {
    case FireState::Aimed:
    case FireState::AimedOnSwitch:
        aimed_fire(scene, ship, bits, map, turns.around, data, sprites);
        break;
    case FireState::Free:
        ship_fire_pass(scene, ship, bits, map, turns.around, data, sprites);
        break;
    case FireState::Pursuit:
        if ((bits.groups & 0x0F) != 0)
            pursuit(scene, ship, map, turns.around, turns.hazards, data, sprites);
        break;
    default:
        break;
    }
    if (Object* again = object_by_id(scene.objects, id); again && again->ship)
        again->ship->positions_ready = {};
}

void step_firing_pass(Scene& scene, const GameData& data, SpriteTables& sprites) {
    // The tick's only list of the ships for the zone step: the zone keepers
    // among every ship with a ship part, and the ships whose firing turn it
    // is. One walk of the objects lists the ships and notes the occupancy map:
    // the turns before the first that asks for the map change only aims and
    // ready arms, which the map does not read. A ship whose turn is not this
    // tick and that keeps no zone does nothing in its turn, and no turn
    // gives a ship a zone, so only the others are listed; nor are the ships
    // never eligible to fire that keep no zone.
    // Kept on the thread from one pass to the next, so that no pass takes
    // room from the heap: it is emptied first, and room for every object at
    // once (most of a large mission's are ships) is made once.
    thread_local std::vector<ListedShip> kept_ships;
    std::vector<ListedShip>& ships = kept_ships;
    ships.clear();
    ships.reserve(scene.objects.size());
    OccupancyWalk walk(scene);
    const std::uint32_t ticks = scene.tick.ticks;
    const std::size_t count = scene.objects.size();
    const Object* const listed = scene.objects.data();
    for (std::size_t i = 0; i < count; ++i) {
        const Object& o = listed[i];
        walk.note(i, o);
        if (!o.ship) continue;
        // The turn first: its id is on a line the walk reads anyway, the
        // task on one of its own.
        if ((firing_turn(ticks, o.id) && !never_eligible(*o.ship)) ||
            (o.ship->task && std::holds_alternative<Task::Zone>(o.ship->task->value)))
            ships.push_back({o.id, i});
    }
    FiringTurns turns;
    turns.map = std::move(walk).finish(scene);
    for (std::size_t k = 0; k < ships.size(); ++k) {
        if (k + turn_lead < ships.size()) fetch_turn_lines(scene, ships[k + turn_lead].at);
        if (k + 1 < ships.size()) fetch_turn_lists(scene, ships[k + 1].at);
        firing_turn(scene, ships[k].id, turns, data, sprites);
    }
}

} // namespace saltmarch
