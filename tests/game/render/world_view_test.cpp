// The renderer end to end on the synthetic world's large mission: the map
// view, the overview, and picking on the pictures as they are drawn.

#include "formats/files.hpp"
#include "game/assets/fog_pictures.hpp"
#include "game/render/canvas.hpp"
#include "game/render/game_frame.hpp"
#include "game/render/overview.hpp"
#include "game/render/selection_frames.hpp"
#include "game/render/view.hpp"
#include "game/render/view_pictures.hpp"
#include "game/scene/picking.hpp"
#include "game/scene/sight.hpp"
#include "tests/support/determinism.hpp"
#include "tests/support/png_writer.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/world/synthetic_game.hpp"
#include "tests/support/world_view.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace saltmarch {
namespace {

using Large = test::LargeWorld;

Large& large() {
    return test::large_world();
}

std::uint32_t resolved(std::uint32_t value, const FramePalette& palette) {
    return (value & kPaletteEntry) != 0 ? palette[value & 0xFF] : value;
}

TEST(WorldView, TerrainObjectsAndFog) {
    Large& w = large();
    ASSERT_TRUE(w.scene.map.fog);
    ASSERT_TRUE(w.scene.has_human());
    Canvas canvas = make_canvas(800, 600);
    const ViewRect rect{0, 0, 592, 600, 600};
    View view{.scale = 1.0F};
    const Object* own = nullptr;
    for (const Object& o : w.scene.objects) {
        if (o.ship && w.scene.is_human(o.owner)) {
            own = &o;
            break;
        }
    }
    ASSERT_NE(own, nullptr);
    view.x = own->x - 296.0F;
    view.y = own->y - 300.0F;
    clamp_camera(view, rect, w.scene.width() * 64, w.scene.height() * 64);
    test::draw_world_view(canvas, rect, view, w.colours, w.scene, w.view, &w.pictures, 0);

    std::size_t terrain = 0;
    std::size_t cloud = 0;
    std::size_t other = 0;
    for (std::uint32_t r = 0; r < 600; ++r) {
        for (std::uint32_t c = 0; c < 592; ++c) {
            const auto mx =
                static_cast<std::int32_t>(std::floor(static_cast<float>(c) + 0.5F + view.x));
            const auto my =
                static_cast<std::int32_t>(std::floor(static_cast<float>(r) + 0.5F + view.y));
            const std::uint32_t got = canvas.pixels[c + r * 800];
            const std::size_t cell = std::size_t(my >> 6) * w.scene.width() + (mx >> 6);
            const std::uint32_t ground =
                resolved(w.view.terrain_picture.value(static_cast<std::uint32_t>(mx),
                                                      static_cast<std::uint32_t>(my)),
                         w.colours.palette);
            if (w.view.fog_edges.seen[cell] == 0) {
                // Unexplored: the cloud picture, 2 × 2 cells, repeated.
                const Image& sky = w.pictures.cloud;
                const auto& p =
                    sky.pixels[std::size_t((my & 63) + 64 * ((my >> 6) % 2)) * sky.width +
                               (mx & 63) + 64 * ((mx >> 6) % 2)];
                ASSERT_EQ(got, p ? resolved(*p, w.colours.palette) : 0U) << c << "," << r;
                ++cloud;
            } else if (got == ground) {
                ++terrain;
            } else {
                ++other;
            }
        }
    }
    EXPECT_GT(terrain, 10000U);
    EXPECT_GT(other, 100U); // ships and buildings, and fog edges
    EXPECT_GT(cloud + terrain, 0U);
    // Nothing right of the view.
    EXPECT_EQ(canvas.pixels[700 + 300 * 800], 0U);
}

// The large map's tiles bring fewer than 257 values: its terrain picture
// holds a byte a pixel.
TEST(WorldView, TerrainPictureHoldsAByteAPixel) {
    const TerrainPicture& terrain = large().view.terrain_picture;
    EXPECT_FALSE(terrain.is_wide);
    EXPECT_TRUE(terrain.wide.empty());
    EXPECT_EQ(terrain.width, large().scene.width() * 64);
    EXPECT_EQ(terrain.indices.size(), std::size_t{terrain.width} * terrain.height);
    EXPECT_GT(terrain.values.size(), 1U);
}

TEST(WorldView, OverviewShowsOwnShipsCloudAndCamera) {
    Large& w = large();
    Canvas canvas = make_canvas(800, 600);
    const ViewRect rect{0, 0, 592, 600, 600};
    View view{.scale = 1.0F, .x = 640.0F, .y = 1280.0F};
    const float f = 1.0F;
    const OverviewRect overview{0, 0, 0, 0, 592, 600, f};
    draw_overview(canvas, overview, w.scene, w.overview(), view, rect, w.colours.palette);
    // The camera rectangle: left 80, top 160, 74 × 75 pixels, dashed.
    EXPECT_EQ(canvas.pixels[81 + 160 * 800], kCameraRectColour);
    EXPECT_EQ(canvas.pixels[80 + 160 * 800] == kCameraRectColour, false);
    EXPECT_EQ(canvas.pixels[80 + 161 * 800], kCameraRectColour);
    EXPECT_EQ(canvas.pixels[153 + 160 * 800], kCameraRectColour);
    // Every unexplored cell is cloud.
    const Image& small = *w.pictures.small_cloud;
    for (std::uint32_t cy = 0; cy < 75 && cy < w.scene.height(); ++cy) {
        for (std::uint32_t cx = 0; cx < 74; ++cx) {
            if (w.view.fog_edges.seen[cy * w.scene.width() + cx] != 0) continue;
            const std::uint32_t x = cx * 8 + 3;
            const std::uint32_t y = cy * 8 + 3;
            if (x >= 75 && x <= 155 && y >= 155 && y <= 240) continue;
            const auto& p = small.pixels[(y % small.height) * small.width + x % small.width];
            ASSERT_EQ(canvas.pixels[x + y * 800], p ? resolved(*p, w.colours.palette) : 0U)
                << cx << "," << cy;
        }
    }
    // Each of the human side's ships shows its marker somewhere in its cell.
    const Image& sheet = w.pictures.marker_sheets->first;
    std::size_t shown = 0;
    for (const Object& o : w.scene.objects) {
        if (!o.ship || !w.scene.is_human(o.owner)) continue;
        auto [nation, player] = *o.owner;
        const std::uint32_t row = nation == 4 ? 16 : player + 4 * nation;
        const auto& p = sheet.pixels[(row * sheet.width + 4) * sheet.width + 4];
        ASSERT_TRUE(p);
        const auto x = static_cast<std::uint32_t>(std::floor(o.x / 64.0F)) * 8 + 4;
        const auto y = static_cast<std::uint32_t>(std::floor(o.y / 64.0F)) * 8 + 4;
        if (x >= 592 || y >= 600) continue;
        // A later marker may cover it; most stay.
        shown += canvas.pixels[x + y * 800] == resolved(*p, w.colours.palette) ? 1 : 0;
    }
    EXPECT_GT(shown, 0U);
}

TEST(WorldView, PickingFindsEveryShipAndBuildingOnItsPicture) {
    Large& w = large();
    std::size_t tried = 0;
    std::map<ObjectId, ObjectId> misses;
    for (const Object& o : w.scene.objects) {
        if (!o.ship && !is_building_like(o)) continue;
        if (!is_object_visible(w.scene, o)) continue;
        ++tried;
        auto found = object_at(w.scene, o.x, o.y, 0);
        if (found != o.id) misses[o.id] = found.value_or(no_object);
    }
    EXPECT_GT(tried, 100U);
    EXPECT_TRUE(misses.empty()) << misses.size() << " of " << tried << " missed, first "
                                << misses.begin()->first.value << " -> "
                                << misses.begin()->second.value;

    // A ship's transparent corner finds what lies beneath, as without the ship.
    for (std::size_t i = 0; i < w.scene.objects.size(); ++i) {
        const Object& o = w.scene.objects[i];
        if (!o.ship) continue;
        Frame frame = animation_frame(o, 0);
        ASSERT_FALSE(frame.empty());
        const FramePart& part = frame.front();
        const Image& image = *part.image;
        ASSERT_FALSE(image.pixels[0]);
        const float x = static_cast<float>(test::part_start(part.dx, o.x, image.width));
        const float y = static_cast<float>(test::part_start(part.dy, o.y, image.height));
        auto beneath = object_at(w.scene, x, y, 0);
        EXPECT_NE(beneath, o.id);
        Scene without = w.scene;
        without.objects.erase(without.objects.begin() + static_cast<std::ptrdiff_t>(i));
        EXPECT_EQ(beneath, object_at(without, x, y, 0));
        break;
    }
}

} // namespace
} // namespace saltmarch

