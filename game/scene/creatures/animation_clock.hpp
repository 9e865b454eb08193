#pragma once
// The frame clocks of the creatures' animations.

#include <cstdint>

namespace saltmarch {

// A walker's or flyer's: the frame shown, the first and end frames of the
// running sequence and its length, the ticks between frames and the tick of
// the last one, and whether the frame shown has been drawn.
struct AnimationClock {
    std::int32_t frame = 0;
    std::int32_t first = 0;
    std::int32_t end = 0;
    std::int32_t count = 0;
    std::uint32_t delay = 0;
    std::uint32_t last = 0;
    bool drawn = false;

    bool operator==(const AnimationClock&) const = default;
};

// A siren's or gorgon's: the tick of the last frame and the ticks between
// frames, the frame shown, the last frame of the loop and the frame drawn.
struct LoopClock {
    std::uint32_t last = 0;
    std::uint32_t delay = 0;
    std::int32_t frame = 0;
    std::int32_t end = 0;
    std::int32_t drawn = 0;

    bool operator==(const LoopClock&) const = default;
};

} // namespace saltmarch
