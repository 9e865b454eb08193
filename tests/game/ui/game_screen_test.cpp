// The whole game screen of the synthetic world's two_sides mission drawn
// into the frame buffer through `draw_game_frame`: pinned pictures at the
// sizes and layouts the game runs in, and Pillow's composite of the
// interface's backgrounds from the same bitmaps.

#include "formats/files.hpp"
#include "game/assets/fog_pictures.hpp"
#include "game/render/game_frame.hpp"
#include "game/render/screen_layout.hpp"
#include "game/render/view.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/sprites.hpp"
#include "game/ui/game_screen.hpp"
#include "game/ui/hotkeys.hpp"
#include "game/ui/ui.hpp"
#include "tests/support/determinism.hpp"
#include "tests/support/golden.hpp"
#include "tests/support/png_writer.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/tools.hpp"
#include "tests/support/world/synthetic_game.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>

namespace saltmarch {
namespace {

struct TwoSides {
    test::SyntheticGame game;
    SpriteTables sprites;
    Scene scene = test::world_scene(game, sprites, "two_sides");
    SceneView view = *make_view(scene, game.data, sprites);
    FogPictures fog = [this] {
        auto loaded = load_fog_pictures(game.data, game.open("two_sides"));
        if (!loaded) throw std::runtime_error(loaded.error().display());
        return std::move(*loaded);
    }();
    Ui ui = [this] {
        auto loaded = load_ui(game.data, '0');
        if (!loaded) throw std::runtime_error(loaded.error().joined());
        return std::move(*loaded);
    }();
    HotkeyTable keys{};
    SpriteCache cache{};
    MapColours colours{.palette = {},
                       .shades = make_shade_tables(game.data.palette),
                       .lighting = true,
                       .nearest = {}};
};

// A picture of the game's own size: a pattern no two places share, with a
// see-through rectangle.
Image designed(std::uint32_t w, std::uint32_t h, std::uint32_t seed, UiRect hole = {}) {
    Image image{.pixels = {}, .width = w, .height = h};
    for (std::uint32_t y = 0; y < h; ++y) {
        for (std::uint32_t x = 0; x < w; ++x) {
            const bool see_through =
                x >= hole.x && x < hole.x + hole.width && y >= hole.y && y < hole.y + hole.height;
            if (see_through)
                image.pixels.emplace_back(std::nullopt);
            else
                image.pixels.emplace_back(((seed * 53 + x) & 0xFF) << 16 | ((y * 3) & 0xFF) << 8 |
                                          ((x ^ y ^ seed * 29) & 0xFF));
        }
    }
    return image;
}

// The interface's large pictures at the game's sizes, so the layout is the
// game's; the synthetic archive's are too small for a frame.
void design(Ui& ui) {
    ui.view_hole = {10, 12, 570, 576};
    ui.lmap_hole = {8, 6, 192, 192};
    ui.game_field = designed(592, 600, 1, ui.view_hole);
    ui.game_field_fs = designed(800, 600, 2, {16, 8, 768, 552});
    ui.ctrlbar = designed(208, 600, 3, {4, 4, 200, 200});
    ui.lmap_back = designed(200, 200, 4, {4, 2, 192, 192});
    ui.obj_back = designed(202, 160, 5);
    ui.clear_defaults[0] = designed(208, 34, 6);
    ui.group.clear_back = designed(208, 194, 7);
    ui.group.group_back = designed(202, 160, 8);
    ui.money_back = designed(106, 73, 9);
    ui.rose_wind = designed(104, 73, 10);
    ui.medit = designed(485, 32, 11, {4, 4, 477, 24});
    ui.medit_fs = designed(693, 32, 12, {4, 4, 685, 24});
    ui.medit_hole = {4, 4, 477, 24};
    ui.money_anim.clear();
    ui.fish_anim.clear();
}

TwoSides& world() {
    static TwoSides w;
    static const bool ready = [] {
        design(w.ui);
        w.scene.combat.wind.strength = 0;
        return true;
    }();
    (void)ready;
    return w;
}

struct Shot {
    std::string name;
    std::uint32_t width = 800;
    std::uint32_t height = 600;
    bool full_field = false;
    bool radar = false;
    bool select = false;
};

struct Frame {
    Canvas canvas;
    ScreenLayout layout;
    GameFrameLayout frame_layout;
};

Frame draw_shot(const Shot& shot, const std::function<void(GameScreenInput&)>& adjust = {}) {
    TwoSides& w = world();
    View camera{};
    const ScreenHoles holes{.view_hole = {w.ui.view_hole.x, w.ui.view_hole.y, w.ui.view_hole.width,
                                          w.ui.view_hole.height},
                            .overview_hole = {w.ui.lmap_hole.x, w.ui.lmap_hole.y,
                                              w.ui.lmap_hole.width, w.ui.lmap_hole.height}};
    const MapExtent extent{.map_width = w.scene.width() * 64,
                           .map_height = w.scene.height() * 64,
                           .overview_width = w.view.small_picture.width,
                           .overview_height = w.view.small_picture.height,
                           .overview_origin = {}};
    Frame out;
    out.layout =
        screen_layout(holes, shot.width, shot.height, camera, extent, false, shot.full_field);
    const ViewRect rect = view_rect(out.layout);
    clamp_camera(camera, rect, extent.map_width, extent.map_height);
    out.frame_layout =
        GameFrameLayout{.map_view = rect,
                        .overview = OverviewRect{.first_column = 0,
                                                 .first_row = 0,
                                                 .x = out.layout.overview_x,
                                                 .y = out.layout.overview_y,
                                                 .width = out.layout.overview_width,
                                                 .height = out.layout.overview_height,
                                                 .scale = out.layout.overview_scale},
                        .overview_scale = out.layout.overview_scale};
    out.canvas = make_canvas(shot.width, shot.height);
    GameScreenInput input{.data = w.game.data,
                          .scene = w.scene,
                          .scene_view = w.view,
                          .view = camera,
                          .ui = w.ui,
                          .font = w.ui.system_fonts.at(0),
                          .keys = w.keys,
                          .sprites = w.cache,
                          .fog_pictures = &w.fog};
    input.now_ms = 1234;
    std::vector<ObjectId> others;
    if (shot.select) {
        for (const Object& o : w.scene.objects) {
            if (!o.ship || !w.scene.is_human(o.owner)) continue;
            if (!input.selected)
                input.selected = o.id;
            else
                others.push_back(o.id);
        }
        input.selection = others;
    }
    if (shot.radar) {
        input.radar_view = RadarView{.rect = ViewRect{out.layout.overview_x, out.layout.overview_y,
                                                      out.layout.overview_width,
                                                      out.layout.overview_height, shot.height},
                                     .view = View{.scale = 0.25F, .x = camera.x, .y = camera.y}};
    }
    if (adjust) adjust(input);
    const GameFrame frame{.data = w.game.data,
                          .scene = w.scene,
                          .view = camera,
                          .layout = out.frame_layout,
                          .overview =
                              OverviewSources{w.view.small_picture,
                                              FogCells{w.scene.width(), w.scene.height(),
                                                       w.view.fog_edges.seen, w.view.fog_edges.now},
                                              &w.fog},
                          .radar = shot.radar,
                          .radar_scroll = {},
                          .clock = 0,
                          .focus = input.selected};
    draw_game_frame(out.canvas, w.colours, frame, game_view_draw(input),
                    interface_draw(input, out.layout));
    return out;
}

std::uint64_t fnv(const Canvas& canvas) {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (std::uint32_t p : canvas.pixels) {
        for (int k = 0; k < 4; ++k) {
            h ^= (p >> (8 * k)) & 0xFFU;
            h *= 0x100000001b3ULL;
        }
    }
    return h;
}

TEST(GameScreen, PinnedPicturesAtEverySizeAndLayout) {
    const std::vector<Shot> shots{
        {.name = "800x600"},
        {.name = "1200x900", .width = 1200, .height = 900},
        {.name = "1600x1200", .width = 1600, .height = 1200},
        {.name = "full_field", .full_field = true},
        {.name = "radar", .radar = true},
        {.name = "selected", .select = true},
    };
    std::string text;
    const auto folder = std::filesystem::path(SALTMARCH_BINARY_DIR) / "game_screen";
    std::filesystem::create_directories(folder);
    for (const Shot& shot : shots) {
        const Frame frame = draw_shot(shot);
        text += fmt::format("{} {}x{} {:016x}\n", shot.name, shot.width, shot.height,
                            fnv(frame.canvas));
        ASSERT_TRUE(test::write_png(folder / (shot.name + ".png"), frame.canvas.width,
                                    frame.canvas.height, frame.canvas.pixels));
    }
    EXPECT_TRUE(test::matches_golden("game_screen.txt", text));
}

} // namespace
} // namespace saltmarch

