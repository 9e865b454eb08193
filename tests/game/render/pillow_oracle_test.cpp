// Pillow's affine transform with nearest sampling at pixel centres is an
// independent account of where each picture pixel lands on the canvas.

#include "formats/files.hpp"
#include "game/assets/image.hpp"
#include "game/render/canvas.hpp"
#include "game/render/map_view.hpp"
#include "tests/support/temp_dir.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace saltmarch {
namespace {

// Compares the renderer's scaled drawing with Pillow's, pixel by pixel. The oracle builds a list
// of cases, writes each one's affine map to a text file and runs a Python script over it, then
// reads back a source picture and one expected canvas per case. The test draws that same source
// with draw_image_rect or draw_sprite and checks the result. The run must succeed first, since
// both the source and the expected canvases come from it.
constexpr std::uint32_t kSourceWidth = 23;
constexpr std::uint32_t kSourceHeight = 17;
constexpr std::uint32_t kCanvasWidth = 120;
constexpr std::uint32_t kCanvasHeight = 90;
// Source colours are packed with a zero top byte, so no picture pixel can equal this background.
constexpr std::uint32_t kUntouched = 0xFF000000;

struct Case {
    std::string name;
    float scale = 1.0F;
    float x = 0.0F; // draw_image_rect: canvas position; draw_sprite: camera
    float y = 0.0F;
    bool sprite = false;
    std::int32_t map_x = 0;
    std::int32_t map_y = 0;
};

// Near a sampling boundary float and double may round apart: such pixels
// are left out, so only clear cases are compared.
bool clear_of_ties(double q) {
    // Subtracting the floor keeps the fraction positive for negative coordinates too: -0.3 gives
    // 0.7.
    double f = q - std::floor(q);
    return f > 1e-3 && f < 1.0 - 1e-3;
}

struct Oracle {
    test::TempDir dir;
    Image source;
    std::vector<Case> cases;
    // Smaller than the canvas on all four sides, so a sprite drawn past the view's edge shows up
    // as a changed pixel.
    const ViewRect rect{.x = 5, .y = 4, .width = 100, .height = 80, .window_height = 600};

    Oracle() {
        const float scales[] = {0.25F, 0.61F, 1.37F, 2.19F, 3.71F, 4.0F};
        const float at[][2] = {{3.37F, 5.81F}, {-2.23F, -1.61F}, {20.41F, 15.73F}};
        for (float s : scales) {
            for (const auto& p : at) {
                // The name is also the stem of the expected file and the first field of a
                // space-separated line, so it must be unique and free of spaces.
                cases.push_back({fmt::format("rect_{}_{}", s, p[0]), s, p[0], p[1]});
                cases.push_back({fmt::format("sprite_{}_{}", s, p[0]), s, 14.0F + p[0] / 4.0F,
                                 9.0F + p[1] / 4.0F, true, 14, 9});
            }
        }
    }

    // The affine map from canvas pixel centres to source coordinates.
    std::array<double, 4> mapping(const Case& c) const {
        // For scale 4 and x 3.37, canvas column 10 has its centre at 10.5 and maps to 10.5 / 4 -
        // 3.37 / 4 = 1.78, which is source column 1.
        const double s = c.scale;
        if (!c.sprite) return {1.0 / s, -c.x / s, 1.0 / s, -c.y / s};
        const double rx = rect.x;
        const double ry = rect.y;
        // The camera counts in source pixels, so it is added after dividing by the scale. With
        // scale 4, camera x 14.8425 and map_x 14, canvas column 5 gives 0.5 / 4 + 0.8425 = 0.97,
        // source column 0.
        return {1.0 / s, -rx / s + c.x - c.map_x, 1.0 / s, -ry / s + c.y - c.map_y};
    }

