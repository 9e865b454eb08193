#include "formats/mask_bit.hpp"
#include "game/assets/fog_pictures.hpp"
#include "game/render/map_layers.hpp"
#include "game/render/terrain_picture.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <set>
#include <utility>
#include <vector>

namespace saltmarch {
namespace {

constexpr std::uint32_t kTerrain = 0x112233;

// A map of w × h cells of one colour, palette entry 7 in its first pixel.
Picture terrain_of(std::uint32_t cells_x, std::uint32_t cells_y) {
    Picture picture{.width = cells_x * 64, .height = cells_y * 64, .pixels = {}};
    picture.pixels.assign(std::size_t{picture.width} * picture.height, kTerrain);
    picture.pixels[0] = kPaletteEntry | 7;
    return picture;
}

MaskImage mask_of(bool set) {
    return MaskImage{
        .bits = std::vector<std::uint8_t>(8 * 64, set ? 0xFF : 0x00), .width = 64, .height = 64};
}

// Cloud pixel (x, y) is 0xC00000 + x + 0x100 × y.
Image cloud_of(std::uint32_t width, std::uint32_t height) {
    Image image{.pixels = {}, .width = width, .height = height};
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x)
            image.pixels.emplace_back(0xC00000 + x + 0x100 * y);
    return image;
}

std::uint32_t cloud_at(std::uint32_t x, std::uint32_t y) {
    return 0xC00000 + x + 0x100 * y;
}

TEST(DrawTerrain, MapAndOffMap) {
    Canvas canvas = make_canvas(300, 4);
    FramePalette palette{};
    palette[7] = 0x777777;
    ViewRect rect{.x = 0, .y = 0, .width = 300, .height = 4, .window_height = 600};
    draw_terrain(canvas, rect, View{.scale = 1.0F, .x = -100.0F, .y = -2.0F}, palette,
                 terrain_picture_of(terrain_of(2, 2)));
    for (std::uint32_t x = 0; x < 300; ++x) {
        EXPECT_EQ(canvas.pixels[x], kOffMapColour) << x;
        std::uint32_t want = x < 100 || x >= 228 ? kOffMapColour : kTerrain;
        if (x == 100) want = 0x777777;
        EXPECT_EQ(canvas.pixels[x + 2 * 300], want) << x;
    }
    // A picture shorter than its size: its missing rows are off the map.
    Picture short_picture = terrain_of(1, 1);
    short_picture.pixels.resize(64);
    Canvas small = make_canvas(2, 2);
    draw_terrain(small, ViewRect{0, 0, 2, 2, 600}, View{.scale = 1.0F}, palette,
                 terrain_picture_of(short_picture));
    EXPECT_EQ(small.pixels,
              (std::vector<std::uint32_t>{0x777777, kTerrain, kOffMapColour, kOffMapColour}));
}

struct FogCase {
    FogPictures pictures;
    std::vector<std::uint8_t> dark;
    std::vector<std::uint8_t> fog;
    FogCase() {
        pictures.cloud = cloud_of(128, 64);
        for (int i = 0; i < 16; ++i) {
            pictures.dark.push_back(mask_of(false));
            pictures.fog.push_back(mask_of(false));
        }
        pictures.dark[3] = mask_of(true);
        pictures.fog[5] = mask_of(true);
        dark.assign(16, 15);
        fog.assign(16, 15);
    }
    FogCells cells() const { return FogCells{4, 4, dark, fog}; }
};

TEST(DrawFog, CloudMasksAndOffMap) {
    FogCase c;
    c.dark[1] = 0; // cell (1, 0): never seen
    c.fog[2] = 5;  // cell (2, 0): not watched now
    c.dark[3] = 3; // cell (3, 0): dark edge all set
    c.fog[3] = 5;
    c.dark[4] = 0; // cell (0, 1): never seen, fog code ignored
    c.fog[4] = 5;
    Canvas canvas = make_canvas(300, 130);
    canvas.pixels.assign(canvas.pixels.size(), 0xABCDEF);
    ViewRect rect{.x = 0, .y = 0, .width = 300, .height = 130, .window_height = 600};
    draw_fog(canvas, rect, View{.scale = 1.0F, .x = -5.0F}, FramePalette{}, c.cells(), c.pictures);
    auto at = [&](std::int32_t mx, std::int32_t my) { return canvas.pixels[(mx + 5) + my * 300]; };
    // 5 pixels left of the map: cell −1, the cloud's second 64 columns.
    EXPECT_EQ(at(-5, 0), cloud_at(64 + 59, 0));
    EXPECT_EQ(at(10, 10), 0xABCDEFU);
    EXPECT_EQ(at(70, 3), cloud_at(64 + 6, 3));
    EXPECT_EQ(at(130, 3), 0U);
    EXPECT_EQ(at(200, 3), cloud_at(64 + 8, 3));
    // The cloud repeats every two cells across and every cell down.
    EXPECT_EQ(at(10, 70), cloud_at(10, 6));
    EXPECT_EQ(at(270, 0), cloud_at(14, 0)); // off the map's right edge, cell 4
}

TEST(DrawFog, EmptyCloudAndShortMasks) {
    FogCase c;
    c.pictures.cloud = Image{};
    c.pictures.dark.assign(1, MaskImage{.bits = {0xFF}, .width = 8, .height = 1});
    c.dark[0] = 0;
    c.dark[1] = 0; // index 0 of a short mask list
    Canvas canvas = make_canvas(128, 2);
    canvas.pixels.assign(canvas.pixels.size(), 0x123456);
    draw_fog(canvas, ViewRect{0, 0, 128, 2, 600}, View{.scale = 1.0F}, FramePalette{}, c.cells(),
             c.pictures);
    EXPECT_EQ(canvas.pixels[0], 0U);
    // Beyond its eight columns the mask reads 0; cell 1 has dark code 0.
    EXPECT_EQ(canvas.pixels[64], 0U);
    FogCase seen;
    seen.dark.assign(16, 0);
    seen.dark[0] = 20; // a code beyond the list leaves that step out
    Canvas kept = make_canvas(2, 1);
    kept.pixels = {0x1, 0x2};
    draw_fog(kept, ViewRect{0, 0, 2, 1, 600}, View{.scale = 1.0F}, FramePalette{}, seen.cells(),
             seen.pictures);
    EXPECT_EQ(kept.pixels, (std::vector<std::uint32_t>{0x1, 0x2}));
}

std::set<std::pair<std::uint32_t, std::uint32_t>> painted(const Canvas& canvas,
                                                          std::uint32_t colour) {
    std::set<std::pair<std::uint32_t, std::uint32_t>> out;
    for (std::uint32_t y = 0; y < canvas.height; ++y)
        for (std::uint32_t x = 0; x < canvas.width; ++x)
            if (canvas.pixels[x + y * canvas.width] == colour) out.insert({x, y});
    return out;
}

TEST(DrawDragRectangle, EitherCornerOrder) {
    ViewRect rect{.x = 0, .y = 0, .width = 400, .height = 300, .window_height = 600};
    Canvas a = make_canvas(400, 300);
    Canvas b = make_canvas(400, 300);
    draw_drag_rectangle(a, rect, 300.0F, 200.0F, 100.0F, 50.0F);
    draw_drag_rectangle(b, rect, 100.7F, 50.2F, 300.9F, 200.5F);
    EXPECT_EQ(a.pixels, b.pixels);
    EXPECT_EQ(painted(a, kDragColour).size(), std::size_t{2 * 201 + 2 * 149});
    // Clipped to the view rectangle.
    Canvas clipped = make_canvas(400, 300);
    draw_drag_rectangle(clipped, ViewRect{0, 0, 200, 100, 600}, -50.0F, -50.0F, 1000.0F, 60.0F);
    EXPECT_EQ(painted(clipped, kDragColour).size(), std::size_t{200});
}

TEST(DrawSiteOutline, ThicknessCornersAndHatch) {
    Canvas canvas = make_canvas(1700, 800);
    ViewRect rect{.x = 0, .y = 0, .width = 1700, .height = 800, .window_height = 600};
    View view{.scale = 2.0F};
    draw_site_outline(canvas, rect, view, 10, 5, 2, true);
    const auto green = painted(canvas, kSiteAllowedColour);
    // Left 1280, right 1536, top 640, bottom 896 (beyond the canvas).
    EXPECT_TRUE(green.contains({1280, 700}));
    EXPECT_TRUE(green.contains({1281, 700}));
    EXPECT_FALSE(green.contains({1282, 700}));
    EXPECT_TRUE(green.contains({1536, 700}));
    EXPECT_TRUE(green.contains({1535, 700}));
    EXPECT_TRUE(green.contains({1400, 640}));
    EXPECT_TRUE(green.contains({1400, 641}));
    EXPECT_FALSE(green.contains({1400, 642}));
    EXPECT_FALSE(green.contains({1279, 700}));

    Canvas refused = make_canvas(1700, 800);
    draw_site_outline(refused, rect, view, 10, 5, 2, false);
    const auto red = painted(refused, kSiteRefusedColour);
    // Stripes 16 pixels apart, 2 wide: (dx + dy) mod 16 < 2.
    for (std::uint32_t dx = 2; dx < 40; ++dx) {
        bool stripe = (dx + 10) % 16 < 2;
        EXPECT_EQ(red.contains({1280 + dx, 650}), stripe) << dx;
    }
    // A site far off the view visits nothing and paints nothing.
    Canvas far = make_canvas(10, 10);
    draw_site_outline(far, ViewRect{0, 0, 10, 10, 600}, view, 1 << 24, 1 << 24, 1 << 30, false);
    EXPECT_TRUE(painted(far, kSiteRefusedColour).empty());
}

} // namespace
} // namespace saltmarch

