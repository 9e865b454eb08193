// The campaign's story: the carry of a won mission, its placing in the next
// one, the Argo, the heroes of earlier missions, and the answers to heroes
// and story items changing hands.

#include "game/scene/carry.hpp"
#include "game/scene/goals.hpp"
#include "game/scene/mission_score.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/script/brain.hpp"
#include "game/scene/script/story.hpp"
#include "game/scene/setup/build_scene.hpp"
#include "game/scene/sprites.hpp"
#include "tests/game/scene/script/brain_scene.hpp"
#include "tests/support/world/synthetic_game.hpp"
#include "tests/support/world_table.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace saltmarch {
namespace {

using Heroes = std::vector<std::pair<std::uint8_t, HeroPlace>>;

HeroPlace at(Cell cell) {
    return {HeroPlace::Cell{cell}};
}
const HeroPlace aboard{HeroPlace::Argo{}};

// Makes a human ship of kind 2 and marks it as the Argo; the heroes given replace whatever crew it
// had.
Object& argo(Small& s, Cell cell, std::vector<std::uint8_t> heroes) {
    Object& o = s.ship(greek, cell, 2);
    o.ship->argo = true;
    o.ship->heroes = std::move(heroes);
    return o;
}

// The cells keep the order of the carry, so the rows below check the order of the objects as well
// as their places.
std::vector<Cell> carried_cells(const Carry& carry) {
    std::vector<Cell> cells;
    for (const Carried& c : carry.objects)
        cells.push_back(c.cell);
    return cells;
}

// From mission zero one ship is carried: the one with treasure {27, 0, 0}. The ship before it has
// no treasure and the one after it has {27, 1, 0}, so neither the first ship nor just any item 27
// will do.
TEST(BuildCarry, TheFirstShipWithAScrollLeavesMissionZero) {
    Small s;
    s.scene.mission.mission = "miss000";
    s.ship(greek, {4, 4}, 4);
    Object& first = s.ship(greek, {5, 5}, 4);
    first.ship->treasures = {{27, 0, 0}};
    first.ship->heroes = {1};
    // Cargo, heading, path and home port are filled only to be lost: build_carry has to hand on
    // the ship with its running state cleared.
    first.ship->cargo = 250.0F;
    first.ship->cargo_kind = Resource::Amber;
    first.ship->heading = 5;
    first.ship->path = {{100.0F, 100.0F}};
    first.ship->home_port = ObjectId{9};
    first.record.fields.resize(11, 0);
    // The facing is given its own value, 6, beside a ship heading of 5, which shows that the
    // carried facing comes from word 10 of the record. The resize above makes that word exist.
    first.record.fields[10] = 6;
    s.ship(greek, {6, 6}, 4).ship->treasures = {{27, 1, 0}};
    s.scene.script.held.push_back({first.id, {9, 3, 0}});
    const Carry carry = build_carry(s.scene);
    ASSERT_EQ(carry.objects.size(), 1U);
    const Carried& c = carry.objects[0];
    // The ship stood at (5, 5) but is carried to (1, 13), the cell where PlaceStoryEvents finds
    // the scroll boat in miss001. Its class id is 200 plus ship kind 4.
    EXPECT_EQ(c.cell, (Cell{1, 13}));
    EXPECT_EQ(c.class_id, 204U);
    EXPECT_EQ(c.facing, 6U);
    ASSERT_TRUE(c.ship);
    EXPECT_EQ(c.ship->treasures, (std::vector<Treasure>{{27, 0, 0}}));
    EXPECT_TRUE(c.ship->heroes.empty());
    EXPECT_EQ(c.ship->cargo, 0.0F);
    EXPECT_FALSE(c.ship->cargo_kind);
    EXPECT_EQ(c.ship->heading, 0);
    EXPECT_TRUE(c.ship->path.empty());
    EXPECT_EQ(c.ship->home_port, no_object);
    // What the scene's held list has for the ship travels in the object's own treasures, apart
    // from the treasures aboard.
    EXPECT_EQ(c.treasures, (std::vector<Treasure>{{9, 3, 0}}));
    EXPECT_TRUE(carry.heroes.empty());
}

// One scene is carried out of different missions, so the mission name alone decides which objects
// go, where they land and which heroes travel. Names without a row of their own, like two_sides,
// carry neither objects nor heroes.
TEST(BuildCarry, RowsByMissionNumber) {
    struct Row {
        const char* mission;
        std::vector<Cell> cells;
        Heroes heroes;
    };
    const Row rows[] = {
        {"miss001", {{2, 3}, {12, 12}}, {{4, at({2, 3})}}},
        {"miss002", {{9, 8}}, {{0, aboard}, {5, aboard}}},
        {"miss003", {{45, 10}, {46, 6}}, {{7, at({46, 6})}}},
        // No human town in x 0..2, y 0..2: only the Argo.
        {"miss005", {{50, 64}}, {}},
        {"miss007",
         {{4, 33}},
         {{0, at({0, 30})}, {5, at({0, 30})}, {4, at({0, 30})}, {7, at({0, 30})}}},
        {"miss013", {}, {}},
        {"two_sides", {}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mission);
        Small s;
        s.scene.mission.mission = row.mission;
        // The Argo's crew 0 and 5 goes on aboard it after miss002, but after miss007 it is set
        // down at (0, 30) together with the heroes of the two sites, the crew first.
        argo(s, {3, 44}, {0, 5});
        const ObjectId low = s.building(51, greek, {2, 3}).id;
        const ObjectId south = s.building(50, greek, {1, 41}).id;
        s.building(55, greek, {12, 12});
        // This Persian building stands inside the corner that miss005 looks at, and the human one
        // at (2, 3) lies one row outside it, so both the owner and the bounds are tested.
        s.building(50, persian, {1, 1});
        // Heroes in buildings are kept by building id. A hero moves with the building: hero 7 of
        // the one at (1, 41) lands at (46, 6) after miss003, and hero 4 stays at (2, 3) after
        // miss001.
        s.scene.script.site_heroes[low] = {4};
        s.scene.script.site_heroes[south] = {7};
        const Carry carry = build_carry(s.scene);
        EXPECT_EQ(carried_cells(carry), row.cells);
        EXPECT_EQ(carry.heroes, row.heroes);
    }
}

// A mission that carries no objects still hands on levels, magic, permits and score, so these do
// not depend on its row.
TEST(BuildCarry, LevelsMagicPermitsAndScore) {
    Small s;
    s.scene.mission.mission = "miss013";
    s.scene.sides.research_levels[greek].ram = 2;
    s.scene.combat.magic.known = {3, 1};
    s.scene.combat.magic.learning = {4.0F, std::nullopt};
    // This sets permits 70 and 72, both above bit 63, so a carry that cut the word to 64 bits
    // would lose them.
    s.scene.mission.permits = uint128{5} << 70;
    s.scene.sides.stats.earlier = 1000;
    s.scene.sides.stats.amber_earned = 1234;
    argo(s, {1, 1}, {2});
    const Carry carry = build_carry(s.scene);
    EXPECT_EQ(carry.levels.ram, 2);
    EXPECT_EQ(carry.magic.known, (std::array<std::uint64_t, 2>{3, 1}));
    EXPECT_FALSE(carry.magic.learning[0]) << "the study under way is not carried";
    EXPECT_EQ(carry.permits, uint128{5} << 70);
    // The mission's own points are added to the earlier ones: 1234 amber gives 123 after the
    // division by ten, and 1000 + 123 = 1123.
    EXPECT_EQ(carry.score, 1123U);
    EXPECT_TRUE(carry.objects.empty());
    EXPECT_TRUE(carry.heroes.empty());
}

// The counts are weighed into a sum S, which is then divided by ten with the remainder dropped.
// Losses take away from S, and a sum below zero scores 0 instead of wrapping to a huge unsigned
// number.
TEST(MissionScore, WeightsAndEdges) {
    struct Row {
        const char* label;
        Stats stats;
        std::uint64_t score;
    };
    Stats royal{};
    royal.ships_destroyed[2] = 1;
    royal.ships_boarded[2] = 1;
    Stats treasure{};
    treasure.treasures_found = 1;
    Stats amber{};
    amber.amber_earned = 1234;
    Stats losses{};
    losses.ships_lost[11] = 4;
    Stats fish4{};
    fish4.fish_caught = 4;
    Stats fish50{};
    // Fifty fish give 10 and the amber gives 9, so S is 19 and the score 1. The nine amber alone
    // would score 0.
    fish50.fish_caught = 50;
    fish50.amber_earned = 9;
    Stats creatures{};
    // One creature of index 5 counts 1100, two of index 9 count 900 each, and the lost ship of
    // index 0 takes off 200: S is 2700 and the score 270.
    creatures.monsters_killed[5] = 1;
    creatures.monsters_killed[9] = 2;
    creatures.ships_lost[0] = 1;
    Stats huge{};
    // Both counts exceed the signed range. Read as signed numbers they would turn to -1, so the
    // sum has to stop at INT64_MAX before it is divided.
    huge.fish_caught = UINT64_MAX;
    huge.amber_earned = UINT64_MAX;
    const Row rows[] = {
        {"a royal ship sunk and one boarded", royal, 220},
        {"one treasure", treasure, 60},
        {"amber one to one", amber, 123},
        {"losses only", losses, 0},
        {"4 fish add nothing", fish4, 0},
        {"50 fish add 10 to S", fish50, 1},
        {"creatures less a boat", creatures, (1100 + 1800 - 200) / 10},
        {"counts beyond any score saturate", huge, static_cast<std::uint64_t>(INT64_MAX) / 10},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(mission_score(row.stats), row.score);
    }
}

// A synthetic campaign-named mission of sea with an island of land at
// cells 1..5 × 1..5.
test::MissionText island(std::uint32_t size) {
    // Rows come first, so a cell is map[y][x]. The size has to be at least 6, because the loops
    // write rows and columns 1 to 5 without checking.
    std::vector<std::string> map(size, std::string(size, '~'));
    for (std::size_t y = 1; y <= 5; ++y)
        for (std::size_t x = 1; x <= 5; ++x)
            map[y][x] = '.';
    return {.map = map, .sides = {test::human_side({1, 0}, 500, 50)}};
}

// Builds a whole scene from the mission's files with a fixed difficulty and seed, so the outcome
// does not vary between runs. A null carry means the mission starts without one. Warnings are
// collected and dropped.
Scene build_story_scene(const test::SyntheticGame& game, SpriteTables& sprites,
                        const std::string& mission, const Carry* carry = nullptr) {
    SceneRequest request;
    request.mission = mission;
    request.difficulty = 1;
    request.brain_seed = 7;
    request.carry = carry;
    std::ostringstream warnings;
    test::share_table(game, sprites);
    auto scene = build_scene(game.data, sprites, request, warnings);
    // The helper returns a value, so it cannot use the fatal assertions, which need a void
    // function; the exception fails the calling test and shows the reason.
    if (!scene) throw std::runtime_error(scene.error().display());
    return std::move(*scene);
}

// Ships are found by the cell of their position and building-like objects by their stored cell;
// other objects are passed over. The pointer goes into the scene's own list, so the scene has to
// outlive it.
const Object* at_cell(const Scene& scene, Cell cell, bool ship) {
    for (const Object& o : scene.objects)
        if (o.ship.has_value() == ship &&
            (ship ? position_cell(o) == cell : (is_building_like(o) && o.cell == cell)))
            return &o;
    return nullptr;
}

// One carry mixes good and bad entries, and the good ones must arrive although the others are
// dropped.
TEST(PlaceCarriedShips, ObjectsAndHeroesOfAReportFile) {
    test::SyntheticGame game(island(20), {}, "miss003");
    Carry carry{};
    Carried town{};
    town.class_id = 51;
    town.cell = {2, 2};
    // The hull is carried as a share: 30 of 60 is one half, which is then applied to the maximum
    // the new mission gives the building, as checked below.
    town.combat = Combatant{.hull = 30.0F, .max_hull = 60.0F};
    town.treasures = {{27, 5, 0}};
    Ship royal{};
    royal.kind = 2;
    royal.argo = true;
    // Hero 8 in the ship's own list must not survive. The crew is made anew from the carry's hero
    // list, which leaves just hero 3.
    royal.heroes = {8};
    royal.cargo = 300.0F;
    royal.path = {{1.0F, 2.0F}};
    Carried ship{};
    ship.class_id = 202;
    ship.cell = {9, 9};
    ship.ship = royal;
    // Comparisons with NaN are false, so a plain test for a hull above its maximum would let this
    // one through.
    ship.combat = Combatant{.hull = NAN, .max_hull = 400.0F};
    Carried outside = ship;
    // The island map has columns 0 to 19, so 20 is the first one past its edge.
    outside.cell = {20, 3};
    outside.ship->argo = false;
    Carried odd = ship;
    odd.cell = {12, 12};
    odd.ship->kind = 14;
    carry.objects = {town, ship, outside, odd};
    // Hero 1 at (3, 3) goes to the town at (2, 2), while hero 2 at (4, 2), two columns away from
    // it, finds no place. Hero 3 is listed twice and comes aboard once, and 12 is dropped, so the
    // mission starts with 1 and 3.
    carry.heroes = {{1, at({3, 3})}, {2, at({4, 2})}, {3, aboard}, {3, aboard}, {12, aboard}};
    SpriteTables sprites;
    const Scene scene = build_story_scene(game, sprites, "miss003", &carry);
    const Object* placed_town = at_cell(scene, {2, 2}, false);
    const Object* placed_ship = at_cell(scene, {9, 9}, true);
    ASSERT_NE(placed_town, nullptr);
    ASSERT_NE(placed_ship, nullptr);
    EXPECT_EQ(at_cell(scene, {12, 12}, true), nullptr) << "ship class 14 is no class";
    EXPECT_EQ(scene.mission.start_heroes, (std::vector<std::uint8_t>{1, 3}));
    EXPECT_EQ(scene.script.site_heroes.at(placed_town->id), (std::vector<std::uint8_t>{1}));
    EXPECT_EQ(placed_ship->ship->heroes, (std::vector<std::uint8_t>{3}));
    EXPECT_EQ(placed_ship->label, "Argo");
    EXPECT_TRUE(placed_ship->ship->argo);
    EXPECT_EQ(placed_ship->ship->cargo, 0.0F) << "running state cleared again";
    EXPECT_TRUE(placed_ship->ship->path.empty());
    EXPECT_EQ(placed_ship->combat->hull, 400.0F) << "a hull that is no number is whole";
    ASSERT_TRUE(placed_town->combat);
    EXPECT_FLOAT_EQ(placed_town->combat->hull, 0.5F * placed_town->combat->max_hull);
    EXPECT_EQ(placed_town->owner, (Side{1, 0}));
    const auto& held = scene.script.held;
    // The entry is searched for among all held items, so the check does not depend on what else
    // the scene put there.
    EXPECT_NE(std::find(held.begin(), held.end(),
                        std::pair<ObjectId, Treasure>{placed_town->id, {27, 5, 0}}),
              held.end());
}

// When no object can be placed, the call answers false and leaves the scene's starting heroes
// alone, even though the carry names hero 4. An empty carry gives the same answer.
TEST(PlaceCarriedShips, NothingPlacedIsNoCarry) {
    Small s;
    s.scene.mission.mission = "miss004";
    test::SyntheticGame game;
    SpriteTables sprites;
    Carry carry{};
    Carried town{};
    town.class_id = 51;
    town.cell = {-1, 2};
    carry.objects.push_back(town);
    carry.heroes = {{4, aboard}};
    s.scene.mission.start_heroes = {6};
    EXPECT_FALSE(place_carried_ships(s.scene, carry, game.data, sprites));
    EXPECT_EQ(s.scene.mission.start_heroes, (std::vector<std::uint8_t>{6}));
    EXPECT_FALSE(place_carried_ships(s.scene, Carry{}, game.data, sprites));
}

// Runs both halves together: build_carry moves the Argo from (15, 15) to (9, 8), the miss002 row
// above, and the next mission must place it there with the same crew. That cell is water on the
// island map.
TEST(PlaceCarriedShips, AWonMissionsCarryStartsTheNext) {
    Small s;
    s.scene.mission.mission = "miss002";
    argo(s, {15, 15}, {0, 5});
    const Carry carry = build_carry(s.scene);
    test::SyntheticGame game(island(20), {}, "miss003");
    SpriteTables sprites;
    const Scene scene = build_story_scene(game, sprites, "miss003", &carry);
    const Object* ship = at_cell(scene, {9, 8}, true);
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->label, "Argo");
    EXPECT_EQ(ship->ship->heroes, (std::vector<std::uint8_t>{0, 5}));
    EXPECT_EQ(scene.mission.start_heroes, (std::vector<std::uint8_t>{0, 5}));
    std::size_t argos = 0;
    for (const Object& o : scene.objects)
        argos += o.ship && o.ship->argo ? 1 : 0;
    EXPECT_EQ(argos, 1U) << "no second Argo is made";
}

