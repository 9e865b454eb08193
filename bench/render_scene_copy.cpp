// What a copy of a running mission costs, on the synthetic world's large
// mission (128 x 128 cells): the scene alone, as the lockstep's snapshots and
// the saved-game writer copy it, and the scene with the view beside it, which
// is what a scene copy held while the pictures were the scene's. `bytes` is
// the heap a copy takes.

#include "game/render/view.hpp"
#include "game/scene/sprites.hpp"
#include "tests/support/determinism.hpp"
#include "tests/support/world/synthetic_game.hpp"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <optional>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SALTMARCH_BENCH_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define SALTMARCH_BENCH_ASAN 1
#endif

#ifdef SALTMARCH_BENCH_ASAN
#include <sanitizer/allocator_interface.h>
#else
#include <malloc.h>
#endif

namespace {

using namespace saltmarch;

std::size_t heap_in_use() {
#ifdef SALTMARCH_BENCH_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    // Blocks the allocator maps on their own, as the view's pictures are,
    // are not among the arena's bytes in use.
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

struct Large {
    test::SyntheticGame game;
    SpriteTables sprites;
    Scene scene = test::world_scene(game, sprites, "large");
    SceneView view = *make_view(scene, game.data, sprites);
};

const Large& large() {
    static const Large made;
    return made;
}

template <typename T>
void copy_of(benchmark::State& state, const T& original) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::size_t before = heap_in_use();
        std::optional<T> copy{original};
        benchmark::DoNotOptimize(copy);
        bytes = heap_in_use() - before;
        state.PauseTiming();
        copy.reset();
        state.ResumeTiming();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

void SceneCopyLargeMission(benchmark::State& state) {
    copy_of(state, large().scene);
}
BENCHMARK(SceneCopyLargeMission)->Unit(benchmark::kMillisecond);

struct SceneWithView {
    Scene scene;
    SceneView view;
};

void SceneAndViewCopyLargeMission(benchmark::State& state) {
    static const SceneWithView both{large().scene, large().view};
    copy_of(state, both);
}
BENCHMARK(SceneAndViewCopyLargeMission)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
