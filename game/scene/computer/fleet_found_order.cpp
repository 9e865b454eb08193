// The handler of Order::FleetFound: the human expedition that founds along
// its sites.

#include "game/scene/computer/fleet_found.hpp"
#include "game/scene/movement/group_commands.hpp"
#include "game/scene/movement/group_notices.hpp"
#include "game/scene/movement/human_found.hpp"
#include "game/scene/scene.hpp"

namespace saltmarch {

// Turns a player's order into a founding expedition, kept as one HumanFound record in
// scene.groups.human_founds. It is refused when no ship of the group is alive. With the queue bit,
// an expedition these ships already have just gains the site; otherwise a record is taken over
// from that expedition or from a group command, or made new, then started through start_founding
// and put in the list.
Refusal order_fleet_found(Scene& scene, const std::vector<ObjectId>& ships, std::int32_t x,
                          std::int32_t y, std::uint8_t code, std::uint8_t keys) {
    const std::vector<ObjectId> kept = living_ids(scene, ships);
    if (kept.empty()) return refuse(texts::no_such_ship);
    const CellRect site = CellRect::from_size(x, y, 1, 1);
    const std::uint32_t type = founding_type_of_code(code);
    const bool queued = (keys & 4U) != 0;
    auto& list = scene.groups.human_founds;
    const auto found = find_human_found(scene, kept);
    if (queued && found) {
        if (auto& block = list[*found].block)
            add_found_site(block->sites, {site, -1, static_cast<std::uint8_t>(type)});
        return std::nullopt;
    }
    HumanFound record;
    std::size_t position = list.size();
    if (found) {
        position = *found;
        // Moved out and erased while it is changed; the saved position puts it back in the same
        // place.
        record = std::move(list[position]);
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(position));
    } else if (auto taken = take_group_command(scene, kept)) {
        record.serial = taken->serial;
        record.elapsed = taken->elapsed;
        record.behaviour = taken->behaviour;
        // A route survives only a queued order; without the bit the ships head straight for the
        // site.
        if (queued) record.route = taken->route;
        record.ships = kept;
        position = list.size();
    } else {
        release_ships(scene, kept);
        record.serial = next_zone_serial(scene);
        record.ships = kept;
        position = list.size();
    }
    HumanFounding view{record};
    start_founding(scene, view, type, site);
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(position, list.size())),
                std::move(record));
    return std::nullopt;
}

} // namespace saltmarch
