/*
 * Answers what a gather zone needs to know before its ships get work: which deposits it has, which
 * ports serve it, which port suits a ship and which cell follows on a route. Reach is judged on a
 * flood, a grid of values spread over the water from a ship's cell or a port's water cell; 0 or
 * less counts as unreached, and ports and deposits with larger values are put first. Lists hold
 * ids that are looked up again at each use, so vanished objects drop out. zone_deposit_entries and
 * zone_ports also update the zone's own lists, and deposits_reachable_from_ports yields nothing
 * while the port list is unset.
 */
#include "game/scene/economy/zone_queries.hpp"

#include "game/scene/economy/gather.hpp"
#include "game/scene/economy/unload.hpp"
#include "game/scene/kind_types.hpp"
#include "game/scene/movement/route.hpp"
#include "game/scene/movement/sea_grid.hpp"
#include "game/scene/movement/sea_view.hpp"
#include "game/scene/movement/walk_path.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <tuple>

namespace saltmarch {

namespace {

bool water(const Scene& scene, std::int64_t x, std::int64_t y) {
    if (!in_map(scene, x, y)) return false;
    // The coordinates are known to be on the map here, so the casts cannot wrap; the size check
    // below still covers a sea mask shorter than the map.
    std::size_t i = static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * scene.width();
    return i < scene.map.masks.sea.size() && scene.map.masks.sea[i] != 0;
}

// A deposit with no recorded remainder counts as 0, the same as an empty one.
std::int32_t amount_of(const Object& o) {
    if (!o.deposit || !o.deposit->remaining) return 0;
    return saturating_cast<std::int32_t>(*o.deposit->remaining);
}

bool class_matches(const GatherZone& zone, const Object& o) {
    return deposit_resource(o) == zone.class_;
}

template <typename T, typename Heavier>
void exchange_sort(std::vector<T>& list, Heavier heavier) {
    // Equal weights keep their order.
    std::stable_sort(list.begin(), list.end(), heavier);
}

// A result of 0 marks a ship that carries nothing, which free_holds relies on.
std::uint32_t holds_of(std::uint8_t kind) {
    return kind == 0 ? 4 : kind == 1 ? 10 : 0;
}

} // namespace

// When checking, the zone's own list is the source and dead ids are removed from it. Otherwise the
// rectangle is searched for deposits of the zone's class, and new finds are added to the list.
std::vector<DepositEntry> zone_deposit_entries(Scene& scene, GatherZone& zone, bool checking) {
    std::vector<DepositEntry> entries;
    if (checking) {
        // An entry for each listed deposit still there: room for all of
        // them is taken at once rather than doubled up to it.
        entries.reserve(zone.deposits.size());
        // Walking from the back lets an erase shift only places already visited. The entries
        // therefore come out in the reverse of the list's order.
        for (std::size_t k = zone.deposits.size(); k-- > 0;) {
            const Object* o = object_by_id(scene.objects, zone.deposits[k]);
            if (o == nullptr || !deposit_resource(*o) || !o->deposit) {
                zone.deposits.erase(zone.deposits.begin() + static_cast<std::ptrdiff_t>(k));
                continue;
            }
            Cell c = deposit_cell(*o);
            entries.push_back({c.x, c.y, amount_of(*o), o->id});
        }
        // The reversed walk left the first listed deposit last, and the cut to one entry below
        // would drop it. The rotation moves it to the front and keeps the order of the others.
        if (zone.first_only && !zone.deposits.empty()) {
            const ObjectId first = zone.deposits.front();
            auto it = std::find_if(entries.begin(), entries.end(),
                                   [first](const DepositEntry& e) { return e.id == first; });
            if (it != entries.end()) std::rotate(entries.begin(), it, it + 1);
        }
    } else {
        const std::int64_t x0 = std::max<std::int64_t>(zone.rect.x, 0);
        const std::int64_t y0 = std::max<std::int64_t>(zone.rect.y, 0);
        // The sum is made in 64 bits, so a rectangle near the limit of its type cannot overflow
        // before it is clipped to the map.
        const std::int64_t x1 =
            std::min<std::int64_t>(std::int64_t{zone.rect.x} + zone.rect.w, scene.width());
        const std::int64_t y1 =
            std::min<std::int64_t>(std::int64_t{zone.rect.y} + zone.rect.h, scene.height());
        const auto inside = deposits_in_window(scene, x0, y0, x1, y1);
        entries.reserve(inside.size());
        for (const auto& [cell, index] : inside) {
            const Object& o = scene.objects[index];
            if (!class_matches(zone, o)) continue;
            entries.push_back({cell.x, cell.y, amount_of(o), o.id});
            // The list only grows here: ids already in it keep their place, and none is added
            // twice.
            if (std::find(zone.deposits.begin(), zone.deposits.end(), o.id) == zone.deposits.end())
                zone.deposits.push_back(o.id);
        }
    }
    // Only the returned entries are cut; the zone's deposit list keeps every id found above.
    if (zone.first_only && entries.size() > 1) entries.resize(1);
    return entries;
}

// The water cell is the port's own cell moved one step along its facing. It may lie off the map,
// so callers test it before using it as an index.
std::optional<Cell> port_water_cell(const Object& port) {
    if (!is_building_like(port)) return std::nullopt;
    auto facing = facing_word(port);
    if (!facing || *facing > 8) return std::nullopt;
    return Cell{port.cell.x + facing_steps[*facing].x, port.cell.y + facing_steps[*facing].y};
}

bool port_takes_part(const Scene& scene, const Object& port, const std::optional<Side>& owner) {
    if (building_number(port) != 57u || port.owner != owner) return false;
    auto cell = port_water_cell(port);
    return cell && in_map(scene, cell->x, cell->y);
}

bool usable_port(const Scene& scene, const Object& port) {
    if (building_number(port) != 57u || !port_water_cell(port)) return false;
    if (!object_free(scene, port.id)) return false;
    // An ownerless building serves only with a combat part.
    return port.owner || port.combat;
}

// Returns the number of water cells around the given cell, and how many of those are held by a
// gatherer of this owner on its way to a port. With five water cells, two of them so held, the
// result is {5, 2}.
std::pair<std::int32_t, std::int32_t> free_water_around(const Scene& scene, std::int32_t x,
                                                        std::int32_t y,
                                                        const std::optional<Side>& owner) {
    if (!in_map(scene, x, y)) return {0, 0};
    // Each water cell around is judged by the first ship on it, in list
    // order, that is not a landed one under repair. One walk of the ships
    // finds that ship for every cell at once: a ship decides the cell it
    // stands on unless an earlier ship decided it already.
    std::array<Cell, 8> cells{};
    std::array<bool, 8> open{};
    std::size_t count = 0;
    std::int32_t n = 0;
    std::int32_t m = 0;
    for (std::int32_t dy = -1; dy <= 1; ++dy)
        for (std::int32_t dx = -1; dx <= 1; ++dx) {
            if (dx == 0 && dy == 0) continue;
            const std::int64_t cx = std::int64_t{x} + dx;
            const std::int64_t cy = std::int64_t{y} + dy;
            if (!water(scene, cx, cy)) continue;
            ++n;
            cells[count] = {static_cast<std::int32_t>(cx), static_cast<std::int32_t>(cy)};
            open[count] = true;
            ++count;
        }
    // Counts the cells not yet decided, so the walk over the ships can stop as soon as each has
    // its ship.
    std::size_t left = count;
    const ObjectList& objects = scene.objects;
    for (const std::size_t i : objects.ship_places()) {
        if (left == 0) break;
        const Object& o = objects[i];
        const Cell at = position_cell(o);
        const auto place =
            std::find(cells.begin(), cells.begin() + static_cast<std::ptrdiff_t>(count), at);
        if (place == cells.begin() + static_cast<std::ptrdiff_t>(count)) continue;
        const std::size_t c = static_cast<std::size_t>(place - cells.begin());
        if (!open[c]) continue;
        const bool repairing =
            o.ship->task && std::holds_alternative<Task::Repair>(o.ship->task->value);
        // The cell stays open here, so a later ship on the same cell can still decide it.
        if (o.ship->landing && repairing) continue;
        open[c] = false;
        --left;
        const auto* g = o.ship->task ? std::get_if<Task::Gather>(&o.ship->task->value) : nullptr;
        if (o.owner == owner && o.ship->kind <= 1 && g != nullptr &&
            std::holds_alternative<GatherPhase::ToPort>(g->phase.value))
            ++m;
    }
    return {n, m};
}

// Off the map, or past the end of a short grid, the value is 0, which callers read as unreached.
std::int32_t flood_at(const Scene& scene, const SeaGrid& flood, std::int32_t x, std::int32_t y) {
    if (!in_map(scene, x, y)) return 0;
    std::size_t i = static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * scene.width();
    return i < flood.size() ? flood[i] : 0;
}

// Takes the smallest positive value among the four side neighbours; on a tie the earlier step
// wins. With 40, 0, 38 and 38 in step order, the cell at {0, 1} is chosen.
std::optional<Cell> best_adjacent_water(const Scene& scene, const SeaGrid& flood, std::int32_t x,
                                        std::int32_t y) {
    const Cell steps[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    std::optional<Cell> best;
    std::int32_t best_value = 0;
    for (Cell s : steps) {
        const std::int64_t cx = std::int64_t{x} + s.x;
        const std::int64_t cy = std::int64_t{y} + s.y;
        if (!water(scene, cx, cy)) continue;
        const auto bx = static_cast<std::int32_t>(cx);
        const auto by = static_cast<std::int32_t>(cy);
        const std::int32_t v = flood_at(scene, flood, bx, by);
        if (v <= 0) continue;
        if (!best || v < best_value) {
            best = Cell{bx, by};
            best_value = v;
        }
    }
    return best;
}

std::vector<ObjectId> zone_ports(Scene& scene, GatherZone& zone) {
    std::vector<ObjectId> ports;
    // A stored list that is not empty is reused without a new search, so a port built later is not
    // picked up until the stored list runs empty.
    if (zone.ports && !zone.ports->empty()) {
        ports = *zone.ports;
    } else if (zone.owner) {
        std::vector<const Object*> found;
        const bool barbarian = *zone.owner == barbarian_side;
        for (const Object& o : scene.objects) {
            if (o.owner != zone.owner || !is_building_like(o)) continue;
            if (barbarian) {
                const auto* b = std::get_if<ObjectKind::Barbarian>(&o.kind.value);
                if (b == nullptr || b->type != 64) continue;
            } else if (building_number(o) != 57u || building_busy(o)) {
                continue;
            }
            found.push_back(&o);
        }
        // Ordering by row, column and then id makes the result independent of the object list's
        // order. That matters because choose_port treats the first port specially.
        std::stable_sort(found.begin(), found.end(), [](const Object* a, const Object* b) {
            return std::tuple(a->cell.y, a->cell.x, a->id) <
                   std::tuple(b->cell.y, b->cell.x, b->id);
        });
        for (const Object* o : found)
            ports.push_back(o->id);
    }
    ports = idle_ports(scene, std::move(ports));
    // The filtered list is stored, so a port dropped for being busy stays out while others remain
    // in the list.
    zone.ports = ports;
    return ports;
}

std::vector<ObjectId> idle_ports(const Scene& scene, std::vector<ObjectId> ids) {
    std::erase_if(ids, [&](ObjectId id) {
        const Object* o = object_by_id(scene.objects, id);
        return o == nullptr || !usable_port(scene, *o);
    });
    return ids;
}

// Counts over the zones of this owner, not just one, so that load is compared across its whole
// fleet. A ship listed in two zones counts twice.
std::uint32_t ships_based_at(const Scene& scene, const std::optional<Side>& owner, ObjectId port) {
    std::uint32_t n = 0;
    for (const GatherZone& zone : scene.groups.gather_zones) {
        if (zone.owner != owner) continue;
        for (ObjectId id : zone.ships) {
            const Object* o = object_by_id(scene.objects, id);
            if (o != nullptr && o->ship && o->ship->kind <= 1 && o->ship->home_port == port) ++n;
        }
    }
    return n;
}

// Null when the index is out of range or the object is no ship; callers must test it before
// reading the grid.
std::shared_ptr<const SeaGrid> ship_wave(const Scene& scene, std::size_t ship) {
    if (ship >= scene.objects.size() || !scene.objects[ship].ship) return nullptr;
    const Object& s = scene.objects[ship];
    const Cell at = position_cell(s);
    return water_reach(scene, at.x, at.y, needs_clear_water(s.ship->kind), 5000);
}

// Picks the listed cell with the largest value in the ship's flood, the earlier one on a tie. The
// reference is a cell index (x + y * width) whose value is compared with the winner's.
ClosestCell closest_listed_cell(const Scene& scene, const std::vector<Cell>& cells,
                                std::size_t ship, std::int32_t reference) {
    const auto wave = ship_wave(scene, ship);
    if (!wave) return {};
    const Cell own = position_cell(scene.objects[ship]);
    ClosestCell out{};
    std::int32_t best = 0;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (cells[i] == own) continue;
        const std::int32_t v = flood_at(scene, *wave, cells[i].x, cells[i].y);
        // The first cell other than the ship's own is taken whatever its value, so the index may
        // name a cell the flood never reached.
        if (!out.index || v > best) {
            out.index = i;
            best = v;
        }
    }
    const std::int64_t count = std::int64_t{scene.width()} * scene.height();
    // Without a winner or a valid reference, the comparison keeps its default.
    if (!out.index || reference < 0 || reference >= count) return out;
    const auto at = static_cast<std::size_t>(reference);
    const std::int32_t there = at < wave->size() ? (*wave)[at] : 0;
    out.comparison = there > best ? 1 : 0;
    return out;
}

// A flood depends on its grid, its start and the map's size alone, so one
// kept over the same grid is the one a new spread would write.
SeaGrid walk_flood(const Scene& scene, SeaGrid grid, Cell from) {
    const auto w = static_cast<std::int32_t>(std::min<std::uint32_t>(scene.width(), 0x7FFF));
    const auto h = static_cast<std::int32_t>(std::min<std::uint32_t>(scene.height(), 0x7FFF));
    auto& kept = scene.memos.floods;
    // This must come before the search, which writes the flood into the very same grid; afterwards
    // the bytes would no longer describe the input.
    kept.over({std::as_bytes(std::span(grid))});
    const std::tuple<Cell, std::int32_t, std::int32_t> key{from, w, h};
    if (const SeaGrid* flood = kept.find(key)) return *flood;
    WalkGrid view{w, h, std::span<std::int16_t>(grid)};
    walk_search(view, CellRect::from_corners(0, 0, w - 1, h - 1), from, {-1, -1}, 5000,
                no_direction, 0);
    // By now the grid holds the finished flood, not the input it was passed as.
    kept.keep(key, grid);
    return grid;
}

std::optional<ObjectId> choose_port(Scene& scene, GatherZone& zone,
                                    std::optional<std::size_t> ship) {
    const std::vector<ObjectId> ports = zone_ports(scene, zone);
    if (ports.empty()) return std::nullopt;
    // A lone port is returned without testing whether the ship can reach it.
    if (ports.size() == 1) return ports.front();
    std::vector<std::uint32_t> loads;
    for (ObjectId p : ports)
        loads.push_back(ships_based_at(scene, zone.owner, p));
    // With no ship to measure from, the port with the most ships based at it wins, the earlier one
    // on a tie.
    if (!ship) {
        std::size_t best = 0;
        for (std::size_t i = 1; i < ports.size(); ++i)
            if (loads[i] > loads[best]) best = i;
        return ports[best];
    }
    if (*ship >= scene.objects.size() || !scene.objects[*ship].ship) return std::nullopt;
    auto flood = ship_wave(scene, *ship);
    if (!flood) return std::nullopt;
    struct Entry {
        std::size_t port = 0;
        std::int32_t key = 0;
        std::uint32_t load = 0;
        Cell cell{};
    };
    std::vector<Entry> list;
    std::int32_t d = 0;
    bool first_takes_part = false;
    for (std::size_t i = 0; i < ports.size(); ++i) {
        const Object* o = object_by_id(scene.objects, ports[i]);
        if (o == nullptr || !port_takes_part(scene, *o, zone.owner)) continue;
        const Cell cell = *port_water_cell(*o);
        const std::int32_t c = flood_at(scene, *flood, cell.x, cell.y);
        // The first port sets the base value even when unreached. If it takes no part, no port is
        // chosen below, unless the list is empty, in which case it is returned itself.
        if (i == 0) {
            first_takes_part = true;
            d = c;
        }
        if (c <= 0) continue;
        d = std::min(d, c);
        const Entry e{i, c + 1, loads[i], cell};
        // The key is the value plus one, so a newcomer passes only entries at least 2 below it: 51
        // stays behind an earlier 50, while 52 goes ahead of it. The list holds at most nine
        // entries.
        auto before = std::find_if(list.begin(), list.end(),
                                   [c](const Entry& other) { return other.key < c; });
        if (before != list.end()) {
            list.insert(before, e);
            if (list.size() > 9) list.pop_back();
        } else if (list.size() < 9) {
            list.push_back(e);
        }
    }
    if (list.empty()) return ports.front();
    if (!first_takes_part) return std::nullopt;
    // Taking off the base makes the keys measure the spread between ports rather than the full
    // value. Each key stays at least 1, as the base is never above a listed value.
    for (Entry& e : list)
        e.key -= d;
    // Values 100, 90 and 40 with base 40 give keys 61, 51 and 1. Against 62 these are 98, 82 and 1
    // percent, so the first two compete on load. When the front key is 1 the share is 50 and
    // nothing passes, which leaves the front entry chosen.
    const std::int64_t k = list.front().key;
    std::size_t h = 0;
    for (const Entry& e : list)
        if (std::int64_t{e.key} * 100 / (k + 1) > 69) ++h;
    std::size_t chosen = 0;
    for (std::size_t i = 1; i < std::min(h, list.size()); ++i)
        if (list[i].load < list[chosen].load) chosen = i;
    auto [n, m] = free_water_around(scene, list[chosen].cell.x, list[chosen].cell.y, zone.owner);
    // The port counts as crowded when fewer than two water cells are left beyond the incoming
    // gatherers: 3 cells with 2 ships is crowded, 3 with 1 is not. The next entry with a lower
    // load then takes over, even one below the 69 percent mark.
    if (n > 0 && m > 0 && n - m < 2) {
        for (std::size_t i = chosen + 1; i < list.size(); ++i)
            if (list[i].key > 0 && list[i].load < list[chosen].load) {
                chosen = i;
                break;
            }
    }
    return ports[list[chosen].port];
}

std::uint32_t free_holds(const Object& ship) {
    if (!ship.ship) return 0;
    const std::uint32_t holds = holds_of(ship.ship->kind);
    if (holds == 0) return 0;
    // A part-filled hold counts as used: cargo 250 takes 3 holds, which leaves 1 of 4 for kind 0
    // and 7 of 10 for kind 1.
    const auto used = saturating_cast<std::int64_t>(std::ceil(ship.ship->cargo / 100.0F));
    return used >= holds ? 0 : static_cast<std::uint32_t>(holds - std::max<std::int64_t>(used, 0));
}

bool is_gatherer(const Object& ship) {
    return ship.ship && ship.ship->kind <= 1;
}

// Gatherers come with their free holds, emptiest first, and equal ones in the zone's order. Other
// ships become escorts in list order, and ids that no longer name a ship are skipped.
ZoneShips split_zone_ships(const Scene& scene, const GatherZone& zone) {
    ZoneShips out;
    for (ObjectId id : zone.ships) {
        const Object* o = object_by_id(scene.objects, id);
        if (o == nullptr || !o->ship) continue;
        if (is_gatherer(*o))
            out.gatherers.emplace_back(id, free_holds(*o));
        else
            out.escorts.push_back(id);
    }
    exchange_sort(out.gatherers, [](const auto& a, const auto& b) { return a.second > b.second; });
    return out;
}

// Rewrites the front of the candidates with those kept, largest flood value first, and returns
// their count. Entries past that count are leftovers and must not be read. A port that fails the
// first tests gives 0 and leaves the list untouched.
std::size_t port_reachable_deposits(const Scene& scene, const GatherZone& zone, ObjectId port,
                                    std::vector<DepositCandidate>& candidates) {
    const Object* p = object_by_id(scene.objects, port);
    if (p == nullptr || building_number(*p) != 57u) return 0;
    auto cell = port_water_cell(*p);
    if (!cell || !water(scene, cell->x, cell->y)) return 0;
    const SeaGrid flood = walk_flood(scene, sea_grid_alt(sea_view(scene)), *cell);
    std::vector<DepositCandidate> kept;
    for (DepositCandidate c : candidates) {
        // Only Amber candidates are filtered, by identity and by reached water beside them; those
        // of another class are all kept, even at flood value 0.
        if (zone.class_ == Resource::Amber) {
            auto d = deposit_at(scene, {c.x, c.y});
            if (!d || kind_index(scene.objects[*d]) != 7 || scene.objects[*d].id != c.id) continue;
            auto beside = best_adjacent_water(scene, flood, c.x, c.y);
            if (!beside) continue;
            // From here the candidate's cell is the water beside the deposit, while its id still
            // names the deposit. The sort below needs this, as it reads the flood at that cell.
            c.x = beside->x;
            c.y = beside->y;
        }
        kept.push_back(c);
    }
    exchange_sort(kept, [&](const DepositCandidate& a, const DepositCandidate& b) {
        return flood_at(scene, flood, a.x, a.y) > flood_at(scene, flood, b.x, b.y);
    });
    for (std::size_t i = 0; i < kept.size(); ++i)
        candidates[i] = kept[i];
    return kept.size();
}

// The ids come port by port, so a deposit kept for two ports appears twice.
std::vector<ObjectId>
deposits_reachable_from_ports(const Scene& scene, const GatherZone& zone,
                              const std::vector<DepositCandidate>& candidates) {
    std::vector<ObjectId> ids;
    if (!zone.ports) return ids;
    for (ObjectId port : *zone.ports) {
        // Each port needs a fresh copy, because the call reorders the candidates and may move
        // their cells.
        std::vector<DepositCandidate> copy = candidates;
        const std::size_t kept = port_reachable_deposits(scene, zone, port, copy);
        for (std::size_t i = 0; i < kept; ++i)
            ids.push_back(copy[i].id);
    }
    return ids;
}

// Comparing the id as well drops a candidate whose cell now holds a different deposit.
std::vector<ObjectId> deposits_still_at_cells(const Scene& scene,
                                              const std::vector<DepositCandidate>& candidates) {
    std::vector<ObjectId> ids;
    for (const DepositCandidate& c : candidates) {
        auto d = deposit_at(scene, {c.x, c.y});
        if (d && scene.objects[*d].id == c.id) ids.push_back(c.id);
    }
    return ids;
}

// Returns the index of the neighbouring waypoint and whether the route's end was met. A positive
// direction goes forward, any other goes back; 2 and -2 wrap round to the other end, while the
// rest give -1 there. A cell that is no waypoint gives -1 with the flag unset, and one listed
// twice is taken at its first place.
RouteCell next_route_cell(const Route& route, std::int32_t x, std::int32_t y,
                          std::int32_t direction, std::uint32_t width) {
    const auto& w = route.waypoints;
    auto it = std::find(w.begin(), w.end(), Cell{x, y});
    if (it == w.end()) return {-1, false};
    const auto i = static_cast<std::size_t>(it - w.begin());
    auto index_of = [&](std::size_t k) {
        // Widened to 64 bits before multiplying. On a map 100 wide, waypoint {5, 3} gives 305.
        return std::int64_t{w[k].x} + std::int64_t{w[k].y} * width;
    };
    if (direction > 0) {
        if (i + 1 < w.size()) return {index_of(i + 1), false};
        return {direction == 2 ? index_of(0) : -1, true};
    }
    if (i > 0) return {index_of(i - 1), false};
    return {direction == -2 ? index_of(w.size() - 1) : -1, true};
}

} // namespace saltmarch
