/*
 * Checks the way from picking an enemy to closing on it. choose_at_will_target compares crew
 * strengths and, when an enemy can be taken, puts a Close order in the outbox. dispatch_order
 * accepts or refuses such an order and, on acceptance, gives the ship a Board or Ram task; an
 * empty Refusal means accepted. can_close_on gives a plain yes or no for the cursor, and
 * at_will_goal_cell finds the cell a ship is bound for. The choosing functions take indices into
 * the object list, while orders carry ids.
 */
#include "game/scene/combat/at_will.hpp"
#include "game/scene/combat/close_order.hpp"
#include "game/scene/orders/dispatch.hpp"
#include "game/scene/queries.hpp"
#include "tests/game/scene/orders/order_scene.hpp"

#include <gtest/gtest.h>

namespace saltmarch {
namespace {

using test::human;
using test::OrderWorld;
using test::rival;

using test::text;

TEST(CloseOrder, WhoMayCloseOnWhom) {
    struct Row {
        const char* label;
        ObjectId ship;
        ObjectId target;
        bool board;
        Refusal result;
    };
    const Row rows[] = {
        {"no ship", ObjectId{99}, ObjectId{2}, false, text(texts::no_such_ship)},
        {"no target", ObjectId{1}, ObjectId{99}, false, text(texts::no_such_target)},
        {"own side", ObjectId{1}, ObjectId{3}, false, text(texts::choose_enemy_ship)},
        {"own building", ObjectId{1}, ObjectId{5}, false, text(texts::choose_enemy_ship)},
        {"neutral", ObjectId{1}, ObjectId{4}, false, text(texts::choose_enemy_ship)},
        {"immune", ObjectId{1}, ObjectId{6}, false, text(texts::choose_enemy_ship)},
        {"a building acts", ObjectId{5}, ObjectId{2}, false, text(texts::not_a_ship)},
        {"no crew", ObjectId{7}, ObjectId{2}, true, text(texts::no_crew_to_board)},
        {"no crew may ram", ObjectId{7}, ObjectId{2}, false, std::nullopt},
        {"a hero other than 2", ObjectId{8}, ObjectId{2}, true, std::nullopt},
        {"ram", ObjectId{1}, ObjectId{2}, false, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        OrderWorld world;
        world.ship(ObjectId{1}, 4).ship->crew.squads = {1, 0, 0};
        world.ship(ObjectId{2}, 4, rival);
        world.ship(ObjectId{3}, 4);
        world.ship(ObjectId{4}, 4, std::nullopt);
        world.building(ObjectId{5}, 52);
        // Ship 6 has the class and side of ship 2, so its asleep value alone causes the refusal.
        world.ship(ObjectId{6}, 4, rival).asleep = 0.0F;
        // Ships 7 and 8 are given no squads. Two heroes 2 do not count as a crew for boarding, but
        // a hero 7 beside a 2 does. Ramming needs no crew at all, so ship 7 may still ram.
        world.ship(ObjectId{7}, 4).ship->heroes = {2, 2};
        world.ship(ObjectId{8}, 4).ship->heroes = {2, 7};
        // Id 99 and building 5 have no ship part to prepare, so those rows prepare ship 1 instead
        // and skip the ship checks below.
        Ship& acting = row.ship == ObjectId{99} || row.ship == ObjectId{5}
                           ? *world.get(ObjectId{1}).ship
                           : *world.get(row.ship).ship;
        // Leftovers of an earlier move and closing. An accepted order must clear all three, while
        // a refused one must leave the closing record and set no task.
        acting.path = {{1.0F, 1.0F}};
        acting.closing = Closing{.target = ObjectId{5}};
        acting.hook_busy = true;
        Refusal result = dispatch_order(
            world.scene, {Order::Close{row.ship, row.target, row.board}}, world.data, world.images);
        EXPECT_EQ(result, row.result);
        if (!row.result) {
            const Ship& s = *world.get(row.ship).ship;
            if (row.board)
                EXPECT_EQ(s.task, (Task{Task::Board{row.target, std::nullopt, false}}));
            else
                EXPECT_EQ(s.task, (Task{Task::Ram{row.target}}));
            EXPECT_TRUE(s.path.empty());
            EXPECT_FALSE(s.closing);
            EXPECT_FALSE(s.hook_busy);
        } else if (row.ship != ObjectId{99} && row.ship != ObjectId{5}) {
            EXPECT_FALSE(world.get(row.ship).ship->task);
            EXPECT_TRUE(world.get(row.ship).ship->closing);
        }
    }
}

TEST(CloseOrder, TheCursorTest) {
    OrderWorld world;
    world.ship(ObjectId{1}, 4).ship->crew.squads = {0, 1, 0};
    world.ship(ObjectId{2}, 4, rival);
    world.ship(ObjectId{3}, 1).ship->crew.squads = {1, 0, 0};
    // No side test: an own ship will do.
    EXPECT_TRUE(can_close_on(world.scene, ObjectId{1}, ObjectId{2}, true));
    EXPECT_TRUE(can_close_on(world.scene, ObjectId{1}, ObjectId{2}, false));
    // A Merchant never closes.
    EXPECT_FALSE(can_close_on(world.scene, ObjectId{3}, ObjectId{2}, true));
    // Boarding depends on bit 0x10 and ramming on bit 0x8. With only 0x10 cleared, the same pair
    // of ships may ram but not board.
    world.get(ObjectId{1}).ship->caps = ~0x10U;
    EXPECT_FALSE(can_close_on(world.scene, ObjectId{1}, ObjectId{2}, true));
    EXPECT_TRUE(can_close_on(world.scene, ObjectId{1}, ObjectId{2}, false));
    // Assigning the whole mask also sets bit 0x10 again, so only the ramming bit is missing here.
    world.get(ObjectId{1}).ship->caps = ~0x8U;
    EXPECT_FALSE(can_close_on(world.scene, ObjectId{1}, ObjectId{2}, false));
    EXPECT_FALSE(can_close_on(world.scene, ObjectId{1}, ObjectId{99}, false));
}

TEST(CrewStrength, SquadsClassesAndExperience) {
    struct Row {
        std::uint8_t cls;
        std::array<std::vector<std::uint8_t>, 3> squads;
        std::int32_t experience;
        std::uint32_t strength;
    };
    // Experience 250 adds 2 percent, cut to a whole number: 304 gains 6.08, so 6, and 3040 gains
    // 60.8, so 60. At -250 the same 6 is taken off, giving 298. Three squads at condition 1 give
    // 2, not the 3 that one percent of 304 would suggest, because fractions are lost before the
    // squads are added up. Without squads, even experience 900 gives 0.
    const Row rows[] = {
        {4, {{{100}, {100}, {100}}}, 0, 304},
        {4, {{{100}, {100}, {100}}}, 250, 310},
        {11, {{{100}, {100}, {100}}}, 0, 3040},
        {11, {{{100}, {100}, {100}}}, 250, 3100},
        {4, {{{1}, {1}, {1}}}, 0, 2},
        {4, {{{50, 50}, {}, {}}}, 0, 52},
        {4, {{{}, {}, {}}}, 900, 0},
        {4, {{{100}, {100}, {100}}}, -250, 298},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.strength);
        OrderWorld world;
        Object& ship = world.ship(ObjectId{1}, row.cls);
        for (std::size_t k = 0; k < 3; ++k) {
            // The squad count and the list of conditions describe the same squads, so both are set
            // from one row and agree in length.
            ship.ship->crew.squads[k] = static_cast<std::uint32_t>(row.squads[k].size());
            ship.ship->conditions[k] = row.squads[k];
        }
        ship.ship->experience = row.experience;
        EXPECT_EQ(crew_strength(world.scene, 0), row.strength);
    }
    OrderWorld world;
    world.building(ObjectId{1}, 52);
    // A building has no crew and index 5 lies past the end of the list; both count as strength 0.
    EXPECT_EQ(crew_strength(world.scene, 0), 0U);
    EXPECT_EQ(crew_strength(world.scene, 5), 0U);
}

struct AtWill : OrderWorld {
    // Ship 1, the chooser, at cell (5, 5) with one full squad of each kind:
    // strength 304.
    AtWill() {
        Object& self = ship(ObjectId{1}, 4, human, cell_centre(5), cell_centre(5));
        self.ship->crew.squads = {1, 1, 1};
        // A tick other than 0 lets the tests tell a wait stamped with the current time from one
        // never set.
        scene.tick.ticks = 77;
    }

