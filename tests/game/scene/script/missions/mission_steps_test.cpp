// The step tables of miss005 to miss007 and miss013 against the missions'
// own tables, and the machines the missions share: for a state of a step,
// the action's tag, the states it can lead to and its timeout. "Any other
// state" rows are asked with state 99.

#include "game/scene/script/missions/missions.hpp"
#include "game/scene/script/missions/steps.hpp"
#include "game/scene/script/missions/yards.hpp"
#include "game/scene/script/registry.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <type_traits>
#include <variant>

namespace saltmarch {
namespace {

// What a table row can be held against: the tag, the states an action names and its timeout.
// summary() fills it from an action and check() compares it field by field, so a mismatch shows
// which of the three is wrong.
struct Summary {
    std::uint32_t tag = 0;
    // A set, so the order of the fields and repeated states drop out. A move whose arrived and
    // failed states are both 15 gives {15}, and the row {1, 13, 16, {15}, 750} therefore also
    // proves that no other state is named.
    std::set<std::uint32_t> next;
    std::uint32_t timeout = 0;
};

// The generic lambda reads the same member from whichever kind of trigger is held, so a new kind
// has to carry a next state as well or this stops compiling.
void add_triggers(const Triggers& triggers, std::set<std::uint32_t>& next) {
    for (const StepTrigger& t : triggers)
        std::visit([&](const auto& x) { next.insert(x.next); }, t.value);
}

// Visits the held action and gathers its exits by kind. Kinds with several exits or a timeout have
// a branch of their own; the rest fall to the last test and keep timeout 0.
Summary summary(const StepAction& action) {
    Summary s{action_tag(action), {}, 0};
    std::visit(
        [&](const auto& a) {
            using A = std::decay_t<decltype(a)>;
            // The chain has to be if constexpr: the kinds have different fields, and the branches
            // not taken are left out for each kind, so a.lost need not exist in a Wait.
            if constexpr (std::is_same_v<A, StepAction::Attack>) {
                add_triggers(a.triggers, s.next);
                s.next.insert({a.done, a.lost});
                s.timeout = a.timeout;
            } else if constexpr (std::is_same_v<A, StepAction::Found>) {
                s.next.insert({a.done, a.fail});
                s.timeout = a.timeout;
            } else if constexpr (std::is_same_v<A, StepAction::Treasure>) {
                s.next.insert({a.done, a.fail});
                s.timeout = a.timeout;
            } else if constexpr (std::is_same_v<A, StepAction::Wait>) {
                s.next.insert(a.next);
                s.timeout = a.ticks;
            } else if constexpr (std::is_same_v<A, StepAction::Watch>) {
                add_triggers(a.triggers, s.next);
                s.next.insert(a.next);
                s.timeout = a.ticks;
            } else if constexpr (std::is_same_v<A, StepAction::MoveTo>) {
                add_triggers(a.triggers, s.next);
                s.next.insert({a.arrived, a.failed});
                s.timeout = a.timeout;
            } else if constexpr (std::is_same_v<A, StepAction::Gather>) {
                add_triggers(a.triggers, s.next);
                s.next.insert(a.next);
                s.timeout = a.timeout;
            } else if constexpr (std::is_same_v<A, StepAction::Patrol>) {
                add_triggers(a.triggers, s.next);
                s.next.insert(a.lost);
                // With timeout 0 the timed_out state cannot be reached, so it stays out of the set
                // even when filled in. The shared patrol below holds 10 there with timeout 0, so
                // the 10 in its row comes from another field.
                if (a.timeout != 0) s.next.insert(a.timed_out);
                s.timeout = a.timeout;
            } else if constexpr (std::is_same_v<A, StepAction::Decide> ||
                                 std::is_same_v<A, StepAction::Branch>) {
                // Their states are their closures'.
            } else if constexpr (requires { a.next; }) {
                // Takes any remaining kind that has a next state, such as Goto or WaitVar. A kind
                // with further exits needs a branch above this one, or the set would lack them.
                s.next.insert(a.next);
            }
        },
        action.value);
    return s;
}

struct Row {
    // The index into script.steps, not the step's order within its group. It has to be below the
    // step count handed to check().
    std::size_t step;
    std::uint32_t state;
    std::uint32_t tag;
    std::set<std::uint32_t> next;
    std::uint32_t timeout;
};

void check(const MissionScript& script, std::size_t steps, const std::vector<Row>& rows) {
    // Asserted before the loop because the rows index the steps without a bounds check. A failure
    // leaves check() alone, and the calling test goes on after it.
    ASSERT_EQ(script.steps.size(), steps);
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "step " << row.step << " state " << row.state);
        // Asks the step function directly, with no scene and no runner, so the rows of a table may
        // stand in any order.
        const Summary s = summary(script.steps[row.step].step(row.state));
        EXPECT_EQ(s.tag, row.tag);
        EXPECT_EQ(s.next, row.next);
        EXPECT_EQ(s.timeout, row.timeout);
    }
}

