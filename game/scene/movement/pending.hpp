#pragma once
// What the group commands call of the computer players, which are not built
// yet: their target measures and their guard and founding tasks. Each gives
// the answer that changes nothing.

#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace saltmarch {

struct Scene;
struct HumanGuard;
struct HumanFound;

// pending: target measures
std::int32_t threat_value(const Scene& scene, std::size_t index);
// pending: target measures
std::int32_t ship_firepower(const Scene& scene, std::size_t index);
// pending: target measures
std::int32_t fort_firepower(const Scene& scene, std::size_t index);
// The best target in the rectangle (x, y, width, height in cells) of the
// sides in the players mask, not of the given side.
// pending: target measures
std::optional<std::size_t> strongest_target(const Scene& scene, std::uint32_t nation,
                                            std::uint32_t player, std::uint32_t players,
                                            std::uint32_t classes,
                                            const std::array<std::int32_t, 4>& rect);

// pending: guard task
void start_guard(Scene& scene, HumanGuard& guard, const std::array<std::int32_t, 4>& zone,
                 const std::optional<std::array<std::int32_t, 4>>& second, std::uint32_t flags,
                 std::uint8_t mode);
// pending: guard task
void fleet_guard_step(Scene& scene, HumanGuard& guard);
// pending: founding task
void fleet_found_step(Scene& scene, HumanFound& found);

} // namespace saltmarch
