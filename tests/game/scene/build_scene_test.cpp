/*
 * Builds whole scenes from small synthetic games and checks what the set-up leaves behind:
 * objects, sides, sight, held treasures, warnings and generator states. Many tests draw a mission
 * as text, one character per cell, give the record words those characters stand for, and pass it
 * through build, which returns the scene or its error together with the warning text. The scene
 * generator starts from a fixed state, so the tests can replay its draws; this works only if they
 * are replayed in the order in which the set-up makes them.
 */
#include "game/scene/numeric.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/rng.hpp"
#include "game/scene/setup/build_scene.hpp"
#include "game/scene/sight.hpp"
#include "game/scene/sprites.hpp"
#include "tests/support/world/synthetic_game.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <variant>

namespace saltmarch {
namespace {

// The scene member holds either a scene or an error, so a test asserts it before it looks inside.
// The warnings are kept in both cases.
struct Built {
    DataExpected<Scene> scene;
    std::string warnings;
};

// The mission argument replaces the one in the request, which therefore serves for the other
// options, such as difficulty and sides. The sprite tables end with this call, so the scene the
// tests look at has outlived them.
Built build(const test::SyntheticGame& game, const std::string& mission,
            SceneRequest request = {}) {
    SpriteTables sprites;
    std::ostringstream warnings;
    request.mission = mission;
    auto scene = build_scene(game.data, sprites, request, warnings);
    return {std::move(scene), warnings.str()};
}

SceneRequest with_difficulty(std::uint32_t difficulty) {
    SceneRequest request;
    request.difficulty = difficulty;
    return request;
}

SceneRequest with_sides(std::vector<Side> sides) {
    SceneRequest request;
    request.sides = std::move(sides);
    return request;
}

std::size_t count_class(const Scene& scene, std::uint32_t class_id) {
    return static_cast<std::size_t>(
        std::count_if(scene.objects.begin(), scene.objects.end(),
                      [&](const Object& o) { return o.kind.class_id == class_id; }));
}

TEST(BuildScene, ShippedMissionsBuildWithTheirSidesAndSortedObjects) {
    test::SyntheticGame game;
    for (const char* name : {"empty_sea", "two_sides", "miss004"}) {
        SCOPED_TRACE(name);
        auto built = build(game, name);
        ASSERT_TRUE(built.scene) << built.scene.error().display();
        const Scene& scene = *built.scene;
        EXPECT_EQ(built.warnings, "");
        EXPECT_EQ(scene.mission.mission, name);
        EXPECT_EQ(scene.human_side(), (Side{1, 0}));
        EXPECT_TRUE(std::is_sorted(scene.objects.begin(), scene.objects.end(),
                                   [](const Object& a, const Object& b) { return a.y < b.y; }));
        EXPECT_EQ(scene.map.sight.size(), std::size_t{scene.width()} * scene.height());
        ASSERT_TRUE(scene.computer.computers);
        EXPECT_FALSE(scene.computer.computers->on);
        EXPECT_EQ(scene.combat.wind.rng.value, 0x3FC4DF32U);
        EXPECT_EQ(scene.combat.wind.period, 10000.0F);
        // A deposit waiting to grow again (the campaign script's own deposits
        // start so) shows nothing until it has amber.
        for (const Object& object : scene.objects)
            EXPECT_TRUE(!object.frames.empty() || object.dormant) << object.kind.class_id;
    }
}

// The tick plays these effects and counts their frames; it never reads the
// archive, so the set-up loads them all. The synthetic world has no bolts
// and no ram's blow, and of the gorgon's states none for Gone: a name the
// archive lacks loads as no frames.
TEST(BuildScene, LoadsTheEffectsTheTickPlays) {
    test::SyntheticGame game;
    auto built = build(game, "two_sides");
    ASSERT_TRUE(built.scene) << built.scene.error().display();
    const SharedSprites& s = built.scene->sprites;
    // The set member is a reference into the built scene, so the rows are good only while that
    // scene lives.
    const struct {
        std::string label;
        const SharedAnimation& set;
        std::size_t frames;
    } rows[] = {
        {"FIRE0", s.fires[0], 6},      {"FIRE2", s.fires[2], 6},
        {"FIRE3", s.fires[3], 40},     {"SMOKE1", s.smokes[1], 5},
        {"SMOKE3", s.smokes[3], 20},   {"SLIGHT1", s.fireball[0], 4},
        {"SLIGHT4", s.fireball[3], 4}, {"VOLCANOERAPTION", s.eruption, 4},
        {"GORG0", s.gorgon[0], 16},    {"GORG1", s.gorgon[1], 4},
        {"GORG5", s.gorgon[5], 0},     {"LTSPR_0", s.bolts[0], 0},
        {"LTSPR_2", s.bolts[2], 0},    {"BOMBH30", s.ram_impact, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        // An effect without frames is an empty animation and not a null pointer, so its size can
        // be asked for without a test for null.
        ASSERT_NE(row.set, nullptr);
        EXPECT_EQ(row.set->size(), row.frames);
    }
    EXPECT_EQ(built.warnings, "");
}

TEST(BuildScene, TwoSidesHasPursesShipsAndSight) {
    test::SyntheticGame game;
    auto built = build(game, "two_sides");
    ASSERT_TRUE(built.scene);
    const Scene& scene = *built.scene;
    EXPECT_EQ(scene.sides.amber, 1500U);
    EXPECT_EQ(scene.sides.fish, 300U);
    // Only the side whose state byte is not 0 has an entry of its own.
    EXPECT_EQ(scene.sides.purses.size(), 1U);
    // Side {3, 0} has a purse of its own, while the amber and fish of the human side {1, 0} sit
    // directly in scene.sides, as checked above.
    EXPECT_EQ(scene.sides.purses.at({3, 0}), (Purse{1500, 300}));
    EXPECT_EQ(count_class(scene, 200), 2U);
    EXPECT_EQ(count_class(scene, 202), 2U);
    // The Greek royal ship at (12, 7) sees its own cell now; the far corner
    // of the map has never been seen.
    EXPECT_EQ(sight_at(scene, 12, 7), 2);
    EXPECT_EQ(sight_at(scene, 31, 11), 0);
    // A cell off the map answers 0, just as one never seen does, so the two cannot be told apart
    // by the answer.
    EXPECT_EQ(sight_at(scene, -1, 0), 0);
    EXPECT_FALSE(scene.mission.description_pieces.empty());
    EXPECT_EQ(scene.mission.views[0], (std::pair<std::uint16_t, std::uint16_t>{4, 4}));
    // A custom mission: all permits, no brain, no start sites, no heroes.
    EXPECT_EQ(scene.mission.permits, all_permits);
    EXPECT_FALSE(scene.script.brain);
    EXPECT_TRUE(scene.script.start_sites.empty());
    EXPECT_TRUE(scene.mission.start_heroes.empty());
    EXPECT_TRUE(scene.tick.goal_tests.empty());
}

// The ground is the map character that the thing's cell gets beneath it; without this the boat and
// the bomber would not stand on shallows.
test::Thing shallow(test::Thing thing) {
    thing.ground = ',';
    return thing;
}

TEST(BuildScene, ShipsOnImpossibleCellsAreRemovedAndCounted) {
    // B: a boat on shallows stays; b: a bomber there goes; L: a ship on
    // land goes; the second record on R's cell goes.
    test::MissionText text{
        .map = {"~~~~~~", "~R~,B~", "~~~,b~", "~~L~~~"},
        .things = {{'R', test::ship(2, {1, 0})},
                   {'B', shallow(test::ship(0, {1, 0}))},
                   {'b', shallow(test::ship(3, {1, 0}))},
                   {'L',
                    {.class_id = 204,
                     .words = {{5, 1}, {7, 4}, {8, 0xFFFF}, {12, 100}},
                     .length = 16,
                     .ground = '.'}}},
        .sides = {test::human_side({1, 0}, 100, 10)},
        .records = {[] {
            // This ship comes as a bare record, since a drawn cell has room for one character and
            // (1, 1) is already R. Word 7 is the ship kind, 6 for class 206, just as L has 4 for
            // class 204.
            auto words = test::placed_record(206, 1, 1, 16);
            words[5] = 1;
            words[7] = 6;
            return words;
        }()},
    };
    test::SyntheticGame game(text);
    auto built = build(game, game.mission);
    ASSERT_TRUE(built.scene) << built.scene.error().display();
    const Scene& scene = *built.scene;
    EXPECT_EQ(count_class(scene, 202), 1U);
    EXPECT_EQ(count_class(scene, 200), 1U);
    EXPECT_EQ(count_class(scene, 203), 0U);
    EXPECT_EQ(count_class(scene, 204), 0U);
    EXPECT_EQ(count_class(scene, 206), 0U);
    auto lost = scene.sides.stats.ships_lost;
    // Losses are counted by ship kind, which is the class less 200: the bomber 203, the ship on
    // land 204 and the second ship 206 fall in entries 3, 4 and 6.
    EXPECT_EQ(lost[3], 1U);
    EXPECT_EQ(lost[4], 1U);
    EXPECT_EQ(lost[6], 1U);
    EXPECT_EQ(lost[0] + lost[2], 0U);
}

// A held treasure takes five words of a record. The scene keeps words 0, 3 and 4 as its kind,
// param and amount, so the entry made from (9, 6, 0) comes back as {9, 6, 0}.
std::vector<std::uint32_t> treasure_entry(std::uint32_t kind, std::uint32_t param,
                                          std::uint32_t amount) {
    return {kind, 0xFFFFFFFFU, 0, param, amount};
}

TEST(BuildScene, HeldTreasuresGarrisonsAndCappedFittings) {
    test::Thing town = test::building(50, {1, 0});
    // Word 60 counts the treasures and their entries start at word 61. Two entries of five words
    // end at word 70, so the record needs 71 words.
    town.length = 71;
    town.words[60] = 2;
    auto a = treasure_entry(9, 6, 0);
    auto b = treasure_entry(16, 0, 10);
    for (std::size_t i = 0; i < 5; ++i) {
        town.words[61 + i] = a[i];
        town.words[66 + i] = b[i];
    }
    // Words 14 and 15 are the first two garrison counts, which come out as 3 and 99.
    town.words[14] = 3;
    town.words[15] = 0xFFFFFFFFU; // capped at 99
    town.words[11] = 2;           // two of item 0
    town.words[12] = 0xFFFFFFFFU; // item 1, capped at 99 entries
    town.words[10] = 1;           // one of item 2 in the second list
    // A fort with a count of 9 holds nothing; a whale zone holds at most 2.
    test::Thing fort = test::building(52, {1, 0});
    fort.words[11] = 9;
    test::Thing whales = test::whales();
    // In this record the count is word 41 and the entries start at word 42: three of them fill
    // words 42 to 56, hence the length of 57. The count of 5 is above both the cap and the number
    // of entries written.
    whales.length = 57;
    whales.words[41] = 5;
    for (std::size_t e = 0; e < 3; ++e) {
        auto t = treasure_entry(static_cast<std::uint32_t>(e), 1, 2);
        for (std::size_t i = 0; i < 5; ++i)
            whales.words[42 + 5 * e + i] = t[i];
    }
    test::MissionText text{
        .map = {"........", "..T..F..", "........", "~~~~~~~~", "~~W~~~~~", "~~~~~~~~"},
        .things = {{'T', town}, {'F', fort}, {'W', whales}},
        .sides = {test::human_side({1, 0})},
    };
    test::SyntheticGame game(text);
    auto built = build(game, game.mission);
    ASSERT_TRUE(built.scene) << built.scene.error().display();
    const Scene& scene = *built.scene;
    // Ids start at 1 and follow the order T, F, W, so the fort between the two is 2.
    ObjectId town_id = ObjectId{1};
    ObjectId whale_id = ObjectId{3};
    std::vector<std::pair<ObjectId, Treasure>> held{
        {town_id, {9, 6, 0}}, {town_id, {16, 0, 10}}, {whale_id, {0, 1, 2}}, {whale_id, {1, 1, 2}}};
    // One flat list in the order of the objects: the town's two, nothing for the fort, then two
    // for the whale zone. The third whale entry, {2, 1, 2}, is cut off by the cap.
    EXPECT_EQ(scene.script.held, held);
    ASSERT_TRUE(scene.economy.garrisons.contains(town_id));
    EXPECT_EQ(scene.economy.garrisons.at(town_id), (StockCounts{3, 99, 0, 0, 0, 0, 0, 0, 0}));
    const Fittings& fittings = scene.economy.fittings.at(town_id);
    // Counts are spelled out as one entry per piece: word 11 gives two 0s and word 12 gives
    // ninety-nine 1s, so the list is 101 long.
    std::vector<std::uint8_t> first{0, 0};
    first.insert(first.end(), 99, 1);
    EXPECT_EQ(fittings.first, first);
    // Fields 8 and 9 are the settlement's own words; only field 10 is set.
    EXPECT_EQ(std::count(fittings.second.begin(), fittings.second.end(), 2), 1);
}

TEST(BuildScene, WarningsForMissingTilesAndUndrawnClasses) {
    test::MissionText text{
        .map = {"..", ".."},
        .sides = {test::human_side({1, 0})},
        .records = {test::placed_record(604, 0, 0, 8), test::placed_record(604, 1, 0, 8),
                    test::placed_record(604, 1, 1, 8), test::placed_record(703, 0, 1, 8),
                    test::placed_record(503, 0, 1, 8)},
    };
    test::SyntheticGame game(text, test::WorldOptions{.left_out = {"b_land00_001"}});
    auto built = build(game, game.mission);
    ASSERT_TRUE(built.scene) << built.scene.error().display();
    // Classes are listed in ascending order, though the 604 records were placed first, and 703 is
    // left out of the line. Neither the missing tile nor an undrawn class stops the build.
    EXPECT_EQ(built.warnings,
              "warning: test: missing tiles: b_land00_001\n"
              "test: 0 objects drawn; not drawn yet (class x count): 503x1 604x3\n");

    // Only class 703 undrawn: no line.
    test::MissionText quiet{.map = {"~~"},
                            .sides = {test::human_side({1, 0})},
                            .records = {test::placed_record(703, 0, 0, 8)}};
    test::SyntheticGame quiet_game(quiet);
    auto silent = build(quiet_game, quiet_game.mission);
    ASSERT_TRUE(silent.scene);
    EXPECT_EQ(silent.warnings, "");
}

TEST(BuildScene, FailsWithoutTheMission) {
    test::SyntheticGame game;
    auto missing = build(game, "nowhere");
    ASSERT_FALSE(missing.scene);
    EXPECT_EQ(missing.scene.error().display(),
              fmt::format("mission nowhere not found in {}", game.dir().string()));

    // A mission without its conditions plays by the first standard goal.
    test::MissionText text{.map = {"~~"}, .sides = {test::human_side({1, 0})}, .conditions = {}};
    test::SyntheticGame bare(text);
    auto built = build(bare, bare.mission);
    ASSERT_TRUE(built.scene);
    EXPECT_TRUE(built.scene->mission.standard_goals.flags[0]);
}

TEST(BuildScene, Gulls) {
    test::MissionText text{.map = std::vector<std::string>(10, std::string(10, '~')),
                           .sides = {test::human_side({1, 0})}};
    test::SyntheticGame game(text);
    auto built = build(game, game.mission);
    ASSERT_TRUE(built.scene);
    const Scene& scene = *built.scene;
    ASSERT_EQ(scene.tick.gulls.size(), 1U);
    // The first wait comes from the high half of the state after one step of a generator started
    // at 0x6011.
    std::uint32_t state = lcg_step(0x6011);
    // The remainder runs from 0 to 50, which gives 375 to 750 ticks; at 0.04 s a tick that is the
    // 15 to 30 s checked at the end of the test. The division is done in integers before the
    // product with 0.04.
    EXPECT_EQ(scene.tick.gulls[0].wait,
              0.04F * static_cast<float>((750 * ((state >> 16) % 51) + 37500) / 100));
    // The number of gulls grows with the map: 225 x 24 = 5400 cells have 25, while 15 x 14 = 210
    // cells still have one.
    EXPECT_EQ(initial_gulls(225, 24).size(), 25U);
    EXPECT_EQ(initial_gulls(15, 14).size(), 1U);
    for (const Gull& gull : initial_gulls(100, 100)) {
        EXPECT_GE(gull.wait, 15.0F);
        EXPECT_LE(gull.wait, 30.0F);
    }
}

// A castle's record is made at the end of the set-up from its own generator,
// seeded by the per-object base; the first object to need that base draws
// it: two steps of the scene generator, after every earlier draw.
struct CastleDraws {
    std::uint32_t rng = 0;
    std::uint32_t base = 0;
    RngState own{};
    Castle castle{};
};

// Works the record out from the state of the scene generator just before the base is drawn. The
// two draws from the castle's own generator must keep their order, since the first sets next and
// the second sets sound.
CastleDraws castle_draws(std::uint32_t rng, ObjectId id, std::uint32_t interval) {
    CastleDraws d;
    const std::uint32_t first = lcg_step(rng);
    d.rng = lcg_step(first);
    // The base joins the high halves of two successive states: 0x1234 from the first and 0x5678
    // from the second make 0x12345678.
    d.base = (first & 0xFFFF0000U) | (d.rng >> 16);
    d.own = RngState{id_seed(id, d.base)};
    const std::uint32_t r1 = draw(d.own);
    const std::uint32_t r2 = draw(d.own);
    d.castle.state = CastleState::Waiting;
    // Between 80 and 100 percent of the interval, rounded down: for an interval of 375 that is 300
    // to 375.
    d.castle.next = interval * (r1 % 21 + 80) / 100;
    // A remainder of 0 gives 22500 / 4 / 25 = 225 and one of 40 gives 37500 / 4 / 25 = 375, the
    // bounds that expect_castle_record checks.
    d.castle.sound = (((r2 % 41) * 375 + 22500) / 4) / 25;
    d.castle.level = 3;
    return d;
}

// The state passed in must already include every earlier draw of the set-up, or the base and all
// that follows from it come out different. Comparing the generator's end state as well shows that
// nothing draws after the base.
void expect_castle_record(const Scene& scene, const Object& castle, std::uint32_t rng_before,
                          std::uint32_t interval) {
    const CastleDraws d = castle_draws(rng_before, castle.id, interval);
    EXPECT_EQ(scene.tick.rng.value, d.rng);
    EXPECT_EQ(scene.tick.rnd_init, d.base);
    EXPECT_EQ(scene.combat.building_lcgs.at(castle.id), d.own);
    ASSERT_TRUE(scene.combat.castles.contains(castle.id));
    // A copy, so that loaded_for can be cleared on it: castle_draws does not work that field out,
    // and a value there would spoil the comparison of the whole records.
    Castle made = scene.combat.castles.at(castle.id);
    made.loaded_for.reset();
    EXPECT_EQ(made, d.castle);
    EXPECT_GE(made.next, interval * 80 / 100);
    EXPECT_LE(made.next, interval);
    EXPECT_GE(made.sound, 225U);
    EXPECT_LE(made.sound, 375U);
}

TEST(BuildScene, CampaignCastleFollowsTheFirstDraw) {
    test::MissionText text{.map = std::vector<std::string>(6, std::string(6, '~')),
                           .sides = {test::human_side({1, 0})}};
    // The text places no things at all; the castle comes from the set-up of the mission named
    // miss007.
    test::SyntheticGame game(text, {}, "miss007");
    auto built = build(game, "miss007", with_difficulty(2));
    ASSERT_TRUE(built.scene) << built.scene.error().display();
    const Scene& scene = *built.scene;
    // The castle's place is the first draw of the set-up.
    std::uint32_t drawn = lcg_step(initial_scene_rng.value);
    // A draw is the high half of the state, and its lowest bit chooses the place: set gives (16,
    // 74), clear gives (46, 73). Both lie outside this 6 by 6 map, and the castle's cell is kept
    // all the same.
    bool first = ((drawn >> 16) & 1U) == 1;
    auto castle = std::find_if(scene.objects.begin(), scene.objects.end(),
                               [](const Object& o) { return o.kind.class_id == 66; });
    ASSERT_NE(castle, scene.objects.end());
    EXPECT_EQ(castle->cell, first ? Cell(16, 74) : Cell(46, 73));
    EXPECT_EQ(castle->word(22), 7U);
    EXPECT_EQ(castle->word(23), 12U);
    EXPECT_EQ(castle->owner, (Side{99, 0}));
    // Level word 7: a spell every 1250 - 125 x 7 ticks.
    expect_castle_record(scene, *castle, drawn, 375);
    EXPECT_EQ(scene.mission.permits, campaign_permits(7));
    EXPECT_EQ(campaign_permits(7), (uint128{0xFFFFFFFFFFFECFF5ULL} << 64) | 0x9AFC3DEFBEFFFFFFULL);
    // A number as high as 40 gets the same permits as 11.
    EXPECT_EQ(campaign_permits(40), campaign_permits(11));
}

TEST(BuildScene, Miss009CastleHoldsItsTwoTreasures) {
    test::MissionText text{.map = std::vector<std::string>(4, std::string(4, '~')),
                           .sides = {test::human_side({1, 0})}};
    test::SyntheticGame game(text, {}, "miss009");
    auto built = build(game, "miss009", with_difficulty(1));
    ASSERT_TRUE(built.scene);
    const Scene& scene = *built.scene;
    auto castle = std::find_if(scene.objects.begin(), scene.objects.end(),
                               [](const Object& o) { return o.kind.class_id == 67; });
    ASSERT_NE(castle, scene.objects.end());
    EXPECT_EQ(castle->cell, (Cell{30, 1}));
    EXPECT_EQ(castle->word(22), 7U);
    std::vector<std::pair<ObjectId, Treasure>> held{{castle->id, {27, 13, 0}},
                                                    {castle->id, {9, 6, 0}}};
    // Comparing the vectors checks the order too: the treasure of kind 27 comes before the one of
    // kind 9.
    EXPECT_EQ(scene.script.held, held);
    // No draw places this castle: its record's draws are the set-up's only.
    expect_castle_record(scene, *castle, initial_scene_rng.value, 375);
}

TEST(BuildScene, NestsDelaysAndTheGorgonSeed) {
    test::MissionText text{
        .map = {"~~~~~~", "~N~M~~", "~~~~~~", "~~G~S~"},
        .things = {{'N', test::thing(69, {{9, 4}, {10, 9}}, 11)},
                   {'M', test::thing(68, {{9, 2}}, 10)},
                   {'G', test::thing(506, {}, 10)},
                   {'S', test::thing(509, {}, 10)}},
        .sides = {test::human_side({1, 0})},
    };
    test::SyntheticGame game(text);
    auto built = build(game, game.mission);
    ASSERT_TRUE(built.scene) << built.scene.error().display();
    const Scene& scene = *built.scene;
    ASSERT_EQ(scene.combat.nests.size(), 2U);
    // The nests are told apart by id, so the test does not depend on their order in the list.
    for (const Nest& nest : scene.combat.nests) {
        if (nest.id == ObjectId{1}) {
            EXPECT_EQ(nest.left, 4U);
            // Word 9 is the number left for both nests. N's record reaches word 10, here 9, and
            // its delay is 1500 ticks or 60 s; M's record ends at word 9 and its delay is 55500
            // ticks or 2220 s.
            EXPECT_EQ(nest.delay, 0.04F * 1500.0F);
        } else {
            EXPECT_EQ(nest.left, 2U);
            EXPECT_EQ(nest.delay, 0.04F * 55500.0F);
        }
        EXPECT_FALSE(nest.wait);
    }
    // The first gorgon or siren draws the seed, two steps of the scene
    // generator, and nothing else draws.
    RngState rng = initial_scene_rng;
    std::optional<std::uint32_t> seed;
    // The empty optional makes the call draw a seed and step rng, as the first of the two
    // creatures does in the set-up.
    std::uint32_t expected = ensure_rnd_init(seed, rng);
    EXPECT_EQ(scene.tick.rnd_init, expected);
    EXPECT_EQ(scene.tick.rng, rng);
    // The map has both a gorgon and a siren, yet the generator moved two steps and not four: the
    // second one finds the seed already there.
    EXPECT_EQ(scene.tick.rng.value, lcg_step(lcg_step(initial_scene_rng.value)));
}

TEST(BuildScene, AbsentSidesLoseTheirObjects) {
    test::Thing persian = test::building(55, {3, 0});
    persian.words[1] = 1;
    test::Thing greek = test::building(55, {1, 0});
    greek.words[1] = 1;
    test::MissionText text{
        .map = {"....", ".p.g", "...."},
        .things = {{'p', persian}, {'g', greek}},
        .sides = {test::human_side({1, 0}), test::computer_side({3, 0})},
    };
    test::SyntheticGame game(text);
    // This request names no sides, so the objects of both stay. The second build uses the same
    // game and names side {1, 0} alone, which drops the building of side {3, 0}.
    auto all = build(game, game.mission);
    ASSERT_TRUE(all.scene);
    EXPECT_EQ(all.scene->objects.size(), 2U);
    auto some = build(game, game.mission, with_sides({{1, 0}}));
    ASSERT_TRUE(some.scene);
    ASSERT_EQ(some.scene->objects.size(), 1U);
    EXPECT_EQ(some.scene->objects[0].owner, (Side{1, 0}));
}

TEST(BuildScene, WithoutAHumanSideNothingIsSeen) {
    test::MissionText text{.map = {"~~~", "~B~"},
                           .things = {{'B', test::ship(0, {1, 0})}},
                           .sides = {test::computer_side({1, 0})}};
    test::SyntheticGame game(text);
    auto built = build(game, game.mission);
    ASSERT_TRUE(built.scene);
    const Scene& scene = *built.scene;
    EXPECT_FALSE(scene.has_human());
    EXPECT_EQ(scene.sides.human.state, 2);
    EXPECT_EQ(scene.sides.amber, 0U);
    // The boat of side {1, 0} is on the map, but it is a computer's, so not even its own cell is
    // marked as seen.
    EXPECT_TRUE(std::all_of(scene.map.sight.begin(), scene.map.sight.end(),
                            [](std::uint8_t s) { return s == 0; }));
}

} // namespace
} // namespace saltmarch
