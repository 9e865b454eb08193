/*
 * Checks the steps that put a frame together. frame_palette turns the palette and its cycles into
 * the frame's colours, and radar_rect places the large radar map in the view. draw_game_frame
 * fills the colours, then either calls the game view or paints the radar map, and calls the
 * interface last with what it needs to know. The tests pass in recording callbacks to see the
 * order and the arguments. The selection slot is drawn through an InterfaceSet whose functions
 * note each call.
 */
#include "formats/image.hpp"
#include "game/assets/game_data.hpp"
#include "game/render/game_frame.hpp"
#include "game/render/terrain_picture.hpp"
#include "game/scene/scene.hpp"
#include "tests/game/scene/blank_map.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace saltmarch {
namespace {

TEST(FramePalette, CyclesReplaceTheirEntryOnly) {
    Palette palette{};
    // Red is the index and blue its complement, so every entry is distinct and its packed value
    // can be worked out below.
    for (std::size_t i = 0; i < 256; ++i)
        palette[i] = Rgb{static_cast<std::uint8_t>(i), 2, static_cast<std::uint8_t>(255 - i)};
    const std::vector<PaletteCycle> cycles{
        PaletteCycle{.colours = {Rgb{1, 2, 3}, Rgb{0x10, 0x20, 0x30}},
                     .ticks_per_step = 10,
                     .palette_index = 240}};
    // Ten ticks per step: tick 5 is in step 0, the first colour, and tick 15 in step 1, the
    // second.
    const FramePalette before = frame_palette(palette, cycles, 5);
    const FramePalette after = frame_palette(palette, cycles, 15);
    EXPECT_EQ(before[240], 0x010203U);
    EXPECT_EQ(after[240], 0x102030U);
    for (std::size_t i = 0; i < 256; ++i) {
        if (i == 240) continue;
        EXPECT_EQ(after[i], (i << 16) | 0x200 | (255 - i)) << i;
    }
    // The cycle goes into the result only; the palette passed in keeps its entry.
    EXPECT_EQ(palette[240], (Rgb{240, 2, 15}));
}

TEST(RadarRect, CentredInTheView) {
    struct Row {
        const char* label;
        float scale;
        Cell scroll;
        OverviewRect want;
    };
    // A cell is 8 pixels at scale 1, so 64 cells take 512, and (592 − 512) / 2 = 40 is added to
    // both x and y. The height of 600 would give 44, so the map is centred in a square of the
    // view's width. At scale 2 a cell is 16 pixels and 592 / 16 = 37 cells fill that square.
    // Scrolling by 3 cells starts at column 24, and a negative row starts at 0.
    const std::vector<Row> rows{
        {"64 × 64 cells at 1", 1.0F, {0, 0}, {0, 0, 110, 60, 512, 512, 1.0F}},
        {"scrolled", 1.0F, {3, -2}, {24, 0, 110, 60, 512, 512, 1.0F}},
        {"scale 2: 37 × 37 cells fit", 2.0F, {0, 0}, {0, 0, 70, 20, 592, 592, 2.0F}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const OverviewRect r =
            radar_rect(row.scale, ViewRect{70, 20, 592, 600, 600}, 64, 64, row.scroll);
        EXPECT_EQ(r.first_column, row.want.first_column);
        EXPECT_EQ(r.first_row, row.want.first_row);
        EXPECT_EQ(r.x, row.want.x);
        EXPECT_EQ(r.y, row.want.y);
        EXPECT_EQ(r.width, row.want.width);
        EXPECT_EQ(r.height, row.want.height);
    }
}

// A frame's inputs with one ship, id 9, and no fog. The view takes the left 592 columns and the
// overview starts at column 600. The canvas begins white, so a pixel nobody drew can be told from
// a black one.
struct GameFrameCase {
    GameData data{};
    Scene scene{};
    View view{.scale = 1.0F};
    GameFrameLayout layout{.map_view = {0, 0, 592, 600, 600},
                           .overview = {0, 0, 600, 10, 192, 192, 1.0F},
                           .overview_scale = 1.0F};
    // 64 cells at 8 pixels each, in one colour that nothing else here uses.
    Picture raster{
        .width = 512, .height = 512, .pixels = std::vector<std::uint32_t>(512 * 512, 0x445566)};
    Canvas canvas = make_canvas(800, 600);
    MapColours colours{};
    GameFrameCase() {
        test::blank_map(scene, 64, 64);
        scene.map.fog = false;
        Object ship{};
        ship.id = ObjectId{9};
        scene.objects.push_back(ship);
        data.palette[3] = Rgb{1, 2, 3};
        canvas.pixels.assign(canvas.pixels.size(), 0xFFFFFF);
    }
};

TEST(DrawGameFrame, GameViewThenInterface) {
    GameFrameCase c;
    std::vector<std::string> calls;
    auto game_view = [&](Canvas&, const ViewRect& rect, const View&, MapColours& colours) {
        calls.push_back("view");
        EXPECT_EQ(rect.width, 592U);
        // The frame's colours must be ready before the view is called; entry 3 was set in the
        // case's palette.
        EXPECT_EQ(colours.palette[3], 0x010203U);
    };
    auto interface = [&](Canvas&, const InterfaceFrame& frame) {
        calls.push_back("interface");
        EXPECT_TRUE(frame.game_view_drawn);
        EXPECT_EQ(frame.overview.x, 600U);
        // An ASSERT in a lambda leaves only the lambda, which is enough to keep the next line from
        // reading a null focus.
        ASSERT_NE(frame.focus, nullptr);
        EXPECT_EQ(frame.focus->id, ObjectId{9});
        EXPECT_EQ(frame.pixel_size, 1U);
    };
    draw_game_frame(c.canvas, c.colours,
                    GameFrame{c.data,
                              c.scene,
                              c.view,
                              c.layout,
                              OverviewSources{c.raster},
                              false,
                              {},
                              0,
                              ObjectId{9}},
                    game_view, interface);
    // The interface comes second because it is drawn over the view.
    EXPECT_EQ(calls, (std::vector<std::string>{"view", "interface"}));
}

TEST(DrawGameFrame, RadarMapFillsTheViewAndDrawsTheOverview) {
    GameFrameCase c;
    bool drawn = false;
    auto game_view = [&](Canvas&, const ViewRect&, const View&, MapColours&) { drawn = true; };
    OverviewRect given{};
    auto interface = [&](Canvas&, const InterfaceFrame& frame) {
        EXPECT_FALSE(frame.game_view_drawn);
        // No object has id 77, so the focus is null rather than some other object.
        EXPECT_EQ(frame.focus, nullptr);
        given = frame.overview;
    };
    draw_game_frame(c.canvas, c.colours,
                    GameFrame{c.data,
                              c.scene,
                              c.view,
                              c.layout,
                              OverviewSources{c.raster},
                              true,
                              {},
                              0,
                              ObjectId{77}},
                    game_view, interface);
    EXPECT_FALSE(drawn);
    // (592 − 512) / 2 = 40, with the view at column 0. The interface is given this rectangle, not
    // the layout's small overview at 600.
    EXPECT_EQ(given.x, 40U);
    EXPECT_EQ(given.width, 512U);
    // (10, 10) is in the view but left of the radar map and above it, so it must be black, not
    // white.
    EXPECT_EQ(c.canvas.pixels[10 + 10 * 800], 0U);
    EXPECT_EQ(c.canvas.pixels[100 + 100 * 800], 0x445566U);
    // The view's last pixel is cleared too, while column 592, the first beyond it, stays white.
    EXPECT_EQ(c.canvas.pixels[591 + 599 * 800], 0U);
    EXPECT_EQ(c.canvas.pixels[592], 0xFFFFFFU);
}

// The functions in set capture this, so a case must stay where it was made and not be copied or
// moved.
struct SlotCase {
    InterfaceSet set{};
    Canvas canvas = make_canvas(60, 60);
    std::vector<std::string> looked_up;
    std::vector<std::string> texts;
    SlotCase() {
        canvas.pixels.assign(canvas.pixels.size(), 0xFFFFFF);
        set.bar_colours = {ColourPair{0x11, 0x12}, ColourPair{0x21, 0x22}, ColourPair{0x31, 0x32}};
        // Notes the name and finds nothing, so the slot's picture leaves no pixels in the way of
        // the checks.
        set.picture = [this](std::string_view name) -> SharedImage {
            looked_up.emplace_back(name);
            return nullptr;
        };
        set.load = [this](std::string_view name) -> SharedImage {
            looked_up.emplace_back(name);
            // Only this name gets a picture, a single pixel, which shows where it lands and how it
            // is scaled.
            if (name != "COBJ_SSPEC_07") return nullptr;
            auto image = std::make_shared<Image>();
            image->width = 1;
            image->height = 1;
            image->pixels = {0xABCDEF};
            return image;
        };
        set.text = [this](Canvas&, std::string_view text, std::int64_t x, std::int64_t y,
                          std::uint32_t size) {
            // Joins text, place and size into one string, such as 12@10,8x2.
            texts.push_back(std::string(text) + "@" + std::to_string(x) + "," + std::to_string(y) +
                            "x" + std::to_string(size));
        };
    }
    std::uint32_t at(std::uint32_t x, std::uint32_t y) const { return canvas.pixels[x + 60 * y]; }
};

TEST(SelectionSlot, BarsTextAndPictures) {
    struct Row {
        const char* label;
        std::uint8_t percent;
        std::uint32_t black_to; // last black column of row 45
        bool coloured;
        std::uint32_t upper;
    };
    // The last black column is 45 × percent / 100 rounded down: 30 gives 13.5, so 13, and 6 gives
    // 2.7, so 2. The colour fills the columns from 2 up to the one before it, which at 6 percent
    // leaves none.
    const std::vector<Row> rows{
        {"full", 100, 45, true, 0x11},
        {"above 100 counts as 100", 250, 45, true, 0x11},
        {"6: only the black band", 6, 2, false, 0},
        {"30: medium", 30, 13, true, 0x21},
        {"10: low", 10, 4, true, 0x31},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        SlotCase c;
        draw_selection_slot(
            c.set, c.canvas, 0.0F, 0.0F, 1.0F,
            SelectionSlot{.count = 0, .picture = 3, .has_bar = true, .percent = row.percent}, {},
            false);
        // The band starts at column 1 and covers rows 45 to 48; the pixels around it stay white.
        EXPECT_EQ(c.at(0, 45), 0xFFFFFFU);
        EXPECT_EQ(c.at(1, 45), 0U);
        EXPECT_EQ(c.at(row.black_to, 48), 0U);
        EXPECT_EQ(c.at(row.black_to + 1, 48), 0xFFFFFFU);
        EXPECT_EQ(c.at(1, 49), 0xFFFFFFU);
        if (row.coloured) {
            EXPECT_EQ(c.at(2, 46), row.upper);
            // Rows 46 and 47 take the upper and lower colour of the pair chosen by the percentage.
            EXPECT_EQ(c.at(2, 47), row.upper + 1);
            EXPECT_EQ(c.at(row.black_to - 1, 46), row.upper);
            EXPECT_EQ(c.at(row.black_to, 46), 0U);
        } else {
            EXPECT_EQ(c.at(2, 46), 0U);
        }
        // A count of 0 writes no number.
        EXPECT_TRUE(c.texts.empty());
        EXPECT_EQ(c.looked_up, (std::vector<std::string>{"COBJ_SSLOT_03"}));
    }
    SlotCase c;
    const std::vector<std::uint8_t> specials{2, 7};
    draw_selection_slot(c.set, c.canvas, 4.0F, 2.0F, 2.0F,
                        SelectionSlot{.count = 12, .picture = 11, .has_bar = false, .percent = 0},
                        specials, true);
    // Offsets scale with the slot: the text sits 3 pixels in, so 4 + 3 × 2 = 10 and 2 + 3 × 2 = 8.
    EXPECT_EQ(c.texts, (std::vector<std::string>{"12@10,8x2"}));
    // Specials are looked up in list order after the slot's picture, and one that isn't found does
    // not stop the next.
    EXPECT_EQ(c.looked_up,
              (std::vector<std::string>{"COBJ_SSLOT_11", "COBJ_SSPEC_02", "COBJ_SSPEC_07"}));
    // The pixel sits 1 in from the corner, at (6, 4), and scale 2 makes it 2 × 2, so column 8 is
    // untouched.
    EXPECT_EQ(c.at(6, 4), 0xABCDEFU);
    EXPECT_EQ(c.at(7, 5), 0xABCDEFU);
    EXPECT_EQ(c.at(8, 4), 0xFFFFFFU);
}

} // namespace
} // namespace saltmarch
