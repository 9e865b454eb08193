#pragma once
// The one wind of a mission. Times count in units of 0.04 s held as floats.

#include <cstdint>
#include <optional>
#include <tuple>

namespace saltmarch {

struct Wind {
    // 0 to 10; 7 while the wind spell holds the wind.
    std::uint32_t strength = 0;
    // The heading the wind blows toward, 0 to 7.
    std::uint32_t direction = 0;
    std::uint32_t next_strength = 0;
    std::uint32_t next_direction = 0;
    float elapsed = 0.0F;
    float period = 0.0F;
    std::uint32_t rng = 0;
    // While the wind spell holds: seconds still to run, then the strength and
    // heading to restore.
    std::optional<std::tuple<float, std::uint32_t, std::uint32_t>> forced;

    bool operator==(const Wind&) const = default;
};

// One tick of the wind with the tick's dt: a forced phase runs out, or the
// count toward the next change grows and, when it is reached, the next wind
// comes into force and a new one is drawn from the wind's own generator.
void wind_step(Wind& wind, float dt);

} // namespace saltmarch
