// Training queues, the making check, research and refits.

#include "economy_world.hpp"
#include "game/scene/economy/acknowledge.hpp"
#include "game/scene/economy/research.hpp"
#include "game/scene/economy/training.hpp"
#include "game/scene/rng.hpp"

#include <gtest/gtest.h>

namespace saltmarch {
namespace {

using test::greek;

// Drives the economy's order functions against small hand-built scenes and compares what they
// leave behind in the purse, the queues and the sound events. An accepted order returns nullopt
// and a refused one returns its message, so the tests check both the answer and the state. Scenes
// come from settlement_with, where the settlement is ObjectId 1 and the listed buildings follow
// from 2. Tests set amber, fish, research levels or permits before ordering, because the same call
// is refused or accepted depending on them.
TEST(Training, OrdersPayAtOnceAndCancelFromTheNewest) {
    Scene scene = test::settlement_with({55});
    scene.sides.amber = 1000;
    scene.sides.fish = 1000;
    // Copied before the orders, so the same draws can be replayed on the copy and the two states
    // compared.
    RngState gull = scene.tick.gull_rng;
    EXPECT_EQ(order_train(scene, ObjectId{1}, 0), std::nullopt);
    EXPECT_EQ(order_train(scene, ObjectId{1}, 0), std::nullopt);
    EXPECT_EQ(scene.sides.amber, 940U);
    // Each order costs 30 amber and 200 fish: 1000 - 2 * 30 = 940 and 1000 - 2 * 200 = 600.
    EXPECT_EQ(scene.sides.fish, 600U);
    EXPECT_EQ(scene.sides.stats.amber_earned, 0U);
    // One draw per acknowledgement from the four Greek names.
    draw(gull);
    draw(gull);
    EXPECT_EQ(scene.tick.gull_rng, gull);
    EXPECT_EQ(scene.tick.sound_events.size(), 2U);
    ASSERT_EQ(scene.economy.trainings.size(), 1U);
    EXPECT_EQ(scene.economy.trainings[0].queue, (std::vector<std::uint8_t>{0, 0}));

    EXPECT_EQ(order_cancel_train(scene, ObjectId{1}, 0), std::nullopt);
    // One whole price comes back, 940 + 30 amber and 600 + 200 fish, and one of the two entries
    // stays queued.
    EXPECT_EQ(scene.sides.amber, 970U);
    EXPECT_EQ(scene.sides.fish, 800U);
    EXPECT_EQ(scene.economy.trainings[0].queue, (std::vector<std::uint8_t>{0}));

    EXPECT_EQ(order_train(scene, ObjectId{1}, 3), "This building cannot make that");
    EXPECT_EQ(order_train(scene, ObjectId{2}, 0), "This building cannot make that");
    EXPECT_EQ(order_train(scene, ObjectId{9}, 0), "No such building");
    scene.sides.fish = 199;
    std::size_t sounds = scene.tick.sound_events.size();
    EXPECT_EQ(order_train(scene, ObjectId{1}, 1), "Not enough amber or fish");
    EXPECT_EQ(scene.tick.sound_events.size(), sounds + 1); // spoken before the purse check
}

// A finished piece stays in the queue vector, so being listed there is not enough to make it
// cancellable.
TEST(Training, FinishedPiecesCannotBeCancelledAndProgressIsPinned) {
    Scene scene = test::settlement_with({55});
    scene.economy.trainings.push_back(test::training_at(ObjectId{1}, {0, 2}, 1, 4.0F));
    QueueProgress p = queue_progress(scene.economy.trainings[0], 2, true);
    ASSERT_TRUE(p.waiting);
    // Read only after the assertion above. The expected value is rounded to four places, hence the
    // tolerance.
    EXPECT_NEAR(*p.fraction, 0.4286F, 1e-4F);
    EXPECT_FALSE(queue_progress(scene.economy.trainings[0], 0, true).waiting);

    scene.economy.trainings[0].elapsed = 3.0F;
    EXPECT_EQ(order_cancel_train(scene, ObjectId{1}, 0), "None of those are being made");
    EXPECT_EQ(order_cancel_train(scene, ObjectId{1}, 2), std::nullopt);
    EXPECT_EQ(scene.economy.trainings[0].queue, (std::vector<std::uint8_t>{0}));
    // Cancelling the piece in the making leaves the elapsed time as it was instead of resetting
    // it.
    EXPECT_EQ(scene.economy.trainings[0].elapsed, 3.0F);
    EXPECT_EQ(order_cancel_train(scene, ObjectId{7}, 2), "Nothing is being made here");
}

// One row of the making check: the purse, whether the settlement is being mended, what is asked
// for, and the expected code, where 0 means it can be made.
struct MakingCase {
    const char* name;
    std::uint32_t amber;
    std::uint32_t fish;
    bool mending;
    MakingWhat what;
    std::uint32_t index;
    std::int32_t code;
};

TEST(Training, MakingCheckCodes) {
    // 30 amber and 200 fish are exactly enough, and one less of either gives -2 or -3. The mended
    // row has the full price, so its -1 cannot come from the purse.
    const MakingCase cases[] = {
        {"fish short", 30, 199, false, MakingWhat::Item, 0, -3},
        {"being mended", 30, 200, true, MakingWhat::Item, 0, -1},
        {"bowmen", 30, 200, false, MakingWhat::Item, 0, 0},
        {"amber short", 29, 200, false, MakingWhat::Item, 0, -2},
        {"no armour", 0, 0, false, MakingWhat::Armour, 0, 0},
        {"armour without research", 100, 0, false, MakingWhat::Armour, 1, -5},
    };
    for (const auto& c : cases) {
        // A new scene for each row keeps one row's mending entry from reaching the next.
        Scene scene = test::settlement_with({55});
        scene.sides.amber = c.amber;
        scene.sides.fish = c.fish;
        if (c.mending) scene.orders.mending.push_back(ObjectId{1});
        EXPECT_EQ(making_check(scene, ObjectId{1}, greek, c.what, c.index), c.code) << c.name;
    }
    // The only Workshop still going up is no member yet: -5, not -1.
    Scene scene = test::settlement_with({});
    test::add_building(scene, ObjectId{2}, 55, {6, 4}, greek, Cell{4, 4});
    scene.economy.constructions.push_back(test::going_up_at(ObjectId{2}));
    // Must follow the construction entry, so that the towns are worked out with the Workshop
    // already marked as going up.
    rebuild_towns(scene);
    scene.sides.amber = 500;
    scene.sides.research_levels[greek].weapons = 1;
    EXPECT_EQ(making_check(scene, ObjectId{1}, greek, MakingWhat::Item, 6), -5);
}

TEST(Acknowledgement, AListOfOneNameDrawsNothing) {
    Scene scene = test::economy_scene();
    RngState before = scene.tick.gull_rng;
    const std::string_view one[] = {"re_o2a"};
    queue_acknowledgement(scene, one, {1.0F, 2.0F}, std::nullopt);
    EXPECT_EQ(scene.tick.gull_rng, before);
    ASSERT_EQ(scene.tick.sound_events.size(), 1U);
    EXPECT_EQ(scene.tick.sound_events[0], (SoundEvent{"re_o2a", 1.0F, 2.0F, 0}));
    // A list without names comes back empty.
    EXPECT_TRUE(ack_names(AckList::Settlement, 2).empty());
    EXPECT_EQ(ack_names(AckList::Settlement, 7)[2], "re_o5a");
}

TEST(Research, OpenItemsFollowLevelsAndPermits) {
    Scene scene = test::settlement_with({60});
    // Starts from no permits, so each answer below depends on just the bits granted here.
    scene.mission.permits = 0;
    // The one is widened before shifting, since bit 51 would not fit in an int.
    auto permit = [&](std::uint32_t bit) { scene.mission.permits |= uint128{1} << bit; };
    UpgradeKind ram{UpgradeKind::Ram{}};
    permit(51);
    permit(24);
    EXPECT_TRUE(research_open(scene, ram).open);
    // Reaching level 1 closes the study again, because the next level waits for its own permit,
    // bit 25.
    scene.sides.research_levels[greek].ram = 1;
    EXPECT_FALSE(research_open(scene, ram).open);
    EXPECT_EQ(research_refusal(scene, ram), "Not known yet");
    permit(25);
    EXPECT_TRUE(research_open(scene, ram).open);
    // Level 2 is the top for the ram: granting bit 26 as well does not open a third step.
    scene.sides.research_levels[greek].ram = 2;
    permit(26);
    EXPECT_EQ(research_refusal(scene, ram), "Already as good as it gets");
    // With every permit granted, the closed answers below cannot be due to a missing one.
    scene.mission.permits = all_permits;
    EXPECT_FALSE(research_open(scene, UpgradeKind{UpgradeKind::Rate{0}}).open);
    scene.sides.research_levels[greek].rate[1] = 1;
    EXPECT_FALSE(research_open(scene, UpgradeKind{UpgradeKind::Rate{1}}).open);
}

TEST(Research, OrdersChargeAndQueueTheNextLevel) {
    Scene scene = test::settlement_with({60, 56});
    scene.sides.amber = 5000;
    UpgradeKind weapons{UpgradeKind::Weapons{}};
    EXPECT_EQ(order_research(scene, ObjectId{3}, weapons), "Only your sage school can do that");
    EXPECT_EQ(order_research(scene, ObjectId{2}, weapons), std::nullopt);
    // The study costs 1300 amber: 5000 - 1300 = 3700.
    EXPECT_EQ(scene.sides.amber, 3700U);
    ASSERT_EQ(scene.economy.research.size(), 1U);
    // The third tuple element is the level being studied, one above the present 0.
    EXPECT_EQ(std::get<2>(scene.economy.research[0]), 1);
    EXPECT_EQ(order_research(scene, ObjectId{2}, UpgradeKind{UpgradeKind::Speed{}}),
              "The building is busy");
    // The fourth element is the elapsed time; 9 giving a fraction of one half puts the whole study
    // at 18.
    std::get<3>(scene.economy.research[0]) = 9.0F;
    auto progress = production_progress(scene, ObjectId{2});
    ASSERT_TRUE(progress);
    EXPECT_FLOAT_EQ(progress->fraction, 0.5F);

    // A study of one ArmourKind closes every ArmourKind at every smithy.
    scene.economy.research.emplace_back(3, UpgradeKind{UpgradeKind::ArmourKind{0}}, 1, 0.0F);
    scene.sides.research_levels[greek].armour = 2;
    EXPECT_FALSE(research_open(scene, UpgradeKind{UpgradeKind::ArmourKind{2}}).open);

    scene.sides.research_levels[greek].weapons = 1;
    // The first scene's school is still busy, so a second scene with an idle one is used. Copying
    // the sides carries over the amber and research levels, but not the running studies.
    Scene other = test::settlement_with({60});
    other.sides = scene.sides;
    EXPECT_EQ(order_research(other, ObjectId{2}, UpgradeKind{UpgradeKind::Special{2}}),
              "Not a ship of your nation");
    EXPECT_EQ(order_research(other, ObjectId{2}, UpgradeKind{UpgradeKind::Special{0}}),
              std::nullopt);
}

TEST(Research, RefitsFillTheSmithysBatch) {
    Scene scene = test::settlement_with({56});
    scene.sides.amber = 1000;
    scene.sides.research_levels[greek].armour = 2;
    UpgradeKind armour{UpgradeKind::Armour{}};
    EXPECT_EQ(order_refit(scene, ObjectId{2}, armour, 2), std::nullopt);
    EXPECT_EQ(order_refit(scene, ObjectId{2}, armour, 2), std::nullopt);
    EXPECT_EQ(scene.sides.amber, 880U);
    // Two refits at 60 amber and 200 ticks each add up to 120 and 400 in a single batch.
    EXPECT_EQ(scene.economy.refit_batches.at(ObjectId{2}), (Batch{120, 400, 0.0F}));
    EXPECT_EQ(queued_items(scene, ObjectId{2}, armour, 2).count, 2U);
    EXPECT_EQ(order_cancel_refit(scene, ObjectId{2}, armour, 2), std::nullopt);
    EXPECT_EQ(scene.sides.amber, 940U);
    // Cancelling refunds 60 amber but does not shrink the batch's totals.
    EXPECT_EQ(scene.economy.refit_batches.at(ObjectId{2}), (Batch{120, 400, 0.0F}));
    // The level has to match too: a level 2 refit is still queued, but none of level 1.
    EXPECT_EQ(order_cancel_refit(scene, ObjectId{2}, armour, 1), "None of those are queued");

    // Level 0 passes the research test, costs the higher price and 150 ticks.
    scene.economy.refits.clear();
    EXPECT_EQ(order_refit(scene, ObjectId{2}, UpgradeKind{UpgradeKind::Ram{}}, 0), std::nullopt);
    // With no refits left queued, the batch starts anew at 50 and 150 instead of adding to the old
    // 120 and 400.
    EXPECT_EQ(scene.economy.refit_batches.at(ObjectId{2}), (Batch{50, 150, 0.0F}));
    scene.sides.research_levels[greek].ram = 0;
    EXPECT_EQ(order_refit(scene, ObjectId{2}, UpgradeKind{UpgradeKind::Ram{}}, 1),
              "Your sage school has not studied that yet");
    scene.sides.amber = 10;
    // Armour is known to level 2, so level 1 passes the research test and the order fails on its
    // price of 30.
    EXPECT_EQ(order_refit(scene, ObjectId{2}, armour, 1), "Not enough amber: 30 needed");
}

} // namespace
} // namespace saltmarch