namespace saltmarch {
namespace {

// The composed frame written as PNG and read back by Pillow: the camera
// rectangle of the overview is where the view is, dashed as drawn.
TEST(WorldView, PillowFindsTheCameraRectangleInTheFrame) {
    Large& w = large();
    Canvas canvas = make_canvas(800, 600);
    const ViewRect rect{0, 0, 592, 600, 600};
    View view{.scale = 1.0F, .x = 2048.0F, .y = 1024.0F};
    clamp_camera(view, rect, w.scene.width() * 64, w.scene.height() * 64);
    test::draw_world_view(canvas, rect, view, w.colours, w.scene, w.view, &w.pictures, 0);
    const float f = 192.0F / static_cast<float>(w.view.small_picture.width);
    const OverviewRect overview{0, 0, 600, 8, 192, 192, f};
    draw_overview(canvas, overview, w.scene, w.overview(), view, rect, w.colours.palette);
    test::TempDir dir;
    ASSERT_TRUE(test::write_png(dir / "frame.png", canvas.width, canvas.height, canvas.pixels));
    const std::string command = fmt::format(
        "/usr/bin/python3 '{}/tests/game/render/data/pillow_frame.py' '{}' {:06X} 600 8 792 200 "
        "> '{}'",
        SALTMARCH_SOURCE_DIR, (dir / "frame.png").string(), kCameraRectColour,
        (dir / "box.txt").string());
    ASSERT_EQ(std::system(command.c_str()), 0) << "needs Debian's python3-pil";
    const auto text = read_file(dir / "box.txt");
    ASSERT_TRUE(text);
    const std::string box(text->begin(), text->end());
    // g = f / 8 canvas pixels per map pixel: 2048 × 0.0234375 = 48, 1024 × g = 24;
    // 592 / 42.67 = 13.875 → 14 wide, 600 × g = 14.06 → 14 high.
    const auto g = f / 8.0F;
    const auto left = 600 + static_cast<int>(std::round(view.x * g));
    const auto top = 8 + static_cast<int>(std::round(view.y * g));
    const auto wide = static_cast<int>(std::round(g * 592.0F));
    const auto high = static_cast<int>(std::round(g * 600.0F));
    // Pixels drawn: the dashes of the two rows and the two columns.
    std::size_t count = 0;
    for (int n = 0; n < wide; ++n)
        count += n % 3 != 0 ? 2 : 0;
    for (int n = 0; n < high; ++n)
        count += (n % 3 != 0 ? 1 : 0) + (n % 3 != 2 ? 1 : 0);
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    std::size_t found = 0;
    ASSERT_EQ(std::sscanf(box.c_str(), "%d %d %d %d %zu", &x0, &y0, &x1, &y1, &found), 5) << box;
    EXPECT_EQ(x0, left);
    EXPECT_EQ(y0, top);
    EXPECT_EQ(x1, left + wide);
    EXPECT_EQ(y1, top + high);
    // Corners are shared by a row and a column: at most the sum, and close to it.
    EXPECT_LE(found, count);
    EXPECT_GE(found + 4, count);
}

} // namespace
} // namespace saltmarch

