#pragma once
// Ramming: the run of the ramming ship and the rocking of the rammed one.

#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"

#include <cstdint>
#include <optional>

namespace saltmarch {

enum class RamStage : std::uint8_t { Charge, Impact, Back };

struct RamRun {
    // The object rammed; 0 for a run that only takes the ship back to its cell.
    ObjectId target = no_object;
    RamStage stage = RamStage::Charge;
    Point home{};
    // In Charge the tick the run began; afterwards the steps of the stage.
    std::uint32_t ticks = 0;
    float clock = 0.0F;
    // Frames of the impact animation, set when Impact begins.
    std::uint32_t frames = 0;

    bool operator==(const RamRun&) const = default;
};

// The rocking of a rammed ship: the tilted picture, the upright one, then
// it has settled.
enum class RockStep : std::uint8_t { Tilted = 0, Upright = 1, Settled = 2 };

struct RamHit {
    std::int8_t rock = 0;
    // The sprite frame forced while the ship rocks.
    std::optional<std::uint8_t> frame{};
    RockStep step{};
    Point from{};
    // Where the blow pushes the ship; none when it does not push.
    std::optional<Point> to{};
    std::uint32_t ticks = 0;
    float clock = 0.0F;

    bool operator==(const RamHit&) const = default;
};

} // namespace saltmarch
