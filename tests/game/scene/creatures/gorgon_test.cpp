// The gorgon on the synthetic world: its set-up, the share of a gaze's blow
// by the number struck and the share a ship or a building takes, the square
// a gaze reaches and its order, the cells a gorgon may take, the weighted
// draw of its moves, the blows it takes, its end and the treasures it
// carries; and a ship turned to stone through the tick.

#include "game/scene/combat/shots.hpp"
#include "game/scene/creatures/gorgon.hpp"
#include "game/scene/creatures/gorgon_hits.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene_tick.hpp"
#include "tests/game/scene/owners.hpp"
#include "tests/support/lcg.hpp"
#include "tests/support/mission_world.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace saltmarch {
namespace {

using test::greek_owner;

// A gorgon at (4, 3) on open sea, free to move one cell each way.
test::MissionText gorgon_sea() {
    test::Thing gorgon = test::thing(506, {{7, 1}, {8, 1}}, 11);
    gorgon.ground = '~';
    return {
        .map = {"~~~~~~~~~", "~~~~~~~~~", "~~~~~~~~~", "~~~~G~~~~", "~~~~~~~~~", "~~~~~~~~~",
                "~~~~~~~~~"},
        .things = {{'G', gorgon}},
        .sides = {test::human_side(greek_owner)},
    };
}

struct GorgonWorld : test::MissionWorld {
    using MissionWorld::MissionWorld;

    void tick(int n = 1) {
        for (int k = 0; k < n; ++k)
            scene_tick(scene, 0.04F, game->data, sprites);
    }
    ObjectId gorgon() const { return id_of(506); }
    Gorgon& record() { return scene.combat.gorgons.at(gorgon()); }
    void strike(ObjectId id, std::uint32_t points) {
        gorgon_strike(scene, id, points, game->data, sprites);
    }
    std::size_t treasures() const {
        std::size_t n = 0;
        for (const Object& o : scene.objects)
            n += std::holds_alternative<ObjectKind::Treasure>(o.kind.value) ? 1 : 0;
        return n;
    }
};

// A ship beside the gorgon whose hull outlasts any blow of these tests.
test::MissionText with_ship() {
    test::MissionText text = gorgon_sea();
    text.map[3][5] = 'S';
    text.things['S'] = test::ship(3, greek_owner);
    return text;
}

Object& sturdy(GorgonWorld& w, ObjectId id) {
    Object& o = w.get(id);
    o.combat->hull = 1.0e6F;
    o.combat->max_hull = 1.0e6F;
    return o;
}

// A charm against stone (a treasure of kind 14) lets through 100 − amount
// percent of the blow for an amount of 1 to 100, and nothing for 0 or more
// than 100. The ship without a charm carries a treasure of another kind, so
// that both carry the same load.
TEST(GorgonStrike, AShipTakesTheShareOfTheBlowItsCharmLetsThrough) {
    struct Row {
        std::uint8_t kind;
        std::uint32_t amount;
        float share;
    };
    const Row rows[] = {{13, 30, 1.0F},  {14, 30, 0.7F}, {14, 1, 0.99F},
                        {14, 100, 0.0F}, {14, 0, 0.0F},  {14, 101, 0.0F}};
    float full = 0.0F;
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "kind " << int{r.kind} << " amount " << r.amount);
        GorgonWorld w(with_ship());
        const ObjectId ship = w.id_of(203);
        Object& o = sturdy(w, ship);
        o.ship->treasures = {{r.kind, 0, r.amount}};
        w.scene.tick.ticks = 40;
        // 15000 points: a blow of 1000 before the charm, so that every share
        // is a whole number.
        w.strike(ship, 15000);
        const Object& after = w.get(ship);
        const float loss = 1.0e6F - after.combat->hull;
        if (r.kind != 14) {
            full = loss;
            EXPECT_GT(full, 0.0F);
        } else {
            EXPECT_NEAR(loss, full * r.share, full * 1e-4F);
        }
        // Stone either way: the gaze holds it 150 ticks from its first strike.
        EXPECT_EQ(after.combat->stone_len, 150U);
        EXPECT_EQ(after.combat->stone_since, 40U);
        w.scene.tick.ticks = 45;
        w.strike(ship, 15000);
        EXPECT_EQ(w.get(ship).combat->stone_len, 300U);
        EXPECT_EQ(w.get(ship).combat->stone_since, 40U) << "the stone goes on, from its start";
    }
}

