// The land agenda: posting by priority, the run timing, Ask jobs turned into
// town orders, the answers of `job_state`, repeating repairs and casts.

#include "game/scene/computer/land_agenda.hpp"
#include "game/scene/computer/planner.hpp"
#include "game/scene/computer/planner_core.hpp"
#include "game/scene/computer/town_checks.hpp"
#include "game/scene/computer/town_orders.hpp"
#include "tests/game/scene/economy/coast_scene.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace saltmarch {
namespace {

using computer::AskKey;
using computer::Job;

// The key is made of the kind, 7, 0 and no flotilla, and the entry's priority is 7 as well. A test
// that looks an ask up through job_state must repeat these values exactly.
AgendaEntry ask_entry(std::uint32_t kind, std::uint32_t flags, std::optional<ObjectId> town = {}) {
    Job::Ask ask;
    ask.ask = AskKey{kind, 7, 0, std::nullopt};
    ask.flags = flags;
    ask.town = town;
    return AgendaEntry{7, Job{ask}};
}

// A computer player whose one base has Settlement 40 for its town, too poor
// to build anything.
Scene agenda_scene(Side owner = test::greek) {
    // Row 0 is water and rows 1 and 2 are land, so the settlement at (2, 1) stands right at the
    // coast.
    Scene scene = test::coast_scene({"~~~~~~", "::::::", "::::::"});
    test::add_building(scene, ObjectId{40}, 50, {2, 1}, owner);
    Computers computers;
    Computer player;
    player.owner = owner;
    player.bases.push_back(ComputerBase{});
    player.bases[0].site = ObjectId{40};
    player.land.members = {ObjectId{40}};
    computers.players.push_back(player);
    // The scene gets a copy of the finished computers, so later changes have to go through land()
    // and not through the local player.
    scene.computer.computers = computers;
    return scene;
}

// Refers into the scene's own state, so tests can both set up and read the agenda through it. It
// reads the optional computers unchecked and needs a scene made by agenda_scene. A copied scene
// has its own agenda, reached with land(copy).
LandFleet& land(Scene& scene) {
    return scene.computer.computers->players[0].land;
}

std::vector<std::int32_t> prios(const std::vector<AgendaEntry>& queue) {
    std::vector<std::int32_t> out;
    for (const AgendaEntry& e : queue)
        out.push_back(e.prio);
    return out;
}

// Gives the Part jobs in queue order and passes over asks and casts. These are copies taken at the
// moment of the call, so they must be fetched again after each run.
std::vector<OrderStep> part_jobs(const LandFleet& agenda) {
    std::vector<OrderStep> out;
    for (const AgendaEntry& e : agenda.queue)
        if (const auto* p = std::get_if<Job::Part>(&e.job.value)) out.push_back(p->part);
    return out;
}

// Priorities are signed in the entry but ranked as unsigned numbers, highest first. So -1 counts
// as 4294967295 and goes ahead of 32757, while 0 is the lowest there is.
TEST(LandAgenda, PushLandJobComparesUnsigned) {
    struct Row {
        std::string name;
        std::vector<std::int32_t> queue;
        std::int32_t prio;
        std::vector<std::int32_t> expected;
    };
    const std::vector<Row> rows = {
        {"after the equal one", {7, 5, 3}, 5, {7, 5, 5, 3}},
        {"a negative priority ranks first", {32757, 0}, -1, {-1, 32757, 0}},
        {"the lowest goes last", {7, 5}, 0, {7, 5, 0}},
        {"into an empty queue", {}, 3, {3}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<AgendaEntry> queue;
        for (std::int32_t p : row.queue)
            queue.push_back(AgendaEntry{p, Job{Job::Ask{}}});
        // The new entry is a Cast among Asks, so it can be found again even when its priority
        // equals that of an old one.
        AgendaEntry fresh{row.prio, Job{Job::Cast{}}};
        push_land_job(queue, fresh);
        EXPECT_EQ(prios(queue), row.expected);
        const auto at = std::find(queue.begin(), queue.end(), fresh);
        // Of equal priorities the new one comes after the old.
        ASSERT_NE(at, queue.end());
        // The entry behind the new one must have another priority, which puts the new one last
        // among its equals. For 5 pushed into 7, 5, 3 the neighbour behind it is 3.
        EXPECT_TRUE(at + 1 == queue.end() || (at + 1)->prio != row.prio);
    }
}

// With the last run at 100, tick 149 is 49 later and must change nothing, while 150 is due and
// becomes the new last. The state of the ask shows whether a run took place: kind 999 is unknown,
// so a run marks it Failed, and the entry stays in the queue.
TEST(LandAgenda, RunsFiftyTicksAfterTheLast) {
    Scene scene = agenda_scene();
    land(scene).last = 100;
    land(scene).queue.push_back(ask_entry(999, 0));
    run_computer_land(scene, 0, 149);
    EXPECT_EQ(land(scene).last, 100U);
    EXPECT_EQ(std::get<Job::Ask>(land(scene).queue[0].job.value).state, JobState::New);
    run_computer_land(scene, 0, 150);
    EXPECT_EQ(land(scene).last, 150U);
    EXPECT_EQ(std::get<Job::Ask>(land(scene).queue[0].job.value).state, JobState::Failed);
}

// One ask becomes one order whose parts must be carried out in sequence. The first run makes the
// order and marks the ask UnderWay; the next queues the first part as a job of its own.
TEST(LandAgenda, KindTwoMakesSevenPartsOneAfterAnother) {
    Scene scene = agenda_scene();
    land(scene).queue.push_back(ask_entry(2, 136, ObjectId{40}));
    run_computer_land(scene, 0, 50);
    ASSERT_EQ(land(scene).orders.size(), 1U);
    const TownOrder& order = land(scene).orders[0];
    const std::vector<std::uint32_t> types = {57, 55, 58, 56, 50, 58, 60};
    ASSERT_EQ(order.parts.size(), types.size());
    for (std::size_t i = 0; i < types.size(); ++i) {
        SCOPED_TRACE(i);
        const OrderStep& part = order.parts[i];
        // Parts 4 and 5 upgrade something that stands already and the others build. Type 58
        // appears twice for this reason: built as part 2, upgraded as part 5.
        const bool upgrade = i == 4 || i == 5;
        EXPECT_EQ(part.op,
                  upgrade ? PartOp{PartOp::Upgrade{types[i]}} : PartOp{PartOp::Build{types[i]}});
        EXPECT_EQ(part.town, std::optional<ObjectId>{40});
        EXPECT_TRUE(part.once);
    }
    EXPECT_EQ(std::get<Job::Ask>(land(scene).queue[0].job.value).state, JobState::UnderWay);
    // With started set the next run is due much sooner than after 50 ticks, which is why a call at
    // 53, three ticks after the first, already has an effect.
    EXPECT_TRUE(land(scene).started);
    // Only the Port is queued: every later part waits for all before it.
    // The town cannot pay, and a fast run takes no attempt.
    run_computer_land(scene, 0, 53);
    std::vector<OrderStep> jobs = part_jobs(land(scene));
    ASSERT_EQ(jobs.size(), 1U);
    EXPECT_EQ(jobs[0].op, PartOp{PartOp::Build{57}});
    // The job still has all its 20 attempts, since the fast run at 53 spent none.
    EXPECT_EQ(jobs[0].tries, 20U);
    EXPECT_EQ(jobs[0].state, JobState::Running);
    // The order's priority is its Part jobs' with flag 128.
    EXPECT_EQ(land(scene).queue.back().prio, 7);
}

// Unlike kind 2, none of these parts waits for another, so all four are in the queue at once. They
// are the same buildings, in the same order, as the first four parts of kind 2.
TEST(LandAgenda, KindTwoFortyQueuesFourBuildingsAtOnce) {
    Scene scene = agenda_scene();
    land(scene).queue.push_back(ask_entry(240, 0));
    run_computer_land(scene, 0, 50);
    // The first run only turns the ask into an order. A second is needed before its parts appear
    // as jobs.
    run_computer_land(scene, 0, 53);
    std::vector<PartOp> ops;
    for (const OrderStep& part : part_jobs(land(scene)))
        ops.push_back(part.op);
    const std::vector<PartOp> expected = {PartOp{PartOp::Build{57}}, PartOp{PartOp::Build{55}},
                                          PartOp{PartOp::Build{58}}, PartOp{PartOp::Build{56}}};
    EXPECT_EQ(ops, expected);
}

// The study that comes first depends on the owner's nation: 35 for nation 1 and 37 for nation 3.
// Nation 4 has none to offer, so the ask fails in the same run and must leave no order behind.
TEST(LandAgenda, KindOneThirtyFourByNation) {
    struct Row {
        Side owner;
        std::optional<std::uint8_t> first_study;
    };
    for (const Row& row : std::vector<Row>{{{1, 0}, 35}, {{3, 1}, 37}, {{4, 0}, std::nullopt}}) {
        SCOPED_TRACE(row.owner.nation);
        Scene scene = agenda_scene(row.owner);
        land(scene).queue.push_back(ask_entry(134, 0));
        run_computer_land(scene, 0, 50);
        const auto& ask = std::get<Job::Ask>(land(scene).queue[0].job.value);
        if (!row.first_study) {
            EXPECT_EQ(ask.state, JobState::Failed);
            EXPECT_TRUE(land(scene).orders.empty());
            continue;
        }
        ASSERT_EQ(land(scene).orders.size(), 1U);
        EXPECT_EQ(land(scene).orders[0].parts[0].op, PartOp{PartOp::Study{*row.first_study}});
    }
}

// The answers are numbers: 0 for an ask not yet taken up, 3 for a finished one and 5 when nothing
// matches. Reading a finished ask also removes it from the queue, so the same question asked again
// gets 5. A caller has to act on the 3 when it gets it.
TEST(LandAgenda, JobStateAnswersAFinishedAskOnce) {
    std::vector<AgendaEntry> queue = {ask_entry(2, 0), ask_entry(3, 0)};
    std::get<Job::Ask>(queue[1].job.value).state = JobState::Done;
    const AskKey key{3, 7, 0, std::nullopt};
    // Asking without a key matches nothing and gives 5, even though the queue holds entries.
    EXPECT_EQ(job_state(queue, std::nullopt), 5);
    EXPECT_EQ(job_state(queue, AskKey{3, 7, 0, 0}), 5); // the flotilla must match too
    // Asking after an unfinished job leaves it where it is; this entry is the one still in the
    // queue at the end.
    EXPECT_EQ(job_state(queue, AskKey{2, 7, 0, std::nullopt}), 0);
    EXPECT_EQ(job_state(queue, key), 3);
    EXPECT_EQ(job_state(queue, key), 5);
    EXPECT_EQ(queue.size(), 1U);
}

TEST(LandAgenda, ARepairOrderNeverEnds) {
    Scene scene = agenda_scene();
    // Plenty of amber, so the repair is never held up for lack of money.
    scene.sides.amber = 100000;
    // The fort has 40 of 100 hull, so there is damage to mend. The order expected at the end names
    // Settlement 40 as the mender and this fort, 7, as the object to mend.
    Object& fort = test::add_building(scene, ObjectId{7}, 52, {3, 1}, test::greek, Cell{2, 1});
    fort.combat = Combatant{};
    fort.combat->hull = 40.0F;
    fort.combat->max_hull = 100.0F;
    land(scene).queue.push_back(ask_entry(96, 64));
    std::size_t runs = 0;
    std::size_t most = 0;
    for (std::uint32_t t = 50; t < 3000; ++t) {
        const std::uint32_t last = land(scene).last;
        run_computer_land(scene, 0, t);
        // Most ticks pass without a run. A changed last shows that the agenda ran on this one, and
        // counting those gives the upper bound for the jobs below.
        runs += land(scene).last != last ? 1 : 0;
        most = std::max(most, part_jobs(land(scene)).size());
    }
    // The fort is never mended here (no tick applies the orders), so the
    // part stays under way and a new Repair job follows each one that
    // got under way.
    ASSERT_EQ(land(scene).orders.size(), 1U);
    EXPECT_EQ(land(scene).orders[0].parts[0].state, JobState::UnderWay);
    EXPECT_EQ(std::get<Job::Ask>(land(scene).queue[0].job.value).state, JobState::UnderWay);
    EXPECT_GE(most, 2U);
    // A run adds at most one Repair job, so there can be no more of them than there were runs.
    EXPECT_LE(most, runs);
    ASSERT_FALSE(scene.orders.outbox.empty());
    EXPECT_EQ(scene.orders.outbox[0], (Order{Order::TownMend{ObjectId{40}, ObjectId{7}}}));
}

// A refusal for lack of berths is counted on the job. At the 25th the town is sent an order to
// make berths, and the count starts again from 0.
TEST(LandAgenda, EveryTwentyFifthRefusalForBerthsAsksTheTown) {
    Scene scene = agenda_scene();
    scene.sides.amber = 100000;
    scene.sides.fish = 100000;
    // The town is going up: a ship there is refused for lack of berths,
    // while the yard and the other settlement keep the class open.
    test::add_building(scene, ObjectId{41}, 58, {3, 1});
    test::add_building(scene, ObjectId{42}, 50, {0, 2});
    scene.economy.constructions.push_back(test::going_up_at(ObjectId{40}));
    land(scene).queue.push_back(ask_entry(80, 8, ObjectId{40}));
    const Order berths{Order::TownBerths{ObjectId{40}, test::greek}};
    std::optional<std::uint32_t> asked;
    // Each tick is offered and the agenda chooses its own times to run. Refusals are counted on
    // the slow runs, 50 ticks apart, so 25 of them take about 1250 ticks, well inside the 5000.
    // The loop stops at the first request, which keeps the checks below at that very moment.
    for (std::uint32_t t = 50; t < 5000 && !asked; ++t) {
        run_computer_land(scene, 0, t);
        if (std::find(scene.orders.outbox.begin(), scene.orders.outbox.end(), berths) !=
            scene.orders.outbox.end())
            asked = t;
    }
    ASSERT_TRUE(asked);
    const std::vector<OrderStep> jobs = part_jobs(land(scene));
    ASSERT_EQ(jobs.size(), 1U);
    EXPECT_EQ(jobs[0].berths, 0U);
    EXPECT_TRUE(jobs[0].refused);
    // Refusals cost no attempts.
    EXPECT_EQ(jobs[0].tries, 25U);
    // One request in all: the 24 refusals before it sent none.
    EXPECT_EQ(std::count(scene.orders.outbox.begin(), scene.orders.outbox.end(), berths), 1);
}

// A Part job of the base's town for one ship of class 0 for a flotilla, not
// yet asked.
AgendaEntry ship_part_entry(std::uint32_t order) {
    // The order and flotilla numbers are both set to the argument, so several of these jobs differ
    // in whom they work for but ask the town for exactly the same thing.
    Job::Part job;
    job.order = order;
    job.fleet = order;
    job.part.op.value = PartOp::Ship{0};
    job.part.state = JobState::New;
    job.part.tries = 25;
    job.part.town = ObjectId{40};
    return AgendaEntry{7, Job{job}};
}

// Three jobs put the same question to the same town in one run, and each must hear the answer and
// count it for itself. The town's situation changes between the rows, so an answer carried over
// from the run before would show up as a wrong one.
TEST(LandAgenda, PartsAskingAlikeEachGetTheTownsAnswer) {
    Scene scene = agenda_scene();
    // A town going up refuses ships for lack of berths; once up, a poor one
    // for lack of money.
    test::add_building(scene, ObjectId{41}, 58, {3, 1});
    test::add_building(scene, ObjectId{42}, 50, {0, 2});
    for (std::uint32_t k = 0; k < 3; ++k)
        land(scene).queue.push_back(ship_part_entry(k));
    const LandOwner owner{LandOwner::Computer{0}};
    // Asks on a copy of the scene, so finding out the expected answer leaves no trace in the scene
    // under test. The members must come from the copy as well.
    auto fresh_answer = [&](const OrderStep& part) {
        Scene copy = scene;
        return brain_town_orders(copy, owner, land(copy).members, 0, false, std::nullopt, part)
            .code;
    };
    struct Row {
        std::string name;
        bool going_up;
        TownCode answer;
        std::uint32_t berths;
    };
    // Each run is a slow one, which counts a refusal for berths.
    const std::vector<Row> rows = {
        {"too poor", false, TownCode::TooPoor, 0},
        {"no berth", true, TownCode::NoBerth, 1},
        {"no berth again", true, TownCode::NoBerth, 2},
        {"too poor again", false, TownCode::TooPoor, 2},
    };
    std::uint32_t t = 50;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        scene.economy.constructions.clear();
        if (row.going_up) scene.economy.constructions.push_back(test::going_up_at(ObjectId{40}));
        OrderStep asked = part_jobs(land(scene))[0];
        // The jobs start out New and the run makes them Running before it asks. The part used for
        // the comparison has to be in that same state.
        asked.state = JobState::Running;
        ASSERT_EQ(fresh_answer(asked), row.answer);
        run_computer_land(scene, 0, t);
        // Steps of 50 ticks make each run a slow one.
        t += 50;
        // Every part heard the answer a town asked afresh gives, this run's
        // and not an earlier one's.
        const std::vector<OrderStep> parts = part_jobs(land(scene));
        ASSERT_EQ(parts.size(), 3U);
        for (const OrderStep& part : parts) {
            EXPECT_EQ(part.state, JobState::Running);
            EXPECT_EQ(part.refused, row.answer == TownCode::NoBerth);
            // A refusal for lack of money neither adds to the count of berth refusals nor clears
            // it: after two rows without a berth, the last row still expects 2.
            EXPECT_EQ(part.berths, row.berths);
            EXPECT_EQ(part.tries, 25U);
        }
        // The count gets no further than 2, far from the 25 at which the town is asked for berths,
        // so no order goes out.
        EXPECT_TRUE(scene.orders.outbox.empty());
    }
}

TEST(LandAgenda, ACastForAFlotillaWithoutShipsIsDone) {
    Scene scene = agenda_scene();
    // The cast names flotilla 1, so there must be two. The new flotillas have no ships, which
    // leaves nothing to cast for: the job is dropped on its first run although it has 10 tries
    // left.
    scene.computer.computers->players[0].flotillas.resize(2);
    Job::Cast cast;
    cast.ask.kind = 12;
    cast.fleet = 1;
    cast.tries = 10;
    land(scene).queue.push_back(AgendaEntry{32757, Job{cast}});
    run_computer_land(scene, 0, 50);
    EXPECT_TRUE(land(scene).queue.empty());
    EXPECT_TRUE(scene.orders.outbox.empty());
}

// Each slow run that cannot carry out the cast takes one try: from 2 to 1 at tick 50, then to 0 at
// tick 100, where the job leaves the queue.
TEST(LandAgenda, AFailingCastCountsDownOnSlowRunsOnly) {
    Scene scene = agenda_scene();
    Job::Cast cast;
    cast.ask.kind = 6;
    cast.tries = 2;
    land(scene).queue.push_back(AgendaEntry{0, Job{cast}});
    run_computer_land(scene, 0, 50);
    EXPECT_EQ(std::get<Job::Cast>(land(scene).queue[0].job.value).tries, 1U);
    run_computer_land(scene, 0, 100);
    EXPECT_TRUE(land(scene).queue.empty());
}

// The stack is a ring of ten slots, and sp moves on before the value is written. Push 1 goes into
// slot 1, push 9 into slot 9, push 10 wraps to slot 0, and push 11 lands in slot 1 over the oldest
// value. No push is refused. The state follows the newest entry, and step is cleared so that the
// new state begins at its entry.
TEST(PlannerCore, ElevenPushesWrapTheRing) {
    std::vector<Flotilla> flotillas(1);
    flotillas[0].step = true;
    for (std::uint32_t v = 1; v <= 11; ++v)
        push_flotilla_state(flotillas, 0, v);
    EXPECT_EQ(flotillas[0].sp, 1U);
    EXPECT_EQ(flotillas[0].stack[1], 11U);
    EXPECT_EQ(flotillas[0].stack[0], 10U);
    EXPECT_EQ(flotillas[0].state, 11U);
    EXPECT_FALSE(flotillas[0].step);
}

// The expected pick is worked out here by the same rule, on a second generator with the same seed.
// A single weight must not draw; the other cases draw once, even when there is nothing to choose
// from. That matters because one draw more or less shifts all later random choices of the computer
// player.
TEST(PlannerCore, WeightedPick) {
    struct Row {
        std::string name;
        std::vector<std::uint32_t> weights;
        bool draws;
    };
    const std::vector<Row> rows = {
        {"one weight draws nothing", {5}, false},
        {"two weights draw once", {1, 2}, true},
        {"all zero still draws", {0, 0, 0}, true},
        {"none still draws", {}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Computer computer;
        computer.rng = RngState{77};
        const std::size_t pick = weighted_pick(computer, row.weights);
        RngState expected{77};
        if (row.draws) {
            const std::uint32_t r = draw(expected);
            std::uint32_t sum = 0;
            for (std::uint32_t w : row.weights)
                sum += w;
            // The remainder runs from 0 to the sum inclusive, one value more than the weights add
            // up to. For weights 1 and 2 it is 0 to 3: 0 and 1 pick the first, 2 and 3 the second.
            // A sum of 0 gives a remainder of 0 and so the first entry.
            const std::uint32_t limited = r % (sum >= 1 ? sum + 1 : 1);
            std::size_t want = 0;
            std::uint32_t running = 0;
            for (std::size_t i = 0; i < row.weights.size(); ++i) {
                running += row.weights[i];
                if (running >= limited) {
                    want = i;
                    break;
                }
            }
            EXPECT_EQ(pick, want);
        } else {
            EXPECT_EQ(pick, 0U);
        }
        // Equal generators prove the number of draws as well as their use.
        EXPECT_EQ(computer.rng, expected);
        // For an empty list the pick is 0, which is not a valid index, so a caller has to look at
        // the list before using it.
        EXPECT_LE(pick, row.weights.empty() ? 0U : row.weights.size() - 1);
    }
}

TEST(PlannerCore, FleetOrderDone) {
    Scene scene = test::coast_scene({"~~~~~~", "~~~~~~", "~~~~~~"});
    test::add_ship(scene, ObjectId{1}, 4, {0, 0});
    Computer computer;
    computer.owner = test::greek;
    computer.flotillas.resize(1);
    Flotilla& f = computer.flotillas[0];
    // Ship 9 is not in the scene. The check has to pass over it and judge the flotilla by ship 1.
    f.ships = {ObjectId{1}, ObjectId{9}};
    struct Row {
        std::string name;
        FleetOrder order;
        bool done;
    };
    // A Move counts as done when no ship has a route left, not when the goal is reached: ship 1
    // still lies at (0, 0) and not at (3, 1). Gather and Guard do not end by themselves. Found and
    // Treasure without their blocks are still going on, while Dock without its block is over.
    const std::vector<Row> rows = {
        {"none", FleetOrder{FleetOrder::None{}}, true},
        {"gather never", FleetOrder{FleetOrder::Gather{}}, false},
        {"guard never", FleetOrder{FleetOrder::Guard{}}, false},
        {"a move with no route left", FleetOrder{FleetOrder::Move{{3, 1}}}, true},
        {"founding not done", FleetOrder{FleetOrder::Found{}}, false},
        {"treasure still hunted", FleetOrder{FleetOrder::Treasure{}}, false},
        {"dock without a block", FleetOrder{FleetOrder::Dock{}}, true},
        {"an attack on an empty area",
         FleetOrder{FleetOrder::Attack{{CellRect::from_size(3, 0, 2, 2)}}}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        f.order = row.order;
        EXPECT_EQ(fleet_order_done(scene, computer, 0), row.done);
    }
    f.order = FleetOrder{FleetOrder::Move{{3, 1}}};
    // The point (224, 96) is the middle of cell (3, 1), as 3 * 64 + 32 = 224 and 1 * 64 + 32 = 96.
    // One waypoint left on one ship is enough to keep the move going.
    scene.objects[0].ship->path.push_back(Point{224.0F, 96.0F});
    EXPECT_FALSE(fleet_order_done(scene, computer, 0));
    f.order = FleetOrder{FleetOrder::Treasure{}};
    f.treasure = TreasureBlock{};
    f.treasure->status = HuntStatus::NoneFound;
    EXPECT_TRUE(fleet_order_done(scene, computer, 0));
    f.order = FleetOrder{FleetOrder::Found{}};
    f.founding = FoundBlock{};
    f.founding->done = true;
    EXPECT_TRUE(fleet_order_done(scene, computer, 0));
}

// plan_flotilla acts on task 2 and must leave a flotilla with task 3 to others. Comparing the
// whole computer also catches a stray draw or a change to the other flotilla.
TEST(PlannerCore, TheManagerTaskAloneIsPlannedHere) {
    Scene scene = test::coast_scene({"~~~~~~", "~~~~~~", "~~~~~~"});
    Computer computer;
    computer.flotillas.resize(2);
    computer.flotillas[0].task = 3;
    computer.flotillas[1].task = 2;
    const Computer before = computer;
    plan_flotilla(scene, computer, 0, 10);
    EXPECT_EQ(computer, before);
    plan_flotilla(scene, computer, 1, 10);
    EXPECT_EQ(computer.flotillas[1].state, 5U);
    EXPECT_EQ(computer.flotillas[1].p[4], 10);
}

// Without a move order nothing is sent and 0 is returned. With one, each of the two ships gets a
// slot and an order of its own. The slots must be stored back in the flotilla's move order, which
// came in with none.
TEST(PlannerCore, FlotillaPlainMoveKeepsTheNewSlots) {
    Scene scene = test::coast_scene({"~~~~~~", "~~~~~~", "~~~~~~"});
    test::add_ship(scene, ObjectId{1}, 4, {0, 0});
    test::add_ship(scene, ObjectId{2}, 4, {0, 1});
    Computer computer;
    computer.flotillas.resize(1);
    computer.flotillas[0].ships = {ObjectId{1}, ObjectId{2}};
    EXPECT_EQ(flotilla_plain_move(scene, computer, 0), 0U);
    EXPECT_TRUE(scene.orders.outbox.empty());
    computer.flotillas[0].move_order = MoveOrder{{4, 1}, {}, 1};
    const std::size_t sent = flotilla_plain_move(scene, computer, 0);
    EXPECT_EQ(sent, 2U);
    EXPECT_EQ(computer.flotillas[0].move_order->slots.size(), 2U);
    EXPECT_EQ(scene.orders.outbox.size(), sent);
}

// Each refusal has a single cause. The merchants are tried on the area that does hold an enemy, so
// the 1 is due to the ships alone; the fleet with a fire ship is tried on an empty area, so the 10
// is due to the area alone. Together, fighter and target give 500 with 0. Id 99 stands in both
// lists without an object and must be passed over.
TEST(PlannerCore, AttackOrderStatus) {
    Scene scene = test::coast_scene({"~~~~~~", "~~~~~~", "~~~~~~"});
    // A merchant does not fight; a fire ship fights without weapons.
    test::add_ship(scene, ObjectId{1}, 1, {0, 0});
    test::add_ship(scene, ObjectId{2}, 8, {1, 0});
    test::add_ship(scene, ObjectId{3}, 4, {5, 2}, test::persian);
    // Covers the cells 4 to 5 by 1 to 2, so the enemy at (5, 2) lies on its last cell and still
    // counts as inside.
    const CellRect around_enemy = CellRect::from_size(4, 1, 2, 2);
    const CellRect empty = CellRect::from_size(0, 1, 2, 2);
    const std::vector<ObjectId> merchants = {ObjectId{1}, ObjectId{99}};
    const std::vector<ObjectId> fleet = {ObjectId{99}, ObjectId{1}, ObjectId{2}};
    EXPECT_EQ(attack_order_status(scene, merchants, test::greek, std::nullopt, around_enemy),
              (TaskStatus{501, 1}));
    EXPECT_EQ(attack_order_status(scene, fleet, test::greek, std::nullopt, empty),
              (TaskStatus{501, 10}));
    const std::array<std::uint32_t, 3> all{0xFFFFFFFFU, 0xFFFFFFFFU, 0};
    EXPECT_EQ(attack_order_status(scene, fleet, test::greek, all, around_enemy),
              (TaskStatus{500, 0}));
}

} // namespace
} // namespace saltmarch
