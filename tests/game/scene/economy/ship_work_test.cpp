// Ships heal at sea, berth at their dock and are mended while their side
// pays, are refitted at a Dock, and are sold and taken apart.

#include "game/assets/game_data.hpp"
#include "game/scene/arms.hpp"
#include "game/scene/combat/battle_pieces.hpp"
#include "game/scene/economy/phases.hpp"
#include "game/scene/economy/ship_work.hpp"
#include "game/scene/economy/ship_worth.hpp"
#include "game/scene/orders/order_entry.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/rng.hpp"
#include "game/scene/scene_tick.hpp"
#include "game/scene/script/hook_tables.hpp"
#include "game/scene/script/registry.hpp"
#include "game/scene/sprites.hpp"
#include "tests/game/scene/owners.hpp"
#include "tests/game/scene/small_scene.hpp"
#include "tests/support/determinism.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace saltmarch {
namespace {

using test::computer;
constexpr Side barbarian{4, 0};

// A small scene on an open sea of 10 × 10 cells.
struct Harbour : Small {
    GameData data{};
    SpriteTables sprites{};

    Harbour() {
        scene.map.masks.width = 10;
        scene.map.masks.height = 10;
        scene.map.masks.sea.assign(100, 1);
        scene.map.masks.shallow.assign(100, 0);
        scene.map.masks.clear.assign(100, 1);
        scene.map.sight.assign(100, 0);
        scene.tick.ticks = 100;
    }

    // A Royal Ship (class 2) unless told otherwise, at hull `h` fifteenths.
    Object& hull_ship(std::optional<Side> owner, std::int64_t h, std::uint8_t c = 2) {
        Object& s = ship(owner, {5, 5}, c);
        s.combat->max_hull = static_cast<float>(class_full_hull(c)) / 15.0F;
        s.combat->hull = static_cast<float>(h) / 15.0F;
        return s;
    }

    // The ship lies berthed at the dock, its last mending step `since`
    // steps ago.
    void berth(ObjectId ship_id, ObjectId dock, std::uint32_t since) {
        Object& s = *object_by_id(scene.objects, ship_id);
        s.ship->task = Task{Task::Repair{dock, false}};
        s.ship->landing = Landing{.state = LandingState::Berthed, .dock = dock};
        s.ship->dock_step = scene.tick.ticks - since;
    }

