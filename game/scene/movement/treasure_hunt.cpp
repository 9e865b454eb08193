/*
 * Orders a ship to take a treasure or fetch a hero, plans landings for treasures ashore, and
 * applies a treasure once taken. order_take sets a route and then writes a Take task; for a
 * treasure ashore plan_treasure_way first marks a grid with hazards, ships and buildings and asks
 * land_approach for a landing and a shore cell. note_treasure_goal can replace those cells in a
 * running task, and treasure_step gives out the treasure and erases its object. Planning also
 * rewrites the ship's remembered cells and may draw from the scene's generator, so an extra call
 * can change later results.
 */
#include "game/scene/movement/treasure_hunt.hpp"

#include "game/scene/arms.hpp"
#include "game/scene/building_type.hpp"
#include "game/scene/combat/landing_water.hpp"
#include "game/scene/combat/shields.hpp"
#include "game/scene/combat/spells.hpp"
#include "game/scene/economy/settlements.hpp"
#include "game/scene/list_helpers.hpp"
#include "game/scene/mission_hooks.hpp"
#include "game/scene/movement/directed_walk.hpp"
#include "game/scene/movement/group_notices.hpp"
#include "game/scene/movement/hero_house.hpp"
#include "game/scene/movement/manoeuvre.hpp"
#include "game/scene/movement/nav.hpp"
#include "game/scene/movement/route_request.hpp"
#include "game/scene/movement/sea_view.hpp"
#include "game/scene/movement/walk_path.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/purse.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/rng.hpp"
#include "game/scene/scene.hpp"
#include "game/scene/sounds.hpp"

#include <algorithm>
#include <set>

