// Attack zones: the ships of one order gather the enemies standing in a
// rectangle as targets, sail in formation toward the main one and, once there,
// share the targets among themselves.

#include "game/scene/building_type.hpp"
#include "game/scene/cell_rect.hpp"
#include "game/scene/combat/shots.hpp"
#include "game/scene/computer/valuation.hpp"
#include "game/scene/fleet/human_commands.hpp"
#include "game/scene/movement/formation.hpp"
#include "game/scene/movement/group_commands.hpp"
#include "game/scene/movement/sea_grid.hpp"
#include "game/scene/movement/sea_view.hpp"
#include "game/scene/movement/target_sharing.hpp"
#include "game/scene/movement/walk_path.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/object.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"

#include <algorithm>
#include <array>
#include <map>

namespace saltmarch {

namespace {

// Indexed by class id less 50: class 50 is worth 120 and class 65 is worth 1000. The -1 of class
// 74 keeps such a target from being picked when plan_attack takes the highest value.
constexpr std::array<std::int32_t, 25> building_values{120, 150, 300, 400, 500, 500, 500,  650, 750,
                                                       750, 300, 750, 750, 800, 900, 1000, 400, 300,
                                                       400, 200, 330, 300, 300, 0,   -1};
constexpr std::array<std::int32_t, 12> ship_values{230, 300, 330, 340, 240, 210,
                                                   150, 140, 300, 350, 350, 350};

// Worth of a target when plan_attack weighs them. No owner, a side code above 20, or a kind or
// class outside the tables gives 0, and a ship with argo set counts 500 whatever its kind.
std::int32_t target_value(const Object& object) {
    if (!object.owner || side_code(*object.owner) > 20) return 0;
    if (object.ship) {
        if (object.ship->argo) return 500;
        return object.ship->kind < ship_values.size() ? ship_values[object.ship->kind] : 0;
    }
    const std::uint32_t c = object.kind.class_id;
    return c >= 50 && c <= 74 ? building_values[c - 50] : 0;
}

// Ships are numbered from 200 by kind, so kind 10 gives 210; anything else keeps its class id.
std::uint32_t target_class(const Object& object) {
    return object.ship ? 200U + object.ship->kind : object.kind.class_id;
}

// A cell is 64 units wide, so 640 gives cell 10. The cast saturates because a corner may lie too
// far off for 32 bits.
std::int32_t corner_cell(float v) {
    return saturating_cast<std::int32_t>(v * (1.0F / 64.0F));
}

// The mean present cell of the attack's living ships.
std::optional<Cell> mean_cell(const Scene& scene, const HumanAttack& attack) {
    std::int64_t sx = 0;
    std::int64_t sy = 0;
    std::int64_t n = 0;
    for (ObjectId id : attack.ships)
        if (const Object* ship = living_ship(scene, id)) {
            const Cell c = position_cell(*ship);
            sx += c.x;
            sy += c.y;
            ++n;
        }
    // No living ship gives no cell and also keeps the division from a zero count. The mean drops
    // fractions: columns 3 and 6 give 9 / 2 = 4.
    if (n == 0) return std::nullopt;
    return Cell{static_cast<std::int32_t>(sx / n), static_cast<std::int32_t>(sy / n)};
}

// Null when the ship has no slot. The pointer goes stale as soon as a slot is added to the attack.
HumanAttack::Slot* first_slot(HumanAttack& attack, ObjectId ship) {
    for (HumanAttack::Slot& slot : attack.slots)
        if (slot.ship == ship) return &slot;
    return nullptr;
}

// Recounts both figures from zero. Ships with a threat value other than 0 count as armed, and the
// sum goes through unsigned numbers so that an overflow wraps instead of being undefined.
void count_strength(Scene& scene, HumanAttack& attack) {
    attack.armed = 0;
    attack.strength = 0;
    for (ObjectId id : attack.ships) {
        const std::optional<std::size_t> index = find_object(scene.objects, id);
        if (!index || !scene.objects[*index].ship) continue;
        const std::int32_t v = threat_value(scene, *index);
        attack.strength = static_cast<std::int32_t>(wrapping_add(
            static_cast<std::uint32_t>(attack.strength), static_cast<std::uint32_t>(v)));
        if (v != 0) ++attack.armed;
    }
}

WalkGrid grid_view(SeaGrid& grid, const Scene& scene) {
    return {static_cast<std::int32_t>(scene.width()), static_cast<std::int32_t>(scene.height()),
            grid};
}

} // namespace

// The corners may come in any order, and the cells of both belong to the zone: columns 10 and 3
// give x 3 and width 8.
CellRect zone_of_corners(const Scene& scene, Point a, Point b) {
    const std::int64_t ax = corner_cell(a.x);
    const std::int64_t bx = corner_cell(b.x);
    const std::int64_t ay = corner_cell(a.y);
    const std::int64_t by = corner_cell(b.y);
    // Corners far off the map would make the zone wider than 32 bits and a
    // scan over it endless; only its part on the map is kept.
    const std::int64_t w = scene.width();
    const std::int64_t h = scene.height();
    // The lower edge may reach w while the upper one stops at w - 1, so a zone wholly right of the
    // map gets width 0. One wholly left has a negative upper edge and width 0 too.
    const std::int64_t x0 = std::clamp<std::int64_t>(std::min(ax, bx), 0, w);
    const std::int64_t y0 = std::clamp<std::int64_t>(std::min(ay, by), 0, h);
    const std::int64_t x1 = std::min(std::max(ax, bx), w - 1);
    const std::int64_t y1 = std::min(std::max(ay, by), h - 1);
    const std::int64_t width = x1 >= x0 ? x1 - x0 + 1 : 0;
    const std::int64_t height = y1 >= y0 ? y1 - y0 + 1 : 0;
    const auto fit = [](std::int64_t v) {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, 0, 0x7FFFFFFF));
    };
    return CellRect::from_size(fit(x0), fit(y0), fit(width), fit(height));
}

