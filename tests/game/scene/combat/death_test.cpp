/*
 * Destroys objects in a small test world and checks what the death leaves behind. The Death cases
 * go in through hit_object with a blow large enough to kill, then read the results from the scene:
 * sounds and messages of the tick, sinkings, held treasures, orders and town lists. The remaining
 * cases call the bookkeeping functions directly, so frame counts and town state can be set by
 * hand. A fresh OrderWorld is built for each test or table row, since events pile up in the scene
 * and a killed object is gone from it.
 */
#include "game/scene/combat/damage.hpp"
#include "game/scene/combat/death.hpp"
#include "game/scene/economy/ship_worth.hpp"
#include "game/scene/queries.hpp"
#include "tests/game/scene/orders/order_scene.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace saltmarch {
namespace {

using test::human;
using test::OrderWorld;
using test::rival;

// Keeps the order and number of the events, so comparing with a row's list also catches an extra
// or repeated sound; an empty list means silence.
std::vector<std::string> sound_names(const Scene& scene) {
    std::vector<std::string> names;
    for (const SoundEvent& e : scene.tick.sound_events)
        names.push_back(e.name);
    return names;
}

// The first three rows use the same ship class and differ only in the owner or the state of the
// human side, which shows that the sound depends on more than the class.
TEST(Death, SoundsByWhatDies) {
    struct Row {
        const char* label;
        std::uint32_t class_id;
        std::optional<Side> owner;
        bool human_side;
        std::vector<std::string> sounds;
    };
    const Row rows[] = {
        {"own ship", 203, human, true, {"deadsh"}},
        {"the same ship without a human side", 203, human, false, {"deny"}},
        {"enemy ship", 203, rival, true, {"deny"}},
        {"castle", 66, std::nullopt, true, {}},
        {"dragon", 505, std::nullopt, true, {"dedr2"}},
        {"harpy", 504, std::nullopt, true, {"deadga1"}},
        {"gorgon-less monster", 502, std::nullopt, true, {"deamons"}},
        {"port", 57, rival, true, {"razru2"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        OrderWorld world;
        // The ship keeps its owner; only the side's state changes, and that alone turns the
        // expected sound from deadsh to deny.
        if (!row.human_side) world.scene.sides.human.state = 2;
        // Ids 200 to 211 are ships, and the helper takes the class as an offset, so 203 becomes
        // class 3. Any other id goes through the building helper, the monsters included.
        if (row.class_id >= 200 && row.class_id <= 211)
            world.ship(ObjectId{1}, static_cast<std::uint8_t>(row.class_id - 200), row.owner);
        else
            world.building(ObjectId{1}, row.class_id, row.owner, {4, 4});
        hit_object(world.scene, ObjectId{1}, 1000.0F, std::nullopt, true, world.data, world.images);
        EXPECT_EQ(sound_names(world.scene), row.sounds);
        // Without pictures for its sinking or its ruins, the object is gone.
        EXPECT_FALSE(find_object(world.scene.objects, ObjectId{1}));
    }
}

TEST(Death, AShipSinksAndItsHeldTreasuresAreLostWithoutFrames) {
    OrderWorld world;
    // Cells are 64 units wide, so 200 and 330 lie in cell {3, 5}, the one the sinking must record.
    world.ship(ObjectId{1}, 3, rival, 200.0F, 330.0F);
    world.ship(ObjectId{2}, 3, rival);
    // The second ship holds a treasure too, to show that only the dead ship's entry is removed.
    world.scene.script.held = {{ObjectId{1}, Treasure{3, 0, 5}}, {ObjectId{2}, Treasure{4, 0, 6}}};
    ShipOrder order{};
    order.site = ObjectId{1};
    world.scene.economy.ship_orders.push_back(order);
    hit_object(world.scene, ObjectId{1}, 1000.0F, human, true, world.data, world.images);
    ASSERT_EQ(world.scene.combat.sinkings.size(), 1U);
    // Without frames a sinking lasts 3 ticks, here counted from tick 5.
    EXPECT_EQ(world.scene.combat.sinkings[0], (Sinking{ObjectId{1}, {3, 5}, 5 + 3}));
    EXPECT_TRUE(world.scene.combat.sink_drops.empty());
    EXPECT_EQ(world.scene.script.held,
              (std::vector<std::pair<ObjectId, Treasure>>{{ObjectId{2}, Treasure{4, 0, 6}}}));
    EXPECT_TRUE(world.scene.economy.ship_orders.empty());
    EXPECT_EQ(world.scene.sides.stats.ships_destroyed[3], 1U);
    // Lost, not dropped: no chest is told of.
    for (const std::string& message : world.scene.tick.messages)
        EXPECT_EQ(message.find("lies in the wreckage"), std::string::npos) << message;
}

// The sinking lasts 3 ticks a frame and at least 3: no frames and one frame both give 3, four give
// 12. A chest is dropped only from three frames on.
TEST(RecordSinking, FrameCountsDecideTheChest) {
    struct Row {
        std::size_t frames;
        std::uint32_t until;
        bool drop;
    };
    const Row rows[] = {{0, 3, false}, {1, 3, false}, {2, 6, false}, {3, 9, true}, {4, 12, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.frames);
        OrderWorld world;
        world.scene.tick.ticks = 100;
        world.ship(ObjectId{1}, 2, rival, 130.0F, -10.0F);
        record_sinking(world.scene, 0, row.frames, {Treasure{5, 1, 2}});
        ASSERT_EQ(world.scene.combat.sinkings.size(), 1U);
        EXPECT_EQ(world.scene.combat.sinkings[0].until, 100 + row.until);
        // The cell is rounded down, not toward zero: 130 / 64 gives 2, and -10 / 64 gives -1 where
        // truncation would give 0.
        EXPECT_EQ(world.scene.combat.sinkings[0].cell, (Cell{2, -1}));
        ASSERT_EQ(world.scene.combat.sink_drops.size(), row.drop ? 1U : 0U);
        if (!row.drop) continue;
        const SinkDrop& drop = world.scene.combat.sink_drops[0];
        // The chest appears 6 ticks, or two frames, before the end: at 103 for three frames and at
        // 106 for four.
        EXPECT_EQ(drop.at, 100 + row.until - 6);
        EXPECT_EQ(drop.hull, 2U);
        EXPECT_EQ(drop.treasures, std::vector<Treasure>{(Treasure{5, 1, 2})});
        // The worth is looked up after the sinking was recorded, so record_sinking must leave the
        // ship in the object list.
        EXPECT_EQ(drop.value, ship_value(world.scene.objects, 0).amber / 2);
    }
    // Class 2 gives the letter C, and 40, beyond the 26 letters, gives Z; the second argument is
    // the digit after the letter.
    EXPECT_EQ(sinking_animation_name(2, 3), "SHIP_C3001");
    EXPECT_EQ(sinking_animation_name(40, 1), "SHIP_Z1001");
}

TEST(Death, ASettlementIsDissolved) {
    OrderWorld world;
    world.building(ObjectId{4}, 50, rival, {6, 6});
    world.building(ObjectId{6}, 53, rival, {9, 6});
    world.building(ObjectId{7}, 52, rival, {11, 6});
    Towns& towns = world.scene.economy.towns;
    // Membership is stored twice: lists leads from a settlement to its members, of from a member
    // to its settlement. Dissolving must clear both, or members would point to a settlement that
    // is gone.
    towns.lists[ObjectId{4}] = {ObjectId{6}, ObjectId{7}};
    towns.of = {{ObjectId{6}, ObjectId{4}}, {ObjectId{7}, ObjectId{4}}};
    world.scene.script.held = {{ObjectId{4}, Treasure{3, 0, 5}}};
    hit_object(world.scene, ObjectId{4}, 500.0F, human, true, world.data, world.images);
    // Its treasure is dropped and told of, and its members belong nowhere.
    EXPECT_TRUE(world.scene.script.held.empty());
    EXPECT_NE(std::find(world.scene.tick.messages.begin(), world.scene.tick.messages.end(),
                        std::string(treasure_name(3)) + " lies in the wreckage"),
              world.scene.tick.messages.end());
    EXPECT_FALSE(towns.lists.contains(ObjectId{4}));
    EXPECT_TRUE(towns.of.empty());
    // The ground is scorched with the settlement's own generator.
    EXPECT_TRUE(world.scene.combat.building_lcgs.contains(ObjectId{4}));
}

TEST(SettlementBookkeeping, RemoveAndUncount) {
    OrderWorld world;
    world.building(ObjectId{5}, 53, human, {6, 6});
    world.building(ObjectId{6}, 52, human, {8, 8});
    Towns& towns = world.scene.economy.towns;
    towns.of = {{ObjectId{5}, ObjectId{1}}, {ObjectId{6}, ObjectId{1}}};
    // Object 5 is listed twice around 9, so the removal has to take out both entries and keep the
    // others in their order.
    towns.lists[ObjectId{1}] = {ObjectId{5}, ObjectId{9}, ObjectId{5}, ObjectId{6}};
    towns.pending = {ObjectId{5}, ObjectId{6}};
    towns.going_up[ObjectId{1}] = {0, 2, 0};
    Construction fort_work{};
    fort_work.site = ObjectId{5};
    Construction upgrade{};
    upgrade.site = ObjectId{6};
    upgrade.upgrade = true;
    world.scene.economy.constructions = {fort_work, upgrade};

    // With false only the list changes; the pending mark and the link to the settlement stay. The
    // call with true further down clears the pending mark as well, even though 5 has already left
    // the list.
    remove_from_settlement(world.scene, ObjectId{5}, false);
    EXPECT_EQ(towns.lists[ObjectId{1}], (std::vector<ObjectId>{ObjectId{9}, ObjectId{6}}));
    EXPECT_TRUE(towns.pending.contains(ObjectId{5}));
    EXPECT_TRUE(towns.of.contains(ObjectId{5}));
    remove_from_settlement(world.scene, ObjectId{5}, true);
    EXPECT_FALSE(towns.pending.contains(ObjectId{5}));
    // Object 77 belongs to no settlement, and the call must simply do nothing.
    remove_from_settlement(world.scene, ObjectId{77}, true);

    // Object 5 is off the list by now, yet its settlement's count still falls from 2 to 1, so the
    // count does not depend on the list.
    uncount_fort(world.scene, ObjectId{5});
    EXPECT_EQ(towns.going_up[ObjectId{1}], (std::array<std::uint32_t, 3>{0, 1, 0}));
    // An upgrade is not counted; a count of 0 stays 0.
    uncount_fort(world.scene, ObjectId{6});
    EXPECT_EQ(towns.going_up[ObjectId{1}], (std::array<std::uint32_t, 3>{0, 1, 0}));
    // The counts are unsigned, so taking 1 from 0 would wrap to 4294967295.
    towns.going_up[ObjectId{1}] = {0, 0, 0};
    uncount_fort(world.scene, ObjectId{5});
    EXPECT_EQ(towns.going_up[ObjectId{1}], (std::array<std::uint32_t, 3>{0, 0, 0}));
}

} // namespace
} // namespace saltmarch