// Three cases: miss003 gets no Argo, miss004 gets a new one when its only ship is of kind 0, and
// miss005 turns one of its Royal Ships into the Argo.
TEST(EnsureArgo, MadeFoundOrNone) {
    SpriteTables sprites;
    {
        test::MissionText text = island(20);
        text.map[12][12] = 'b';
        text.things['b'] = test::ship(0, {1, 0});
        test::SyntheticGame early(text, {}, "miss003");
        const Scene scene = build_story_scene(early, sprites, "miss003");
        for (const Object& o : scene.objects)
            EXPECT_FALSE(o.ship && o.ship->argo) << "miss003 makes none";
        test::SyntheticGame later(text, {}, "miss004");
        const Scene made = build_story_scene(later, sprites, "miss004");
        const Object* royal = nullptr;
        for (const Object& o : made.objects)
            if (o.ship && o.ship->argo) royal = &o;
        ASSERT_NE(royal, nullptr);
        EXPECT_EQ(royal->ship->kind, 2);
        EXPECT_EQ(royal->label, "Argo");
        EXPECT_EQ(position_cell(*royal), (Cell{10, 10})) << "the water nearest the centre";
    }
    {
        // Both Royal Ships lie as far from the centre (640, 640); the one at
        // (11, 9) is earlier in the list.
        test::MissionText text = island(20);
        // Rows come first here too, so this is cell (8, 10) and the next line is (11, 9). With 64
        // units to a cell, their centres (544, 672) and (736, 608) are both 96 and 32 away from
        // (640, 640). The tie is thus exact, and list order decides it.
        text.map[10][8] = 'r';
        text.map[9][11] = 'r';
        text.things['r'] = test::ship(2, {1, 0});
        test::SyntheticGame game(text, {}, "miss005");
        const Scene scene = build_story_scene(game, sprites, "miss005");
        const Object* chosen = nullptr;
        for (const Object& o : scene.objects)
            if (o.ship && o.ship->argo) {
                // A second Argo would find chosen already set and fail here, so the loop checks
                // the count as well as the choice.
                EXPECT_EQ(chosen, nullptr) << "one Argo";
                chosen = &o;
            }
        ASSERT_NE(chosen, nullptr);
        EXPECT_EQ(position_cell(*chosen), (Cell{11, 9}));
    }
}