// Lists the targets in a rectangle in row order, at most one for each cell, leaving out the
// owner's side and sides whose mask bit is clear. With places given, the objects in the rectangle
// come from there instead of a fresh scan.
std::vector<HumanAttack::Target> collect_zone_targets(const Scene& scene, const CellRect& rect,
                                                      const std::optional<Side>& owner,
                                                      std::uint32_t mask, TargetPlaces* places) {
    const std::int64_t w = scene.width();
    const std::int64_t h = scene.height();
    const std::int64_t x0 = rect.x;
    const std::int64_t y0 = rect.y;
    // The right and lower edges are exclusive and cut to the map; the left and upper ones are
    // raised to 0 where they are used.
    const std::int64_t x1 = std::min(w, x0 + rect.w);
    const std::int64_t y1 = std::min(h, y0 + rect.h);
    std::vector<HumanAttack::Target> found;
    if (x1 <= std::max<std::int64_t>(x0, 0) || y1 <= std::max<std::int64_t>(y0, 0)) return found;

    // The first entry of each list per cell. The rect's targets hold each
    // cell once already.
    const auto rx0 = static_cast<std::int32_t>(std::max<std::int64_t>(x0, 0));
    const auto ry0 = static_cast<std::int32_t>(std::max<std::int64_t>(y0, 0));
    const auto rx1 = static_cast<std::int32_t>(x1);
    const auto ry1 = static_cast<std::int32_t>(y1);
    const std::vector<RectTarget> in_rect = places != nullptr
                                                ? places->in_rect(scene, rx0, ry0, rx1, ry1)
                                                : targets_in_rect(scene, rx0, ry0, rx1, ry1);
    // Monsters fall into two lists because their rank on a shared cell differs: types 504 and 505
    // come before the rectangle's own targets, 506 and 507 after them.
    std::map<Cell, std::size_t> monsters_first;
    std::map<Cell, std::size_t> monsters_last;
    // emplace keeps the entry already there, so the first monster met on a cell stays. For type
    // 507 the creature that sea_creature_at finds on the cell is entered, not the monster itself,
    // and nothing if there is none.
    const auto add_monster = [&](std::uint32_t type, Cell cell, std::size_t i) {
        if (type == 504 || type == 505) monsters_first.emplace(cell, i);
        if (type == 506) monsters_last.emplace(cell, i);
        if (type == 507)
            if (auto creature = sea_creature_at(scene, cell.x, cell.y, no_object))
                monsters_last.emplace(cell, *creature);
    };
    // The monsters are met through the list's kept places of their kind.
    for (const std::size_t i : scene.objects.kind_places<ObjectKind::Monster>())
        add_monster(std::get<ObjectKind::Monster>(scene.objects[i].kind.value).type,
                    position_cell(scene.objects[i]), i);

    // Only the cells that some list holds give a target, so those are met
    // in the rect's row order rather than every cell of the rect asked of
    // each list: a guarded zone is some hundreds of cells, and most hold
    // nothing. A cell in more than one list takes the earliest list's entry.
    struct Held {
        Cell cell;
        std::uint32_t list = 0;
        std::size_t index = 0;
    };
    std::vector<Held> held;
    held.reserve(monsters_first.size() + in_rect.size() + monsters_last.size());
    // The monster lists cover the whole map, so entries outside the rectangle are dropped here.
    const auto hold = [&](Cell cell, std::uint32_t list, std::size_t index) {
        if (cell.x >= std::max<std::int64_t>(x0, 0) && cell.x < x1 &&
            cell.y >= std::max<std::int64_t>(y0, 0) && cell.y < y1)
            held.push_back({cell, list, index});
    };
    for (const auto& [cell, index] : monsters_first)
        hold(cell, 0, index);
    for (const RectTarget& t : in_rect)
        if (t.index < scene.objects.size()) hold({t.x, t.y}, 1, t.index);
    for (const auto& [cell, index] : monsters_last)
        hold(cell, 2, index);
    // Each list holds a cell once, so no two entries tie.
    std::sort(held.begin(), held.end(), [](const Held& a, const Held& b) {
        if (a.cell.y != b.cell.y) return a.cell.y < b.cell.y;
        if (a.cell.x != b.cell.x) return a.cell.x < b.cell.x;
        return a.list < b.list;
    });
    std::vector<ObjectId> taken_once;
    for (std::size_t k = 0; k < held.size(); ++k) {
        // After the sort the first entry of a cell has the lowest list number, and the rest are
        // skipped. This comes before the tests below, so a cell whose first entry fails them gives
        // no target even if a later one would pass.
        if (k > 0 && held[k].cell == held[k - 1].cell) continue;
        const Cell cell = held[k].cell;
        const std::size_t index = held[k].index;
        const Object& object = scene.objects[index];
        if (!object.owner) continue;
        const std::uint32_t code = side_code(*object.owner);
        // Side codes are folded into 32 bits, so code 34 reads bit 2.
        if ((mask >> (code % 32) & 1U) == 0) continue;
        // The owner's side is left out even when its mask bit is set.
        if (owner && code == side_code(*owner)) continue;
        bool jam_head = false;
        for (const Jam& jam : scene.combat.jams)
            if (jam.cell == cell && !jam.members.empty() && jam.members.front() == object.id)
                jam_head = true;
        const std::optional<std::uint32_t> type = building_type(object);
        // A jam or a settlement may be met on more than one cell; it is listed once, for the first
        // cell in row order.
        const bool once = jam_head || (type && is_settlement(*type));
        if (once) {
            if (std::find(taken_once.begin(), taken_once.end(), object.id) != taken_once.end())
                continue;
            taken_once.push_back(object.id);
        }
        // Strength stays 0 for jam heads and for anything that is neither a ship nor a fort.
        std::int32_t strength = 0;
        if (!jam_head) {
            if (object.ship)
                strength = static_cast<std::int32_t>(ship_firepower(scene, index));
            else if (type && is_fort_type(*type))
                strength = static_cast<std::int32_t>(fort_firepower(scene, index));
        }
        found.push_back({object.id, target_class(object), strength, targeting_cell(object),
                         target_value(object)});
    }
    return found;
}

