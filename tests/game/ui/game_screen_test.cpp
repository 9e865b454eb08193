// The whole game screen of the synthetic world's two_sides mission drawn
// into the frame buffer through `draw_game_frame`: pinned pictures at the
// sizes and layouts the game runs in, and Pillow's composite of the
// interface's backgrounds from the same bitmaps.

#include "formats/files.hpp"
#include "formats/mission.hpp"
#include "game/assets/fog_pictures.hpp"
#include "game/render/game_frame.hpp"
#include "game/render/object_info.hpp"
#include "game/render/screen_layout.hpp"
#include "game/render/view.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/sprites.hpp"
#include "game/ui/game_screen.hpp"
#include "game/ui/hotkeys.hpp"
#include "game/ui/interface_parts.hpp"
#include "game/ui/ui.hpp"
#include "tests/game/ui/block_font.hpp"
#include "tests/support/designed_interface.hpp"
#include "tests/support/determinism.hpp"
#include "tests/support/golden.hpp"
#include "tests/support/png_writer.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/tools.hpp"
#include "tests/support/world/synthetic_game.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <utility>

namespace saltmarch {
namespace {

// The value of a pixel that must have one.
std::uint32_t opaque(StoredPixel p) {
    EXPECT_TRUE(p);
    return *p;
}

// Everything a frame needs, loaded once. Members are initialised in the order they are declared,
// and the later ones read the earlier: the scene needs game and sprites, the view needs the scene,
// and fog and ui read game.data. Moving one up would make it read something not yet built.
struct TwoSides {
    test::SyntheticGame game;
    SpriteTables sprites;
    Scene scene = test::world_scene(game, sprites, "two_sides");
    SceneView view = *make_view(scene, game.data, sprites);
    FogPictures fog = [this] {
        auto loaded = load_fog_pictures(game.data, game.open("two_sides"));
        // A load failure is thrown with the loader's own text, since a member initialiser has no
        // other way to report it.
        if (!loaded) throw std::runtime_error(loaded.error().display());
        return std::move(*loaded);
    }();
    Ui ui = [this] {
        auto loaded = load_ui(game.data, '0');
        if (!loaded) throw std::runtime_error(loaded.error().joined());
        return std::move(*loaded);
    }();
    HotkeyTable keys{};
    // The interface font: every printable character a 3 × 8 block.
    TextFont font = test::block_font(3, 8, 0xFEFEFE);
    SpriteCache cache{};
    // The shade tables come from the game's palette, so they must be made after game is loaded.
    MapColours colours{.palette = {},
                       .shades = make_shade_tables(game.data.palette),
                       .lighting = true,
                       .nearest = {}};
};

// One world shared by all tests of this program, built on first use. What a test changes in the
// scene, the view or the interface is still there for the next one, which is why the tests save
// values and put them back.
TwoSides& world() {
    static TwoSides w;
    // A second static runs the preparation once, after w exists, however many times world() is
    // called.
    static const bool ready = [] {
        test::design_interface(w.ui);
        w.scene.combat.wind.strength = 0;
        return true;
    }();
    (void)ready;
    return w;
}

// Describes one picture. Fields left out keep their defaults, so a bare name means 800 × 600 with
// the bar, no radar and nothing selected.
struct Shot {
    std::string_view name;
    std::uint32_t width = 800;
    std::uint32_t height = 600;
    bool full_field = false;
    bool radar = false;
    // Selects the human side's ships: the first found becomes the selected object and the rest the
    // selection.
    bool select = false;
    // The camera before it is kept on the map, and the frame's clock.
    View camera{};
    std::uint32_t clock = 0;
};

// The canvas is returned with the layouts it was drawn by, so a test can work out where something
// should be without repeating the layout rules.
struct Frame {
    Canvas canvas;
    ScreenLayout layout;
    GameFrameLayout frame_layout;
};

// Draws a shot the way the game would: layout from the interface's holes, camera held on the map,
// input filled from the shared world, then the map and the interface drawn together. The adjust
// hook changes the input just before drawing. Without the interface an empty InterfaceDraw is
// passed, which leaves the map and what belongs to it.
Frame draw_shot(const Shot& shot, const std::function<void(GameScreenInput&)>& adjust = {},
                bool with_interface = true) {
    TwoSides& w = world();
    // A copy, because clamp_camera moves it and the shot is const and may be drawn again.
    View camera = shot.camera;
    const ScreenHoles holes{.view_hole = {w.ui.view_hole.x, w.ui.view_hole.y, w.ui.view_hole.width,
                                          w.ui.view_hole.height},
                            .overview_hole = {w.ui.lmap_hole.x, w.ui.lmap_hole.y,
                                              w.ui.lmap_hole.width, w.ui.lmap_hole.height}};
    // A map cell is 64 units wide and high here, so a scene 100 cells wide has an extent of 6400.
    const MapExtent extent{.map_width = w.scene.width() * 64,
                           .map_height = w.scene.height() * 64,
                           .overview_width = w.view.small_picture.width,
                           .overview_height = w.view.small_picture.height,
                           .overview_origin = {}};
    Frame out;
    out.layout =
        screen_layout(holes, shot.width, shot.height, camera, extent, false, shot.full_field);
    const ViewRect rect = view_rect(out.layout);
    // Has to come before the input and the radar view are filled, as both take the camera's
    // position from here.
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
                          .font = w.font,
                          .keys = w.keys,
                          .sprites = w.cache,
                          .fog_pictures = &w.fog};
    // The time is fixed and not read from a clock, so each run draws the same picture. With a
    // clock of 0 it is 1234, a number the fading test at the end counts on.
    input.now_ms = 1234 + shot.clock;
    // Declared outside the condition so that the list lives until the frame is drawn, even if the
    // input merely refers to it.
    std::vector<ObjectId> others;
    if (shot.select) {
        for (const Object& o : w.scene.objects) {
            if (!o.ship || !w.scene.is_human(o.owner)) continue;
            // The selected ship is left out of the others, so no ship is in both.
            if (!input.selected)
                input.selected = o.id;
            else
                others.push_back(o.id);
        }
        input.selection = others;
    }
    if (shot.radar) {
        // The radar map shares the camera's corner with the main view but is drawn at a quarter of
        // the scale, in the rectangle the overview would fill.
        input.radar_view = RadarView{.rect = ViewRect{out.layout.overview_x, out.layout.overview_y,
                                                      out.layout.overview_width,
                                                      out.layout.overview_height, shot.height},
                                     .view = View{.scale = 0.25F, .x = camera.x, .y = camera.y}};
    }
    // Runs after the defaults, so it can override them, and before the frame is put together,
    // because the frame's focus is read from input.selected.
    if (adjust) adjust(input);
    const GameFrame frame{
        .data = w.game.data,
        .scene = w.scene,
        .view = camera,
        .layout = out.frame_layout,
        .overview = OverviewSources{w.view.small_picture, view_fog_cells(w.view, w.scene), &w.fog},
        .radar = shot.radar,
        .radar_scroll = {},
        .clock = shot.clock,
        .focus = input.selected};
    draw_game_frame(out.canvas, w.colours, frame, game_view_draw(input),
                    with_interface ? interface_draw(input, out.layout) : InterfaceDraw{});
    return out;
}

// FNV-1a over 64 bits, from the standard starting value. Equal pictures give equal numbers, so a
// golden file can hold one short line for each picture.
std::uint64_t fnv(const Canvas& canvas) {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (std::uint32_t p : canvas.pixels) {
        for (int k = 0; k < 4; ++k) {
            // Takes the bytes from the lowest up by shifting, so the hash does not depend on the
            // byte order of the machine. The xor has to come before the multiplication; the other
            // order is a different hash.
            h ^= (p >> (8 * k)) & 0xFFU;
            h *= 0x100000001b3ULL;
        }
    }
    return h;
}

// Gathers one line of name, size and hash for each picture and compares them together at the end.
// The order of the blocks is therefore part of the golden text.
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
        // The picture is saved before the comparison, so it is there to look at when a hash
        // differs.
        ASSERT_TRUE(test::write_png(folder / fmt::format("{}.png", shot.name), frame.canvas.width,
                                    frame.canvas.height, frame.canvas.pixels));
    }
    // Over the map: a message line, the status line in two fonts, the
    // outcome and the pause sign, at zoom 1.5 and text scale 2.
    TwoSides& w = world();
    // Set in the shared scene, so it is cleared again straight after the drawing and before the
    // assertion that could leave the test early.
    w.scene.tick.outcome = Outcome::Defeat;
    const Shot over{.name = "overlays", .width = 1200, .height = 900};
    const Frame frame = draw_shot(over, [](GameScreenInput& in) {
        // Static because the lambda has returned by the time the frame is drawn; a local list
        // would be gone if the input merely refers to it.
        static const std::vector<std::string> messages{"Ships sighted in the north"};
        in.messages = messages;
        in.shown_text = "&2Amber &Fis low";
        in.paused = true;
    });
    w.scene.tick.outcome.reset();
    text +=
        fmt::format("{} {}x{} {:016x}\n", over.name, over.width, over.height, fnv(frame.canvas));
    ASSERT_TRUE(test::write_png(folder / "overlays.png", frame.canvas.width, frame.canvas.height,
                                frame.canvas.pixels));
    // The settings panel's pages over the bar, from the synthetic pictures.
    static const std::vector<std::string> saves{"first", "second", "third"};
    for (const PanelTab tab :
         {PanelTab::File, PanelTab::Settings, PanelTab::Sound, PanelTab::Help}) {
        const Frame page = draw_shot({.name = "page"}, [tab](GameScreenInput& in) {
            SettingsPanelState state;
            state.tab = tab;
            state.saves = saves;
            state.selected = 1;
            state.save_name = "second";
            state.task_lines = saves;
            in.settings_panel = state;
            in.bar_pointer = BarPointer{10, 570};
        });
        // The number of the tab goes into the picture's name, so reordering PanelTab changes the
        // golden text even if no picture changes.
        const std::string name = fmt::format("page_{}", static_cast<int>(tab));
        text += fmt::format("{} 800x600 {:016x}\n", name, fnv(page.canvas));
        ASSERT_TRUE(test::write_png(folder / (name + ".png"), page.canvas.width, page.canvas.height,
                                    page.canvas.pixels));
    }
    // The information strip below the view, with and without the bar.
    const ObjectInfo info{.life = 49,
                          .fire = std::pair<std::uint16_t, std::uint16_t>{600, 300},
                          .hero = 0,
                          .treasure = true};
    // The two shots share one ObjectInfo, so what differs between them is the size and the layout.
    for (const Shot& shot : {Shot{.name = "info_strip", .width = 1200, .height = 900},
                             Shot{.name = "info_strip_full", .full_field = true}}) {
        const Frame strip = draw_shot(shot, [&](GameScreenInput& in) { in.object_info = info; });
        text += fmt::format("{} {}x{} {:016x}\n", shot.name, shot.width, shot.height,
                            fnv(strip.canvas));
        ASSERT_TRUE(test::write_png(folder / fmt::format("{}.png", shot.name), strip.canvas.width,
                                    strip.canvas.height, strip.canvas.pixels));
    }
    // Compared last and as one text, so a single run shows all the pictures that changed.
    EXPECT_TRUE(test::matches_golden("game_screen.txt", text));
}