// The heroes are gathered by reading the flags of each mission before the named one, with the
// position of a flag as the hero's number. The mission's own flags do not count.
TEST(HeroesBefore, EveryFlaggedHeroOfTheEarlierMissionsAboardTheArgo) {
    test::SyntheticGame game(island(20), {}, "miss006");
    const std::vector<std::vector<std::uint32_t>> flags = {{0, 0, 0, 0, 0, 0, 0, 0, 0},
                                                           {1, 0, 0, 0, 0, 0, 0, 0, 0},
                                                           {0, 0, 0, 0, 0, 1, 0, 0, 0},
                                                           {1, 1, 0, 0, 0, 0, 0, 0, 0},
                                                           {},
                                                           {0, 0, 0, 0, 0, 0, 0, 1, 0}};
    for (std::size_t j = 0; j < flags.size(); ++j) {
        // miss004 is the world's own; its flags name hero 3.
        if (j == 4) continue;
        test::MissionText text = island(20);
        text.heroes = flags[j];
        test::write_mission(game.dir(), fmt::format("miss00{}", j), text);
    }
    // The order is that of first appearance: 0 from mission 1, 5 from 2, 1 from 3, 3 from 4 and 7
    // from 5. Hero 0 is flagged again in mission 3 but is not repeated.
    EXPECT_EQ(heroes_before(game.data, "miss006"), (std::vector<std::uint8_t>{0, 5, 1, 3, 7}));
    EXPECT_EQ(heroes_before(game.data, "miss002"), (std::vector<std::uint8_t>{0}));
    // Nothing comes before miss000, and a name without a mission number has no earlier missions
    // either, so both lists are empty.
    EXPECT_TRUE(heroes_before(game.data, "miss000").empty());
    EXPECT_TRUE(heroes_before(game.data, "mission").empty());
    SpriteTables sprites;
    // The scene is built without a carry, so the Argo's crew has to come from the earlier
    // missions' flags.
    const Scene scene = build_story_scene(game, sprites, "miss006");
    const Object* royal = nullptr;
    for (const Object& o : scene.objects)
        if (o.ship && o.ship->argo) royal = &o;
    ASSERT_NE(royal, nullptr);
    EXPECT_EQ(royal->ship->heroes, (std::vector<std::uint8_t>{0, 5, 1, 3, 7}));
}

