#pragma once
// Small records of the scene's battle state: fireballs, bolts of lightning,
// temporary sight sources and the wizards' table.

#include "game/scene/geometry.hpp"

#include <cstdint>
#include <optional>
#include <tuple>
#include <utility>

namespace saltmarch {

// A fireball appears, burns and strikes in turn as often as it may, and
// fades; a Finished one is taken away.
enum class FireballState : std::uint8_t {
    Finished = 0,
    Appearing = 1,
    Burning = 2,
    Fading = 3,
    Striking = 4
};

// A state's number names its animation.
constexpr std::uint8_t fireball_state_number(FireballState state) {
    return static_cast<std::uint8_t>(state);
}

// One fireball spell in progress; a live fireball is made from it again with
// its animations loaded for its state.
struct Fireball {
    Cell cell{};
    std::optional<Side> owner;
    FireballState state{};
    std::uint64_t frame = 0;
    // Seconds gathered toward the next frame.
    float clock = 0.0F;
    std::uint32_t strikes = 0;
    std::uint32_t struck = 0;

    bool operator==(const Fireball&) const = default;
};

// A record no part of the game gives a meaning; it is read and written all
// the same.
struct Wizard {
    float next = 0.0F;
    std::optional<std::pair<std::uint32_t, float>> attacker;

    bool operator==(const Wizard&) const = default;
};

// A bolt: the struck cell's centre in map pixels and its remaining seconds.
using Bolt = std::tuple<float, float, float>;
// A temporary sight source: cell x, y, radius in cells and remaining seconds.
using SavedSightPoint = std::tuple<std::int32_t, std::int32_t, std::int32_t, float>;

} // namespace saltmarch
