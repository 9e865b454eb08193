/*
 * Checks the small rules that battles rest on, from plain formulas to changes of a whole scene.
 * The first tests send rows of literals through one call each, and as the divisions are
 * whole-number ones, the expected values depend on the order of the steps. The later ones fill
 * maps and lists that name objects by id, let one object go, and check both what vanished and what
 * had to stay. Ids count up from 1 as objects are added, and literals such as ObjectId{4} lean on
 * that.
 */
#include "game/assets/game_data.hpp"
#include "game/scene/combat/battle_pieces.hpp"
#include "game/scene/economy/construction.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"
#include "game/scene/sprites.hpp"
#include "tests/game/scene/small_scene.hpp"
#include "tests/support/determinism.hpp"

#include <gtest/gtest.h>

namespace saltmarch {
namespace {

// The speed lost is speed × lost hull percent / 200, so an empty hull costs half. Armour then
// scales what is left: 85 % for 1 (640 to 544) and 65 % for 2 (480 to 312).
TEST(ClassSpeed, HullAndArmourSlowAShip) {
    struct Row {
        std::uint32_t ship_class;
        std::int32_t hull;
        std::uint8_t armour;
        std::int32_t speed;
    };
    const Row rows[] = {
        // A Royal Ship at half its full hull with golden armour: 640 less
        // 160, × 65 / 100.
        {2, 32500, 2, 312},
        {2, 65000, 0, 640},
        {2, 65000, 1, 544},
        // Class 14 reads class 2.
        {14, 65000, 0, 640},
        // A wreck at no hull keeps half its speed; the truncation goes
        // toward zero.
        {0, 0, 0, 600},
        {3, 0, 0, 160},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.ship_class);
        EXPECT_EQ(class_speed(row.ship_class, row.hull, row.armour), row.speed);
    }
}

TEST(FreeWeaponRoom, ClassRoomLessSquadsAndWeapons) {
    struct Row {
        std::uint8_t ship_class;
        std::array<std::uint32_t, 3> squads;
        std::vector<std::uint8_t> weapons;
        std::uint32_t room;
    };
    // The places taken are deducted from the room of the class. Class 2 has 5, as its bare row
    // shows; class 3 has 7, since weapons 3 and 4 cost one each and 5 are left.
    const Row rows[] = {
        {2, {0, 0, 0}, {}, 5},
        // Two squads and a ballista (two places): one left.
        {2, {1, 1, 0}, {6}, 1},
        // Medium weapons take one place; a weapon kind below 3 none.
        {3, {0, 0, 0}, {0, 3, 4}, 5},
        // Never below 0.
        {6, {0, 0, 0}, {6, 7, 8}, 0},
        {6, {5, 0, 0}, {}, 0},
        // Fire Rammers and Ships of the Dead have no room.
        {10, {0, 0, 0}, {}, 0},
        {11, {0, 0, 0}, {}, 0},
        {9, {0, 0, 0}, {}, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(int{row.ship_class});
        Small small;
        Object& ship = small.ship(greek, {0, 0}, row.ship_class);
        ship.ship->crew.squads = row.squads;
        ship.combat->weapons = row.weapons;
        EXPECT_EQ(free_weapon_room(ship), row.room);
    }
    Small small;
    EXPECT_EQ(free_weapon_room(small.building(57, greek)), 0U);
}

TEST(MendValue, RatesOverMendingTimes) {
    struct Row {
        std::uint32_t category;
        std::uint8_t level;
        std::uint32_t amount;
        // False takes the one group at its full rate; true adds up the three groups, each cut to
        // its percentage in weights. Group 1 alone is thus 90, but gives 54 to the sum.
        bool all;
        std::uint32_t group;
        std::uint32_t weight;
    };
    const std::array<std::uint32_t, 3> weights{100, 60, 80};
    // The result is amount × rate / (6000 / time), with the inner division truncated first: 100 ×
    // 45 / 50 = 90 for bowmen, 100 × 280 / 66 = 424 for the ballista. A group past the three gives
    // 0.
    const Row rows[] = {
        // Bowmen at level 0: 6000 / 120 = 50; rates 5, 45, 35.
        {0, 0, 100, false, 0, 10},
        {0, 0, 100, false, 1, 90},
        {0, 0, 100, false, 2, 70},
        {0, 0, 100, false, 3, 0},
        // 10 + 90 × 60 / 100 + 70 × 80 / 100.
        {0, 0, 100, true, 0, 120},
        // Level 1: 6000 / 150 = 40; rates 7, 56, 44.
        {0, 1, 100, false, 1, 140},
        // A ballista at level 2: 6000 / 90 = 66, rate 280.
        {6, 2, 100, false, 0, 424},
        // Levels above 2 read as 2.
        {6, 7, 100, false, 0, 424},
        // Categories 9 to 11 always take the time of column 2: 6000 / 55.
        {10, 0, 100, false, 0, 183},
        {9, 0, 100, true, 0, 0},
        // Off the tables.
        {12, 0, 100, false, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.category << "/" << int{row.level} << "/" << row.all
                                        << "/" << row.group);
        EXPECT_EQ(mend_value(row.category, row.level, row.amount, row.all, row.group, weights),
                  row.weight);
    }
}

TEST(BattlePieces, DocksConstructionsAndHeldLists) {
    Small small;
    small.building(59, greek);
    small.building(59, persian);
    small.building(58, greek);
    small.building(59, greek);
    // Type and owner must both fit: object 2 fails on the side, object 3 on the type. The ids come
    // out in the order of the objects.
    EXPECT_EQ(side_docks(small.scene.objects, greek),
              (std::vector<ObjectId>{ObjectId{1}, ObjectId{4}}));
    EXPECT_EQ(side_docks(small.scene.objects, std::nullopt), (std::vector<ObjectId>{}));

    std::vector<Construction> list(3);
    list[0].site = ObjectId{4};
    list[1].site = ObjectId{7};
    list[2].site = ObjectId{4};
    // Both entries for site 4 go although another stands between them, so the removal can't stop
    // at the first match.
    drop_constructions_of(list, ObjectId{4});
    ASSERT_EQ(list.size(), 1U);
    EXPECT_EQ(list[0].site, ObjectId{7U});

    const HeldList held{
        {ObjectId{1}, {22, 0, 0}}, {ObjectId{2}, {9, 0, 0}}, {ObjectId{1}, {15, 0, 10}}};
    // Order is kept within each half, and a holder with several entries gets them all.
    auto [own, others] = split_held(held, ObjectId{1});
    EXPECT_EQ(own, (HeldList{{ObjectId{1}, {22, 0, 0}}, {ObjectId{1}, {15, 0, 10}}}));
    EXPECT_EQ(others, (HeldList{{ObjectId{2}, {9, 0, 0}}}));
}

TEST(DissolveSettlement, MembersAreLetGo) {
    Small small;
    Scene& scene = small.scene;
    const ObjectId town = small.building(50, greek, {1, 1}).id;
    const ObjectId port = small.building(57, greek, {2, 1}).id;
    const ObjectId temple = small.building(61, greek, {3, 1}).id;
    const ObjectId other_town = small.building(50, greek, {5, 5}).id;
    Object& ship = small.ship(greek, {3, 2});
    ship.ship->landing = Landing{.state = LandingState::Berthed, .dock = port};
    const ObjectId ship_id = ship.id;
    // Membership is stored twice, from town to members and from member to town, so both maps are
    // filled alike here and both must be cleared by the call.
    scene.economy.towns.lists[town] = {port, temple};
    scene.economy.towns.lists[other_town] = {ObjectId{9}};
    scene.economy.towns.of = {{port, town}, {temple, town}, {ObjectId{9}, other_town}};
    scene.orders.mending = {port};
    // A load order names two objects and is dropped when either is a member: the first has the
    // port in second place, the third the temple in first. The second order names no member and
    // stays.
    scene.orders.loads = {{ship_id, port}, {ship_id, ObjectId{9}}, {temple, ship_id}};
    // The sea study runs at no recorded temple: this one stops it.
    scene.combat.magic.learning[0] = 2.0F;
    GameData data{};
    SpriteTables sprites;
    dissolve_settlement(scene, town, data, sprites);
    EXPECT_FALSE(scene.economy.towns.lists.contains(town));
    EXPECT_EQ(scene.economy.towns.of, (std::map<ObjectId, ObjectId>{{ObjectId{9}, other_town}}));
    // The ship outlives its port: its landing is still there but names no dock any more.
    EXPECT_EQ(object_by_id(scene.objects, ship_id)->ship->landing->dock, std::nullopt);
    EXPECT_TRUE(scene.orders.mending.empty());
    EXPECT_EQ(scene.combat.magic.learning[0], std::nullopt);
    ASSERT_EQ(scene.orders.loads.size(), 1U);
    EXPECT_EQ(scene.orders.loads[0].other, ObjectId{9U});
    // A settlement without members changes nothing.
    dissolve_settlement(scene, ObjectId{other_town.value + 100}, data, sprites);
    EXPECT_TRUE(scene.economy.towns.lists.contains(other_town));
}

TEST(ReleaseHeldTreasures, TheHolderDropsWhatItHeld) {
    test::MissionText text{
        .map = {"~~~~~~~~", "~~~..~~~", "~~~T.~~~", "~~~~~~~~"},
        .things = {{'T', test::building(50, {1, 0})}},
        .sides = {test::human_side({1, 0})},
    };
    test::SyntheticGame game(text);
    SpriteTables sprites;
    Scene scene = test::world_scene(game, sprites, "test");
    const ObjectId town = ObjectId{1};
    scene.script.held = {{town, {22, 0, 0}}, {ObjectId{77}, {9, 3, 0}}, {town, {16, 0, 10}}};
    const std::size_t before = scene.objects.size();
    for (const std::string mission : {"test", "miss007"}) {
        SCOPED_TRACE(mission);
        // Each mission works on its own copy, because the release takes entries out and the last
        // check needs the original list with all three.
        Scene copy = scene;
        copy.mission.mission = mission;
        copy.script.brain = Brain{};
        copy.script.brain->fields[0] = 5;
        release_held_treasures(copy, town, game.data, sprites);
        EXPECT_EQ(copy.script.held, (HeldList{{ObjectId{77}, {9, 3, 0}}}));
        // One new object for each treasure let go; what object 77 holds adds none.
        EXPECT_EQ(copy.objects.size(), before + 2);
        EXPECT_EQ(copy.tick.messages,
                  (std::vector<std::string>{"Magic sword for Hercules lies in the wreckage",
                                            "Golden Fleece lies in the wreckage"}));
        // The story's sword: in miss007 the brain forgets who holds it.
        EXPECT_EQ(copy.script.brain->fields[0], mission == "miss007" ? 0U : 5U);
    }
    // A holder that is gone drops nothing.
    release_held_treasures(scene, ObjectId{999}, game.data, sprites);
    EXPECT_EQ(scene.script.held.size(), 3U);
}

} // namespace
} // namespace saltmarch
