/*
 * Checks the arithmetic that places the game view, the side bar and the overview map in a window,
 * against numbers worked out by hand. Many cases go through `layout_for`, which supplies fixed
 * holes and a fixed map to `screen_layout`. The layout is then checked field by field, or handed
 * on to `view_cell_bounds` and `radar_geometry`, which work from its sizes. Sound placement stands
 * apart and needs only a level and two cells. The tests share nothing but the constants, which a
 * case copies before changing.
 */
#include "game/render/screen_layout.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>

namespace saltmarch {
namespace {

// Each hole is x, y, width, height in game pixels, that is, at zoom 1. The overview hole counts
// from the bar, and the layout adds 4 both ways: 8 + 4 = 12 right of `bar_x` and 6 + 4 = 10 from
// the top.
constexpr ScreenHoles kHoles{.view_hole = {10, 12, 570, 576}, .overview_hole = {8, 6, 192, 192}};
// A map of 64 × 48 cells.
constexpr MapExtent kMap{.map_width = 64 * 64,
                         .map_height = 48 * 64,
                         .overview_width = 64 * 8,
                         .overview_height = 48 * 8,
                         .overview_origin = {3, -2}};

ScreenLayout layout_for(std::uint32_t w, std::uint32_t h, const View& view = {},
                        bool bar_left = false, bool bar_hidden = false,
                        const MapExtent& map = kMap) {
    return screen_layout(kHoles, w, h, view, map, bar_left, bar_hidden);
}

TEST(ScreenLayout, TheDesignWindowShowsTheHoleAsItIs) {
    // At 600 high the zoom is 1. The bar takes 208 game pixels, which leaves 800 - 208 = 592 for
    // the game.
    const ScreenLayout l = layout_for(800, 600);
    EXPECT_EQ(l.zoom, 1.0F);
    EXPECT_EQ(l.game_width, 592u);
    EXPECT_EQ(l.bar_x, 592.0F);
    EXPECT_EQ(l.field_offset, 0u);
    EXPECT_EQ(l.view_x, 10u);
    EXPECT_EQ(l.view_y, 12u);
    EXPECT_EQ(l.view_width, 570u);
    EXPECT_EQ(l.view_height, 576u);
    EXPECT_EQ(l.window_height, 600u);
    EXPECT_EQ(l.overview_x, 592u + 12u);
    EXPECT_EQ(l.overview_y, 10u);
    EXPECT_EQ(l.overview_scale, 1.0F);
    EXPECT_EQ(l.overview_width, 192u);
    EXPECT_EQ(l.overview_height, 192u);
    // The map's origin is in cells of 8 overview pixels: 3 × 8 = 24, while the negative -2 is held
    // at 0.
    EXPECT_EQ(l.overview_origin, (Pixel{24, 0}));
}

TEST(ScreenLayout, AWideWindowWidensTheViewByTheGamePixelsBeyondTheDesign) {
    const ScreenLayout l = layout_for(1280, 720);
    // The zoom is 720 / 600 = 1.2. The window is then 1280 / 1.2 = 1066.67 game pixels wide; less
    // the bar's 208 that is 858.67, cut to 858, and the bar starts at 858 × 1.2 = 1029.6.
    EXPECT_FLOAT_EQ(l.zoom, 1.2F);
    EXPECT_EQ(l.game_width, 858u);
    EXPECT_FLOAT_EQ(l.bar_x, 1029.6F);
    // nearest((570 + 266) × 1.2) = nearest(1003.2)
    EXPECT_EQ(l.view_width, 1003u);
    EXPECT_EQ(l.view_x, 12u);
    EXPECT_EQ(l.view_height, 691u);
    // (8 + 4) × 1.2 + 1029.6 = 1044.0 truncated; the box 230 across.
    EXPECT_EQ(l.overview_x, 1044u);
    EXPECT_EQ(l.overview_width, 230u);
    // The scale comes from the box in whole pixels, not from the zoom: 192 × 1.2 = 230.4 becomes
    // 230, so the scale is a little under 1.2.
    EXPECT_FLOAT_EQ(l.overview_scale, 230.0F / 192.0F);
}

TEST(ScreenLayout, TheHiddenBarGivesTheWholeWindowToTheView) {
    const ScreenLayout l = layout_for(1920, 1080, {}, false, true);
    EXPECT_FLOAT_EQ(l.zoom, 1.8F);
    // No bar is taken off: 1920 / 1.8 = 1066.67, cut to 1066. The view no longer follows the
    // hole's 10 and 12; its numbers fit margins of 16 and 8: 28.8 gives 29, 14.4 gives 14, and
    // (1066 - 32) × 1.8 = 1861.2 gives 1861.
    EXPECT_EQ(l.game_width, 1066u);
    EXPECT_EQ(l.view_x, 29u);
    EXPECT_EQ(l.view_y, 14u);
    EXPECT_EQ(l.view_width, 1861u);
    // The bar still gets a position, 1066 × 1.8, which lies just inside the 1920 pixels. Only
    // `bar_hidden` tells that it is not shown.
    EXPECT_FLOAT_EQ(l.bar_x, 1918.8F);
    EXPECT_TRUE(l.bar_hidden);
}

TEST(ScreenLayout, TheBarOnTheLeftMovesTheHoleRight) {
    const ScreenLayout l = layout_for(800, 600, {}, true);
    EXPECT_EQ(l.field_offset, 208u);
    EXPECT_EQ(l.bar_x, 0.0F);
    EXPECT_EQ(l.view_x, 218u);
    EXPECT_EQ(l.overview_x, 12u);
    // Hidden, the bar is on neither side.
    EXPECT_EQ(layout_for(800, 600, {}, true, true).field_offset, 0u);
}

TEST(ScreenLayout, TheZoomFollowsTheHeightTheScaleAndIntegerSteps) {
    struct Case {
        std::optional<float> scale;
        bool integer;
        std::uint32_t height;
        float zoom;
    };
    // Without a scale the zoom is height / 600, so 100 gives 0.17, raised to the least zoom of
    // 0.25, and 900 gives 1.5, cut to 1 by integer steps. Integer steps leave a zoom below 1
    // alone, as 0.8 shows, since cutting it would give 0. A NaN also ends at the least zoom.
    const Case cases[] = {
        {std::nullopt, false, 100, 0.25F},
        {2.7F, true, 600, 2.0F},
        {0.8F, true, 600, 0.8F},
        {std::nullopt, true, 900, 1.0F},
        {0.1F, false, 600, 0.25F},
        {std::numeric_limits<float>::quiet_NaN(), false, 600, 0.25F},
    };
    for (const Case& c : cases) {
        View view;
        view.scale = c.scale;
        view.integer_scale = c.integer;
        EXPECT_EQ(layout_for(800, c.height, view).zoom, c.zoom) << c.height;
    }
}

TEST(ScreenLayout, ANarrowWindowStillHasAViewOfTwoHundredGamePixels) {
    const ScreenLayout l = layout_for(300, 600);
    // 300 - 208 would leave only 92, so the least width of 200 applies.
    EXPECT_EQ(l.game_width, 200u);
    // The bar starts at 200 and is cut off by the window's edge.
    EXPECT_EQ(l.bar_x, 200.0F);
    // The unsigned sum wraps below zero at 570 - 592 and comes back with the 200, giving 178.
    EXPECT_EQ(l.view_width, 570u - 592u + 200u);
    // A hole narrower than the widening leaves 16 game pixels, compared as
    // signed numbers.
    ScreenHoles narrow = kHoles;
    // 100 + (200 - 592) = -292; taken as unsigned this would be a huge width and the floor of 16
    // would never apply.
    narrow.view_hole.width = 100;
    const ScreenLayout n = screen_layout(narrow, 300, 600, {}, kMap, false, false);
    EXPECT_EQ(n.view_width, 16u);
}

TEST(ScreenLayout, ASmallMapIsDrawnAtTheBoxScaleFromItsLeftEdge) {
    MapExtent small = kMap;
    small.overview_width = 96;
    small.overview_height = 40;
    // The map's 96 × 40 is smaller than the 192 × 192 box. The drawn size shrinks to the map
    // instead of stretching it, and x stays at 604 as for a large map.
    const ScreenLayout l = layout_for(800, 600, {}, false, false, small);
    EXPECT_EQ(l.overview_width, 96u);
    EXPECT_EQ(l.overview_height, 40u);
    EXPECT_EQ(l.overview_x, 604u);
}

TEST(ScreenLayout, AHugeScaleSaturatesInsteadOfWrapping) {
    View view;
    // The products with the hole's sizes exceed 32 bits and stop at the largest value. The window
    // divided by such a zoom is close to 0 game pixels, so the width falls back to 200.
    view.scale = 1e30F;
    const ScreenLayout l = layout_for(800, 600, view);
    EXPECT_EQ(l.view_height, std::numeric_limits<std::uint32_t>::max());
    EXPECT_EQ(l.view_width, std::numeric_limits<std::uint32_t>::max());
    EXPECT_EQ(l.game_width, 200u);
    view.scale = std::numeric_limits<float>::infinity();
    EXPECT_EQ(layout_for(800, 600, view).view_x, std::numeric_limits<std::uint32_t>::max());
}

TEST(ViewCellBounds, TheRadarWindowMovesOnlyToKeepTheCameraInside) {
    // Zoom 1: the radar shows 570 / 8 = 71 by 72 cells, more than the map has.
    const ScreenLayout l = layout_for(800, 600);
    View view;
    // The map's 64 × 48 cells fit in the radar whole, so the window has no room to move and {5, 5}
    // is brought back to the origin.
    EXPECT_EQ(view_cell_bounds(l, kMap, view, {5, 5}), (Cell{0, 0}));

    // A big map: 200 × 200 cells; the view spans 9 × 9 cells.
    MapExtent big = kMap;
    big.map_width = big.map_height = 200 * 64;
    view.x = 64.0F * 100;
    view.y = 64.0F * 30;
    // The camera's cells 100..108 lie right of a window at 0..70: the least
    // move puts its right edge at 109.
    EXPECT_EQ(view_cell_bounds(l, big, view, {0, 0}), (Cell{109 - 71, 0}));
    // Inside already: it stays.
    EXPECT_EQ(view_cell_bounds(l, big, view, {60, 10}), (Cell{60, 10}));
    // Left of the window: it comes to the camera's first cell.
    EXPECT_EQ(view_cell_bounds(l, big, view, {120, 40}), (Cell{100, 30}));
    // Never past the map's end.
    view.x = 64.0F * 195;
    // The camera's cells 195..203 would pull the window's left edge to 204 - 71 = 133, but the map
    // ends at 200, so it stops at 129.
    EXPECT_EQ(view_cell_bounds(l, big, view, {0, 0}).x, 200 - 71);
}

TEST(RadarGeometry, ASmallMapIsCentredInTheView) {
    const ScreenLayout l = layout_for(800, 600);
    const OverviewGeometry g = radar_geometry(l, kMap, {2, -4});
    EXPECT_EQ(g.box_x, l.overview_x);
    EXPECT_EQ(g.box_width, 192u);
    EXPECT_EQ(g.box_height, 192u);
    EXPECT_EQ(g.window_height, 600u);
    // 71 × 72 radar cells; the map's 64 × 48 are drawn.
    EXPECT_EQ(g.drawn_width, 64u * 8);
    EXPECT_EQ(g.drawn_height, 48u * 8);
    // The margin is counted in whole cells: (71 - 64) / 2 is 3 in integer division, so x is 10 +
    // 24 = 34, and y is 12 + 12 × 8 = 108.
    EXPECT_EQ(g.drawn_x, 10u + (71u - 64u) / 2 * 8);
    EXPECT_EQ(g.drawn_y, 12u + (72u - 48u) / 2 * 8);
    EXPECT_EQ(g.origin_x, 16u);
    EXPECT_EQ(g.origin_y, 0u);
    EXPECT_EQ(g.scale, 1.0F);
}

TEST(SoundPlacement, TheLevelFallsWithDistanceAndThePanWithTheSide) {
    struct Case {
        std::int32_t level;
        Cell source;
        std::optional<SoundPlacement> placed;
    };
    const Cell listener{40, 40};
    // The pan is 50 for each cell to the side: 6 × 50 = 300. Up to 5 cells away the level is
    // untouched, and the fall stops at -2000, even from -500. Cell {28, 24} is 12 across and 16
    // down, exactly 20 away, and so out of hearing. A source with a negative coordinate keeps its
    // level and gets no pan.
    const Case cases[] = {
        {0, {45, 40}, SoundPlacement{0, 250}},
        {0, {46, 40}, SoundPlacement{-1000, 300}},
        {0, {40, 52}, SoundPlacement{-2000, 0}},
        {-500, {40, 59}, SoundPlacement{-2000, 0}},
        {0, {40, 60}, std::nullopt},
        {0, {28, 24}, std::nullopt},
        {0, {-1, -1}, SoundPlacement{0, 0}},
        {-300, {5, -1}, SoundPlacement{-300, 0}},
        // 19 cells to the left; 20 or more are out of hearing before the
        // pan's own bound of 20 cells is met.
        {0, {21, 40}, SoundPlacement{-2000, -950}},
        {0, {10, 40}, std::nullopt},
        // Below -2000 the fall would raise the level: it stays.
        {-3000, {40, 52}, SoundPlacement{-3000, 0}},
        {-3000, {46, 40}, SoundPlacement{-3000, 300}},
    };
    for (const Case& c : cases) {
        const auto placed = sound_placement(c.level, listener, c.source);
        EXPECT_EQ(placed, c.placed) << c.source;
    }
}

TEST(SoundPlacement, FarApartCellsDoNotOverflow) {
    const std::int32_t big = std::numeric_limits<std::int32_t>::max();
    // The cells are 2 × (2^31 - 1) apart, which does not fit in 32 bits, so the difference has to
    // be widened before it is taken.
    EXPECT_EQ(sound_placement(0, {-big, 0}, {big, 0}), std::nullopt);
}

} // namespace
} // namespace saltmarch