namespace saltmarch {
namespace {

// The world's frame pictures: every ship and building of the large mission
// has one, centred on the ship, drawn with its bar.
TEST(WorldView, SelectionFramesFromTheWorldsPictures) {
    Large& w = large();
    Canvas canvas = make_canvas(800, 600);
    const ViewRect rect{0, 0, 592, 600, 600};
    std::size_t drawn = 0;
    for (const Object& o : w.scene.objects) {
        if (!o.ship && !std::holds_alternative<ObjectKind::Building>(o.kind.value)) continue;
        View view{.scale = 1.0F, .x = o.x - 296.0F, .y = o.y - 300.0F};
        ASSERT_TRUE(draw_selection_frame(canvas, rect, view, w.colours, w.sprites.pictures,
                                         w.game.data, o, 0, 3, true))
            << o.id;
        ++drawn;
    }
    EXPECT_GT(drawn, 300U);
    // The slot's ship picture comes from the interface archive.
    auto slot = load_image(w.game.data, w.game.data.controlg, "COBJ_SSLOT_02", std::nullopt, false);
    ASSERT_TRUE(slot && *slot);
    EXPECT_EQ((*slot)->width, 43U);
}

} // namespace
} // namespace saltmarch

namespace saltmarch {
namespace {

TEST(ViewPictures, LoadedWithTheViewFromItsMission) {
    Large& w = large();
    // The large mission's N_CLOUD names cloud 1; two_sides has none: cloud 0.
    ASSERT_NE(w.view.pictures.fog, nullptr);
    EXPECT_EQ(w.view.pictures.fog->cloud.width, 128U);
    EXPECT_EQ(w.view.pictures.fog->cloud.height, 128U);
    ASSERT_TRUE(w.view.pictures.fog->small_cloud);
    EXPECT_EQ(w.view.pictures.fog->small_cloud->height, 16U);
    ASSERT_NE(w.view.pictures.order_markers, nullptr);
    EXPECT_EQ(w.view.pictures.order_markers->size(), order_marker_names.size());
    SpriteTables sprites;
    const Scene two = test::world_scene(w.game, sprites, "two_sides");
    const auto view = make_view(two, w.game.data, sprites);
    ASSERT_TRUE(view);
    ASSERT_NE(view->pictures.fog, nullptr);
    EXPECT_EQ(view->pictures.fog->cloud.height, 64U);
    // A scene whose mission no longer opens draws no fog; its markers load.
    Scene renamed = two;
    renamed.mission.mission = "no_such_mission";
    const auto lost = make_view(renamed, w.game.data, sprites);
    ASSERT_TRUE(lost);
    EXPECT_EQ(lost->pictures.fog, nullptr);
    EXPECT_EQ(lost->pictures.order_markers->size(), order_marker_names.size());
}

TEST(ViewPictures, LoadedBesideTheViewOrNone) {
    Large& w = large();
    const ViewPictures pictures = load_view_pictures(w.game.data, w.game.open("large"));
    ASSERT_NE(pictures.fog, nullptr);
    EXPECT_EQ(pictures.fog->cloud.width, 128U);
    ASSERT_NE(pictures.order_markers, nullptr);
    EXPECT_EQ(pictures.order_markers->size(), order_marker_names.size());
    // Without the masks the mission has no fog pictures, and markers still.
    const test::SyntheticGame bare(test::WorldOptions{.left_out = {"b_FOG03"}});
    const ViewPictures without = load_view_pictures(bare.data, bare.open("large"));
    EXPECT_EQ(without.fog, nullptr);
    EXPECT_EQ(without.order_markers->size(), order_marker_names.size());
}

} // namespace
} // namespace saltmarch