// Merges the zone's targets into the attack's list: a known id is refreshed in its place and a new
// one goes to the end. Nothing is removed here; assign_attack_targets drops what is gone. A
// rectangle of width 0 means there is no zone to look through.
void collect_attack_targets(Scene& scene, HumanAttack& attack) {
    if (attack.rect.w == 0) return;
    for (const HumanAttack::Target& t :
         collect_zone_targets(scene, attack.rect, attack.owner, attack.area_players)) {
        auto same = std::find_if(attack.targets.begin(), attack.targets.end(),
                                 [&](const HumanAttack::Target& e) { return e.id == t.id; });
        if (same != attack.targets.end())
            *same = t;
        else
            attack.targets.push_back(t);
    }
}

// Refreshes the target list, shares the targets among the slots by their cells and sends each
// living ship its order. Slots must exist beforehand; plan_attack makes them.
void assign_attack_targets(Scene& scene, HumanAttack& attack) {
    const std::size_t n = attack.slots.size();
    collect_attack_targets(scene, attack);
    // Runs from the back so that erasing an entry does not shift those still to be looked at.
    for (std::size_t k = attack.targets.size(); k-- > 0;) {
        HumanAttack::Target& t = attack.targets[k];
        const std::optional<std::size_t> index = find_object(scene.objects, t.id);
        const Object* object = index ? &scene.objects[*index] : nullptr;
        // A target is dropped when its object or owner is gone, or when it now belongs to the
        // attack's own side, unless that side's bit in players is set.
        bool gone = object == nullptr || !object->owner;
        if (!gone && attack.owner && side_code(*object->owner) == side_code(*attack.owner) &&
            (attack.players >> (side_code(*object->owner) % 32) & 1U) == 0)
            gone = true;
        if (gone) {
            attack.targets.erase(attack.targets.begin() + static_cast<std::ptrdiff_t>(k));
            continue;
        }
        t.class_ = target_class(*object);
        t.strength = threat_value(scene, *index);
        t.cell = targeting_cell(*object);
        t.value = target_value(*object);
    }
    if (n == 0 || attack.targets.empty()) return;
    std::vector<Cell> ship_cells;
    std::vector<ObjectId> slot_ships;
    for (const HumanAttack::Slot& slot : attack.slots) {
        const Object* ship = living_ship(scene, slot.ship);
        // A lost ship still takes part with its slot's cell, so that ship_cells, slot_ships and
        // the shared result keep the same indices.
        ship_cells.push_back(ship != nullptr ? position_cell(*ship) : slot.cell);
        slot_ships.push_back(slot.ship);
    }
    std::vector<Cell> target_cells;
    for (const HumanAttack::Target& t : attack.targets)
        target_cells.push_back(t.cell);
    // The sharing works on cells, so its answer is turned back into a target by taking the first
    // one on that cell.
    const auto shared = share_targets(target_cells, ship_cells);
    if (!shared) return;
    for (std::size_t i = 0; i < slot_ships.size() && i < shared->size(); ++i) {
        const Cell c = (*shared)[i];
        HumanAttack::Slot* slot = first_slot(attack, slot_ships[i]);
        auto target = std::find_if(attack.targets.begin(), attack.targets.end(),
                                   [&](const HumanAttack::Target& t) { return t.cell == c; });
        const Object* ship = living_ship(scene, slot_ships[i]);
        if (slot == nullptr || target == attack.targets.end() || ship == nullptr) continue;
        slot->target = target->id;
        // Ships of kind 10 are sent to the target's cell instead of being told to attack, and
        // their target_id is left as it was.
        if (ship->ship->kind == 10) {
            const Point p = cell_point(c);
            send_order(scene, Order{Order::Move{slot->ship, p.x, p.y}});
        } else {
            slot->target_id = target->id;
            send_order(scene, Order{Order::Attack{slot->ship, target->id}});
        }
    }
}