TEST(GorgonStrike, HeroEightAndAWardAgainstMagicKeepAShipWholeAndUnstoned) {
    for (int guard = 0; guard < 2; ++guard) {
        SCOPED_TRACE(guard == 0 ? "hero 8" : "ward");
        GorgonWorld w(with_ship());
        const ObjectId ship = w.id_of(203);
        Object& o = sturdy(w, ship);
        if (guard == 0)
            o.ship->heroes.push_back(8);
        else
            o.combat->protect_magic = 2.0F;
        w.strike(ship, 88000);
        EXPECT_EQ(w.get(ship).combat->hull, 1.0e6F);
        EXPECT_EQ(w.get(ship).combat->stone_len, 0U);
    }
}

// Anything else with a combat part is limed: 150 ticks a gaze, or 30 under a
// ward against magic, which also lets through a fifth of the points.
TEST(GorgonStrike, ASettlementUnderAWardTakesAFifthAndThirtyTicksOfLime) {
    test::MissionText text = gorgon_sea();
    text.map[4] = "~~~~~..~~";
    text.map[5] = "~~~~~..~~";
    text.map[4][5] = 'T';
    text.things['T'] = test::building(50, greek_owner);
    float losses[2] = {};
    for (int ward = 0; ward < 2; ++ward) {
        SCOPED_TRACE(ward == 1 ? "ward" : "bare");
        GorgonWorld w(text);
        const ObjectId town = w.id_of(50);
        ASSERT_NE(town, no_object);
        Object& o = sturdy(w, town);
        o.asleep.reset();
        if (ward == 1) o.combat->protect_magic = 2.0F;
        w.scene.tick.ticks = 10;
        w.strike(town, 15000);
        const Object& after = w.get(town);
        losses[ward] = 1.0e6F - after.combat->hull;
        const std::uint32_t span = ward == 1 ? 30U : 150U;
        ASSERT_TRUE(after.combat->lime_span);
        EXPECT_EQ(after.combat->lime_span->second, span);
        EXPECT_FLOAT_EQ(after.combat->lime, static_cast<float>(span) * 0.04F);
        EXPECT_FLOAT_EQ(after.combat->lime_total, after.combat->lime);
        w.strike(town, 15000);
        EXPECT_EQ(w.get(town).combat->lime_span->second, 2 * span) << "each gaze adds its ticks";
    }
    EXPECT_GT(losses[1], 0.0F);
    EXPECT_NEAR(losses[0], 5.0F * losses[1], losses[0] * 1e-4F);
}

// Owned ships at one, two and three cells from the gorgon, and an unowned one
// beside it: the first loop reaches the 3 × 3 square, each loop one cell
// further; the unowned ship is never among the struck.
TEST(GorgonGaze, TheSquareGrowsByACellEachLoopAndLeavesOutTheUnowned) {
    test::MissionText text = gorgon_sea();
    text.map[2][5] = 'a'; // one cell away
    text.map[5][6] = 'b'; // two
    text.map[0][1] = 'c'; // three
    text.map[4][3] = 'u'; // one, unowned
    for (char c : {'a', 'b', 'c'})
        text.things[c] = test::ship(3, greek_owner);
    text.things['u'] = test::ship(3, {99, 0});
    GorgonWorld w(text);
    const std::vector<std::vector<Cell>> reached = {
        {{5, 2}}, {{5, 2}, {6, 5}}, {{1, 0}, {5, 2}, {6, 5}}, {{1, 0}, {5, 2}, {6, 5}}};
    for (std::int32_t loops = 0; loops < 4; ++loops) {
        std::vector<Cell> cells;
        for (const RectTarget& e : gaze_targets(w.scene, {4, 3}, loops))
            cells.push_back({e.x, e.y});
        EXPECT_EQ(cells, reached[static_cast<std::size_t>(loops)]) << "loops " << loops;
    }
}

