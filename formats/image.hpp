#pragma once
// The old game's pictures: 8-bit bitmaps with their own colour tables, 1-bit
// masks, run-length sprites placed in a larger frame, and the colour cycles
// that animate palette entries. Every pixel is a palette index; colours are
// the renderer's business.

#include "formats/bytes.hpp"

#include <array>
#include <cstdint>
#include <vector>

namespace saltmarch {

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    bool operator==(const Rgb&) const = default;
};

// The colour as one 0xRRGGBB word, the form of the pictures' pixels.
constexpr std::uint32_t packed_rgb(const Rgb& c) {
    return (std::uint32_t{c.red} << 16) | (std::uint32_t{c.green} << 8) | c.blue;
}

// Entries a colour table does not supply stay black.
using Palette = std::array<Rgb, 256>;

struct BitmapImage {
    Palette palette{};
    // width × height indices, top row first, no row padding.
    std::vector<std::uint8_t> pixels;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

struct MaskImage {
    // The entry's bytes as stored: rows of ceil(width / 8) bytes, top row
    // first, most significant bit leftmost, 1 = opaque.
    std::vector<std::uint8_t> bits;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

struct SpriteImage {
    // box_width × box_height indices, row by row; 0 where transparent.
    std::vector<std::uint8_t> pixels;
    // One byte per box pixel: 1 where a pixel was written, 0 where not.
    std::vector<std::uint8_t> mask;
    std::uint32_t frame_width = 0;
    std::uint32_t frame_height = 0;
    std::uint32_t box_x = 0;
    std::uint32_t box_y = 0;
    std::uint32_t box_width = 0;
    std::uint32_t box_height = 0;
    std::uint16_t flags = 0;
};

struct PaletteCycle {
    // Never empty when decoded.
    std::vector<Rgb> colours;
    // 0 acts as 1.
    std::uint16_t ticks_per_step = 0;
    std::uint8_t palette_index = 0;
};

Expected<BitmapImage> decode_bitmap(Bytes bytes);
// The PALETTE entry is a bitmap worn only for its colour table.
Expected<Palette> palette_from_bitmap(Bytes bytes);
Expected<MaskImage> decode_mask(Bytes bytes, std::uint32_t width, std::uint32_t height);
Expected<SpriteImage> decode_sprite(Bytes bytes);
Expected<std::vector<PaletteCycle>> decode_palette_animation(Bytes bytes,
                                                             std::uint32_t cycle_count);

// The cycle's colour at time t, packed red | green << 8 | blue << 16.
std::uint32_t frame_at(const PaletteCycle& cycle, std::uint32_t t);

} // namespace saltmarch
