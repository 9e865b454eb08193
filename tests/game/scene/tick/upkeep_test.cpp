/*
 * Checks the helpers that keep a scene's lists in step with its objects and with passing time.
 * Each case fills the lists by hand, calls a helper or two directly instead of running a whole
 * tick, and compares what is left. Entries that should stay are mixed with finished ones and with
 * ids that no object bears, such as 99 or 77. Some helpers form chains whose order matters:
 * repairs and summons are advanced before the finished ones are removed, bolts are counted down
 * before the due ones are collected, and computer players are made before they take turns.
 */
#include "game/assets/game_data.hpp"
#include "game/scene/buildings.hpp"
#include "game/scene/combat/battle_phases.hpp"
#include "game/scene/combat/lightning.hpp"
#include "game/scene/computer/creation.hpp"
#include "game/scene/computer/phases.hpp"
#include "game/scene/expiry.hpp"
#include "game/scene/key_lists.hpp"
#include "game/scene/script/phases.hpp"
#include "game/scene/sprites.hpp"
#include "tests/game/scene/tick/small_scene.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

// The records' optional members are meant to start empty; the rows name only
// the fields a case is about.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace saltmarch {
namespace {

using K = ObjectKind;

TEST(Expiry, ConstructionsTrainingsAndResearchSites) {
    Small s;
    const ObjectId site = s.building(55, greek).id;
    // An entry stays while its frame is below its frame count, taken as at least 1, and its site
    // exists. So 0 of 0 stays (0 < 1), 1 of 0 goes, 2 of 3 stays and 3 of 3 goes; the last has
    // frames left but no site.
    std::vector<Construction> constructions = {
        {.site = site, .frame = 0, .frames = 0}, // 0 frames count as 1
        {.site = site, .frame = 1, .frames = 0}, {.site = site, .frame = 2, .frames = 3},
        {.site = site, .frame = 3, .frames = 3}, {.site = ObjectId{99}, .frame = 0, .frames = 3},
    };
    prune_constructions(constructions, s.scene.objects);
    ASSERT_EQ(constructions.size(), 2U);
    EXPECT_EQ(constructions[1].frame, 2U);

    // The head is an index into the queue: at 1 of 2 an item is still waiting, at 2 the queue is
    // used up and the training goes. The third has work left but its site is gone.
    std::vector<Training> trainings = {
        {.site = site, .queue = {1, 2}, .head = 1},
        {.site = site, .queue = {1, 2}, .head = 2},
        {.site = ObjectId{99}, .queue = {1}, .head = 0},
    };
    prune_trainings(trainings, s.scene.objects);
    ASSERT_EQ(trainings.size(), 1U);
    EXPECT_EQ(trainings[0].head, 1U);

    // The dropped entry stands first, so the survivor must move up to index 0 with its own site.
    std::vector<Upgrading> research = {{ObjectId{99}, {}, 1, 0.0F}, {site, {}, 2, 0.5F}};
    keep_research_by_site(research, s.scene.objects);
    ASSERT_EQ(research.size(), 1U);
    EXPECT_EQ(std::get<0>(research[0]), site);

    std::vector<Upgrading> refits = {{site, {}, 1, 0.0F}, {ObjectId{98}, {}, 1, 0.0F}};
    // Batches are filtered by their own keys as well as the refits: 97 has no refit to be dropped
    // with, yet its batch must go too.
    std::map<ObjectId, Batch> batches = {{site, {}}, {ObjectId{98}, {}}, {ObjectId{97}, {}}};
    keep_refits_by_site(refits, batches, s.scene.objects);
    EXPECT_EQ(refits.size(), 1U);
    EXPECT_EQ(keys_of(batches), (std::vector<ObjectId>{site}));
}

TEST(Expiry, StockRepairs) {
    // Progress is a percentage of the repair's length. One step of 0.04 s out of 0.4 s gives 10,
    // and 0.32 + 0.04 = 0.36 s gives 90. A length of zero must finish at once rather than upset
    // the division.
    std::vector<StockRepair> repairs = {
        {.site = ObjectId{1}, .seconds = 0.0F}, // finishes in its first tick
        {.site = ObjectId{2}, .seconds = 0.4F}, // 10 steps
        {.site = ObjectId{3}, .elapsed = 0.32F, .seconds = 0.4F},
    };
    auto finished = advance_stock_repairs(repairs, 0.04F);
    EXPECT_EQ(finished, (std::vector<ObjectId>{ObjectId{1}}));
    EXPECT_EQ(repairs[1].progress, 10U);
    EXPECT_EQ(repairs[2].progress, 90U);
    // Advancing only reports the finished sites; the entries stay in the list until this call,
    // which is why indices 1 and 2 were still valid above. Afterwards site 3 needs one more step,
    // 0.36 + 0.04 = 0.4 s, to finish.
    drop_finished_stock_repairs(repairs, finished);
    ASSERT_EQ(repairs.size(), 2U);
    finished = advance_stock_repairs(repairs, 0.04F);
    EXPECT_EQ(finished, (std::vector<ObjectId>{ObjectId{3}}));
}

TEST(Expiry, FiresOnShipsAndBuildings) {
    Small s;
    const ObjectId ship = s.ship(greek).id;
    const ObjectId house = s.building(55, greek).id;
    Object& bare = s.building(56, greek);
    bare.combat.reset();
    const ObjectId lair = s.creature(70, unowned).id;
    // A ship's fire burns on, its frame advancing every second tick; a fire
    // whose id names a building or no object at all goes out.
    s.scene.tick.ticks = 10;
    // The ship's fire last changed at tick 8 and the clock stands at 10, so two ticks have passed
    // and frame 3 becomes 4.
    s.scene.combat.fires = {
        {.ship = ship, .size = 1, .frame = 3, .time = 8},
        {.ship = house, .size = 0, .frame = 0},
        {.ship = ObjectId{99}, .size = 0, .frame = 0},
    };
    step_ship_fires(s.scene);
    ASSERT_EQ(s.scene.combat.fires.size(), 1U);
    EXPECT_EQ(s.scene.combat.fires[0].ship, ship);
    EXPECT_EQ(s.scene.combat.fires[0].frame, 4U);

    // Here the id must name a building that still has its combat part: the bare building exists
    // but has lost its own, the lair is a creature, and 99 is nobody.
    std::vector<SavedBuildingFire> burning = {
        {.building = house}, {.building = bare.id}, {.building = lair}, {.building = ObjectId{99}}};
    prune_building_fires(burning, s.scene.objects);
    ASSERT_EQ(burning.size(), 1U);
    EXPECT_EQ(burning[0].building, house);
}

TEST(Expiry, SummonsRemoveTheirObjectsInTheSameTick) {
    Small s;
    const ObjectId a = s.creature(507, unowned).id;
    const ObjectId b = s.creature(507, unowned).id;
    const ObjectId c = s.creature(507, unowned).id;
    // A summon expires when its time reaches zero, not only when it falls below: 0.04 - 0.04 = 0
    // ends a, and 0.01 ends c. Id 77 is reported though no object bears it, so the removal below
    // must put up with unknown ids.
    std::vector<std::pair<ObjectId, float>> summons = {
        {a, 0.04F}, {b, 1.0F}, {c, 0.01F}, {ObjectId{77}, 0.0F}};
    auto expired = expired_summons(summons, 0.04F);
    EXPECT_EQ(expired, (std::vector<ObjectId>{a, c, ObjectId{77}}));
    ASSERT_EQ(summons.size(), 1U);
    EXPECT_EQ(summons[0].first, b);
    remove_objects(s.scene.objects, expired);
    ASSERT_EQ(s.scene.objects.size(), 1U);
    EXPECT_EQ(s.scene.objects[0].id, b);
}

TEST(Expiry, BrewsPauseUnderLimeAndAddAMinuteEach) {
    // Brews 1 and 2 run out within the 0.04 s step. Brew 3 would as well, but it is limed, so its
    // 0.01 s must stay untouched.
    BrainBrews brews = {{ObjectId{1}, persian, 0.03F},
                        {ObjectId{2}, persian, 0.02F},
                        {ObjectId{3}, persian, 0.01F},
                        {ObjectId{4}, greek, 5.0F}};
    BrainFlames flames = {{persian, {2.0F, 10.0F}}};
    const Selection limed = {ObjectId{3}};
    brew_tick(brews, flames, limed, 0.04F);
    ASSERT_EQ(brews.size(), 2U);
    EXPECT_EQ(std::get<0>(brews[0]), ObjectId{3U});
    EXPECT_EQ(std::get<2>(brews[0]), 0.01F);
    EXPECT_EQ(std::get<2>(brews[1]), 5.0F - 0.04F);
    // Two finished brews add 60 s each to the second number, 10 + 2 × 60 = 130; the first number
    // is left alone.
    EXPECT_EQ(flames.at(persian), (std::pair{2.0F, 130.0F}));

    // A side with no flames entry gets one starting from zero, and a brew with no time left
    // finishes even in a step of zero length.
    BrainFlames none;
    BrainBrews one = {{ObjectId{5}, greek, 0.0F}};
    brew_tick(one, none, {}, 0.0F);
    EXPECT_EQ(none.at(greek), (std::pair{0.0F, 60.0F}));
}

TEST(KeyLists, KeysAndPendingBuildings) {
    Small s;
    // Ids are put in out of order here and in the pending list, since the key lists must come out
    // ascending.
    s.scene.combat.castles = {{ObjectId{9}, {}}, {ObjectId{3}, {}}};
    s.scene.script.house_fades = {{ObjectId{7}, {}}};
    s.scene.economy.towns.pending = {ObjectId{12}, ObjectId{4}};
    s.scene.economy.constructions = {{.site = ObjectId{12}}};
    EXPECT_EQ(castle_ids(s.scene), (std::vector<ObjectId>{ObjectId{3}, ObjectId{9}}));
    EXPECT_EQ(house_fade_ids(s.scene), (std::vector<ObjectId>{ObjectId{7}}));
    EXPECT_EQ(pending_building_ids(s.scene), (std::vector<ObjectId>{ObjectId{4}, ObjectId{12}}));
    // Being pending is not enough: 12 has a construction entry, while 4 is only pending.
    EXPECT_TRUE(under_construction(s.scene, ObjectId{12}));
    EXPECT_FALSE(under_construction(s.scene, ObjectId{4}));
}

// Fills in just the nation and player that identify the seat's side; the rest keeps its default
// values.
Seat seat_of(Side side) {
    Seat seat{};
    seat.descriptor.nation = side.nation;
    seat.descriptor.player = side.player;
    return seat;
}

TEST(KeyLists, SideListsAndTheStartOfTheComputerPlayers) {
    Small s;
    s.scene.sides.seats = {seat_of(greek), seat_of({2, 1})};
    // Four purses, two of them barred from a computer player: (2, 1) has a seat and (3, 1) is on
    // the off list. That leaves persian and (4, 0), in side order.
    s.scene.sides.purses = {{{4, 0}, {}}, {persian, {}}, {{2, 1}, {}}, {{3, 1}, {}}};
    s.scene.computer.computers = Computers{.on = true, .off = {{3, 1}}};

    EXPECT_EQ(seat_sides(s.scene), (std::vector<Side>{greek}));
    // The seat of (2, 1) is no seat side while a human side acts, but its
    // peer plays it: no computer takes it on this machine.
    EXPECT_EQ(unseated_purse_sides(s.scene), (std::vector<Side>{persian, {4, 0}}));

    start_computer_players(s.scene);
    const auto& players = s.scene.computer.computers->players;
    ASSERT_EQ(players.size(), 2U);
    EXPECT_EQ(players[0].owner, persian);
    // A purse added after the start gets no player: the second call finds the players already
    // started and changes nothing.
    s.scene.sides.purses[{5, 0}] = {};
    start_computer_players(s.scene);
    EXPECT_EQ(s.scene.computer.computers->players.size(), 2U);

    // With this human state both seats count as seat sides; the copy keeps the change out of the
    // first scene.
    Scene seats_only = s.scene;
    seats_only.sides.human.state = 2;
    EXPECT_EQ(seat_sides(seats_only), (std::vector<Side>{greek, {2, 1}}));
}

TEST(ComputerPhases, MadeOnceAndCountedOnlyWhileOn) {
    Small s;
    s.scene.sides.purses = {{persian, {}}};
    GameData data{};
    SpriteTables sprites{};
    count_script_and_computer_steps(s.scene, data, sprites);
    EXPECT_FALSE(s.scene.computer.computers); // a scene without the record
    s.scene.computer.computers = Computers{};
    count_script_and_computer_steps(s.scene, data, sprites);
    EXPECT_FALSE(s.scene.computer.computers->started);
    EXPECT_EQ(s.scene.computer.computers->tick, 0U);
    s.scene.computer.computers->on = true;
    // The first of these calls makes the players and already counts as a step, so three calls give
    // tick 3. The later two must not make the player again.
    for (int k = 0; k < 3; ++k)
        count_script_and_computer_steps(s.scene, data, sprites);
    EXPECT_TRUE(s.scene.computer.computers->started);
    EXPECT_EQ(s.scene.computer.computers->players.size(), 1U);
    EXPECT_EQ(s.scene.computer.computers->tick, 3U);
    s.scene.computer.computers->on = false;
    count_script_and_computer_steps(s.scene, data, sprites);
    EXPECT_EQ(s.scene.computer.computers->tick, 3U);
}

TEST(ComputerPhases, APlayerIsAbsentFromTheListDuringItsTurn) {
    Small s;
    s.scene.sides.purses = {{persian, {}}, {{2, 0}, {}}};
    s.ship(persian, {3, 3});
    s.ship({{2, 0}}, {6, 6});
    s.scene.computer.computers = Computers{};
    s.scene.computer.computers->on = true;
    GameData data{};
    SpriteTables sprites{};
    // This call makes the players; without it the list would be empty and there would be no turns
    // to take.
    count_script_and_computer_steps(s.scene, data, sprites);
    const std::vector<Computer> made = s.scene.computer.computers->players;
    ASSERT_EQ(made.size(), 2U);
    step_computer_players(s.scene, data, sprites);
    const auto& players = s.scene.computer.computers->players;
    // Both players must be back after their turns and in the same order, by side, so that the
    // order of play does not shift from step to step.
    ASSERT_EQ(players.size(), 2U);
    EXPECT_EQ(players[0].owner, (Side{2, 0}));
    EXPECT_EQ(players[1].owner, persian);
    // Each took its turn: its flotillas started.
    for (const Computer& c : players)
        EXPECT_TRUE(c.flotillas.at(c.manager).started);
    // Nothing happens while off.
    s.scene.computer.computers->on = false;
    // A copy, because players refers to the live list and would otherwise be compared with itself.
    const std::vector<Computer> before = players;
    step_computer_players(s.scene, data, sprites);
    EXPECT_EQ(s.scene.computer.computers->players, before);
}

TEST(Lightning, DueBoltsLeaveTheListWithTheirCasters) {
    CombatState combat{};
    // After 0.04 s the first bolt stands at 0 and the last below it, so both are due, while the
    // second has 0.46 s left. The NaN bolt is neither returned nor kept, so it cannot linger in
    // the list for good.
    combat.lightning = {{10.0F, 20.0F, 0.04F},
                        {30.0F, 40.0F, 0.5F},
                        {50.0F, 60.0F, std::numeric_limits<float>::quiet_NaN()},
                        {70.0F, 80.0F, -1.0F}};
    // Casters are matched to bolts by index. The fourth bolt has no entry and strikes with no
    // caster, and the bolt that stays must keep persian, so both lists have to shrink together.
    combat.lightning_by = {greek, persian, std::nullopt}; // one short
    count_down_lightning(combat, 0.04F);
    auto due = due_lightning(combat);
    EXPECT_EQ(due, (std::vector<DueBolt>{{{10.0F, 20.0F}, greek}, {{70.0F, 80.0F}, std::nullopt}}));
    ASSERT_EQ(combat.lightning.size(), 1U);
    EXPECT_EQ(std::get<0>(combat.lightning[0]), 30.0F);
    EXPECT_EQ(combat.lightning_by, (std::vector<std::optional<Side>>{persian}));
}

TEST(Lightning, StrikeArea) {
    // A cell is 64 units wide and the division rounds down, so -1 falls in cell -1, where cutting
    // off the fraction would give 0. NaN becomes 0 and a huge value stops at the largest cell
    // number, as converting either directly to an integer is undefined.
    EXPECT_EQ(strike_cell({-1.0F, 64.0F}), (Cell{-1, 1}));
    EXPECT_EQ(strike_cell({std::numeric_limits<float>::quiet_NaN(), 1e30F}),
              (Cell{0, std::numeric_limits<std::int32_t>::max()}));
    const Cell c{5, 5};

    // Near means at most one cell away, diagonals included: (6, 6) and (5, 4) count, (7, 5) is two
    // columns off. Walker 21 stands in two jams and is listed twice, as nothing removes
    // duplicates.
    std::vector<Jam> jams = {
        {.id = ObjectId{1}, .cell = {6, 6}, .members = {ObjectId{20}, ObjectId{21}}},
        {.id = ObjectId{2}, .cell = {7, 5}, .members = {ObjectId{22}}},
        {.id = ObjectId{3}, .cell = {5, 4}, .members = {ObjectId{21}}}};
    EXPECT_EQ(jammed_walkers_near(jams, c),
              (std::vector<ObjectId>{ObjectId{20}, ObjectId{21}, ObjectId{21}}));

    Small s;
    // Gives the object its record words apart from its placement, so a case can show which of the
    // two a search reads its cell from.
    auto with = [&](ObjectKind kind, std::uint32_t class_id, std::vector<std::uint32_t> fields,
                    Cell cell) -> Object& {
        Object& o = s.add(kind, class_id, {}, cell, false);
        o.record.fields = std::move(fields);
        return o;
    };
    // Placed at (0, 0), but words 4 and 5 say (4, 6), and that is the cell that counts.
    const ObjectId sheep = with(K{K::Sheep{}}, 702, {702, 0, 0, 0, 4, 6}, {0, 0}).id;
    with(K{K::Sheep{}}, 702, {702, 0, 0, 0}, {5, 5}); // 4 words: cell (0, 0)
    const ObjectId whirl = with(K{K::Whirlpool{}}, 600, {600, 0, 0, 0, 0, 6, 5}, {0, 0}).id;
    // Its words 5 and 6 put it right on the struck cell, so only the Gone state keeps it out. The
    // whirlpool has no hazard entry at all and is still found.
    const ObjectId idle_reef = with(K{K::Reef{601}}, 601, {601, 0, 0, 0, 0, 5, 5}, {0, 0}).id;
    s.scene.combat.hazards[idle_reef] = Hazard{.state = HazardState::Gone};
    // Amber has its cell in words 6 and 7, here (4, 4), and counts only while it has a deposit;
    // its twin below has none.
    Object& amber = with(K{K::Amber{}}, 400, {400, 0, 0, 0, 0, 0, 4, 4}, {0, 0});
    amber.deposit = Deposit{};
    const ObjectId amber_id = amber.id;
    with(K{K::Amber{}}, 400, {400, 0, 0, 0, 0, 0, 4, 4}, {0, 0}); // no deposit
    // The record holds no cell words, so a fish zone is found by where it was placed. The second
    // zone shares the cell but is left out by its entry among the shoals gone.
    const ObjectId fish = with(K{K::FishZone{}}, 401, {401}, {5, 5}).id;
    const ObjectId gone = with(K{K::FishZone{}}, 401, {401}, {5, 5}).id;
    s.scene.tick.shoals_gone[gone] = 3.0F;
    const ObjectId on = s.creature(507, unowned).id; // at (5, 5)
    Object& beside = s.creature(507, unowned);
    // 64 units is one cell, so this one stands next to the struck cell and not on it. The flag in
    // the result tells the two apart: true on the cell itself, false beside it.
    beside.x += 64.0F;
    const ObjectId beside_id = beside.id;
    s.creature(509, unowned);

    const auto& objects = s.scene.objects;
    EXPECT_EQ(sheep_near(objects, c), (std::vector<ObjectId>{sheep}));
    EXPECT_TRUE(sheep_near(objects, {0, 0}).size() == 1U);
    EXPECT_EQ(hazards_near(objects, s.scene.combat.hazards, c), (std::vector<ObjectId>{whirl}));
    EXPECT_EQ(amber_near(objects, c), (std::vector<ObjectId>{amber_id}));
    EXPECT_EQ(fish_zones_near(objects, s.scene.tick.shoals_gone, c), (std::vector<ObjectId>{fish}));
    EXPECT_EQ(summoned_monsters_near(objects, c),
              (std::vector<std::pair<ObjectId, bool>>{{on, true}, {beside_id, false}}));
}

} // namespace
} // namespace saltmarch
