#include "game/scene/computer/task_common.hpp"

#include "game/scene/numeric.hpp"
#include "game/scene/object.hpp"

#include <array>

namespace saltmarch {

std::optional<std::size_t> role_zone_index(std::uint8_t role) {
    static constexpr std::array<int, 12> by_role{-1, -1, 2, 1, -1, 0, 0, 1, 2, 3, 3, 1};
    if (role >= by_role.size() || by_role[role] < 0) return std::nullopt;
    return static_cast<std::size_t>(by_role[role]);
}

void copy_role_zone(Computer& computer, std::size_t flotilla) {
    Flotilla& f = computer.flotillas.at(flotilla);
    const std::optional<std::size_t> k = role_zone_index(f.role);
    if (!k || f.base >= computer.bases.size()) return;
    f.zone = computer.bases[f.base].zones[*k].second;
}

Cell object_cell(const Object& object) {
    if (is_building_like(object) && !object.ship) return object.cell;
    return {saturating_cast<std::int32_t>(object.x / 64.0F),
            saturating_cast<std::int32_t>(object.y / 64.0F)};
}

Cell floored_cell(const Object& object) {
    if (is_building_like(object) && !object.ship) return object.cell;
    return position_cell(object);
}

bool phase_over(const Flotilla& flotilla, std::uint32_t tick) {
    return flotilla.len != 0 && std::uint64_t{tick} >= std::uint64_t{flotilla.since} + flotilla.len;
}

void start_phase(Flotilla& flotilla, std::uint32_t tick, std::uint32_t len) {
    flotilla.step = true;
    flotilla.since = tick;
    flotilla.len = len;
}

bool time_up(std::int32_t limit, std::int32_t start, std::uint32_t tick) {
    return limit != 0 && std::int64_t{tick} >= std::int64_t{start} + limit;
}

} // namespace saltmarch