// Started without a carry, the mission still gets its boat with the scroll, at the cell where a
// carry out of miss000 would have put the ship.
TEST(PlaceStoryEvents, TheScrollBoatOfMissionOne) {
    test::SyntheticGame game(island(20), {}, "miss001");
    SpriteTables sprites;
    const Scene scene = build_story_scene(game, sprites, "miss001");
    const Object* boat = at_cell(scene, {1, 13}, true);
    ASSERT_NE(boat, nullptr);
    EXPECT_EQ(boat->owner, (Side{1, 0}));
    EXPECT_EQ(boat->ship->kind, 0);
    EXPECT_EQ(boat->ship->treasures, (std::vector<Treasure>{{27, 0, 0}}));
    // Hero 0 joins in this mission: a goal of its own before the list.
    const auto& goals = scene.tick.goal_tests;
    auto joined = std::find(goals.begin(), goals.end(), GoalTest{GoalTest::HeroJoined{0}});
    // This has to stop the test on failure, since joined + 1 would step past the end of the list
    // below.
    ASSERT_NE(joined, goals.end());
    const auto listed = mission_goals("miss001");
    ASSERT_TRUE(listed);
    // The form of std::equal with both ends compares lengths too, so the listed victory goals must
    // follow the joining goal directly and nothing may come after them.
    EXPECT_TRUE(
        std::equal(listed->victory.begin(), listed->victory.end(), joined + 1, goals.end()));
}

