/*
 * Pins down how a view turns map coordinates into canvas pixels. A given scale or the window
 * height yields the base scale, and zoom multiplies it. The camera clamp limits the view's corner
 * by the stretch of map the rectangle shows, and sprite drawing uses scale and corner to pick
 * source pixels. Most colours encode a source column and row, so a wrong pixel tells which one was
 * read.
 */
#include "game/assets/image.hpp"
#include "game/render/map_view.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace saltmarch {
namespace {

// Column c of the picture holds colour 0x100 + c, row r adds 0x10000 × r.
Image grid_image(std::uint32_t width, std::uint32_t height) {
    Image image{.pixels = {}, .width = width, .height = height};
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x)
            image.pixels.emplace_back(0x100 + x + 0x10000 * y);
    return image;
}

TEST(ViewScale, FromWindowOptionAndZoom) {
    struct Row {
        const char* label;
        std::optional<float> scale;
        bool integer;
        std::uint32_t window;
        float zoom;
        float base;
        float view;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Without a given scale the base is window height / 600: 900 gives 1.5, and 120 gives 0.2,
    // raised to 0.25. Whole pixels cut 1.5 to 1, and the zoomed 1.15 to 1 as well, while values
    // below 1 pass unrounded: 0.5 × 1.5 = 0.75. An infinite zoom counts as 1.
    const std::vector<Row> rows{
        {"900 high", std::nullopt, false, 900, 1.15F, 1.5F, 1.5F * 1.15F},
        {"900 high, whole pixels", std::nullopt, true, 900, 1.15F, 1.0F, 1.0F},
        {"120 high: the minimum", std::nullopt, false, 120, 1.0F, 0.25F, 0.25F},
        {"given scale", 2.0F, false, 600, 0.5F, 2.0F, 1.0F},
        {"whole pixels below 1 stay", 0.5F, true, 600, 1.5F, 0.5F, 0.75F},
        {"scale not a number", nan, false, 600, 1.0F, 1.0F, 1.0F},
        {"zoom not finite", 2.0F, false, 600, std::numeric_limits<float>::infinity(), 2.0F, 2.0F},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        View view{.scale = row.scale, .integer_scale = row.integer, .zoom = row.zoom};
        ViewRect rect{.window_height = row.window};
        EXPECT_FLOAT_EQ(base_scale(view, rect), row.base);
        EXPECT_FLOAT_EQ(view_scale(view, rect), row.view);
    }
    EXPECT_FLOAT_EQ(view_scale(View{.zoom = 1.15F}, ViewRect{.window_height = 900}), 1.725F);
}

TEST(ClampCamera, KeepsTheViewOnTheMap) {
    struct Row {
        const char* label;
        float camera;
        std::uint32_t map;
        float want;
    };
    // At scale 1 the rectangle shows 3000 map units. A map of 2000 puts the camera at (2000 −
    // 3000) / 2 = −500 wherever it was; on 6400 it may range from 0 to 6400 − 3000 = 3400.
    const std::vector<Row> rows{
        {"narrow map is centred", 123.0F, 2000, -500.0F},
        {"left of the map", -40.0F, 6400, 0.0F},
        {"right of the map", 9000.0F, 6400, 3400.0F},
        {"inside", 700.0F, 6400, 700.0F},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        View view{.scale = 1.0F, .x = row.camera, .y = row.camera};
        clamp_camera(view, ViewRect{.width = 3000, .height = 3000, .window_height = 600}, row.map,
                     row.map);
        EXPECT_FLOAT_EQ(view.x, row.want);
        EXPECT_FLOAT_EQ(view.y, row.want);
    }
}

struct SpriteCase {
    Canvas canvas = make_canvas(40, 8);
    ViewRect rect{.x = 0, .y = 0, .width = 40, .height = 8, .window_height = 600};
    MapColours colours{};
};

TEST(DrawSprite, TwoCanvasColumnsPerSourceColumnAtScale2) {
    SpriteCase c;
    View view{.scale = 2.0F};
    draw_sprite(c.canvas, c.rect, view, c.colours, grid_image(3, 2), 10, 0);
    // The sprite's left edge lands at 10 × 2 = 20 and its 3 columns end before 26. Canvas row 3
    // reads source row 1, hence the added 0x10000; row 4 lies just below the sprite.
    for (std::uint32_t x = 0; x < 40; ++x) {
        std::uint32_t want = x >= 20 && x < 26 ? 0x100 + (x - 20) / 2 : 0;
        EXPECT_EQ(c.canvas.pixels[x], want) << x;
        EXPECT_EQ(c.canvas.pixels[x + 3 * 40], want == 0 ? 0 : want + 0x10000) << x;
    }
    EXPECT_EQ(c.canvas.pixels[20 + 4 * 40], 0U);
}

TEST(DrawSprite, PartlyLeftOfTheCameraAndCulling) {
    SpriteCase c;
    View view{.scale = 1.0F, .x = 5.5F};
    draw_sprite(c.canvas, c.rect, view, c.colours, grid_image(10, 1), 0, 0);
    // Column 0's centre is map x 6.
    EXPECT_EQ(c.canvas.pixels[0], 0x106U);
    EXPECT_EQ(c.canvas.pixels[3], 0x109U);
    EXPECT_EQ(c.canvas.pixels[4], 0U);

    // Three sprites touch the view from outside: top at 8, left edge at 40, right end at 0. The
    // fourth has no pixels. They share one canvas, so a single stray pixel fails the comparison.
    SpriteCase below;
    View at{.scale = 1.0F};
    draw_sprite(below.canvas, below.rect, at, below.colours, grid_image(2, 2), 0, 8);
    draw_sprite(below.canvas, below.rect, at, below.colours, grid_image(2, 2), 40, 0);
    draw_sprite(below.canvas, below.rect, at, below.colours, grid_image(2, 2), -2, 0);
    draw_sprite(below.canvas, below.rect, at, below.colours, Image{}, 0, 0);
    EXPECT_EQ(below.canvas.pixels, std::vector<std::uint32_t>(40 * 8, 0U));
}

TEST(DrawSprite, StaysInsideTheRectangleAndTheCanvas) {
    // The rectangle reaches x 12 on a canvas 6 wide, so the canvas cuts the columns while the
    // rectangle's height limits the rows to 2 and 3. The picture's empty first pixel must leave
    // (2, 2) untouched.
    Canvas canvas = make_canvas(6, 6);
    ViewRect rect{.x = 2, .y = 2, .width = 10, .height = 2, .window_height = 600};
    MapColours colours{};
    colours.palette[3] = 0xAB;
    Image image{
        .pixels = std::vector<StoredPixel>(100, kPaletteEntry | 3), .width = 10, .height = 10};
    image.pixels[0] = std::nullopt;
    draw_sprite(canvas, rect, View{.scale = 1.0F}, colours, image, 0, 0);
    for (std::uint32_t y = 0; y < 6; ++y) {
        for (std::uint32_t x = 0; x < 6; ++x) {
            bool inside = x >= 2 && y >= 2 && y < 4 && !(x == 2 && y == 2);
            EXPECT_EQ(canvas.pixels[x + 6 * y], inside ? 0xABU : 0U) << x << "," << y;
        }
    }
}

TEST(DrawSprite, ShadowSpriteSkippedWithoutLighting) {
    SpriteCase c;
    // 0x808080 equals entry 0x80 of the grey ramp below, so the expected shadow is the ramp colour
    // at shadow_table[0x80]. It depends on what lies beneath the sprite, not on the sprite's own
    // colours.
    c.canvas.pixels.assign(c.canvas.pixels.size(), 0x808080);
    for (std::uint32_t i = 0; i < 256; ++i)
        c.colours.palette[i] = i * 0x010101U;
    c.colours.lighting = false;
    draw_sprite(c.canvas, c.rect, View{.scale = 1.0F}, c.colours, grid_image(2, 2), 0, 0,
                SpriteOptions{.shadow = true});
    EXPECT_EQ(c.canvas.pixels[0], 0x808080U);
    c.colours.lighting = true;
    draw_sprite(c.canvas, c.rect, View{.scale = 1.0F}, c.colours, grid_image(2, 2), 0, 0,
                SpriteOptions{.shadow = true});
    EXPECT_EQ(c.canvas.pixels[0], c.colours.palette[shadow_table[0x80]]);
    EXPECT_EQ(c.canvas.pixels[2], 0x808080U);
}

} // namespace
} // namespace saltmarch
