#pragma once
// The one wind of a mission. Times count in units of 0.04 s held as floats.

#include "game/scene/rng.hpp"

#include <cstdint>
#include <optional>

namespace saltmarch {

// The hold of the wind spell: the time still to run, then the wind to
// restore when it ends.
struct WindSpell {
    float left = 0.0F;
    std::uint32_t strength = 0;
    std::uint32_t direction = 0;

    bool operator==(const WindSpell&) const = default;
};

struct Wind {
    // 0 to 10; 7 while the wind spell holds the wind.
    std::uint32_t strength = 0;
    // The heading the wind blows toward, 0 to 7.
    std::uint32_t direction = 0;
    std::uint32_t next_strength = 0;
    std::uint32_t next_direction = 0;
    float elapsed = 0.0F;
    float period = 0.0F;
    RngState rng{};
    std::optional<WindSpell> forced;

    bool operator==(const Wind&) const = default;
};

// One tick of the wind with the tick's dt: a forced phase runs out, or the
// count toward the next change grows and, when it is reached, the next wind
// comes into force and a new one is drawn from the wind's own generator.
void wind_step(Wind& wind, float dt);

} // namespace saltmarch
