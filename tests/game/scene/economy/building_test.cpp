// Buildings placed, rebuilt, mended and sold: the phases of the tick on
// hand-made scenes, and the whole road through the order entry and the tick
// in a small world of our own.

#include "game/scene/economy/building_repairs.hpp"
#include "game/scene/economy/phases.hpp"
#include "game/scene/economy/selling.hpp"
#include "game/scene/economy/ship_building.hpp"
#include "game/scene/economy/tables.hpp"
#include "game/scene/economy/upgrades.hpp"
#include "game/scene/orders/order_checks.hpp"
#include "game/scene/orders/order_entry.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/rng.hpp"
#include "game/scene/scene_tick.hpp"
#include "tests/game/scene/economy/world_road.hpp"

// After the harness: its descriptors are named like this world's sides.
#include "tests/game/scene/economy/economy_world.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace saltmarch {
namespace {

using test::add_building;
using test::economy_scene;
using test::greek;
using test::persian;

// Checks how buildings are placed, raised, rebuilt, mended and sold, and how ships grow on a
// yard's slip. Most tests fill a bare scene's economy and order lists by hand, call one phase
// function as a tick would, and compare lists, hulls and purses with exact numbers. The
// BuildingRoad tests send orders into a small world and run whole ticks, so that placing, raising,
// joining, upgrading and selling act on one scene in turn. In scenes from settlement_with the
// settlement has id 1 at index 0, and its buildings follow from id 2 at index 1.
Combatant hull_of(float hull, float max_hull) {
    Combatant c;
    c.hull = hull;
    c.max_hull = max_hull;
    return c;
}

// ---- Stock repairs ----

TEST(StockRepairs, FinishOnTheirTickAndMakeTheStockWhole) {
    // A repair of 2.0 seconds in steps of 0.04 takes 50 ticks. Progress counts in percent, so
    // after tick 25, one second in, it reads 50.
    Scene scene = test::settlement_with({55});
    scene.economy.garrisons[ObjectId{1}] = {2, 0, 0, 0, 0, 0, 0, 0, 0};
    // Slot 0 of the garrison is worn. Whole stock has no entry among the conditions, so the
    // finished repair must remove the site's entry altogether, while the count of two in the
    // garrison stays as it was.
    scene.economy.stock_conditions[ObjectId{1}][0] = {50, 50};
    scene.economy.stock_repairs.push_back(
        {.site = ObjectId{1}, .elapsed = 0, .seconds = 2.0F, .paid = 0, .progress = 0});
    std::uint32_t finished = 0;
    // Ten ticks more than the repair needs: a repair that never ends leaves finished at 0 and
    // fails the comparison below instead of looping forever.
    for (std::uint32_t t = 1; t <= 60 && finished == 0; ++t) {
        step_stock_repairs(scene, 0.04F);
        if (t == 25) {
            EXPECT_EQ(scene.economy.stock_repairs.at(0).progress, 50U);
        }
        if (scene.economy.stock_repairs.empty()) finished = t;
    }
    EXPECT_EQ(finished, 50U);
    EXPECT_FALSE(scene.economy.stock_conditions.contains(ObjectId{1}));
    EXPECT_EQ(scene.economy.garrisons[ObjectId{1}][0], 2U);
}

// Alone, the first repair would need 125 ticks (5.0 / 0.04). The second has no length and ends on
// the first step, and ending it clears the site's other repair too, whichever of the two comes
// first in the list.
TEST(StockRepairs, AnEmptyRepairEndsAtOnceAndTakesItsTwinAlong) {
    Scene scene = test::settlement_with({});
    scene.economy.stock_repairs.push_back(
        {.site = ObjectId{1}, .elapsed = 0, .seconds = 5.0F, .paid = 0, .progress = 0});
    scene.economy.stock_repairs.push_back(
        {.site = ObjectId{1}, .elapsed = 0, .seconds = 0.0F, .paid = 0, .progress = 0});
    step_stock_repairs(scene, 0.04F);
    EXPECT_TRUE(scene.economy.stock_repairs.empty());
}

// ---- The making phase's sound backlog ----

TEST(MakingQueues, MoreThanSixtyFourWaitingSoundsAreDropped) {
    test::SyntheticGame game(test::MissionText{
        .map = {"~~~~", "~..~", "~~~~"}, .things = {}, .sides = {test::human_side({1, 0})}});
    SpriteTables sprites;
    // The two sizes stand on either side of the limit. At 64 the sounds are all kept; at 65 the
    // whole backlog goes, not just the one sound too many, so the expected size is 0.
    for (std::size_t waiting : {std::size_t{64}, std::size_t{65}}) {
        Scene scene = economy_scene();
        scene.tick.sound_events.assign(waiting, SoundEvent{"x", 0.0F, 0.0F});
        step_making_queues(scene, TickCall{0.04F, 0}, game.data, sprites);
        EXPECT_EQ(scene.tick.sound_events.size(), waiting == 64 ? 64U : 0U);
    }
}

// ---- Sold buildings ----

TEST(SoldBuildings, LeaveOnTheSecondTick) {
    Scene scene = test::settlement_with({55, 56});
    // The number beside each id counts the ticks already waited. Id 2 starts at 0 and needs two
    // calls, id 3 is at 1 and goes on the first, and id 9 names no object, so its entry must
    // vanish without taking anything down.
    scene.economy.selling[ObjectId{2}] = 0;
    scene.economy.selling[ObjectId{3}] = 1;
    scene.economy.selling[ObjectId{9}] = 0;
    take_down_sold_buildings(scene);
    EXPECT_NE(object_by_id(scene.objects, ObjectId{2}), nullptr);
    EXPECT_EQ(object_by_id(scene.objects, ObjectId{3}), nullptr);
    // After one call just id 2 is left, moved from 0 to 1: the entry of the building taken down
    // and the one without an object are both erased.
    EXPECT_EQ(scene.economy.selling, (std::map<ObjectId, std::uint8_t>{{ObjectId{2}, 1}}));
    take_down_sold_buildings(scene);
    EXPECT_EQ(object_by_id(scene.objects, ObjectId{2}), nullptr);
    EXPECT_TRUE(scene.economy.selling.empty());
}

// ---- Building repairs ----

TEST(BuildingRepairs, APercentEverySecondStepUntilWhole) {
    Scene scene = test::settlement_with({55});
    scene.sides.amber = 10000;
    // Half a hull leaves 50 percent to mend, and one percent of 200 is 2 points, which gives the
    // 102 checked at tick 2.
    scene.objects[1].combat = hull_of(100.0F, 200.0F);
    scene.orders.mending.push_back(ObjectId{2});
    // Tick 0 only notes the share of 50 percent; the hull first rises on tick 2, then by one
    // percent on each even tick. Fifty steps of two ticks end at tick 100. Zero stands for "not
    // yet whole" here, which works because the hull cannot be whole at tick 0.
    std::uint32_t whole = 0;
    for (std::uint32_t t = 0; t < 200 && !scene.orders.mending.empty(); ++t) {
        // The phase reads the tick number from the scene, and scene_tick, which would advance it,
        // is not run here, so the test sets it before each call.
        scene.tick.ticks = t;
        mend_buildings(scene);
        if (t == 2) {
            EXPECT_EQ(scene.objects[1].combat->hull, 102.0F);
        }
        if (scene.objects[1].combat->hull == 200.0F && whole == 0) whole = t;
    }
    EXPECT_EQ(whole, 100U);
    EXPECT_TRUE(scene.orders.mending.empty());
    // The remembered step must go together with the mending entry, or a later repair of the same
    // building would start from an old share.
    EXPECT_TRUE(scene.orders.mend_steps.empty());
    // 50 percent at 7 amber each.
    EXPECT_EQ(scene.sides.amber, 10000U - 50 * 7);
}

TEST(BuildingRepairs, AnOwnerWhoCannotPayStopsTheRepair) {
    Scene scene = test::settlement_with({57});
    scene.sides.amber = 1;
    scene.objects[1].combat = hull_of(50.0F, 100.0F);
    scene.orders.mending.push_back(ObjectId{2});
    // The units mended at this site hang on the building's repair, so when the repair stops for
    // want of amber this entry has to go as well.
    scene.orders.unit_mends.push_back(UnitMend{.site = ObjectId{2}, .start = 0, .units = {}});
    scene.tick.ticks = 10;
    mend_buildings(scene);
    // The first visit takes no payment, so one amber is still enough to stay on the list. The
    // price is asked for on the next step, at tick 12, and there the repair ends with purse and
    // hull untouched.
    EXPECT_EQ(scene.orders.mending.size(), 1U);
    scene.tick.ticks = 12;
    mend_buildings(scene);
    EXPECT_TRUE(scene.orders.mending.empty());
    EXPECT_TRUE(scene.orders.unit_mends.empty());
    EXPECT_EQ(scene.sides.amber, 1U);
    EXPECT_EQ(scene.objects[1].combat->hull, 50.0F);
}

// The repair remembers the percent it has reached, but the hull can fall between steps. The next
// step must go on from the lower of the two, or the mending would give back the damage of the hit
// for the price of one percent.
TEST(BuildingRepairs, AHitDuringTheRepairStartsFromTheLowerShare) {
    Scene scene = test::settlement_with({55});
    scene.sides.amber = 1000;
    scene.objects[1].combat = hull_of(100.0F, 200.0F);
    scene.orders.mending.push_back(ObjectId{2});
    scene.tick.ticks = 0;
    mend_buildings(scene);
    scene.tick.ticks = 2;
    mend_buildings(scene);
    ASSERT_EQ(scene.objects[1].combat->hull, 102.0F);
    // 60 of 200 is 30 percent, below the remembered 51. The step at tick 4 therefore reaches 31
    // percent, a hull of 62; going on from 51 would have given 52 percent, a hull of 104.
    scene.objects[1].combat->hull = 60.0F;
    scene.tick.ticks = 4;
    mend_buildings(scene);
    EXPECT_EQ(scene.orders.mend_steps.at(ObjectId{2}).second, 31U);
    EXPECT_EQ(scene.objects[1].combat->hull, 62.0F);
}

TEST(BuildingRepairs, AComputerSidesMediumFortressRearmsWhenWhole) {
    Scene scene = economy_scene();
    add_building(scene, ObjectId{1}, 51, {4, 4}, persian);
    add_building(scene, ObjectId{2}, 53, {6, 4}, persian, Cell{4, 4});
    // The buildings were added by hand, so the links between fortress and settlement are worked
    // out here, before the phase runs.
    rebuild_towns(scene);
    scene.sides.purses[persian] = {1000, 500};
    scene.objects[1].combat = hull_of(100.0F, 100.0F);
    // The hull is whole and the remembered share is already 100, so tick 2 has no percent left to
    // mend: it ends the repair and arms the fortress. The 270 and 200 taken from the purse belong
    // to the rearming alone.
    scene.orders.mending.push_back(ObjectId{2});
    scene.orders.mend_steps[ObjectId{2}] = {0, 100};
    scene.tick.ticks = 2;
    mend_buildings(scene);
    const Combatant& fort = *scene.objects[1].combat;
    EXPECT_EQ(fort.hull, 100.0F);
    std::vector<std::uint8_t> weapons = fort.weapons;
    EXPECT_EQ(weapons, (std::vector<std::uint8_t>{0, 4, 4, 6, 7}));
    EXPECT_EQ(scene.sides.purses[persian], (Purse{1000 - 270, 500 - 200}));
    EXPECT_TRUE(scene.orders.mending.empty());
}

// ---- Upgrades: the refusals that come before any picture ----

struct UpgradeRefusal {
    // One row sets up a yard or settlement with a share of its hull, a purse and at most one
    // obstacle, and names the refusal it must get.
    const char* label;
    std::uint32_t type;
    float hull_share;
    std::uint32_t amber;
    bool busy;
    bool rising;
    std::string refusal;
};

TEST(Upgrades, RefuseBeforeAnythingChanges) {
    // The price falls evenly from 900 for a wreck to 500 at full hull: at 60 percent it is 900 -
    // 0.6 * 400 = 660. The three short purses lack exactly one amber, and the other rows hold
    // 5000, so that their refusal cannot come from the price.
    static const UpgradeRefusal rows[] = {
        {"not upgradable", 55, 1.0F, 5000, false, false, "This cannot be upgraded"},
        {"busy yard", 58, 1.0F, 5000, true, false, "The shipyard is busy"},
        {"short at 60 %", 50, 0.6F, 659, false, false, "Not enough amber: 660 needed"},
        {"short wrecked", 50, 0.0F, 899, false, false, "Not enough amber: 900 needed"},
        {"short whole", 50, 1.0F, 499, false, false, "Not enough amber: 500 needed"},
        {"still rising", 50, 1.0F, 5000, false, true, "It is still being built"},
    };
    test::SyntheticGame game(test::MissionText{
        .map = {"~~~~", "~..~", "~~~~"}, .things = {}, .sides = {test::human_side({1, 0})}});
    SpriteTables sprites;
    for (const UpgradeRefusal& row : rows) {
        SCOPED_TRACE(row.label);
        Scene scene = economy_scene();
        add_building(scene, ObjectId{1}, row.type, {4, 4});
        scene.objects[0].combat = hull_of(row.hull_share * 100.0F, 100.0F);
        scene.sides.amber = row.amber;
        if (row.busy) {
            ShipOrder waiting;
            waiting.site = ObjectId{1};
            scene.economy.ship_orders.push_back(waiting);
        }
        if (row.rising) scene.economy.constructions.push_back(test::going_up_at(ObjectId{1}));
        // Copied after the row's own ship order or construction is in place, so the comparisons
        // below show what the order changed and not what the set-up did.
        Scene before = scene;
        EXPECT_EQ(order_upgrade(scene, ObjectId{1}, game.data, sprites), Refusal{row.refusal});
        EXPECT_EQ(scene.objects[0].kind, before.objects[0].kind);
        EXPECT_EQ(scene.sides.amber, before.sides.amber);
        EXPECT_EQ(scene.economy.constructions, before.economy.constructions);
    }
}

// ---- Ships on the slip ----

Object slip_ship(ObjectId id, std::uint8_t ship_class, Cell cell, std::uint32_t yard) {
    // A ship still being built: its hull starts at 0, and it belongs to the yard whose id is
    // given, which need not be in the scene. It stands at the centre of its cell, so that column 5
    // gives x = 5 * 64 + 32 = 352.
    Object o;
    o.id = id;
    o.kind.value = ObjectKind::Ship{};
    o.x = static_cast<float>(cell.x * 64 + 32);
    o.y = static_cast<float>(cell.y * 64 + 32);
    o.owner = greek;
    o.ship = Ship{};
    o.ship->kind = ship_class;
    o.ship->caps = 0x2000;
    o.combat = hull_of(0.0F, 28.0F * 650.0F / 15.0F);
    Build build;
    build.yard = ObjectId{yard};
    // Eight ticks count as already waited, which makes the first call of grow_ships a building
    // step. A test that wants no step on its first call sets this to 0.
    build.since = 8;
    build.pictures_ready = true;
    o.ship->build = build;
    o.frames.resize(40);
    return o;
}

// Open water everywhere, so a launched ship finds room beside the yard.
Scene slip_scene() {
    Scene scene = economy_scene();
    // The masks hold one entry a cell, so they must be sized from this scene's own width and
    // height.
    std::size_t cells = std::size_t{scene.width()} * scene.height();
    scene.map.masks.sea.assign(cells, 1);
    scene.map.masks.shallow.assign(cells, 0);
    scene.map.masks.clear.assign(cells, 1);
    return scene;
}

TEST(ShipsOnTheSlip, ABoatShowsAFramePerStepAndLaunchesOnItsThirtyNinth) {
    test::SyntheticGame game(test::MissionText{
        .map = {"~~~~", "~..~", "~~~~"}, .things = {}, .sides = {test::human_side({1, 0})}});
    SpriteTables sprites;
    Scene scene = slip_scene();
    // The reference is used up before the ship is pushed: push_back may move the objects and leave
    // it dangling. For the same reason the loop looks the boat up anew on each tick.
    Object& yard = add_building(scene, ObjectId{1}, 58, {4, 4});
    yard.combat = hull_of(100.0F, 100.0F);
    yard.built = true;
    scene.objects.push_back(slip_ship(ObjectId{2}, 0, {5, 4}, 1));
    // The first step comes at once, then one every eight ticks.
    std::vector<std::int32_t> frames;
    std::uint32_t launched = 0;
    // Steps fall on ticks 1, 9, 17 and so on, the ticks where t % 8 is 1, so frames[0] is read
    // after the first step and frames[2] after the third. Step 39 falls on tick 1 + 38 * 8 = 305
    // and launches the boat, which shows as its build part being gone.
    for (std::uint32_t t = 1; t <= 400 && launched == 0; ++t) {
        grow_ships(scene, game.data, sprites);
        const Object* boat = object_by_id(scene.objects, ObjectId{2});
        ASSERT_NE(boat, nullptr);
        if (!boat->ship->build) {
            launched = t;
        } else if (t % 8 == 1) {
            frames.push_back(boat->ship->build->frame);
        }
    }
    ASSERT_GE(frames.size(), 3U);
    EXPECT_EQ(frames[0], 1);
    EXPECT_EQ(frames[2], 3);
    EXPECT_EQ(launched, 1U + 38 * 8);
    const Object& boat = *object_by_id(scene.objects, ObjectId{2});
    // Launching replaces the 0x2000 of the build with all bits except 0x800. The guard, the fire
    // state, the full hull and the released frame below are likewise set at the launch.
    EXPECT_EQ(boat.ship->caps, 0xFFFFF7FFU);
    EXPECT_TRUE(boat.ship->behaviour.guard);
    EXPECT_EQ(boat.ship->behaviour.fire_state, FireState::AimedOnSwitch);
    EXPECT_EQ(boat.combat->hull, boat.combat->max_hull);
    EXPECT_FALSE(boat.fixed_frame);
    EXPECT_EQ(scene.tick.sound_events.back().name, "jb_d1");
}

// The build names yard 1, but no such object is put in the scene. The first step marks it
// cancelled, and from then on the frames run backwards until the ship is removed and its price
// paid back.
TEST(ShipsOnTheSlip, ABuildThatLostItsYardIsTakenApartAndRefunded) {
    test::SyntheticGame game(test::MissionText{
        .map = {"~~~~", "~..~", "~~~~"}, .things = {}, .sides = {test::human_side({1, 0})}});
    SpriteTables sprites;
    Scene scene = slip_scene();
    Object boat = slip_ship(ObjectId{2}, 2, {5, 4}, 1);
    boat.ship->argo = true;
    boat.ship->build->frame = 2;
    boat.ship->build->price = {800, 0};
    scene.objects.push_back(boat);
    // Cleared so that bit 80 can only be set by the ship marked argo being taken apart. The bit
    // lies beyond 64 bits, hence the 128-bit mask below.
    scene.mission.permits = 0;
    std::uint32_t gone = 0;
    for (std::uint32_t t = 1; t <= 100 && gone == 0; ++t) {
        grow_ships(scene, game.data, sprites);
        if (object_by_id(scene.objects, ObjectId{2}) == nullptr)
            gone = t;
        else if (t == 1) {
            EXPECT_TRUE(scene.objects[0].ship->build->cancelled);
        }
    }
    // Cancelled on the first step, then frames 1 and 0 on the next two.
    EXPECT_EQ(gone, 1U + 2 * 8);
    // The refund is the whole price, 800, and it is also counted as amber earned.
    EXPECT_EQ(scene.sides.amber, 800U);
    EXPECT_EQ(scene.sides.stats.amber_earned, 800U);
    EXPECT_NE(scene.mission.permits & (uint128{1} << 80), uint128{0});
}

TEST(ShipsOnTheSlip, HitsOfHarmlessKindsAreDropped) {
    test::SyntheticGame game(test::MissionText{
        .map = {"~~~~", "~..~", "~~~~"}, .things = {}, .sides = {test::human_side({1, 0})}});
    SpriteTables sprites;
    Scene scene = slip_scene();
    Object& yard = add_building(scene, ObjectId{1}, 58, {4, 4});
    yard.combat = hull_of(100.0F, 100.0F);
    yard.built = true;
    Object boat = slip_ship(ObjectId{2}, 0, {5, 4}, 1);
    boat.combat->hull = 100.0F;
    // With no ticks waited, this call is not a building step, so the hull changes through the hits
    // alone.
    boat.ship->build->since = 0;
    // Only the hit of kind 3 lands: 300 / 15 = 20 points, from 100 down to 80. The others would
    // have taken 600 / 15 = 40 each. All four leave the list, whether they counted or not.
    boat.ship->build->hits = {BuildHit{9, 600}, BuildHit{11, 600}, BuildHit{3, 300},
                              BuildHit{13, 600}};
    boat.ship->build->hit_count = 4;
    scene.objects.push_back(boat);
    grow_ships(scene, game.data, sprites);
    const Object& hit = *object_by_id(scene.objects, ObjectId{2});
    EXPECT_EQ(hit.ship->build->hit_count, 0U);
    EXPECT_EQ(hit.combat->hull, 80.0F);
}

// ---- The whole road ----

const test::Owner hellenes{1, 0};

// An island eight cells by four in a map of ten by six, with the settlement at (2, 2). Columns run
// from 0 to 9, so the column 10 used in the refusals lies outside the map.
test::MissionText hamlet() {
    return test::MissionText{
        .map = {"~~~~~~~~~~", "~........~", "~.H......~", "~........~", "~........~", "~~~~~~~~~~"},
        .things = {{'H', test::building(50, hellenes)}},
        .sides = {test::human_side(hellenes, 5000, 900)},
    };
}

class BuildingRoad : public test::WorldRoad<hamlet> {
protected:
    // Dereferences without a check, so a test must know that the id is in the list. The reference
    // holds only until the list changes, which is why the tests call this again after a tick.
    const Object& object(ObjectId id) const { return *object_by_id(scene.objects, id); }
    bool rising(ObjectId id) const {
        const auto& works = scene.economy.constructions;
        return std::any_of(works.begin(), works.end(),
                           [id](const Construction& c) { return c.site == id; });
    }
};

TEST_F(BuildingRoad, AWorkshopIsPlacedRaisedTheSettlementRebuiltAndTheWorkshopSold) {
    ObjectId hamlet_id = id_of(50);
    ASSERT_NE(hamlet_id, no_object);
    ObjectId largest = no_object;
    // The new building's id is not handed back by the order. It is foretold as the one after the
    // largest id in use, which must be read before the order is given.
    for (const Object& o : scene.objects)
        largest = std::max(largest, o.id);

    // Placed beside the settlement: paid, made under construction at a tenth
    // of its hull, linked to the settlement; the settlement's answer is one
    // draw of the second generator. A seat's facing is not trusted: the site
    // is tested, and the workshop faces 0.
    RngState gull = scene.tick.gull_rng;
    ASSERT_EQ(apply(Order{Order::PlaceBuilding{hamlet_id, 55, 4, 2, 7}}), std::nullopt);
    ObjectId shop = id_after(largest);
    ASSERT_NE(object_by_id(scene.objects, shop), nullptr);
    EXPECT_EQ(scene.sides.amber, 5000U - 700);
    EXPECT_EQ(object(shop).word(10), 0U);
    EXPECT_EQ(object(shop).owner, (std::optional<Side>{Side{1, 0}}));
    ASSERT_TRUE(object(shop).combat);
    EXPECT_EQ(object(shop).combat->hull, object(shop).combat->max_hull / 10.0F);
    EXPECT_TRUE(rising(shop));
    EXPECT_EQ(scene.economy.towns.of.at(shop), hamlet_id);
    EXPECT_TRUE(scene.economy.towns.pending.contains(shop));
    // The copy was taken before the order; drawing from it once must bring it level with the
    // scene's generator. A second draw, or none, would leave the two apart.
    draw(gull);
    EXPECT_EQ(scene.tick.gull_rng, gull);
    EXPECT_EQ(scene.tick.sound_events.size(), 1U);

    // Refusals leave the purse alone.
    scene.sides.amber = 699;
    EXPECT_EQ(apply(Order{Order::PlaceBuilding{hamlet_id, 55, 6, 2, std::nullopt}}),
              Refusal{"Not enough resources"});
    EXPECT_EQ(apply(Order{Order::PlaceBuilding{hamlet_id, 55, 10, 2, std::nullopt}}),
              Refusal{"Not enough resources"});
    // With the price at hand the site is tested, the settlement's reach
    // first: no cell around (10, 2) is the settlement's or its workshop's.
    scene.sides.amber = 5000;
    EXPECT_EQ(apply(Order{Order::PlaceBuilding{hamlet_id, 55, 10, 2, std::nullopt}}),
              Refusal{"Too far from the settlement"});
    EXPECT_EQ(scene.sides.amber, 5000U);

    // Raised: one frame a step, then whole; it joins on the next tick.
    std::size_t n = std::max<std::size_t>(object(shop).frames.size(), 1);
    std::uint32_t up = 0;
    for (std::uint32_t t = 1; t <= 400 && up == 0; ++t) {
        tick();
        if (!rising(shop)) up = t;
    }
    std::uint32_t wait = static_cast<std::uint32_t>(200 / n);
    EXPECT_EQ(up, 1 + static_cast<std::uint32_t>(n - 1) * wait);
    EXPECT_EQ(object(shop).combat->hull, object(shop).combat->max_hull);
    ASSERT_FALSE(scene.tick.sound_events.empty());
    EXPECT_EQ(scene.tick.sound_events.back().name.substr(0, 4), "bi_c");
    // Being whole and being a member are one tick apart: on the tick that ends the construction
    // the workshop is still pending, and the next tick puts it on the settlement's list.
    EXPECT_TRUE(scene.economy.towns.pending.contains(shop));
    tick();
    EXPECT_FALSE(scene.economy.towns.pending.contains(shop));
    const auto& members = scene.economy.towns.lists.at(hamlet_id);
    EXPECT_NE(std::find(members.begin(), members.end(), shop), members.end());

    // Rebuilt: the Settlement becomes a Town under the same id, going up
    // again; it costs 500 at full hull.
    ASSERT_EQ(apply(Order{Order::Upgrade{hamlet_id}}), std::nullopt);
    EXPECT_EQ(scene.sides.amber, 4500U);
    EXPECT_EQ(object(hamlet_id).kind.class_id, 51U);
    EXPECT_TRUE(rising(hamlet_id));
    EXPECT_EQ(scene.economy.constructions.back().upgrade, true);
    // The Town is still going up, yet the answer is about its type and not "It is still being
    // built": the type is tested first.
    EXPECT_EQ(apply(Order{Order::Upgrade{hamlet_id}}), Refusal{"This cannot be upgraded"});

    // Sold: 75 % of 700 at full hull, taken down on the second tick.
    auto earned = scene.sides.stats.amber_earned;
    ASSERT_EQ(apply(Order{Order::SellObject{hamlet_id, shop}}), std::nullopt);
    EXPECT_EQ(scene.sides.amber, 4500U + 525);
    EXPECT_EQ(scene.sides.stats.amber_earned, earned + 525);
    EXPECT_TRUE(scene.economy.selling.contains(shop));
    tick();
    EXPECT_NE(object_by_id(scene.objects, shop), nullptr);
    tick();
    EXPECT_EQ(object_by_id(scene.objects, shop), nullptr);
    EXPECT_FALSE(scene.economy.selling.contains(shop));
}

// A workshop that joined its settlement and then leaves the object list or
// loses its owner, in each of the ways a writer can do it, is dropped from
// the settlement on the next tick exactly as in a copy of the scene, which
// keeps no memory of the buildings found standing before.
TEST_F(BuildingRoad, AJoinedWorkshopThatLeavesIsDroppedAsInAFreshCopy) {
    ObjectId hamlet_id = id_of(50);
    ObjectId largest = no_object;
    for (const Object& o : scene.objects)
        largest = std::max(largest, o.id);
    ASSERT_EQ(apply(Order{Order::PlaceBuilding{hamlet_id, 55, 4, 2, 7}}), std::nullopt);
    const ObjectId shop = id_after(largest);
    // The bound of 400 only guards against a construction that never ends; the extra ticks
    // afterwards let the finished workshop join, and the assertion below makes sure that it did.
    for (std::uint32_t t = 0; t < 400 && rising(shop); ++t)
        tick();
    tick();
    tick();
    const auto& members = scene.economy.towns.lists.at(hamlet_id);
    ASSERT_NE(std::find(members.begin(), members.end(), shop), members.end());
    struct Row {
        const char* label;
        // A plain function pointer, so the changes below must be lambdas without captures; scene
        // and id come in as arguments.
        void (*change)(Scene&, ObjectId);
    };
    const Row rows[] = {
        {"owner taken in place",
         [](Scene& s, ObjectId id) {
             // The owner is changed through a pointer into the list, so the list is told of it by
             // a separate call.
             object_by_id(s.objects, id)->owner.reset();
             s.objects.owner_changed();
         }},
        {"erased through the list",
         [](Scene& s, ObjectId id) {
             s.objects.erase(s.objects.begin() +
                             static_cast<std::ptrdiff_t>(*find_object(s.objects, id)));
         }},
        {"erased past the list's members",
         [](Scene& s, ObjectId id) {
             // Binding the list to a plain vector makes the erasure use the vector's own
             // functions. None of the list's members runs, so nothing is told that an object has
             // gone.
             std::vector<Object>& plain = s.objects;
             std::erase_if(plain, [id](const Object& o) { return o.id == id; });
         }},
    };
    for (const Row& row : rows) {
        // Each row works on its own copy, because a change takes the workshop away for good.
        Scene changed = scene;
        // Two ticks on the copy first, so that it remembers the workshop.
        scene_tick(changed, 0.04F, game->data, sprites);
        scene_tick(changed, 0.04F, game->data, sprites);
        row.change(changed, shop);
        // Copied after the change and before the tick: both scenes hold the same objects, but only
        // the first remembers the workshop standing. One tick must bring both to the same towns.
        Scene fresh = changed;
        scene_tick(changed, 0.04F, game->data, sprites);
        scene_tick(fresh, 0.04F, game->data, sprites);
        const Towns& towns = changed.economy.towns;
        EXPECT_EQ(towns, fresh.economy.towns) << row.label;
        // Equality alone would also hold if both scenes wrongly kept the workshop, so its absence
        // is checked by itself.
        EXPECT_FALSE(towns.of.contains(shop)) << row.label;
        const auto& left = towns.lists.at(hamlet_id);
        EXPECT_EQ(std::find(left.begin(), left.end(), shop), left.end()) << row.label;
    }
}

// The planner's own orders come from the outbox with the facing it chose:
// the site is not tested, but the cell and the facing stay on the map.
TEST_F(BuildingRoad, ThePlannersFacingIsTakenUntestedButKeptOnTheMap) {
    ObjectId hamlet_id = id_of(50);
    // Calls the check for queued orders directly, not through apply, which would set the facing to
    // 0. The row is fixed at 3, and an accepted order is carried out at once: it pays and adds the
    // building.
    auto planned = [&](std::int32_t cx, std::uint32_t facing) {
        return check_ship_order(scene, Order{Order::PlaceBuilding{hamlet_id, 57, cx, 3, facing}},
                                game->data, sprites);
    };
    // The cell (6, 3) is good and only the facing, 8, is out of range; the next call has a good
    // facing and a column outside the map. Both get the same refusal, and neither costs anything.
    EXPECT_EQ(planned(6, 8), Refusal{"Off the map"});
    EXPECT_EQ(planned(10, 6), Refusal{"Off the map"});
    EXPECT_EQ(scene.sides.amber, 5000U);
    // The port goes on a cell with land on all sides, and still it is accepted.
    ASSERT_EQ(planned(6, 6), std::nullopt);
    // Read after the order this time, so the largest id is that of the port just added.
    ObjectId largest = no_object;
    for (const Object& o : scene.objects)
        largest = std::max(largest, o.id);
    EXPECT_EQ(object(largest).word(10), 6U);
    EXPECT_EQ(object(largest).kind.class_id, 57U);
    EXPECT_EQ(scene.sides.amber, 5000U - building_price(57));
}

} // namespace
} // namespace saltmarch