namespace saltmarch {
namespace {

constexpr std::uint32_t effect_ticks = 3000;

bool is_settlement_type(const Object& o) {
    const auto type = building_type(o);
    return type && is_settlement(*type);
}

// A cell by truncation toward zero, as the treasure rules take it.
Cell truncated_cell(const Object& o) {
    // Buildings keep their stored cell. For the rest x = 130 gives cell 2 and x = -10 gives 0,
    // where object_cell would round down to -1.
    if (is_building_like(o)) return o.cell;
    return {saturating_cast<std::int32_t>(o.x / 64.0F), saturating_cast<std::int32_t>(o.y / 64.0F)};
}

void give_route(Scene& scene, std::size_t index, const PlannedRoute& route) {
    if (route.empty())
        scene.objects[index].ship->path.clear();
    else
        set_route(scene, index, route);
}

// Sends the ship to the landing cell, or stops it there.
Refusal sail_to_landing(Scene& scene, std::size_t index, Cell landing) {
    // Being there already is a success: the path is emptied so the ship stays, and order_take
    // still writes its task.
    if (object_cell(scene.objects, index) == landing) {
        scene.objects[index].ship->path.clear();
        return std::nullopt;
    }
    const auto route = route_to_cell(scene, index, (static_cast<float>(landing.x) + 0.5F) * 64.0F,
                                     (static_cast<float>(landing.y) + 0.5F) * 64.0F);
    if (!route) return refuse(texts::cannot_sail);
    give_route(scene, index, *route);
    return std::nullopt;
}

// Objects that stand on the map: buildings and their footprints.
std::set<Cell> standing_cells(const Scene& scene) {
    std::set<Cell> cells;
    for (const Object& o : scene.objects) {
        if (!is_building_like(o)) continue;
        if (o.combat && !(o.combat->hull > 0.0F)) continue;
        // A settlement covers 2 by 2 cells from its own: at (4, 7) it adds (4, 7), (5, 7), (4, 8)
        // and (5, 8).
        const std::int32_t size = is_settlement_type(o) ? 2 : 1;
        for (std::int32_t dy = 0; dy < size; ++dy)
            for (std::int32_t dx = 0; dx < size; ++dx)
                cells.insert({o.cell.x + dx, o.cell.y + dy});
    }
    return cells;
}

bool hazard_for_hero_zero(const Object& o) {
    if (std::holds_alternative<ObjectKind::Whirlpool>(o.kind.value)) return true;
    const auto* reef = std::get_if<ObjectKind::Reef>(&o.kind.value);
    return reef != nullptr && reef->type == 602;
}

// A running effect lasts longer; a new one starts now.
void lengthen(std::optional<TickSpan>& span, float& seconds, std::uint32_t now) {
    // A running effect keeps its start and gets a longer span, 3000 ticks becoming 6000. Without
    // both a positive time and a span, a fresh one starts at now.
    if (seconds > 0.0F && span)
        span->second = wrapping_add(span->second, effect_ticks);
    else
        span = TickSpan{now, effect_ticks};
    seconds = static_cast<float>(span->second) * tick_seconds;
}

bool carries_magic(const Ship& s) {
    return std::any_of(s.treasures.begin(), s.treasures.end(), [](const Treasure& t) {
        return t.kind == 9 || (t.kind >= 17 && t.kind <= 26);
    });
}

} // namespace

std::optional<std::size_t> first_ship_afloat_on(const Scene& scene, Cell cell) {
    for (std::size_t i = 0; i < scene.objects.size(); ++i) {
        const Object& o = scene.objects[i];
        if (!o.ship || on_repair_landing(*o.ship)) continue;
        if (position_cell(o) == cell) return i;
    }
    return std::nullopt;
}

Cell object_cell(const std::vector<Object>& objects, std::size_t index) {
    const Object& o = objects[index];
    if (is_building_like(o)) return o.cell;
    return position_cell(o);
}

// The object must have a ship part, which is read without a check. Adding or dropping a call
// shifts the values the ship draws later.
std::uint32_t next_ship_random(Scene& scene, std::size_t index) {
    Object& o = scene.objects[index];
    return ship_random(o.ship->lcg, o.id, scene.tick.rnd_init, scene.tick.rng);
}

// The checks come first, then the route, and the task last, so no refusal follows a newly written
// task. There are three cases: a hero's house, a treasure where a route may end, and a treasure
// ashore.
Refusal order_take(Scene& scene, ObjectId ship_id, ObjectId target_id) {
    const auto index = find_object(scene.objects, ship_id);
    if (!index) return refuse(texts::no_such_ship);
    const auto target = find_object(scene.objects, target_id);
    if (!target) return refuse("Choose a treasure or a hero's house");
    Object& ship = scene.objects[*index];
    if (!ship.ship) return refuse(texts::not_a_ship);
    const Object& t = scene.objects[*target];
    if (std::holds_alternative<ObjectKind::HeroHouse>(t.kind.value)) {
        // A capacity of 0 is refused too, as 0 >= 0 holds.
        if (ship.ship->heroes.size() >= hero_capacity(ship.ship->kind))
            return refuse("Only warships with room for heroes can take them");
        const Cell house = truncated_cell(t);
        const Cell landing = water_cell_by_building(scene, *target);
        if (Refusal r = sail_to_landing(scene, *index, landing)) return r;
        scene.objects[*index].ship->task = Task{Task::Take{.target = target_id,
                                                           .at = std::nullopt,
                                                           .land = std::array{landing, house},
                                                           .site = house,
                                                           .step = TakeStep::Sailing,
                                                           .hero = 255}};
        return std::nullopt;
    }
    if (!std::holds_alternative<ObjectKind::Treasure>(t.kind.value))
        return refuse("Choose a treasure or a hero's house");
    const Cell cell = truncated_cell(t);
    const SeaView sea = sea_view(scene);
    // Where a route may end, the ship sails onto the treasure itself: the task fills at and leaves
    // land empty, the reverse of the other two cases.
    if (sea.is_route_end(cell.x, cell.y)) {
        const auto route = plan_route(scene, *index, ship.x, ship.y, cell_centre(cell.x),
                                      cell_centre(cell.y), {}, RouteMode::ToCell, 0);
        if (!route) return refuse(texts::cannot_sail);
        give_route(scene, *index, *route);
        scene.objects[*index].ship->task = Task{Task::Take{.target = target_id,
                                                           .at = cell,
                                                           .land = std::nullopt,
                                                           .site = cell,
                                                           .step = TakeStep::Sailing,
                                                           .hero = std::nullopt}};
        return std::nullopt;
    }
    // Planning reads this wait. At 0 the ship counts as patient and no random number is drawn for
    // it, so a fresh order is not swayed by an earlier wait.
    ship.ship->waited = 0.0F;
    const auto way = plan_treasure_way(scene, *index, cell);
    if (!way) return refuse(texts::cannot_sail);
    if (Refusal r = sail_to_landing(scene, *index, way->first)) return r;
    scene.objects[*index].ship->task = Task{Task::Take{.target = target_id,
                                                       .at = std::nullopt,
                                                       .land = std::array{way->first, way->second},
                                                       .site = cell,
                                                       .step = TakeStep::Sailing,
                                                       .hero = std::nullopt}};
    return std::nullopt;
}

// Builds the grid in layers, where a later mark replaces an earlier one: sailable cells 0 and the
// rest -1, buildings off the sea one lower, then nearby ships and buildings and the remembered
// cells at -2, and the goal last. Moving a layer changes which mark wins.
std::optional<std::pair<Cell, Cell>> plan_treasure_way(Scene& scene, std::size_t index, Cell goal) {
    if (index >= scene.objects.size() || !scene.objects[index].ship) return std::nullopt;
    const Cell own = truncated_cell(scene.objects[index]);
    const bool clear = needs_clear_water(scene.objects[index].ship->kind);
    const CellSet hazards = hazard_cells(scene);
    const SeaView sea = sea_view(scene);
    if (!sea.valid()) return std::nullopt;
    const std::int32_t w = sea.width;
    const std::int32_t h = sea.height;
    std::vector<std::int16_t> cells(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), -1);
    for (std::int32_t y = 0; y < h; ++y)
        for (std::int32_t x = 0; x < w; ++x)
            if (sea_cell_ok(sea, x, y, clear) && !hazards.contains({x, y}))
                cells[sea.index(x, y)] = 0;
    const std::set<Cell> standing = standing_cells(scene);
    // Built-on land drops from -1 to -2, which sets it apart from bare land. The set holds a cell
    // once even where two buildings overlap, so none is lowered twice.
    for (const Cell& c : standing)
        if (sea.inside(c) && !sea.is_route_end(c.x, c.y)) cells[sea.index(c.x, c.y)] -= 1;

