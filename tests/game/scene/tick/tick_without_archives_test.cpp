// The tick reads no archive: scenes whose turns make objects (wrecks and
// chests, walkers from a lair, harpies and dragons from their nests,
// buildings and ships of the computer players) play alike against the data
// set with its archives taken out, and leave caches of their own empty.

#include "tests/support/computer_match.hpp"
#include "tests/support/determinism.hpp"
#include "tests/support/no_archive.hpp"
#include "tests/support/tick_script.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace saltmarch {
namespace {

TEST(TickWithoutArchives, TheLongRunOfTwoSides) {
    static const test::SyntheticGame game;
    SpriteTables sprites{};
    const Scene scene = test::tick_sample_scene(game, sprites);
    const auto script = test::long_run_script();
    test::expect_turns_read_no_archive(scene, script, test::long_run_turns, game.data, sprites);
}

TEST(TickWithoutArchives, TheComputerPlayersMatch) {
    const test::SyntheticGame& game = test::computer_match_game();
    SpriteTables sprites{};
    const Scene scene = test::computer_match_scene(game, sprites);
    test::expect_turns_read_no_archive(scene, {}, test::computer_match_checked_part, game.data,
                                       sprites);
}

// A lair of cyclopes, a harpy's and a dragon's nest and a gorgon on an
// island with a Greek settlement, Greek ships about it and a Persian one
// that sails in among them.
test::MissionText creature_island() {
    return {
        .map = {"~~~~~~~~~~~~~~", "~~~~~~~~~~~~~~", "~~..........~~", "~~.C....H...~~",
                "~~..........~~", "~~...T..D...~~", "~~.....G....~~", "~~..........~~",
                "~~~~~~~~~~~~~~", "~S~~~~Q~~~~~~~", "~~~~~~~~~~~~~P"},
        .things = {{'C', test::thing(70, {{8, 3}, {9, 10}}, 10)},
                   {'H', test::thing(69, {{7, 4}, {8, 3}, {9, 2}, {10, 10}, {11, 11}}, 12)},
                   {'D', test::thing(68, {{7, 3}, {8, 3}, {9, 0}, {10, 10}, {11, 11}}, 12)},
                   {'G', test::thing(506, {{7, 1}, {8, 1}}, 11)},
                   {'T', test::building(50, {1, 0})},
                   {'S', test::ship(3, {1, 0})},
                   {'Q', test::ship(6, {1, 0})},
                   {'P', test::ship(6, {3, 0})}},
        .sides = {test::human_side({1, 0}, 500, 50), test::computer_side({3, 0}, 500, 50)},
    };
}

TEST(TickWithoutArchives, CreaturesAboutAnIsland) {
    const test::SyntheticGame game(creature_island());
    SpriteTables sprites{};
    const Scene scene = test::world_scene(game, sprites, game.mission);
    std::optional<ObjectId> persian;
    std::vector<ObjectId> greeks;
    for (const Object& o : scene.objects) {
        if (!o.ship) continue;
        if (o.owner == Side{3, 0}) persian = o.id;
        if (o.owner == Side{1, 0}) greeks.push_back(o.id);
    }
    ASSERT_TRUE(persian.has_value());
    ASSERT_EQ(greeks.size(), 2U);
    const std::vector<test::ScriptedOrder> script{
        {0, 1, Order{Order::Move{.ship = *persian, .x = 420.0F, .y = 580.0F}}},
        {2, 0, Order{Order::Attack{.ship = greeks[0], .target = *persian}}},
        {4, 0, Order{Order::Move{.ship = greeks[1], .x = 560.0F, .y = 520.0F}}},
        {400, 0, Order{Order::Move{.ship = greeks[1], .x = 100.0F, .y = 620.0F}}},
    };
    test::expect_turns_read_no_archive(scene, script, 1500, game.data, sprites);
}

} // namespace
} // namespace saltmarch
