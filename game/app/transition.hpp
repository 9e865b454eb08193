#pragma once
// A change between two screens: the picture of the screen left behind fades
// out, then the new screen fades in.

#include <cstdint>
#include <vector>

namespace saltmarch {

struct Transition {
    // `now_ms` when it began.
    std::uint64_t started_ms = 0;
    // The screen that is left (255 the game) and the one that comes.
    std::uint8_t from = 255;
    std::uint8_t to = 255;
};

} // namespace saltmarch
