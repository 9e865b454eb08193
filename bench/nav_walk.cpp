// The wave against a textbook search: find_walk_path and plan_route on the
// largest map of the synthetic world, and an 8-neighbour Dijkstra with a
// binary heap (std::priority_queue) on the same grid and the same costs
// (2 straight, 3 diagonal), stopping when it settles the start. The
// counters report the wave's time over Dijkstra's as `ratio`.

#include "game/scene/movement/nav.hpp"
#include "game/scene/movement/sea_grid.hpp"
#include "game/scene/movement/walk_path.hpp"
#include "game/scene/setup/build_scene.hpp"
#include "game/scene/sprites.hpp"
#include "tests/support/world/synthetic_game.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <iostream>
#include <limits>
#include <queue>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace saltmarch {
namespace {

// Built on the first call, which the benchmarks make before their timed loops, and then shared as
// const. A benchmark that has to change the scene takes a copy.
const Scene& large_scene() {
    static const Scene scene = [] {
        test::SyntheticGame game;
        SpriteTables sprites;
        std::ostringstream warnings;
        SceneRequest request;
        request.mission = "large";
        auto built = build_scene(game.data, sprites, request, warnings);
        if (!built) throw std::runtime_error("the large mission does not build");
        return std::move(*built);
    }();
    return scene;
}

// Pairs whose straight line crosses islands, so every search runs the wave.
constexpr Cell pairs[][2] = {
    {{0, 7}, {127, 7}}, {{0, 0}, {127, 127}}, {{3, 120}, {125, 2}}, {{64, 0}, {64, 127}}};

// Textbook Dijkstra from goal until start is settled, then the path back.
std::size_t dijkstra_path(const std::vector<std::int16_t>& free, std::int32_t w, std::int32_t h,
                          Cell start, Cell goal) {
    const auto n = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    // The largest int32 marks a cell not reached yet. The walk at the end tests for the same
    // value.
    std::vector<std::int32_t> dist(n, std::numeric_limits<std::int32_t>::max());
    using Item = std::pair<std::int32_t, std::int32_t>;
    // Pairs compare by distance first, and std::greater turns the queue into a min-heap, so the
    // nearest cell comes out first.
    std::priority_queue<Item, std::vector<Item>, std::greater<>> heap;
    const auto index = [w](Cell c) { return c.x + c.y * w; };
    const std::int32_t s = index(start);
    // The search is seeded at the goal, so dist holds the cost to the goal and the path can be
    // followed forwards from the start.
    dist[static_cast<std::size_t>(index(goal))] = 0;
    heap.push({0, index(goal)});
    // The directions go round in a circle, so even k is a straight step and odd k a diagonal one.
    // The cost below relies on this through k & 1: k = 0 is (1, 0) and costs 2, k = 1 is (1, -1)
    // and costs 3.
    static constexpr std::int32_t dx[] = {1, 1, 0, -1, -1, -1, 0, 1};
    static constexpr std::int32_t dy[] = {0, -1, -1, -1, 0, 1, 1, 1};
    while (!heap.empty()) {
        const auto [d, i] = heap.top();
        heap.pop();
        // A cell whose distance improves is pushed again and its old item stays in the heap. If it
        // was pushed at 9 and later at 8, the 8 comes out first and the 9 is dropped here.
        if (d != dist[static_cast<std::size_t>(i)]) continue;
        if (i == s) break;
        const std::int32_t x = i % w, y = i / w;
        for (int k = 0; k < 8; ++k) {
            const std::int32_t nx = x + dx[k], ny = y + dy[k];
            // Must come before the index is formed: nx = -1 would otherwise land on the last cell
            // of the row above.
            if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
            const std::int32_t j = nx + ny * w;
            // Anything but 0 blocks the cell. Only the cell stepped into is tested, so the goal
            // itself is not, and a diagonal may pass between two blocked cells. A blocked start is
            // never reached, unless it is also the goal.
            if (free[static_cast<std::size_t>(j)] != 0) continue;
            const std::int32_t nd = d + ((k & 1) != 0 ? 3 : 2);
            if (nd < dist[static_cast<std::size_t>(j)]) {
                dist[static_cast<std::size_t>(j)] = nd;
                heap.push({nd, j});
            }
        }
    }
    // Walk downhill from the start to the goal.
    std::size_t steps = 0;
    std::int32_t i = s;
    // Ends at the goal, whose distance is 0. A start that was never reached still holds the
    // maximum and gives 0 steps.
    while (dist[static_cast<std::size_t>(i)] != 0 &&
           dist[static_cast<std::size_t>(i)] != std::numeric_limits<std::int32_t>::max()) {
        const std::int32_t x = i % w, y = i / w;
        std::int32_t best = i;
        for (int k = 0; k < 8; ++k) {
            const std::int32_t nx = x + dx[k], ny = y + dy[k];
            if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
            const std::int32_t j = nx + ny * w;
            // A reached cell other than the goal got its distance from a neighbour 2 or 3 lower,
            // so a lower one is always found and the walk cannot stall. Unreached and blocked
            // cells hold the maximum and are never chosen.
            if (dist[static_cast<std::size_t>(j)] < dist[static_cast<std::size_t>(best)]) best = j;
        }
        i = best;
        ++steps;
    }
    return steps;
}

// Mean time of a round, repeated until at least 200 ms have passed. The body runs before the test,
// so there is no division by zero. With rounds of 30 ms, it makes 7 and divides about 210 ms by 7.
double seconds_per_round(const std::function<void()>& round) {
    const auto t0 = std::chrono::steady_clock::now();
    int rounds = 0;
    do {
        round();
        ++rounds;
    } while (std::chrono::steady_clock::now() - t0 < std::chrono::milliseconds(200));
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / rounds;
}

void wave_round(const SeaGrid& base, std::int32_t w, std::int32_t h) {
    for (const auto& p : pairs) {
        // A fresh copy for each search, so that nothing written to the grid carries over to the
        // next pair. The copying counts towards the wave's time.
        SeaGrid grid = base;
        benchmark::DoNotOptimize(find_walk_path(WalkGrid{w, h, grid}, p[0], p[1], 0));
    }
}

// The same four pairs as wave_round, but on the shared grid, since dijkstra_path only reads it.
void dijkstra_round(const SeaGrid& base, std::int32_t w, std::int32_t h) {
    for (const auto& p : pairs)
        benchmark::DoNotOptimize(dijkstra_path(base, w, h, p[0], p[1]));
}

void BM_FindWalkPath(benchmark::State& state) {
    const SeaView sea = sea_view(large_scene());
    const SeaGrid base = sea_grid(sea, false);
    for (auto _ : state)
        wave_round(base, sea.width, sea.height);
    // The library's loop times one search alone, so the ratio needs its own measurement of both,
    // made after that loop. A ratio of 0.5 means the wave takes half of Dijkstra's time.
    const double wave = seconds_per_round([&] { wave_round(base, sea.width, sea.height); });
    const double textbook = seconds_per_round([&] { dijkstra_round(base, sea.width, sea.height); });
    state.counters["ratio"] = wave / textbook;
}
BENCHMARK(BM_FindWalkPath);

void BM_Dijkstra(benchmark::State& state) {
    const SeaView sea = sea_view(large_scene());
    const SeaGrid base = sea_grid(sea, false);
    for (auto _ : state)
        dijkstra_round(base, sea.width, sea.height);
}
BENCHMARK(BM_Dijkstra);

// Puts object 0 on the start cell before planning from there, so the scene must hold at least one
// object and is changed by each round.
void plan_round(Scene& scene) {
    for (const auto& p : pairs) {
        scene.objects[0].x = cell_centre(p[0].x);
        scene.objects[0].y = cell_centre(p[0].y);
        benchmark::DoNotOptimize(plan_route(scene, 0, scene.objects[0].x, scene.objects[0].y,
                                            cell_centre(p[1].x), cell_centre(p[1].y), {},
                                            RouteMode::ToCellOrApproach, 0));
    }
}

void BM_PlanRoute(benchmark::State& state) {
    // A copy, because plan_round moves object 0 and the shared scene is const.
    Scene scene = large_scene();
    const SeaView sea = sea_view(scene);
    // Only the Dijkstra side uses this grid, built once outside the timing; plan_route is handed
    // the scene instead. The ratio therefore compares whole route planning with a bare search.
    const SeaGrid base = sea_grid(sea, false);
    for (auto _ : state)
        plan_round(scene);
    const double wave = seconds_per_round([&] { plan_round(scene); });
    const double textbook = seconds_per_round([&] { dijkstra_round(base, sea.width, sea.height); });
    state.counters["ratio"] = wave / textbook;
    state.counters["objects"] = static_cast<double>(scene.objects.size());
}
BENCHMARK(BM_PlanRoute);

} // namespace
} // namespace saltmarch

BENCHMARK_MAIN();
