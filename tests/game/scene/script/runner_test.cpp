// The script runner: when fleets take their turns, and what each kind of
// step action does on a state's first and later turns.

#include "game/assets/game_data.hpp"
#include "game/scene/economy/gather_zone.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/script/brain.hpp"
#include "game/scene/script/phases.hpp"
#include "game/scene/script/runner.hpp"
#include "game/scene/sprites.hpp"
#include "tests/game/scene/script/brain_scene.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace saltmarch {
namespace {

// The step function of every test step answers this action.
StepAction answer_action{};
// Answers alike in all states, so a fleet that changes state begins the same action again there.
// That is why Goto{4} gives state 4 with previous 0 on the first turn and previous 4 on the
// second.
StepAction given_answer(std::uint32_t) {
    return answer_action;
}

// The hooks and closures below capture nothing, so they report and read through these variables.
// They outlive a test, so each test sets or clears the ones it uses before running.
std::vector<std::pair<std::uint32_t, std::size_t>> turns_seen;
std::vector<std::uint32_t> first_hooks;
std::uint32_t span_answer = 0;
std::uint32_t state_answer = 0;
int closures_run = 0;

// The step has no areas, which the attack on the step's own area relies on to find none.
ScriptStep answer_step(std::uint8_t group, std::uint8_t order, std::vector<ShipNeed> needs = {}) {
    return ScriptStep{{}, given_answer, std::move(needs), group, order};
}

// Fleet 0 of group 0 and order 0 acts on every 50th brain tick.
constexpr std::uint32_t turn_tick(std::size_t k) {
    // Turn 0 is tick 50 and turn 1 is tick 100, which is where the 50 and 100 in the since column
    // come from.
    return static_cast<std::uint32_t>(50 * (k + 1));
}

struct Expect {
    std::uint32_t state = 0;
    std::uint32_t previous = 0;
    // The tick of the first turn in the state, not of the change into it. A wait that ends at tick
    // 100 leaves the old 50 here until the new state has its first turn.
    std::uint32_t since = 0;
};

struct Row {
    std::string what;
    StepAction action;
    // One entry for each turn, compared after that turn; its length decides how many turns are
    // run.
    std::vector<Expect> after;
    // Called before turn k (from 0) with the scene.
    std::function<void(BrainScene&, std::size_t)> before = {};
};

// Each row gets a new scene with one fleet of one ship at {2, 2}, so nothing carries over between
// rows but the variables above.
void run_rows(const std::vector<Row>& rows) {
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        BrainScene b({answer_step(0, 0)});
        b.fleet_ship(0, {2, 2});
        answer_action = row.action;
        for (std::size_t k = 0; k < row.after.size(); ++k) {
            SCOPED_TRACE("turn " + std::to_string(k));
            // Runs ahead of the turn, so a change made for turn 1 is first seen at tick 100. Rows
            // without a hook leave the function empty, and calling it would throw.
            if (row.before) row.before(b, k);
            b.run_at(turn_tick(k));
            EXPECT_EQ(b.fleet().state, row.after[k].state);
            EXPECT_EQ(b.fleet().previous, row.after[k].previous);
            EXPECT_EQ(b.fleet().since, row.after[k].since);
        }
    }
}

StepTrigger human_in(CellRect rect, std::uint32_t next) {
    return {StepTrigger::HumanIn{rect, next}};
}

TEST(ScriptRunner, FleetsActEveryFiftyTicksAtTheirPhase) {
    turns_seen.clear();
    first_hooks.clear();
    BrainScene b({answer_step(0, 0), answer_step(2, 11), answer_step(1, 2)});
    b.script.turn = [](Scene& scene, std::size_t i) {
        // Records the tick with the step's index, not its group or order.
        turns_seen.emplace_back(scene.script.brain->tick, i);
    };
    b.script.first = [](Scene& scene) { first_hooks.push_back(scene.script.brain->tick); };
    // Names the step by group 1 and order 2, which is the third step and so fleet 2.
    b.script.skip = {{1, 2}};
    const ObjectId kept = b.fleet_ship(2, {4, 4});
    answer_action = {StepAction::Goto{9}};
    for (std::uint32_t t = 1; t <= 120; ++t)
        b.run_at(t);
    // The fleets act 50 ticks apart but offset from one another: the second from tick 15, the
    // first from tick 50. Fleet 2 has no entry, as it is skipped.
    const std::vector<std::pair<std::uint32_t, std::size_t>> expected{
        {15, 1}, {50, 0}, {65, 1}, {100, 0}, {115, 1}};
    EXPECT_EQ(turns_seen, expected);
    // Guards front(), which must not be called on an empty list.
    ASSERT_FALSE(first_hooks.empty());
    EXPECT_EQ(first_hooks.front(), 5U);
    // One call every 5 ticks up to 120 makes 24, whether or not a fleet acts on that tick.
    EXPECT_EQ(first_hooks.size(), 24U);
    // The skipped step's fleet never moves, yet keeps its ships.
    EXPECT_EQ(b.fleet(2).state, 0U);
    EXPECT_EQ(b.fleet(2).ships, std::vector<ObjectId>{kept});
    EXPECT_EQ(b.fleet(0).state, 9U);
}

