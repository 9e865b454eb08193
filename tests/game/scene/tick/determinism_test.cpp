#include "game/scene/queries.hpp"
#include "game/scene/script/brain.hpp"
#include "game/scene/script/registry.hpp"
#include "game/scene/seats.hpp"
#include "tests/support/determinism.hpp"
#include "tests/support/golden.hpp"
#include "tests/support/run_tool.hpp"
#include "tests/support/text.hpp"
#include "tests/support/tick_script.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace saltmarch {
namespace {

constexpr std::uint32_t turns = 40;

test::TurnRun run_sample() {
    static const test::SyntheticGame game;
    SpriteTables sprites{};
    Scene scene = test::tick_sample_scene(game, sprites);
    const auto script = test::tick_sample_script();
    return test::run_turns(scene, script, turns, 0, game.data, sprites);
}

struct LongRun {
    test::TurnRun run;
    std::uint32_t ticks = 0;
    // What the run reached, so that the comparison means something: ships
    // that sailed from where they started, and hulls that were hit.
    std::size_t ships_moved = 0;
    std::size_t ships_hit = 0;
};

LongRun run_long() {
    static const test::SyntheticGame game;
    SpriteTables sprites{};
    Scene scene = test::tick_sample_scene(game, sprites);
    const Scene start = scene;
    const auto script = test::long_run_script();
    LongRun out;
    out.run = test::run_turns(scene, script, test::long_run_turns, 0, game.data, sprites);
    out.ticks = scene.tick.ticks;
    for (const Object& before : start.objects) {
        if (!before.ship) continue;
        const Object* now = object_by_id(scene.objects, before.id);
        if (now == nullptr || now->x != before.x || now->y != before.y) ++out.ships_moved;
        if (now == nullptr ||
            (now->combat && before.combat && now->combat->hull < before.combat->hull))
            ++out.ships_hit;
    }
    return out;
}

TEST(Determinism, TwoRunsInOneProcessAgree) {
    test::TurnRun first = run_sample();
    test::TurnRun second = run_sample();
    ASSERT_EQ(first.checks.size(), turns);
    EXPECT_EQ(first.checks, second.checks);
    EXPECT_EQ(first.refusals, second.refusals);
}

// The printer of this build, and of every other preset built beside it
// (release with g++, asan with clang), replay the same turns in processes of
// their own.
std::vector<std::filesystem::path> printers(std::size_t own_runs) {
    const std::filesystem::path own =
        std::filesystem::path(SALTMARCH_BINARY_DIR) / "tests/game/scene/tick/tick_check_values";
    EXPECT_TRUE(std::filesystem::exists(own)) << own;
    std::vector<std::filesystem::path> printers(own_runs, own);
    const std::filesystem::path builds = std::filesystem::path(SALTMARCH_SOURCE_DIR) / "build";
    for (const char* preset : {"release", "debug", "asan"}) {
        auto other = builds / preset / "tests/game/scene/tick/tick_check_values";
        if (std::filesystem::exists(other) && !std::filesystem::equivalent(other, own))
            printers.push_back(other);
    }
    return printers;
}

// "gcc" or "clang": the first word of what the printer says built it.
std::string compiler_of(const std::filesystem::path& printer) {
    auto output = test::run_tool(fmt::format("'{}' --compiler", printer.string()), "");
    if (!output) return "none";
    return output->substr(0, output->find(' '));
}

bool set_to(const char* variable, const char* value) {
    const char* given = std::getenv(variable);
    return given != nullptr && std::string(given) == value;
}

// Under ./test.sh (SALTMARCH_BOTH_COMPILERS=1) and CI both compilers must
// have had their say: the script builds the printer with g++ (release)
// beside the clang build of the tests.
void expect_both_compilers(const std::vector<std::filesystem::path>& seen) {
    if (!set_to("CI", "true") && !set_to("SALTMARCH_BOTH_COMPILERS", "1")) return;
    std::set<std::string> compilers;
    for (const auto& printer : seen)
        compilers.insert(compiler_of(printer));
    EXPECT_TRUE(compilers.contains("gcc"))
        << "no printer built by g++ (./test.sh builds build/release)";
    EXPECT_TRUE(compilers.contains("clang")) << "no printer built by clang";
}

TEST(Determinism, OtherProcessesAndBuildsAgree) {
    const std::string expected = test::check_lines(run_sample().checks);
    for (const auto& printer : printers(2)) {
        SCOPED_TRACE(printer.string());
        auto output = test::run_tool(fmt::format("'{}' {}", printer.string(), turns), "");
        ASSERT_TRUE(output.has_value());
        EXPECT_EQ(*output, expected);
    }
}

// 10,000 fixed steps with orders from both seats: the same check values in
// this process, in a second process of this build and in the printers of
// every build beside it.
TEST(Determinism, ALongRunAgreesInEveryRunAndBuild) {
    const LongRun first = run_long();
    ASSERT_EQ(first.run.checks.size(), test::long_run_turns);
    EXPECT_EQ(first.ticks, 10'000U);
    EXPECT_GE(first.ships_moved, 4U);
    EXPECT_GE(first.ships_hit, 1U);

    const std::string expected = test::check_lines(first.run.checks);
    const auto seen = printers(1);
    expect_both_compilers(seen);
    for (const auto& printer : seen) {
        SCOPED_TRACE(printer.string());
        auto output =
            test::run_tool(fmt::format("'{}' {} long", printer.string(), test::long_run_turns), "");
        ASSERT_TRUE(output.has_value());
        EXPECT_EQ(*output, expected);
    }
}

struct BrainRun {
    test::TurnRun run;
    std::uint32_t brain_tick = 0;
    std::vector<std::uint32_t> states;
    std::size_t ships_moved = 0;
};

BrainRun run_brain_long() {
    static const test::SyntheticGame game(test::brain_run_text(), {}, test::brain_run_mission);
    const MissionScript script = test::brain_run_script();
    ScriptOverride active(test::brain_run_mission, script);
    SpriteTables sprites{};
    Scene scene = test::world_scene(game, sprites, test::brain_run_mission);
    const Scene start = scene;
    BrainRun out;
    out.run = test::run_turns(scene, test::brain_run_orders(scene), test::brain_run_turns, 0,
                              game.data, sprites);
    if (scene.script.brain) {
        out.brain_tick = scene.script.brain->tick;
        for (const Fleet& fleet : scene.script.brain->fleets)
            out.states.push_back(fleet.state);
    }
    for (const Object& before : start.objects) {
        const Object* now = object_by_id(scene.objects, before.id);
        if (before.ship && (now == nullptr || now->x != before.x || now->y != before.y))
            ++out.ships_moved;
    }
    return out;
}

// 10,000 fixed steps of a mission with a brain, whose fleets are stepped by
// the fleet tick on every tick: the same check values twice in this process,
// in a second process and in the printers of every build beside it.
TEST(Determinism, ALongRunWithABrainAgreesInEveryRunAndBuild) {
    const BrainRun first = run_brain_long();
    const BrainRun second = run_brain_long();
    ASSERT_EQ(first.run.checks.size(), test::brain_run_turns);
    EXPECT_EQ(first.run.checks, second.run.checks);
    EXPECT_EQ(first.brain_tick, 10'000U);
    EXPECT_EQ(first.states, second.states);
    EXPECT_GE(first.ships_moved, 5U) << "the brain's fleets and the human group sailed";
    const std::string expected = test::check_lines(first.run.checks);
    for (const auto& printer : printers(1)) {
        SCOPED_TRACE(printer.string());
        auto output = test::run_tool(
            fmt::format("'{}' {} brain", printer.string(), test::brain_run_turns), "");
        ASSERT_TRUE(output.has_value());
        EXPECT_EQ(*output, expected);
    }
}

// The long run's check values as recorded in tests/golden/: any change to
// them is a change of the simulation, meant or not. Recorded again only when
// asked (SALTMARCH_UPDATE_GOLDEN=1, or ./test.sh --update-golden).
TEST(Determinism, ALongRunMatchesItsGoldenRecord) {
    const LongRun run = run_long();
    ASSERT_EQ(run.run.checks.size(), test::long_run_turns);
    EXPECT_TRUE(test::matches_golden("long_run_checks.txt", test::check_lines(run.run.checks)));
}

// Each seat's sight grid, wherever it is kept while another seat acts.
std::vector<std::vector<std::uint8_t>> seat_sights(const Scene& scene) {
    std::vector<std::vector<std::uint8_t>> sights;
    for (std::size_t i = 0; i < scene.sides.seats.size(); ++i)
        sights.push_back(i == scene.sides.acting_seat ? scene.map.sight
                                                      : scene.sides.seats[i].sight);
    return sights;
}

// The long run on seat 0's machine and on seat 1's, which acts for its own
// seat from the start as the game starts it. The ships' target choice in the
// tick reads seat 0's sight, so every seat's sight, not only the check value,
// must agree on every turn.
TEST(Determinism, AMachineAtAnotherSeatAgreesOnEveryTurnUnderFog) {
    static const test::SyntheticGame game;
    SpriteTables zero_sprites{};
    SpriteTables one_sprites{};
    Scene zero = test::tick_sample_scene(game, zero_sprites);
    Scene one = test::tick_sample_scene(game, one_sprites);
    ASSERT_TRUE(one.map.fog);
    view_seat(one, 1);
    const auto script = test::long_run_script();
    for (std::uint32_t turn = 0; turn < test::long_run_turns; ++turn) {
        std::vector<TurnItem> items;
        for (const test::ScriptedOrder& scripted : script)
            if (scripted.turn == turn) items.push_back({scripted.seat, scripted.order});
        const TurnResult at_zero = advance_turn(zero, items, 0, 5, 0.02F, game.data, zero_sprites);
        const TurnResult at_one = advance_turn(one, items, 1, 5, 0.02F, game.data, one_sprites);
        ASSERT_EQ(at_zero.check, at_one.check) << "turn " << turn;
        ASSERT_EQ(seat_sights(zero), seat_sights(one)) << "turn " << turn;
    }
    EXPECT_EQ(one.sides.acting_seat, 1U);
}

} // namespace
} // namespace saltmarch