// The Argo holds treasure {16, 0, 0} at the start of miss011 and of miss013, while miss010 just
// before them starts with an empty hold.
TEST(PlaceStoryEvents, TheFleeceAboardTheArgoFromMissionEleven) {
    SpriteTables sprites;
    for (const char* mission : {"miss011", "miss013"}) {
        SCOPED_TRACE(mission);
        test::SyntheticGame game(island(20), {}, mission);
        const Scene scene = build_story_scene(game, sprites, mission);
        const Object* royal = nullptr;
        for (const Object& o : scene.objects)
            if (o.ship && o.ship->argo) royal = &o;
        ASSERT_NE(royal, nullptr);
        EXPECT_EQ(royal->ship->treasures, (std::vector<Treasure>{{16, 0, 0}}));
    }
    test::SyntheticGame game(island(20), {}, "miss010");
    const Scene scene = build_story_scene(game, sprites, "miss010");
    for (const Object& o : scene.objects)
        if (o.ship && o.ship->argo) {
            EXPECT_TRUE(o.ship->treasures.empty()) << "not in miss010";
        }
}

// ---- Story events ----

struct StoryScene : BrainScene {
    // A brain scene renamed to a given mission. The name is kept in both the scene and the brain,
    // and active is made again so that it too works with the new name.
    explicit StoryScene(const char* mission, std::vector<ScriptStep> steps = {})
        : BrainScene(std::move(steps)) {
        scene.mission.mission = mission;
        brain().mission = mission;
        active.reset();
        active.emplace(mission, script);
        // Permits are emptied so that a set bit can only come from the event under test.
        scene.mission.permits = 0;
    }
    bool permit(std::uint32_t bit) const { return ((scene.mission.permits >> bit) & 1U) != 0; }
};