// The tags of Decide and Branch, which registry_test.cpp pins too. Their rows have an empty set
// and timeout 0, since summary() does not run closures or follow the branches.
constexpr std::uint32_t decide = 23;
constexpr std::uint32_t branch = 24;
constexpr std::uint32_t prev = previous_state;

// The shared machines with parameters no mission uses, so that a parameter
// landing in the wrong field shows.
TEST(MissionSteps, SharedMachinesPutEachParameterInItsPlace) {
    using namespace missions;
    const CellRect a = CellRect::from_size(1, 2, 3, 4);
    const CellRect b = CellRect::from_size(5, 6, 7, 8);
    MissionScript s{};
    // The values are all told apart by where they come out. For the gatherer, 6000 is the timeout
    // of state 5, 1250 that of the move in state 15, 20 the state after that move and 1500 the
    // wait in state 20. The merchant's 2500 is its wait in states 9 and 99, while its 4500 and 750
    // are the machine's own.
    s.steps = {
        {{}, gatherer_steps({a, 1, 6000, {7, 8}, 1500, 20, 1250}), {}, 0, 0},
        {{}, merchant_steps({a, 0, b, 1, {9, 10}, 2500, Targets::WarshipsOnly}), {}, 0, 1},
        {{},
         patrol_steps(
             {{{1, 1, 500}, {2, 2, 750}}, {human_in(b, 20), attacked_by_human(375, 30)}, 10}),
         {},
         0,
         2},
        {{}, guard_steps({b, {3, 4}}), {}, 0, 3}};
    // Unlisted states fall back to one action per machine: the gatherer's state 99 answers the
    // same 1500 tick wait to state 5 as its state 20.
    check(s, 4,
          {{0, 0, 6, {5}, 0},
           {0, 5, 17, {15}, 6000},
           {0, 15, 16, {20}, 1250},
           {0, 20, 11, {5}, 1500},
           {0, 99, 11, {5}, 1500},
           {1, 5, 17, {7}, 4500},
           {1, 7, 16, {9}, 750},
           {1, 9, 11, {11}, 2500},
           {1, 11, 17, {13}, 4500},
           {1, 13, 16, {15}, 750},
           {1, 99, 11, {0}, 2500},
           {2, 0, 6, {5}, 0},
           {2, 5, 18, {10, 20, 30}, 0},
           {2, 20, 0, {0}, 1500},
           {2, 99, 2, {0}, 375},
           {3, 0, 6, {5}, 0},
           {3, 5, 16, {0, 20, 30}, 750},
           {3, 20, 0, {0}, 1500},
           {3, 99, 2, {0}, 250}});

    // Rectangles, flags and cells are not part of a Summary, so they are read from the actions.
    // std::get throws when the state answers another kind, which fails the test.
    const auto gather = std::get<StepAction::Gather>(s.steps[0].step(5).value);
    EXPECT_EQ(gather.rect, a);
    EXPECT_EQ(gather.flag, 1U);
    const auto home = std::get<StepAction::MoveTo>(s.steps[0].step(15).value);
    EXPECT_EQ((Cell{home.x, home.y}), (Cell{7, 8}));
    // The tolerance is not among the parameters but fixed by the machine: 2 for the gatherer and
    // the patrol, 1 for the merchant and the guard.
    EXPECT_EQ(home.tolerance, 2U);

    // The merchant's state 0 has no row above. WarshipsOnly has to narrow the ship classes and
    // leave the players unrestricted.
    const auto only = std::get<StepAction::TargetOnly>(s.steps[1].step(0).value);
    EXPECT_EQ(only.classes, warship_classes);
    EXPECT_EQ(only.players, all_players);
    // The two trips differ in both rectangle and flag, so a machine that used the first pair twice
    // or swapped them would fail here.
    for (const auto& [state, rect, flag] :
         {std::tuple{5U, a, std::uint8_t{0}}, std::tuple{11U, b, std::uint8_t{1}}}) {
        const auto trip = std::get<StepAction::Gather>(s.steps[1].step(state).value);
        EXPECT_EQ(trip.rect, rect);
        EXPECT_EQ(trip.flag, flag);
    }
    for (const std::uint32_t state : {7U, 13U}) {
        const auto back = std::get<StepAction::MoveTo>(s.steps[1].step(state).value);
        EXPECT_EQ((Cell{back.x, back.y}), (Cell{9, 10}));
        EXPECT_EQ(back.tolerance, 1U);
    }

    const auto round = std::get<StepAction::Patrol>(s.steps[2].step(5).value);
    // Asserted because the second point is indexed next; its pause of 750 shows that the points
    // keep their order.
    ASSERT_EQ(round.points.size(), 2U);
    EXPECT_EQ(round.points[1].pause, 750U);
    EXPECT_EQ(round.tolerance, 2U);
    EXPECT_EQ(round.timed_out, 10U);
    const auto post = std::get<StepAction::MoveTo>(s.steps[3].step(5).value);
    EXPECT_EQ((Cell{post.x, post.y}), (Cell{3, 4}));
    EXPECT_EQ(post.tolerance, 1U);
    EXPECT_TRUE(script_faults(s).empty());
}

