#include "game/scene/buildings.hpp"
#include "game/scene/computer/creation.hpp"
#include "game/scene/key_lists.hpp"
#include "tests/game/scene/small_scene.hpp"

#include <gtest/gtest.h>

#include <vector>

// The records' optional members are meant to start empty; the rows name only
// the fields a case is about.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace saltmarch {
namespace {

TEST(KeyLists, KeysAndPendingBuildings) {
    Small s;
    s.scene.combat.castles = {{ObjectId{9}, {}}, {ObjectId{3}, {}}};
    s.scene.script.house_fades = {{ObjectId{7}, {}}};
    s.scene.economy.towns.pending = {ObjectId{12}, ObjectId{4}};
    s.scene.economy.constructions = {{.site = ObjectId{12}}};
    EXPECT_EQ(castle_ids(s.scene), (std::vector<ObjectId>{ObjectId{3}, ObjectId{9}}));
    EXPECT_EQ(house_fade_ids(s.scene), (std::vector<ObjectId>{ObjectId{7}}));
    EXPECT_EQ(pending_building_ids(s.scene), (std::vector<ObjectId>{ObjectId{4}, ObjectId{12}}));
    EXPECT_TRUE(under_construction(s.scene, ObjectId{12}));
    EXPECT_FALSE(under_construction(s.scene, ObjectId{4}));
}

Seat seat_of(Side side) {
    Seat seat{};
    seat.descriptor.nation = side.nation;
    seat.descriptor.player = side.player;
    return seat;
}

TEST(KeyLists, SideListsAndTheStartOfTheComputerPlayers) {
    Small s;
    s.scene.sides.seats = {seat_of(greek), seat_of({2, 1})};
    s.scene.sides.purses = {{{4, 0}, {}}, {persian, {}}, {{2, 1}, {}}, {{3, 1}, {}}};
    s.scene.computer.computers = Computers{.on = true, .off = {{3, 1}}};

    EXPECT_EQ(seat_sides(s.scene), (std::vector<Side>{greek}));
    // The seat of (2, 1) is no seat side while a human side acts, but its
    // peer plays it: no computer takes it on this machine.
    EXPECT_EQ(unseated_purse_sides(s.scene), (std::vector<Side>{persian, {4, 0}}));

    start_computer_players(s.scene);
    const auto& players = s.scene.computer.computers->players;
    ASSERT_EQ(players.size(), 2U);
    EXPECT_EQ(players[0].owner, persian);
    s.scene.sides.purses[{5, 0}] = {};
    start_computer_players(s.scene);
    EXPECT_EQ(s.scene.computer.computers->players.size(), 2U);

    Scene seats_only = s.scene;
    seats_only.sides.human.state = 2;
    EXPECT_EQ(seat_sides(seats_only), (std::vector<Side>{greek, {2, 1}}));
}

} // namespace
} // namespace saltmarch
