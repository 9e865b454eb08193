/*
 * Routes events about a ship to the record that holds it, and moves ships from one command to
 * another. Lookups, notices and joins go through the command lists in one fixed order, from gather
 * zones to kept groups, and stop at the first holder; notices go on from there to script fleets
 * and then computer flotillas. A ship that changes command is first released from its old records,
 * which drops those left empty, and is then added to the new one. Releasing can therefore shift
 * indices, so a position found before it must be looked up again.
 */
#include "game/scene/movement/group_notices.hpp"

#include "game/scene/list_helpers.hpp"
#include "game/scene/movement/group_commands.hpp"
#include "game/scene/scene.hpp"

#include <algorithm>

namespace saltmarch {

namespace {

// Gives an index, not a pointer, and it holds only until records are erased from the list. With
// ships {3, 5} in record 0 and {7} in record 1, ship 7 gives 1 and ship 9 gives nullopt. Index 0
// is a valid hit, so callers must test the optional itself.
template <typename List>
std::optional<std::size_t> holder_in(const List& list, ObjectId ship) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (holds(list[i].ships, ship)) return i;
    return std::nullopt;
}

template <typename Record>
void release_from(Record& record, const std::vector<ObjectId>& ids, std::uint32_t tick) {
    // The notices are written while the ships are still listed; after the erase below nothing
    // would tell which of the ids this record had held. An id the record does not hold leaves no
    // notice.
    for (ObjectId ship : record.ships)
        if (holds(ids, ship)) record.notices.push_back({notice::taken_away, tick, ship, 0});
    std::erase_if(record.ships, [&](ObjectId ship) { return holds(ids, ship); });
}

template <typename List>
void release_all(List& list, const std::vector<ObjectId>& ids, std::uint32_t tick) {
    for (auto& record : list)
        release_from(record, ids, tick);
    // A record emptied here goes together with the notices just posted to it, so 311 is seen only
    // by records that keep at least one ship.
    std::erase_if(list, [](const auto& record) { return record.ships.empty(); });
}

} // namespace

std::optional<std::size_t> find_zone_of_ship(const std::vector<GatherZone>& list, ObjectId ship) {
    return holder_in(list, ship);
}
std::optional<std::size_t> find_attack_of_ship(const std::vector<HumanAttack>& list,
                                               ObjectId ship) {
    return holder_in(list, ship);
}
std::optional<std::size_t> find_fleet_attack_of_ship(const std::vector<FleetAttack>& list,
                                                     ObjectId ship) {
    return holder_in(list, ship);
}
std::optional<std::size_t> find_waypoint_move_of_ship(const std::vector<WaypointMove>& list,
                                                      ObjectId ship) {
    return holder_in(list, ship);
}
std::optional<std::size_t> find_guard_of_ship(const std::vector<HumanGuard>& list, ObjectId ship) {
    return holder_in(list, ship);
}
std::optional<std::size_t> find_found_of_ship(const std::vector<HumanFound>& list, ObjectId ship) {
    return holder_in(list, ship);
}
std::optional<std::size_t> find_group_of_ship(const std::vector<HumanGroup>& list, ObjectId ship) {
    return holder_in(list, ship);
}

// Returns a copy of the list, so the result stays usable after the record itself is changed or
// erased, as order_join_group needs.
std::optional<std::vector<ObjectId>> group_ships_of(const Scene& scene, ObjectId ship) {
    const GroupState& g = scene.groups;
    if (auto i = find_zone_of_ship(g.gather_zones, ship)) return g.gather_zones[*i].ships;
    if (auto i = find_attack_of_ship(g.human_attacks, ship)) return g.human_attacks[*i].ships;
    if (auto i = find_fleet_attack_of_ship(g.fleet_attacks, ship)) return g.fleet_attacks[*i].ships;
    if (auto i = find_waypoint_move_of_ship(g.waypoint_moves, ship))
        return g.waypoint_moves[*i].ships;
    if (auto i = find_guard_of_ship(g.human_guards, ship)) return g.human_guards[*i].ships;
    if (auto i = find_found_of_ship(g.human_founds, ship)) return g.human_founds[*i].ships;
    if (auto i = find_group_of_ship(g.human_groups, ship)) return g.human_groups[*i].ships;
    return std::nullopt;
}