TEST(MissionSteps, Miss005) {
    const MissionScript& s = miss005_script();
    // The rows are samples, not the whole step: step 9 has none, and a state without a row is not
    // pinned. In {1, 50, 5, {0}, 4500} the tag is an attack on a computed zone, and winning and
    // losing both lead to 0.
    check(s, 12,
          {{0, 0, 21, {11}, 0},
           {0, 11, 12, {12}, 0},
           {0, 99, decide, {}, 0},
           {1, 0, 6, {5}, 0},
           {1, 5, branch, {}, 0},
           {1, 6, 16, {0, 20}, 0},
           {1, 7, 14, {0, 20}, 7500},
           {1, 20, 0, {0}, 1500},
           {1, 50, 5, {0}, 4500},
           {2, 5, 17, {7}, 4500},
           {2, 7, 16, {9}, 750},
           {2, 11, 17, {13}, 4500},
           {2, 99, 11, {0}, 3000},
           {3, 0, decide, {}, 0},
           {3, 6, 18, {5, 20, 30, 40}, 0},
           {3, 30, 2, {0}, 375},
           {3, 60, 5, {0, 20}, 6000},
           {4, 1, 20, {11}, 0},
           {4, 11, 11, {12}, 1250},
           {4, 99, 22, {0}, 0},
           {5, 5, 17, {15}, 4500},
           {6, 5, 17, {15}, 6000},
           {6, 99, 11, {5}, 1500},
           {7, 5, 18, {0, 20, 30, 40}, 4500},
           {8, 30, 1, {0}, 1500},
           {8, 99, 0, {0, 20, 30, 40}, 1500},
           {10, 5, 18, {0, 20, 25}, 0},
           {10, 20, decide, {}, 0},
           {11, 20, 0, {0}, 3000},
           {10, 31, 1, {0, 20}, 3000},
           {10, 38, 0, {20, 50}, 6000},
           {10, 45, 9, {50}, 3000},
           {11, 60, 18, {0, 70, 80}, 0},
           {11, 70, 0, {50}, 3000},
           {10, 86, 0, {0, 50, 70}, 6000},
           {11, 91, 1, {0, 50, 70}, 6000},
           {10, 99, 6, {0}, 0}});
}

