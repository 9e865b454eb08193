#pragma once
// What the map's layers share to write the canvas fast: a stored value's
// colour without a branch, and a run of pixels written four a store.

#include "game/assets/image.hpp"
#include "game/render/canvas.hpp"

#include <array>
#include <cstdint>
#include <cstring>

namespace saltmarch {

// The colour of a stored colour or palette entry. Both are read and one
// kept: the pictures mix the two kinds, and a select costs less than a
// mispredicted branch.
inline std::uint32_t resolved_colour(std::uint32_t value, const FramePalette& palette) {
    static_assert(kPaletteEntry == 1U << 24);
    const std::uint32_t entry = palette[value & 0xFF];
    const std::uint32_t pick = 0U - ((value >> 24) & 1U);
    return (entry & pick) | (value & ~pick);
}

// Writes pixel(0) … pixel(n − 1) from `to` on, four a store: one at a time,
// the stores rather than the reads set the pace.
template <class Out, class Pixel>
void put_run(Out* to, std::uint32_t n, Pixel pixel) {
    std::uint32_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const std::array<Out, 4> four{pixel(i), pixel(i + 1), pixel(i + 2), pixel(i + 3)};
        std::memcpy(to + i, four.data(), sizeof four);
    }
    for (; i < n; ++i)
        to[i] = pixel(i);
}

// Copies n pixels where they differ from what `to` holds. The frame is
// drawn in the memory the window sends from, which the display reads after
// every frame: reading a stretch that the last frame left as it is costs
// less than storing it again.
inline void copy_changed(const std::uint32_t* from, std::size_t n, std::uint32_t* to) {
    if (std::memcmp(to, from, n * sizeof(std::uint32_t)) != 0)
        std::memcpy(to, from, n * sizeof(std::uint32_t));
}

} // namespace saltmarch