// Works out a place around the centre for each slot whose ship is alive, without sending an order
// or changing a slot. There is no result when the layout fails or its spread is negative.
std::optional<AttackFormation> lay_out_attack_formation(Scene& scene,
                                                        const std::vector<HumanAttack::Slot>& slots,
                                                        Cell centre, std::int32_t band) {
    struct Unit {
        Cell cell;
        ObjectId ship;
        bool big;
    };
    std::vector<Unit> units;
    for (const HumanAttack::Slot& slot : slots)
        if (const Object* ship = living_ship(scene, slot.ship)) {
            // Kinds 2, 3 and 5 are laid out on the grid for big ships, all others on the ordinary
            // one.
            const std::uint8_t k = ship->ship->kind;
            units.push_back({position_cell(*ship), slot.ship, k == 2 || k == 3 || k == 5});
        }
    std::vector<FormationShip> ships;
    bool any_big = false;
    bool any_small = false;
    for (const Unit& u : units) {
        ships.push_back({u.cell, band, static_cast<std::uint8_t>(u.big ? 1 : 0)});
        any_big = any_big || u.big;
        any_small = any_small || !u.big;
    }
    const SeaView sea = sea_view(scene);
    // A grid is collected just for a size that is present; the layout gets a null pointer for the
    // other.
    const SeaGrid ordinary = any_small ? collect_attack_cells(sea, true) : SeaGrid{};
    const SeaGrid big = any_big ? collect_attack_cells(sea, false) : SeaGrid{};
    const FormationResult layout =
        lay_out_formation(any_small ? &ordinary : nullptr, any_big ? &big : nullptr, sea.width,
                          sea.height, centre, ships);
    if (!layout || layout->spread < 0) return std::nullopt;
    AttackFormation result;
    result.spread = layout->spread;
    // Layout slots answer the ships by index, and ships was filled in the order of units, so both
    // lists must keep that order.
    for (std::size_t i = 0; i < units.size() && i < layout->slots.size(); ++i)
        result.moves.push_back({units[i].cell, layout->slots[i], units[i].ship});
    return result;
}

