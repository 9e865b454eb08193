/*
 * Checks the camera arithmetic behind panning, zooming and centring with numbers small enough to
 * work out by hand. The view's x and y are the map point at the top left of the view hole, and the
 * hole's size over the zoom is the stretch of map shown. Each move changes the view in place,
 * using a layout made from that view, and keeps the camera within the map.
 */
#include "game/app/rules/camera_moves.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace saltmarch {
namespace {

// In the 800 × 600 window the view shows 570 × 576 map pixels at zoom 1, which gives the halves
// 285 and 288 used below. The pointer at (310, 312) is 300 pixels into the hole both ways.
constexpr ScreenHoles kHoles{.view_hole = {10, 12, 570, 576}, .overview_hole = {8, 6, 192, 192}};
// At 4096 × 3072 the map is larger than the view, so at zoom 1 the camera can go as far as (3526,
// 2496).
constexpr MapSize kMap{64 * 64, 48 * 64};

ScreenLayout layout_for(const View& view, std::uint32_t height = 600) {
    return screen_layout(kHoles, 800, height, view, MapExtent{kMap.width, kMap.height}, false,
                         false);
}

View view_at(float x, float y, float zoom = 1.0F) {
    View view;
    view.x = x;
    view.y = y;
    view.zoom = zoom;
    return view;
}

TEST(CameraMoves, APanMovesByWindowPixelsOverTheZoom) {
    View view = view_at(100.0F, 100.0F);
    pan_view(view, 50.0F, -20.0F, layout_for(view), kMap);
    EXPECT_EQ(view.x, 150.0F);
    EXPECT_EQ(view.y, 80.0F);
    view.zoom = 2.0F;
    // The same drag now covers half the map distance: 150 + 50 / 2 = 175 and 80 - 20 / 2 = 70.
    pan_view(view, 50.0F, -20.0F, layout_for(view), kMap);
    EXPECT_EQ(view.x, 175.0F);
    EXPECT_EQ(view.y, 70.0F);
    // Past the map's corner the camera stops at it.
    pan_view(view, -1e6F, -1e6F, layout_for(view), kMap);
    EXPECT_EQ(view.x, 0.0F);
    EXPECT_EQ(view.y, 0.0F);
}

TEST(CameraMoves, ZoomingKeepsThePointUnderThePointerAndTheFactorInBounds) {
    struct Case {
        float start;
        float factor;
        int times;
        float zoom;
    };
    // 3.9 × 1.15 is 4.485 and stops at 4. Halving from 1 reaches 0.25 in two steps, and the other
    // eight must leave it there.
    const Case cases[] = {
        {3.9F, 1.15F, 1, 4.0F},
        {1.0F, 0.5F, 10, 0.25F},
        {1.0F, 2.0F, 1, 2.0F},
    };
    for (const Case& c : cases) {
        View view = view_at(1000.0F, 1000.0F, c.start);
        for (int i = 0; i < c.times; ++i)
            zoom_view_at(view, c.factor, 310.0F, 312.0F, layout_for(view), kMap);
        EXPECT_EQ(view.zoom, c.zoom) << c.start << " × " << c.factor;
    }
    // The map point under (310, 312), 300 window pixels into the view, stays.
    View view = view_at(1000.0F, 1000.0F);
    // The point is 1000 + 300 = 1300 before the zoom; afterwards the camera is at 1150 and 300
    // window pixels span 150 map pixels.
    zoom_view_at(view, 2.0F, 310.0F, 312.0F, layout_for(view), kMap);
    EXPECT_EQ(view.x + 300.0F / 2.0F, 1300.0F);
    EXPECT_EQ(view.y + 300.0F / 2.0F, 1300.0F);
}

TEST(CameraMoves, WithIntegerScalingThePictureChangesOnlyAtWholeSteps) {
    View view = view_at(1000.0F, 1000.0F, 1.9F);
    view.integer_scale = true;
    const ScreenLayout layout = layout_for(view, 900);
    EXPECT_EQ(layout.zoom, 1.0F);
    EXPECT_EQ(view_extent(view, layout).x, 570.0F);
    // The fractional zoom is still stored, so that small steps add up: 1.995 shows as 1 and moves
    // nothing, then 1.995 × 1.1 passes 2, the extent halves and the camera goes to 1000 + 300 -
    // 150 = 1150.
    zoom_view_at(view, 1.05F, 310.0F, 312.0F, layout, kMap);
    EXPECT_FLOAT_EQ(view.zoom, 1.995F);
    EXPECT_EQ(view.x, 1000.0F);
    EXPECT_EQ(view_extent(view, layout).x, 570.0F);
    zoom_view_at(view, 1.1F, 310.0F, 312.0F, layout, kMap);
    EXPECT_EQ(view_extent(view, layout).x, 285.0F);
    EXPECT_EQ(view.x, 1150.0F);
}

TEST(CameraMoves, AFactorThatIsNoNumberLeavesTheViewAlone) {
    for (float factor :
         {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
          -std::numeric_limits<float>::infinity()}) {
        // The zoom starts between the bounds, so an infinite factor cut to 4 or 0.25 would show as
        // a change.
        View view = view_at(1000.0F, 800.0F, 1.5F);
        zoom_view_at(view, factor, 310.0F, 312.0F, layout_for(view), kMap);
        EXPECT_EQ(view.zoom, 1.5F);
        EXPECT_EQ(view.x, 1000.0F);
        EXPECT_EQ(view.y, 800.0F);
    }
}

TEST(CameraMoves, CentringPutsThePointInTheMiddleUnlessAnEdgeIsNear) {
    View view = view_at(0.0F, 0.0F);
    centre_view_on(view, 2000.0F, 1500.0F, layout_for(view), kMap);
    EXPECT_EQ(view.x, 2000.0F - 285.0F);
    EXPECT_EQ(view.y, 1500.0F - 288.0F);
    centre_view_on(view, 10.0F, 10.0F, layout_for(view), kMap);
    EXPECT_EQ(view.x, 0.0F);
    EXPECT_EQ(view.y, 0.0F);
    // Centring alone would give x = 4090 - 285 = 3805, past the last position that keeps the view
    // on the map, 3526.
    centre_view_on(view, 4090.0F, 3070.0F, layout_for(view), kMap);
    EXPECT_EQ(view.x, 4096.0F - 570.0F);
    EXPECT_EQ(view.y, 3072.0F - 576.0F);
}

TEST(CameraMoves, TheExtentIsTheViewOverTheZoom) {
    const View view = view_at(0.0F, 0.0F, 2.0F);
    EXPECT_EQ(view_extent(view, layout_for(view)), (Point{285.0F, 288.0F}));
}

} // namespace
} // namespace saltmarch