    Object& get(ObjectId id) { return *object_by_id(scene.objects, id); }
    std::int64_t fifteenths(ObjectId id) { return std::lround(get(id).combat->hull * 15.0F); }
};

// ---- Healing at sea ----

TEST(HealingAtSea, TreasuresAndTheHealingHeroRaiseCrewsAndHull) {
    struct Row {
        const char* what;
        std::vector<Treasure> treasures;
        bool argus;
        std::int64_t hull;
        std::uint32_t steps;
        std::int64_t hull_after;
        std::uint8_t marines_after;
        std::uint8_t ballista_after;
    };
    const Row rows[] = {
        // 1000 a step: one unit each step, 1 % of 65000 fifteenths.
        {"fleece", {{16, 0, 1000}}, false, 30000, 1, 30650, 51, 51},
        {"fleece, two units", {{16, 0, 2500}}, false, 30000, 1, 31300, 52, 52},
        // The cup heals only the marines, and needs two steps at 500.
        {"cup, one step", {{15, 0, 500}}, false, 30000, 1, 30000, 50, 50},
        {"cup, two steps", {{15, 0, 500}}, false, 30000, 2, 30000, 51, 50},
        // The hero gives 20 a step: the hull rises on the fiftieth.
        {"hero, 49 steps", {}, true, 30000, 49, 30000, 50, 50},
        {"hero, 50 steps", {}, true, 30000, 50, 30650, 50, 50},
        // Nothing above the class's full hull.
        {"full hull", {{16, 0, 1000}}, false, 65000, 1, 65000, 51, 51},
        {"near full", {{16, 0, 1000}}, false, 64900, 1, 65000, 51, 51},
        // Only the first two slots make a ship heal.
        {"third slot", {{0, 0, 1}, {1, 0, 1}, {16, 0, 1000}}, false, 30000, 3, 30000, 50, 50},
        {"second slot", {{0, 0, 1}, {16, 0, 1000}}, false, 30000, 1, 30650, 51, 51},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Harbour h;
        Object& s = h.hull_ship(greek, row.hull);
        s.ship->treasures = row.treasures;
        if (row.argus) s.ship->heroes = {5};
        s.ship->crew.squads = {1, 0, 0};
        s.combat->weapons = {6};
        s.ship->conditions[0] = {50};
        s.ship->conditions[6] = {50};
        const ObjectId id = s.id;
        for (std::uint32_t i = 0; i < row.steps; ++i)
            step_ship_work(h.scene, h.data, h.sprites);
        EXPECT_EQ(h.fifteenths(id), row.hull_after);
        EXPECT_EQ(h.get(id).ship->conditions[0][0], row.marines_after);
        EXPECT_EQ(h.get(id).ship->conditions[6][0], row.ballista_after);
        EXPECT_EQ(h.get(id).ship->heal_slots.size(), row.treasures.size());
    }
}

TEST(HealingAtSea, CountersKeepTheRestWrapAndSpeedFollowsTheHull) {
    Harbour h;
    Object& s = h.hull_ship(greek, 30000);
    s.ship->treasures = {{16, 0, 1000}};
    const ObjectId id = s.id;
    step_ship_work(h.scene, h.data, h.sprites);
    // 30650 of 65000: 47 %, so 640 - 640 × 53 / 200.
    EXPECT_EQ(h.get(id).ship->accel, 471);

    // A counter carried in a saved game wraps in its 32 bits: 999 plus
    // 2^32 - 1 leaves 998 and heals nothing.
    Harbour w;
    Object& t = w.hull_ship(greek, 30000);
    t.ship->treasures = {{16, 0, 0xFFFFFFFFU}};
    t.ship->heal_slots = {{.count = 999, .mends = true}};
    const ObjectId tid = t.id;
    step_ship_work(w.scene, w.data, w.sprites);
    EXPECT_EQ(w.get(tid).ship->heal_slots[0].count, 998U);
    EXPECT_EQ(w.fifteenths(tid), 30000);
    EXPECT_EQ(w.get(tid).ship->accel, std::nullopt);

    // Limed, sunk or still being built: no healing.
    for (int which = 0; which < 3; ++which) {
        Harbour x;
        Object& u = x.hull_ship(greek, 30000);
        u.ship->treasures = {{16, 0, 1000}};
        if (which == 0) u.combat->lime = 1.0F;
        if (which == 1) u.combat->hull = 0.0F;
        if (which == 2) u.ship->build = Build{};
        const ObjectId uid = u.id;
        step_ship_work(x.scene, x.data, x.sprites);
        EXPECT_EQ(x.get(uid).ship->heal_slots.size(), 0U) << which;
    }
}

// A ship heals as the first object with its id: itself where no id repeats,
// where one does the object before it that shares its id, which here has
// nothing to heal.
TEST(HealingAtSea, TheFirstObjectWithTheShipsIdHeals) {
    const struct {
        const char* what;
        bool shared_id;
        std::int64_t hull_after;
    } rows[] = {
        {"ids of their own", false, 30650},
        {"one id shared", true, 30000},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Harbour h;
        h.hull_ship(greek, 30000);
        h.hull_ship(greek, 30000);
        Object& first = h.scene.objects[h.scene.objects.size() - 2];
        Object& second = h.scene.objects.back();
        second.ship->treasures = {{16, 0, 1000}};
        if (row.shared_id) second.id = first.id;
        const std::size_t place = h.scene.objects.size() - 1;
        step_ship_work(h.scene, h.data, h.sprites);
        const Object& healer = h.scene.objects[place];
        EXPECT_EQ(std::lround(healer.combat->hull * 15.0F), row.hull_after);
        EXPECT_EQ(healer.ship->heal_slots.size(), row.shared_id ? 0U : 1U);
    }
}

// ---- Mending in a berth ----

TEST(MendingInABerth, TheHullIsMendedATenthAtATimeWhileTheSidePays) {
    struct Row {
        const char* what;
        Side owner;
        std::uint32_t amber;
        std::int64_t hull;
        std::uint32_t since;
        std::int64_t hull_after;
        std::uint32_t amber_after;
        LandingState state_after;
    };
    // A Royal Ship: 65000 fifteenths, 800 amber for a whole hull.
    using enum LandingState;
    const Row rows[] = {
        {"pays 80 for a tenth", greek, 1000, 30000, 9, 36500, 920, Berthed},
        {"not yet due", greek, 1000, 30000, 8, 30000, 1000, Berthed},
        {"the human side spends what it has", greek, 40, 30000, 9, 33250, 0, Berthed},
        {"so do the barbarians", barbarian, 40, 30000, 9, 33250, 0, Berthed},
        {"a computer side short of amber leaves", computer, 40, 30000, 9, 30000, 40, SlidingOff},
        {"the last piece, then it leaves", greek, 1000, 60000, 9, 65000, 939, SlidingOff},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Harbour h;
        Object& dock = h.building(57, row.owner, {5, 4});
        const ObjectId dock_id = dock.id;
        const ObjectId id = h.hull_ship(row.owner, row.hull).id;
        if (h.scene.is_human(row.owner))
            h.scene.sides.amber = row.amber;
        else
            h.scene.sides.purses[row.owner] = {row.amber, 0};
        h.berth(id, dock_id, row.since);
        step_ship_work(h.scene, h.data, h.sprites);
        EXPECT_EQ(h.fifteenths(id), row.hull_after);
        const std::uint32_t amber = h.scene.is_human(row.owner)
                                        ? h.scene.sides.amber
                                        : h.scene.sides.purses[row.owner].amber;
        EXPECT_EQ(amber, row.amber_after);
        ASSERT_TRUE(h.get(id).ship->landing);
        EXPECT_EQ(h.get(id).ship->landing->state, row.state_after);
        const bool stepped = row.since >= 9 && row.state_after == LandingState::Berthed;
        if (stepped) {
            EXPECT_EQ(h.get(id).ship->dock_step, h.scene.tick.ticks);
        }
        if (row.state_after == LandingState::SlidingOff) {
            EXPECT_EQ(h.get(id).ship->dock_step, std::nullopt);
        }
    }
}

// One step heals at sea first and mends after: a berthed ship carrying the
// fleece is healed by one unit, and the berth pays only for what is still
// missing of the hull.
TEST(MendingInABerth, AShipHealedAtSeaInTheSameStepPaysOnlyForTheRest) {
    Harbour h;
    const ObjectId dock = h.building(57, greek, {5, 4}).id;
    Object& s = h.hull_ship(greek, 60000);
    s.ship->treasures = {{16, 0, 1000}};
    const ObjectId id = s.id;
    h.scene.sides.amber = 1000;
    h.berth(id, dock, 9);
    step_ship_work(h.scene, h.data, h.sprites);
    // 650 from the fleece, then 4350 of 65000 at 800 for a whole hull: 53.
    // Mended first it would have paid 61 for 5000 and healed nothing.
    EXPECT_EQ(h.fifteenths(id), 65000);
    EXPECT_EQ(h.scene.sides.amber, 1000U - 53U);
    EXPECT_EQ(h.get(id).ship->landing->state, LandingState::SlidingOff);
}

TEST(MendingInABerth, ArmsFromTheStrongestDownWhileTheAmberLasts) {
    Harbour h;
    const ObjectId dock = h.building(57, greek, {5, 4}).id;
    Object& s = h.hull_ship(greek, 30000);
    s.ship->crew.squads = {1, 0, 0};
    s.combat->weapons = {6};
    s.ship->conditions[0] = {50};
    s.ship->conditions[6] = {50};
    const ObjectId id = s.id;
    // 80 for the hull, 31 for the ballista (50 × 70 × 9 / 1000), and too
    // little left for the bowmen's 13.
    h.scene.sides.amber = 80 + 31 + 5;
    h.berth(id, dock, 9);
    step_ship_work(h.scene, h.data, h.sprites);
    EXPECT_EQ(h.scene.sides.amber, 5U);
    EXPECT_EQ(h.get(id).ship->conditions[6], (std::vector<std::uint8_t>{100}));
    EXPECT_EQ(h.get(id).ship->conditions[0], (std::vector<std::uint8_t>{50}));
}

TEST(MendingInABerth, TimersWrapBoatsGetTheirCatapultAndAGoneDockSendsTheShipOut) {
    {
        // 5 - 0xFFFFFFFC is 9 in 32 bits: the step is due.
        Harbour h;
        const ObjectId dock = h.building(57, greek, {5, 4}).id;
        const ObjectId id = h.hull_ship(greek, 30000).id;
        h.scene.sides.amber = 1000;
        h.berth(id, dock, 0);
        h.scene.tick.ticks = 5;
        h.get(id).ship->dock_step = 0xFFFFFFFCU;
        step_ship_work(h.scene, h.data, h.sprites);
        EXPECT_EQ(h.fifteenths(id), 36500);
        EXPECT_EQ(h.get(id).ship->dock_step, 5U);
    }
    {
        // A Boat a hundred fifteenths short: free of charge, and a weapon
        // of kind 3 comes aboard with the full hull.
        Harbour h;
        const ObjectId dock = h.building(57, greek, {5, 4}).id;
        const ObjectId id = h.hull_ship(greek, 18100, 0).id;
        h.berth(id, dock, 9);
        step_ship_work(h.scene, h.data, h.sprites);
        EXPECT_EQ(h.fifteenths(id), 18200);
        EXPECT_EQ(h.get(id).combat->weapons, (std::vector<std::uint8_t>{3}));
        EXPECT_EQ(h.get(id).ship->landing->state, LandingState::SlidingOff);
    }
    {
        Harbour h;
        const ObjectId dock = h.building(57, greek, {5, 4}).id;
        const ObjectId id = h.hull_ship(greek, 30000).id;
        h.scene.sides.amber = 1000;
        h.berth(id, dock, 9);
        h.scene.objects.erase(h.scene.objects.begin());
        step_ship_work(h.scene, h.data, h.sprites);
        EXPECT_EQ(h.fifteenths(id), 30000);
        EXPECT_EQ(h.get(id).ship->landing->state, LandingState::SlidingOff);
        // Its speed is set again as it leaves: 46 % of its hull.
        EXPECT_EQ(h.get(id).ship->accel, 468);
    }
}

// ---- The refit at a Dock ----

TEST(DockRefit, AFullHullAtADockBuysArmsTheSettlementCanMake) {
    Harbour h;
    const ObjectId town = h.building(50, greek, {2, 2}).id;
    const ObjectId workshop = h.building(55, greek, {2, 4}).id;
    Object& dock = h.building(59, greek, {5, 4});
    const ObjectId dock_id = dock.id;
    h.scene.economy.towns.of[dock_id] = town;
    h.scene.economy.towns.of[workshop] = town;
    h.scene.economy.towns.lists[town] = {workshop, dock_id};
    // The mission permits the marines and the medium weapons.
    h.scene.mission.permits = (uint128{1} << 15) | (uint128{1} << 16);
    h.scene.sides.amber = 2000;
    h.scene.sides.fish = 100;
    const ObjectId id = h.hull_ship(greek, 64000).id;
    h.berth(id, dock_id, 9);

    // Five candidates of five picks each: 25 draws of the ship's generator,
    // seeded from the scene's on first use.
    std::optional<RngState> lcg;
    std::optional<std::uint32_t> rnd_init = h.scene.tick.rnd_init;
    RngState rng = h.scene.tick.rng;
    for (int i = 0; i < 25; ++i)
        ship_random(lcg, id, rnd_init, rng);

    step_ship_work(h.scene, h.data, h.sprites);
    const Object& s = h.get(id);
    EXPECT_EQ(s.ship->lcg, lcg);
    EXPECT_EQ(h.scene.tick.rng, rng);
    EXPECT_EQ(h.fifteenths(id), 65000);
    EXPECT_EQ(free_weapon_room(s), 0U);

    // Only the items the workshop makes without a smithy: bowmen, javelin
    // men, TRANS and gastraphetes; each paid for.
    const std::uint32_t marines = s.ship->crew.squads[0] + s.ship->crew.squads[1];
    EXPECT_EQ(s.ship->crew.squads[2], 0U);
    std::uint32_t medium = 0;
    for (std::uint8_t k : s.combat->weapons) {
        EXPECT_TRUE(k == 3 || k == 4) << int{k};
        ++medium;
    }
    EXPECT_EQ(marines + medium, 5U);
    const std::uint32_t hull_cost = 1000 * 800 / 65000;
    EXPECT_EQ(h.scene.sides.amber, 2000 - hull_cost - 30 * marines - 50 * medium);
    EXPECT_EQ(h.scene.sides.fish, 100 - 2 * marines);
    for (std::size_t k = 0; k < 9; ++k)
        for (std::uint8_t c : s.ship->conditions[k])
            EXPECT_EQ(c, 100);
}

TEST(DockRefit, ASideThatCannotPayGoesWithoutUnlessNoSeatPlaysIt) {
    for (const Side& owner : {greek, computer}) {
        Harbour h;
        const ObjectId town = h.building(50, owner, {2, 2}).id;
        const ObjectId workshop = h.building(55, owner, {2, 4}).id;
        const ObjectId dock = h.building(59, owner, {5, 4}).id;
        h.scene.economy.towns.of[dock] = town;
        h.scene.economy.towns.lists[town] = {workshop, dock};
        h.scene.mission.permits = uint128{1} << 15;
        const ObjectId id = h.hull_ship(owner, 65000).id;
        h.berth(id, dock, 9);
        step_ship_work(h.scene, h.data, h.sprites);
        const Object& s = h.get(id);
        const std::uint32_t squads =
            s.ship->crew.squads[0] + s.ship->crew.squads[1] + s.ship->crew.squads[2];
        EXPECT_EQ(squads, owner == computer ? 5U : 0U) << owner.nation;
    }
}

// ---- Docking ----

struct DockingCase : Harbour {
    ObjectId town = no_object;
    ObjectId dock = no_object;
    ObjectId ship_id = no_object;

