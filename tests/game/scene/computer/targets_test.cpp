// The strongest target of a rectangle.

#include "game/scene/combat/shots.hpp"
#include "game/scene/computer/targets.hpp"
#include "game/scene/object.hpp"
#include "game/scene/scene.hpp"
#include "tests/game/scene/computer/computer_scene.hpp"
#include "tests/game/scene/economy/coast_scene.hpp"
#include "tests/game/scene/small_scene.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace saltmarch {
namespace {

using test::add_building;
using test::add_ship;
using test::economy_scene;
using test::greek;

constexpr Side egyptian{2, 1};
using test::all;

// A ship of the class at the cell, armed with n ballistas (threat 30 each).
Object& gunship(Scene& scene, ObjectId id, Cell cell, Side owner, std::size_t n) {
    Object& o = add_ship(scene, id, 1, cell, owner);
    o.combat->weapons.assign(n, 6);
    return o;
}

TEST(StrongestTarget, RankingLairsAndMasks) {
    struct Row {
        std::string name;
        std::uint32_t players;
        std::uint32_t classes;
        CellRect rect;
        std::optional<std::size_t> answer;
    };
    // Objects: 0 Greek (own) 3 ballistas at (2, 2); 1 Persian 1 ballista at
    // (4, 2); 2 Persian 2 ballistas at (6, 3); 3 Egyptian 2 ballistas at
    // (3, 5); 4 a Persian lair (class 70) at (8, 8), worth nothing; 5 Persian
    // 2 ballistas at (5, 3), met before object 2 in row order.
    const std::uint32_t persian_bit = 1U << 12;
    const std::uint32_t egyptian_bit = 1U << 9;
    const std::vector<Row> rows = {
        {"the strongest of the rectangle, first in row order", all, all,
         CellRect::from_size(0, 0, 8, 8), 5},
        {"a lair wins over any threat", all, all, CellRect::from_size(0, 0, 10, 10), 4},
        {"only the Egyptians", egyptian_bit, all, CellRect::from_size(0, 0, 8, 8), 3},
        {"only Persian ships of class 1", persian_bit, 1U << 1, CellRect::from_size(0, 0, 20, 20),
         5},
        {"buildings of class 70 only", all, 1U << 18, CellRect::from_size(0, 0, 20, 20), 4},
        {"beyond the map's corner", all, all, CellRect::from_size(-5, -5, 10, 10), 1},
        {"no one of the players", 1U << 4, all, CellRect::from_size(0, 0, 20, 20), std::nullopt},
        {"an empty rectangle", all, all, CellRect::from_size(10, 0, 5, 5), std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Scene scene = economy_scene(12, 12);
        gunship(scene, ObjectId{1}, {2, 2}, greek, 3);
        gunship(scene, ObjectId{2}, {4, 2}, persian, 1);
        gunship(scene, ObjectId{3}, {6, 3}, persian, 2);
        gunship(scene, ObjectId{4}, {3, 5}, egyptian, 2);
        Object& lair = add_building(scene, ObjectId{5}, 70, {8, 8}, persian);
        lair.kind.value = ObjectKind::CreatureSpawn{};
        lair.kind.class_id = 70;
        lair.combat.emplace();
        lair.combat->hull = 10.0F;
        gunship(scene, ObjectId{6}, {5, 3}, persian, 2);
        EXPECT_EQ(strongest_target(scene, greek, row.players, row.classes, row.rect), row.answer);
        TargetPlaces places;
        EXPECT_EQ(strongest_target(scene, greek, row.players, row.classes, row.rect, &places),
                  row.answer);
        EXPECT_EQ(any_target(scene, greek, row.players, row.classes, row.rect),
                  row.answer.has_value());
    }
}

// The fleet tick keeps the places of one step and asks many zones over them;
// a zone the places say holds nobody of the players and classes asked for
// gives no target without the ranking. Each change comes after the places
// were kept and read, and the answer over them must stay the walk's: what
// the places do not keep (owners, hulls, kinds, jams) is read live.
TEST(StrongestTarget, TheKeptPlacesAnswerAsTheWalkAfterEveryChange) {
    struct Row {
        const char* label;
        std::function<void(Scene&)> change;
    };
    const Row rows[] = {
        {"nothing changed", [](Scene&) {}},
        {"the own ship in the zone changes hands", [](Scene& s) { s.objects[0].owner = persian; }},
        {"the enemy in the zone changes hands", [](Scene& s) { s.objects[1].owner = greek; }},
        {"the enemy sinks where it lies", [](Scene& s) { s.objects[1].combat->hull = 0.0F; }},
        {"an enemy sails into the empty zone and the list is sorted",
         [](Scene& s) {
             s.objects[2].x = 9 * 64 + 10;
             s.objects[2].y = 2 * 64 + 10;
             sort_objects(s.objects);
         }},
        {"an enemy joins in the empty zone",
         [](Scene& s) { gunship(s, ObjectId{9}, {10, 3}, egyptian, 1); }},
        {"the enemy's jam lies in the empty zone",
         [](Scene& s) {
             s.combat.jams.push_back(
                 {.id = ObjectId{91}, .cell = {9, 1}, .members = {ObjectId{2}}});
         }},
        {"the own ship jams in the empty zone",
         [](Scene& s) {
             s.combat.jams.push_back(
                 {.id = ObjectId{92}, .cell = {9, 1}, .members = {ObjectId{1}}});
         }},
    };
    const std::vector<CellRect> zones{CellRect::from_size(1, 1, 4, 4),
                                      CellRect::from_size(8, 0, 4, 4),
                                      CellRect::from_size(0, 0, 12, 12)};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        Scene scene = economy_scene(12, 12);
        gunship(scene, ObjectId{1}, {2, 2}, greek, 1);
        gunship(scene, ObjectId{2}, {3, 3}, persian, 2);
        gunship(scene, ObjectId{3}, {6, 8}, persian, 1);
        TargetPlaces places;
        for (const CellRect& zone : zones)
            ASSERT_EQ(strongest_target(scene, greek, all, all, zone, &places),
                      strongest_target(scene, greek, all, all, zone));
        row.change(scene);
        for (const CellRect& zone : zones)
            EXPECT_EQ(strongest_target(scene, greek, all, all, zone, &places),
                      strongest_target(scene, greek, all, all, zone))
                << zone.x << "," << zone.y;
    }
}

// A cell counts with the first object found on it: an enemy standing where
// an own ship stands ahead of it in the list is no target, while one ahead
// of the own ship is, and the question stops at no other answer than the
// ranking's.
TEST(StrongestTarget, ACellCountsWithItsFirstObject) {
    for (const bool own_first : {true, false}) {
        SCOPED_TRACE(own_first ? "own ship first" : "enemy first");
        Scene scene = economy_scene(12, 12);
        if (own_first) gunship(scene, ObjectId{1}, {7, 7}, greek, 1);
        gunship(scene, ObjectId{2}, {7, 7}, persian, 2);
        if (!own_first) gunship(scene, ObjectId{1}, {7, 7}, greek, 1);
        gunship(scene, ObjectId{3}, {2, 2}, greek, 1);
        const CellRect around = CellRect::from_size(6, 6, 3, 3);
        const std::optional<std::size_t> strongest =
            strongest_target(scene, greek, all, all, around);
        EXPECT_EQ(strongest, own_first ? std::nullopt : std::optional<std::size_t>{0});
        EXPECT_EQ(any_target(scene, greek, all, all, around), !own_first);
        EXPECT_FALSE(any_target(scene, greek, all, all, CellRect::from_size(0, 0, 5, 5)));
    }
}

} // namespace
} // namespace saltmarch
