#pragma once
// The live-only records of the tick's ambient phases and short animations:
// wake marks on the water, glints on amber banks, the sheep of the flocks and
// the effect animations the map view draws. None of them is saved; a loaded
// game starts them afresh.

#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"
#include "game/scene/object.hpp"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace saltmarch {

// A short animation on the water: a ship's wake, or a keyed one.
struct TrackMark {
    // Two values per axis that move the mark as it plays.
    std::array<float, 4> motion{};
    float x = 0.0F;
    float y = 0.0F;
    float age = 0.0F;
    // A keyed mark plays the keyed animation of `key`; the others play the
    // first or second wake animation by `small`.
    bool keyed = false;
    std::uint8_t key = 0;
    std::uint8_t small = 0;
    bool operator==(const TrackMark&) const = default;
};

// The twinkle over one amber bank.
struct Glint {
    bool active = false;
    float elapsed = 0.0F;
    float frame_time = 0.0F;
    float x = 0.0F;
    float y = 0.0F;
    float wait = 0.0F;
    bool operator==(const Glint&) const = default;
};

// One sheep in its pen of 4 × 4 sub-cells.
struct FlockSheep {
    std::int32_t col = 0;
    std::int32_t row = 0;
    std::int32_t target_col = 0;
    std::int32_t target_row = 0;
    std::uint32_t heading = 0;
    std::uint64_t frame = 0;
    float x = 0.0F;
    float y = 0.0F;
    // Sheep steps: the last frame change, and from when it may idle or walk.
    std::uint32_t last = 0;
    std::uint32_t idle_at = 0;
    std::uint32_t move_at = 0;
    bool moving = false;
    bool operator==(const FlockSheep&) const = default;
};

struct Flock {
    std::vector<FlockSheep> sheep;
    // Column + row × 4; 1 where a sheep stands or is walking to.
    std::array<std::uint8_t, 16> pen{};
    bool operator==(const Flock&) const = default;
};

} // namespace saltmarch