    explicit DockingCase(Cell at, Side dock_owner = greek) {
        town = building(50, dock_owner, {2, 2}).id;
        Object& d = building(57, dock_owner, {3, 3});
        d.record.fields.resize(11, 0);
        d.record.fields[10] = 0; // facing east: the quay is (4, 3)
        dock = d.id;
        scene.economy.towns.of[dock] = town;
        scene.economy.towns.lists[town] = {dock};
        Object& s = ship(greek, at, 2);
        s.ship->task = Task{Task::Repair{dock, false}};
        ship_id = s.id;
    }
};

TEST(Docking, TheShipSailsToTheQuayAndASoldShipStartsItsSale) {
    {
        DockingCase d({7, 3});
        step_ship_work(d.scene, d.data, d.sprites);
        ASSERT_FALSE(d.get(d.ship_id).ship->path.empty());
        EXPECT_EQ(d.get(d.ship_id).ship->path.back(), (Point{4 * 64 + 32, 3 * 64 + 32}));
    }
    {
        DockingCase d({4, 3});
        std::get<Task::Repair>(d.get(d.ship_id).ship->task->value).sell = true;
        d.get(d.ship_id).ship->dock_step = 7;
        step_ship_work(d.scene, d.data, d.sprites);
        EXPECT_EQ(d.get(d.ship_id).ship->task,
                  (Task{Task::Sell{Sale{.state = SaleState::Starting}}}));
        EXPECT_EQ(d.get(d.ship_id).ship->dock_step, std::nullopt);
    }
    {
        // The dock is gone: the repair is called off.
        DockingCase d({7, 3});
        d.scene.objects.erase(d.scene.objects.begin() + 1);
        step_ship_work(d.scene, d.data, d.sprites);
        EXPECT_EQ(d.get(d.ship_id).ship->task, std::nullopt);
    }
    {
        // Another side's dock: the ship waits at the quay with its task.
        DockingCase d({4, 3}, computer);
        step_ship_work(d.scene, d.data, d.sprites);
        EXPECT_TRUE(d.get(d.ship_id).ship->task);
        EXPECT_FALSE(d.get(d.ship_id).ship->landing);
    }
    {
        // A ship still under way is left alone; ships not repairing lose
        // their mending clock.
        DockingCase d({7, 3});
        d.get(d.ship_id).ship->move_state = MoveState::Halting;
        Object& other = d.ship(greek, {1, 1}, 2);
        other.ship->dock_step = 3;
        const ObjectId other_id = other.id;
        step_ship_work(d.scene, d.data, d.sprites);
        EXPECT_TRUE(d.get(d.ship_id).ship->path.empty());
        EXPECT_EQ(d.get(other_id).ship->dock_step, std::nullopt);
    }
}

TEST(Docking, LeavingTheBerthHandsCampaignShipsToTheirFleets) {
    struct Row {
        const char* mission;
        Side owner;
        std::uint8_t ship_class;
        bool draws;
    };
    const Row rows[] = {
        {"miss002", {3, 3}, 0, true}, {"miss002", {3, 3}, 2, false}, {"miss002", {3, 2}, 0, false},
        {"miss007", {3, 3}, 5, true}, {"miss008", {3, 3}, 1, true},  {"miss008", {3, 3}, 9, false},
        {"test", {3, 3}, 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.mission) + " " + std::to_string(row.ship_class));
        Harbour h;
        h.scene.mission.mission = row.mission;
        choose_mission_hooks(h.scene);
        h.scene.script.brain = Brain{};
        h.scene.script.brain->rng = RngState{77};
        const ObjectId dock = h.building(57, row.owner, {5, 4}).id;
        Object& s = h.ship(row.owner, {5, 5}, row.ship_class);
        s.ship->task = Task{Task::Repair{dock, false}};
        s.ship->landing = Landing{.state = LandingState::SlidingOff, .hull_ticks = 2, .dock = dock};
        const ObjectId id = s.id;
        step_ship_work(h.scene, h.data, h.sprites);
        EXPECT_EQ(h.get(id).ship->landing, std::nullopt);
        EXPECT_EQ(h.get(id).ship->task, std::nullopt);
        EXPECT_EQ(h.scene.script.brain->rng.value, row.draws ? lcg_step(77) : 77U);
    }
}