namespace saltmarch {
namespace {

void write_rgba(const std::filesystem::path& folder, const std::string& name, const Image& image) {
    std::ofstream(folder / (name + ".size")) << image.width << " " << image.height;
    std::ofstream out(folder / (name + ".rgba"), std::ios::binary);
    for (const auto& p : image.pixels) {
        const std::uint32_t v = p.value_or(0);
        const char bytes[4] = {static_cast<char>((v >> 16) & 0xFF),
                               static_cast<char>((v >> 8) & 0xFF), static_cast<char>(v & 0xFF),
                               static_cast<char>(p ? 0xFF : 0)};
        out.write(bytes, 4);
    }
}

void write_canvas(const std::filesystem::path& path, const Canvas& canvas) {
    std::ofstream out(path, std::ios::binary);
    for (std::uint32_t v : canvas.pixels) {
        const char bytes[4] = {static_cast<char>((v >> 16) & 0xFF),
                               static_cast<char>((v >> 8) & 0xFF), static_cast<char>(v & 0xFF),
                               static_cast<char>(0xFF)};
        out.write(bytes, 4);
    }
}

struct Skip {
    std::int64_t x0, y0, x1, y1;
};

TEST(GameScreen, BackgroundsAsPillowCompositesThemPerPanelMode) {
    SALTMARCH_NEED_ORACLE(std::system("/usr/bin/python3 -c 'import PIL' 2>/dev/null") == 0,
                          "python3-pil");
    const TwoSides& w = world();
    struct Row {
        Shot shot;
        std::string mode;
    };
    const std::vector<Row> rows{
        {{.name = "none at 1"}, "none"},
        {{.name = "none at 2", .width = 1600, .height = 1200}, "none"},
        {{.name = "full field", .full_field = true}, "none"},
        {{.name = "group", .select = true}, "group"},
        {{.name = "one", .width = 1600, .height = 1200}, "one"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.shot.name);
        test::TempDir dir;
        // The one-object panel: the first own ship alone.
        const auto one = [&](GameScreenInput& in) {
            if (row.mode != "one") return;
            for (const Object& o : w.scene.objects) {
                if (o.ship && w.scene.is_human(o.owner)) {
                    in.selected = o.id;
                    break;
                }
            }
        };
        const Frame drawn = draw_shot(row.shot, one);
        // The same frame with an interface that draws nothing.
        Canvas base = drawn.canvas;
        {
            TwoSides& mutable_world = world();
            const ViewRect rect = drawn.frame_layout.map_view;
            View camera{};
            clamp_camera(camera, rect, w.scene.width() * 64, w.scene.height() * 64);
            base = make_canvas(row.shot.width, row.shot.height);
            const GameFrame frame{.data = w.game.data,
                                  .scene = w.scene,
                                  .view = camera,
                                  .layout = drawn.frame_layout,
                                  .overview =
                                      OverviewSources{w.view.small_picture, FogCells{}, nullptr},
                                  .radar = false,
                                  .radar_scroll = {},
                                  .clock = 0,
                                  .focus = {}};
            GameScreenInput input{.data = w.game.data,
                                  .scene = w.scene,
                                  .scene_view = w.view,
                                  .view = camera,
                                  .ui = w.ui,
                                  .font = w.ui.system_fonts.at(0),
                                  .keys = w.keys,
                                  .sprites = mutable_world.cache,
                                  .fog_pictures = &w.fog};
            input.now_ms = 1234;
            draw_game_frame(base, mutable_world.colours, frame, game_view_draw(input), {});
        }
        write_canvas(dir / "base.rgba", base);
        const Ui& ui = w.ui;
        write_rgba(dir.path(), "game_field", ui.game_field);
        write_rgba(dir.path(), "game_field_fs", ui.game_field_fs);
        write_rgba(dir.path(), "money_back", ui.money_back);
        write_rgba(dir.path(), "rose_wind", ui.rose_wind);
        write_rgba(dir.path(), "medit", ui.medit);
        write_rgba(dir.path(), "medit_fs", ui.medit_fs);
        write_rgba(dir.path(), "ctrlbar", ui.ctrlbar);
        write_rgba(dir.path(), "lmap_back", ui.lmap_back);
        write_rgba(dir.path(), "obj_back", ui.obj_back);
        write_rgba(dir.path(), "clear_defaults_0", *ui.clear_defaults[0]);
        write_rgba(dir.path(), "clear_back", *ui.group.clear_back);
        write_rgba(dir.path(), "group_back", *ui.group.group_back);
        const ScreenLayout& layout = drawn.layout;
        const auto z = static_cast<std::int64_t>(layout.zoom);
        ASSERT_EQ(static_cast<float>(z), layout.zoom);
        const auto bx = static_cast<std::int64_t>(layout.bar_x);
        std::ofstream(dir / "layout.txt") << fmt::format(
            "{} {} {} {} {} {} {} {}", row.shot.width, row.shot.height, z, layout.game_width,
            layout.field_offset, bx, row.shot.full_field ? 1 : 0, row.mode);
        const std::string command =
            fmt::format("/usr/bin/python3 '{}/tests/game/ui/data/composite.py' '{}'",
                        SALTMARCH_SOURCE_DIR, dir.path().string());
        ASSERT_EQ(std::system(command.c_str()), 0);
        auto want = read_file(dir / "want.rgba");
        ASSERT_TRUE(want);
        ASSERT_EQ(want->size(), drawn.canvas.pixels.size() * 4);
        // What other steps draw over the backgrounds: the overview, the
        // amounts, and the panels' own contents.
        const std::int64_t ox = layout.field_offset;
        const std::int64_t money = ox + std::max<std::int64_t>(layout.game_width - 106, 0);
        std::vector<Skip> skips{
            {layout.overview_x, layout.overview_y, layout.overview_x + layout.overview_width,
             layout.overview_y + layout.overview_height},
            {(money + 45) * z, 537 * z, (money + 95) * z, 557 * z},
            {(money + 45) * z, 568 * z, (money + 95) * z, 588 * z},
        };
        if (row.mode != "none") {
            skips.push_back({bx + 9 * z, 210 * z, bx + 208 * z, 366 * z});
            skips.push_back({bx, 400 * z, bx + 208 * z, 558 * z});
        }
        std::size_t compared = 0;
        for (std::int64_t y = 0; y < row.shot.height; ++y) {
            for (std::int64_t x = 0; x < row.shot.width; ++x) {
                const bool skipped = std::any_of(skips.begin(), skips.end(), [&](const Skip& s) {
                    return x >= s.x0 && x < s.x1 && y >= s.y0 && y < s.y1;
                });
                if (skipped) continue;
                const std::size_t i = static_cast<std::size_t>(y * row.shot.width + x);
                const std::uint8_t* p = want->data() + 4 * i;
                const std::uint32_t theirs = (std::uint32_t{p[0]} << 16) | (p[1] << 8) | p[2];
                ASSERT_EQ(drawn.canvas.pixels[i], theirs) << x << "," << y;
                ++compared;
            }
        }
        EXPECT_GT(compared, std::size_t{row.shot.width} * row.shot.height / 2);
    }
}

} // namespace
} // namespace saltmarch
