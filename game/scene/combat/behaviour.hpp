#pragma once
// A ship's combat behaviour: the modes the behaviour orders switch, the target
// masks given with them, and the aims of its four arms groups.

#include "game/scene/ids.hpp"

#include <array>
#include <cstdint>

namespace saltmarch {

struct Aim {
    // Id of the aimed target, 0 for none.
    ObjectId target = 0;
    std::uint8_t state = 0;
    // Owner code of the target (4 × nation + player), -1 for none or neutral.
    std::int8_t player = 0;

    bool operator==(const Aim&) const = default;
};

// The arms groups an aim belongs to, in the order of `Behaviour::aims`.
enum class ArmsGroup : std::uint8_t { Marines, Medium, Strong, Special };

struct Behaviour {
    bool guard = false;
    bool ram = false;
    bool board = false;
    // Answers attackers; only switched while on guard.
    bool aggressor = false;
    // Low 8 bits of the flag word of the last switch-on.
    std::uint8_t positions = 0;
    std::uint32_t players = 0;
    std::uint32_t classes = 0;
    std::uint8_t fire_state = 0;
    std::array<Aim, 4> aims{};

    bool operator==(const Behaviour&) const = default;
};

} // namespace saltmarch
