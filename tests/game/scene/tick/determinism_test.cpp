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

TEST(Determinism, TwoRunsInOneProcessAgree) {
    test::TurnRun first = run_sample();
    test::TurnRun second = run_sample();
    ASSERT_EQ(first.checks.size(), turns);
    EXPECT_EQ(first.checks, second.checks);
    EXPECT_EQ(first.refusals, second.refusals);
}

// The printer of this build, and of every other preset built beside it
// (release and asan), replay the same turns in processes of their own.
TEST(Determinism, OtherProcessesAndBuildsAgree) {
    const std::string expected = printed(run_sample().checks);
    const std::filesystem::path own =
        std::filesystem::path(SALTMARCH_BINARY_DIR) / "tests/game/scene/tick/tick_check_values";
    ASSERT_TRUE(std::filesystem::exists(own)) << own;
    std::vector<std::filesystem::path> printers{own, own};
    const std::filesystem::path builds = std::filesystem::path(SALTMARCH_SOURCE_DIR) / "build";
    for (const char* preset : {"release", "debug", "asan"}) {
        auto other = builds / preset / "tests/game/scene/tick/tick_check_values";
        if (std::filesystem::exists(other) && !std::filesystem::equivalent(other, own))
            printers.push_back(other);
    }
    for (const auto& printer : printers) {
        SCOPED_TRACE(printer.string());
        auto output = test::run_tool("'" + printer.string() + "' " + std::to_string(turns), "");
        ASSERT_TRUE(output.has_value());
        EXPECT_EQ(*output, expected);
    }
}

} // namespace
} // namespace saltmarch