    bool run() {
        std::ofstream lines(dir / "cases.txt");
        for (const Case& c : cases) {
            auto [a, cc, e, f] = mapping(c);
            // Seventeen significant digits carry a double through text unchanged, so the script
            // gets the same map that the tie check uses.
            lines << fmt::format("{} {} {} {:.17g} {:.17g} {:.17g} {:.17g}\n", c.name, kCanvasWidth,
                                 kCanvasHeight, a, cc, e, f);
        }
        // Closing flushes the cases to disk before the script reads them.
        lines.close();
        const std::string command = fmt::format(
            "/usr/bin/python3 '{}/tests/game/render/data/pillow_affine.py' '{}' {} {} < '{}'",
            SALTMARCH_SOURCE_DIR, dir.path().string(), kSourceWidth, kSourceHeight,
            (dir / "cases.txt").string());
        if (std::system(command.c_str()) != 0) return false;
        auto bytes = read_file(dir / "source.rgba");
        if (!bytes || bytes->size() != std::size_t{4} * kSourceWidth * kSourceHeight) return false;
        source = Image{.pixels = {}, .width = kSourceWidth, .height = kSourceHeight};
        for (std::size_t i = 0; i < bytes->size(); i += 4) {
            const auto& b = *bytes;
            // Only alpha 0 counts as transparent; any other alpha becomes a fully opaque colour.
            if (b[i + 3] == 0) {
                source.pixels.emplace_back(std::nullopt);
            } else {
                source.pixels.emplace_back((std::uint32_t{b[i]} << 16) |
                                           (std::uint32_t{b[i + 1]} << 8) | b[i + 2]);
            }
        }
        return true;
    }
};

TEST(PillowOracle, RectanglesAndSpritesLandWherePillowPutsThem) {
    Oracle oracle;
    ASSERT_TRUE(oracle.run()) << "needs Debian's python3-pil";
    for (const Case& c : oracle.cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas = make_canvas(kCanvasWidth, kCanvasHeight);
        canvas.pixels.assign(canvas.pixels.size(), kUntouched);
        MapColours colours{};
        if (c.sprite) {
            View view{.scale = c.scale, .x = c.x, .y = c.y};
            draw_sprite(canvas, oracle.rect, view, colours, oracle.source, c.map_x, c.map_y);
        } else {
            draw_image_rect(canvas, oracle.source, whole(oracle.source), c.x, c.y, c.scale);
        }
        auto expected = read_file(oracle.dir / (c.name + ".rgba"));
        ASSERT_TRUE(expected);
        ASSERT_EQ(expected->size(), canvas.pixels.size() * 4);
        auto [a, cc, e, f] = oracle.mapping(c);
        std::size_t compared = 0;
        std::size_t drawn = 0;
        for (std::uint32_t y = 0; y < kCanvasHeight; ++y) {
            for (std::uint32_t x = 0; x < kCanvasWidth; ++x) {
                const std::uint32_t ours = canvas.pixels[x + y * kCanvasWidth];
                const bool in_view = !c.sprite || (x >= oracle.rect.x && y >= oracle.rect.y &&
                                                   x < oracle.rect.x + oracle.rect.width &&
                                                   y < oracle.rect.y + oracle.rect.height);
                if (!in_view) {
                    // Checked before ties are skipped, because clipping does not depend on
                    // sampling: every pixel outside the view must keep the background.
                    ASSERT_EQ(ours, kUntouched) << x << "," << y;
                    continue;
                }
                if (!clear_of_ties(a * (x + 0.5) + cc) || !clear_of_ties(e * (y + 0.5) + f)) {
                    continue;
                }
                const std::uint8_t* p = expected->data() + 4 * (x + y * kCanvasWidth);
                const std::uint32_t theirs =
                    p[3] == 0 ? kUntouched
                              : (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
                ASSERT_EQ(ours, theirs) << x << "," << y;
                ++compared;
                drawn += theirs != kUntouched ? 1 : 0;
            }
        }
        // Without these two floors, a case could pass with nearly every pixel skipped or nothing
        // drawn.
        EXPECT_GT(compared, std::size_t{1000});
        // The floor is low because at scale 0.25 the 23 by 17 picture covers only about 6 by 4
        // canvas pixels, fewer where it starts off the canvas.
        EXPECT_GT(drawn, std::size_t{4});
    }
}

} // namespace
} // namespace saltmarch
