// What one frame of the application costs on the synthetic world's large
// mission (128 x 128 cells) at game speed 5 with a null window, interface
// shown: the tick, the sounds, the messages, the camera and the drawing and
// presenting of the game screen. Besides the mean, each run reports the
// median and the slowest of its frames in milliseconds. The targets: a
// median of 2 ms at 1280 x 720 and 4 ms at 1920 x 1080, no frame at
// 1920 x 1080 above 8 ms.

#include "game/app/app.hpp"
#include "game/app/frame.hpp"
#include "game/platform/window.hpp"
#include "tests/game/app/app_world.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

using namespace saltmarch;

void BM_AppFrameLarge(benchmark::State& state) {
    test::AppWorld world;
    auto app = world.make("large", false);
    app->game.awaiting_begin = false;
    app->game.panels.game_speed = 5;
    app->win.window = std::make_unique<NullWindow>(WindowSize{
        static_cast<std::uint32_t>(state.range(0)), static_cast<std::uint32_t>(state.range(1))});
    // A few frames first, so the caches are warm and the fade-in is over.
    for (int i = 0; i < 40; ++i) {
        world.advance_ms(16.7);
        if (!run_frame(*app)) state.SkipWithError("the frame failed");
    }
    std::vector<double> frames;
    frames.reserve(4096);
    for (auto _ : state) {
        world.advance_ms(16.7);
        const auto start = std::chrono::steady_clock::now();
        if (!run_frame(*app)) state.SkipWithError("the frame failed");
        frames.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    if (frames.empty()) return;
    std::ranges::sort(frames);
    state.counters["median_ms"] = frames[frames.size() / 2];
    state.counters["worst_ms"] = frames.back();
}

} // namespace

BENCHMARK(BM_AppFrameLarge)
    ->Args({800, 600})
    ->Args({1280, 720})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
