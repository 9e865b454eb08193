/*
 * Helpers the flotilla tasks share: they look up a role's zone, turn positions into cells, time
 * phases and limits, cut windows to the map and add up threat. Only copy_role_zone and start_phase
 * write, and just to the flotilla they are given. start_phase sets the since and len that
 * phase_over later reads, so both must be given ticks of the same count.
 */
#include "game/scene/computer/task_common.hpp"

#include "game/scene/computer/valuation.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/object.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"

#include <algorithm>
#include <array>
#include <climits>

namespace saltmarch {

// Indexed by role, −1 marking a role without a zone: role 8 gives 2, role 4 none, and so does a
// role of 12 or more.
std::optional<std::size_t> role_zone_index(std::uint8_t role) {
    static constexpr std::array<int, 12> by_role{-1, -1, 2, 1, -1, 0, 0, 1, 2, 3, 3, 1};
    if (role >= by_role.size() || by_role[role] < 0) return std::nullopt;
    return static_cast<std::size_t>(by_role[role]);
}

// The old zone stays when the role has none or the base index is out of range; a bad flotilla
// index throws.
void copy_role_zone(Computer& computer, std::size_t flotilla) {
    Flotilla& f = computer.flotillas.at(flotilla);
    const std::optional<std::size_t> k = role_zone_index(f.role);
    if (!k || f.base >= computer.bases.size()) return;
    f.zone = computer.bases[f.base].zones[*k].second;
}

// Truncation pulls a small negative position onto the map: x = −32 gives column 0 here but −1 in
// floored_cell.
Cell object_cell(const Object& object) {
    if (is_building_like(object) && !object.ship) return object.cell;
    return {saturating_cast<std::int32_t>(object.x / 64.0F),
            saturating_cast<std::int32_t>(object.y / 64.0F)};
}

Cell floored_cell(const Object& object) {
    if (is_building_like(object) && !object.ship) return object.cell;
    return position_cell(object);
}

// A length of 0 never runs out. The sum is made in 64 bits, so a late start cannot wrap round to
// an early end.
bool phase_over(const Flotilla& flotilla, std::uint32_t tick) {
    return flotilla.len != 0 && std::uint64_t{tick} >= std::uint64_t{flotilla.since} + flotilla.len;
}

void start_phase(Flotilla& flotilla, std::uint32_t tick, std::uint32_t len) {
    flotilla.step = true;
    flotilla.since = tick;
    flotilla.len = len;
}

// A limit of 0 means none; limit 30 from start 100 is up at tick 130.
bool time_up(std::int32_t limit, std::int32_t start, std::uint32_t tick) {
    return limit != 0 && std::int64_t{tick} >= std::int64_t{start} + limit;
}

// The size counts from the corner after it is cut: on a map 100 wide, column 98 with size 8 starts
// at 95 and is 5 wide.
CellRect window_at(const Scene& scene, Cell cell, std::int64_t size) {
    const std::int64_t x0 = std::max<std::int64_t>(std::int64_t{cell.x} - 3, 0);
    const std::int64_t y0 = std::max<std::int64_t>(std::int64_t{cell.y} - 3, 0);
    return CellRect::from_size(
        static_cast<std::int32_t>(x0), static_cast<std::int32_t>(y0),
        static_cast<std::int32_t>(std::min<std::int64_t>(scene.width() - x0, size)),
        static_cast<std::int32_t>(std::min<std::int64_t>(scene.height() - y0, size)));
}

std::int32_t flotilla_threat(const Scene& scene, const Flotilla& flotilla) {
    std::int64_t sum = 0;
    for (const ObjectId id : flotilla.ships)
        if (const std::optional<std::size_t> index = find_object(scene.objects, id))
            sum += threat_value(scene, *index);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, INT32_MIN, INT32_MAX));
}

bool guarding_warships(const Flotilla& f) {
    switch (f.role) {
    case 6:
        return f.task == 7;
    case 7:
        return f.task == 8 && f.p[0] < 0;
    case 8:
        return f.task == 9 && f.state != 12;
    case 9:
        return f.task == 10 && f.state != 12;
    default:
        return false;
    }
}

std::size_t level_row(const Computer& computer) {
    return static_cast<std::size_t>(std::min<std::uint64_t>(computer.difficulty, 2));
}

} // namespace saltmarch
