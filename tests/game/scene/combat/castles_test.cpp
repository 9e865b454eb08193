/*
 * Checks how a castle's combat record is made and how its picture follows it. refresh_castles
 * creates a record where a castle has none, taking the interval from castle_interval and the first
 * timings from draws of the castle's own generator. castle_level turns the hull into a damage
 * level, and castle_sprite uses that level and the castle's state as the key for the picture. The
 * record's loaded_for keeps the key last tried, so a missing picture is looked up once.
 */
#include "game/scene/combat/castles.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/sprites.hpp"
#include "tests/game/scene/orders/order_scene.hpp"
#include "tests/support/determinism.hpp"

#include <gtest/gtest.h>

namespace saltmarch {
namespace {

using test::OrderWorld;

Object& add_castle(OrderWorld& world, ObjectId id, std::uint32_t type,
                   std::vector<std::uint32_t> words, float hull = 100.0F) {
    Object& castle = world.building(id, type, std::nullopt, {4, 4});
    castle.record.fields = std::move(words);
    castle.combat->hull = hull;
    return castle;
}

TEST(Castles, IntervalsFromTheLevelWord) {
    struct Row {
        std::size_t words;
        std::uint32_t level;
        std::uint32_t interval;
    };
    // Fewer than 23 words: the full interval; a level past 10 stays at the
    // shortest one instead of wrapping below nothing.
    const Row rows[] = {{11, 0, 1250}, {22, 9, 1250}, {23, 0, 1250}, {23, 2, 1000},
                        {23, 10, 0},   {23, 11, 0},   {30, 200, 0}};
    // The rows fit 1250 less 125 per level: level 2 gives 1250 - 250 = 1000, and level 10 reaches
    // 0.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.words);
        SCOPED_TRACE(row.level);
        Object castle{};
        castle.record.fields.assign(row.words, 0);
        // Index 22 exists only from 23 words on. Shorter rows leave their level unwritten, so {22,
        // 9} still gives 1250.
        if (row.words > 22) castle.record.fields[22] = row.level;
        EXPECT_EQ(castle_interval(castle), row.interval);
    }
}

TEST(Castles, DamagePictureFromTheHull) {
    struct Row {
        float hull;
        std::uint8_t level;
    };
    // With a maximum of 100 the picture changes at 68 and 34, and both limits belong to the better
    // level: 68 is still 3, while 67.9 is 2.
    const Row rows[] = {{100.0F, 3}, {68.0F, 3}, {67.9F, 2}, {50.0F, 2},
                        {34.0F, 2},  {33.9F, 1}, {0.0F, 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.hull);
        Object castle{};
        castle.combat = Combatant{};
        castle.combat->hull = row.hull;
        castle.combat->max_hull = 100.0F;
        EXPECT_EQ(castle_level(castle), row.level);
    }
    // Without a combat part the castle shows its whole picture.
    EXPECT_EQ(castle_level(Object{}), 3U);
}

TEST(Castles, FirstRecordsDrawFromEachCastlesOwnGenerator) {
    OrderWorld world;
    world.scene.tick.ticks = 1000;
    std::vector<std::uint32_t> level2(23, 0);
    level2[22] = 2;
    add_castle(world, ObjectId{3}, 66, level2, 50.0F);
    add_castle(world, ObjectId{5}, 67, std::vector<std::uint32_t>(11, 0));
    // The ship must get no record: two castles are expected from three objects.
    world.ship(ObjectId{4}, 2);
    world.keep_sorted();
    // Copied before the refresh, which advances the scene's generator; the expected values are
    // replayed from this copy.
    RngState rng = world.scene.tick.rng;
    refresh_castles(world.scene);
    ASSERT_EQ(world.scene.combat.castles.size(), 2U);

    // The castle's generator starts at id × the scene's seed base.
    std::optional<std::uint32_t> base;
    RngState expect_rng = rng;
    RngState state = object_seed(ObjectId{3}, base, expect_rng);
    std::uint32_t first = draw(state);
    std::uint32_t second = draw(state);
    const Castle& sea = world.scene.combat.castles.at(ObjectId{3});
    // The first wait is 80 to 100 percent of the interval. Level 2 gives 1000, so remainder 0 ends
    // at tick 1800 and remainder 20 at tick 2000.
    EXPECT_EQ(sea.next, 1000 + 1000 * (first % 21 + 80) / 100);
    // In whole numbers the sound comes 225 to 375 ticks later: 22500 / 4 / 25 = 225, and 40 × 375
    // + 22500 = 37500 gives 375. It uses the second draw, so swapping the two draws would change
    // both timings.
    EXPECT_EQ(sea.sound, 1000 + ((second % 41) * 375 + 22500) / 4 / 25);
    EXPECT_GE(sea.next, 1800U);
    EXPECT_LE(sea.next, 2000U);
    EXPECT_GE(sea.sound, 1225U);
    EXPECT_LE(sea.sound, 1375U);
    EXPECT_EQ(sea.state, CastleState::Waiting);
    EXPECT_EQ(sea.level, 2U);
    EXPECT_EQ(sea.frame, 0);
    EXPECT_EQ(sea.attacker, no_object);
    EXPECT_EQ(world.scene.combat.building_lcgs.at(ObjectId{3}), state);
    // The seed base took the scene's two draws once.
    EXPECT_EQ(world.scene.tick.rng, expect_rng);

    const Castle& war = world.scene.combat.castles.at(ObjectId{5});
    // Eleven words mean the full interval of 1250, and 80 percent of that is 1000.
    EXPECT_GE(war.next, 1000U + 1000U);
    EXPECT_LE(war.next, 1000U + 1250U);
    EXPECT_EQ(war.level, 3U);

    // A second call leaves the records and the generators as they are.
    Castles before = world.scene.combat.castles;
    auto states = world.scene.combat.building_lcgs;
    refresh_castles(world.scene);
    EXPECT_EQ(world.scene.combat.castles, before);
    EXPECT_EQ(world.scene.combat.building_lcgs, states);

    // Another castle joining later does not move the first ones' timings.
    add_castle(world, ObjectId{9}, 66, std::vector<std::uint32_t>(11, 0));
    refresh_castles(world.scene);
    EXPECT_EQ(world.scene.combat.castles.at(ObjectId{3}), before.at(ObjectId{3}));
    EXPECT_EQ(world.scene.combat.castles.at(ObjectId{5}), before.at(ObjectId{5}));
    EXPECT_EQ(world.scene.combat.castles.size(), 3U);
}

TEST(Castles, ThePictureComesFromTheWorldByStateAndDamage) {
    test::SyntheticGame game(test::MissionText{
        .map = {"~~~~~~", "~~C~~~", "~~~~~~", "~~~~~~"},
        .things = {{'C', test::thing(66)}},
        .sides = {test::human_side({1, 0})},
    });
    SpriteTables sprites;
    Scene scene = test::world_scene(game, sprites, "test");
    // The set-up gave the castle its record and its picture "CSTLSEASPR_13".
    ASSERT_EQ(scene.combat.castles.size(), 1U);
    Castle& castle = scene.combat.castles.begin()->second;
    std::size_t index = *find_object(scene.objects, scene.combat.castles.begin()->first);
    EXPECT_EQ(scene.objects[index].frames.size(), 4U);
    EXPECT_EQ(castle.loaded_for, (std::pair<CastleState, std::uint8_t>{CastleState::Waiting, 3}));
    // A picture the world lacks keeps the old frames but is not tried again.
    castle.level = 1;
    // Cutting the four frames to two makes a reload visible: the count stays 2 if the old frames
    // are kept and returns to 4 once a picture is loaded.
    scene.objects[index].frames.resize(2);
    castle_sprite(scene.objects, index, castle, tick_animations(scene));
    EXPECT_EQ(scene.objects[index].frames.size(), 2U);
    EXPECT_EQ(castle.loaded_for, (std::pair<CastleState, std::uint8_t>{CastleState::Waiting, 1}));
    castle.level = 3;
    castle_sprite(scene.objects, index, castle, tick_animations(scene));
    EXPECT_EQ(scene.objects[index].frames.size(), 4U);
}

} // namespace
} // namespace saltmarch