// Gives each ship its place and a move order there. Targets from an earlier sharing are cleared,
// since the ship is now sailing and not attacking, and a ship without a slot gets one.
void send_to_formation(Scene& scene, HumanAttack& attack, const std::vector<FormationMove>& moves) {
    for (const FormationMove& move : moves) {
        if (HumanAttack::Slot* slot = first_slot(attack, move.ship)) {
            slot->cell = move.to;
            slot->target = no_object;
            slot->target_id = no_object;
        } else {
            attack.slots.push_back({move.ship, no_object, no_object, move.to});
        }
        const Point p = cell_point(move.to);
        send_order(scene, Order{Order::Move{move.ship, p.x, p.y}});
    }
}

// Picks the next leg of a longer way: a path of more than 10 cells gives its seventh cell, marked
// as far. A shorter one comes back as not far with no cell of use, and no path gives nothing.
std::optional<AttackWaypoint> next_attack_waypoint(const Scene& scene, Cell from, Cell goal) {
    SeaGrid grid = collect_attack_cells(sea_view(scene), false);
    const auto path = find_walk_path_near(grid_view(grid, scene), from, goal, 0, 0);
    if (!path) return std::nullopt;
    if (path->path.size() > 10) return AttackWaypoint{true, {path->path[6].x, path->path[6].y}};
    return AttackWaypoint{false, {}};
}