StepAction idle_step(std::uint32_t) {
    return {StepAction::Wait{0, 1000}};
}

// A launched ship leaves the fleets that held it, and one whose task mode
// (not its script state) is founding or hunting is told so.
TEST(Docking, ALaunchedShipJoinsItsStepsFleet) {
    MissionScript script{};
    script.steps = {ScriptStep{{}, idle_step, {}, 0, 1}, ScriptStep{{}, idle_step, {}, 0, 0}};
    ScriptOverride active("miss003", script);
    struct Row {
        std::uint32_t block;
        std::uint32_t state;
        bool told;
    };
    for (const Row row : {Row{140, 0, true}, Row{190, 0, true}, Row{0, 140, false}}) {
        SCOPED_TRACE(row.block);
        Harbour h;
        h.scene.mission.mission = "miss003";
        choose_mission_hooks(h.scene);
        h.scene.script.brain = Brain{};
        h.scene.script.brain->mission = "miss003";
        h.scene.script.brain->fleets.resize(2);
        const Side owner{3, 3};
        const ObjectId dock = h.building(57, owner, {5, 4}).id;
        Object& s = h.ship(owner, {5, 5}, 0);
        s.ship->task = Task{Task::Repair{dock, false}};
        s.ship->landing = Landing{.state = LandingState::SlidingOff, .hull_ticks = 2, .dock = dock};
        const ObjectId id = s.id;
        Fleet& before = h.scene.script.brain->fleets[0];
        before.ships = {id};
        before.block = row.block;
        before.state = row.state;
        step_ship_work(h.scene, h.data, h.sprites);
        const Brain& brain = *h.scene.script.brain;
        EXPECT_TRUE(brain.fleets[0].ships.empty());
        EXPECT_EQ(brain.fleets[1].ships, std::vector<ObjectId>{id});
        const auto& notices = brain.fleets[0].notices;
        const bool told =
            std::find(notices.begin(), notices.end(), FleetNotice{id, 311, 0}) != notices.end();
        EXPECT_EQ(told, row.told);
    }
}