TEST(ScriptRunner, TheBrainTickStartsAtOneSoTheFirstStepIsAtFive) {
    first_hooks.clear();
    BrainScene b({answer_step(0, 0)});
    b.script.first = [](Scene& scene) { first_hooks.push_back(scene.script.brain->tick); };
    GameData data{};
    SpriteTables sprites{};
    answer_action = {StepAction::Wait{1, 1000}};
    for (int k = 0; k < 10; ++k) {
        // Counting comes before the brain runs, so the first run sees tick 1. In the other order
        // it would see 0, and the first hook would come one step later.
        count_script_and_computer_steps(b.scene, data, sprites);
        run_brain(b.scene);
    }
    EXPECT_EQ(b.brain().tick, 10U);
    EXPECT_EQ(first_hooks, (std::vector<std::uint32_t>{5, 10}));
}

TEST(ScriptRunner, StateChanges) {
    state_answer = 0;
    // A wait is not tested on its first turn, so even 0 ticks take two turns. Wait 100 starts at
    // 50, has run 50 at tick 100 and ends at 150 with 100 gone; state 7 has its first turn at 200.
    // Going back to previous state 0 shows as a restart, since moving from 50 to 150. Decide acts
    // at once, and naming its own state restarts it each turn.
    run_rows({
        {"goto", {StepAction::Goto{4}}, {{4, 0, 50}, {4, 4, 100}}},
        {"wait 0 ends on the second turn", {StepAction::Wait{7, 0}}, {{0, 0, 50}, {7, 0, 50}}},
        {"wait 100", {StepAction::Wait{7, 100}}, {{0, 0, 50}, {0, 0, 50}, {7, 0, 50}, {7, 0, 200}}},
        {"wait back to the previous state",
         {StepAction::Wait{previous_state, 0}},
         {{0, 0, 50}, {0, 0, 50}, {0, 0, 150}},
         [](BrainScene& b, std::size_t k) {
             // Set once before the first turn, so that the state returned to is known.
             if (k == 0) b.fleet().previous = 0;
         }},
        {"wait var",
         {StepAction::WaitVar{2, 5}},
         {{0, 0, 50}, {0, 0, 50}, {5, 0, 50}},
         [](BrainScene& b, std::size_t) { b.fleet().vars[2] = 100; }},
        {"wait var with a counter above 3 does nothing",
         {StepAction::WaitVar{4, 5}},
         {{0, 0, 50}, {0, 0, 50}}},
        {"decide on the state itself starts it over",
         {StepAction::Decide{[](Scene&, std::size_t) { return state_answer; }}},
         {{0, 0, 50}, {0, 0, 100}, {0, 0, 150}}},
        {"decide elsewhere",
         {StepAction::Decide{[](Scene&, std::size_t) { return 3U; }}},
         {{3, 0, 50}}},
        {"clear build", {StepAction::ClearBuild{2}}, {{2, 0, 50}}},
    });
}

