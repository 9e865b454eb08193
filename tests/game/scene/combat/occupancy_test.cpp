#include "game/scene/combat/occupancy.hpp"
#include "tests/game/scene/small_scene.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

namespace saltmarch {
namespace {

std::optional<Occupant> slot(const OccupancyMap& map, Cell cell, Layer layer) {
    const CellSlots* slots = map.find(cell);
    if (slots == nullptr) return std::nullopt;
    return (*slots)[static_cast<std::size_t>(layer)];
}

Occupant object(std::size_t index) {
    return {OccupantKind::Object, no_object, index};
}

// Every layer and rule of the map at least once.
void fill(Small& s) {
    s.ship(greek, {1, 1});                    // 0
    s.ship(persian, {1, 1});                  // 1: later in the list, wins
    s.building(50, greek, {3, 3});            // 2: a settlement, 2 × 2
    s.ship(persian, {4, 4});                  // 3: a ship where the settlement stands
    s.building(56, greek, {4, 3});            // 4: under the settlement's corner
    Object& entering = s.ship(greek, {6, 6}); // 5
    entering.ship->move_state = MoveState::Stopping;
    entering.ship->between = true;
    entering.ship->entering = {6, 7};
    Object& blocked = s.ship(greek, {8, 8}); // 6
    blocked.ship->move_state = MoveState::Entering;
    blocked.ship->between = true;
    blocked.ship->entering = {1, 1};
    Object& ashore = s.ship(greek, {9, 9}); // 7: repairing ashore
    ashore.ship->landing = Landing{};
    ashore.ship->task = Task{Task::Repair{}};
    Object& harpy = s.creature(504, std::nullopt); // 8 at (5, 5)
    s.creature(507, std::nullopt);                 // 9 at (5, 5)
    Object& whale = s.add(ObjectKind{ObjectKind::WhaleZone{}}, 402, std::nullopt, {10, 2}); // 10
    s.scene.combat.leviathans[whale.id] = Leviathan{.cell = {10, 3}, .in_slot = true};
    s.scene.combat.leviathans[ObjectId{999}] = Leviathan{.cell = {11, 3}, .in_slot = true};
    Object& hidden_whale = s.add(ObjectKind{ObjectKind::WhaleZone{}}, 402, std::nullopt, {12, 2});
    s.scene.combat.leviathans[hidden_whale.id] = Leviathan{.cell = {12, 3}, .in_slot = false};
    s.scene.combat.jams.push_back({.id = ObjectId{70}, .cell = {2, 8}, .members = {harpy.id}});
    s.scene.combat.jams.push_back({.id = ObjectId{71}, .cell = {2, 9}, .members = {}});
    s.scene.combat.jams.push_back(
        {.id = ObjectId{72}, .cell = {2, 10}, .members = {ObjectId{555}}});
    for (Cell cell : {Cell{5, 5}, Cell{7, 0}}) {
        Fireball ball{};
        ball.cell = cell;
        s.scene.combat.fireballs.push_back(ball);
    }
    Object& outward = s.ship(greek, {0, 2}); // 12: entering a cell off every map
    outward.ship->move_state = MoveState::Entering;
    outward.ship->between = true;
    outward.ship->entering = {-1, 2};
}

// Every cell from (-3, -3) to below (end, end) finds the same slots in both
// maps, or none in either.
void expect_same_slots(const OccupancyMap& got, const OccupancyMap& want, std::int32_t end) {
    for (std::int32_t y = -3; y < end; ++y) {
        for (std::int32_t x = -3; x < end; ++x) {
            const CellSlots* w = want.find({x, y});
            const CellSlots* g = got.find({x, y});
            ASSERT_EQ(g == nullptr, w == nullptr) << x << ", " << y;
            if (w != nullptr) {
                EXPECT_EQ(*g, *w) << x << ", " << y;
            }
        }
    }
}

TEST(OccupiedCells, EveryLayerAndItsPrecedence) {
    Small s;
    fill(s);
    const OccupancyMap map = occupied_cells(s.scene);
    EXPECT_EQ(slot(map, {1, 1}, Layer::Surface), object(1));
    EXPECT_EQ(slot(map, {3, 3}, Layer::Surface), object(2));
    EXPECT_EQ(slot(map, {4, 3}, Layer::Surface), object(2));
    EXPECT_EQ(slot(map, {3, 4}, Layer::Surface), object(2));
    EXPECT_EQ(slot(map, {4, 4}, Layer::Surface), object(3));
    EXPECT_EQ(slot(map, {6, 6}, Layer::Surface), object(5));
    EXPECT_EQ(slot(map, {6, 7}, Layer::Surface), object(5));
    EXPECT_EQ(slot(map, {8, 8}, Layer::Surface), object(6));
    EXPECT_EQ(map.find({9, 9}), nullptr);
    EXPECT_EQ(slot(map, {5, 5}, Layer::Air), object(8));
    EXPECT_EQ(slot(map, {5, 5}, Layer::Creature), object(9));
    EXPECT_EQ(slot(map, {7, 0}, Layer::Air),
              (Occupant{OccupantKind::Blocked, no_object, std::nullopt}));
    EXPECT_EQ(slot(map, {2, 8}, Layer::Surface), (Occupant{OccupantKind::Jam, ObjectId{70}, 8}));
    EXPECT_EQ(map.find({2, 9}), nullptr);
    EXPECT_EQ(map.find({2, 10}), nullptr);
    EXPECT_EQ(slot(map, {10, 3}, Layer::Leviathan), object(10));
    EXPECT_EQ(map.find({10, 2}), nullptr);
    EXPECT_EQ(map.find({11, 3}), nullptr);
    EXPECT_EQ(map.find({12, 3}), nullptr);
    EXPECT_EQ(slot(map, {-1, 2}, Layer::Surface), object(12));
}

// The answers do not depend on the map under the objects: cells on the map
// and cells off it (or a map whose masks do not cover it) answer alike.
TEST(OccupiedCells, SameAnswersOnAndOffTheMap) {
    Small bare;
    fill(bare);
    const OccupancyMap expected = occupied_cells(bare.scene);
    struct Row {
        const char* label;
        std::uint32_t width, height;
        std::size_t masks;
    };
    const Row rows[] = {
        {"the map holds every cell", 16, 16, 256},
        {"the map's edge cuts through the objects", 9, 4, 36},
        {"a single cell", 1, 1, 1},
        {"masks shorter than the map", 16, 16, 200},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        Small s;
        fill(s);
        s.scene.map.masks.width = row.width;
        s.scene.map.masks.height = row.height;
        s.scene.map.masks.sea.assign(row.masks, 1);
        const OccupancyMap map = occupied_cells(s.scene);
        EXPECT_EQ(map.entries().size(), expected.entries().size());
        expect_same_slots(map, expected, 20);
        std::set<Cell> seen;
        for (const auto& [cell, slots] : map.entries()) {
            EXPECT_TRUE(seen.insert(cell).second) << cell.x << ", " << cell.y;
            EXPECT_EQ(map.find(cell), &slots);
        }
    }
}

// A map takes the storage of the one given up before it on the thread, and
// its walk the list of entering ships of the walk before: nothing that one
// marked or listed may show in the next, whatever the sizes of the two
// grids. The map made while the first still holds the storage is a fresh
// one; the cells of both are those of the objects after, which are enough
// that the indices listed before name some of them.
TEST(OccupiedCells, AMapAfterAnotherAnswersAsAFreshOne) {
    struct Row {
        const char* label;
        std::uint32_t before_width, before_height, width, height;
    };
    const Row rows[] = {
        {"grids of one size", 16, 16, 16, 16},
        {"a smaller grid after", 20, 20, 9, 12},
        {"a larger grid after", 9, 12, 20, 20},
        {"no grid after a grid", 16, 16, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        Small before;
        fill(before);
        for (std::int32_t k = 0; k < 8; ++k)
            before.ship(k % 2 == 0 ? greek : persian, {k, 15 - k});
        before.scene.map.masks.width = row.before_width;
        before.scene.map.masks.height = row.before_height;
        before.scene.map.masks.sea.assign(std::size_t{row.before_width} * row.before_height, 1);
        Small after;
        after.ship(persian, {2, 3});
        after.building(56, greek, {7, 7});
        std::set<Cell> cells{{2, 3}, {7, 7}, {5, 5}};
        for (std::int32_t k = 0; k < 13; ++k) {
            after.ship(greek, {k + 1, 12});
            cells.insert({k + 1, 12});
        }
        Object& entering = after.ship(greek, {5, 4});
        entering.ship->move_state = MoveState::Entering;
        entering.ship->between = true;
        entering.ship->entering = {5, 5};
        cells.insert({5, 4});
        after.scene.map.masks.width = row.width;
        after.scene.map.masks.height = row.height;
        after.scene.map.masks.sea.assign(std::size_t{row.width} * row.height, 1);
        {
            const OccupancyMap given_up = occupied_cells(before.scene);
        }
        const OccupancyMap reused = occupied_cells(after.scene);
        const OccupancyMap fresh = occupied_cells(after.scene);
        ASSERT_EQ(reused.entries(), fresh.entries());
        std::set<Cell> marked;
        for (const auto& [cell, slots] : reused.entries())
            marked.insert(cell);
        EXPECT_EQ(marked, cells);
        expect_same_slots(reused, fresh, 22);
        for (std::int32_t y = -3; y < 22; ++y) {
            for (std::int32_t x = -3; x < 22; ++x) {
                EXPECT_EQ(reused.sides_in(x, x + 4, y, y + 4), fresh.sides_in(x, x + 4, y, y + 4))
                    << x << ", " << y;
            }
        }
    }
}

TEST(OccupantSideBit, KeyBytesNeutralAndTheRest) {
    struct Row {
        const char* label;
        std::optional<Side> owner;
        std::uint64_t bit;
    };
    const Row rows[] = {
        {"no owner", std::nullopt, 0},
        {"the neutral side", neutral_side, std::uint64_t{1} << 62},
        {"Greek player 1", Side{1, 0}, std::uint64_t{1} << 4},
        {"Persian player 1", Side{3, 0}, std::uint64_t{1} << 12},
        {"the last key byte with a bit of its own", Side{15, 1}, std::uint64_t{1} << 61},
        {"a key byte past the bits", Side{15, 2}, std::uint64_t{1} << 63},
        {"a key byte that wraps", Side{64, 1}, std::uint64_t{1} << 1},
    };
    for (const Row& row : rows)
        EXPECT_EQ(occupant_side_bit(row.owner), row.bit) << row.label;
}

// Whatever the grid, a window's side marks hold the side of every occupant
// of its cells; a window far from every Persian object holds no Persian mark
// where the grid covers them all.
TEST(OccupiedCells, SideMarksHoldEveryOccupantsSide) {
    struct Row {
        const char* label;
        std::uint32_t width, height;
        std::size_t masks;
        bool persian_far;
    };
    const Row rows[] = {
        {"the map holds every cell", 20, 20, 400, false},
        {"the map's edge cuts through the objects", 9, 4, 36, true},
        {"masks shorter than the map", 20, 20, 200, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        Small s;
        fill(s);
        // A Persian settlement and a jam of a Greek ship's: more sides in
        // more slots.
        s.building(50, persian, {10, 10});
        s.scene.combat.jams.push_back(
            {.id = ObjectId{73}, .cell = {14, 4}, .members = {ObjectId{1}}});
        s.scene.map.masks.width = row.width;
        s.scene.map.masks.height = row.height;
        s.scene.map.masks.sea.assign(row.masks, 1);
        const OccupancyMap map = occupied_cells(s.scene);
        auto side_of = [&](const std::optional<Occupant>& who) -> std::uint64_t {
            if (!who || !who->index) return 0;
            return occupant_side_bit(s.scene.objects[*who->index].owner);
        };
        std::size_t marked = 0;
        for (std::int32_t size : {1, 3, 7}) {
            for (std::int32_t y = -3; y < 20; ++y) {
                for (std::int32_t x = -3; x < 20; ++x) {
                    std::uint64_t want = 0;
                    for (std::int32_t cy = y; cy < y + size; ++cy)
                        for (std::int32_t cx = x; cx < x + size; ++cx)
                            if (const CellSlots* slots = map.find({cx, cy}))
                                for (std::size_t layer = 0; layer < 4; ++layer)
                                    want |= side_of((*slots)[layer]);
                    const std::uint64_t got = map.sides_in(x, x + size, y, y + size);
                    EXPECT_EQ(got & want, want) << x << ", " << y << " size " << size;
                    marked += want != 0;
                }
            }
        }
        EXPECT_GT(marked, 0U);
        const std::uint64_t far = map.sides_in(16, 20, 16, 20);
        EXPECT_EQ((far & occupant_side_bit(persian)) != 0, row.persian_far);
    }
}

// A row's scan visits the cells a lookup finds, in order, with the slots it
// finds: across word edges of the grid, at the map's edges and past them.
TEST(OccupiedCells, RowScanMatchesACellByCellScan) {
    struct Row {
        const char* label;
        std::uint32_t width, height;
        std::vector<Cell> cells;
    };
    const Row rows[] = {
        {"empty", 70, 3, {}},
        {"one cell in the second word", 70, 3, {{66, 1}}},
        {"the last cell of a word and the first of the next", 130, 2, {{63, 0}, {64, 0}}},
        {"both edges of a row", 70, 3, {{0, 2}, {69, 2}}},
        {"rows of odd width", 9, 9, {{8, 0}, {0, 1}, {4, 4}, {3, 8}}},
        {"a cell off the grid", 10, 2, {{12, 1}, {2, 1}, {-1, 1}, {3, 2}}},
        {"no grid", 0, 0, {{5, 1}, {7, 1}, {-2, 0}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        OccupancyMap map(row.width, row.height);
        for (Cell cell : row.cells)
            map.slots(cell, 0);
        for (std::int32_t y = -1; y < 4; ++y) {
            for (std::int32_t x0 = -3; x0 < 140; ++x0) {
                for (std::int64_t end : {std::int64_t{x0}, std::int64_t{x0} + 1,
                                         std::int64_t{x0} + 9, std::int64_t{140}}) {
                    std::vector<std::pair<std::int64_t, const CellSlots*>> want;
                    for (std::int64_t x = x0; x < end; ++x)
                        if (const CellSlots* slots = map.find({static_cast<std::int32_t>(x), y}))
                            want.emplace_back(x, slots);
                    std::vector<std::pair<std::int64_t, const CellSlots*>> got;
                    map.each_in_row(y, x0, end, [&](std::int64_t x, const CellSlots& slots) {
                        got.emplace_back(x, &slots);
                    });
                    ASSERT_EQ(got, want) << x0 << ", " << y << " to " << end;
                }
            }
        }
    }
}

} // namespace
} // namespace saltmarch
