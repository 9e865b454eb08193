// Grouping enemy cells and summing the groups' strength; the grouping also
// against a separate python3 transcription of its rules (cluster_check.py).

#include "game/scene/computer/strength_sums.hpp"
#include "game/scene/scene.hpp"
#include "tests/game/scene/computer/transcription.hpp"
#include "tests/game/scene/economy/coast_scene.hpp"
#include "tests/game/scene/small_scene.hpp"
#include "tests/support/lcg.hpp"
#include "tests/support/run_tool.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace saltmarch {
namespace {

using test::add_building;
using test::add_ship;
using test::economy_scene;
using test::greek;

// The groups are the ones the grouping forms; the computer players read the
// first of them (the target's own, or the first in the grid's order).
TEST(StrengthSums, TheWorkedGroupings) {
    struct Row {
        std::string name;
        std::vector<Cell> ships;
        std::vector<StrengthGroup> groups;
    };
    const std::vector<Row> rows = {
        {"nobody", {}, {}},
        {"four apart in a row", {{10, 10}, {14, 10}}, {{10, 10, 5, 1, 0, 0}}},
        {"five apart", {{10, 10}, {15, 10}}, {{10, 10, 1, 1, 0, 0}, {15, 10, 1, 1, 0, 0}}},
        {"labelled ahead", {{0, 0}, {6, 0}, {3, 2}}, {{0, 0, 7, 3, 0, 0}}},
        {"a chain stays two groups",
         {{0, 0}, {2, 2}, {10, 0}, {8, 2}, {5, 1}},
         {{0, 0, 6, 3, 0, 0}, {8, 0, 3, 3, 0, 0}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Scene scene = economy_scene(40, 40);
        std::uint32_t id = 1;
        for (const Cell& cell : row.ships)
            add_ship(scene, ObjectId{id++}, 1, cell, persian);
        EXPECT_EQ(cluster_cells(row.ships, 4).count, row.groups.size());
        const std::optional<StrengthGroup> first =
            row.groups.empty() ? std::nullopt : std::optional{row.groups.front()};
        EXPECT_EQ(first_strength_group(scene, greek, no_object), first);
    }
}

TEST(StrengthSums, WhatCountsAndTheTargetsGroup) {
    Scene scene = economy_scene(40, 40);
    // A ship with a ballista (30) and a squad of swordsmen (150).
    Object& armed = add_ship(scene, ObjectId{1}, 1, {2, 2}, persian);
    armed.combat->weapons = {6};
    armed.ship->crew.squads[2] = 1;
    add_ship(scene, ObjectId{2}, 1, {3, 2}, persian);
    add_ship(scene, ObjectId{3}, 1, {20, 2}, persian);
    add_ship(scene, ObjectId{4}, 1, {21, 2}, greek);                       // own side
    add_ship(scene, ObjectId{5}, 1, {22, 2}, persian).combat->hull = 0.0F; // sunk
    add_ship(scene, ObjectId{6}, 1, {23, 2}, std::nullopt);                // ownerless
    // A fort with a ballista: 200 × 15 = 3000 at level 0, of which 1 / 100
    // counts.
    Object& fort = add_building(scene, ObjectId{7}, 52, {2, 30}, persian);
    fort.combat.emplace();
    fort.combat->hull = 50.0F;
    fort.combat->weapons = {6};
    fort.combat->conditions = {100};
    // An ownerless barbarian building without a combat part is a fort too.
    Object& camp = add_building(scene, ObjectId{8}, 64, {30, 30}, std::nullopt);
    camp.kind.value = ObjectKind::Barbarian{64};
    // The ship groups come before the fort groups; the own side's, the
    // sunk and the ownerless ships join no group.
    const std::pair<ObjectId, StrengthGroup> rows[] = {
        {no_object, {2, 2, 2, 1, 30, 150}},
        {ObjectId{1}, {2, 2, 2, 1, 30, 150}},
        {ObjectId{3}, {20, 2, 1, 1, 0, 0}},
        {ObjectId{7}, {2, 2, 2, 1, 30, 150}},
    };
    for (const auto& [target, group] : rows)
        EXPECT_EQ(first_strength_group(scene, greek, target), std::optional{group}) << target.value;
    // Without ships the forts' groups are the first: the target's own.
    std::erase_if(scene.objects, [](const Object& o) { return o.ship.has_value(); });
    scene.objects.changed();
    EXPECT_EQ(first_strength_group(scene, greek, no_object),
              (std::optional<StrengthGroup>{{2, 30, 1, 1, 30, 0}}));
    EXPECT_EQ(first_strength_group(scene, greek, ObjectId{8}),
              (std::optional<StrengthGroup>{{30, 30, 1, 1, 0, 0}}));
}

TEST(StrengthSums, TheFirstGroupWithoutShipsIsAFortsAndWithoutEitherNone) {
    Scene scene = economy_scene(40, 40);
    EXPECT_EQ(first_strength_group(scene, greek, no_object), std::nullopt);
    Object& camp = add_building(scene, ObjectId{8}, 64, {30, 30}, std::nullopt);
    camp.kind.value = ObjectKind::Barbarian{64};
    EXPECT_EQ(first_strength_group(scene, greek, no_object),
              (std::optional<StrengthGroup>{{30, 30, 1, 1, 0, 0}}));
}

TEST(StrengthSums, AFarOffCellCostsNothing) {
    // A saved position far off the map must not make a grid of its box.
    const CellLabels labels = cluster_cells({{0, 0}, {2147483647, 2147483647}, {3, 0}}, 4);
    EXPECT_EQ(labels, (CellLabels{{1, 2, 1}, 2}));
}

TEST(StrengthSums, GroupingMatchesAnIndependentTranscription) {
    const bool ci = std::getenv("CI") != nullptr && std::string(std::getenv("CI")) == "true";
    if (!test::run_tool("python3 -c 'import sys'", "")) {
        if (ci) FAIL() << "no python3";
        GTEST_SKIP() << "no python3";
    }
    test::Lcg rng{4711};
    std::ostringstream input;
    std::vector<std::string> ours;
    for (int round = 0; round < 400; ++round) {
        const std::uint32_t n = 1 + rng.next(14);
        const auto r = static_cast<std::int32_t>(rng.next(6));
        const std::uint32_t span = 3 + rng.next(20);
        std::vector<Cell> cells;
        for (std::uint32_t i = 0; i < n; ++i)
            cells.push_back({static_cast<std::int32_t>(rng.next(span)),
                             static_cast<std::int32_t>(rng.next(span))});
        input << n << ' ' << r << '\n';
        for (const Cell& c : cells) {
            auto [x, y] = c;
            input << x << ' ' << y << '\n';
        }
        const CellLabels labels = cluster_cells(cells, r);
        std::ostringstream line;
        line << labels.count;
        for (std::uint32_t l : labels.labels)
            line << ' ' << l;
        ours.push_back(line.str());
    }
    test::expect_transcription_agrees("cluster_check.py", input.str(), ours);
}

} // namespace
} // namespace saltmarch