// The two forms of hero_joins do different work. With false, a loading order, it gives the permit
// and notes argus_came; with true the hero joins and fleets are sent into state 70.
TEST(StoryEvents, HeroFiveInMissionTwo) {
    StoryScene s(
        "miss002",
        {{{}, idle, {}, 0, 0}, {{}, idle, {}, 1, 2}, {{}, idle, {}, 1, 3}, {{}, idle, {}, 1, 3}});
    // The fleets start with every flag set and a pause running, so that the reset into state 70 is
    // visible in each field.
    for (Fleet& f : s.brain().fleets) {
        f.state = 12;
        f.started = true;
        f.ordered = true;
        f.paused_at = 40;
    }
    hero_joins(s.scene, greek, false, 5);
    hero_joins(s.scene, greek, false, 5);
    EXPECT_TRUE(s.permit(80));
    EXPECT_TRUE(s.brain().argus_came);
    EXPECT_TRUE(s.scene.script.joined.empty()) << "a loading order does not make him join";
    // Clearing the permit by hand shows that a later order does not give it back, which a permit
    // left standing would hide.
    s.scene.mission.permits = 0;
    hero_joins(s.scene, greek, false, 5);
    EXPECT_FALSE(s.permit(80)) << "only once";

    hero_joins(s.scene, greek, true, 5);
    EXPECT_EQ(s.scene.script.joined, (std::vector<std::uint8_t>{5}));
    // Fleets 1 and 2 are the first with the pairs (1, 2) and (1, 3). They remember state 12 as
    // previous and lose their progress; fleet 3 repeats (1, 3) and is left as it was.
    for (std::size_t i : {1U, 2U}) {
        const Fleet& f = s.fleet(i);
        EXPECT_EQ(f.state, 70U);
        EXPECT_EQ(f.previous, 12U);
        EXPECT_FALSE(f.started);
        EXPECT_FALSE(f.ordered);
        EXPECT_FALSE(f.paused_at);
    }
    EXPECT_EQ(s.fleet(0).state, 12U);
    EXPECT_EQ(s.fleet(3).state, 12U) << "only the first step of (1, 3)";
}