    const std::uint32_t waited =
        saturating_cast<std::uint32_t>(scene.objects[index].ship->waited / 0.04F);
    bool impatient = false;
    // The wait counts in steps of 0.04, and the draw puts the limit between 50 and 79. At 51 only
    // a draw of 0 makes the ship impatient; from 80 on every draw does. Below 51 no draw could
    // matter, so none is made and the generator stays where it was.
    if (waited >= 51) impatient = waited > 50 + draw(scene.tick.rng) % 30;

    const Ship& self = *scene.objects[index].ship;
    const bool hero_zero = contains_byte(self.heroes, 0);
    std::vector<Cell> blocked;
    // Only a square of 3 cells each way is looked at, cut to the map: a ship at x = 1 on a wide
    // map looks at x from 0 to 4.
    const std::int32_t x0 = std::max(own.x - 3, 0);
    const std::int32_t y0 = std::max(own.y - 3, 0);
    const std::int32_t x1 = std::min(own.x + 3, w - 1);
    const std::int32_t y1 = std::min(own.y + 3, h - 1);
    for (std::int32_t y = y0; y <= y1; ++y) {
        for (std::int32_t x = x0; x <= x1; ++x) {
            const Cell c{x, y};
            // Hero 0 aboard opens these hazard cells again. The continue also skips the ship and
            // building checks, so a ship on such a cell does not block it here.
            if (hero_zero &&
                std::any_of(scene.objects.begin(), scene.objects.end(), [&](const Object& o) {
                    return hazard_for_hero_zero(o) && truncated_cell(o) == c;
                })) {
                cells[sea.index(x, y)] = 0;
                continue;
            }
            if (const auto other = first_ship_afloat_on(scene, c)) {
                if (*other == index) continue;
                const Ship& s = *scene.objects[*other].ship;
                bool blocks = true;
                // A ship without a path blocks. One with a path and stalled at 0.5 is ignored by a
                // patient ship, which waits for 2.0 or a grapple, but blocks an impatient one, for
                // which any stall is enough.
                if (!s.path.empty())
                    blocks =
                        impatient ? s.stalled > 0.0F : (s.stalled >= 2.0F || s.grapple.has_value());
                if (blocks) {
                    cells[sea.index(x, y)] = -2;
                    blocked.push_back(c);
                }
                continue;
            }
            // Near the ship a building closes even a cell where a route may end, which the pass
            // above left alone. The ship's own cell is spared, as the plan starts there.
            if (c != own && standing.contains(c)) cells[sea.index(x, y)] = -2;
        }
    }

