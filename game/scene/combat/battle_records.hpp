#pragma once
// Small records of the scene's battle state: fireballs, bolts of lightning,
// temporary sight sources and the wizards' table.

#include "game/scene/geometry.hpp"

#include <cstdint>
#include <optional>
#include <tuple>
#include <utility>

namespace saltmarch {

// One fireball spell in progress; a live fireball is made from it again with
// its animations loaded for its state.
struct SavedFireball {
    CellXY cell{};
    std::optional<SidePair> owner;
    // 1 coming, 2 between strikes, 3 dying out, 4 striking, 0 over.
    std::uint8_t state = 0;
    std::uint64_t frame = 0;
    // Seconds gathered toward the next frame.
    float clock = 0.0F;
    std::uint32_t strikes = 0;
    std::uint32_t struck = 0;

    bool operator==(const SavedFireball&) const = default;
};

// A record no part of the game gives a meaning; it is read and written all
// the same.
struct Wizard {
    float next = 0.0F;
    std::optional<std::pair<std::uint32_t, float>> attacker;

    bool operator==(const Wizard&) const = default;
};

// A bolt: the struck cell's centre in map pixels and its remaining seconds.
using SavedBolt = std::tuple<float, float, float>;
// A temporary sight source: cell x, y, radius in cells and remaining seconds.
using SavedSightPoint = std::tuple<std::int32_t, std::int32_t, std::int32_t, float>;

} // namespace saltmarch