TEST(Docking, TurningFurlingAndBerthing) {
    Harbour h;
    const ObjectId dock = h.building(57, greek, {5, 4}).id;
    Object& s = h.hull_ship(greek, 30000);
    s.ship->task = Task{Task::Repair{dock, false}};
    // Already facing its berth: the turn is over in the first step.
    s.ship->landing = Landing{.state = LandingState::Turning, .count = 1, .furl = -1, .dock = dock};
    const ObjectId id = s.id;
    step_ship_work(h.scene, h.data, h.sprites);
    EXPECT_EQ(h.get(id).ship->landing->state, LandingState::Furling);
    // Furling: one step every third, four of them, then the berth.
    std::uint32_t steps = 0;
    while (h.get(id).ship->landing->state == LandingState::Furling && steps < 100) {
        ++h.scene.tick.ticks;
        step_ship_work(h.scene, h.data, h.sprites);
        ++steps;
    }
    EXPECT_EQ(steps, 11U);
    EXPECT_EQ(h.get(id).ship->landing->state, LandingState::Berthed);
    EXPECT_EQ(h.get(id).ship->landing->furl, 3);
    EXPECT_EQ(h.get(id).ship->dock_step, h.scene.tick.ticks);
    EXPECT_FLOAT_EQ(h.get(id).ship->furl, 3.5F);
}