// A hero joins only when the human side takes him in the mission meant for him: 0 in miss001, 2 in
// miss006 and 6 in miss007. Another side, no side or another hero adds nobody.
TEST(StoryEvents, HeroesJoinOnlyForTheHumanSideAndTheirMission) {
    struct Row {
        const char* mission;
        std::optional<Side> taker;
        std::uint8_t hero;
        bool joins;
    };
    const Row rows[] = {
        {"miss001", greek, 0, true},      {"miss001", greek, 1, false},
        {"miss001", barbarian, 0, false}, {"miss001", std::nullopt, 0, false},
        {"miss006", greek, 2, true},      {"miss007", greek, 6, true},
        {"miss008", greek, 4, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mission);
        StoryScene s(row.mission);
        hero_joins(s.scene, row.taker, true, row.hero);
        // The second call must not add the hero again, so one entry is expected after both.
        hero_joins(s.scene, row.taker, false, row.hero);
        EXPECT_EQ(s.scene.script.joined,
                  row.joins ? std::vector<std::uint8_t>{row.hero} : std::vector<std::uint8_t>{});
    }
    Small plain;
    plain.scene.mission.mission = "miss001";
    hero_joins(plain.scene, greek, true, 0);
    EXPECT_TRUE(plain.scene.script.joined.empty()) << "no brain, no story";
}