TEST(GorgonGaze, ATownOfTwoByTwoCellsIsStruckOncePerCell) {
    test::MissionText text = gorgon_sea();
    text.map[4] = "~~~~~..~~";
    text.map[5] = "~~~~~..~~";
    text.map[4][5] = 'T';
    text.things['T'] = test::building(51, greek_owner);
    GorgonWorld w(text);
    const ObjectId town = w.id_of(51);
    ASSERT_NE(town, no_object);
    // The first loop reaches only the town's upper-left cell, the second all
    // four, each standing for the town.
    const auto first = gaze_targets(w.scene, {4, 3}, 0);
    ASSERT_EQ(first.size(), 1U);
    EXPECT_EQ((Cell{first[0].x, first[0].y}), (Cell{5, 4}));
    const auto second = gaze_targets(w.scene, {4, 3}, 1);
    std::vector<Cell> cells;
    for (const RectTarget& e : second)
        cells.push_back({e.x, e.y});
    EXPECT_EQ(cells, (std::vector<Cell>{{5, 4}, {5, 5}, {6, 4}, {6, 5}}));
    EXPECT_EQ(gorgon_targets(second, w.scene.objects),
              (std::vector<ObjectId>{town, town, town, town}));
    EXPECT_EQ(gaze_points(second.size()), 22000U);
}

// Sixty ships in reach: the fifty first by column, then row, are struck.
TEST(GorgonGaze, OnlyTheFirstFiftyByColumnThenRowAreStruck) {
    test::MissionText text;
    text.map.assign(13, std::string(13, '~'));
    for (std::size_t y = 0; y < 12; ++y)
        for (std::size_t x = 0; x < 5; ++x)
            text.map[y][x] = 'S';
    test::Thing gorgon = test::thing(506, {{7, 1}, {8, 1}}, 11);
    gorgon.ground = '~';
    text.map[6][8] = 'G';
    text.things = {{'G', gorgon}, {'S', test::ship(1, greek_owner)}};
    text.sides = {test::human_side(greek_owner)};
    GorgonWorld w(text);
    const auto entries = gaze_targets(w.scene, {8, 6}, 8);
    ASSERT_EQ(entries.size(), 50U);
    std::vector<Cell> want;
    for (std::int32_t x = 0; x < 5 && want.size() < 50; ++x)
        for (std::int32_t y = 0; y < 12 && want.size() < 50; ++y)
            want.push_back({x, y});
    std::vector<Cell> cells;
    for (const RectTarget& e : entries)
        cells.push_back({e.x, e.y});
    EXPECT_EQ(cells, want);
    EXPECT_EQ(cells.back(), (Cell{4, 1}));
}

TEST(GorgonCell, OpenWaterInsideTheMapThatNoShipOrCreatureHolds) {
    test::MissionText text = gorgon_sea();
    text.map[1] = "~~~~~~..~";
    text.map[2][5] = 'S';
    text.things['S'] = test::ship(3, greek_owner);
    test::Thing chest = test::treasure(3, 0, 10);
    chest.ground = '~';
    text.map[4][5] = 'C';
    text.things['C'] = chest;
    GorgonWorld w(text);
    const ObjectId g = w.gorgon();
    ASSERT_NE(g, no_object);
    struct Row {
        const char* what;
        Cell cell;
        bool objects, treasure, free;
    };
    const Row rows[] = {
        {"open water", {3, 3}, true, false, true},
        {"left of the map", {-1, 3}, false, false, false},
        {"right of the map", {9, 3}, false, false, false},
        {"below the map", {4, 7}, false, false, false},
        {"land", {6, 1}, false, false, false},
        {"a ship", {5, 2}, true, false, false},
        {"a ship, objects not looked at", {5, 2}, false, false, true},
        {"a treasure", {5, 4}, true, false, false},
        {"a treasure it may take", {5, 4}, true, true, true},
        {"its own cell", {4, 3}, true, false, true},
    };
    for (const Row& r : rows)
        EXPECT_EQ(gorgon_cell_free(w.scene, g, r.cell.x, r.cell.y, r.objects, r.treasure), r.free)
            << r.what;
    // Another gorgon's cell is taken for it.
    EXPECT_FALSE(gorgon_cell_free(w.scene, ObjectId{g.value + 1000}, 4, 3, false, false));
}