TEST(MissionSteps, Miss006) {
    const MissionScript& s = miss006_script();
    // The pair is a group and an order, as the runner matches it, and not an index into the steps.
    EXPECT_EQ(s.skip, (std::vector<std::pair<std::uint8_t, std::uint8_t>>{{1, 6}}));
    // Steps 4 and 12 answer state 11 alike but for the wait, 500 against 750, so a step in the
    // wrong place shows. In {1, 20, 0, {prev}, 1500} the attack returns to the interrupted state
    // whether it is won or lost.
    check(
        s, 20,
        {{0, 0, 21, {11}, 0},         {1, 20, 0, {prev}, 1500},       {1, 99, 18, {5, 20}, 0},
         {2, 7, 16, {9}, 750},        {2, 9, 11, {11}, 3000},         {2, 99, 11, {0}, 3000},
         {3, 5, branch, {}, 0},       {3, 6, 18, {5, 20, 30, 40}, 0}, {3, 70, 0, {0, 20}, 6000},
         {3, 90, 1, {0, 20}, 6000},   {4, 11, 11, {12}, 500},         {12, 11, 11, {12}, 750},
         {5, 15, 16, {17}, 750},      {14, 5, 17, {15}, 4500},        {7, 5, 18, {0, 20, 30}, 4500},
         {7, 30, 2, {0}, 375},        {7, 99, 0, {0, 20, 30}, 1500},  {8, 2, 16, {0, 20}, 0},
         {8, 6, 18, {0, 20, 25}, 0},  {8, 38, 0, {0, 20}, 6000},      {8, 40, 1, {0, 20}, 6000},
         {10, 99, decide, {}, 0},     {15, 5, 18, {0, 20}, 4500},     {15, 99, 0, {0, 20}, 1500},
         {16, 6, 18, {0, 25, 30}, 0}, {16, 40, 1, {0, 20}, 4500},     {18, 5, 18, {0, 20}, 4500},
         {19, 5, 14, {5, 20}, 3000},  {19, 99, 0, {0}, 1500}});
}

TEST(MissionSteps, Miss007) {
    const MissionScript& s = miss007_script();
    EXPECT_TRUE(s.skip.empty());
    EXPECT_EQ(s.steps[0].areas.size(), 7U);
    // Without needs the runner has no missing ship classes to file requests for, so fleets of this
    // mission ask for no ships.
    for (const ScriptStep& step : s.steps)
        EXPECT_TRUE(step.needs.empty());
    // The WaitTimer row {12, 11, 13, {12}, 0} shows timeout 0 because its span comes from a
    // closure, which summary() does not call. In {11, 15, 10, {5, 20}, 0} the two states are the
    // treasure's done and fail.
    check(s, 19,
          {{0, 7, 11, {0}, 1500},
           {1, 0, decide, {}, 0},
           {3, 12, 12, {13}, 0},
           {5, 99, decide, {}, 0},
           {6, 1, 6, {5}, 0},
           {6, 5, 18, {0, 10, 15, 50}, 0},
           {6, 20, 0, {0, 15, 50}, 10500},
           {7, 25, 0, {0, 15, 50}, 6000},
           {8, 15, 0, {0}, 1500},
           {9, 31, 12, {32}, 0},
           {10, 99, 2, {0}, 375},
           {11, 5, 1, {10}, 1500},
           {11, 15, 10, {5, 20}, 0},
           {11, 25, 0, {15}, 6000},
           {11, 99, 1, {0}, 1500},
           {12, 0, 20, {11}, 0},
           {12, 11, 13, {12}, 0},
           {13, 15, 16, {20}, 750},
           {14, 5, 17, {15}, 15000},
           {14, 15, 16, {20}, 750},
           {14, 99, 11, {5}, 750},
           {15, 5, 18, {0, 20, 30, 50}, 4500},
           {16, 20, 0, {0, 20, 30, 50}, 6000},
           {17, 5, 18, {0, 10, 20, 30, 50}, 0},
           {17, 40, 0, {0, 20, 30, 50}, 6000},
           {17, 30, 0, {0}, 1500}});
}

