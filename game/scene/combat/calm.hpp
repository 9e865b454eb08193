#pragma once
// The wind held calm for a while, and the walkers' placing between two
// cells by time.

#include "game/scene/wind.hpp"

#include <cstdint>

namespace saltmarch {

inline constexpr std::uint32_t no_wind_direction = 0xFFFFFFFFU;

void calm_wind(Wind& wind);
// The wind held at strength and direction by the wind spell.
void force_wind(Wind& wind, std::uint32_t strength, std::uint32_t direction);

// start + (end - start) × (now - from) / (to - from); `to` must differ from
// `from`. The product wraps as unsigned 32-bit, as the walkers' arithmetic
// always did.
std::int32_t lerp_step(std::int32_t now, std::int32_t from_time, std::int32_t to_time,
                       std::int32_t start, std::int32_t end);

} // namespace saltmarch
