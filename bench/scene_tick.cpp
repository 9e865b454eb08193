// Ticks per second of the scene tick on the synthetic world's large mission
// (a 128 x 128 map with a few hundred objects). Each iteration is one call of
// 0.04 s, one fixed step: the items are fixed steps, and `realtime` says how
// many times faster than the game's 25 steps per second the tick runs. The
// figure grows as the tick's phases are built.

#include "game/scene/tick/scene_tick.hpp"

#include "game/scene/sprites.hpp"
#include "tests/support/determinism.hpp"
#include "tests/support/world/synthetic_game.hpp"

#include <benchmark/benchmark.h>

namespace {

using namespace saltmarch;

void SceneTickLargeMission(benchmark::State& state) {
    static const test::SyntheticGame game;
    SpriteTables sprites;
    Scene scene = test::world_scene(game, sprites, "large");
    const std::uint32_t first = scene.tick.ticks;
    for (auto _ : state) {
        scene_tick(scene, tick_seconds, game.data, sprites);
        benchmark::DoNotOptimize(scene.tick.ticks);
    }
    const auto steps = static_cast<double>(scene.tick.ticks - first);
    state.SetItemsProcessed(static_cast<std::int64_t>(steps));
    state.counters["objects"] = static_cast<double>(scene.objects.size());
    state.counters["realtime"] = benchmark::Counter(steps / 25.0, benchmark::Counter::kIsRate);
}
BENCHMARK(SceneTickLargeMission);

} // namespace

BENCHMARK_MAIN();
