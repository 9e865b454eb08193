// Ticks per second of the scene tick on the synthetic world's large mission
// (a 128 x 128 map with a few hundred objects). Each iteration is one call of
// 0.04 s, one fixed step: the items are fixed steps, and `realtime` says how
// many times faster than the game's 25 steps per second the tick runs. The
// figure grows as the tick's phases are built. The big mission beside it is
// twice as wide with twice the objects, and the crowded one is the big map
// with four times the large one's objects; `object_steps` (one object through
// one fixed step, per second) compares them: a phase that grows with the
// square of the objects or with the map's area shows as a lower figure on
// the bigger maps. The scaled case runs the three side by side.

#include "game/scene/scene_tick.hpp"

#include "game/scene/orders/order_entry.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/script/brain.hpp"
#include "game/scene/script/registry.hpp"
#include "game/scene/seats.hpp"
#include "game/scene/sprites.hpp"
#include "tests/support/computer_match.hpp"
#include "tests/support/determinism.hpp"
#include "tests/support/world/synthetic_game.hpp"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace saltmarch;

// One fixed step per iteration; the items are the steps.
double run_steps(benchmark::State& state, Scene& scene, const GameData& data,
                 SpriteTables& sprites) {
    const std::uint32_t first = scene.tick.ticks;
    for (auto _ : state) {
        scene_tick(scene, tick_seconds, data, sprites);
        benchmark::DoNotOptimize(scene.tick.ticks);
    }
    const auto steps = static_cast<double>(scene.tick.ticks - first);
    state.SetItemsProcessed(static_cast<std::int64_t>(steps));
    return steps;
}

void count_steps(benchmark::State& state, const Scene& scene, double steps) {
    const auto objects = static_cast<double>(scene.objects.size());
    state.counters["objects"] = objects;
    state.counters["realtime"] = benchmark::Counter(steps / 25.0, benchmark::Counter::kIsRate);
    state.counters["object_steps"] =
        benchmark::Counter(steps * objects, benchmark::Counter::kIsRate);
}

void SceneTickLargeMission(benchmark::State& state) {
    static const test::SyntheticGame game;
    SpriteTables sprites;
    Scene scene = test::world_scene(game, sprites, "large");
    const double steps = run_steps(state, scene, game.data, sprites);
    count_steps(state, scene, steps);
}
BENCHMARK(SceneTickLargeMission);

// The island grid twice as wide as the large one and as high: 128 islands
// and 768 objects. A map twice as high as well would need a terrain picture
// of 16384 x 16384 pixels, twice what a scene accepts.
test::MissionText big_text() {
    test::MissionText text = test::island_grid(256);
    text.map.resize(128);
    text.cloud = 1;
    text.views = {{{{8, 8}, {248, 120}, {0, 0}, {0, 0}}}};
    return text;
}

const test::SyntheticGame& big_game() {
    static const test::SyntheticGame game(big_text(), {}, "big");
    return game;
}

// The big map with as many objects again: on each island a second building,
// and around it four more ships of the island's side and an amber deposit
// on open sea, so 1,536 objects, four times the large mission's.
const test::SyntheticGame& crowded_game() {
    static const test::SyntheticGame game = [] {
        test::MissionText text = big_text();
        std::vector<std::string>& map = text.map;
        const std::size_t across = map[0].size() / 16;
        const std::size_t down = map.size() / 16;
        for (std::size_t iy = 0; iy < down; ++iy) {
            for (std::size_t ix = 0; ix < across; ++ix) {
                const std::size_t x0 = ix * 16 + 4, y0 = iy * 16 + 4;
                const bool greek = ix < (across + 1) / 2;
                map[y0 + 2][x0 + 2] = greek ? 'D' : 'd';
                map[y0 + 8][x0 + 1] = greek ? 'B' : 'b';
                map[y0 + 8][x0 + 5] = greek ? 'M' : 'm';
                map[y0 + 1][x0 + 8] = greek ? 'K' : 'k';
                map[y0 + 4][x0 + 8] = greek ? 'B' : 'b';
                map[y0 + 3][x0 + 11] = 'A';
            }
        }
        return test::SyntheticGame(text, {}, "crowded");
    }();
    return game;
}

void SceneTickBigMission(benchmark::State& state) {
    const test::SyntheticGame& game = big_game();
    SpriteTables sprites;
    Scene scene = test::world_scene(game, sprites, game.mission);
    const double steps = run_steps(state, scene, game.data, sprites);
    count_steps(state, scene, steps);
}
BENCHMARK(SceneTickBigMission);

