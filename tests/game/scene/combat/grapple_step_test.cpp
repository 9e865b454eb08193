/*
 * Drives a boarding between two ships through step_grapples and checks the stages, the crews and
 * the owner it leaves behind. The tests share a scene in which both ships already hold a grapple
 * naming the other, and each step works on a freshly built list of grappling ships, since a ship
 * drops its grapple when it is done. One test runs the boarding to its end, and others cancel it
 * or remove the partner midway. The fight odds and the fighters' offsets are checked on their own,
 * without a scene.
 */
#include "game/scene/combat/boarding_pieces.hpp"
#include "game/scene/combat/grapple_step.hpp"
#include "game/scene/queries.hpp"
#include "tests/game/scene/orders/order_scene.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace saltmarch {
namespace {

using test::human;
using test::OrderWorld;
using test::rival;

// Ship 1 (human, four squads of swordsmen) has hooked ship 2 (rival, no
// crew); both lie where they are pulled to.
struct Boarding : OrderWorld {
    // Ship 1 is filled in completely before ship 2 is added, because adding an object may move the
    // others and leave the first reference dangling. Only ship 1's grapple is marked as the
    // boarder.
    Boarding() {
        Object& a = ship(ObjectId{1}, 4, human, 300.0F, 300.0F);
        a.combat->hull = a.combat->max_hull = 10000.0F;
        a.ship->crew.squads = {0, 0, 4};
        a.ship->task = Task{Task::Board{ObjectId{2}, 0.0F, false}};
        a.ship->hook_busy = true;
        Grapple ga{};
        ga.with = ObjectId{2};
        ga.boarder = true;
        ga.at = ga.home = ga.from = {300.0F, 300.0F};
        a.ship->grapple = ga;
        Object& b = ship(ObjectId{2}, 4, rival, 340.0F, 300.0F);
        b.combat->hull = b.combat->max_hull = 10000.0F;
        Grapple gb{};
        gb.with = ObjectId{1};
        gb.at = gb.home = gb.from = {340.0F, 300.0F};
        get(ObjectId{2}).ship->grapple = gb;
    }

