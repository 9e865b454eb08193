// What fading a frame costs: an 800 x 600 frame of the synthetic world's
// large mission (the map view: terrain, objects, fog) faded with a new
// Fade each time, as the frame loop does. The target is 5 ms on one core, a
// third of a 60 Hz frame.

#include "game/render/canvas.hpp"
#include "game/render/fade.hpp"
#include "tests/support/world_view.hpp"

#include <benchmark/benchmark.h>

namespace {

using namespace saltmarch;

Canvas world_frame() {
    test::LargeWorld& w = test::large_world();
    Canvas canvas = make_canvas(800, 600);
    const ViewRect rect{.x = 0, .y = 0, .width = 592, .height = 600, .window_height = 600};
    View view{.scale = 1.0F, .x = 2000.0F, .y = 2000.0F};
    clamp_camera(view, rect, w.scene.width() * 64, w.scene.height() * 64);
    test::draw_world_view(canvas, rect, view, w.colours, w.scene, w.view, &w.pictures, 0);
    return canvas;
}

void BM_Fade800x600(benchmark::State& state) {
    const Canvas frame = world_frame();
    Canvas canvas = make_canvas(800, 600);
    std::uint8_t percent = 0;
    for (auto _ : state) {
        Fade fade = make_fade(percent);
        apply(fade, frame.pixels, canvas.pixels);
        benchmark::DoNotOptimize(canvas.pixels.data());
        percent = static_cast<std::uint8_t>((percent + 4) % 100);
    }
}

} // namespace

BENCHMARK(BM_Fade800x600)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