// The layers the view keeps from frame to frame (the terrain's sample, the
// fog, the overview's fogged copy) draw what drawing afresh draws: a run of
// frames, each drawn with the layers as the frames before left them and
// again with none kept, while the camera, the zoom, the clock (and with it
// the palette step), the selection, the radar map and sight change between
// frames.
TEST(GameScreen, KeptLayersDrawAsDrawingAfresh) {
    TwoSides& w = world();
    ASSERT_TRUE(w.scene.has_human());
    // The fog switch and the sight are saved here and put back at the end, because the world is
    // shared.
    const bool fog = w.scene.map.fog;
    w.scene.map.fog = true;
    const FogEdges edges = w.view.fog_edges;
    const std::size_t cells = std::size_t{w.scene.width()} * w.scene.height();
    // Sight as a pattern of cells seen and seen now.
    const auto sight = [&](std::uint32_t seed) {
        w.view.fog_edges.seen.assign(cells, 0);
        w.view.fog_edges.now.assign(cells, 0);
        for (std::size_t i = 0; i < cells; ++i) {
            w.view.fog_edges.seen[i] = static_cast<std::uint8_t>((i * 7 + seed) % 5 == 0 ? 0 : 15);
            w.view.fog_edges.now[i] = static_cast<std::uint8_t>((i + seed) % 3 == 0 ? 0 : 15);
        }
    };
    // One frame of the run. The steps build on each other, since what is kept after one is what
    // the next starts from.
    struct Step {
        const char* label;
        Shot shot;
        std::uint32_t sight = 0; // a new pattern of sight, or none
    };
    // The two cameras differ in zoom as well as in place, so going from one to the other must
    // renew what was kept for the old zoom.
    const View far{.scale = 1.0F, .x = 900.0F, .y = 700.0F, .zoom = 0.5F};
    const View near{.scale = 1.0F, .x = 300.0F, .y = 200.0F};
    // Most changes are followed by a step that repeats them or alters less. The first tests that
    // an outdated layer is dropped, the second that a layer just made can be used again.
    const std::vector<Step> steps{
        {"first", {.name = "a"}, 1},
        {"again", {.name = "a"}},
        {"once more", {.name = "a"}},
        {"palette stepped", {.name = "a", .clock = 4}},
        {"palette stepped again", {.name = "a", .clock = 8}},
        {"zoomed out", {.name = "a", .camera = far, .clock = 8}},
        {"zoomed out again", {.name = "a", .camera = far, .clock = 12}},
        {"sight changed", {.name = "a", .camera = far, .clock = 12}, 2},
        {"sight stays", {.name = "a", .camera = far, .clock = 12}},
        {"selected", {.name = "a", .select = true, .camera = far, .clock = 16}},
        {"camera moved", {.name = "a", .select = true, .camera = near, .clock = 16}},
        {"camera stays", {.name = "a", .select = true, .camera = near, .clock = 20}},
        {"radar", {.name = "a", .radar = true, .camera = near, .clock = 20}},
        {"radar again", {.name = "a", .radar = true, .camera = near, .clock = 24}, 3},
        {"larger window", {.name = "a", .width = 1200, .height = 900, .camera = far, .clock = 24}},
        {"larger window again",
         {.name = "a", .width = 1200, .height = 900, .camera = far, .clock = 28}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.label);
        // Zero means that the pattern of the step before stays.
        if (step.sight != 0) sight(step.sight);
        // Drawn first, while the view still holds what the earlier steps left. Drawing afresh
        // first would fill the layers for this very shot and hide an outdated one.
        const Frame kept = draw_shot(step.shot);
        // Afresh: nothing kept, and what the drawing keeps is put back after.
        TerrainSample sample = std::exchange(w.view.terrain_sample, {});
        FogLayer layer = std::exchange(w.view.fog_layer, {});
        ShrunkRaster shrunk = std::exchange(w.view.shrunk_overview, {});
        const Frame fresh = draw_shot(step.shot);
        // Puts the kept layers back over those the fresh drawing has just made. Otherwise each
        // step would begin with new layers and a slow drift over several frames could not show.
        w.view.terrain_sample = std::move(sample);
        w.view.fog_layer = std::move(layer);
        w.view.shrunk_overview = std::move(shrunk);
        // Pixel by pixel and not by hash, so equality here is exact.
        ASSERT_EQ(kept.canvas.pixels, fresh.canvas.pixels);
    }
    w.view.fog_edges = edges;
    w.scene.map.fog = fog;
}