namespace saltmarch {
namespace {

// Every pixel of the fog as the rules say, one at a time, at scales where
// columns repeat or skip map pixels and the cloud wraps inside a run.
// Columns start left of the map or in the middle of a cell.
void fog_every_pixel(const FogCase& c, const char* label) {
    struct Camera {
        float x;
        float y;
    };
    for (const auto& [s, camera] : {std::pair{0.61F, Camera{-20.3F, 7.6F}},
                                    {1.0F, Camera{-20.3F, 7.6F}},
                                    {1.0F, Camera{20.6F, 30.2F}},
                                    {1.37F, Camera{-20.3F, 7.6F}},
                                    {2.0F, Camera{-20.3F, 7.6F}},
                                    {2.0F, Camera{45.1F, 3.0F}}}) {
        SCOPED_TRACE(::testing::Message() << s << " at " << camera.x << " " << label);
        Canvas canvas = make_canvas(200, 150);
        for (std::size_t i = 0; i < canvas.pixels.size(); ++i)
            canvas.pixels[i] = static_cast<std::uint32_t>(i);
        const Canvas before = canvas;
        const View view{.scale = s, .x = camera.x, .y = camera.y};
        const ViewRect rect{3, 2, 190, 140, 600};
        draw_fog(canvas, rect, view, FramePalette{}, c.cells(), c.pictures);
        for (std::uint32_t r = 0; r < 150; ++r) {
            for (std::uint32_t col = 0; col < 200; ++col) {
                const std::size_t at = col + r * 200;
                if (col < 3 || r < 2 || col >= 193 || r >= 142) {
                    ASSERT_EQ(canvas.pixels[at], before.pixels[at]);
                    continue;
                }
                const auto mx = static_cast<std::int32_t>(
                    std::floor((static_cast<float>(col - 3) + 0.5F) / s + view.x));
                const auto my = static_cast<std::int32_t>(
                    std::floor((static_cast<float>(r - 2) + 0.5F) / s + view.y));
                const std::int32_t cx = mx >> 6;
                const std::int32_t cy = my >> 6;
                const std::uint32_t cloud =
                    cloud_at(static_cast<std::uint32_t>((mx & 63) + 64 * (((cx % 2) + 2) % 2)),
                             static_cast<std::uint32_t>(my & 63));
                std::uint32_t want = before.pixels[at];
                if (mx < 0 || my < 0 || cx >= 4 || cy >= 4) {
                    want = cloud;
                } else {
                    const std::size_t cell = static_cast<std::size_t>(cx + 4 * cy);
                    const std::uint8_t d = c.dark[cell];
                    if (d == 0) {
                        want = cloud;
                    } else {
                        const auto in_x = static_cast<std::uint32_t>(mx & 63);
                        const auto in_y = static_cast<std::uint32_t>(my & 63);
                        if (mask_bit(c.pictures.fog[c.fog[cell]], c.pictures.fog[c.fog[cell]].width,
                                     in_x, in_y))
                            want = 0;
                        if (d < 16 &&
                            mask_bit(c.pictures.dark[d], c.pictures.dark[d].width, in_x, in_y))
                            want = cloud;
                    }
                }
                ASSERT_EQ(canvas.pixels[at], want) << col << "," << r;
            }
        }
    }
}

TEST(DrawFog, EveryPixelAtOddScales) {
    FogCase c;
    for (std::size_t i = 0; i < c.dark.size(); ++i) {
        c.dark[i] = static_cast<std::uint8_t>((i * 7) % 17);
        c.fog[i] = static_cast<std::uint8_t>((i * 5) % 16);
    }
    // Mixed bits; then also whole rows set or clear in half the masks, so
    // that a cell's run is all cloud, all black or left alone.
    for (const bool solid : {false, true}) {
        for (int n = 0; n < 16; ++n) {
            MaskImage& dark = c.pictures.dark[static_cast<std::size_t>(n)];
            MaskImage& fog = c.pictures.fog[static_cast<std::size_t>(n)];
            for (std::size_t b = 0; b < dark.bits.size(); ++b) {
                dark.bits[b] = static_cast<std::uint8_t>(b * 37 + static_cast<std::size_t>(n));
                fog.bits[b] = static_cast<std::uint8_t>(b * 11 + 3 * static_cast<std::size_t>(n));
                const std::size_t y = b / 8;
                if (solid && n % 2 == 1 && y % 3 != 2) {
                    dark.bits[b] = y % 3 == 0 && n % 4 == 1 ? 0xFF : 0x00;
                    fog.bits[b] = y % 3 == 0 ? 0xFF : 0x00;
                }
            }
        }
        c.pictures.dark_rows.clear();
        c.pictures.fog_rows.clear();
        // Once with the rows made each call, once with them made beforehand.
        for (const bool made : {false, true}) {
            if (made) {
                c.pictures.dark_rows = mask_rows(c.pictures.dark);
                c.pictures.fog_rows = mask_rows(c.pictures.fog);
            }
            fog_every_pixel(c, solid ? (made ? "solid rows, made" : "solid rows, each call")
                                     : (made ? "made" : "each call"));
        }
    }
}

// Rows the pictures bring are the ones drawn; rows that do not fit the
// masks are passed over for rows made from the masks.
TEST(DrawFog, ReadsTheRowsThePicturesBring) {
    FogCase c;
    c.dark[0] = 3; // mask 3 is all set: the cloud over the whole cell
    const ViewRect rect{0, 0, 64, 64, 600};
    auto drawn = [&] {
        Canvas canvas = make_canvas(64, 64);
        canvas.pixels.assign(canvas.pixels.size(), 0x123456);
        draw_fog(canvas, rect, View{.scale = 1.0F}, FramePalette{}, c.cells(), c.pictures);
        return canvas.pixels[10 + 64 * 20];
    };
    EXPECT_EQ(drawn(), cloud_at(10, 20));
    c.pictures.dark_rows = mask_rows(c.pictures.dark);
    c.pictures.fog_rows = mask_rows(c.pictures.fog);
    EXPECT_EQ(drawn(), cloud_at(10, 20));
    c.pictures.dark_rows[3 * 64 + 20] = 0;
    EXPECT_EQ(drawn(), 0x123456U);
    c.pictures.dark_rows.pop_back();
    EXPECT_EQ(drawn(), cloud_at(10, 20));
}

// Both forms of the picture: a byte per pixel while it holds at most 256
// values, the values themselves beyond.
TEST(DrawTerrain, EveryPixelAtOddScales) {
    struct Row {
        const char* label;
        std::uint32_t (*value)(std::uint32_t i);
        bool wide;
    };
    const Row rows[] = {
        {"7000 values", [](std::uint32_t i) { return i % 3 == 0 ? kPaletteEntry | (i % 256) : i; },
         true},
        {"225 values",
         [](std::uint32_t i) { return i % 3 == 0 ? kPaletteEntry | (i % 128) : 0x300000 + i % 97; },
         false},
    };
    FramePalette palette{};
    for (std::uint32_t i = 0; i < 256; ++i)
        palette[i] = 0xA00000 + i;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        Picture plain{.width = 100, .height = 70, .pixels = {}};
        for (std::uint32_t i = 0; i < 100 * 70; ++i)
            plain.pixels.push_back(row.value(i));
        const TerrainPicture terrain = terrain_picture_of(plain);
        ASSERT_EQ(terrain.is_wide, row.wide);
        for (float s : {0.61F, 1.0F, 2.19F}) {
            SCOPED_TRACE(s);
            Canvas canvas = make_canvas(130, 90);
            const View view{.scale = s, .x = -7.4F, .y = 3.2F};
            draw_terrain(canvas, ViewRect{0, 0, 130, 90, 600}, view, palette, terrain);
            for (std::uint32_t r = 0; r < 90; ++r) {
                for (std::uint32_t col = 0; col < 130; ++col) {
                    const auto mx = static_cast<std::int32_t>(
                        std::floor((static_cast<float>(col) + 0.5F) / s + view.x));
                    const auto my = static_cast<std::int32_t>(
                        std::floor((static_cast<float>(r) + 0.5F) / s + view.y));
                    std::uint32_t want = kOffMapColour;
                    if (mx >= 0 && my >= 0 && mx < 100 && my < 70) {
                        const std::uint32_t v =
                            plain.pixels[static_cast<std::size_t>(mx + 100 * my)];
                        want = (v & kPaletteEntry) != 0 ? palette[v & 0xFF] : v;
                    }
                    ASSERT_EQ(canvas.pixels[col + r * 130], want) << col << "," << r;
                }
            }
        }
    }
}

// A fog layer kept from frame to frame draws what working the fog out afresh
// draws, on the frame its inputs change, the frame after (when it is worked
// out again) and every frame on, whatever changed: the camera, the scale,
// sight, the fog codes, the palette, the masks, the cloud, the view's size.
TEST(DrawFog, KeptLayerDrawsAsFoggingAfresh) {
    FogCase c;
    c.pictures.cloud.pixels[5] = kPaletteEntry | 9U;
    c.pictures.cloud.pixels[130] = std::nullopt;
    c.pictures.dark[6] =
        MaskImage{.bits = std::vector<std::uint8_t>(8 * 64, 0x5A), .width = 64, .height = 64};
    c.pictures.fog[7] =
        MaskImage{.bits = std::vector<std::uint8_t>(8 * 64, 0xC3), .width = 64, .height = 64};
    c.pictures.dark_rows = mask_rows(c.pictures.dark);
    c.pictures.fog_rows = mask_rows(c.pictures.fog);
    for (std::size_t i = 0; i < c.dark.size(); ++i) {
        c.dark[i] = static_cast<std::uint8_t>(i % 4 == 0 ? 0 : 3 + i % 5);
        c.fog[i] = static_cast<std::uint8_t>(i % 3 == 0 ? 5 : 7 + i % 2);
    }
    FogLayer kept;
    struct Step {
        const char* label;
        std::function<void(FogCase&)> change;
        View view{.scale = 0.25F, .x = -7.4F, .y = 3.2F};
        std::uint32_t palette_base = 0xA00000;
        std::uint32_t width = 130;
    };
    const View moved{.scale = 0.25F, .x = 30.0F, .y = 51.0F};
    const View straight{.scale = 1.0F, .x = 30.0F, .y = 51.0F};
    const View enlarged{.scale = 1.7F, .x = 30.0F, .y = 51.0F};
    const std::vector<Step> steps{
        {"first", [](FogCase&) {}},
        {"palette cycled", [](FogCase&) {}, View{.scale = 0.25F, .x = -7.4F, .y = 3.2F}, 0xB00000},
        {"camera moved", [](FogCase&) {}, moved},
        {"a cell seen", [](FogCase& f) { f.dark[5] = 4; }, moved},
        {"a cell out of sight", [](FogCase& f) { f.fog[9] = 5; }, moved},
        {"fewer codes", [](FogCase& f) { f.fog.resize(10); }, moved},
        {"mask row changed", [](FogCase& f) { f.pictures.dark_rows[6 * 64 + 3] ^= 0xF0F0; }, moved},
        {"cloud changed", [](FogCase& f) { f.pictures.cloud.pixels[64] = kPaletteEntry | 4U; },
         moved},
        {"straight", [](FogCase&) {}, straight},
        {"enlarged", [](FogCase&) {}, enlarged, 0xB00000},
        {"narrower view", [](FogCase&) {}, enlarged, 0xB00000, 70},
    };
    Canvas under = make_canvas(130, 90);
    for (std::size_t i = 0; i < under.pixels.size(); ++i)
        under.pixels[i] = 0x200000 + static_cast<std::uint32_t>(i);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.label);
        step.change(c);
        FramePalette palette{};
        for (std::uint32_t i = 0; i < 256; ++i)
            palette[i] = step.palette_base + i;
        const ViewRect rect{0, 0, step.width, 90, 600};
        Canvas fresh = under;
        draw_fog(fresh, rect, step.view, palette, c.cells(), c.pictures);
        for (const char* frame : {"changed", "worked out again", "laid again"}) {
            SCOPED_TRACE(frame);
            Canvas canvas = under;
            draw_fog(canvas, rect, step.view, palette, c.cells(), c.pictures, &kept);
            EXPECT_EQ(canvas.pixels, fresh.pixels);
        }
    }
}

