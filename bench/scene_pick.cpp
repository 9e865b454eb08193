// The pick under the pointer on the synthetic world's large mission: the
// application asks it once a frame for the pointer's action. The open-sea
// case is the resting pointer over nothing, where every pass of the pick
// walks the whole list and misses; the sweep asks at every object's place
// in turn, so the passes end early on what they find.

#include "game/scene/picking.hpp"
#include "game/scene/scene_tick.hpp"
#include "game/scene/sprites.hpp"
#include "tests/support/determinism.hpp"
#include "tests/support/world/synthetic_game.hpp"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace {

using namespace saltmarch;

// The large mission some seconds in, its ships rocking and its clocks run.
Scene settled_scene(const test::SyntheticGame& game, SpriteTables& sprites) {
    Scene scene = test::world_scene(game, sprites, "large");
    for (int i = 0; i < 100; ++i)
        scene_tick(scene, tick_seconds, game.data, sprites);
    return scene;
}

void ScenePickOpenSea(benchmark::State& state) {
    static const test::SyntheticGame game;
    SpriteTables sprites;
    const Scene scene = settled_scene(game, sprites);
    std::uint64_t time = 0;
    // Between the islands of the grid, away from every object's picture.
    const float x = 4.5F * 64.0F;
    const float y = 4.5F * 64.0F;
    for (auto _ : state) {
        std::optional<ObjectId> found = object_at(scene, x, y, time);
        benchmark::DoNotOptimize(found);
        time += 16;
    }
    state.counters["objects"] = static_cast<double>(scene.objects.size());
}
BENCHMARK(ScenePickOpenSea);

void ScenePickSweep(benchmark::State& state) {
    static const test::SyntheticGame game;
    SpriteTables sprites;
    const Scene scene = settled_scene(game, sprites);
    std::vector<std::pair<float, float>> points;
    for (const Object& o : scene.objects)
        points.emplace_back(o.x + 3.0F, o.y - 2.0F);
    std::size_t next = 0;
    std::uint64_t time = 0;
    std::size_t hits = 0;
    for (auto _ : state) {
        auto [x, y] = points[next];
        next = next + 1 == points.size() ? 0 : next + 1;
        std::optional<ObjectId> found = object_at(scene, x, y, time);
        hits += found.has_value();
        benchmark::DoNotOptimize(found);
        time += 16;
    }
    state.counters["hits"] =
        benchmark::Counter(static_cast<double>(hits), benchmark::Counter::kAvgIterations);
}
BENCHMARK(ScenePickSweep);

} // namespace

BENCHMARK_MAIN();