TEST(ScriptRunner, WaitTimerReadsItsClockOnTheFirstTurn) {
    BrainScene b({answer_step(0, 0)});
    // The span answered on the first turn is stored in counter 1. At tick 100 only 50 of the 100
    // ticks have gone, so the state holds.
    span_answer = 100;
    answer_action = {StepAction::WaitTimer{[](Scene&) { return span_answer; }, 1, 6}};
    b.run_at(50);
    EXPECT_EQ(b.fleet().vars[1], 100U);
    b.run_at(100);
    EXPECT_EQ(b.fleet().state, 0U);
    // By tick 150 the 100 ticks are over, so the fleet stays purely because of the 0. This shows
    // that the closure is asked again on later turns.
    span_answer = 0;
    b.run_at(150);
    EXPECT_EQ(b.fleet().state, 0U) << "a timer answering 0 holds the state";
    span_answer = 1;
    b.run_at(200);
    EXPECT_EQ(b.fleet().state, 6U);
}

TEST(ScriptRunner, TargetActionsSetTheBehaviourOfEveryShip) {
    struct Case {
        StepAction action;
        std::array<std::uint32_t, 3> behaviour;
    };
    // TargetAll leaves the top four bits of the second mask clear. TargetOnly takes 0x30 and then
    // 0x4, but the fleet stores them the other way round, and the distinct values catch a swap.
    const Case cases[] = {
        {{StepAction::TargetAll{3}}, {0xFFFFFFFFU, 0x0FFFFFFFU, 0xFFFFFFFFU}},
        {{StepAction::TargetOnly{3, 0x30, 0x4}}, {0x4, 0x30, 0xFFFFFFFFU}},
    };
    for (const Case& c : cases) {
        BrainScene b({answer_step(0, 0)});
        const ObjectId a = b.fleet_ship(0, {1, 1});
        // Without the pruning the order would also have to deal with a ship that does not exist;
        // the outbox must hold one command, for the ship that is left.
        b.fleet().ships.push_back(ObjectId{999}); // gone: pruned first
        answer_action = c.action;
        b.run_at(50);
        EXPECT_EQ(b.fleet().state, 3U);
        EXPECT_EQ(b.fleet().behaviour, c.behaviour);
        const auto& [p, k, third] = c.behaviour;
        EXPECT_EQ(b.scene.orders.outbox,
                  (std::vector<Order>{Order{Order::BehaviourCommand{a, 1, p, k, third}}}));
        EXPECT_EQ(b.fleet().ships, std::vector<ObjectId>{a});
    }
}

TEST(ScriptRunner, MoveTo) {
    // In both actions 1 is the state on arrival and 2 the one on failure; they differ in the
    // timeout alone.
    const StepAction no_timeout{StepAction::MoveTo{{}, 10, 10, 1, 2, 0, 0}};
    const StepAction timeout_50{StepAction::MoveTo{{}, 10, 10, 1, 2, 0, 50}};
    const auto sailing = [](BrainScene& b, std::size_t) {
        Object& s = *object_by_id(b.scene.objects, b.fleet().ships[0]);
        // A ship with a goal counts as under way. Without this line the ship has none and stands
        // away from the target, which the runner takes as stuck.
        s.ship->goal = Cell{10, 10};
    };
    const auto arrives = [](BrainScene& b, std::size_t k) {
        if (k != 1) return;
        Object& s = *object_by_id(b.scene.objects, b.fleet().ships[0]);
        // The centre of cell 10: 10 * 64 + 32 = 672, the same point the move order names below.
        s.x = 10 * 64 + 32;
        s.y = 10 * 64 + 32;
    };
    // All rows are decided at tick 100, 50 ticks after the start, when a timeout of 50 is just
    // reached. The timeout comes before failure, so a stuck ship then ends in 1 instead of 2, and
    // a trigger comes before the timeout.
    run_rows({
        {"stuck without timeout fails", no_timeout, {{0, 0, 50}, {2, 0, 50}}},
        {"stuck in the turn the timeout fires arrives", timeout_50, {{0, 0, 50}, {1, 0, 50}}},
        {"still sailing waits", no_timeout, {{0, 0, 50}, {0, 0, 50}, {0, 0, 50}}, sailing},
        {"still sailing when the timeout fires arrives",
         timeout_50,
         {{0, 0, 50}, {1, 0, 50}},
         sailing},
        {"arrived", no_timeout, {{0, 0, 50}, {1, 0, 50}}, arrives},
        {"a trigger wins",
         {StepAction::MoveTo{
             {human_in(CellRect::from_size(0, 0, 16, 16), 8)}, 10, 10, 1, 2, 0, 50}},
         {{0, 0, 50}, {8, 0, 50}},
         [](BrainScene& b, std::size_t k) {
             if (k == 1) b.ship(greek, {5, 5});
         }},
    });
    // The first turn sends the single ship to the target cell.
    BrainScene b({answer_step(0, 0)});
    const ObjectId id = b.fleet_ship(0, {2, 2});
    answer_action = no_timeout;
    b.run_at(50);
    // The first turn leaves a different number here for each kind of action: 100 for a move, and
    // 112, 120 and 190 in the attack, gather and treasure tests.
    EXPECT_EQ(b.fleet().block, 100U);
    ASSERT_TRUE(b.fleet().move_order);
    EXPECT_EQ(b.fleet().move_order->to, (Cell{10, 10}));
    EXPECT_EQ(b.scene.orders.outbox.back(), (Order{Order::Move{id, 672.0F, 672.0F}}));
}

