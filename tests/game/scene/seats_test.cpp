/*
 * Builds tiny scenes and checks what happens to a side's belongings when control of a scene passes
 * from one seat to another. The acting side's purse and sight sit directly in the scene, while the
 * purses of other sides wait in a map keyed by side and the sight of other seats waits in their
 * seat entries. set_seats comes first, as it creates the seats; switch_seat then moves the turn
 * itself, and view_seat moves only what the local player looks at. Copies of the scene taken
 * before a move serve as the reference for the state expected after it.
 */
#include "game/scene/seats.hpp"
#include "game/scene/sight.hpp"
#include "game/scene/turn.hpp"
#include "tests/support/determinism.hpp"

#include <gtest/gtest.h>

namespace saltmarch {
namespace {

// Starts with state 1 so that a test can see taking the seat set it to 0.
MissionDescriptor side(std::uint32_t nation, std::uint32_t amber, std::uint32_t fish) {
    return MissionDescriptor{
        .nation = nation, .player = 0, .amber = amber, .fish = fish, .state = 1};
}

// The purse is written twice, in the descriptor and as the live amber and fish, because the tests
// read the live pair. Without a human the sides keep their defaults.
Scene seated_scene(std::optional<MissionDescriptor> human) {
    Scene scene{};
    scene.map.masks.width = 4;
    scene.map.masks.height = 3;
    // One entry per cell, 4 * 3 = 12; set_seats is expected to give a waiting seat a sight of the
    // same size.
    scene.map.sight.assign(12, 0);
    if (human) {
        scene.sides.human = *human;
        scene.sides.amber = human->amber;
        scene.sides.fish = human->fish;
    }
    return scene;
}

TEST(Seats, SetSeatsTakesSeatZeroAndItsPurse) {
    Scene scene = seated_scene(side(1, 100, 10));
    // Seat 0 is another side than the one playing, so the live 100 and 10 are filed under {1, 0}
    // and the 500 of seat 0's descriptor becomes live. The 7, 7 given for nation 1 must not
    // replace the purse it really held.
    set_seats(scene, {side(3, 500, 50), side(1, 7, 7)});
    EXPECT_EQ(scene.human_side(), (Side{3, 0}));
    EXPECT_EQ(scene.sides.human.state, 0);
    EXPECT_EQ(scene.sides.amber, 500U);
    EXPECT_EQ(scene.sides.purses.at({1, 0}), (Purse{100, 10}));
    ASSERT_EQ(scene.sides.seats.size(), 2U);
    EXPECT_EQ(scene.sides.seats[1].sight.size(), 12U);

    Scene none = seated_scene(std::nullopt);
    // With no side playing beforehand, seat 0 keeps the live 42 instead of taking the 500 from its
    // descriptor.
    none.sides.amber = 42;
    set_seats(none, {side(3, 500, 50)});
    EXPECT_EQ(none.human_side(), (Side{3, 0}));
    EXPECT_EQ(none.sides.amber, 42U);
}

TEST(Seats, SwitchingThereAndBackRestoresEverything) {
    Scene scene = seated_scene(side(1, 100, 10));
    set_seats(scene, {side(1, 100, 10), side(3, 500, 50)});
    // Values unlike those of a fresh seat, so a field forgotten by the switch shows up either as a
    // leak into seat 1 or as a loss on the way back.
    scene.sides.stats.buildings_lost = 3;
    scene.mission.permits = 5;
    scene.combat.magic.flames = 2;
    scene.map.sight[4] = 2;
    scene.sides.flame = 1.5F;
    scene.sides.default_arming = false;
    scene.sides.amber = 90;
    Scene before = scene;

    switch_seat(scene, 1);
    EXPECT_EQ(scene.human_side(), (Side{3, 0}));
    // A side that never had a purse entry starts with nothing.
    EXPECT_EQ(scene.sides.amber, 0U);
    // A seat that has not acted yet begins from defaults and sees nothing of what seat 0 set
    // above.
    EXPECT_EQ(scene.sides.stats.buildings_lost, 0U);
    EXPECT_EQ(scene.mission.permits, all_permits);
    EXPECT_EQ(scene.map.sight[4], 0);
    EXPECT_TRUE(scene.sides.default_arming);
    // Changed while seat 1 acts, so the switch back has to file it: {33, 0} under {3, 0}.
    scene.sides.amber = 33;

    switch_seat(scene, 0);
    EXPECT_EQ(scene.sides.amber, 90U);
    EXPECT_EQ(scene.sides.stats, before.sides.stats);
    EXPECT_EQ(scene.mission.permits, before.mission.permits);
    EXPECT_EQ(scene.combat.magic, before.combat.magic);
    EXPECT_EQ(scene.map.sight, before.map.sight);
    EXPECT_EQ(scene.sides.flame, before.sides.flame);
    EXPECT_EQ(scene.sides.default_arming, before.sides.default_arming);
    EXPECT_EQ(scene.sides.purses.at({3, 0}), (Purse{33, 0}));
}

TEST(Seats, SwitchToTheActingSeatOrPastTheEndChangesNothing) {
    Scene scene = seated_scene(side(1, 100, 10));
    // Two seats make 0 and 1 the valid indexes, so 2 is the first one past the end.
    set_seats(scene, {side(1, 100, 10), side(3, 500, 50)});
    auto purses = scene.sides.purses;
    switch_seat(scene, 0);
    switch_seat(scene, 2);
    EXPECT_EQ(scene.sides.acting_seat, 0U);
    EXPECT_EQ(scene.sides.purses, purses);
    EXPECT_EQ(scene.sides.amber, 100U);
}

TEST(Seats, PlayAsSide) {
    Scene scene = seated_scene(side(1, 100, 10));
    // Asking for the side already playing is no change: the 999 is ignored and no purse is filed.
    play_as_side(scene, side(1, 999, 999));
    EXPECT_EQ(scene.sides.amber, 100U);
    EXPECT_TRUE(scene.sides.purses.empty());
    // A side with no filed purse takes the one in its descriptor, whereas switch_seat starts such
    // a side with nothing.
    play_as_side(scene, side(3, 500, 50));
    EXPECT_EQ(scene.sides.amber, 500U);
    EXPECT_EQ(scene.sides.human.state, 0);
    EXPECT_EQ(scene.sides.purses.at({1, 0}), (Purse{100, 10}));
    // A filed purse wins over the descriptor, so nation 1 gets its 100 back and not 999.
    play_as_side(scene, side(1, 999, 999));
    EXPECT_EQ(scene.sides.amber, 100U);
}

// The local player's view of another seat between turns leaves every
// machine's purse map as the turns left it: with and without an entry for
// the turn seat's side, and for a seat that never had one.
TEST(Seats, AViewOfAnotherSeatEndsExactlyWhereItBegan) {
    for (bool stale : {false, true}) {
        SCOPED_TRACE(stale);
        Scene scene = seated_scene(side(1, 100, 10));
        set_seats(scene, {side(1, 100, 10), side(3, 500, 50), side(4, 1, 1)});
        scene.sides.purses[{4, 0}] = {8, 9};
        // An entry for the acting side that differs from its live 90. Ending the view must neither
        // refresh it to 90 nor remove it.
        if (stale) scene.sides.purses[{1, 0}] = {7, 7};
        scene.sides.amber = 90;
        scene.map.sight[4] = 2;
        const Scene before = scene;

        view_seat(scene, 1);
        EXPECT_EQ(scene.human_side(), (Side{3, 0}));
        EXPECT_EQ(scene.sides.acting_seat, 1U);
        EXPECT_EQ(scene.sides.amber, 0U);
        EXPECT_EQ(scene.map.sight[4], 0);
        // Another view starts from the turn seat, not from the view.
        view_seat(scene, 2);
        EXPECT_EQ(scene.sides.amber, 8U);
        // Viewing the turn seat ends the view, which leaves sides.view empty.
        view_seat(scene, 0);

        EXPECT_EQ(scene.sides.acting_seat, 0U);
        EXPECT_FALSE(scene.sides.view);
        EXPECT_EQ(scene.sides.purses, before.sides.purses);
        EXPECT_EQ(scene.sides.amber, 90U);
        EXPECT_EQ(scene.map.sight, before.map.sight);
        EXPECT_EQ(scene.sides.seats[1].sight, before.sides.seats[1].sight);
        EXPECT_EQ(check_value(scene), check_value(before));
    }
}

// The turn's own switches start from the turn seat whatever the local player
// views, so they file the same purses on every machine.
TEST(Seats, ASwitchDuringAViewActsFromTheTurnSeat) {
    Scene plain = seated_scene(side(1, 100, 10));
    set_seats(plain, {side(1, 100, 10), side(3, 500, 50)});
    Scene viewed = plain;
    view_seat(viewed, 1);
    viewed.sides.amber = 5; // the view's own purse is never filed
    // If the switch started from the view, seat 1 would already be acting and the switch back
    // would file the 5 under {3, 0}.
    for (Scene* scene : {&plain, &viewed}) {
        switch_seat(*scene, 1);
        switch_seat(*scene, 0);
    }
    EXPECT_EQ(viewed.sides.purses, plain.sides.purses);
    EXPECT_EQ(viewed.sides.amber, plain.sides.amber);
    EXPECT_EQ(check_value(viewed), check_value(plain));

    // A switch to a seat past the end also ends the view first.
    view_seat(viewed, 1);
    switch_seat(viewed, 9);
    EXPECT_EQ(viewed.sides.acting_seat, 0U);
    EXPECT_EQ(viewed.sides.purses, plain.sides.purses);
}

// Every seat sees with its own ships, whichever acts.
TEST(Seats, EverySeatsSightIsUpdatedAsIfItActed) {
    Scene scene = test::hand_built_scene(12, 12, 8);
    // The expected sights come from separate copies, each updated with one seat acting, so neither
    // update can touch the scene under test.
    Scene as_one = scene;
    switch_seat(as_one, 1);
    update_sight(as_one);
    Scene as_zero = scene;
    update_sight(as_zero);

    update_every_sight(scene);
    EXPECT_EQ(scene.sides.acting_seat, 0U);
    EXPECT_EQ(scene.human_side(), (Side{1, 0}));
    EXPECT_EQ(scene.map.sight, as_zero.map.sight);
    EXPECT_EQ(scene.sides.seats[1].sight, as_one.map.sight);
    // Guards the two checks above: if both seats saw the same cells, a mix-up between them would
    // go unnoticed.
    EXPECT_NE(as_one.map.sight, as_zero.map.sight);
}

} // namespace
} // namespace saltmarch