    // Returns the enemy's index, as choose_at_will_target expects. It holds only while the list is
    // not reordered and nothing before it is removed.
    std::size_t enemy(ObjectId id, Cell cell, std::uint32_t squads, std::uint8_t cls = 4) {
        Object& e = ship(id, cls, rival, cell_centre(cell.x), cell_centre(cell.y));
        e.ship->crew.squads = {squads, squads, squads};
        return *find_object(scene.objects, id);
    }
};

TEST(AtWillTarget, BoardingRatiosAndDistance) {
    {
        // 304 against 300 is 101: never enough.
        AtWill w;
        std::size_t e = w.enemy(ObjectId{2}, {6, 5}, 0);
        w.get(ObjectId{2}).ship->crew.squads = {0, 0, 2};
        w.get(ObjectId{2}).ship->conditions[2] = {100, 100};
        // 150 + 150 = 300.
        choose_at_will_target(w.scene, 0, {e}, false, true);
        EXPECT_TRUE(w.scene.orders.outbox.empty());
        // With experience 250 the chooser is 310: 103 boards.
        w.get(ObjectId{1}).ship->experience = 250;
        // In whole percent, 310 × 100 / 300 = 103 is enough where 304 × 100 / 300 = 101 was not.
        choose_at_will_target(w.scene, 0, {e}, false, true);
        ASSERT_EQ(w.scene.orders.outbox.size(), 1U);
        EXPECT_EQ(w.scene.orders.outbox[0], (Order{Order::Close{ObjectId{1}, ObjectId{2}, true}}));
        // Ordering a boarding stamps board_wait with the current tick and leaves ram_wait alone.
        EXPECT_EQ(w.get(ObjectId{1}).ship->board_wait, 77U);
        EXPECT_EQ(w.get(ObjectId{1}).ship->ram_wait, 0U);
    }
    {
        // Unmanned enemies count 200; the nearer one is taken.
        AtWill w;
        // The far ship comes first in the candidates, so taking the first one would fail. Against
        // 200 the chooser stands at 304 × 100 / 200 = 152, enough for either ship.
        std::size_t far = w.enemy(ObjectId{2}, {9, 9}, 0);
        std::size_t near = w.enemy(ObjectId{3}, {6, 6}, 0);
        choose_at_will_target(w.scene, 0, {far, near}, false, true);
        ASSERT_EQ(w.scene.orders.outbox.size(), 1U);
        EXPECT_EQ(w.scene.orders.outbox[0], (Order{Order::Close{ObjectId{1}, ObjectId{3}, true}}));
    }
    {
        // A Rammer never boards a Fire Rammer; a phantom is no prize either;
        // boarding not allowed boards nothing.
        AtWill w;
        w.get(ObjectId{1}).ship->kind = 5;
        // Both candidates are unmanned, so strength would allow boarding; the class of one and the
        // phantom value of the other must rule them out.
        std::size_t fire = w.enemy(ObjectId{2}, {6, 6}, 0, 10);
        std::size_t ghost = w.enemy(ObjectId{3}, {6, 5}, 0);
        w.get(ObjectId{3}).combat->phantom = 1.0F;
        choose_at_will_target(w.scene, 0, {fire, ghost}, false, true);
        EXPECT_TRUE(w.scene.orders.outbox.empty());
        std::size_t plain = w.enemy(ObjectId{4}, {7, 7}, 0);
        choose_at_will_target(w.scene, 0, {plain}, false, false);
        EXPECT_TRUE(w.scene.orders.outbox.empty());
        choose_at_will_target(w.scene, 0, {}, true, true);
        EXPECT_TRUE(w.scene.orders.outbox.empty());
    }
}

TEST(AtWillGoal, SeatedSidesOnly) {
    OrderWorld world;
    world.ship(ObjectId{1}, 4, human, cell_centre(3), cell_centre(4));
    world.ship(ObjectId{2}, 4, rival, cell_centre(3), cell_centre(4));
    world.ship(ObjectId{3}, 4, std::nullopt);
    // Without a path, the goal is the cell the ship stands on.
    EXPECT_EQ(at_will_goal_cell(world.scene, 0), (Cell{3, 4}));
    world.get(ObjectId{1}).ship->path = {{cell_centre(1), cell_centre(1)},
                                         {cell_centre(7), cell_centre(9)}};
    // The last point of the path counts, not the next one: (7, 9) rather than (1, 1).
    EXPECT_EQ(at_will_goal_cell(world.scene, 0), (Cell{7, 9}));
    // A path ending left of the map, at x = -100, gives no goal, and the ship's own cell is not
    // used instead.
    world.get(ObjectId{1}).ship->path = {{-100.0F, 10.0F}};
    EXPECT_EQ(at_will_goal_cell(world.scene, 0), std::nullopt);
    // A computer side in no seat gets none; a seated one does.
    EXPECT_EQ(at_will_goal_cell(world.scene, 1), std::nullopt);
    // The seat is tied to the side by nation and player. Adding it is the only change before ship
    // 2 gets its cell (3, 4), while ship 3, which has no owner, still gets none.
    Seat seat{};
    seat.descriptor.nation = rival.nation;
    seat.descriptor.player = rival.player;
    world.scene.sides.seats.push_back(seat);
    EXPECT_EQ(at_will_goal_cell(world.scene, 1), (Cell{3, 4}));
    EXPECT_EQ(at_will_goal_cell(world.scene, 2), std::nullopt);
}

} // namespace
} // namespace saltmarch
