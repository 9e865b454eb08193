#include "game/scene/economy/acknowledge.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/seats.hpp"
#include "game/scene/sounds.hpp"
#include "game/scene/turn.hpp"
#include "tests/support/determinism.hpp"
#include "tests/support/tick_script.hpp"
#include "tests/support/world/synthetic_game.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <span>
#include <string_view>
#include <vector>

namespace saltmarch {
namespace {

struct Turn {
    GameData data{};
    SpriteTables sprites{};
    // Greek seat 0 with ships 1, 3, ... and Persian seat 1 with 2, 4, ...
    Scene scene = test::hand_built_scene(12, 12, 8);

    TurnResult run(std::uint64_t local_seat, std::vector<TurnItem> items = {}) {
        return advance_turn(scene, items, local_seat, 5, 0.02F, data, sprites);
    }
    // Takes every combat part of one side's objects away.
    void disarm(Side side) {
        for (Object& object : scene.objects)
            if (object.owner == side) object.combat.reset();
    }
};

TEST(AdvanceTurn, EmptyTurnRunsItsTicksAndHashesAsSeatZero) {
    Turn turn;
    switch_seat(turn.scene, 1);
    turn.scene.tick.messages = {"before"};
    TurnResult result = turn.run(1);
    EXPECT_TRUE(result.refusals.empty());
    EXPECT_EQ(turn.scene.tick.ticks, 2U);
    EXPECT_NEAR(turn.scene.tick.clock, 0.1F, 1e-6F);
    EXPECT_EQ(turn.scene.tick.messages, (std::vector<std::string>{"before"}));
    EXPECT_EQ(turn.scene.sides.acting_seat, 1U);

    Scene as_seat_zero = turn.scene;
    switch_seat(as_seat_zero, 0);
    EXPECT_EQ(result.check, check_value(as_seat_zero));
    EXPECT_NE(result.check, check_value(turn.scene)) << "the acting purse differs between seats";
    EXPECT_EQ(turn.run(1).check, result.check);
    EXPECT_EQ(turn.scene.tick.ticks, 5U);
}

TEST(AdvanceTurn, ItemsOfUnknownSeatsLeaveTheLastSeatActing) {
    Turn turn;
    const std::vector<TurnItem> items = {
        {1, Order{Order::Stop{.id = ObjectId{2}}}},
        {std::uint64_t{1} << 40, Order{Order::Stop{.id = ObjectId{4}}}},
        {7, Order{Order::Stop{.id = ObjectId{6}}}},
    };
    TurnResult result = turn.run(0, items);
    EXPECT_TRUE(result.refusals.empty());
    EXPECT_EQ(turn.scene.sides.acting_seat, 0U);
    EXPECT_EQ(turn.scene.human_side(), (Side{1, 0}));
}

// Each seat's default arming is its own: a peer turning it off leaves the
// local seat's new ships armed, and the change waits for that peer's turn.
TEST(AdvanceTurn, ASeatsDefaultArmingIsItsOwn) {
    Turn turn;
    const std::vector<TurnItem> items = {{1, Order{Order::DefaultArming{false}}}};
    TurnResult result = turn.run(0, items);
    EXPECT_TRUE(result.refusals.empty());
    EXPECT_EQ(turn.scene.sides.acting_seat, 0U);
    EXPECT_TRUE(turn.scene.sides.default_arming);
    switch_seat(turn.scene, 1);
    EXPECT_FALSE(turn.scene.sides.default_arming);

    // From the local seat the change is its own, and no refusal comes back.
    Turn local;
    result = local.run(0, {{0, Order{Order::DefaultArming{false}}}});
    EXPECT_TRUE(result.refusals.empty());
    EXPECT_FALSE(local.scene.sides.default_arming);
    switch_seat(local.scene, 1);
    EXPECT_TRUE(local.scene.sides.default_arming);
}

TEST(AdvanceTurn, OutcomeIsDecidedOncePerTurnForTheLocalSeat) {
    {
        // The ticks decide a defeat for seat 0 (it has nothing standing), but
        // the turn looks again from seat 1, which still stands.
        Turn turn;
        turn.disarm({1, 0});
        turn.run(1);
        EXPECT_FLOAT_EQ(turn.scene.tick.ai_timer, 10.0F - 0.08F);
        EXPECT_EQ(turn.scene.tick.outcome, std::nullopt);
        Turn local;
        local.disarm({1, 0});
        local.run(0);
        EXPECT_EQ(local.scene.tick.outcome, Outcome::Defeat);
    }
    {
        Turn turn;
        turn.scene.tick.outcome = Outcome::Victory;
        turn.disarm({1, 0});
        turn.run(0);
        EXPECT_EQ(turn.scene.tick.outcome, Outcome::Victory);
    }
}

// An answer to an order belongs to the seat that gave it; every machine runs
// every seat's orders, and each plays only its own player's answers and the
// sounds of the world.
TEST(AdvanceTurn, EachMachineKeepsOnlyItsOwnSeatsAnswers) {
    constexpr std::array<std::string_view, 2> names{"ans1", "ans2"};
    for (std::uint64_t local : {0U, 1U}) {
        SCOPED_TRACE(local);
        Turn turn;
        Scene& scene = turn.scene;
        switch_seat(scene, 1);
        RngState gulls = scene.tick.gull_rng;
        queue_answer(scene, names, Point{1.0F, 2.0F}, std::nullopt);
        // The pick draws as any other choice of a name does.
        const std::uint32_t pick = draw_below(gulls, 2);
        EXPECT_EQ(scene.tick.gull_rng, gulls);
        ASSERT_EQ(scene.tick.sound_events.size(), 1U);
        EXPECT_EQ(scene.tick.sound_events[0],
                  (SoundEvent{std::string(names[pick]), 1.0F, 2.0F, 1}));
        queue_acknowledgement(scene, std::span<const std::string_view>(names.data(), 1),
                              {3.0F, 4.0F}, std::nullopt);
        switch_seat(scene, 0);
        queue_answer(scene, std::span<const std::string_view>(names.data() + 1, 1), std::nullopt,
                     std::nullopt);
        queue_sound(scene, "world", Point{5.0F, 6.0F});
        ASSERT_EQ(scene.tick.sound_events.size(), 4U);
        EXPECT_EQ(scene.tick.sound_events[1].seat, std::optional<std::uint64_t>{1});
        EXPECT_EQ(scene.tick.sound_events[2].seat, std::optional<std::uint64_t>{0});
        EXPECT_FALSE(scene.tick.sound_events[3].seat);

        turn.run(local);
        std::vector<std::string> heard;
        for (const SoundEvent& sound : scene.tick.sound_events) {
            EXPECT_TRUE(!sound.seat || *sound.seat == local) << sound.name;
            heard.push_back(sound.name);
        }
        if (local == 0) {
            EXPECT_EQ(heard.front(), "ans2");
        } else {
            EXPECT_EQ(std::vector<std::string>(heard.begin(), heard.begin() + 2),
                      (std::vector<std::string>{std::string(names[pick]), "ans1"}));
        }
        EXPECT_NE(std::find(heard.begin(), heard.end(), "world"), heard.end());
    }
}

// During the ticks seat 0 acts, yet a building finished or a ship arriving
// speaks to its own owner's player.
TEST(AdvanceTurn, AnAnswerBelongsToTheSeatOfItsOwner) {
    constexpr std::array<std::string_view, 1> names{"ans"};
    const struct {
        const char* label;
        std::size_t acting;
        std::optional<Side> owner;
        std::uint64_t seat;
    } rows[] = {
        {"seat 1's side while seat 0 acts", 0, Side{3, 0}, 1},
        {"the acting side", 0, Side{1, 0}, 0},
        {"seat 0's side while seat 1 acts", 1, Side{1, 0}, 0},
        {"a side no seat plays", 1, Side{4, 1}, 1},
        {"no owner", 1, std::nullopt, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        Turn turn;
        Scene& scene = turn.scene;
        switch_seat(scene, row.acting);
        queue_answer(scene, names, std::nullopt, row.owner);
        queue_acknowledgement(scene, names, {1.0F, 2.0F}, row.owner);
        ASSERT_EQ(scene.tick.sound_events.size(), 2U);
        EXPECT_EQ(scene.tick.sound_events[0].seat, std::optional<std::uint64_t>{row.seat});
        EXPECT_EQ(scene.tick.sound_events[1].seat, std::optional<std::uint64_t>{row.seat});
        EXPECT_EQ(owner_seat(scene, row.owner), row.seat);
    }
}

// An order given before the second fixed step waits for it and runs with the
// second; the seat that gave it is taken off the list as it runs, and seat 0
// acts again afterwards.
TEST(AdvanceTurn, AnEarlyOrderRunsForTheSeatThatGaveIt) {
    static const test::SyntheticGame game;
    // The move is checked only when it is given; the guard order asks again,
    // when it runs, whether the ship is the acting seat's, so it takes only
    // when the held-back order runs as the seat that gave it.
    const struct {
        const char* label;
        std::uint64_t seat;
        bool takes;
    } rows[] = {
        {"the owner's seat", 1, true},
        {"another seat", 0, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        SpriteTables sprites{};
        Scene scene = test::tick_sample_scene(game, sprites);
        const Object* ship = object_by_id(scene.objects, ObjectId{5});
        ASSERT_NE(ship, nullptr);
        ASSERT_TRUE(ship->ship);
        const bool guard = ship->ship->behaviour.guard;
        const float x = ship->x;
        const std::vector<test::ScriptedOrder> script{
            {0, row.seat, Order{Order::Move{.ship = ObjectId{5}, .x = 1000.0F, .y = 416.0F}}},
            {0, row.seat, Order{Order::Behaviour{.ship = ObjectId{5}, .command = 111}}}};
        test::run_turns(scene, script, 40, 0, game.data, sprites);
        EXPECT_TRUE(scene.orders.outbox_seats.empty());
        EXPECT_EQ(scene.sides.acting_seat, 0U);
        ship = object_by_id(scene.objects, ObjectId{5});
        ASSERT_NE(ship, nullptr);
        EXPECT_EQ(ship->x != x, row.takes);
        // The guard order turns the ship's guard over.
        EXPECT_EQ(ship->ship->behaviour.guard != guard, row.takes);
    }
}

} // namespace
} // namespace saltmarch