// True means that the search ended at a holder, not that a notice was stored: some fleets and
// flotillas swallow it.
bool notify_ship_group(Scene& scene, ObjectId ship, std::uint32_t code, std::uint32_t class_) {
    const Notice notice{code, scene.tick.ticks, ship, class_};
    GroupState& g = scene.groups;
    auto post = [&](auto& list) {
        if (auto i = holder_in(list, ship)) {
            list[*i].notices.push_back(notice);
            return true;
        }
        return false;
    };
    // The short-circuit keeps the notice to one record: once a list has taken it, the later lists
    // are not searched.
    if (post(g.gather_zones) || post(g.human_attacks) || post(g.fleet_attacks) ||
        post(g.waypoint_moves) || post(g.human_guards) || post(g.human_founds))
        return true;
    // A kept group has nowhere to put a notice but its plain move. A group without one is passed
    // over, and the search goes on to later groups, fleets and flotillas.
    for (HumanGroup& group : g.human_groups) {
        if (!holds(group.ships, ship) || !group.plain_move) continue;
        group.plain_move->notices.push_back(notice);
        return true;
    }
    if (scene.script.brain) {
        for (Fleet& fleet : scene.script.brain->fleets) {
            if (!holds(fleet.ships, ship)) continue;
            // Block 112 takes notices until its attack is freed, while 130, 140 and 190 take them
            // regardless. A fleet in another block, say 120, drops the notice yet still ends the
            // search with true.
            const bool freed = fleet.attack && fleet.attack->freed;
            if ((fleet.block == 112 && !freed) || fleet.block == 130 || fleet.block == 140 ||
                fleet.block == 190)
                fleet.notices.push_back({ship, code, class_});
            return true;
        }
    }
    if (scene.computer.computers) {
        for (Computer& player : scene.computer.computers->players)
            for (Flotilla& flotilla : player.flotillas) {
                // A flotilla with block 0 does not count as a holder, so the search continues past
                // it. One with no_notices set does count, and swallows the notice.
                if (flotilla.block == 0 || !holds(flotilla.ships, ship)) continue;
                if (!flotilla.no_notices)
                    flotilla.joined.push_back({ship, flotilla.block, code, class_});
                return true;
            }
    }
    return false;
}

void release_found_ships(Scene& scene, const std::vector<ObjectId>& ships) {
    release_all(scene.groups.human_founds, ships, scene.tick.ticks);
}

void release_fleet_attack_ships(Scene& scene, const std::vector<ObjectId>& ships) {
    release_all(scene.groups.fleet_attacks, ships, scene.tick.ticks);
}

void release_guard_ships(Scene& scene, const std::vector<ObjectId>& ships) {
    release_all(scene.groups.human_guards, ships, scene.tick.ticks);
}

// Works on the ship lists alone and posts nothing; a group with a plain move goes too once it has
// no ships.
void drop_empty_groups(std::vector<HumanGroup>& groups) {
    std::erase_if(groups, [](const HumanGroup& g) { return g.ships.empty(); });
}

bool notify_ship_group(Scene& scene, ObjectId ship, std::uint32_t code, ObjectId about) {
    return notify_ship_group(scene, ship, code, about.value);
}

// The ids must not be a reference to a record's own ship list, because those lists are erased from
// while the ids are still being read. The callers here pass a separate vector.
void release_ships(Scene& scene, const std::vector<ObjectId>& ships) {
    const std::uint32_t tick = scene.tick.ticks;
    GroupState& g = scene.groups;
    // Zones for which human_zone is false keep their ships, and are kept below even when empty.
    for (GatherZone& zone : g.gather_zones)
        if (human_zone(zone)) release_from(zone, ships, tick);
    std::erase_if(g.gather_zones,
                  [](const GatherZone& z) { return human_zone(z) && z.ships.empty(); });
    // Kept groups lose their ships without a notice, even when a plain move is under way.
    for (HumanGroup& group : g.human_groups)
        std::erase_if(group.ships, [&](ObjectId ship) { return holds(ships, ship); });
    drop_empty_groups(g.human_groups);
    drop_from_human_attacks(scene, ships);
    release_fleet_attack_ships(scene, ships);
    drop_from_waypoint_moves(scene, ships);
    release_guard_ships(scene, ships);
    release_found_ships(scene, ships);
}

void order_new_group(Scene& scene, const std::vector<ObjectId>& ships) {
    // Filtering comes before the release, so an order that names no living ship changes nothing.
    // Ids filtered out stay in whatever records list them.
    const std::vector<ObjectId> living = living_ids(scene, ships);
    if (living.empty()) return;
    release_ships(scene, living);
    const std::uint32_t serial = next_zone_serial(scene);
    // The new group starts with elapsed at 0, no behaviour and no plain move, so it takes no
    // notices until it is given a move.
    scene.groups.human_groups.push_back({serial, living, 0, std::nullopt, std::nullopt});
}

// Puts the ship into the first command that holds the member. The tests come before the release,
// so a member without a command, or one already sharing it with the ship, leaves the ship where it
// was.
void order_join_group(Scene& scene, ObjectId member, ObjectId ship) {
    if (ship == member) return;
    auto members = group_ships_of(scene, member);
    if (!members || holds(*members, ship)) return;
    release_ships(scene, {ship});
    GroupState& g = scene.groups;
    auto join = [&](auto& list) {
        // Looked up afresh, since the release may have erased records ahead of the member's. The
        // ship is added before the notice is sent because notify_ship_group finds the record
        // through its ship list.
        if (auto i = holder_in(list, member)) {
            list[*i].ships.push_back(ship);
            notify_ship_group(scene, ship, notice::joined, 0);
            return true;
        }
        return false;
    };
    if (join(g.gather_zones) || join(g.human_attacks) || join(g.fleet_attacks) ||
        join(g.waypoint_moves) || join(g.human_guards) || join(g.human_founds))
        return;
    if (auto i = holder_in(g.human_groups, member)) {
        g.human_groups[*i].ships.push_back(ship);
        // Without a plain move the group cannot take the notice, and the search would run on to
        // other holders of the ship.
        if (g.human_groups[*i].plain_move) notify_ship_group(scene, ship, notice::joined, 0);
    }
}

} // namespace saltmarch
