// The neutral answers of the services the group commands still wait for.

#include "game/scene/movement/pending.hpp"

#include "game/scene/movement/target_measures_pending.hpp"

namespace saltmarch {

std::int32_t threat_value(const Scene&, std::size_t) {
    return 0;
}

std::int32_t ship_firepower(const Scene&, std::size_t) {
    return 0;
}

std::int32_t fort_firepower(const Scene&, std::size_t) {
    return 0;
}

std::optional<std::size_t> strongest_target(const Scene&, std::uint32_t, std::uint32_t,
                                            std::uint32_t, std::uint32_t,
                                            const std::array<std::int32_t, 4>&) {
    return std::nullopt;
}

void start_guard(Scene&, HumanGuard&, const std::array<std::int32_t, 4>&,
                 const std::optional<std::array<std::int32_t, 4>>&, std::uint32_t, std::uint8_t) {}

void fleet_guard_step(Scene&, HumanGuard&) {}

void fleet_found_step(Scene&, HumanFound&) {}

} // namespace saltmarch