TEST(ScriptRunner, WatchAndWatchSpan) {
    span_answer = 50;
    // The closure reads span_answer when the turn runs, so the same action serves for a span of 50
    // and, further down, of 0.
    const StepAction span{StepAction::WatchSpan{
        [](Scene&) { return span_answer; }, {human_in(CellRect::from_size(0, 0, 16, 16), 8)}, 4}};
    const auto human_later = [](BrainScene& b, std::size_t k) {
        if (k == 1) b.ship(greek, {5, 5});
    };
    // Watch 60 is not over at tick 100, with 50 gone, and ends at 150 with 100 gone. The span of
    // 50 is over at tick 100 already.
    run_rows({
        {"watch 60", {StepAction::Watch{{}, 4, 60}}, {{0, 0, 50}, {0, 0, 50}, {4, 0, 50}}},
        {"watch sees a human ship",
         {StepAction::Watch{{human_in(CellRect::from_size(0, 0, 16, 16), 8)}, 4, 60}},
         {{0, 0, 50}, {8, 0, 50}},
         human_later},
        {"span runs out", span, {{0, 0, 50}, {4, 0, 50}}},
        // The span's change comes first, then the trigger's: 4 is left behind.
        {"span out and a trigger in one turn", span, {{0, 0, 50}, {8, 4, 50}}, human_later},
    });
    // Here 0 means no limit, unlike a Wait of 0, which ends on the second turn.
    span_answer = 0;
    run_rows({{"span 0 never ends by time", span, {{0, 0, 50}, {0, 0, 50}, {0, 0, 50}}}});
}

TEST(ScriptRunner, PatrolPausesAtEachPointThenSailsOn) {
    BrainScene b({answer_step(0, 0)});
    const ObjectId id = b.fleet_ship(0, {1, 1});
    // The pause of 60 belongs to the first point. Timeout 0 sets no limit, and 5 and 6 are the
    // timed out and lost states, neither of which may be reached here.
    answer_action = {StepAction::Patrol{{{3, 3, 60}, {8, 8, 0}}, {}, 0, 5, 6, 0}};
    b.run_at(50);
    // The first point's centre, 3 * 64 + 32 = 224. Below, 8 * 64 + 32 gives 544 for the second.
    EXPECT_EQ(b.scene.orders.outbox.back(), (Order{Order::Move{id, 224.0F, 224.0F}}));
    Object& s = *object_by_id(b.scene.objects, id);
    s.x = 3 * 64 + 32;
    s.y = 3 * 64 + 32;
    b.run_at(100);
    EXPECT_EQ(b.fleet().paused_at, 100U);
    // Emptied so that an order given during the pause would show on the next turn.
    b.scene.orders.outbox.clear();
    // 50 of the 60 ticks have passed, so the fleet still waits. The next turn is at 200 with 100
    // gone, so a pause effectively lasts until the first turn after its end.
    b.run_at(150);
    EXPECT_TRUE(b.scene.orders.outbox.empty());
    b.run_at(200);
    EXPECT_EQ(b.fleet().point, 1U);
    EXPECT_EQ(b.fleet().paused_at, std::nullopt);
    EXPECT_EQ(b.scene.orders.outbox.back(), (Order{Order::Move{id, 544.0F, 544.0F}}));
    EXPECT_EQ(b.fleet().state, 0U);
}

