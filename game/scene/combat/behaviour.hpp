#pragma once
// A ship's combat behaviour: the modes the behaviour orders switch, the target
// masks given with them, and the aims of its four arms groups.

#include "game/scene/ids.hpp"

#include <array>
#include <cstdint>

namespace saltmarch {

// A group given a target has its arms Committed to it; Released keeps the
// target named but frees the arms.
enum class AimState : std::uint8_t { None = 0, Released = 1, Committed = 3 };

// How a ship fires: at its aims (and, on guard, at what comes near), freely
// at whatever is around it, or by sailing after the target of its aims
// until its arms reach it. AimedOnSwitch, which switching a behaviour mode
// on sets, fires as Aimed does.
enum class FireState : std::uint8_t {
    None = 0,
    Aimed = 1,
    Free = 2,
    Pursuit = 3,
    AimedOnSwitch = 4
};

struct Aim {
    // Id of the aimed target, 0 for none.
    ObjectId target = no_object;
    AimState state{};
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
    FireState fire_state{};
    std::array<Aim, 4> aims{};

    bool operator==(const Behaviour&) const = default;
};

} // namespace saltmarch