// ---- Sales ----

test::MissionText harbour_mission() {
    return {
        .map = {"~~~~~~~~", "~~~~~S~~", "~~~~~~~~", "~~~..~~~", "~~~T.~~~", "~~~~~~~~"},
        .things = {{'S', test::ship(2, {1, 0})}, {'T', test::building(50, {1, 0})}},
        .sides = {test::human_side({1, 0}, 500, 50)},
    };
}

TEST(Sales, AShipAtADockIsSoldForItsWorthAndLeavesTheMap) {
    test::SyntheticGame game(harbour_mission());
    SpriteTables sprites;
    Scene scene = test::world_scene(game, sprites, "test");
    const ObjectId ship_id = ObjectId{1};
    const ObjectId town = ObjectId{2};
    scene_tick(scene, 0.08F, game.data, sprites);
    Object* ship = object_by_id(scene.objects, ship_id);
    ASSERT_NE(ship, nullptr);
    // Off the centre of its cell, facing north-east: it slides and turns.
    ship->x += 10.0F;
    ship->ship->heading = 1;
    ship->ship->landing = Landing{.state = LandingState::Berthed, .dock = town};
    const std::size_t index = *find_object(scene.objects, ship_id);
    const ShipWorth worth = ship_value(scene.objects, index);
    const std::uint32_t amber = scene.sides.amber;
    const std::uint32_t fish = scene.sides.fish;

    EXPECT_EQ(apply_order(scene, {Order::SellObject{town, ship_id}}, game.data, sprites),
              std::nullopt);
    ASSERT_TRUE(object_by_id(scene.objects, ship_id)->ship->task);

    std::uint32_t steps = 0;
    RngState rng = scene.tick.rng;
    RngState gull = scene.tick.gull_rng;
    while (object_by_id(scene.objects, ship_id) != nullptr && steps < 200) {
        step_ship_work(scene, game.data, sprites);
        ++steps;
        if (steps == 1) {
            const Ship& s = *object_by_id(scene.objects, ship_id)->ship;
            const Sale& sale = std::get<Task::Sell>(s.task->value).sale;
            EXPECT_EQ(sale.count, 12);
            EXPECT_EQ(sale.face, 0);
            EXPECT_EQ(sale.turn, -1);
            EXPECT_EQ(s.caps, 0U);
            EXPECT_EQ(s.landing, std::nullopt);
        }
    }
    // One step to start, six to slide (the turn is done in three), 39 to
    // take down facing east.
    EXPECT_EQ(steps, 1U + 6U + 39U);
    EXPECT_EQ(object_by_id(scene.objects, ship_id), nullptr);
    EXPECT_EQ(scene.sides.amber, amber + worth.amber);
    EXPECT_EQ(scene.sides.fish, fish + worth.fish);
    EXPECT_GE(scene.sides.stats.amber_earned, worth.amber);
    // Selling draws nothing.
    EXPECT_EQ(scene.tick.rng, rng);
    EXPECT_EQ(scene.tick.gull_rng, gull);
}

