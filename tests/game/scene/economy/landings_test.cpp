// The tick's landing work stepped directly: founding parties, amber carried
// aboard and goods carried ashore (by the tick's gathering step, which does
// both); and the founded building itself, made with the synthetic world's
// data.

#include "game/assets/game_data.hpp"
#include "game/scene/combat/phases.hpp"
#include "game/scene/economy/founding.hpp"
#include "game/scene/economy/phases.hpp"
#include "game/scene/economy/shore_work.hpp"
#include "game/scene/movement/phases.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene_tick.hpp"
#include "game/scene/sprites.hpp"
#include "tests/game/scene/economy/coast_scene.hpp"
#include "tests/support/build_kind.hpp"
#include "tests/support/computer_match.hpp"
#include "tests/support/world/synthetic_game.hpp"

#include <gtest/gtest.h>

namespace saltmarch {
namespace {

using test::add_building;
using test::add_port;
using test::add_ship;
using test::greek;

class Landings : public ::testing::Test {
protected:
    static void SetUpTestSuite() { game = new test::SyntheticGame(); }
    static void TearDownTestSuite() {
        delete game;
        game = nullptr;
    }
    // With the table of the world's looks that a built scene holds: the
    // founding reads its town's pictures from it.
    Scene shore() {
        Scene scene = test::coast_scene(
            {"~~~~~~~~", "~~~~~~~~", "nnnnnnnn", "::::::::", "::::::::", "::::::::"});
        scene.sprites.loaded = load_tick_animations(game->data, sprites);
        return scene;
    }
    static test::SyntheticGame* game;
    SpriteTables sprites;
};

test::SyntheticGame* Landings::game = nullptr;

Party party_to(Cell site, std::vector<PathStep> route, std::uint32_t class_id = 50) {
    Party p;
    p.owner = greek;
    p.class_id = class_id;
    p.site = site;
    p.route = std::move(route);
    p.point = {p.route.front().x, p.route.front().y};
    p.from = p.point;
    p.to = p.point;
    return p;
}

// An amber bank of `remaining` on the cell, id 20.
void add_amber(Scene& scene, Cell cell, float remaining) {
    Object amber;
    amber.id = ObjectId{20};
    amber.kind.value = ObjectKind::Amber{};
    amber.record.fields.assign(10, 0);
    amber.record.fields[6] = static_cast<std::uint32_t>(cell.x);
    amber.record.fields[7] = static_cast<std::uint32_t>(cell.y);
    amber.deposit = Deposit{Resource::Amber, remaining, 0, 0.0F};
    scene.objects.push_back(amber);
}

TEST_F(Landings, APartyFoundsAtItsSiteOrAtTheEndOfItsRoute) {
    Scene scene = shore();
    scene.sides.amber = 450;
    add_ship(scene, ObjectId{7}, 1, {1, 1});
    // The walk ends short of the site: the founding still happens there.
    scene.combat.parties.push_back(party_to({3, 3}, {{100, 100, 6}, {110, 150, 6}}));
    walk_parties(scene, game->data, sprites);
    ASSERT_EQ(scene.combat.parties.size(), 1U);
    EXPECT_EQ(scene.combat.parties[0].entry, 1U);
    walk_parties(scene, game->data, sprites);
    EXPECT_TRUE(scene.combat.parties.empty());
    const Object* town = nullptr;
    for (const Object& o : scene.objects)
        if (std::holds_alternative<ObjectKind::Building>(o.kind.value)) town = &o;
    ASSERT_NE(town, nullptr);
    EXPECT_EQ(town->id, ObjectId{8U});
    EXPECT_EQ(town->cell, Cell(3, 3));
    EXPECT_EQ(town->owner, greek);
    EXPECT_EQ(scene.sides.amber, 50U);
    ASSERT_EQ(scene.economy.constructions.size(), 1U);
    EXPECT_EQ(scene.economy.constructions[0].site, ObjectId{8U});
}

TEST_F(Landings, FoundingPaysOrIsFreeAndNeedsAFreeCell) {
    struct Row {
        const char* name;
        Side side;
        std::uint32_t amber;
        bool founded;
        std::uint32_t left;
    };
    const Row rows[] = {
        {"399 is too little", greek, 399, false, 399},
        {"400 is enough", greek, 400, true, 0},
        {"an unseated side founds free", {2, 1}, 0, true, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Scene scene = shore();
        if (row.side == greek) scene.sides.amber = row.amber;
        add_building(scene, ObjectId{40}, 55, {7, 5});
        complete_founding(scene, {0, no_object, row.side, {3, 3}, 50}, game->data, sprites);
        EXPECT_EQ(scene.objects.size(), row.founded ? 2U : 1U);
        if (row.side == greek) {
            EXPECT_EQ(scene.sides.amber, row.left);
        }
        if (row.founded) {
            EXPECT_EQ(object_by_id(scene.objects, ObjectId{41})->owner, row.side);
        }
    }
    Scene taken = shore();
    taken.sides.amber = 1000;
    add_ship(taken, ObjectId{3}, 1, {3, 3});
    complete_founding(taken, {0, no_object, greek, {3, 3}, 50}, game->data, sprites);
    EXPECT_EQ(taken.objects.size(), 1U);
    EXPECT_EQ(taken.sides.amber, 1000U);
}

TEST_F(Landings, AnUnseatedFortIsArmedAndPaysForEveryListedItem) {
    Scene scene = shore();
    const Side wild{2, 1};
    scene.sides.purses[wild] = {1000, 1000};
    complete_founding(scene, {0, no_object, wild, {3, 2}, 52}, game->data, sprites);
    ASSERT_EQ(scene.objects.size(), 1U);
    const Object& fort = scene.objects[0];
    ASSERT_TRUE(fort.combat);
    EXPECT_EQ(fort.combat->weapons, (std::vector<std::uint8_t>{4, 5, 6}));
    // 600 for the fort, 50 + 50 + 70 for its arms.
    EXPECT_EQ(scene.sides.purses[wild], (Purse{1000 - 600 - 170, 1000}));
}

TEST_F(Landings, AFoundingShipOnItsBerthLandsItsParty) {
    Scene scene = shore();
    add_ship(scene, ObjectId{5}, 1, {3, 1});
    scene.objects[0].ship->task = Task{Task::Found{3, 3, 50, {3, 1}, {3, 2}}};
    land_founders(scene, game->data, sprites);
    const Ship& s = *scene.objects[0].ship;
    ASSERT_TRUE(s.landing);
    EXPECT_EQ(s.landing->state, LandingState::Turning);
    EXPECT_EQ(s.landing->walk_dir, 6);
    EXPECT_EQ(s.landing->back, -1);
    // Turn, furl in four steps of three ticks, plank, porters (23 steps).
    std::uint32_t steps = 0;
    while (scene.objects[0].ship->landing &&
           scene.objects[0].ship->landing->state != LandingState::PlankIn && steps < 200) {
        land_founders(scene, game->data, sprites);
        ++steps;
    }
    ASSERT_TRUE(scene.objects[0].ship->landing);
    EXPECT_EQ(scene.objects[0].ship->experience, 200);
    EXPECT_EQ(scene.objects[0].ship->furl, 3.5F);
    // A site that has become unsuitable ends the founding on the berth.
    Scene spoiled = shore();
    add_ship(spoiled, ObjectId{5}, 1, {3, 1});
    add_building(spoiled, ObjectId{6}, 55, {3, 3});
    spoiled.objects[0].ship->task = Task{Task::Found{3, 3, 50, {3, 1}, {3, 2}}};
    land_founders(spoiled, game->data, sprites);
    EXPECT_FALSE(spoiled.objects[0].ship->task);
}

TEST_F(Landings, AmberTripsFillTheHoldAndEmptyTheDeposit) {
    struct Row {
        const char* name;
        std::uint8_t kind;
        Side owner;
        float remaining;
        float cargo;
        bool deposit_left;
    };
    const Row rows[] = {
        {"a merchant takes 100", 1, greek, 500.0F, 100.0F, true},
        {"a barbarian boat takes a third", 0, {4, 0}, 500.0F, 33.0F, true},
        {"the last 50", 1, greek, 50.0F, 50.0F, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Scene scene = shore();
        add_amber(scene, {4, 2}, row.remaining);
        Object& s = add_ship(scene, ObjectId{5}, row.kind, {4, 1}, row.owner);
        s.ship->task = Task{Task::Gather{ObjectId{20}, GatherPhase{GatherPhase::Collecting{}}}};
        s.ship->gathered = Gathered{Resource::Amber, {4, 2}, CellRect::from_corners(2, 0, 7, 5)};
        Landing l;
        l.state = LandingState::TakingLoad;
        s.ship->landing = l;
        step_amber_gathering_and_unloading(scene, game->data, sprites);
        const Object* ship = object_by_id(scene.objects, ObjectId{5});
        EXPECT_EQ(ship->ship->landing->state, LandingState::Porters);
        EXPECT_EQ(object_by_id(scene.objects, ObjectId{20}) != nullptr, row.deposit_left);
        // No crew frames in this world: the load comes aboard at the next step.
        step_amber_gathering_and_unloading(scene, game->data, sprites);
        ship = object_by_id(scene.objects, ObjectId{5});
        EXPECT_EQ(ship->ship->cargo, row.cargo);
        EXPECT_EQ(ship->ship->cargo_kind, Resource::Amber);
    }
}

// The gathering sends on only the ships bound for amber or at an amber bank
// that hunt nothing; a fish gatherer, a hunter and a ship on its way to port
// are left to the other steps.
TEST_F(Landings, OnlyAmberBoundShipsWithoutAHuntSailForTheBank) {
    Scene scene = shore();
    add_amber(scene, {4, 2}, 500.0F);
    struct Row {
        const char* what;
        Cell at;
        GatherPhase phase;
        Resource resource;
        bool hunts;
        bool sails;
    };
    const Row rows[] = {
        {"on its way to amber", {7, 0}, {GatherPhase::ToDeposit{}}, Resource::Amber, false, true},
        {"at the bank, not landed",
         {6, 0},
         {GatherPhase::Collecting{}},
         Resource::Amber,
         false,
         true},
        {"bound for fish", {0, 0}, {GatherPhase::ToDeposit{}}, Resource::Fish, false, false},
        {"hunting", {1, 0}, {GatherPhase::Collecting{}}, Resource::Amber, true, false},
        {"on its way to port",
         {2, 0},
         {GatherPhase::ToPort{ObjectId{30}}},
         Resource::Amber,
         false,
         false},
    };
    std::uint32_t id = 5;
    for (const Row& row : rows) {
        Object& s = add_ship(scene, ObjectId{id++}, 1, row.at);
        s.ship->task = Task{Task::Gather{ObjectId{20}, row.phase}};
        s.ship->gathered = Gathered{row.resource, {4, 2}, CellRect::from_corners(2, 0, 7, 5)};
        if (row.hunts) s.ship->hunt = Hunt{};
    }
    step_amber_gathering_and_unloading(scene, game->data, sprites);
    id = 5;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const Object* s = object_by_id(scene.objects, ObjectId{id++});
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(!s->ship->path.empty(), row.sails);
        if (row.sails) {
            EXPECT_EQ(s->ship->path.back(), (Point{4 * 64 + 32, 1 * 64 + 32}));
        }
        EXPECT_TRUE(s->ship->task);
    }
}

TEST_F(Landings, GoodsAshoreThenTheShipSlidesOffAndStepsAside) {
    Scene scene = shore();
    add_port(scene, ObjectId{30}, {2, 2}, 2);
    Object& s = add_ship(scene, ObjectId{5}, 1, {2, 1});
    s.ship->task = Task{Task::Gather{no_object, GatherPhase{GatherPhase::Unloading{ObjectId{30}}}}};
    Landing l;
    l.state = LandingState::CarryingAshore;
    l.dock = ObjectId{30};
    s.ship->landing = l;
    scene.economy.occupants.push_back({ObjectId{30}, ObjectId{5}});
    scene.groups.human_groups.push_back(HumanGroup{.serial = 1, .ships = {ObjectId{5}}});
    scene.groups.human_groups[0].plain_move.emplace();
    std::vector<std::optional<LandingState>> states;
    for (int i = 0; i < 4 && object_by_id(scene.objects, ObjectId{5})->ship->landing; ++i) {
        step_amber_gathering_and_unloading(scene, game->data, sprites);
        const auto& landing = object_by_id(scene.objects, ObjectId{5})->ship->landing;
        states.push_back(landing ? std::optional{landing->state} : std::nullopt);
    }
    EXPECT_EQ(states,
              (std::vector<std::optional<LandingState>>{
                  LandingState::ShorePlankIn, LandingState::PortSlidingBack, std::nullopt}));
    const Ship& after = *object_by_id(scene.objects, ObjectId{5})->ship;
    EXPECT_FALSE(after.task);
    EXPECT_TRUE(scene.economy.occupants.empty());
    const auto& notices = scene.groups.human_groups[0].plain_move->notices;
    ASSERT_EQ(notices.size(), 2U);
    EXPECT_EQ(notices[0].code, 319U);
    EXPECT_EQ(notices[1].code, 313U);
}

// The founders' walk lists the gatherers' ships for the gathering step.
// Over steps in which a founder lands its party while an amber gatherer
// takes a whole bank aboard, which leaves the list, and a gatherer at its
// port carries its goods ashore, the two phases leave the ships as the
// founders' step, the parties' walk and a gathering step that lists its
// ships anew do.
TEST_F(Landings, TheFoundersWalkListsTheShipsTheGatheringStepWould) {
    const auto build = [&] {
        Scene scene = shore();
        scene.sides.amber = 1000;
        add_amber(scene, {6, 2}, 500.0F);
        add_port(scene, ObjectId{30}, {1, 2}, 2);
        Object& founder = add_ship(scene, ObjectId{5}, 1, {3, 1});
        founder.ship->task = Task{Task::Found{3, 3, 50, {3, 1}, {3, 2}}};
        Object& gatherer = add_ship(scene, ObjectId{6}, 1, {6, 1});
        gatherer.ship->task =
            Task{Task::Gather{ObjectId{20}, GatherPhase{GatherPhase::Collecting{}}}};
        gatherer.ship->gathered =
            Gathered{Resource::Amber, {6, 2}, CellRect::from_corners(4, 0, 8, 5)};
        gatherer.ship->landing = Landing{.state = LandingState::TakingLoad};
        Object& unloader = add_ship(scene, ObjectId{7}, 1, {1, 1});
        unloader.ship->task =
            Task{Task::Gather{no_object, GatherPhase{GatherPhase::Unloading{ObjectId{30}}}}};
        unloader.ship->cargo = 200.0F;
        unloader.ship->cargo_kind = Resource::Amber;
        unloader.ship->landing =
            Landing{.state = LandingState::CarryingAshore, .dock = ObjectId{30}};
        scene.economy.occupants.push_back({ObjectId{30}, ObjectId{7}});
        return scene;
    };
    Scene listed = build();
    Scene fresh = build();
    // A scene whose tasked ships lie one place on: its listing, taken for
    // the other scene's, would name other ships.
    Scene other = build();
    add_ship(other, ObjectId{40}, 1, {8, 0});
    sort_objects(other.objects);
    const std::size_t before = listed.objects.size();
    for (int step = 0; step < 80; ++step) {
        // The hunters' walk lists the tasked ships the founders look at; a
        // listing made over another scene's list is not taken.
        step_hunting_and_loading(fresh, game->data, sprites);
        step_hunting_and_loading(listed, game->data, sprites);
        if (step % 3 == 2) step_hunting_and_loading(other, game->data, sprites);
        step_founding_landings(listed, game->data, sprites);
        step_amber_gathering_and_unloading(listed, game->data, sprites);
        land_founders(fresh, game->data, sprites);
        walk_parties(fresh, game->data, sprites);
        gather_amber_then_unload(fresh, game->data, sprites);
        ASSERT_EQ(listed.objects.size(), fresh.objects.size()) << step;
        for (std::size_t k = 0; k < listed.objects.size(); ++k)
            EXPECT_TRUE(listed.objects[k].ship == fresh.objects[k].ship)
                << "object " << k << ", step " << step;
    }
    // The scene did what the comparison is about.
    EXPECT_EQ(object_by_id(listed.objects, ObjectId{5})->ship->experience, 200);
    EXPECT_EQ(listed.objects.size(), before - 1);
    EXPECT_EQ(object_by_id(listed.objects, ObjectId{6})->ship->cargo, 500.0F);
    EXPECT_FALSE(object_by_id(listed.objects, ObjectId{7})->ship->task);
}

TEST_F(Landings, StoppedGatherersAreSentOnUnlessOnTheQuay) {
    Scene scene = shore();
    add_port(scene, ObjectId{30}, {2, 2}, 2);
    add_ship(scene, ObjectId{5}, 1, {2, 1});
    add_ship(scene, ObjectId{6}, 1, {5, 0});
    for (std::size_t i : {1, 2})
        scene.objects[i].ship->task =
            Task{Task::Gather{ObjectId{9}, GatherPhase{GatherPhase::ToPort{ObjectId{30}}}}};
    send_stopped_gatherers_to_port(scene, 0.04F, game->data, sprites);
    // On the quay: left alone. Away: sent again, to the same port.
    EXPECT_EQ(
        scene.objects[1].ship->task->value,
        (Task{Task::Gather{ObjectId{9}, GatherPhase{GatherPhase::ToPort{ObjectId{30}}}}}.value));
    EXPECT_EQ(
        scene.objects[2].ship->task->value,
        (Task{Task::Gather{ObjectId{9}, GatherPhase{GatherPhase::ToPort{ObjectId{30}}}}}.value));
    EXPECT_TRUE(scene.objects[1].ship->path.empty());
    EXPECT_FALSE(scene.objects[2].ship->path.empty());
    // A ship under way is not sent again, even with its port gone.
    scene.objects.erase(scene.objects.begin());
    send_stopped_gatherers_to_port(scene, 0.04F, game->data, sprites);
    EXPECT_TRUE(scene.objects[1].ship->task);
    // Stopped, with the port gone there is nowhere to go: the task ends.
    scene.objects[1].ship->path.clear();
    send_stopped_gatherers_to_port(scene, 0.04F, game->data, sprites);
    EXPECT_FALSE(scene.objects[1].ship->task);
    EXPECT_FALSE(scene.objects[0].ship->task);
}

// Through the computers' match (the founders are the hand-made shore's
// above), the founders and the gatherers' ships are
// looked for among the ships the hunters' walk listed as tasked, the closing
// ships, the load runs and the firing pass stepping in between: the ships
// come out as in a copy whose founders' step walks every ship.
TEST_F(Landings, TheComputersMatchFindsTheGatherersAsAWalkWould) {
    test::ComputerMatch match;
    Scene& scene = match.scene;
    const std::uint32_t steps = test::optimised_build ? 3000 : 600;
    std::size_t gatherers = 0;
    const auto gathers = [](const Object& o) {
        return o.ship && o.ship->task && std::holds_alternative<Task::Gather>(o.ship->task->value);
    };
    for (std::uint32_t step = 0; step < steps; ++step) {
        match.tick();
        if (step % 4 != 0) continue;
        Scene fresh = scene;
        step_hunting_and_loading(scene, match.game.data, match.sprites);
        step_firing_pass(scene, match.game.data, match.sprites);
        step_founding_landings(scene, match.game.data, match.sprites);
        step_amber_gathering_and_unloading(scene, match.game.data, match.sprites);
        step_hunting_and_loading(fresh, match.game.data, match.sprites);
        step_firing_pass(fresh, match.game.data, match.sprites);
        gatherers += static_cast<std::size_t>(std::ranges::count_if(fresh.objects, gathers));
        land_founders(fresh, match.game.data, match.sprites);
        walk_parties(fresh, match.game.data, match.sprites);
        gather_amber_then_unload(fresh, match.game.data, match.sprites);
        ASSERT_EQ(scene.objects.size(), fresh.objects.size()) << step;
        for (std::size_t k = 0; k < scene.objects.size(); ++k)
            ASSERT_TRUE(scene.objects[k].id == fresh.objects[k].id &&
                        scene.objects[k].ship == fresh.objects[k].ship &&
                        scene.objects[k].deposit == fresh.objects[k].deposit)
                << "object " << k << ", step " << step;
    }
    // The match did what the comparison is about.
    EXPECT_GT(gatherers, 0U);
}

// Through the computers' match, where gatherers stop short of their ports
// call after call, every one of them is sent on again as in a copy of the
// scene: a copy's list has a roster of its own, so the copy looks at every
// ship rather than at the ships kept as bound for a port.
TEST_F(Landings, TheComputersMatchSendsOnEveryGathererStoppedShortOfItsPort) {
    test::ComputerMatch match;
    Scene& scene = match.scene;
    const std::uint32_t steps = test::optimised_build ? 3000 : 600;
    std::size_t sent = 0;
    const auto stopped = [](const Object& o) {
        if (!o.ship || !o.ship->task || !o.ship->path.empty()) return false;
        const auto* gather = std::get_if<Task::Gather>(&o.ship->task->value);
        return gather != nullptr &&
               std::holds_alternative<GatherPhase::ToPort>(gather->phase.value);
    };
    for (std::uint32_t step = 0; step < steps; ++step) {
        match.tick();
        if (scene.memos.port_bound.kept != scene.objects.mark() ||
            std::ranges::none_of(scene.objects, stopped))
            continue;
        std::vector<bool> before;
        for (const Object& o : scene.objects)
            before.push_back(stopped(o));
        Scene fresh = scene;
        send_stopped_gatherers_to_port(scene, tick_seconds, match.game.data, match.sprites);
        send_stopped_gatherers_to_port(fresh, tick_seconds, match.game.data, match.sprites);
        for (std::size_t k = 0; k < scene.objects.size(); ++k) {
            ASSERT_TRUE(scene.objects[k].ship == fresh.objects[k].ship)
                << "object " << k << ", step " << step;
            if (before[k] && !scene.objects[k].ship->path.empty()) ++sent;
        }
    }
    // The match did what the comparison is about.
    EXPECT_GT(sent, 0U);
}

} // namespace
} // namespace saltmarch
