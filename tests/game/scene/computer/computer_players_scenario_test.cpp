// Two computer players play the large mission against each other, with no
// human side: the same check values in two runs, ships in one flotilla at
// most, and small land agendas.

#include "game/scene/build_scene.hpp"
#include "game/scene/computer/computers.hpp"
#include "tests/support/determinism.hpp"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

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
    SceneRequest request;
    request.mission = "large";
    request.computer_sides = {{Side{1, 0}, 2}, {Side{3, 0}, 0}};
    std::ostringstream warnings;
    DataExpected<Scene> built = build_scene(game.data, sprites, request, warnings);
    if (!built) throw std::runtime_error(built.error().display());
    Played out{{}, std::move(*built)};
    out.run = test::run_turns(out.scene, {}, turns, 0, game.data, sprites);
    return out;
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

} // namespace
} // namespace saltmarch
