#include "game/scene/queries.hpp"
#include "tests/support/determinism.hpp"
#include "tests/support/run_tool.hpp"
#include "tests/support/tick_script.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace saltmarch {
namespace {

constexpr std::uint32_t turns = 40;

std::string printed(const std::vector<std::uint64_t>& checks) {
    std::string text;
    char line[32];
    for (std::uint64_t check : checks) {
        std::snprintf(line, sizeof line, "%016llx\n", static_cast<unsigned long long>(check));
        text += line;
    }
    return text;
}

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
// (release and asan), replay the same turns in processes of their own.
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

TEST(Determinism, OtherProcessesAndBuildsAgree) {
    const std::string expected = printed(run_sample().checks);
    for (const auto& printer : printers(2)) {
        SCOPED_TRACE(printer.string());
        auto output = test::run_tool("'" + printer.string() + "' " + std::to_string(turns), "");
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

    const std::string expected = printed(first.run.checks);
    for (const auto& printer : printers(1)) {
        SCOPED_TRACE(printer.string());
        auto output = test::run_tool(
            "'" + printer.string() + "' " + std::to_string(test::long_run_turns) + " long", "");
        ASSERT_TRUE(output.has_value());
        EXPECT_EQ(*output, expected);
    }
}

} // namespace
} // namespace saltmarch
