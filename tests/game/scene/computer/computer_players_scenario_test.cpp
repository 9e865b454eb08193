// Two computer players play the large mission against each other, with no
// human side: the same check values in two runs, ships in one flotilla at
// most, and small land agendas; over a long match both sides build, with
// the same check values in a second process and in the other builds'
// printers.

#include "game/scene/build_scene.hpp"
#include "game/scene/computer/computers.hpp"
#include "game/scene/economy/planner.hpp"
#include "game/scene/economy/site_rules.hpp"
#include "tests/support/computer_match.hpp"
#include "tests/support/determinism.hpp"
#include "tests/support/run_tool.hpp"
#include "tests/support/text.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace saltmarch {
namespace {

constexpr std::uint32_t turns = 250;

struct Played {
    test::TurnRun run;
    Scene scene;
};

Played play() {
    static const test::SyntheticGame game;
    SpriteTables sprites{};
    Played out{{}, test::computer_match_scene(game, sprites)};
    out.run = test::run_turns(out.scene, {}, turns, 0, game.data, sprites);
    return out;
}

// No ship in two flotillas, little mail and a small land agenda.
void expect_tidy(const Computers& computers) {
    for (const Computer& c : computers.players) {
        std::set<ObjectId> seen;
        std::size_t listed = 0;
        for (const Flotilla& f : c.flotillas) {
            seen.insert(f.ships.begin(), f.ships.end());
            listed += f.ships.size();
            EXPECT_LT(f.mail.size(), 50U);
        }
        EXPECT_EQ(seen.size(), listed) << "a ship in two flotillas";
        EXPECT_LT(c.land.queue.size(), 100U);
        EXPECT_FALSE(c.known.empty());
    }
}

TEST(ComputerPlayersScenario, TwoComputersPlayTheLargeMissionAlike) {
    const Played first = play();
    const Played second = play();
    EXPECT_EQ(first.run.checks, second.run.checks);
    EXPECT_FALSE(first.scene.has_human());
    ASSERT_TRUE(first.scene.computer.computers);
    const Computers& computers = *first.scene.computer.computers;
    EXPECT_TRUE(computers.started);
    EXPECT_EQ(computers.tick, turns * 5 / 2);
    ASSERT_EQ(computers.players.size(), 2U);
    EXPECT_EQ(computers.players[0].owner, (Side{1, 0}));
    EXPECT_EQ(computers.players[0].difficulty, 2U);
    EXPECT_EQ(computers.players[1].difficulty, 0U);
    EXPECT_EQ(computers.players[0].enemy, std::optional<std::uint32_t>{12});
    EXPECT_EQ(computers.players[1].enemy, std::optional<std::uint32_t>{4});
    expect_tidy(computers);
}

// Every settlement of the match has coast beside it where its build
// programme's shipyard can go: a site the planner picks and the placing
// rules take, facing the water.
TEST(ComputerPlayersScenario, EverySettlementCanPlanAShipyard) {
    static const test::SyntheticGame game;
    SpriteTables sprites{};
    const Scene scene = test::computer_match_scene(game, sprites);
    std::size_t settlements = 0;
    for (const Object& o : scene.objects) {
        if (building_type(o) != std::optional<std::uint32_t>{50} || !o.owner) continue;
        SCOPED_TRACE(o.id.value);
        ++settlements;
        const std::optional<PlannedSite> site = plan_building(scene, o.id, 58);
        ASSERT_TRUE(site);
        EXPECT_LE(std::abs(site->x - o.cell.x), 4);
        EXPECT_LE(std::abs(site->y - o.cell.y), 4);
        const SiteVerdict verdict = site_rules(scene, 58, site->x, site->y, true);
        ASSERT_TRUE(verdict) << verdict.error();
        EXPECT_EQ(*verdict, std::uint32_t{site->facing});
    }
    EXPECT_EQ(settlements, 32U);
}

constexpr std::uint32_t checked_part = test::computer_match_checked_part;

std::size_t buildings_of(const Scene& scene, Side side) {
    std::size_t n = 0;
    for (const Object& o : scene.objects)
        if (std::holds_alternative<ObjectKind::Building>(o.kind.value) && o.owner == side) ++n;
    return n;
}

// The printer of this build and of every other preset built beside it.
std::vector<std::filesystem::path> printers() {
    const std::filesystem::path own =
        std::filesystem::path(SALTMARCH_BINARY_DIR) / "tests/game/scene/tick/tick_check_values";
    EXPECT_TRUE(std::filesystem::exists(own)) << own;
    std::vector<std::filesystem::path> found{own};
    const std::filesystem::path builds = std::filesystem::path(SALTMARCH_SOURCE_DIR) / "build";
    for (const char* preset : {"release", "debug", "asan"}) {
        auto other = builds / preset / "tests/game/scene/tick/tick_check_values";
        if (std::filesystem::exists(other) && !std::filesystem::equivalent(other, own))
            found.push_back(other);
    }
    return found;
}

TEST(ComputerPlayersScenario, ALongMatchBuildsAlikeInEveryBuild) {
    static const test::SyntheticGame game;
    SpriteTables sprites{};
    Scene scene = test::computer_match_scene(game, sprites);
    const std::uint32_t total = test::computer_match_long_turns();
    const std::array<Side, 2> sides{Side{1, 0}, Side{3, 0}};
    std::map<Side, std::size_t> buildings_at_start;
    for (const Side side : sides)
        buildings_at_start[side] = buildings_of(scene, side);

    std::vector<std::uint64_t> checks;
    for (std::uint32_t done = 0; done < total;) {
        const std::uint32_t chunk = std::min<std::uint32_t>(100, total - done);
        const test::TurnRun run = test::run_turns(scene, {}, chunk, 0, game.data, sprites);
        checks.insert(checks.end(), run.checks.begin(), run.checks.end());
        done += chunk;
        ASSERT_TRUE(scene.computer.computers);
        expect_tidy(*scene.computer.computers);
    }
    for (const Side side : sides) {
        SCOPED_TRACE(side.nation);
        EXPECT_GT(buildings_of(scene, side), buildings_at_start[side]) << "no building gained";
    }

    // This build's printer plays the whole run in a second process; the
    // other builds' printers, slower ones among them, play the part a
    // sanitizer build plays.
    const std::vector<std::filesystem::path> all = printers();
    for (std::size_t k = 0; k < all.size(); ++k) {
        SCOPED_TRACE(all[k].string());
        const std::uint32_t played = k == 0 ? total : std::min(total, checked_part);
        const std::string expected = test::check_lines(std::span<const std::uint64_t>(checks).first(
            std::min<std::size_t>(played, checks.size())));
        auto output = test::run_tool(
            "'" + all[k].string() + "' " + std::to_string(played) + " computers", "");
        ASSERT_TRUE(output.has_value());
        EXPECT_EQ(*output, expected);
    }
}

} // namespace
} // namespace saltmarch
