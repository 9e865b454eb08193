// What a frame of the map view costs on the synthetic world's large mission
// (128 x 128 cells): terrain, the objects in depth order and the fog in a
// 592 x 600 view of an 800 x 600 canvas, with a 192 x 192 overview beside
// it; and, for scale, a plain copy of the canvas. The target is ten frames
// a 60 Hz tick and at most twelve copies' time.

#include "game/render/canvas.hpp"
#include "game/render/overview.hpp"
#include "tests/support/world_view.hpp"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

using namespace saltmarch;

using Large = test::LargeWorld;

// The world is borrowed by reference, not copied, and the callers take it before their loops, so
// making it is in no benchmark's time.
Large& large() {
    return test::large_world();
}

// Times a whole frame: the canvas, the rectangles and the camera are made once up front, and the
// loop draws only the map view and then the overview. The three BM_WorldView cases differ just in
// the size and zoom they pass.
void frame(benchmark::State& state, std::uint32_t width, std::uint32_t height, float zoom) {
    Large& w = large();
    Canvas canvas = make_canvas(width, height);
    // The right 208 columns stay out of the map view: a width of 800 leaves 592 and 1920 leaves
    // 1712. The subtraction is unsigned, so a width under 208 would wrap to a huge one.
    const ViewRect rect{
        .x = 0, .y = 0, .width = width - 208, .height = height, .window_height = height};
    View view{.scale = 1.0F, .x = 2000.0F, .y = 2000.0F, .zoom = zoom};
    // The map's size goes in as pixels, 64 to a cell, so 128 cells make 8192.
    clamp_camera(view, rect, w.scene.width() * 64, w.scene.height() * 64);
    // Fits the small picture's width to the overview's 192 pixels: a picture 384 wide would give
    // 0.5.
    const float f = 192.0F / static_cast<float>(w.view.small_picture.width);
    // Starts 8 pixels right of the map view's edge and ends 8 short of the canvas's: on an 800
    // wide canvas it covers columns 600 to 791.
    const OverviewRect overview{.first_column = 0,
                                .first_row = 0,
                                .x = width - 200,
                                .y = 8,
                                .width = 192,
                                .height = 192,
                                .scale = f};
    const OverviewSources sources = w.overview();
    std::uint64_t time = 0;
    for (auto _ : state) {
        test::draw_world_view(canvas, rect, view, w.colours, w.scene, w.view, &w.pictures, time);
        draw_overview(canvas, overview, w.scene, sources, view, rect, w.colours.palette);
        benchmark::DoNotOptimize(canvas.pixels.data());
        // Sixteen is about one 60 Hz tick in milliseconds, so the iterations draw successive
        // moments and not one frozen one.
        time += 16;
    }
    // kIsRate divides the iterations by the time taken: 100 frames in half a second report 200.
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_WorldView800x600(benchmark::State& state) {
    frame(state, 800, 600, 1.0F);
}
void BM_WorldView800x600Zoom025(benchmark::State& state) {
    frame(state, 800, 600, 0.25F);
}
void BM_WorldView1920x1080(benchmark::State& state) {
    // The map view here is 1712 x 1080, about 5.2 times the pixels of the 592 x 600 one.
    frame(state, 1920, 1080, 1.0F);
}

// The layers alone, to see where a frame's time goes.
void BM_TerrainOnly(benchmark::State& state) {
    Large& w = large();
    Canvas canvas = make_canvas(800, 600);
    const ViewRect rect{0, 0, 592, 600, 600};
    const View view{.scale = 1.0F, .x = 2000.0F, .y = 2000.0F};
    for (auto _ : state) {
        draw_terrain(canvas, rect, view, w.colours.palette, w.view.terrain_picture);
        benchmark::DoNotOptimize(canvas.pixels.data());
    }
}
void BM_FogOnly(benchmark::State& state) {
    Large& w = large();
    Canvas canvas = make_canvas(800, 600);
    const ViewRect rect{0, 0, 592, 600, 600};
    const View view{.scale = 1.0F, .x = 2000.0F, .y = 2000.0F};
    const FogCells cells{w.scene.width(), w.scene.height(), w.view.fog_edges.seen,
                         w.view.fog_edges.now};
    for (auto _ : state) {
        // The fog goes over the same canvas again and again with no terrain redrawn beneath it, so
        // the figure holds the fog pass alone.
        draw_fog(canvas, rect, view, w.colours.palette, cells, w.pictures);
        benchmark::DoNotOptimize(canvas.pixels.data());
    }
}

void BM_OverviewOnly(benchmark::State& state) {
    Large& w = large();
    Canvas canvas = make_canvas(800, 600);
    const ViewRect rect{0, 0, 592, 600, 600};
    const View view{.scale = 1.0F, .x = 2000.0F, .y = 2000.0F};
    // The same place and scale that frame works out for an 800 wide canvas: 800 - 200 is 600.
    const OverviewRect overview{.first_column = 0,
                                .first_row = 0,
                                .x = 600,
                                .y = 8,
                                .width = 192,
                                .height = 192,
                                .scale = 192.0F / static_cast<float>(w.view.small_picture.width)};
    const OverviewSources sources = w.overview();
    for (auto _ : state) {
        draw_overview(canvas, overview, w.scene, sources, view, rect, w.colours.palette);
        benchmark::DoNotOptimize(canvas.pixels.data());
    }
}

void BM_CanvasCopy800x600(benchmark::State& state) {
    Canvas from = make_canvas(800, 600);
    Canvas to = make_canvas(800, 600);
    for (auto _ : state) {
        std::memcpy(to.pixels.data(), from.pixels.data(), from.pixels.size() * 4);
        benchmark::DoNotOptimize(to.pixels.data());
        // Makes the compiler assume the copied bytes are read; without it the memcpy, whose result
        // nothing uses, could be dropped.
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_WorldView800x600)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WorldView800x600Zoom025)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WorldView1920x1080)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TerrainOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FogOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OverviewOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CanvasCopy800x600)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