// A kept layer laid frame after frame under a palette that steps draws what
// fogging afresh draws: a step of a few entries the cloud uses, of one it
// does not, of every entry at once, and back.
TEST(DrawFog, KeptLayerFollowsEveryPaletteStep) {
    FogCase c;
    for (std::size_t i = 0; i < c.pictures.cloud.pixels.size(); i += 3)
        c.pictures.cloud.pixels[i] = kPaletteEntry | static_cast<std::uint32_t>(i % 7);
    for (std::size_t i = 0; i < c.dark.size(); ++i) {
        c.dark[i] = static_cast<std::uint8_t>(i % 4 == 0 ? 0 : 3);
        c.fog[i] = static_cast<std::uint8_t>(i % 3 == 0 ? 5 : 7);
    }
    FramePalette base{};
    for (std::uint32_t i = 0; i < 256; ++i)
        base[i] = 0xA00000 + i;
    auto with = [&](std::initializer_list<std::pair<std::size_t, std::uint32_t>> changes) {
        FramePalette p = base;
        for (const auto& [entry, colour] : changes)
            p[entry] = colour;
        return p;
    };
    FramePalette every{};
    for (std::uint32_t i = 0; i < 256; ++i)
        every[i] = 0x300000 + 3 * i;
    const std::vector<std::pair<const char*, FramePalette>> steps{
        {"noted", base},
        {"built", base},
        {"one entry in use", with({{2, 0x0000FF}})},
        {"two more", with({{2, 0x0000FF}, {4, 0x00FF00}, {6, 0xFF0000}})},
        {"one not in use", with({{2, 0x0000FF}, {4, 0x00FF00}, {6, 0xFF0000}, {200, 0x123456}})},
        {"every entry", every},
        {"back", base},
        {"most of the cloud", with({{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}})},
    };
    const ViewRect rect{0, 0, 130, 90, 600};
    const View view{.scale = 0.5F, .x = -7.4F, .y = 3.2F};
    Canvas under = make_canvas(130, 90);
    for (std::size_t i = 0; i < under.pixels.size(); ++i)
        under.pixels[i] = 0x200000 + static_cast<std::uint32_t>(i);
    FogLayer kept;
    for (std::size_t k = 0; k < steps.size(); ++k) {
        const auto& [label, palette] = steps[k];
        SCOPED_TRACE(label);
        Canvas fresh = under;
        draw_fog(fresh, rect, view, palette, c.cells(), c.pictures);
        Canvas canvas = under;
        draw_fog(canvas, rect, view, palette, c.cells(), c.pictures, &kept);
        EXPECT_EQ(kept.built, k > 0);
        EXPECT_EQ(canvas.pixels, fresh.pixels);
    }
}