TEST(GorgonMoves, TheWeightedDrawTakesTheFirstRunningSumThatReachesIt) {
    // None or one candidate: taken without a draw.
    for (const std::vector<std::uint64_t>& weights :
         {std::vector<std::uint64_t>{}, std::vector<std::uint64_t>{7}}) {
        RngState rng{12345};
        EXPECT_EQ(draw_weighted(rng, weights), 0U);
        EXPECT_EQ(rng.value, 12345U);
    }
    // Weights 10, 10 and 100: a draw r below 121 takes the first for r up to
    // 10, the second up to 20 and the third above.
    const std::vector<std::uint64_t> weights{10, 10, 100};
    std::array<int, 3> seen{};
    for (std::uint32_t seed = 1; seed < 400; seed += 7) {
        RngState rng{seed};
        const std::size_t k = draw_weighted(rng, weights);
        EXPECT_EQ(rng.value, test::lcg_after(seed)) << "one draw";
        const std::uint32_t r = test::lcg_value(seed) % 121;
        EXPECT_EQ(k, r <= 10 ? 0U : r <= 20 ? 1U : 2U) << "seed " << seed;
        ++seen[k];
    }
    EXPECT_GT(seen[2], seen[0] + seen[1]);
    // All weights 0: the draw is 0 and the first candidate's sum reaches it.
    RngState rng{99};
    EXPECT_EQ(draw_weighted(rng, std::vector<std::uint64_t>{0, 0, 0}), 0U);
}

TEST(GorgonStates, ADeadGorgonSkipsItsGazeSinksAndDiesDroppingWhatItHolds) {
    GorgonWorld w(gorgon_sea());
    const ObjectId g = w.gorgon();
    w.record().hp = 0;
    w.scene.script.held.emplace_back(g, Treasure{3, 0, 40});
    w.scene.script.held.emplace_back(g, Treasure{5, 0, 2});
    w.scene.script.held.emplace_back(ObjectId{g.value + 77}, Treasure{3, 0, 1});
    gorgon_set_state(w.scene, g, GorgonState::Gazing, w.game->data, w.sprites);
    EXPECT_EQ(w.record().state, GorgonState::Settling) << "no gaze without hit points";
    EXPECT_EQ(w.record().wanted, 1);
    const std::size_t before = w.treasures();
    w.scene.tick.sound_events.clear();
    gorgon_set_state(w.scene, g, GorgonState::Dying, w.game->data, w.sprites);
    EXPECT_EQ(w.record().state, GorgonState::Dying);
    EXPECT_EQ(w.heard("deamons"), 1U);
    // Its own treasure and the two it held; another holder's stays held.
    EXPECT_EQ(w.treasures(), before + 3);
    ASSERT_EQ(w.scene.script.held.size(), 1U);
    EXPECT_NE(w.scene.script.held[0].first, g);
    bool own = false;
    for (const Object& o : w.scene.objects)
        if (o.treasure && o.treasure->kind == 17) own = true;
    EXPECT_TRUE(own) << "a treasure of kind 17 of its own";
}

TEST(GorgonTreasures, ItPicksUpATreasureOnlyWhileItHoldsFewerThanTwo) {
    test::MissionText text = gorgon_sea();
    test::Thing chest = test::treasure(3, 0, 10);
    chest.ground = '~';
    text.map[3][5] = 'C';
    text.things['C'] = chest;
    for (std::size_t held = 0; held < 3; ++held) {
        SCOPED_TRACE(held);
        GorgonWorld w(text);
        const ObjectId g = w.gorgon();
        for (std::size_t k = 0; k < held; ++k)
            w.scene.script.held.emplace_back(g, Treasure{5, 0, 1});
        hold_treasures(w.scene, g, 5, 3);
        const bool taken = held < 2;
        EXPECT_EQ(held_count(w.scene, g), taken ? held + 1 : held);
        EXPECT_EQ(w.treasures(), taken ? 0U : 1U);
        if (taken) {
            EXPECT_EQ(w.scene.script.held.back().second, (Treasure{3, 0, 10}));
        }
    }
}