    // The grapple must still be there: the optional is read without a check, so callers test it
    // first when the ship may have let go.
    GrappleStage stage(ObjectId id) { return get(id).ship->grapple->stage; }
};

// The draw is not compared raw: at 100 against 100, 99 and 299 win but 100 loses, as 299 leaves 99
// over 200. At 200 against 100 the bound 2A - B is 300, above both draws; at 50 against 100 it is
// 0, so not even a draw of 0 is below it.
TEST(PlankFight, TheOdds) {
    struct Row {
        std::int64_t a;
        std::int64_t b;
        std::uint32_t draw;
        bool won;
    };
    const Row rows[] = {
        // Equal crews: 2A - B = A, so a draw below A wins.
        {100, 100, 99, true},
        {100, 100, 100, false},
        {100, 100, 299, true},
        // Twice as strong always wins.
        {200, 100, 299, true},
        {200, 100, 200, true},
        // Half as strong can never win by the draw.
        {50, 100, 0, false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(plank_fight_won(row.a, row.b, row.draw), row.won);
}

TEST(GrappleStep, SubStepsCarryTheRestOfTheClock) {
    Boarding w;
    step_grapples(w.scene, 0.1F, w.data, w.images, boarding_ships(w.scene.objects).grappling);
    const Grapple& g = *w.get(ObjectId{1}).ship->grapple;
    // A sub-step is 0.04 s, so 0.1 s holds two of them and 0.02 s stays on the clock for the next
    // call.
    EXPECT_EQ(g.ticks, 2U);
    EXPECT_NEAR(g.clock, 0.02F, 1e-6F);
    // Each ship runs all its sub-steps in turn: the boarder waited both
    // times for the boarded ship, which then left Pull in its first.
    EXPECT_EQ(w.stage(ObjectId{1}), GrappleStage::Pull);
    EXPECT_EQ(w.stage(ObjectId{2}), GrappleStage::Furl);
    // The count restarts with the stage: the first sub-step ended Pull and the second is the first
    // one counted in Furl.
    EXPECT_EQ(w.get(ObjectId{2}).ship->grapple->ticks, 1U);
}

TEST(GrappleStep, ABoardingTakesTheShip) {
    Boarding w;
    std::vector<GrappleStage> seen;
    bool captured = false;
    for (int t = 0; t < 300 && w.get(ObjectId{1}).ship->grapple; ++t) {
        step_grapples(w.scene, 0.04F, w.data, w.images, boarding_ships(w.scene.objects).grappling);
        // The step may have dropped the grapple, and stage() below would then read an empty
        // optional.
        if (!w.get(ObjectId{1}).ship->grapple) break;
        GrappleStage s = w.stage(ObjectId{1});
        // Only changes are recorded, so the list holds the order of the stages and not how long
        // each lasted.
        if (seen.empty() || seen.back() != s) seen.push_back(s);
        captured = captured || w.get(ObjectId{2}).owner == human;
    }
    EXPECT_EQ(seen, (std::vector<GrappleStage>{GrappleStage::Pull, GrappleStage::Furl,
                                               GrappleStage::Plank, GrappleStage::Fight,
                                               GrappleStage::Retract, GrappleStage::Leave}));
    // Set only while ship 1 still held its grapple, so the owner changed before the boarding was
    // over.
    EXPECT_TRUE(captured);
    const Object& prize = w.get(ObjectId{2});
    EXPECT_EQ(prize.owner, human);
    // Half the four squads crossed over.
    EXPECT_EQ(prize.ship->crew.squads, (std::array<std::uint32_t, 3>{0, 0, 2}));
    const Object& boarder = w.get(ObjectId{1});
    EXPECT_EQ(boarder.ship->crew.squads, (std::array<std::uint32_t, 3>{0, 0, 2}));
    EXPECT_EQ(boarder.ship->experience, 450);
    EXPECT_FALSE(boarder.ship->task);
    EXPECT_FALSE(boarder.ship->hook_busy);
    EXPECT_EQ(boarder.ship->furl, 0.0F);
    EXPECT_EQ(boarder.ship->board_wait, w.scene.tick.ticks);
    EXPECT_TRUE(std::any_of(w.scene.tick.sound_events.begin(), w.scene.tick.sound_events.end(),
                            [](const SoundEvent& e) { return e.name == "abor6a"; }));
    // Its own draw came from its generator, seeded by the tick's value.
    EXPECT_TRUE(boarder.ship->lcg);
}

TEST(GrappleStep, ACancelledBoardingDrawsThePlankBack) {
    Boarding w;
    for (int t = 0; t < 200; ++t) {
        step_grapples(w.scene, 0.04F, w.data, w.images, boarding_ships(w.scene.objects).grappling);
        // One call of 0.04 s is one sub-step, so the count cannot jump past 10 between two looks.
        if (w.stage(ObjectId{1}) == GrappleStage::Plank &&
            w.get(ObjectId{1}).ship->grapple->ticks == 10)
            break;
    }
    ASSERT_EQ(w.get(ObjectId{1}).ship->grapple->ticks, 10U);
    // Clearing the task is the whole cancellation; the grapple itself is left for the next step to
    // wind up.
    w.get(ObjectId{1}).ship->task.reset();
    step_grapples(w.scene, 0.04F, w.data, w.images, boarding_ships(w.scene.objects).grappling);
    EXPECT_EQ(w.stage(ObjectId{1}), GrappleStage::Retract);
    // Retracting goes on from how far the plank was out, 10 down to 8 in the first sub-step, and
    // does not start from a full plank.
    EXPECT_EQ(w.get(ObjectId{1}).ship->grapple->ticks, 8U);
    for (int t = 0; t < 10; ++t)
        step_grapples(w.scene, 0.04F, w.data, w.images, boarding_ships(w.scene.objects).grappling);
    EXPECT_EQ(w.stage(ObjectId{1}), GrappleStage::Leave);
    EXPECT_EQ(w.get(ObjectId{2}).owner, rival);
}

TEST(GrappleStep, APartnerGoneSendsTheShipHome) {
    Boarding w;
    // Home is moved 60 pixels from where the ship lies at 340, so the way back takes 30 sub-steps
    // and the loop's limit of 40 leaves room.
    w.get(ObjectId{2}).ship->grapple->home = {400.0F, 300.0F};
    // Erasing shifts the objects behind it, so ship 2 is looked up by its id again in every later
    // line.
    w.scene.objects.erase(w.scene.objects.begin() +
                          static_cast<std::ptrdiff_t>(*find_object(w.scene.objects, ObjectId{1})));
    step_grapples(w.scene, 0.04F, w.data, w.images, boarding_ships(w.scene.objects).grappling);
    EXPECT_EQ(w.stage(ObjectId{2}), GrappleStage::Leave);
    // 60 pixels at 2 a sub-step.
    for (int t = 0; t < 40 && w.get(ObjectId{2}).ship->grapple; ++t)
        step_grapples(w.scene, 0.04F, w.data, w.images, boarding_ships(w.scene.objects).grappling);
    EXPECT_FALSE(w.get(ObjectId{2}).ship->grapple);
    EXPECT_FLOAT_EQ(w.get(ObjectId{2}).x, 400.0F);
}

TEST(GrappleStep, FightOffsets) {
    EXPECT_EQ(fight_offset(0, false, 2), (Point{3.0F, -33.0F}));
    EXPECT_EQ(fight_offset(1, true, 0), (Point{23.0F, 8.0F}));
    EXPECT_EQ(fight_offset(3, true, 1), (Point{32.0F, 2.0F}));
    EXPECT_EQ(fight_offset(9, true, 6), (Point{30.0F, 22.0F}));
}

} // namespace
} // namespace saltmarch
