#pragma once
// What the attack commands call of the computer players' target measures,
// which are not built yet. Each gives the answer that changes nothing.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace saltmarch {

struct Scene;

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

} // namespace saltmarch