TEST(ScriptRunner, PatrolEndings) {
    const std::vector<PatrolPoint> points{{3, 3, 0}, {8, 8, 0}};
    // Fires once the fleet has no ships and leads to state 9; it has no clock, so it needs no
    // counter.
    const StepTrigger none_left{StepTrigger::ShipCount{std::nullopt, 0, 9, true}};
    // The timeout is tested before the stuck fleet: with 50 it ends in 5, not 6. In the counter
    // row the limit is the 200 in counter 0, of which 50 have passed at tick 100, so the stuck
    // fleet is lost and goes to 6. A patrol without points ignores even its timeout.
    run_rows({
        {"stuck is lost", {StepAction::Patrol{points, {}, 0, 5, 6, 0}}, {{0, 0, 50}, {6, 0, 50}}},
        {"timeout", {StepAction::Patrol{points, {}, 0, 5, 6, 50}}, {{0, 0, 50}, {5, 0, 50}}},
        {"timeout from counter 0",
         {StepAction::Patrol{points, {}, 0, 5, 6, previous_state}},
         {{0, 0, 50}, {6, 0, 50}},
         [](BrainScene& b, std::size_t) { b.fleet().vars[0] = 200; }},
        {"no points does nothing",
         {StepAction::Patrol{{}, {}, 0, 5, 6, 50}},
         {{0, 0, 50}, {0, 0, 50}}},
        // Patrol tests its triggers on the first turn too.
        {"trigger on the first turn",
         {StepAction::Patrol{points, {none_left}, 0, 5, 6, 0}},
         {{9, 0, 50}},
         [](BrainScene& b, std::size_t) { b.fleet().ships.clear(); }},
    });
}

TEST(ScriptRunner, BranchesResolveUpToSixteenDeep) {
    // Static, because the branches keep pointers to these actions and follow them while the turn
    // runs.
    static const StepAction yes{StepAction::Goto{1}};
    static const StepAction no{StepAction::Goto{2}};
    static const StepAction inner{
        StepAction::Branch{[](Scene&, std::size_t) { return false; }, &yes, &no}};
    static std::vector<StepAction> chain;
    chain.clear();
    // Keeps the entries in place while later ones point at them; 18 are added.
    chain.reserve(20);
    chain.push_back({StepAction::Goto{3}});
    for (int k = 0; k < 17; ++k)
        chain.push_back(
            {StepAction::Branch{[](Scene&, std::size_t) { return true; }, &chain.back(), &no}});
    // In the first row the outer closure is true and picks inner, whose false picks the second
    // answer, Goto{2}. With seventeen levels even since stays 0, so the turn does not so much as
    // start the state.
    run_rows({
        {"two levels",
         {StepAction::Branch{[](Scene&, std::size_t) { return true; }, &inner, &yes}},
         {{2, 0, 50}}},
        {"sixteen levels", chain[16], {{3, 0, 50}}},
        {"seventeen levels act as nothing", chain[17], {{0, 0, 0}}},
    });
}