TEST(GazePoints, ShareByTheNumberStruck) {
    const std::pair<std::size_t, std::uint32_t> rows[] = {{0, 0},      {1, 88000}, {2, 44000},
                                                          {3, 29333},  {4, 22000}, {5, 22000},
                                                          {49, 22000}, {50, 22000}};
    for (auto [n, points] : rows)
        EXPECT_EQ(gaze_points(n), points) << n;
}

TEST(Gorgon, SetUpPlacesItHiddenInItsArea) {
    GorgonWorld w(gorgon_sea());
    const ObjectId id = w.id_of(506);
    ASSERT_TRUE(w.scene.combat.gorgons.contains(id));
    const Gorgon& g = w.scene.combat.gorgons.at(id);
    EXPECT_EQ(g.cell, (Cell{4, 3}));
    EXPECT_EQ(g.area, CellRect::from_corners(3, 2, 5, 4));
    EXPECT_EQ(g.state, GorgonState::Waiting);
    EXPECT_EQ(g.hp, 150000);
    EXPECT_GE(g.rest, 200U);
    EXPECT_LE(g.rest, 500U);
}

TEST(Gorgon, AHiddenGorgonTakesNoBlow) {
    GorgonWorld w(gorgon_sea());
    const ObjectId id = w.id_of(506);
    hit_gorgon(w.scene, id, 100.0F, Side{1, 0});
    EXPECT_EQ(w.scene.combat.gorgons.at(id).hp, 150000);
    EXPECT_FALSE(w.heard("hitmed"));
    w.scene.combat.gorgons.at(id).state = GorgonState::Gazing;
    hit_gorgon(w.scene, id, 100.0F, Side{1, 0});
    EXPECT_EQ(w.scene.combat.gorgons.at(id).hp, 150000 - 1500);
    EXPECT_TRUE(w.heard("hitmed"));
    hit_gorgon(w.scene, id, 20000.0F, Side{1, 0});
    hit_gorgon(w.scene, id, 20000.0F, Side{1, 0});
    EXPECT_EQ(w.scene.combat.gorgons.at(id).hp, 0);
    EXPECT_EQ(w.scene.sides.stats.monsters_killed[6], 1U);
}

TEST(Gorgon, GazeStrikesByColumnThenRow) {
    test::MissionText text = gorgon_sea();
    text.map[2][3] = 'a';
    text.map[2][5] = 'b';
    text.map[4][3] = 'c';
    text.map[4][5] = 'd';
    for (char c : {'a', 'b', 'c', 'd'})
        text.things[c] = test::ship(3, greek_owner);
    GorgonWorld w(text);
    std::vector<Cell> cells;
    for (const RectTarget& e : gaze_targets(w.scene, {4, 3}, 0))
        cells.push_back({e.x, e.y});
    EXPECT_EQ(cells, (std::vector<Cell>{{3, 2}, {3, 4}, {5, 2}, {5, 4}}));
}

TEST(GorgonScenario, TurnsAShipToStone) {
    test::MissionText text = gorgon_sea();
    text.map[3][5] = 'S';
    text.things['S'] = test::ship(3, greek_owner);
    GorgonWorld w(text);
    const ObjectId ship = w.id_of(203);
    const ObjectId gorgon = w.id_of(506);
    // A charm against stone that keeps the hull whole.
    object_by_id(w.scene.objects, ship)->ship->treasures.push_back({14, 0, 100});
    const float hull = object_by_id(w.scene.objects, ship)->combat->hull;
    bool rose = false;
    bool gazed = false;
    auto stone = [&] { return object_by_id(w.scene.objects, ship)->combat->stone_len; };
    for (int t = 0; t < 8000 && stone() == 0; ++t) {
        w.scene.tick.sound_events.clear();
        w.tick();
        if (w.heard("apmed3")) rose = true;
        if (w.heard("atmed1c")) gazed = true;
    }
    EXPECT_TRUE(rose);
    EXPECT_TRUE(gazed);
    const Object* s = object_by_id(w.scene.objects, ship);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->combat->stone_len, 150U);
    EXPECT_EQ(s->combat->stone_since, w.scene.tick.ticks);
    EXPECT_EQ(s->combat->hull, hull);
    EXPECT_EQ(w.scene.combat.gorgons.at(gorgon).state, GorgonState::Gazing);
}

} // namespace
} // namespace saltmarch
