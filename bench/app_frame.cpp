// What one frame of the application costs on the synthetic world's large
// mission (128 x 128 cells) at game speed 5 with a null window of 800 x 600:
// the tick, the sounds, the messages, the camera and the drawing and
// presenting of the game screen. The target is a median of 12 ms or less.

#include "game/app/frame.hpp"
#include "game/platform/window.hpp"
#include "tests/game/app/app_world.hpp"

#include <benchmark/benchmark.h>

namespace {

using namespace saltmarch;

void BM_AppFrameLarge(benchmark::State& state) {
    test::AppWorld world;
    auto app = world.make("large", false);
    app->awaiting_begin = false;
    app->panels.game_speed = 5;
    app->window = std::make_unique<NullWindow>(WindowSize{800, 600});
    // A few frames first, so the caches are warm and the fade-in is over.
    for (int i = 0; i < 40; ++i) {
        world.advance_ms(16.7);
        if (!run_frame(*app)) state.SkipWithError("the frame failed");
    }
    for (auto _ : state) {
        world.advance_ms(16.7);
        if (!run_frame(*app)) state.SkipWithError("the frame failed");
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_AppFrameLarge)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