// Picks a main target and a goal cell near it, then either starts the attack or sends the ships
// one leg closer. Returns -1 once the targets are shared out and 0 in every other case. Targets
// must be collected before the call, as an empty list gives up at once.
std::int32_t plan_attack(Scene& scene, HumanAttack& attack) {
    if (attack.ships.empty()) return 0;
    std::size_t living = 0;
    for (ObjectId id : attack.ships) {
        const Object* ship = living_ship(scene, id);
        if (ship == nullptr) continue;
        ++living;
        const Cell cell = position_cell(*ship);
        // Each living ship starts from its present cell with no target, so nothing is left from an
        // earlier plan.
        if (HumanAttack::Slot* slot = first_slot(attack, id))
            *slot = {id, no_object, no_object, cell};
        else
            attack.slots.push_back({id, no_object, no_object, cell});
    }
    if (living == 0) return 0;
    // The goal is cleared when there is no target to sail for; on the later failures the former
    // goal stays.
    const auto give_up = [&](bool no_goal) {
        if (no_goal) attack.goal = {-1, -1};
        attack.mode = AttackMode::Approaching;
        return 0;
    };
    if (attack.targets.empty()) return give_up(true);

    std::optional<std::size_t> choice;
    const std::size_t p = attack.targets.size();
    // The number of draws depends on the way taken: none for a single target, two for method 0,
    // three for method 1 and seven for method 2.
    if (p == 1) {
        choice = 0;
    } else {
        const std::uint32_t r1 = navy_draw(scene);
        const std::uint32_t r2 = navy_draw(scene);
        const std::uint32_t kind = r1 % 3;
        // The first draw settles what counts for this plan: strength, value, or the two added.
        const auto weight = [&](const HumanAttack::Target& t) {
            const auto s = static_cast<std::uint32_t>(t.strength);
            const auto v = static_cast<std::uint32_t>(t.value);
            return static_cast<std::int32_t>(kind == 0 ? s : kind == 1 ? v : wrapping_add(s, v));
        };
        std::uint32_t method = r2 % 3;
        std::uint32_t sum = 0;
        for (const auto& t : attack.targets)
            sum = wrapping_add(sum, static_cast<std::uint32_t>(weight(t)));
        // With a sum of 0 the weighted draw would divide by zero, so an even draw takes its place.
        if (method == 2 && sum == 0) method = 1;
        if (method == 0) {
            // Starting at -1 lets a weight of 0 win while negative ones are passed over. Ties go
            // to the earlier target, and if all weights are negative there is no choice.
            std::int32_t best = -1;
            for (std::size_t i = 0; i < p; ++i) {
                const std::int32_t wgt = weight(attack.targets[i]);
                if (wgt >= 0 && wgt > best) {
                    best = wgt;
                    choice = i;
                }
            }
        } else if (method == 1) {
            choice = navy_draw(scene) % static_cast<std::uint32_t>(p);
        } else {
            // Makes five draws weighted by share and keeps the heaviest target drawn. With weights
            // 100 and 300 the sum is 400: a number of 250 passes over the first, whose running
            // total is 100, and picks the second at 400.
            std::int32_t best = 0;
            for (int d = 0; d < 5; ++d) {
                const auto number = static_cast<std::int32_t>(navy_draw(scene) % sum);
                std::int32_t running = 0;
                std::optional<std::size_t> pick;
                for (std::size_t i = 0; i < p; ++i) {
                    running = static_cast<std::int32_t>(
                        wrapping_add(static_cast<std::uint32_t>(running),
                                     static_cast<std::uint32_t>(weight(attack.targets[i]))));
                    if (running > number) {
                        pick = i;
                        break;
                    }
                }
                if (!pick) continue;
                const std::int32_t wgt = weight(attack.targets[*pick]);
                // Either way a weight of 0 or less is not taken, so the choice can stay empty
                // after all five draws.
                if (d == 0) {
                    if (wgt >= 1) {
                        choice = pick;
                        best = wgt;
                    }
                } else if (wgt > best) {
                    choice = pick;
                    best = wgt;
                }
            }
        }
    }
    if (!choice) return give_up(true);
    // The main target is kept at index 0, which the code below reads.
    std::swap(attack.targets[*choice], attack.targets[0]);

    const Cell t = attack.targets[0].cell;
    const SeaView sea = sea_view(scene);
    // A target cell where a route may end is itself the goal. Otherwise a path is searched from
    // the ships' mean cell, and the goal is taken from that path.
    if (in_map(scene, t) && sea.is_route_end(t.x, t.y)) {
        attack.goal = t;
    } else {
        const std::optional<Cell> m = mean_cell(scene, attack);
        SeaGrid grid = collect_attack_cells(sea, false);
        const WalkGrid view = grid_view(grid, scene);
        // The search cannot start from a mean cell that is off the grid or has a negative value,
        // as when the ships lie on both sides of land.
        if (!m || !view.inside(m->x, m->y) || view.at(m->x, m->y) < 0) return give_up(false);
        std::optional<WalkPath> path;
        // A target cell with a negative value cannot be entered, so the path leads to a cell near
        // it instead.
        if (view.inside(t.x, t.y) && view.at(t.x, t.y) < 0) {
            if (auto near = find_walk_path_near(view, *m, t, 0, 1)) path = std::move(near->path);
        } else {
            path = find_walk_path(view, *m, t, 0);
        }
        if (!path) return give_up(false);
        std::optional<Cell> goal;
        // Walking the path backwards finds the cell closest to its end at which a route may stop.
        for (auto it = path->rbegin(); it != path->rend(); ++it)
            if (in_map(scene, {it->x, it->y}) && sea.is_route_end(it->x, it->y)) {
                goal = Cell{it->x, it->y};
                break;
            }
        if (!goal) return give_up(false);
        attack.goal = *goal;
    }

    const std::optional<AttackFormation> at_target =
        lay_out_attack_formation(scene, attack.slots, t, 6);
    if (!at_target) return give_up(false);
    attack.formation = t;
    // One ship near its place is enough for the whole group to count as arrived. The distance is
    // twice the longer side plus the shorter: 5 across and 3 down make 13 and count, 6 across and
    // 2 down make 14 and do not.
    const bool arrived =
        std::any_of(at_target->moves.begin(), at_target->moves.end(), [](const FormationMove& m) {
            const std::int64_t dx = std::abs(std::int64_t{m.from.x} - m.to.x);
            const std::int64_t dy = std::abs(std::int64_t{m.from.y} - m.to.y);
            return 2 * std::max(dx, dy) + std::min(dx, dy) <= 13;
        });
    if (arrived) {
        bool set = false;
        // The places must be in the slots before the sharing, which falls back on them for ships
        // that are lost. No move orders are sent here, because the sharing sends each ship its
        // own.
        for (const FormationMove& move : at_target->moves)
            if (HumanAttack::Slot* slot = first_slot(attack, move.ship)) {
                slot->cell = move.to;
                set = true;
            }
        attack.phase = AttackPhase::AtTarget;
        if (set) {
            assign_attack_targets(scene, attack);
            attack.mode = AttackMode::Attacking;
            return -1;
        }
        return give_up(false);
    }
    // Still on the way: the formation is laid out around the next waypoint. If any step fails or
    // the waypoint is not far, no move is sent, and the attack stays in the approaching mode with
    // its former replan time.
    const std::optional<Cell> m = mean_cell(scene, attack);
    if (m)
        if (auto next = next_attack_waypoint(scene, *m, attack.goal); next && next->far)
            if (auto formation = lay_out_attack_formation(scene, attack.slots, next->cell, 0)) {
                send_to_formation(scene, attack, formation->moves);
                attack.formation = next->cell;
                attack.phase = AttackPhase::OnTheWay;
                // A wider formation gets more time before the next plan: a spread of 2 puts it 600
                // ticks ahead. The arithmetic wraps together with the tick count.
                attack.replan_at =
                    wrapping_add(scene.tick.ticks,
                                 wrapping_mul(300, static_cast<std::uint32_t>(formation->spread)));
            }
    attack.mode = AttackMode::Approaching;
    return 0;
}