// The large mission at the application's pace: one call a frame of a
// sixtieth of a second, so that a fixed step falls due only every 2.4 calls
// and the phases that run at every call weigh as they do in the program.
// The items are the calls.
void SceneTickLargeMissionFrames(benchmark::State& state) {
    static const test::SyntheticGame game;
    SpriteTables sprites;
    Scene scene = test::world_scene(game, sprites, "large");
    const float frame = 1.0F / 60.0F;
    for (auto _ : state) {
        scene_tick(scene, frame, game.data, sprites);
        benchmark::DoNotOptimize(scene.tick.ticks);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(SceneTickLargeMissionFrames);

// The large, big and crowded missions by their share of objects, 1, 2 and
// 4 (the crowded one, four times the large one's, runs only here): a tick
// whose cost grows with the objects alone shows one object_steps figure for
// all three.
void SceneTickScaled(benchmark::State& state) {
    static const test::SyntheticGame large;
    const auto scale = state.range(0);
    const test::SyntheticGame& game = scale == 1 ? large : scale == 2 ? big_game() : crowded_game();
    SpriteTables sprites;
    Scene scene = test::world_scene(game, sprites, scale == 1 ? "large" : game.mission);
    const double steps = run_steps(state, scene, game.data, sprites);
    count_steps(state, scene, steps);
}
BENCHMARK(SceneTickScaled)->Arg(1)->Arg(2)->Arg(4);

// The computer players' match of the scenario tests: both sides of its large
// mission played by computers (Greek strong, Persian weak) and no human
// side; one iteration is thirty minutes of play.
void SceneTickLargeMissionComputers(benchmark::State& state) {
    const test::SyntheticGame& game = test::computer_match_game();
    SpriteTables sprites;
    const Scene built = test::computer_match_scene(game, sprites);
    constexpr std::uint32_t steps_per_run = 45000;
    double steps = 0;
    for (auto _ : state) {
        Scene scene = built;
        for (std::uint32_t k = 0; k < steps_per_run; ++k)
            scene_tick(scene, tick_seconds, game.data, sprites);
        benchmark::DoNotOptimize(scene.tick.ticks);
        steps += steps_per_run;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(steps));
    state.counters["steps"] = benchmark::Counter(steps, benchmark::Counter::kIsRate);
    state.counters["realtime"] = benchmark::Counter(steps / 25.0, benchmark::Counter::kIsRate);
}
BENCHMARK(SceneTickLargeMissionComputers)->Iterations(1)->Unit(benchmark::kSecond);

// The same with every ship of both sides sent across the map at the start,
// the Greek ones east and the Persian ones west, so that the sailing, the
// cell claims and the replanning around each other are in the figure. The
// ships arrive in the end; the figure is for the first minutes.
void send_ships_across(Scene& scene, const GameData& data, SpriteTables& sprites) {
    std::vector<std::pair<ObjectId, bool>> ships;
    for (const Object& o : scene.objects)
        if (o.ship && o.owner) ships.emplace_back(o.id, o.owner->nation == 1);
    for (std::size_t seat = 0; seat < scene.sides.seats.size(); ++seat) {
        switch_seat(scene, seat);
        for (auto [id, greek] : ships) {
            const Object* o = object_by_id(scene.objects, id);
            if (o == nullptr || scene.is_human(o->owner) != (seat == 0)) continue;
            const float x = greek ? o->x + 64.0F * 60.0F : o->x - 64.0F * 60.0F;
            apply_order(scene, Order{Order::Move{.ship = id, .x = x, .y = o->y}}, data, sprites);
        }
    }
    switch_seat(scene, 0);
}

void SceneTickLargeMissionUnderWay(benchmark::State& state) {
    static const test::SyntheticGame game;
    SpriteTables sprites;
    Scene scene = test::world_scene(game, sprites, "large");
    send_ships_across(scene, game.data, sprites);
    const double steps = run_steps(state, scene, game.data, sprites);
    count_steps(state, scene, steps);
}
BENCHMARK(SceneTickLargeMissionUnderWay);

void SceneTickBigMissionUnderWay(benchmark::State& state) {
    const test::SyntheticGame& game = big_game();
    SpriteTables sprites;
    Scene scene = test::world_scene(game, sprites, game.mission);
    send_ships_across(scene, game.data, sprites);
    const double steps = run_steps(state, scene, game.data, sprites);
    count_steps(state, scene, steps);
}
BENCHMARK(SceneTickBigMissionUnderWay);

// The large map under a campaign name whose eastern second ships are
// barbarians, and a test brain of 20 fleets, each collecting the barbarians
// of one strip of the map, sailing out and patrolling: the mission brain's
// runner and the fleet tick are in the figure.
StepAction campaign_patrol(std::uint32_t state) {
    if (state == 0) return {StepAction::MoveTo{{}, 96, 64, 1, 1, 2, 1500}};
    return {StepAction::Patrol{{{100, 20, 50}, {100, 108, 50}}, {}, 2, 1, 1, 3000}};
}

void SceneTickCampaign(benchmark::State& state) {
    constexpr const char* mission = "miss005";
    static const test::SyntheticGame game = [] {
        test::MissionText text = test::island_grid(128);
        text.things['m'] = test::ship(1, {4, 0});
        text.sides.push_back(test::computer_side({4, 0}));
        return test::SyntheticGame(text, {}, mission);
    }();
    MissionScript script{};
    for (std::uint8_t i = 0; i < 20; ++i) {
        const std::int32_t y = static_cast<std::int32_t>(i) * 128 / 20;
        script.steps.push_back({{CellRect::from_size(64, y, 64, 128 / 20 + 1)},
                                campaign_patrol,
                                {},
                                0,
                                static_cast<std::uint8_t>(i + 1)});
    }
    ScriptOverride active(mission, script);
    SpriteTables sprites;
    Scene scene = test::world_scene(game, sprites, mission);
    std::size_t members = 0;
    if (scene.script.brain)
        for (const Fleet& fleet : scene.script.brain->fleets)
            members += fleet.ships.size();
    const double steps = run_steps(state, scene, game.data, sprites);
    state.counters["fleets"] = static_cast<double>(script.steps.size());
    state.counters["fleet ships"] = static_cast<double>(members);
    state.counters["realtime"] = benchmark::Counter(steps / 25.0, benchmark::Counter::kIsRate);
}
BENCHMARK(SceneTickCampaign);

} // namespace

BENCHMARK_MAIN();
