// What one frame of the game screen costs on the synthetic world's large
// mission (128 x 128 cells) at 1280 x 960: the map view with its depth-ordered
// object layer and the fog, then the interface around it, through
// `draw_game_frame`. The target is a median of 8 ms on one core, half of a
// 60 Hz frame; the object layer and the interface are measured alone too.

#include "game/render/game_frame.hpp"
#include "game/render/screen_layout.hpp"
#include "game/ui/game_screen.hpp"
#include "game/ui/hotkeys.hpp"
#include "game/ui/object_layer.hpp"
#include "game/ui/ui.hpp"
#include "tests/support/designed_interface.hpp"
#include "tests/support/world_view.hpp"

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

using namespace saltmarch;

// The members are initialised in the order they are declared, and that order matters: the
// initialiser of `ui` reads the game data through `w`, so `w` has to stay first. The layouts and
// the selection are filled afterwards, in the constructor's body.
struct Screen {
    test::LargeWorld& w = test::large_world();
    // A failed load throws with the joined error text, and since nothing in this file catches it,
    // the program ends there and no frame is timed with a missing interface.
    Ui ui = [this] {
        auto loaded = load_ui(w.game.data, '0');
        if (!loaded) throw std::runtime_error(loaded.error().joined());
        return std::move(*loaded);
    }();
    HotkeyTable keys{};
    SpriteCache cache{};
    View camera{.scale = {}, .integer_scale = false, .x = 2000.0F, .y = 2000.0F, .zoom = 1.0F};
    ScreenLayout layout;
    GameFrameLayout frame_layout;
    // The same 1280 x 960 is passed to screen_layout in the constructor; the two have to change
    // together, or the layout would be for another canvas than the one drawn on.
    Canvas canvas = make_canvas(1280, 960);
    std::vector<ObjectId> selection;

    Screen() {
        test::design_interface(ui);
        // The map is given in pixels, 64 to a cell, so 128 cells make 8192; the overview's size is
        // that of the small picture.
        const MapExtent extent{.map_width = w.scene.width() * 64,
                               .map_height = w.scene.height() * 64,
                               .overview_width = w.view.small_picture.width,
                               .overview_height = w.view.small_picture.height,
                               .overview_origin = {}};
        layout = screen_layout(
            ScreenHoles{.view_hole = {10, 12, 570, 576}, .overview_hole = {8, 6, 192, 192}}, 1280,
            960, camera, extent, false, false);
        const ViewRect rect = view_rect(layout);
        // The layout has to come first, as the clamp needs the map view's rectangle, which is
        // taken from it. The camera that screen_layout was given is therefore still the unclamped
        // one.
        clamp_camera(camera, rect, extent.map_width, extent.map_height);
        // The overview's scale is stored twice, in its rectangle and beside it, both from the one
        // layout value.
        frame_layout = GameFrameLayout{.map_view = rect,
                                       .overview = OverviewRect{.first_column = 0,
                                                                .first_row = 0,
                                                                .x = layout.overview_x,
                                                                .y = layout.overview_y,
                                                                .width = layout.overview_width,
                                                                .height = layout.overview_height,
                                                                .scale = layout.overview_scale},
                                       .overview_scale = layout.overview_scale};
        // Takes the first six human ships in the scene's order, or fewer if there are not so many;
        // with none the selection stays empty.
        for (const Object& o : w.scene.objects) {
            if (o.ship && w.scene.is_human(o.owner) && selection.size() < 6)
                selection.push_back(o.id);
        }
    }

    // Gathers one frame's input from the shared screen. The selection is a span into this object's
    // own vector, so the vector must not change while a returned input is in use.
    GameScreenInput input(std::uint64_t now) {
        GameScreenInput in{.data = w.game.data,
                           .scene = w.scene,
                           .scene_view = w.view,
                           .view = camera,
                           .ui = ui,
                           .font = ui.system_fonts.at(0),
                           .keys = keys,
                           .sprites = cache,
                           .fog_pictures = &w.pictures};
        in.now_ms = now;
        // The first ship goes in alone as the selected one and the rest as the selection, so six
        // ships become one and five. On an empty vector both front and subspan(1) would be
        // undefined, hence the test.
        if (!selection.empty()) {
            in.selected = selection.front();
            in.selection = std::span<const ObjectId>(selection).subspan(1);
        }
        in.shown_text = "&2Amber &Fis low";
        return in;
    }
};

// Built on the first call and shared by the three benchmarks, sprite cache included. Each asks for
// it before its loop, so loading the interface and laying out the screen are not timed.
Screen& screen() {
    static Screen s;
    return s;
}

void BM_GameFrame1280x960(benchmark::State& state) {
    Screen& s = screen();
    std::uint64_t now = 0;
    for (auto _ : state) {
        // The input is built afresh in each iteration, so its cost is in the frame. Both draw
        // callbacks are made from this one object, which keeps the view and the interface on the
        // same moment and selection, and it outlives the call that uses them.
        const GameScreenInput in = s.input(now);
        const GameFrame frame{.data = s.w.game.data,
                              .scene = s.w.scene,
                              .view = s.camera,
                              .layout = s.frame_layout,
                              .overview = s.w.overview(),
                              .radar = false,
                              .radar_scroll = {},
                              .clock = static_cast<std::uint32_t>(now),
                              .focus = in.selected};
        draw_game_frame(s.canvas, s.w.colours, frame, game_view_draw(in),
                        interface_draw(in, s.layout));
        benchmark::DoNotOptimize(s.canvas.pixels.data());
        now += 16;
    }
}
// Nine runs with only their aggregates shown: the target is a median, and with an odd count that
// is one of the measured runs, the fifth of nine in order.
BENCHMARK(BM_GameFrame1280x960)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

void BM_ObjectLayerOnly(benchmark::State& state) {
    Screen& s = screen();
    std::uint64_t now = 0;
    for (auto _ : state) {
        // Draws over what the canvas already holds, with no terrain, fog or interface, at the
        // camera and rectangle the full frame uses, so the two figures can be compared.
        draw_object_layer(s.canvas, s.frame_layout.map_view, s.w.scene, s.camera, s.w.colours, now,
                          nullptr);
        benchmark::DoNotOptimize(s.canvas.pixels.data());
        now += 16;
    }
}
BENCHMARK(BM_ObjectLayerOnly)->Unit(benchmark::kMillisecond);

void BM_InterfaceOnly(benchmark::State& state) {
    Screen& s = screen();
    std::uint64_t now = 0;
    for (auto _ : state) {
        const GameScreenInput in = s.input(now);
        // Calls the interface directly with the frame facts filled in by hand. It is told that the
        // game view is drawn although this loop draws none, and it gets no focus, where the full
        // frame passes the selected ship.
        draw_interface(in, s.canvas, s.layout,
                       InterfaceFrame{.layout = s.frame_layout,
                                      .overview = s.frame_layout.overview,
                                      .palette = s.w.colours.palette,
                                      .colours = &s.w.colours,
                                      .game_view_drawn = true,
                                      .focus = nullptr,
                                      .base_scale = 1.0F,
                                      .pixel_size = 1});
        benchmark::DoNotOptimize(s.canvas.pixels.data());
        now += 16;
    }
}
BENCHMARK(BM_InterfaceOnly)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