TEST(Sales, SlideCountsAndFacings) {
    struct Row {
        float dx;
        std::uint8_t heading;
        std::int32_t count;
        std::uint8_t face;
        std::int8_t turn;
    };
    const Row rows[] = {
        {0.0F, 0, 0, 0, 0},   // on the centre, facing east
        {10.0F, 6, 12, 6, 0}, // 10 pixels: 10 + 2
        {11.0F, 3, 12, 6, 1}, // 11 lowered to 10, + 2; a tie turns south
        {-5.4F, 2, 6, 0, -1}, {3.0F, 4, 4, 6, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.dx);
        Harbour h;
        Object& s = h.ship(greek, {5, 5}, 2);
        s.x += row.dx;
        s.ship->heading = row.heading;
        s.ship->task = Task{Task::Sell{Sale{.state = SaleState::Starting}}};
        const ObjectId id = s.id;
        step_ship_work(h.scene, h.data, h.sprites);
        const Ship& ship = *h.get(id).ship;
        const Sale& sale = std::get<Task::Sell>(ship.task->value).sale;
        EXPECT_EQ(sale.state, SaleState::Sliding);
        EXPECT_EQ(sale.count, row.count);
        EXPECT_EQ(sale.face, row.face);
        EXPECT_EQ(sale.turn, row.turn);
        EXPECT_EQ(ship.rotation.has_value(), row.turn != 0);
    }
}

} // namespace
} // namespace saltmarch
