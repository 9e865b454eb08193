// The formation layout, its distance fields and slot assignment, and the
// target sharing, on grids drawn as text.

#include "game/scene/movement/formation.hpp"
#include "game/scene/movement/formation_fields.hpp"
#include "game/scene/movement/formation_slots.hpp"
#include "game/scene/movement/target_sharing.hpp"
#include "tests/game/scene/movement/walk_field.hpp"
#include "tests/support/lcg.hpp"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <optional>
#include <set>

namespace saltmarch {
namespace {

FieldGrid open_sea(std::int32_t w, std::int32_t h) {
    return FieldGrid(static_cast<std::size_t>(w * h), 0);
}

std::int16_t value(const FieldGrid& f, std::int32_t w, std::int32_t x, std::int32_t y) {
    return f[static_cast<std::size_t>(x + y * w)];
}

TEST(FormationFields, OneSweepWritesOnlyTheFirstRing) {
    FieldGrid f = open_sea(5, 5);
    EXPECT_EQ(distance_wave(f, 5, 5, {2, 2}, 1), 1);
    EXPECT_EQ(value(f, 5, 2, 2), 1);
    EXPECT_EQ(value(f, 5, 3, 2), 3);
    EXPECT_EQ(value(f, 5, 3, 3), 4);
    EXPECT_EQ(value(f, 5, 4, 2), 0);
    EXPECT_EQ(value(f, 5, 0, 0), 0);
}

TEST(FormationFields, WalledStartFailsAndIslandTargetOpensItsLand) {
    test::WalkField walled({"~~~~~", "~...~", "~.~.~", "~...~", "~~~~~"});
    EXPECT_FALSE(reach_field(walled.cells, 5, 5, {2, 2}, 20));
    EXPECT_FALSE(centre_field(walled.cells, 5, 5, {2, 2}, 20));

    test::WalkField island(
        {"~~~~~~~", "~~~~~~~", "~~...~~", "~~...~~", "~~...~~", "~~~~~~~", "~~~~~~~"});
    const auto reach = reach_field(island.cells, 7, 7, {3, 3}, 28);
    ASSERT_TRUE(reach);
    EXPECT_EQ(value(*reach, 7, 3, 3), 1);
    EXPECT_GT(value(*reach, 7, 2, 2), 0);
    EXPECT_GT(value(*reach, 7, 0, 0), 0);
    // The caller's grid is untouched.
    EXPECT_EQ(island.at(3, 3), -1);

    // A blocked centre keeps its blocked value in the centre field.
    const auto centre = centre_field(island.cells, 7, 7, {2, 2}, 28);
    ASSERT_TRUE(centre);
    EXPECT_EQ(value(*centre, 7, 2, 2), -1);
    EXPECT_EQ(value(*centre, 7, 1, 1), 4);
}

// The eight-cell test agrees with the wave it stands for, on small grids
// of free, blocked and other values, at every cell including the edges and a
// blocked target whose land opens.
TEST(FormationFields, SpreadsExactlyWhenTheReachRuns) {
    test::Lcg lcg{12345};
    const std::int16_t values[] = {0, 0, -1, -1, -1, -2, 5};
    for (int round = 0; round < 200; ++round) {
        const std::int32_t w = 1 + static_cast<std::int32_t>(lcg.next(5));
        const std::int32_t h = 1 + static_cast<std::int32_t>(lcg.next(5));
        FieldGrid grid(static_cast<std::size_t>(w * h));
        for (std::int16_t& v : grid)
            v = values[lcg.next(7)];
        for (std::int32_t y = 0; y < h; ++y)
            for (std::int32_t x = 0; x < w; ++x)
                EXPECT_EQ(reach_spreads(grid, w, h, {x, y}),
                          reach_field(grid, w, h, {x, y}, 2 * (w + h)) != nullptr);
    }
    EXPECT_FALSE(reach_spreads(open_sea(3, 3), 3, 3, {3, 0}));
    EXPECT_FALSE(reach_spreads(FieldGrid(4, 0), 3, 3, {1, 1}));
}

// A field asked again is found among the kept ones rather than spread anew.
// One grid is changed in place a cell at a time and asked about from free
// cells with a short and a full wave, in an order that asks far more cells
// and grids than are kept: every answer must be the wave's own over a fresh
// copy of the grid as it stands then.
TEST(FormationFields, KeptFieldsFollowTheGridAndTheStart) {
    constexpr std::int32_t w = 9;
    constexpr std::int32_t h = 7;
    const std::array<Cell, 6> starts{{{4, 3}, {0, 0}, {8, 6}, {1, 5}, {7, 1}, {4, 0}}};
    // Cells that may be walled, none of them a start.
    const std::array<Cell, 5> rocks{{{3, 3}, {5, 3}, {4, 2}, {2, 4}, {6, 5}}};
    FieldGrid grid = open_sea(w, h);
    test::Lcg lcg{777};
    int fields_seen = 0;
    for (int round = 0; round < 400; ++round) {
        if (lcg.next(3) == 0) {
            const Cell rock = rocks[lcg.next(rocks.size())];
            std::int16_t& v = grid[static_cast<std::size_t>(rock.x + rock.y * w)];
            v = v == 0 ? std::int16_t{-1} : std::int16_t{0};
        }
        const Cell start = starts[lcg.next(starts.size())];
        const std::int32_t sweeps = lcg.next(2) == 0 ? 2 : 2 * (w + h);
        FieldGrid wave = grid;
        const bool runs = distance_wave(wave, w, h, start, sweeps) != 0;
        const SharedField reach = reach_field(grid, w, h, start, sweeps);
        const SharedField centre = centre_field(grid, w, h, start, sweeps);
        ASSERT_EQ(reach != nullptr, runs) << round;
        ASSERT_EQ(centre != nullptr, runs) << round;
        if (!runs) continue;
        ++fields_seen;
        EXPECT_EQ(*reach, wave) << round;
        EXPECT_EQ(*centre, wave) << round;
    }
    EXPECT_GT(fields_seen, 300);
}

TEST(FormationLayout, OctagonHoldsItsCellsPerBand) {
    // On open sea a band takes cells out to ring 10 with pos ≤ 21 and
    // pos / 2 ≥ band: 309 for band 0, 104 for band 9; one more fails.
    const std::int32_t w = 41;
    const std::int32_t h = 41;
    const FieldGrid sea = open_sea(w, h);
    struct Case {
        std::int32_t band;
        std::size_t cells;
    };
    for (const Case c : {Case{0, 309}, Case{9, 104}}) {
        // Ships scattered far apart, so no slot is in shape.
        std::vector<FormationShip> ships;
        for (std::size_t i = 0; i < c.cells; ++i)
            ships.push_back(
                {{static_cast<std::int32_t>(i % 41), static_cast<std::int32_t>(i % 7) * 6},
                 c.band,
                 0});
        const auto ok = lay_out_formation(&sea, nullptr, w, h, {20, 20}, ships);
        ASSERT_TRUE(ok) << c.band;
        std::set<Cell> distinct(ok->slots.begin(), ok->slots.end());
        EXPECT_EQ(distinct.size(), c.cells);
        for (const Cell& s : ok->slots) {
            const std::int32_t dx = std::abs(s.x - 20);
            const std::int32_t dy = std::abs(s.y - 20);
            const std::int32_t pos = std::max(dx, dy) + dx + dy;
            EXPECT_LE(pos, 21);
            EXPECT_GE(pos / 2, c.band);
        }
        ships.push_back({{0, 40}, c.band, 0});
        EXPECT_EQ(lay_out_formation(&sea, nullptr, w, h, {20, 20}, ships).error().kind, 0);
    }
}

TEST(FormationLayout, HoldsArrangementOrFails) {
    const FieldGrid sea = open_sea(20, 20);
    // One ship on a free target keeps its arrangement: the target itself.
    const FormationShip one{{3, 3}, 0, 0};
    const auto single = lay_out_formation(&sea, nullptr, 20, 20, {10, 12}, {&one, 1});
    ASSERT_TRUE(single);
    EXPECT_EQ(single->slots, (std::vector<Cell>{{10, 12}}));
    EXPECT_EQ(single->roles, (std::vector<std::uint8_t>{0}));
    EXPECT_EQ(single->spread, 0);

    // A compact block keeps its shape around the target.
    const std::vector<FormationShip> block{{{2, 2}, 0, 0}, {{3, 2}, 0, 0}, {{2, 3}, 0, 0}};
    const auto held = lay_out_formation(&sea, nullptr, 20, 20, {10, 10}, block);
    ASSERT_TRUE(held);
    EXPECT_EQ(held->slots, (std::vector<Cell>{{10, 10}, {11, 10}, {10, 11}}));
    EXPECT_EQ(held->roles, (std::vector<std::uint8_t>{0, 0, 0}));

    struct Failure {
        const char* name;
        std::vector<FormationShip> ships;
        Cell target;
        std::uint8_t kind;
    };
    const std::vector<Failure> failures{
        {"band 10", {{{2, 2}, 10, 0}, {{3, 2}, 0, 0}}, {30, 30}, 1},
        {"no ships", {}, {5, 5}, 0},
        {"target off the map", {{{2, 2}, 0, 0}}, {20, 5}, 0},
        {"median off the map", {{{-5, 2}, 0, 0}}, {5, 5}, 0},
    };
    for (const Failure& f : failures)
        EXPECT_EQ(lay_out_formation(&sea, nullptr, 20, 20, f.target, f.ships).error().kind, f.kind)
            << f.name;
    // Big ships only: the big-ship grid alone; without it the layout fails.
    const FormationShip big{{3, 3}, 0, 1};
    EXPECT_TRUE(lay_out_formation(nullptr, &sea, 20, 20, {8, 8}, {&big, 1}));
    EXPECT_EQ(lay_out_formation(nullptr, nullptr, 20, 20, {8, 8}, {&big, 1}).error().kind, 0);
    // A band below 0 counts as band 0.
    const FormationShip negative{{3, 3}, -3, 0};
    const auto low = lay_out_formation(&sea, nullptr, 20, 20, {8, 8}, {&negative, 1});
    ASSERT_TRUE(low);
    EXPECT_EQ(low->slots, (std::vector<Cell>{{8, 8}}));
}

std::vector<FormationShip> line_of(std::size_t n, std::int32_t y) {
    std::vector<FormationShip> ships;
    for (std::size_t i = 0; i < n; ++i)
        ships.push_back({{static_cast<std::int32_t>(2 + 3 * i), y}, 0, 0});
    return ships;
}

TEST(FormationLayout, RolesAcrossTheFront) {
    const FieldGrid sea = open_sea(40, 40);
    struct Case {
        std::size_t ships;
        std::vector<std::size_t> per_role;
    };
    for (const Case& c : std::vector<Case>{{10, {3, 4, 3}}, {2, {0, 1, 1}}, {1, {0, 1, 0}}}) {
        // A spaced line far from the target cannot keep its shape; a band of
        // 2 keeps the target itself from being offered.
        std::vector<FormationShip> ships = line_of(c.ships, 35);
        for (FormationShip& s : ships)
            s.band = 2;
        const auto layout = lay_out_formation(&sea, nullptr, 40, 40, {20, 8}, ships);
        ASSERT_TRUE(layout) << c.ships;
        std::vector<std::size_t> counts(3, 0);
        for (const std::uint8_t r : layout->roles) {
            ASSERT_GE(r, 1);
            ASSERT_LE(r, 3);
            ++counts[r - 1];
        }
        EXPECT_EQ(counts, c.per_role) << c.ships;
        EXPECT_GT(layout->spread, 0);
    }
}

TEST(FormationLayout, LeftFlankStaysOnTheLeft) {
    // A fleet sailing north: its west ship ends on the west of the formation.
    const FieldGrid sea = open_sea(40, 40);
    const std::vector<FormationShip> ships{{{10, 30}, 2, 0}, {{20, 30}, 2, 0}, {{30, 30}, 2, 0}};
    const auto layout = lay_out_formation(&sea, nullptr, 40, 40, {20, 5}, ships);
    ASSERT_TRUE(layout);
    EXPECT_LT(layout->slots[0].x, layout->slots[1].x);
    EXPECT_LT(layout->slots[1].x, layout->slots[2].x);
}

TEST(FormationLayout, BigShipsStandWhereTheBigGridAllows) {
    // Shallows ('s') are blocked for big ships only.
    test::WalkField plain({"~~~~~~~~~~~~~~~~~~~~", "~~~~~~~~~~~~~~~~~~~~", "~~~~~~~~~~~~~~~~~~~~",
                           "~~~~~~~~~~~~~~~~~~~~", "~~~~~~~~~~~~~~~~~~~~", "~~~~~~~~~~~~~~~~~~~~",
                           "~~~~~~~~~~~~~~~~~~~~", "~~~~~~~~~~~~~~~~~~~~", "~~~~~~~~~~~~~~~~~~~~",
                           "~~~~~~~~~~~~~~~~~~~~"});
    test::WalkField bigs({"~~~~~~~~~~~~~~~~~~~~", "~~~~~~~~~~~~~~~~~~~~", "........~~~~~~~~~~~~",
                          "........~~~~~~~~~~~~", "........~~~~~~~~~~~~", "........~~~~~~~~~~~~",
                          "........~~~~~~~~~~~~", "~~~~~~~~~~~~~~~~~~~~", "~~~~~~~~~~~~~~~~~~~~",
                          "~~~~~~~~~~~~~~~~~~~~"});
    std::vector<FormationShip> ships{
        {{18, 9}, 0, 1}, {{15, 9}, 0, 0}, {{12, 9}, 0, 0}, {{17, 7}, 0, 1}};
    const auto layout = lay_out_formation(&plain.cells, &bigs.cells, 20, 10, {4, 4}, ships);
    ASSERT_TRUE(layout);
    for (std::size_t i : {0U, 3U})
        EXPECT_EQ(bigs.at(layout->slots[i].x, layout->slots[i].y), 0) << i;
    std::set<Cell> distinct(layout->slots.begin(), layout->slots.end());
    EXPECT_EQ(distinct.size(), ships.size());
}

TEST(FrontMeasures, OctantsAndKeys) {
    struct Octant {
        Cell p, q;
        std::uint8_t expected;
    };
    for (const Octant& c : std::vector<Octant>{{{0, 0}, {0, 0}, 127},
                                               {{0, 0}, {4, 2}, 0},
                                               {{0, 0}, {-4, 1}, 4},
                                               {{0, 0}, {1, -2}, 2},
                                               {{0, 0}, {1, 5}, 6},
                                               {{0, 0}, {3, -2}, 1},
                                               {{0, 0}, {-3, -2}, 3},
                                               {{0, 0}, {-3, 2}, 5},
                                               {{0, 0}, {3, 2}, 7}})
        EXPECT_EQ(octant(c.p, c.q), c.expected) << c.q.x << "," << c.q.y;
    // Even headings: 2 × y′; odd: (4 × (y′ − x′) − 1) / 3 toward zero.
    EXPECT_EQ(lateral_key({1, 2}, 4, FrontTable::Cell), 4);
    EXPECT_EQ(lateral_key({1, 2}, 0, FrontTable::Cell), -4);
    EXPECT_EQ(lateral_key({1, 2}, 2, FrontTable::Cell), -2);
    EXPECT_EQ(lateral_key({1, 2}, 3, FrontTable::Cell), 1);
    EXPECT_EQ(lateral_key({1, 2}, 1, FrontTable::Cell), -4);
    // The ship table under h is the cell table under h + 4.
    for (std::uint8_t hd = 0; hd < 8; ++hd)
        EXPECT_EQ(lateral_key({3, -1}, hd, FrontTable::Ship),
                  lateral_key({3, -1}, static_cast<std::uint8_t>((hd + 4) % 8), FrontTable::Cell));
    EXPECT_EQ(lateral_key({3, -1}, 0, FrontTable::Ship), -2);
    EXPECT_EQ(lateral_key({3, -1}, 127, FrontTable::Ship), (4 * (-1 - 3) - 1) / 3);
}

TEST(TargetSharing, SharesAndKeptTargets) {
    const std::vector<Cell> three_targets{{10, 10}, {14, 10}, {20, 10}};
    std::vector<Cell> ten;
    for (std::int32_t i = 0; i < 10; ++i)
        ten.push_back({5 + i, 20});
    const auto shares = share_targets(three_targets, ten);
    ASSERT_TRUE(shares);
    std::map<Cell, std::size_t> count;
    for (const Cell& c : *shares)
        ++count[c];
    EXPECT_EQ(count[Cell(10, 10)], 6U);
    EXPECT_EQ(count[Cell(14, 10)], 3U);
    EXPECT_EQ(count[Cell(20, 10)], 1U);

    // One target: every ship takes it.
    const std::vector<Cell> one{{4, 4}};
    const std::vector<Cell> ships3{{1, 1}, {2, 2}, {3, 3}};
    EXPECT_EQ(*share_targets(one, ships3), (std::vector<Cell>(3, {4, 4})));
    // Two ships and five targets: the first and its nearest remain.
    const std::vector<Cell> five{{10, 10}, {30, 30}, {12, 10}, {25, 2}, {2, 30}};
    const std::vector<Cell> two{{10, 20}, {12, 20}};
    const auto pair = share_targets(five, two);
    ASSERT_TRUE(pair);
    EXPECT_EQ(std::set<Cell>(pair->begin(), pair->end()), (std::set<Cell>{{10, 10}, {12, 10}}));
    // Four and four: one each, the west ship to the west target.
    const std::vector<Cell> four_t{{10, 5}, {13, 5}, {16, 5}, {19, 5}};
    const std::vector<Cell> four_s{{19, 20}, {10, 20}, {16, 20}, {13, 20}};
    EXPECT_EQ(*share_targets(four_t, four_s),
              (std::vector<Cell>{{19, 5}, {10, 5}, {16, 5}, {13, 5}}));
    EXPECT_FALSE(share_targets({}, ships3));
    EXPECT_FALSE(share_targets(one, {}));
}

TEST(TargetSharing, CentresAndTheQuicksort) {
    const std::vector<Cell> pair{{3, 4}, {6, 9}};
    // 9 / 2 = 4, raised to 5 because 4 lies below the reference's 5.
    EXPECT_EQ(group_centre(pair, {5, 0}), (Cell{5, 6}));
    const std::vector<Cell> three{{0, 0}, {3, 3}, {7, 1}};
    EXPECT_EQ(group_centre(three, {0, 0}), (Cell{3, 1}));

    // Larger ranges go through the partition; the result is sorted by key
    // and holds every element.
    std::vector<std::pair<int, int>> items;
    std::uint32_t s = 7;
    for (int i = 0; i < 200; ++i) {
        s = test::lcg_after(s);
        items.push_back({static_cast<int>((s >> 16) % 23), i});
    }
    auto sorted = items;
    game_quicksort(sorted, [](const std::pair<int, int>& p) { return p.first; });
    for (std::size_t i = 1; i < sorted.size(); ++i)
        EXPECT_LE(sorted[i - 1].first, sorted[i].first);
    std::sort(items.begin(), items.end());
    auto copy = sorted;
    std::sort(copy.begin(), copy.end());
    EXPECT_EQ(copy, items);
    // A short range moves its first largest to the end: equal keys keep a
    // known order.
    std::vector<std::pair<int, int>> small{{1, 0}, {2, 1}, {1, 2}, {2, 3}};
    game_quicksort(small, [](const std::pair<int, int>& p) { return p.first; });
    EXPECT_EQ(small, (std::vector<std::pair<int, int>>{{1, 2}, {1, 0}, {2, 3}, {2, 1}}));
}

} // namespace
} // namespace saltmarch
