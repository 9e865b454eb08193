/*
 * Works out interface data from pictures and palettes already in memory: the opening inside a
 * frame picture, and colours looked up in the game palette. The functions keep nothing between
 * calls. Colours are handled as 0RGB numbers, so black is 0, the value the free-pixel test looks
 * for beside the empty pixel.
 */
#include "game/ui/ui_resources.hpp"

#include <algorithm>

namespace saltmarch {

namespace {

// clang-format off
constexpr std::array<std::uint8_t, 256> remap_table{
    0, 29, 144, 27, 27, 27, 27, 13, 14, 142, 142, 141, 141, 141, 140, 140,
    205, 142, 142, 141, 141, 141, 141, 141, 140, 140, 140, 141, 142, 14, 13, 27,
    27, 28, 144, 144, 29, 30, 30, 141, 142, 141, 140, 140, 28, 27, 27, 13,
    142, 142, 141, 141, 141, 140, 140, 140, 205, 205, 14, 142, 142, 142, 141, 141,
    141, 142, 141, 141, 141, 141, 141, 140, 13, 13, 14, 140, 140, 205, 141, 141,
    141, 140, 14, 142, 141, 141, 140, 140, 205, 205, 141, 141, 140, 140, 140, 140,
    140, 140, 140, 140, 205, 140, 141, 142, 143, 13, 13, 13, 27, 27, 27, 28,
    144, 144, 144, 29, 144, 28, 27, 28, 27, 28, 27, 27, 27, 27, 27, 27,
    14, 14, 14, 142, 141, 141, 140, 140, 205, 205, 205, 205, 205, 205, 140, 142,
    142, 142, 14, 14, 14, 142, 142, 142, 142, 141, 142, 14, 14, 13, 13, 14,
    142, 141, 140, 205, 205, 141, 142, 13, 13, 27, 27, 27, 144, 144, 144, 29,
    30, 13, 142, 14, 14, 13, 14, 142, 141, 141, 141, 141, 141, 142, 142, 14,
    142, 27, 142, 141, 140, 205, 140, 140, 141, 140, 14, 28, 144, 205, 205, 205,
    140, 141, 140, 140, 141, 140, 141, 141, 142, 142, 142, 142, 142, 142, 142, 13,
    13, 13, 27, 27, 27, 27, 27, 27, 27, 28, 144, 235, 236, 237, 238, 239,
    240, 241, 242, 243, 244, 245, 27, 247, 248, 27, 13, 27, 27, 144, 27, 255,
};
// clang-format on

// A pixel the picture does not hold counts as drawn.
bool free_pixel(const Image& image, std::uint32_t x, std::uint32_t y) {
    // Pixels lie row by row: (3, 2) in a picture 10 wide is at 23. Widening y first makes the
    // product a size_t.
    const std::size_t at = std::size_t{y} * image.width + x;
    if (at >= image.pixels.size()) return false;
    const auto& pixel = image.pixels[at];
    return !pixel || *pixel == 0;
}

} // namespace

std::uint32_t rgb_colour(const Rgb& rgb) {
    return (std::uint32_t{rgb.red} << 16) | (std::uint32_t{rgb.green} << 8) |
           std::uint32_t{rgb.blue};
}

UiRect free_rect_around(const Image& image, std::uint32_t x, std::uint32_t y) {
    if (image.width == 0 || image.height == 0) return {};
    x = std::min(x, image.width - 1);
    y = std::min(y, image.height - 1);
    // right and bottom are one past the last pixel, so the rectangle starts as the seed alone, 1
    // by 1.
    std::uint32_t left = x, right = x + 1, top = y, bottom = y + 1;
    const auto column_free = [&](std::uint32_t column) {
        for (std::uint32_t row = top; row < bottom; ++row)
            if (!free_pixel(image, column, row)) return false;
        return true;
    };
    const auto row_free = [&](std::uint32_t row) {
        for (std::uint32_t column = left; column < right; ++column)
            if (!free_pixel(image, column, row)) return false;
        return true;
    };
    // Each pass tries to move every side by one, and a side moves only if the whole strip beside
    // the current rectangle is free. The lambdas see the bounds as they change, so columns gained
    // in a pass lengthen the rows tested after them. In a 5 by 5 picture with a drawn border one
    // pixel wide, seed (2, 2) grows to {1, 1, 3, 3} in one pass, and the second ends the loop.
    for (bool moved = true; moved;) {
        moved = false;
        if (left > 0 && column_free(left - 1)) {
            --left;
            moved = true;
        }
        if (right < image.width && column_free(right)) {
            ++right;
            moved = true;
        }
        if (top > 0 && row_free(top - 1)) {
            --top;
            moved = true;
        }
        if (bottom < image.height && row_free(bottom)) {
            ++bottom;
            moved = true;
        }
    }
    return {left, top, right - left, bottom - top};
}

std::map<std::uint32_t, std::uint32_t> colour_remap(const Palette& palette) {
    std::map<std::uint32_t, std::uint32_t> remap;
    // emplace leaves an existing key alone, which lets the lowest index win. The palette must have
    // an entry for each index the table names, up to 255, and no more than the table's 256.
    for (std::size_t i = 0; i < palette.size(); ++i)
        remap.emplace(rgb_colour(palette[i]), rgb_colour(palette[remap_table[i]]));
    return remap;
}

std::vector<std::uint32_t> palette_colours(const Palette& palette,
                                           std::span<const std::uint8_t> indices) {
    std::vector<std::uint32_t> colours;
    colours.reserve(indices.size());
    for (const std::uint8_t index : indices)
        colours.push_back(rgb_colour(palette[index]));
    return colours;
}

} // namespace saltmarch