TEST(ScriptRunner, ShipNeedsAreFiledByDifficulty) {
    struct Case {
        std::uint64_t difficulty;
        std::vector<FleetShipAsk> requests;
    };
    // The fleet owns one ship of class 4. Difficulty 0 needs one, so nothing is asked; difficulty
    // 1 needs two and files {0, 4}, fleet 0 and class 4. Class 5 is short as well, but has to wait
    // while a request stands. Difficulty 7 counts as 2.
    const Case cases[] = {{0, {}}, {1, {{0, 4}}}, {2, {{0, 4}}}, {7, {{0, 4}}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        BrainScene b({answer_step(0, 0, {{1, {0, 0, 0}}, {4, {1, 2, 3}}, {5, {0, 9, 9}}})});
        b.fleet_ship(0, {1, 1}, 4);
        b.brain().difficulty = c.difficulty;
        answer_action = {StepAction::Wait{1, 1000}};
        b.run_at(50);
        EXPECT_EQ(b.brain().requests, c.requests);
        b.run_at(100);
        EXPECT_EQ(b.brain().requests, c.requests) << "one request at a time";
    }
    EXPECT_EQ(
        [] {
            BrainScene b({answer_step(0, 0)});
            b.brain().difficulty = 7;
            return brain_difficulty(b.scene);
        }(),
        2U);
}

TEST(ScriptRunner, ServingTakesTheLowestOrderOfItsGroupAndAsksOnce) {
    // Fleet 0 serves group 1. Fleet 3 is of group 0, so its request is passed over; of the rest
    // fleet 2 has order 1 and fleet 1 has order 3, so {2, 5} is taken although {1, 4} was filed
    // earlier.
    BrainScene b({answer_step(1, 0), answer_step(1, 3), answer_step(1, 1), answer_step(0, 0)});
    b.brain().requests = {{1, 4}, {3, 2}, {2, 5}, {1, 6}};
    answer_action = {StepAction::ServeRequests{7}};
    // Group 1 with order 0 acts at ticks 5, 55, 105 and 155, not at the 50s used by the other
    // tests.
    b.run_at(5);
    EXPECT_EQ(b.fleet(0).build, (FleetShipAsk{2, 5}));
    b.run_at(55);
    b.run_at(105);
    const auto& queue = b.brain().lands.at(0).queue;
    // Two further turns have passed with the request still open, and the queue must not have grown
    // by a second ask.
    ASSERT_EQ(queue.size(), 1U);
    const auto& ask = std::get<computer::Job::Ask>(queue[0].job.value);
    EXPECT_EQ(ask.ask, (computer::AskKey{85, 1, 0, 2}));
    EXPECT_EQ(ask.flags, 0x400U);
    EXPECT_EQ(b.fleet(0).state, 0U);
    // The request gone and no ship of the fleet being built: done.
    b.brain().requests = {};
    b.run_at(155);
    EXPECT_EQ(b.fleet(0).state, 7U);
}

TEST(ScriptRunner, ACapturedShipLeavesItsFleet) {
    BrainScene b({answer_step(0, 0)});
    const ObjectId kept = b.fleet_ship(0, {1, 1});
    const ObjectId taken = b.fleet_ship(0, {2, 1});
    // The ship still exists and is still listed; the change of owner alone must make the fleet
    // drop it.
    object_by_id(b.scene.objects, taken)->owner = greek;
    answer_action = {StepAction::Wait{1, 1000}};
    b.run_at(50);
    EXPECT_EQ(b.fleet().ships, std::vector<ObjectId>{kept});
}

TEST(ScriptRunner, AttackZones) {
    // A random site without any human building draws nothing.
    {
        BrainScene b({answer_step(0, 0)});
        b.fleet_ship(0, {1, 1});
        // Kept to show that no number is drawn when there is nothing to choose from; the attack
        // then counts as done and goes to 4 at once.
        const RngState before = b.scene.tick.rng;
        answer_action = {StepAction::Attack{ZoneTarget::RandomSite, {}, nullptr, {}, 4, 5, 0}};
        b.run_at(50);
        EXPECT_EQ(b.scene.tick.rng, before);
        EXPECT_EQ(b.fleet().state, 4U);
    }
    struct Case {
        std::uint64_t difficulty;
        std::uint32_t flags;
    };
    // Difficulty 9 checks that values above 2 act like 2.
    for (const Case c : {Case{0, 0x20000}, Case{1, 0x10000}, Case{2, 0}, Case{9, 0}}) {
        BrainScene b({answer_step(0, 0)});
        b.fleet_ship(0, {1, 1});
        b.brain().difficulty = c.difficulty;
        b.building(50, greek, {9, 9});
        b.building(55, greek, {4, 12});
        // Repeats the draw on a copy to learn which of the two buildings is chosen. It is the
        // scene's tick generator, not the brain's, and must end in the same place, so one draw is
        // allowed.
        RngState rng = b.scene.tick.rng;
        const std::uint32_t k = draw_below(rng, 2);
        answer_action = {StepAction::Attack{ZoneTarget::RandomSite, {}, nullptr, {}, 4, 5, 0}};
        b.run_at(50);
        // The zone reaches 3 cells to each side of the building, 2 * 3 + 1 = 7 wide: {9, 9} starts
        // at 6, 6 and {4, 12} at 1, 9.
        const CellRect zone =
            k == 0 ? CellRect::from_size(6, 6, 7, 7) : CellRect::from_size(1, 9, 7, 7);
        EXPECT_EQ(b.scene.tick.rng, rng);
        EXPECT_EQ(b.fleet().last_area, zone);
        EXPECT_EQ(b.fleet().block, 112U);
        // Asserted because the attack is read through the optional on the next lines.
        ASSERT_TRUE(b.fleet().attack);
        EXPECT_EQ(b.fleet().attack->area, zone);
        EXPECT_EQ(b.fleet().attack->flags, c.flags);
    }
    // Own area absent: done at once; a rectangle: started.
    run_rows({
        {"no own area",
         {StepAction::Attack{ZoneTarget::OwnArea, {}, nullptr, {}, 4, 5, 0}},
         {{4, 0, 50}}},
        {"timeout",
         {StepAction::Attack{
             ZoneTarget::Rect, CellRect::from_size(1, 1, 3, 3), nullptr, {}, 4, 5, 50}},
         {{0, 0, 50}, {4, 0, 50}}},
        {"computed zone",
         {StepAction::Attack{
             ZoneTarget::Computed,
             {},
             [](CellRect& zone, Scene&, std::size_t) { zone = CellRect::from_size(2, 2, 2, 2); },
             {},
             4,
             5,
             0}},
         {{0, 0, 50}}},
    });
}

TEST(ScriptRunner, TreasureWithoutABlockFailsAndItsDoneClosureRunsInTheDoneState) {
    closures_run = 0;
    // The action ends in 4 when done and in 5 when failed, and has no timeout.
    const StepAction hunt{
        StepAction::Treasure{[](CellRect& area, Scene&) { area = CellRect::from_size(1, 2, 3, 4); },
                             0, [](Scene&) { ++closures_run; }, 4, 5, 0x10000, 0}};
    run_rows({{"no block", hunt, {{0, 0, 50}, {5, 0, 50}}}});
    // Failing must not run the done closure.
    EXPECT_EQ(closures_run, 0);
    // A copy, because the action without a timeout is used again below.
    StepAction timed = hunt;
    std::get<StepAction::Treasure>(timed.value).timeout = 50;
    // Failed, then the timeout: done, the failure state left behind.
    run_rows({{"timed out", timed, {{0, 0, 50}, {4, 5, 50}}}});
    EXPECT_EQ(closures_run, 1);
    BrainScene b({answer_step(0, 0)});
    answer_action = hunt;
    b.run_at(50);
    // This fleet has no ships at all, and still the first turn asks the closure for the area and
    // records it.
    EXPECT_EQ(b.fleet().last_area, (CellRect::from_size(1, 2, 3, 4)));
    EXPECT_EQ(b.fleet().block, 190U);
}

TEST(ScriptRunner, FoundingEndsWhenDoneOrWithoutShips) {
    const StepAction found{StepAction::Found{CellRect::from_size(4, 4, 3, 3), 4, 5, 53, 0}};
    run_rows({
        {"done",
         found,
         {{0, 0, 50}, {4, 0, 50}},
         [](BrainScene& b, std::size_t k) {
             // Stands in for the founding's own progress: the runner looks at the done flag on the
             // second turn and moves to 4.
             if (k == 1) b.fleet().founding = FoundBlock{.done = true};
         }},
        {"no ship",
         found,
         {{0, 0, 50}, {5, 0, 50}},
         [](BrainScene& b, std::size_t k) {
             // With the objects gone the fleet's list is pruned to nothing, which ends the
             // founding in 5.
             if (k == 1) b.scene.objects.clear();
         }},
    });
}

TEST(ScriptRunner, GatherStartsABrainZone) {
    BrainScene b({answer_step(0, 0)});
    const ObjectId id = b.fleet_ship(0, {1, 1}, 0);
    answer_action = {StepAction::Gather{{}, CellRect::from_size(2, 2, 4, 4), 3, 100, 1}};
    b.run_at(50);
    EXPECT_EQ(b.fleet().block, 120U);
    EXPECT_EQ(b.fleet().last_area, (CellRect::from_size(2, 2, 4, 4)));
    // Exactly one zone, and asserted because the first is read next. The zone belongs to the
    // brain's fleet 0 and has taken over its single ship.
    ASSERT_EQ(b.scene.groups.gather_zones.size(), 1U);
    const GatherZone& zone = b.scene.groups.gather_zones[0];
    EXPECT_EQ(zone.group, (ZoneGroup{ZoneGroup::Brain{0}}));
    EXPECT_EQ(zone.ships, std::vector<ObjectId>{id});
    EXPECT_EQ(zone.class_, Resource::Fish);
}

} // namespace
} // namespace saltmarch