// The mission and the scroll's number together choose the permits and texts. A scroll brought to a
// town is removed when a row names it; one merely taken aboard stays with its holder and at most
// shows a text.
TEST(StoryEvents, Scrolls) {
    struct Row {
        const char* label;
        const char* mission;
        std::uint32_t param;
        bool to_town;
        std::vector<std::uint32_t> permits;
        std::vector<std::uint32_t> texts;
        bool removed;
        std::vector<std::uint8_t> delivered;
    };
    const Row rows[] = {
        {"aboard in miss004", "miss004", 4, false, {}, {2103}, false, {}},
        {"delivered in miss004", "miss004", 4, true, {25}, {2110}, true, {}},
        {"miss001 grants nothing", "miss001", 0, true, {}, {2120, 2121}, true, {27}},
        {"aboard in miss001 says nothing", "miss001", 0, false, {}, {}, false, {}},
        {"miss002", "miss002", 1, true, {35, 29, 52}, {2104}, true, {}},
        {"miss003", "miss003", 3, true, {17, 50}, {2109}, true, {27}},
        {"miss007 scroll 12", "miss007", 12, true, {30, 36, 52}, {2113}, true, {}},
        {"a scroll no row names", "miss004", 5, true, {}, {}, false, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        StoryScene s(row.mission);
        const ObjectId town = s.building(51, greek, {4, 4}).id;
        const ObjectId fort = s.building(53, greek, {8, 4}).id;
        const ObjectId holder = row.to_town ? town : fort;
        // The holder has a second scroll numbered 99, so a removal has to match the number as well
        // as item 27. One entry is left after it, or two if nothing was removed.
        s.scene.script.held = {{holder, {27, row.param, 0}}, {holder, {27, 99, 0}}};
        story_item_taken(s.scene, greek, row.to_town, holder, row.param, 27, true);
        // Every bit of the 128 is compared, so a permit granted beyond the row's list fails too.
        for (std::uint32_t bit = 0; bit < 128; ++bit)
            EXPECT_EQ(s.permit(bit),
                      std::find(row.permits.begin(), row.permits.end(), bit) != row.permits.end())
                << bit;
        EXPECT_EQ(s.scene.script.story_texts, row.texts);
        EXPECT_EQ(s.scene.script.held.size(), row.removed ? 1U : 2U);
        EXPECT_EQ(s.scene.script.delivered, row.delivered);
    }
}

// In miss003 the delivery is remembered by item number, and a second one finds 27 in the list and
// gives neither permits nor texts.
TEST(StoryEvents, ScrollThreeTwiceAndItemsOfOtherSides) {
    StoryScene s("miss003");
    const ObjectId town = s.building(50, greek, {4, 4}).id;
    story_item_taken(s.scene, greek, true, town, 3, 27, true);
    s.scene.mission.permits = 0;
    s.scene.script.story_texts.clear();
    story_item_taken(s.scene, greek, true, town, 3, 27, true);
    EXPECT_EQ(s.scene.mission.permits, uint128{0}) << "27 is already delivered";
    EXPECT_TRUE(s.scene.script.story_texts.empty());
    EXPECT_EQ(s.scene.script.delivered, (std::vector<std::uint8_t>{27}));
    story_item_taken(s.scene, barbarian, true, town, 3, 27, true);
    story_item_taken(s.scene, greek, true, town, 3, 27, false);
    EXPECT_EQ(s.scene.script.delivered.size(), 1U);
}

// Word 0 of the brain's fields follows the item: 1 once the barbarians take it, 2 after the human
// side or nobody in particular does, and 0 when it is used up or reset.
TEST(StoryEvents, TheSwordOfMissionSeven) {
    StoryScene s("miss007");
    std::uint32_t& word = s.brain().fields[0];
    story_item_taken(s.scene, barbarian, false, std::nullopt, 0, 22, true);
    EXPECT_EQ(word, 1U);
    story_item_taken(s.scene, greek, false, std::nullopt, 0, 22, true);
    EXPECT_EQ(word, 2U);
    // The word is set back to 1 first, since it already held 2 and a call that did nothing would
    // otherwise pass.
    word = 1;
    story_item_taken(s.scene, std::nullopt, false, std::nullopt, 0, 22, true);
    EXPECT_EQ(word, 2U);
    story_item_taken(s.scene, greek, false, std::nullopt, 0, 22, false);
    EXPECT_EQ(word, 0U) << "cast as a spell";

    const ObjectId fort = s.building(53, barbarian, {3, 3}).id;
    const ObjectId ship = s.ship(barbarian, {6, 6}).id;
    const ObjectId wild = s.building(53, unowned, {9, 3}).id;
    word = 1;
    // A switch needs a building with an owner: neither the ship nor the unowned fort is accepted,
    // and a refused switch leaves the word as it was.
    EXPECT_EQ(miss007_switch(s.scene, ship, 22).applied, false);
    EXPECT_EQ(miss007_switch(s.scene, wild, 22).applied, false) << "nation 99, player 0";
    EXPECT_EQ(word, 1U);
    // The two results are separate: mission says that this mission handles switches at all,
    // applied that this one took effect. Item 9 in miss007 therefore gives true and false.
    const SwitchResult other = miss007_switch(s.scene, fort, 9);
    EXPECT_TRUE(other.mission);
    EXPECT_FALSE(other.applied);
    EXPECT_TRUE(miss007_switch(s.scene, fort, 22).applied);
    EXPECT_EQ(word, 0U);
    word = 2;
    reset_story_item(s.scene, 22);
    EXPECT_EQ(word, 0U);

    // In another mission the same calls must not touch the word, which could serve that mission
    // for something else; the switch reports that it is not handled here.
    StoryScene eight("miss008");
    eight.brain().fields[0] = 2;
    const ObjectId far = eight.building(53, barbarian, {3, 3}).id;
    EXPECT_FALSE(miss007_switch(eight.scene, far, 22).mission);
    reset_story_item(eight.scene, 22);
    EXPECT_EQ(eight.brain().fields[0], 2U);
}

TEST(StoryEvents, OtherItems) {
    StoryScene nine("miss009");
    story_item_taken(nine.scene, greek, false, std::nullopt, 6, 9, true);
    story_item_taken(nine.scene, greek, false, std::nullopt, 5, 9, true);
    // Two takings of item 9 with different numbers give a single text, so the number matters as
    // well as the item.
    EXPECT_EQ(nine.scene.script.story_texts, (std::vector<std::uint32_t>{2119}));
    StoryScene ten("miss010");
    story_item_taken(ten.scene, greek, false, std::nullopt, 0, 16, true);
    story_item_taken(ten.scene, greek, true, std::nullopt, 0, 16, true);
    EXPECT_EQ(ten.scene.script.delivered, (std::vector<std::uint8_t>{16}));
}

} // namespace
} // namespace saltmarch