// A sample kept from frame to frame draws what reading the picture afresh
// draws, in both forms of the picture, whatever changed between two frames:
// the camera, the scale, the palette, the fog to come, the view's size, the
// picture (its version with it).
TEST(DrawTerrain, KeptSampleDrawsAsReadingAfresh) {
    FogCase fog;
    for (std::size_t i = 0; i < fog.dark.size(); ++i)
        fog.dark[i] = static_cast<std::uint8_t>(i % 3 == 0 ? 0 : 1 + i % 15);
    const FogCells cells = fog.cells();
    struct Form {
        const char* label;
        bool wide;
        // How many palette entries and colours the picture holds: few enough,
        // and the kept spans resolve the pixels two by two.
        std::uint32_t entries;
        std::uint32_t plain_colours;
        // Pixels that go alike one after the other.
        std::uint32_t alike;
    };
    for (const Form& form :
         {Form{"indexed", false, 200, 50, 1}, Form{"few indices", false, 9, 20, 5},
          Form{"wide", true, 200, 7000, 1}}) {
        SCOPED_TRACE(form.label);
        const bool wide = form.wide;
        auto picture = [&form](std::uint32_t seed) {
            Picture plain = terrain_of(4, 4);
            for (std::size_t i = 0; i < plain.pixels.size(); ++i) {
                const auto n = static_cast<std::uint32_t>(i) / form.alike + seed;
                plain.pixels[i] = n % 3 == 0 ? kPaletteEntry | (n % form.entries)
                                             : 0x300000 + n % form.plain_colours;
            }
            return terrain_picture_of(plain);
        };
        TerrainPicture terrain = picture(1);
        ASSERT_EQ(terrain.is_wide, wide);
        TerrainSample sample;
        std::uint64_t version = 0;
        struct Step {
            const char* label;
            View view;
            std::uint32_t palette_base = 0xA00000;
            bool fogged = false;
            std::uint32_t width = 130;
            std::uint32_t new_picture = 0; // the seed of a new picture, or none
        };
        const std::vector<Step> steps{
            {"first", View{.scale = 0.25F, .x = -7.4F, .y = 3.2F}},
            {"again", View{.scale = 0.25F, .x = -7.4F, .y = 3.2F}},
            {"palette cycled", View{.scale = 0.25F, .x = -7.4F, .y = 3.2F}, 0xB00000},
            {"fog to come", View{.scale = 0.25F, .x = -7.4F, .y = 3.2F}, 0xB00000, true},
            {"camera moved", View{.scale = 0.25F, .x = 40.0F, .y = 3.2F}, 0xB00000, true},
            {"camera moved down", View{.scale = 0.25F, .x = 40.0F, .y = 91.0F}},
            {"picture redrawn", View{.scale = 0.25F, .x = 40.0F, .y = 91.0F}, 0xA00000, false, 130,
             2},
            {"enlarged", View{.scale = 2.19F, .x = 40.0F, .y = 91.0F}},
            {"straight", View{.scale = 1.0F, .x = 40.0F, .y = 91.0F}},
            {"shrunk again", View{.scale = 0.61F, .x = 40.0F, .y = 91.0F}, 0xA00000, true},
            {"narrower view", View{.scale = 0.61F, .x = 40.0F, .y = 91.0F}, 0xA00000, true, 70},
            {"picture redrawn again", View{.scale = 0.61F, .x = 40.0F, .y = 91.0F}, 0xA00000, true,
             70, 3},
        };
        for (const Step& step : steps) {
            SCOPED_TRACE(step.label);
            if (step.new_picture != 0) {
                terrain = picture(step.new_picture);
                ++version;
            }
            FramePalette palette{};
            for (std::uint32_t i = 0; i < 256; ++i)
                palette[i] = step.palette_base + i;
            const ViewRect rect{0, 0, step.width, 90, 600};
            Canvas kept = make_canvas(130, 90);
            Canvas fresh = make_canvas(130, 90);
            const FogCells* after = step.fogged ? &cells : nullptr;
            draw_terrain(kept, rect, step.view, palette, terrain, after,
                         KeptTerrain{&sample, version});
            draw_terrain(fresh, rect, step.view, palette, terrain, after);
            EXPECT_EQ(kept.pixels, fresh.pixels);
        }
        // Redrawn in place, the sample stands for the picture until the
        // version changes.
        const View view{.scale = 0.61F, .x = 40.0F, .y = 91.0F};
        const ViewRect rect{0, 0, 70, 90, 600};
        for (std::uint8_t& i : terrain.indices)
            i = static_cast<std::uint8_t>((i + 1U) % terrain.values.size());
        for (std::uint32_t& v : terrain.wide)
            v ^= 0x010101U;
        Canvas kept = make_canvas(130, 90);
        Canvas fresh = make_canvas(130, 90);
        draw_terrain(kept, rect, view, FramePalette{}, terrain, nullptr,
                     KeptTerrain{&sample, version});
        draw_terrain(fresh, rect, view, FramePalette{}, terrain);
        EXPECT_NE(kept.pixels, fresh.pixels);
        draw_terrain(kept, rect, view, FramePalette{}, terrain, nullptr,
                     KeptTerrain{&sample, version + 1});
        EXPECT_EQ(kept.pixels, fresh.pixels);
    }
}