// Draws the frame with and without the strip, then paints the strip onto the second by hand. Equal
// pictures show both that it sits where expected and that it changes nothing else.
TEST(GameScreen, InfoStripDrawnAtItsFramePosition) {
    TwoSides& w = world();
    const ObjectInfo info{.life = 100, .board = 500, .hero = 1};
    for (const Shot& shot : {Shot{.name = "bar", .width = 1200, .height = 900},
                             Shot{.name = "full field", .full_field = true}}) {
        SCOPED_TRACE(shot.name);
        const Frame without = draw_shot(shot);
        const Frame with = draw_shot(shot, [&](GameScreenInput& in) { in.object_info = info; });
        const float z = with.layout.zoom;
        Canvas expected = without.canvas;
        // The position is given in units of the unscaled interface and multiplied by the zoom: at
        // 1200 × 900 the zoom is 1.5 and the top edge is 527 × 1.5 = 790.5. The last argument
        // picks the layout, 0 with the bar and 1 for the full field.
        draw_info_strip(w.ui.info, expected,
                        (static_cast<float>(with.layout.field_offset) + 107.0F) * z, 527.0F * z, z,
                        info, shot.full_field ? 1 : 0);
        EXPECT_EQ(with.canvas.pixels, expected.pixels);
        // The synthetic world has no full-field background: nothing changes.
        if (shot.full_field)
            EXPECT_EQ(with.canvas.pixels, without.canvas.pixels);
        else
            EXPECT_NE(with.canvas.pixels, without.canvas.pixels);
    }
}

} // namespace
} // namespace saltmarch

