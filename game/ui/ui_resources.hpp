#pragma once
// Pieces of the interface's resources that need no archive: the free
// rectangle found inside a frame picture, the colour remap of the game
// palette and the interface's palette colours.

#include "formats/image.hpp"
#include "game/assets/image.hpp"

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <vector>

namespace saltmarch {

struct UiRect {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool operator==(const UiRect&) const = default;
};

// The rectangle of free pixels (transparent or black) grown side by side
// from the seed, which is not tested itself. A seed outside the picture is
// moved to its nearest pixel; an empty picture gives an empty rectangle.
UiRect free_rect_around(const Image& image, std::uint32_t x, std::uint32_t y);

// Each game-palette colour to the colour of the entry the fixed table names
// for its index; of equal colours the lowest index decides.
std::map<std::uint32_t, std::uint32_t> colour_remap(const Palette& palette);

// The 0RGB colours of the palette entries, in order.
std::vector<std::uint32_t> palette_colours(const Palette& palette,
                                           std::span<const std::uint8_t> indices);

// A palette entry as a 0RGB colour.
std::uint32_t rgb_colour(const Rgb& rgb);

// The entries `ui_colours` takes.
inline constexpr std::array<std::uint8_t, 6> ui_colour_indices{200, 199, 203, 157, 65, 68};

} // namespace saltmarch