// Sets the ships to attack whatever stands in the rectangle, reusing their attack record if they
// have one. Refuses when no ship is alive or none has an owner.
Refusal order_zone(Scene& scene, const std::vector<ObjectId>& ships, Point a, Point b) {
    const CellRect zone = zone_of_corners(scene, a, b);
    const std::vector<ObjectId> living = living_ids(scene, ships);
    if (living.empty()) return refuse(texts::no_such_ship);
    std::optional<Side> owner;
    for (ObjectId id : living)
        if (const Object* ship = object_by_id(scene.objects, id); ship->owner) {
            owner = ship->owner;
            break;
        }
    if (!owner) return refuse(texts::no_such_ship);
    // Every side but the owner's is an enemy: for side code 3 the mask is 0xFFFFFFF7.
    const std::uint32_t mask = ~(1U << (side_code(*owner) % 32));
    const auto behaviours = [&] {
        for (ObjectId id : living)
            send_order(scene,
                       Order{Order::BehaviourCommand{id, 1, mask, all_mask_bits, all_mask_bits}});
    };
    // A record found again keeps its serial, its slots and the targets already listed; the new
    // zone's targets are merged in before planning.
    if (auto found = find_human_attack(scene, living)) {
        behaviours();
        HumanAttack& attack = scene.groups.human_attacks[*found];
        attack.players = mask;
        attack.classes = all_mask_bits;
        attack.third = all_mask_bits;
        attack.made = scene.tick.ticks;
        attack.rect = zone;
        attack.flag = 0;
        attack.kind = -1;
        attack.mode = AttackMode::Approaching;
        attack.phase = AttackPhase::AtTarget;
        attack.area_players = mask;
        attack.area_classes = all_mask_bits;
        // Collecting has to come before plan_attack, which gives up when the target list is empty.
        collect_attack_targets(scene, attack);
        count_strength(scene, attack);
        plan_attack(scene, attack);
        return std::nullopt;
    }
    // The new record takes over the serial, elapsed time and behaviour that take_or_release hands
    // back for these ships.
    const TakenCommand taken = take_or_release(scene, living);
    HumanAttack attack;
    attack.serial = taken.serial;
    attack.owner = owner;
    attack.ships = living;
    attack.elapsed = taken.elapsed;
    attack.players = mask;
    attack.made = scene.tick.ticks;
    attack.rect = zone;
    attack.mode = AttackMode::Approaching;
    attack.phase = AttackPhase::New;
    attack.area_players = mask;
    scene.groups.human_attacks.push_back(std::move(attack));
    // The reference is taken after the push, because growing the list may move the records.
    HumanAttack& record = scene.groups.human_attacks.back();
    count_strength(scene, record);
    collect_attack_targets(scene, record);
    count_strength(scene, record);
    behaviours();
    plan_attack(scene, scene.groups.human_attacks.back());
    return std::nullopt;
}

} // namespace saltmarch