    std::vector<Cell> remembered = scene.objects[index].ship->remembered;
    // A remembered cell stays while another ship on it has no path or is stalled. The whole list
    // is asked, so blocks met in earlier plans hold beyond the 3-cell square.
    std::erase_if(remembered, [&](const Cell& c) {
        for (std::size_t i = 0; i < scene.objects.size(); ++i) {
            const Object& o = scene.objects[i];
            if (i == index || !o.ship || position_cell(o) != c) continue;
            if (o.ship->path.empty() || o.ship->stalled > 0.0F) return false;
        }
        return true;
    });
    for (const Cell& c : blocked)
        if (std::find(remembered.begin(), remembered.end(), c) == remembered.end())
            remembered.push_back(c);
    for (const Cell& c : remembered)
        if (sea.inside(c) && c != own) cells[sea.index(c.x, c.y)] = -2;
    // Stored before the search, so the next plan knows these cells even if this one finds no way.
    scene.objects[index].ship->remembered = remembered;
    // Written last, so that no building, ship or remembered cell can close the goal itself.
    if (sea.inside(goal)) cells[sea.index(goal.x, goal.y)] = -1;
    const WalkGrid grid{w, h, cells};
    return land_approach(grid, own, goal, scene);
}

// Changes only a running Take task; a bad index, no ship, no task or another task leaves all as it
// was. The step returns to sailing with the new cells, but no path is set here.
void note_treasure_goal(std::vector<Object>& objects, std::size_t index, Cell landing, Cell shore) {
    if (index >= objects.size() || !objects[index].ship || !objects[index].ship->task) return;
    auto* take = std::get_if<Task::Take>(&objects[index].ship->task->value);
    if (take == nullptr) return;
    take->land = std::array{landing, shore};
    take->step = TakeStep::Sailing;
}

