// The free rectangles of the frame pictures and the palette's colour remap.

#include "game/ui/ui_resources.hpp"

#include <gtest/gtest.h>

namespace saltmarch {
namespace {

// A picture drawn by letters: '#' a drawn pixel, '.' black, ' ' transparent.
Image picture(const std::vector<std::string>& rows) {
    // The width comes from the first row, so the rows must be equally long. Pixels are stored row
    // after row from the top.
    Image image;
    image.height = static_cast<std::uint32_t>(rows.size());
    image.width = rows.empty() ? 0 : static_cast<std::uint32_t>(rows[0].size());
    for (const std::string& row : rows)
        for (const char c : row)
            image.pixels.push_back(c == ' '   ? std::nullopt
                                   : c == '.' ? std::optional<std::uint32_t>{0}
                                              : std::optional<std::uint32_t>{0x804020});
    return image;
}

TEST(UiResources, FreeRectangles) {
    // Black and transparent pixels are both free. The free pixel at (1, 2) must not widen the
    // rectangle, because (1, 1) and (1, 3) are drawn.
    const Image frame = picture({
        "##########",
        "##.. ...##",
        "#.... ..##",
        "##......##",
        "##########",
    });
    struct Case {
        std::string label;
        std::uint32_t x, y;
        UiRect rect;
    };
    // A start on a drawn pixel gives that pixel alone. A start outside moves to the nearest pixel
    // inside, here (9, 4), which is drawn.
    const std::vector<Case> cases = {
        {"centre", 5, 2, {2, 1, 6, 3}},
        {"corner of the hole", 2, 1, {2, 1, 6, 3}},
        {"on the frame", 0, 0, {0, 0, 1, 1}},
        {"outside, moved in", 40, 40, {9, 4, 1, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(free_rect_around(frame, c.x, c.y), c.rect) << c.label;
    // A hole open to the edge reaches it.
    const Image open = picture({"#  ", "#  ", "###"});
    EXPECT_EQ(free_rect_around(open, 2, 0), (UiRect{1, 0, 2, 2}));
    EXPECT_EQ(free_rect_around(Image{}, 20, 20), (UiRect{0, 0, 0, 0}));
    EXPECT_EQ(free_rect_around(picture({"  ..", ". . ", "...."}), 1, 1), (UiRect{0, 0, 4, 3}));
    // Pixels the picture lacks count as drawn.
    Image short_of_pixels = picture({"...", "...", "..."});
    // Four pixels are row 0 and the first of row 1. The rectangle cannot grow down, as (1, 1) is
    // lacking, and stays 3 by 1.
    short_of_pixels.pixels.resize(4);
    EXPECT_EQ(free_rect_around(short_of_pixels, 0, 0), (UiRect{0, 0, 3, 1}));
}

// Red is the index itself, so no two entries share a colour and a remapped colour tells which
// entry it came from.
Palette distinct_palette() {
    Palette palette{};
    for (std::size_t i = 0; i < palette.size(); ++i)
        palette[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i), 7};
    return palette;
}

// Packs entry i of distinct_palette as 0xRRGGBB: entry 1 is 0x01FE07.
std::uint32_t colour(std::uint32_t i) {
    return (i << 16) | ((255 - i) << 8) | 7;
}

TEST(UiResources, ColourRemap) {
    const auto remap = colour_remap(distinct_palette());
    EXPECT_EQ(remap.size(), 256u);
    // Pairs of an entry and the entry whose colour replaces it. Entries 0, 235, 245 and 255 keep
    // their own.
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> rows = {
        {0, 0},     {1, 29},    {2, 144},  {15, 140}, {16, 205},  {37, 30},
        {104, 143}, {127, 27},  {176, 30}, {229, 27}, {233, 28},  {234, 144},
        {235, 235}, {245, 245}, {246, 27}, {249, 27}, {253, 144}, {255, 255},
    };
    for (const auto& [i, target] : rows)
        EXPECT_EQ(remap.at(colour(i)), colour(target)) << i;
    // Entries 1 and 7 of one colour: entry 1 decides.
    Palette same = distinct_palette();
    // Both entries now share one key, so the map can hold one target for the two.
    same[7] = same[1];
    EXPECT_EQ(colour_remap(same).at(colour(1)), colour(29));
}

TEST(UiResources, PaletteColours) {
    // The colours come in the order of the index list, not sorted by index.
    EXPECT_EQ(palette_colours(distinct_palette(), ui_colour_indices),
              (std::vector<std::uint32_t>{colour(200), colour(199), colour(203), colour(157),
                                          colour(65), colour(68)}));
}

} // namespace
} // namespace saltmarch
