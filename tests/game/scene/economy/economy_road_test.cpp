// A side's economy through the order road and the tick, in a small world of
// our own: crews trained at a town, ships built at its yard, the yard's front
// cleared, research finished on its tick.

#include "game/scene/economy/stock.hpp"
#include "game/scene/economy/tables.hpp"
#include "game/scene/economy/yard.hpp"
#include "game/scene/movement/giving_way.hpp"
#include "tests/game/scene/economy/world_road.hpp"
#include "tests/game/scene/owners.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace saltmarch {
namespace {

using test::greek_owner;

// Each letter on the map is a key into things, so the town stands at cell (3, 2), the yard at (5,
// 2) on the island's east edge with open water beside it, and the school at (3, 4). The tests find
// the three by their type numbers 51, 58 and 60, so there is one building of each type. The 5000
// is the amber the price checks count down from.
test::MissionText harbour() {
    return test::MissionText{
        .map = {"~~~~~~~~~~~~", "~~~~~~~~~~~~", "~..T.Y~~~~~~", "~.....~~~~~~", "~..S..~~~~~~",
                "~.....~~~~~~", "~~~~~~~~~~~~", "~~~~~~~~~~~~"},
        .things = {{'T', test::building(51, greek_owner)},
                   {'Y', test::building(58, greek_owner, 0)},
                   {'S', test::building(60, greek_owner)}},
        .sides = {test::human_side(greek_owner, 5000, 900)},
    };
}

// The base takes the function harbour itself as its template argument. GoogleTest builds a new
// fixture for each test, so every case starts again from the same harbour and 5000 amber, and no
// order or tick carries over.
class EconomyRoad : public test::WorldRoad<harbour> {
protected:
    void prepare(Scene& made) override { made.sides.default_arming = false; }
    // The pointers lead into scene.objects itself. An order or tick that adds or removes objects
    // can leave them dangling, so a test that goes on past one keeps the boat's id and looks it up
    // again.
    std::vector<const Object*> ships() const {
        std::vector<const Object*> out;
        for (const Object& o : scene.objects)
            if (o.ship) out.push_back(&o);
        return out;
    }
};

// Both crews are paid for when the orders are given, before any tick runs. The loop then notes the
// first tick on which the garrison's count for item 0 reads 1, and the tick on which it reads 2.
TEST_F(EconomyRoad, CrewsTrainedAtTheTownJoinItsStockOnTheirTick) {
    ObjectId town = id_of(51);
    ASSERT_NE(town, no_object);
    ASSERT_EQ(apply(Order{Order::Train{town, 0}}), std::nullopt);
    ASSERT_EQ(apply(Order{Order::Train{town, 0}}), std::nullopt);
    EXPECT_EQ(scene.sides.amber, 5000U - 2 * item_amber(0));
    std::uint32_t first = 0;
    std::uint32_t second = 0;
    // The bound only stops a run in which the second crew never comes: second then stays 0 and the
    // check for 141 fails.
    for (std::uint32_t t = 1; t <= 200 && second == 0; ++t) {
        tick();
        std::uint32_t n = scene.economy.garrisons[town][0];
        if (n == 1 && first == 0) first = t;
        if (n == 2) second = t;
    }
    // 70 ticks of 0.04 s each per piece, summed in single precision.
    EXPECT_EQ(first, 71U);
    // 141 is 71 + 70: the second crew takes its full 70 ticks after the first is done, so one town
    // trains its queue one piece at a time.
    EXPECT_EQ(second, 141U);
    EXPECT_TRUE(scene.economy.trainings.empty());
}

// Follows two orders at one yard. The first puts a boat on the launch cell at once, the second
// finds the cell taken and waits in ship_orders, and both take 200 amber when given: 5000, 4800,
// 4600.
TEST_F(EconomyRoad, AShipIsBuiltLaunchedAndTheYardGivesWay) {
    ObjectId yard = id_of(58);
    ASSERT_NE(yard, no_object);
    // The world's pictures are few; a finished yard has its full set.
    for (Object& o : scene.objects)
        if (o.id == yard) o.frames.resize(11);
    std::size_t before = ships().size();
    ASSERT_EQ(apply(Order{Order::BuildShip{yard, 0}}), std::nullopt);
    ASSERT_EQ(ships().size(), before + 1)
        << scene.economy.ship_orders.size() << " queued, amber " << scene.sides.amber << " terrain "
        << scene.map.terrain.words.size();
    const Object* boat = ships().back();
    ASSERT_TRUE(boat->ship->build);
    EXPECT_EQ(boat->ship->build->yard, yard);
    EXPECT_EQ(boat->ship->build->price, (std::pair<std::uint32_t, std::uint32_t>{200, 0}));
    EXPECT_EQ(boat->ship->caps, 0x2000U);
    EXPECT_EQ(scene.sides.amber, 4800U);
    EXPECT_EQ(scene.tick.sound_events.back().name, "bildsh3");
    // The id outlives the pointer: the next order and the clearing of the yard both work on the
    // scene before this boat is looked at again.
    ObjectId first_boat = boat->id;

    // The launch cell is taken now: the second is queued, and paid.
    ASSERT_EQ(apply(Order{Order::BuildShip{yard, 0}}), std::nullopt);
    // No second ship object exists yet. The waiting order is a record in ship_orders that
    // remembers what was paid, which is the sum a cancel has to return.
    EXPECT_EQ(ships().size(), before + 1);
    ASSERT_EQ(scene.economy.ship_orders.size(), 1U);
    EXPECT_EQ(scene.economy.ship_orders[0].paid, (std::pair<std::uint32_t, std::uint32_t>{200, 0}));
    EXPECT_EQ(scene.sides.amber, 4600U);

    // The yard gives way (the scripts' berth order, which no seat sends): the
    // boat still being built will sail aside.
    clear_yard_fronts(scene, Side{1, 0}, yards_near(scene, id_of(51), {1, 0}));
    const Object* built = nullptr;
    for (const Object& o : scene.objects)
        if (o.id == first_boat) built = &o;
    ASSERT_NE(built, nullptr);
    ASSERT_TRUE(built->ship->build->pending_move);
    EXPECT_EQ(built->ship->build->pending_move->second, 100U);

    // Cancelling the waiting boat gives back what it paid.
    ASSERT_EQ(apply(Order{Order::CancelShip{yard, 0}}), std::nullopt);
    // Only the queued order goes, and its 200 brings the amber from 4600 back to 4800. The boat
    // already on the launch cell is not counted as waiting, so a second cancel is refused although
    // that boat is still being built.
    EXPECT_TRUE(scene.economy.ship_orders.empty());
    EXPECT_EQ(scene.sides.amber, 4800U);
    EXPECT_EQ(apply(Order{Order::CancelShip{yard, 0}}), Refusal{"None of those are waiting"});
}

// Ticks until the boat's build record is gone, noting the tick and frame each time the frame
// changes, and then checks the spacing, the frames and the hull against the step count.
TEST_F(EconomyRoad, ABoatGrowsAFrameEveryEighthTickAndIsLaunchedOnItsThirtyNinthStep) {
    ObjectId yard = id_of(58);
    for (Object& o : scene.objects)
        if (o.id == yard) o.frames.resize(11);
    ASSERT_EQ(apply(Order{Order::BuildShip{yard, 0}}), std::nullopt);
    const Object* made = ships().back();
    ASSERT_TRUE(made->ship->build);
    const ObjectId boat = made->id;
    ASSERT_EQ(made->combat->hull, 0.0F);
    // Heading 6 has its own run of building frames that starts at 40, so the expected frames are
    // counted from this base: 1 to 38, or 41 to 78.
    const std::int32_t base = made->ship->heading == 6 ? 40 : 0;
    ASSERT_EQ(made->ship->build->frame, base);

    // A Boat's 18,200 fifteenths grow by 455 a step: frame k after step k.
    std::vector<std::pair<std::uint32_t, std::int32_t>> steps;
    std::optional<std::uint32_t> launched;
    std::int32_t frame = base;
    // Thirty-nine steps of 8 ticks are 312, so 400 leaves room for the wait before the first step.
    for (std::uint32_t t = 1; t <= 400 && !launched; ++t) {
        tick();
        const Object* b = object_by_id(scene.objects, boat);
        ASSERT_NE(b, nullptr);
        // A boat without its build record is afloat. The launching step is therefore caught here
        // and not in steps, which is why 38 entries are expected for 39 steps.
        if (!b->ship->build) {
            launched = t;
        } else if (b->ship->build->frame != frame) {
            frame = b->ship->build->frame;
            steps.emplace_back(t, frame);
            // The hull follows the number of steps, not the ticks: 455 / 15, about 30.33, after
            // the first and about 1152.67 after the 38th.
            EXPECT_FLOAT_EQ(b->combat->hull, 455.0F * static_cast<float>(steps.size()) / 15.0F);
        }
    }
    ASSERT_EQ(steps.size(), 38U);
    for (std::size_t k = 0; k < steps.size(); ++k) {
        EXPECT_EQ(steps[k].second, base + static_cast<std::int32_t>(k) + 1) << k;
        // Just the gaps are checked, because the first step's tick has no earlier step to be
        // measured from.
        if (k > 0) {
            EXPECT_EQ(steps[k].first - steps[k - 1].first, 8U) << k;
        }
    }
    ASSERT_TRUE(launched);
    EXPECT_EQ(*launched - steps.back().first, 8U) << "the 39th step launches";
    const Object& afloat = *object_by_id(scene.objects, boat);
    // Thirty-nine steps of 455 come to 17,745 fifteenths, short of 18,200, so the launch itself
    // must fill the hull to its maximum.
    EXPECT_EQ(afloat.combat->hull, afloat.combat->max_hull);
    EXPECT_EQ(afloat.ship->caps, 0xFFFFF7FFU);
}

// The price and the time are both read for level 0, the level before the research. The entry
// leaving scene.economy.research marks the finish, and by then the new level and the message must
// already be in place.
TEST_F(EconomyRoad, ResearchFinishesOnItsTick) {
    ObjectId school = id_of(60);
    ASSERT_NE(school, no_object);
    UpgradeKind speed{UpgradeKind::Speed{}};
    std::uint32_t price = upgrade_price(speed, 0);
    ASSERT_EQ(apply(Order{Order::Research{school, speed}}), std::nullopt);
    EXPECT_EQ(scene.sides.amber, 5000U - price);
    float seconds = upgrade_seconds(speed, 0);
    std::uint32_t done = 0;
    for (std::uint32_t t = 1; t <= 100000 && done == 0; ++t) {
        tick();
        if (scene.economy.research.empty()) done = t;
    }
    EXPECT_EQ(scene.sides.research_levels[Side(1, 0)].speed, 1U);
    // 24 s of single-precision ticks.
    EXPECT_EQ(seconds, 24.0F);
    EXPECT_EQ(done, 600U);
    EXPECT_NE(std::find(scene.tick.messages.begin(), scene.tick.messages.end(),
                        "Better rigging (level 1)"),
              scene.tick.messages.end());
}

// Training, research and refit each get one tick of work first, so that their elapsed times are
// above zero and a reset under lime would show as clearly as progress would.
TEST_F(EconomyRoad, WorkAtALimedBuildingStandsStillAndItsRecordStays) {
    const ObjectId town = id_of(51);
    const ObjectId school = id_of(60);
    ASSERT_EQ(apply(Order{Order::Train{town, 0}}), std::nullopt);
    ASSERT_EQ(apply(Order{Order::Research{school, UpgradeKind{UpgradeKind::Speed{}}}}),
              std::nullopt);
    // A refit at the town itself, which is its own settlement.
    scene.economy.refits.emplace_back(town, UpgradeKind{UpgradeKind::Armour{}}, 1, 0.0F);
    tick();
    ASSERT_EQ(scene.economy.trainings.size(), 1U);
    ASSERT_EQ(scene.economy.research.size(), 1U);
    ASSERT_EQ(scene.economy.refits.size(), 1U);
    // These are copies of the times, compared exactly later: a halted record must not gain even a
    // rounding step. In the research and refit tuples the elapsed seconds are element 3.
    const float trained = scene.economy.trainings[0].elapsed;
    const float studied = std::get<3>(scene.economy.research[0]);
    const float refitted = std::get<3>(scene.economy.refits[0]);
    EXPECT_GT(trained, 0.0F);
    EXPECT_GT(studied, 0.0F);
    EXPECT_GT(refitted, 0.0F);

    for (ObjectId id : {town, school}) {
        Object& limed = *object_by_id(scene.objects, id);
        ASSERT_TRUE(limed.combat);
        limed.combat->lime = 1000.0F;
    }
    // 300 ticks are 12 s, far more than the 70 ticks a crew needs, so without the halt the
    // training would have ended and its record would be gone.
    for (int t = 0; t < 300; ++t)
        tick();
    ASSERT_EQ(scene.economy.trainings.size(), 1U);
    ASSERT_EQ(scene.economy.research.size(), 1U);
    ASSERT_EQ(scene.economy.refits.size(), 1U);
    EXPECT_EQ(scene.economy.trainings[0].elapsed, trained);
    EXPECT_EQ(scene.economy.trainings[0].head, 0U);
    EXPECT_EQ(std::get<3>(scene.economy.research[0]), studied);
    EXPECT_EQ(std::get<3>(scene.economy.refits[0]), refitted);

    // The lime gone, all three go on.
    for (ObjectId id : {town, school})
        object_by_id(scene.objects, id)->combat->lime = 0.0F;
    tick();
    EXPECT_GT(scene.economy.trainings[0].elapsed, trained);
    EXPECT_GT(std::get<3>(scene.economy.research[0]), studied);
    EXPECT_GT(std::get<3>(scene.economy.refits[0]), refitted);
}

// Separates work that is dropped with its building from work that merely finishes. The school is
// erased with research under way, one refit names an id that has no object, and the refit at the
// standing town has to survive both.
TEST_F(EconomyRoad, WorkOfABuildingThatLeftTheSceneGoesWithIt) {
    const ObjectId town = id_of(51);
    const ObjectId school = id_of(60);
    ASSERT_EQ(apply(Order{Order::Research{school, UpgradeKind{UpgradeKind::Speed{}}}}),
              std::nullopt);
    // A refit at the town, which stays, and one at a smithy that is gone.
    constexpr ObjectId gone = ObjectId{999'999};
    scene.economy.refits.emplace_back(town, UpgradeKind{UpgradeKind::Armour{}}, 1, 0.0F);
    // A batch of 150 ticks lasts 6 s. One tick takes 5.9 to 5.94, still short of that, so if this
    // record is gone after a single tick the cause is its absent building and not its completion.
    scene.economy.refits.emplace_back(gone, UpgradeKind{UpgradeKind::Armour{}}, 1, 5.9F);
    scene.economy.refit_batches[town] = Batch{.paid = 10, .ticks = 150, .elapsed = 0.0F};
    scene.economy.refit_batches[gone] = Batch{.paid = 10, .ticks = 150, .elapsed = 5.9F};
    std::erase_if(scene.objects, [&](const Object& o) { return o.id == school; });
    const auto levels = scene.sides.research_levels;
    const auto fittings = fittings_of(scene, town);
    tick();
    EXPECT_TRUE(scene.economy.research.empty());
    ASSERT_EQ(scene.economy.refits.size(), 1U);
    EXPECT_EQ(std::get<0>(scene.economy.refits[0]), town);
    EXPECT_TRUE(scene.economy.refit_batches.contains(town));
    EXPECT_FALSE(scene.economy.refit_batches.contains(gone));
    // 700 ticks are 28 s, beyond the 24 s of the research and the 6 s of the town's refit. Lost
    // research would have shown by now, and the surviving refit has had time to change the town's
    // fittings.
    for (std::uint32_t t = 0; t < 700; ++t)
        tick();
    // Nothing the lost school was studying is found.
    EXPECT_EQ(scene.sides.research_levels, levels);
    EXPECT_NE(fittings_of(scene, town), fittings);
}

// The order is given while the school still has its owner, who is then taken away. The research
// still runs to its end and leaves the list, but no side's level rises and no message announces
// it.
TEST_F(EconomyRoad, ResearchAtASchoolNobodyOwnsFinishesForNobodyWithoutAHumanSide) {
    const ObjectId school = id_of(60);
    ASSERT_EQ(apply(Order{Order::Research{school, UpgradeKind{UpgradeKind::Speed{}}}}),
              std::nullopt);
    // Taken from its owner in place, as a ruin is: the list is told, as the
    // game's writers of an owner in place tell it.
    object_by_id(scene.objects, school)->owner.reset();
    scene.objects.owner_changed();
    scene.sides.human.state = 2;
    const auto levels = scene.sides.research_levels;
    // Cleared so that the search at the end sees just the messages of the ticks that follow.
    scene.tick.messages.clear();
    for (std::uint32_t t = 1; t <= 700 && !scene.economy.research.empty(); ++t)
        tick();
    EXPECT_TRUE(scene.economy.research.empty());
    EXPECT_EQ(scene.sides.research_levels, levels);
    for (const std::string& message : scene.tick.messages)
        EXPECT_EQ(message.find("Better"), std::string::npos) << message;
}

} // namespace
} // namespace saltmarch