// The terrain drawn on a 200x150 canvas whose every pixel is marked apart,
// told the fog to come, then the fog itself when one is given.
Canvas terrain_over_marked(const ViewRect& rect, const View& view, const FramePalette& palette,
                           const TerrainPicture& terrain, const FogCells* fog_after,
                           const FogCells* fog, const FogPictures& pictures) {
    Canvas canvas = make_canvas(200, 150);
    for (std::size_t i = 0; i < canvas.pixels.size(); ++i)
        canvas.pixels[i] = 0x5A0000 + static_cast<std::uint32_t>(i);
    draw_terrain(canvas, rect, view, palette, terrain, fog_after);
    if (fog) draw_fog(canvas, rect, view, palette, *fog, pictures);
    return canvas;
}

// With the fog's mask rows, the terrain also leaves out each cell's stretch
// of a row that the masks cover; terrain and fog together draw as before,
// at any scale, with masks covering whole rows, halves and odd columns.
TEST(DrawTerrain, LeavesWhatTheMasksCoverToTheFog) {
    FogCase c;
    auto rows_mask = [](std::uint8_t top_rows, std::uint8_t pattern) {
        MaskImage m = mask_of(false);
        for (std::size_t row = 0; row < 64; ++row)
            for (std::size_t b = 0; b < 8; ++b)
                m.bits[row * 8 + b] = row < top_rows ? 0xFF : pattern;
        return m;
    };
    c.pictures.dark[6] = rows_mask(20, 0x0F);
    c.pictures.fog[7] = rows_mask(40, 0x00);
    c.pictures.fog[8] = rows_mask(0, 0x5A);
    c.pictures.dark_rows = mask_rows(c.pictures.dark);
    c.pictures.fog_rows = mask_rows(c.pictures.fog);
    for (std::size_t i = 0; i < c.dark.size(); ++i) {
        c.dark[i] = static_cast<std::uint8_t>(i % 5 == 0 ? 0 : i % 5 == 1 ? 3 : i % 2 == 0 ? 6 : 1);
        c.fog[i] = static_cast<std::uint8_t>(i % 3 == 0 ? 7 : i % 3 == 1 ? 8 : 5 + i % 2 * 4);
    }
    c.fog.pop_back(); // the last cell's fog code beyond the grid reads 15
    Picture plain = terrain_of(4, 4);
    for (std::size_t i = 0; i < plain.pixels.size(); ++i)
        plain.pixels[i] = i % 5 == 0 ? kPaletteEntry | (i % 256) : static_cast<std::uint32_t>(i);
    const TerrainPicture terrain = terrain_picture_of(plain);
    FramePalette palette{};
    for (std::uint32_t i = 0; i < 256; ++i)
        palette[i] = 0xA00000 + i;
    const FogCells cells = c.cells();
    const FogCells masked = with_mask_rows(cells, c.pictures);
    ASSERT_FALSE(masked.dark_rows.empty());
    for (float s : {0.61F, 1.0F, 1.37F, 2.0F}) {
        SCOPED_TRACE(s);
        const View view{.scale = s, .x = -20.3F, .y = 7.6F};
        const ViewRect rect{3, 2, 190, 140, 600};
        auto drawn = [&](const FogCells* fog_after, bool with_fog) {
            return terrain_over_marked(rect, view, palette, terrain, fog_after,
                                       with_fog ? &cells : nullptr, c.pictures);
        };
        EXPECT_EQ(drawn(&masked, true).pixels, drawn(nullptr, true).pixels);
        // What is left out is only ever what the fog then covers, and some
        // of a seen cell is left out.
        const Canvas left = drawn(&masked, false);
        const Canvas fogged = drawn(&masked, true);
        const Canvas unseen_only = drawn(&cells, false);
        std::size_t covered = 0;
        for (std::size_t at = 0; at < left.pixels.size(); ++at) {
            if (left.pixels[at] == unseen_only.pixels[at]) continue;
            ASSERT_EQ(left.pixels[at], 0x5A0000 + at) << at;
            ASSERT_NE(fogged.pixels[at], left.pixels[at]) << at;
            ++covered;
        }
        EXPECT_GT(covered, 0U);
        // Pictures without their rows leave out no more than the unseen
        // cells.
        FogPictures bare = c.pictures;
        bare.fog_rows.clear();
        EXPECT_TRUE(with_mask_rows(cells, bare).dark_rows.empty());
    }
}