// The effect comes first, then the notice, the mission hook and the sound, and the erasing last.
// Erasing moves every later object down one place, so a caller's old indices may no longer fit.
void treasure_step(Scene& scene, std::size_t index, std::size_t treasure_index,
                   const GameData& data, SpriteTables& images) {
    if (index >= scene.objects.size() || treasure_index >= scene.objects.size() ||
        !scene.objects[index].ship || !scene.objects[treasure_index].treasure)
        return;
    // Copied before any effect runs: a call that adds objects can move the list's storage, so the
    // ship and the treasure are found again by id afterwards.
    const ObjectId ship_id = scene.objects[index].id;
    const ObjectId treasure_id = scene.objects[treasure_index].id;
    const Treasure item = *scene.objects[treasure_index].treasure;
    const Point treasure_at{scene.objects[treasure_index].x, scene.objects[treasure_index].y};
    const Cell treasure_cell = truncated_cell(scene.objects[treasure_index]);
    const std::optional<Side> owner = scene.objects[index].owner;
    if (scene.is_human(owner)) {
        scene.sides.stats.treasures_found += 1;
        if (owner->nation == 1 || owner->nation == 3)
            queue_sound(scene, "pit3", Point{scene.objects[index].x, scene.objects[index].y});
    }
    std::uint32_t notice = notice::treasure_used;
    // Kinds 0 to 2 go into the purse's first amount and 3 to 5 into its second. A ship without an
    // owner gets no credit, yet the treasure is still used up.
    if (item.kind <= 5) {
        if (owner) {
            if (item.kind <= 2)
                credit_purse(scene, owner, item.amount, 0);
            else
                credit_purse(scene, owner, 0, item.amount);
        }
    } else if (item.kind == 8) {
        const auto spell = static_cast<SpellKind>(std::min<std::uint32_t>(item.param, 255));
        switch (item.param) {
        case static_cast<std::uint32_t>(SpellKind::Reef): {
            const std::uint32_t r = next_ship_random(scene, index);
            summon_hazard(scene, item.param, treasure_cell, owner, r, data, images);
            break;
        }
        case static_cast<std::uint32_t>(SpellKind::Whirlpool):
        case static_cast<std::uint32_t>(SpellKind::Waterspout):
            summon_hazard(scene, item.param, treasure_cell, owner, std::nullopt, data, images);
            break;
        case static_cast<std::uint32_t>(SpellKind::Monster): {
            // The monster's choice stands where a caster's side would: the
            // summons reads its kind from it as it would from a nation.
            const std::uint32_t u = next_ship_random(scene, index) % 20;
            const std::uint32_t r = next_ship_random(scene, index);
            // u runs from 0 to 19, so 17 gives Side{4, 1}. It is drawn before r; swapping the
            // draws would change the monster chosen.
            summon_hazard(scene, item.param, treasure_cell, Side{u / 4, u % 4}, r, data, images);
            break;
        }
        case static_cast<std::uint32_t>(SpellKind::Phantom):
        case static_cast<std::uint32_t>(SpellKind::ProtectWeapons):
        case static_cast<std::uint32_t>(SpellKind::ProtectMagic): {
            if (!scene.objects[index].combat) break;
            const std::uint32_t now = scene.tick.ticks;
            Combatant& c = *scene.objects[index].combat;
            if (spell == SpellKind::Phantom) {
                lengthen(c.phantom_span, c.phantom, now);
            } else {
                const bool magic = spell == SpellKind::ProtectMagic;
                const bool running = magic ? c.protect_magic > 0.0F : c.protect_weapons > 0.0F;
                // A shield is added only when none is running; otherwise just the time grows.
                if (!running) add_shield(scene, index, !magic);
                Combatant& again = *scene.objects[index].combat;
                if (magic)
                    lengthen(again.magic_span, again.protect_magic, now);
                else
                    lengthen(again.weapon_span, again.protect_weapons, now);
            }
            break;
        }
        // Any other parameter has no effect, but the treasure is still announced and erased below.
        default:
            break;
        }
        if (Object* ship = object_by_id(scene.objects, ship_id); ship && ship->ship) {
            Ship& s = *ship->ship;
            // The magic part follows the cargo: with a magic treasure aboard it exists and takes
            // the ship's present owner, without one it is dropped.
            if (carries_magic(s)) {
                if (!s.magic) s.magic = ShipMagic{};
                s.magic->owner = ship->owner;
            } else {
                s.magic.reset();
            }
        }
    } else {
        add_cargo(*scene.objects[index].ship, item, owner);
        notice = notice::cargo_taken;
    }
    notify_ship_group(scene, ship_id, notice, 0);
    if (auto item_taken = mission_hooks(scene).story_item_taken)
        item_taken(scene, owner, false, std::nullopt, item.param, item.kind, true);
    queue_sound(scene, "trea2", treasure_at);
    // Looked up again because the effect or the hook may have moved or removed the object; if it
    // is gone, nothing is erased.
    if (const auto t = find_object(scene.objects, treasure_id))
        scene.objects.erase(scene.objects.begin() + static_cast<std::ptrdiff_t>(*t));
}

} // namespace saltmarch