namespace saltmarch {
namespace {

// Hands a picture to the Python script as raw bytes, with the size in a text file beside it
// because raw bytes carry none. A pixel without a value becomes four zero bytes, so it is fully
// transparent, while a black pixel has alpha 255.
void write_rgba(const std::filesystem::path& folder, const std::string& name, const Image& image) {
    std::ofstream(folder / (name + ".size")) << image.width << " " << image.height;
    std::ofstream out(folder / (name + ".rgba"), std::ios::binary);
    for (const auto& p : image.pixels) {
        const std::uint32_t v = p.value_or(0);
        // A pixel holds 0xRRGGBB, and the bytes go out in the order red, green, blue, alpha:
        // 0x123456 becomes 12 34 56 FF.
        const char bytes[4] = {static_cast<char>((v >> 16) & 0xFF),
                               static_cast<char>((v >> 8) & 0xFF), static_cast<char>(v & 0xFF),
                               static_cast<char>(p ? 0xFF : 0)};
        out.write(bytes, 4);
    }
}

// Like write_rgba, but each canvas pixel has a colour, so the alpha is 255 throughout. The size
// goes to the script in layout.txt instead.
void write_canvas(const std::filesystem::path& path, const Canvas& canvas) {
    std::ofstream out(path, std::ios::binary);
    for (std::uint32_t v : canvas.pixels) {
        const char bytes[4] = {static_cast<char>((v >> 16) & 0xFF),
                               static_cast<char>((v >> 8) & 0xFF), static_cast<char>(v & 0xFF),
                               static_cast<char>(0xFF)};
        out.write(bytes, 4);
    }
}

// A rectangle in screen pixels. x1 and y1 lie just outside it, so neighbouring rectangles can
// share an edge without overlapping.
struct Skip {
    std::int64_t x0, y0, x1, y1;
};

// Checks the interface's backgrounds against a second implementation. The bare map and the bitmaps
// are written to a folder, the script lays them over each other, and its result is compared with
// the game's frame wherever nothing else is drawn on top.
TEST(GameScreen, BackgroundsAsPillowCompositesThemPerPanelMode) {
    // The command ends with status 0 when Python can import the module, which is how its presence
    // is found out.
    SALTMARCH_NEED_ORACLE(std::system("/usr/bin/python3 -c 'import PIL' 2>/dev/null") == 0,
                          "python3-pil");
    const TwoSides& w = world();
    struct Row {
        Shot shot;
        std::string mode;
    };
    // The sizes are chosen for zooms of 1 and 2, because the test computes in whole pixels and
    // requires a whole zoom further down.
    const std::vector<Row> rows{
        {{.name = "none at 1"}, "none"},
        {{.name = "none at 2", .width = 1600, .height = 1200}, "none"},
        {{.name = "full field", .full_field = true}, "none"},
        {{.name = "group", .select = true}, "group"},
        {{.name = "one", .width = 1600, .height = 1200}, "one"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string{row.shot.name});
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
        const Canvas base = draw_shot(row.shot, one, false).canvas;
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
        // The cast drops any fraction, and the assertion below it fails if there was one. The
        // skipped areas would be off otherwise.
        const auto z = static_cast<std::int64_t>(layout.zoom);
        ASSERT_EQ(static_cast<float>(z), layout.zoom);
        const auto bx = static_cast<std::int64_t>(layout.bar_x);
        // The order of these eight values is an agreement with composite.py and has to change on
        // both sides. The stream is a temporary, so the file is closed before the script starts.
        std::ofstream(dir / "layout.txt") << fmt::format(
            "{} {} {} {} {} {} {} {}", row.shot.width, row.shot.height, z, layout.game_width,
            layout.field_offset, bx, row.shot.full_field ? 1 : 0, row.mode);
        const std::string command =
            fmt::format("/usr/bin/python3 '{}/tests/game/ui/data/composite.py' '{}'",
                        SALTMARCH_SOURCE_DIR, dir.path().string());
        ASSERT_EQ(std::system(command.c_str()), 0);
        auto want = read_file(dir / "want.rgba");
        ASSERT_TRUE(want);
        // Four bytes for each pixel. Checked before the loop, which indexes the script's bytes
        // without looking at their number.
        ASSERT_EQ(want->size(), drawn.canvas.pixels.size() * 4);
        // What other steps draw over the backgrounds: the overview, the
        // amounts, and the panels' own contents.
        const std::int64_t ox = layout.field_offset;
        // The money box stands 106 units before the right end of the game's width and stops at the
        // left edge: a width of 200 gives 94, and one below 106 gives 0.
        const std::int64_t money = ox + std::max<std::int64_t>(layout.game_width - 106, 0);
        // The overview's numbers are already in screen pixels and are taken as they are, while the
        // places of the two amounts are in interface units and need the zoom.
        std::vector<Skip> skips{
            {layout.overview_x, layout.overview_y, layout.overview_x + layout.overview_width,
             layout.overview_y + layout.overview_height},
            {(money + 45) * z, 537 * z, (money + 95) * z, 557 * z},
            {(money + 45) * z, 568 * z, (money + 95) * z, 588 * z},
        };
        // With something selected the panels fill with contents of their own. bar_x is in screen
        // pixels already, so the offsets within the bar alone are multiplied.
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
                // Rows follow one another without padding, and the script's file has the same
                // order with four bytes for each pixel.
                const std::size_t i = static_cast<std::size_t>(y * row.shot.width + x);
                const std::uint8_t* p = want->data() + 4 * i;
                // Put together as 0xRRGGBB to match the canvas. The fourth byte, the alpha, is not
                // compared.
                const std::uint32_t theirs = (std::uint32_t{p[0]} << 16) | (p[1] << 8) | p[2];
                ASSERT_EQ(drawn.canvas.pixels[i], theirs) << x << "," << y;
                ++compared;
            }
        }
        // Guards against skipping too much: more than half of the pixels must have been compared,
        // so over 240000 at 800 × 600.
        EXPECT_GT(compared, std::size_t{row.shot.width} * row.shot.height / 2);
    }
}

} // namespace
} // namespace saltmarch