TEST(MissionSteps, Miss013) {
    const MissionScript& s = miss013_script();
    EXPECT_TRUE(s.skip.empty());
    for (const ScriptStep& step : s.steps)
        EXPECT_TRUE(step.needs.empty());
    // State 105 is a real state of steps 3, 15 and 16, so 99 is not beyond all states in use; a
    // script that gives 99 a meaning needs another number for these rows. Steps 12 and 13 stand
    // between 6 and 7, next to the steps they resemble.
    check(s, 19,
          {{0, 0, decide, {}, 0},
           {0, 11, 12, {12}, 0},
           {0, 99, decide, {}, 0},
           {1, 0, 6, {5}, 0},
           {1, 5, 16, {0, 20, 30}, 750},
           {1, 20, 0, {0}, 1500},
           {1, 99, 2, {0}, 250},
           {2, 5, 17, {7}, 4500},
           {2, 7, 16, {9}, 750},
           {2, 9, 11, {11}, 3000},
           {2, 11, 17, {13}, 4500},
           {2, 13, 16, {15}, 750},
           {2, 99, 11, {0}, 3000},
           {3, 0, decide, {}, 0},
           {3, 6, 18, {10, 20, 30}, prev},
           {3, 15, 0, {0, 20}, 6000},
           {3, 105, 16, {0, 20, 30}, 0},
           {3, 99, 2, {0}, 250},
           {4, 0, decide, {}, 0},
           {4, 11, 11, {12}, 500},
           {5, 5, 17, {15}, 4500},
           {6, 15, 16, {17}, 750},
           {6, 99, 11, {5}, 1500},
           {12, 5, 17, {15}, 6000},
           {13, 99, 11, {5}, 3000},
           {7, 0, 6, {5}, 0},
           {7, 5, 16, {0, 20, 30}, 750},
           {7, 25, 16, {20, 30, 35}, 750},
           {7, 35, decide, {}, 0},
           {7, 36, 0, {0, 20}, 4500},
           {7, 99, 2, {0}, 375},
           {8, 5, 18, {10, 20, 21, 22, 30}, prev},
           {8, 21, decide, {}, 0},
           {8, 22, 1, {0}, 1500},
           {8, 35, 0, {0, 20}, 4500},
           {8, 30, 2, {prev}, 375},
           {10, 99, decide, {}, 0},
           {14, 0, decide, {}, 0},
           {14, 5, 18, {0, 20, 30}, prev},
           {14, 99, 2, {0}, 375},
           {15, 6, 18, {10, 20, 30}, prev},
           {15, 25, 0, {0, 20}, 4500},
           {15, 55, 0, {0}, 1500},
           {15, 105, 16, {0, 20, 30}, 0},
           {15, 30, 2, {0}, 375},
           {16, 6, 14, {0, 20, 30}, 750},
           {16, 8, 18, {10, 20, 30}, prev},
           {16, 10, decide, {}, 0},
           {16, 25, 1, {0, 20}, 4500},
           {16, 55, 0, {0}, 1500},
           {16, 105, 16, {6, 20, 30}, 0},
           {18, 15, decide, {}, 0}});
}

} // namespace
} // namespace saltmarch