// Given the fog to come, the terrain leaves out the cells never seen, and
// terrain and fog together draw what they draw without it.
TEST(DrawTerrain, LeavesTheUnseenCellsToTheFog) {
    FogCase c;
    for (std::size_t i = 0; i < c.dark.size(); ++i) {
        c.dark[i] = static_cast<std::uint8_t>(i % 3 == 0 ? 0 : (i * 7) % 17);
        c.fog[i] = static_cast<std::uint8_t>((i * 5) % 16);
    }
    c.dark.pop_back(); // the last cell beyond the grid reads 15
    Picture plain = terrain_of(4, 4);
    for (std::size_t i = 0; i < plain.pixels.size(); ++i)
        plain.pixels[i] = i % 5 == 0 ? kPaletteEntry | (i % 256) : static_cast<std::uint32_t>(i);
    const TerrainPicture terrain = terrain_picture_of(plain);
    FramePalette palette{};
    for (std::uint32_t i = 0; i < 256; ++i)
        palette[i] = 0xA00000 + i;
    const FogCells cells = c.cells();
    for (float s : {0.61F, 1.0F, 1.37F}) {
        SCOPED_TRACE(s);
        const View view{.scale = s, .x = -20.3F, .y = 7.6F};
        const ViewRect rect{3, 2, 190, 140, 600};
        auto drawn = [&](const FogCells* fog_after, bool with_fog) {
            return terrain_over_marked(rect, view, palette, terrain, fog_after,
                                       with_fog ? &cells : nullptr, c.pictures);
        };
        EXPECT_EQ(drawn(&cells, true).pixels, drawn(nullptr, true).pixels);
        const Canvas left = drawn(&cells, false);
        const Canvas full = drawn(nullptr, false);
        std::size_t kept = 0;
        for (std::uint32_t r = 0; r < 140; ++r) {
            for (std::uint32_t col = 0; col < 190; ++col) {
                const auto mx = static_cast<std::int32_t>(
                    std::floor((static_cast<float>(col) + 0.5F) / s + view.x));
                const auto my = static_cast<std::int32_t>(
                    std::floor((static_cast<float>(r) + 0.5F) / s + view.y));
                const std::size_t at = (col + 3) + (r + 2) * 200;
                const bool on_map = mx >= 0 && my >= 0 && mx < 256 && my < 256;
                const std::size_t cell = on_map ? std::size_t((mx >> 6) + 4 * (my >> 6)) : 0;
                if (on_map && cell < c.dark.size() && c.dark[cell] == 0) {
                    ASSERT_EQ(left.pixels[at], 0x5A0000 + at) << col << "," << r;
                    ++kept;
                } else {
                    ASSERT_EQ(left.pixels[at], full.pixels[at]) << col << "," << r;
                }
            }
        }
        EXPECT_GT(kept, 0U);
    }
}

} // namespace
} // namespace saltmarch