namespace saltmarch {
namespace {

// Darkens the same noise with darken_rect and with a NumPy script and compares the whole canvas,
// so pixels outside the rectangle count too.
TEST(Darkening, AsNumpyComputesItWithEdgesOffTheCanvas) {
    SALTMARCH_NEED_ORACLE(std::system("/usr/bin/python3 -c 'import numpy' 2>/dev/null") == 0,
                          "python3-numpy");
    struct Row {
        std::int64_t x, y, w, h;
    };
    // The second keeps its size after its raised edges, as the game computes it.
    const std::vector<Row> rows{
        {10, 5, 40, 30}, {-20, -10, 50, 30}, {70, 50, 100, 100}, {5, 5, 0, 9}};
    for (const Row& r : rows) {
        test::TempDir dir;
        Canvas canvas = make_canvas(96, 64);
        std::uint32_t v = 12345;
        for (std::uint32_t& p : canvas.pixels) {
            // A simple number sequence from a fixed start, so the noise is the same in each run.
            // The unsigned arithmetic may overflow; it wraps around by definition.
            v = v * 1103515245U + 12345U;
            // Keeps 24 bits from the middle of the number, which leaves the top byte of the pixel
            // at zero.
            p = (v >> 4) & 0xFFFFFFU;
        }
        {
            // The block ends the stream's life, so the file is written out in full before the
            // script reads it.
            std::ofstream in(dir / "in.raw", std::ios::binary);
            in.write(reinterpret_cast<const char*>(canvas.pixels.data()),
                     static_cast<std::streamsize>(canvas.pixels.size() * 4));
        }
        // Must come after the file is written, since the script needs the pixels as they were
        // before darkening.
        darken_rect(canvas, r.x, r.y, r.w, r.h);
        const std::string command = fmt::format(
            "/usr/bin/python3 '{}/tests/game/ui/data/darken.py' 96 64 {} {} {} {} '{}' '{}'",
            SALTMARCH_SOURCE_DIR, r.x, r.y, r.w, r.h, (dir / "in.raw").string(),
            (dir / "out.raw").string());
        ASSERT_EQ(std::system(command.c_str()), 0);
        auto want = read_file(dir / "out.raw");
        ASSERT_TRUE(want);
        ASSERT_EQ(want->size(), canvas.pixels.size() * 4);
        EXPECT_EQ(std::memcmp(want->data(), canvas.pixels.data(), want->size()), 0)
            << r.x << "," << r.y;
    }
}

// Reads one pixel of a canvas stored row by row. Nothing checks the range, so x and y have to lie
// on the canvas.
std::uint32_t pixel(const Canvas& c, std::int64_t x, std::int64_t y) {
    return c.pixels[static_cast<std::size_t>(y * c.width + x)];
}

// When the window is narrower than the frame picture, the picture's two ends are shown and its
// middle is left out.
TEST(GameScreen, ANarrowWindowShowsTheFramesEndsAndTheMoneyBoxAt94) {
    const Ui& ui = world().ui;
    const Frame frame = draw_shot({.name = "narrow", .width = 400, .height = 600});
    ASSERT_EQ(frame.layout.game_width, 200U);
    const auto field = [&](std::uint32_t x, std::uint32_t y) {
        return opaque(ui.game_field.pixels[y * ui.game_field.width + x]);
    };
    EXPECT_EQ(pixel(frame.canvas, 99, 3), field(99, 3));
    // The left half comes from the picture's start and the right half from its end: from x = 100
    // on the column is x + 392, so 100 shows 492 and 199 shows 591.
    EXPECT_EQ(pixel(frame.canvas, 100, 3), field(492, 3));
    EXPECT_EQ(pixel(frame.canvas, 199, 3), field(591, 3));
    // The wind rose, drawn after it, covers the money box's left end.
    EXPECT_EQ(pixel(frame.canvas, 93, 527), opaque(ui.rose_wind.pixels[90]));
    // The rose's first column is at x = 3, so 93 and 94 show its columns 90 and 91. The money box
    // begins at 94 but is covered there; at 110 its own column 16 shows.
    EXPECT_EQ(pixel(frame.canvas, 94, 527), opaque(ui.rose_wind.pixels[91]));
    EXPECT_EQ(pixel(frame.canvas, 110, 527), opaque(ui.money_back.pixels[16]));
}

// Compares three frames: plain, with the outcome, and with the pause sign added. The order of
// drawing is read from the colours of the pixels that the pause changes.
TEST(GameScreen, ThePauseSignIsDrawnOverTheOutcome) {
    TwoSides& w = world();
    w.scene.tick.outcome = Outcome::Victory;
    const Frame outcome = draw_shot({.name = "outcome"});
    const Frame both = draw_shot({.name = "both"}, [](GameScreenInput& in) { in.paused = true; });
    // Cleared before the plain frame is drawn, and so that later tests do not see an outcome.
    w.scene.tick.outcome.reset();
    const Frame plain = draw_shot({.name = "plain"});
    std::size_t darkened = 0;
    std::size_t changed_by_pause = 0;
    for (std::size_t i = 0; i < plain.canvas.pixels.size(); ++i) {
        if (outcome.canvas.pixels[i] != plain.canvas.pixels[i]) ++darkened;
        if (both.canvas.pixels[i] != outcome.canvas.pixels[i]) {
            ++changed_by_pause;
            // The sign's pixels are the font's own, not darkened afterwards.
            const TextFont& font = w.font;
            // Were the sign drawn first, the outcome's darkening would change its colours and they
            // would no longer be found among the font's.
            EXPECT_NE(std::find(font.pixels.begin(), font.pixels.end(), both.canvas.pixels[i]),
                      font.pixels.end());
        }
    }
    // Makes sure that the outcome had a visible effect at all; without it the order would prove
    // nothing.
    EXPECT_GT(darkened, 1000U);
    EXPECT_GT(changed_by_pause, 0U);
}

// Each input here asks for something that has nothing to show. Most must leave the frame exactly
// as the plain one; the goal overlay must still show its prompt.
TEST(GameScreen, WhatDrawsNothing) {
    TwoSides& w = world();
    const Frame plain = draw_shot({.name = "plain"});
    const auto same = [&](const char* label, const std::function<void(GameScreenInput&)>& adjust) {
        const Frame frame = draw_shot({.name = label}, adjust);
        EXPECT_EQ(frame.canvas.pixels, plain.canvas.pixels) << label;
    };
    // A copy of the picture, put back right after the check because the interface is shared.
    const std::optional<Image> back = w.ui.panel_images.message_back;
    w.ui.panel_images.message_back.reset();
    same("a message box without its background",
         [](GameScreenInput& in) { in.message_box = MessageBox{"Quit?", true, 2}; });
    w.ui.panel_images.message_back = back;
    // Without goal lines, or with empty ones, the overlay holds its prompt
    // alone.
    const std::vector<std::string> goals = w.scene.mission.description_lines;
    w.scene.mission.description_lines.clear();
    const Frame no_goals =
        draw_shot({.name = "no goals"}, [](GameScreenInput& in) { in.awaiting_begin = true; });
    // The prompt is drawn even without goals, so this frame has to differ from the plain one.
    EXPECT_NE(no_goals.canvas.pixels, plain.canvas.pixels);
    w.scene.mission.description_lines = {"", ""};
    const Frame empty_goals =
        draw_shot({.name = "empty goals"}, [](GameScreenInput& in) { in.awaiting_begin = true; });
    // Two empty lines must take up no room: the picture is the same as with no lines at all.
    EXPECT_EQ(empty_goals.canvas.pixels, no_goals.canvas.pixels);
    w.scene.mission.description_lines = goals;
    same("an order marker past its last picture",
         [](GameScreenInput& in) { in.order_marker = OrderMark{Point{500.0F, 500.0F}, 100000}; });
    // The frame's time is 1234, so an object deselected at 800 is 434 ms past it, when its fading
    // frame is over. The map is handed over by address and has to live until the drawing is done.
    const std::map<ObjectId, std::uint64_t> long_gone{{w.scene.objects.front().id, 800}};
    same("a fading frame 434 ms old", [&](GameScreenInput& in) { in.deselected_at = &long_gone; });
}

} // namespace
} // namespace saltmarch

