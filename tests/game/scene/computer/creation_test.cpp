// The making of the computer players: which sides get one, their records,
// bases and flotillas, the ships handed out, the flotilla for a ship without
// a wish, and the first enemy.

#include "game/scene/computer/creation.hpp"
#include "game/scene/computer/enemy.hpp"
#include "game/scene/key_lists.hpp"
#include "tests/game/scene/computer/computer_scene.hpp"
#include "tests/game/scene/small_scene.hpp"
#include "tests/support/lcg.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace saltmarch {
namespace {

// Sets up small sea scenes, makes computer players on them and compares what comes out with values
// worked out by hand or replayed from the same seed. Some tests start every computer of a scene at
// once and read the stored list of players; others make one computer, place one ship or pick one
// enemy directly. Random choices are covered twice: by the result and by the generator's value
// afterwards, since a draw too many would shift each later choice.
constexpr Side neutral{2, 0};

Scene computer_sea_of(std::uint32_t size = 40) {
    return test::computer_sea(size);
}

// Keeps the list order, because the computer refers to its special flotillas by index into this
// same list; a reordering must show up as a difference.
std::vector<std::uint8_t> roles_of(const Computer& computer) {
    std::vector<std::uint8_t> roles;
    for (const Flotilla& f : computer.flotillas)
        roles.push_back(f.role);
    return roles;
}

TEST(Creation, WhichSidesGetAComputer) {
    struct Row {
        std::string name;
        std::vector<Side> purses;
        std::vector<Side> seats;
        std::vector<Side> off;
        std::vector<Side> expected;
    };
    // A side gets a computer when it has a purse and is neither the human side, nor seated, nor
    // switched off. In the second row greek drops out as the human side and neutral by its seat,
    // so persian remains.
    const std::vector<Row> rows = {
        {"only played sides", {test::greek, persian}, {persian}, {}, {}},
        {"a seat beside the human side", {test::greek, persian, neutral}, {neutral}, {}, {persian}},
        {"switched off", {persian, neutral}, {}, {persian}, {neutral}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Scene scene = computer_sea_of();
        for (const Side side : row.purses)
            scene.sides.purses[side] = {};
        for (const Side side : row.seats) {
            Seat seat{};
            seat.descriptor.nation = side.nation;
            seat.descriptor.player = side.player;
            scene.sides.seats.push_back(seat);
        }
        scene.computer.computers->off = row.off;
        scene.computer.computers->levels = {{persian, 1}};
        start_computer_players(scene);
        std::vector<Side> made;
        for (const Computer& c : scene.computer.computers->players)
            made.push_back(c.owner);
        EXPECT_EQ(made, row.expected);
        // Set even when no computer was made, as in the first row.
        EXPECT_TRUE(scene.computer.computers->started);
    }
}

TEST(Creation, DifficultyAndGeneratorSteps) {
    Scene scene = computer_sea_of();
    scene.sides.purses = {{persian, {}}, {neutral, {}}};
    scene.computer.computers->level = 1;
    // Neutral has its own entry and persian has none, so persian falls back to the common level 1.
    scene.computer.computers->levels = {{neutral, 5}};
    // Read before the start, which steps this generator: two computers at two steps each make the
    // 4 steps replayed below.
    const std::uint32_t start = scene.tick.rng.value;
    start_computer_players(scene);
    const auto& players = scene.computer.computers->players;
    ASSERT_EQ(players.size(), 2U);
    EXPECT_EQ(players[0].owner, neutral);
    EXPECT_EQ(players[0].difficulty, 2U); // 5 capped
    EXPECT_EQ(players[1].difficulty, 1U);
    // Two steps of the scene's generator for each computer, and nothing else.
    EXPECT_EQ(scene.tick.rng.value, test::lcg_after(start, 4));
    // (The first computer's own generator then steps on for its flotillas.)
    EXPECT_NE(players[0].rng.value, test::lcg_seed_base(start));
    // Set up again: a second start makes no second set.
    start_computer_players(scene);
    // Both purses are still there, so a start that ran again in full would leave 4 players.
    EXPECT_EQ(scene.computer.computers->players.size(), 2U);
}

TEST(Creation, ASideWithoutSettlementsGetsOneBaseWithoutASite) {
    Scene scene = computer_sea_of();
    scene.sides.purses = {{persian, {}}};
    test::add_ship(scene, ObjectId{40}, 0, {3, 3}, persian);
    test::add_ship(scene, ObjectId{41}, 6, {4, 3}, persian);
    const Computer c = create_computer(scene, persian);
    ASSERT_EQ(c.bases.size(), 1U);
    EXPECT_FALSE(c.bases[0].site);
    // With no settlement there is still one base, so that the flotillas of a base have something
    // to belong to; the cell (-1, -1) stands for no place.
    EXPECT_EQ(c.bases[0].cell, (Cell{-1, -1}));
    EXPECT_EQ(c.bases[0].state, BaseState::Start);
    // Five flotillas for the whole side come first (0, 1, 4, 9, 10), then seven for the one base.
    // The indexes checked next point into this order: the commander at 2 has role 4, the reserve
    // at 4 has role 10.
    EXPECT_EQ(roles_of(c), (std::vector<std::uint8_t>{0, 1, 4, 9, 10, 2, 3, 6, 7, 8, 5, 11}));
    EXPECT_EQ(c.manager, 0U);
    EXPECT_EQ(c.forts, 1U);
    EXPECT_EQ(c.commander, 2U);
    EXPECT_EQ(c.reserve, 4U);
    EXPECT_EQ(c.known, (std::vector<ObjectId>{ObjectId{40}, ObjectId{41}}));
    // Every ship is in exactly one flotilla.
    for (const ObjectId id : {ObjectId{40}, ObjectId{41}}) {
        // Summed over all flotillas: 0 would be a ship left out, 2 a ship under two flotillas.
        std::size_t holders = 0;
        for (const Flotilla& f : c.flotillas)
            holders += static_cast<std::size_t>(std::count(f.ships.begin(), f.ships.end(), id));
        EXPECT_EQ(holders, 1U) << id.value;
    }
}

TEST(Creation, TwelveSettlementsMakeNineBasesAndForts) {
    Scene scene = computer_sea_of();
    scene.sides.purses = {{persian, {}}};
    std::vector<ObjectId> expected_members;
    // Added before any settlement, yet it must stay out of the members and turn up in the forts
    // flotilla instead.
    test::fighting_building(scene, ObjectId{100}, 52, {30, 30}, persian);
    for (std::uint32_t k = 0; k < 12; ++k)
        test::fighting_building(scene, ObjectId{1 + k}, 50,
                                {static_cast<std::int32_t>(3 * k % 36), 5}, persian);
    test::fighting_building(scene, ObjectId{50}, 51, {20, 20}, persian);
    // A town is listed before the settlements, whatever their order.
    expected_members.push_back(ObjectId{50});
    for (std::uint32_t k = 0; k < 12; ++k)
        expected_members.push_back(ObjectId{1 + k});
    const Computer c = create_computer(scene, persian);
    EXPECT_EQ(c.land.members, expected_members);
    EXPECT_TRUE(c.land.listed);
    // There are 13 members, the town and 12 settlements, but the bases stop at 9.
    ASSERT_EQ(c.bases.size(), 9U);
    EXPECT_EQ(c.bases[0].site, std::optional<ObjectId>{50});
    // This cell is the corner the box at the end grows from: 20 - 2 = 18, and a side of 6 is 2
    // cells of site with 2 more on either side.
    EXPECT_EQ(c.bases[0].cell, (Cell{20, 20}));
    // Base 0 is the town, so base 8 is the eighth settlement; settlements 9 to 12 are members
    // without a base.
    EXPECT_EQ(c.bases[8].site, std::optional<ObjectId>{8});
    // Five for the side and seven for each base: 5 + 63 = 68.
    EXPECT_EQ(c.flotillas.size(), 5U + 9U * 7U);
    EXPECT_EQ(c.flotillas[c.forts].ships, (std::vector<ObjectId>{ObjectId{100}}));
    // The base's box is the site's cells grown by 2.
    EXPECT_EQ(c.bases[0].rect, (CellRect::from_size(18, 18, 6, 6)));
}

TEST(Creation, FlotillaForANewShip) {
    struct Row {
        std::string name;
        std::vector<std::uint8_t> roles;
        std::uint8_t ship_class;
        std::optional<std::size_t> expected; // none: by the draw
        bool draws;
        bool none = false;
    };
    const std::uint32_t seed = 777;
    const std::uint32_t r = test::lcg_value(seed);
    // The expected value is an index into the flotillas, not a role. With five flotillas a Ship
    // Killer draws among indexes 2 to 4, hence r % 3 + 2; with three only index 2 is left and
    // nothing is drawn. The Rammer chooses between indexes 0 and 2 and passes over role 2 at index
    // 1.
    const std::vector<Row> rows = {
        {"a Merchant and one fisher", {0, 1, 3}, 1, 2, false},
        {"a Bomber without guards", {0, 2, 7}, 3, std::nullopt, false, true},
        {"a Ship Killer and three flotillas", {0, 1, 2}, 6, 2, false},
        {"a Ship Killer and five flotillas", {0, 1, 2, 3, 4}, 6, r % 3 + 2, true},
        {"a Fire Ship without flotillas", {}, 8, std::nullopt, false, true},
        {"a Rammer and two strikers", {7, 2, 8}, 5, r % 2 == 0 ? 0U : 2U, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Computer c{};
        c.rng = RngState{seed};
        for (const std::uint8_t role : row.roles) {
            Flotilla f{};
            f.role = role;
            c.flotillas.push_back(f);
        }
        const std::optional<std::size_t> got = flotilla_for_new_ship(c, row.ship_class);
        if (row.none)
            EXPECT_FALSE(got);
        else
            EXPECT_EQ(got, row.expected);
        // A choice by draw costs exactly one step; a sole choice or no choice leaves the generator
        // alone.
        EXPECT_EQ(c.rng.value, row.draws ? test::lcg_after(seed) : seed);
    }
}

TEST(EnemySide, Candidates) {
    struct Row {
        std::string name;
        bool human;
        std::vector<Side> seats;
        std::vector<Side> purses;
        // (weight, key) after sorting; empty: no enemy.
        std::vector<std::pair<std::uint32_t, std::uint32_t>> candidates;
    };
    // Key 4 is greek and key 8 neutral. The human side weighs 250 and a seat 200. In both rows
    // with seats the first seat listed gives no candidate: neutral in the second row, greek in the
    // third.
    const std::vector<Row> rows = {
        {"only its own side", false, {}, {persian}, {}},
        {"a seat equal to the human side stays twice",
         true,
         {neutral, test::greek},
         {persian, test::greek},
         {{250, 4}, {200, 4}}},
        {"its own seat is removed", false, {test::greek, persian, neutral}, {persian}, {{200, 8}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Scene scene = computer_sea_of();
        // State 2 takes the human side out of the candidates.
        if (!row.human) scene.sides.human.state = 2;
        for (const Side side : row.seats) {
            Seat seat{};
            seat.descriptor.nation = side.nation;
            seat.descriptor.player = side.player;
            scene.sides.seats.push_back(seat);
        }
        for (const Side side : row.purses)
            scene.sides.purses[side] = {};
        Computer c{};
        c.owner = persian;
        c.rng = RngState{4242};
        // Not zero, so that both outcomes can be told apart: kept at 6 without an enemy, set to 0
        // with one.
        c.hits = 6;
        pick_enemy_side(scene, c);
        if (row.candidates.empty()) {
            EXPECT_FALSE(c.enemy);
            EXPECT_EQ(c.hits, 6U);
            continue;
        }
        std::uint32_t total = 0;
        for (const auto& cand : row.candidates)
            total += cand.first;
        std::uint32_t expected = row.candidates.front().second;
        if (row.candidates.size() > 1) {
            // The remainder runs from 0 to the total inclusive. With weights 250 and 200 it lies
            // in 0 to 450: up to 250 takes the first candidate, 251 to 450 the second.
            const std::uint32_t r = test::lcg_value(4242) % (total + 1);
            std::uint32_t sum = 0;
            for (const auto& cand : row.candidates) {
                sum += cand.first;
                if (sum >= r) {
                    expected = cand.second;
                    break;
                }
            }
        }
        EXPECT_EQ(c.enemy, std::optional<std::uint32_t>{expected});
        // The new enemy also counts as the last hitter, with its hits starting from nothing.
        EXPECT_EQ(c.hitter, c.enemy);
        EXPECT_EQ(c.hits, 0U);
        EXPECT_EQ(c.rng.value, row.candidates.size() > 1 ? test::lcg_after(4242) : 4242U);
    }
}

} // namespace
} // namespace saltmarch