namespace saltmarch {
namespace {

// Draws the same dock once as the player's own and once as another side's, and reads single pixels
// where the area and the switch begin.
TEST(CommandArea, AnOwnDockAloneShowsTheAreaAndTheSwitchAForeignOneNeither) {
    TwoSides& w = world();
    // Two different designed pictures, so that the pixel at a corner tells which one was drawn
    // there.
    w.ui.clear_defaults[1] = test::designed_picture(208, 34, 13);
    w.ui.trigger_back = test::designed_picture(20, 20, 14);
    // Adds the dock to the shared scene for one frame. The class is set both as the kind and in
    // the record, and the high id keeps it apart from the scene's own objects.
    const auto draw_with_dock = [&](std::optional<Side> owner) {
        Object dock;
        dock.id = ObjectId{900001};
        dock.kind = object_kind_of(59);
        dock.record.class_id = 59;
        dock.owner = owner;
        dock.x = 200.0F;
        dock.y = 200.0F;
        w.scene.objects.push_back(dock);
        Frame frame = draw_shot({.name = "dock"},
                                [](GameScreenInput& in) { in.selected = ObjectId{900001}; });
        // Takes off the last object, which is the dock, so the next call and later tests find the
        // scene as it was.
        w.scene.objects.pop_back();
        return frame;
    };
    const Frame own = draw_with_dock(w.scene.human_side());
    const std::int64_t bx = static_cast<std::int64_t>(own.layout.bar_x);
    EXPECT_EQ(pixel(own.canvas, bx, 366), opaque(w.ui.clear_defaults[1]->pixels[0]));
    // At 800 × 600 the zoom is 1, so the offsets 7 and 371 are screen pixels without scaling.
    EXPECT_EQ(pixel(own.canvas, bx + 7, 371), opaque(w.ui.trigger_back->pixels[0]));
    // A side that is not the human's: the area falls back to the default picture 0, and the switch
    // is not drawn.
    const Frame foreign = draw_with_dock(Side{4, 9});
    EXPECT_EQ(pixel(foreign.canvas, bx, 366), opaque(w.ui.clear_defaults[0]->pixels[0]));
    EXPECT_NE(pixel(foreign.canvas, bx + 7, 371), opaque(w.ui.trigger_back->pixels[0]));
}

} // namespace
} // namespace saltmarch
