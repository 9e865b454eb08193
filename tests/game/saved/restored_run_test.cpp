// A game saved in the middle of a mission and loaded again must run on as the
// game that was saved does: the same check value at once, and the same check
// values turn after turn, with orders given before and after the save.

#include "game/saved/restore.hpp"
#include "game/saved/save_file.hpp"
#include "game/saved/snapshot.hpp"
#include "tests/support/determinism.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/world_table.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace saltmarch {
namespace {

Scene single_player_scene(const test::SyntheticGame& game, SpriteTables& sprites) {
    SceneRequest request;
    request.mission = "two_sides";
    std::ostringstream warnings;
    test::share_table(game, sprites);
    auto scene = build_scene(game.data, sprites, request, warnings);
    if (!scene) throw std::runtime_error(scene.error().display());
    return std::move(*scene);
}

std::vector<ObjectId> ships_of(const Scene& scene, Side owner) {
    std::vector<ObjectId> ships;
    for (const Object& object : scene.objects)
        if (object.ship && object.owner == owner) ships.push_back(object.id);
    return ships;
}

SaveGame through_packed_file(const SaveGame& save) {
    test::TempDir dir;
    auto path = dir.path() / "saves" / "game.json";
    auto written = write_save_file(save, path, true);
    if (!written) throw std::runtime_error(written.error().text());
    auto read = read_save_file(path);
    if (!read) throw std::runtime_error(read.error().text());
    return std::move(*read);
}

Ship ship_of(const Scene& scene, ObjectId id) {
    for (const Object& object : scene.objects)
        if (object.id == id && object.ship) return *object.ship;
    return Ship{};
}

TEST(RestoredRun, RunsOnAsTheSavedGameDoes) {
    const test::SyntheticGame game;
    SpriteTables sprites;
    Scene saved = single_player_scene(game, sprites);
    const std::vector<ObjectId> ships = ships_of(saved, {1, 0});
    ASSERT_GE(ships.size(), 3u);

    // Ships under way when the game is saved, one stopped, one sent later.
    const std::vector<test::ScriptedOrder> before{
        {0, 0, Order{Order::Move{.ship = ships[0], .x = 1200.0F, .y = 400.0F}}},
        {0, 0, Order{Order::Move{.ship = ships[1], .x = 1300.0F, .y = 600.0F}}},
        {6, 0, Order{Order::Stop{.id = ships[1]}}},
        {9, 0, Order{Order::Move{.ship = ships[2], .x = 1100.0F, .y = 640.0F}}},
    };
    test::run_turns(saved, before, 12, 0, game.data, sprites);
    ASSERT_FALSE(saved.tick.glints.empty());

    SpriteTables restored_sprites;
    auto restored =
        restore_scene(game.data, restored_sprites, through_packed_file(snapshot_scene(saved)));
    ASSERT_TRUE(restored.has_value()) << restored.error().display();
    EXPECT_EQ(check_value(*restored), check_value(saved));
    EXPECT_EQ(restored->tick.rng.value, saved.tick.rng.value);
    EXPECT_EQ(restored->tick.gull_rng.value, saved.tick.gull_rng.value);
    EXPECT_EQ(restored->tick.ticks, saved.tick.ticks);
    // The gulls, glints and sheep draw from the ambient generator that shots,
    // fires and rocking ships draw from: they go on where they were.
    EXPECT_EQ(restored->tick.glints, saved.tick.glints);
    EXPECT_EQ(restored->tick.gulls, saved.tick.gulls);
    EXPECT_EQ(restored->tick.flocks, saved.tick.flocks);

    const std::vector<test::ScriptedOrder> after{
        {2, 0, Order{Order::Move{.ship = ships[1], .x = 900.0F, .y = 300.0F}}},
        {5, 0, Order{Order::Stop{.id = ships[0]}}},
    };
    test::TurnRun original = test::run_turns(saved, after, 30, 0, game.data, sprites);
    test::TurnRun reloaded = test::run_turns(*restored, after, 30, 0, game.data, restored_sprites);
    EXPECT_EQ(reloaded.checks, original.checks);
    EXPECT_EQ(reloaded.refusals, original.refusals);
    EXPECT_EQ(restored->tick.rng.value, saved.tick.rng.value);
    EXPECT_EQ(restored->tick.gull_rng.value, saved.tick.gull_rng.value);

    // The orders after the load really reached the ships, or the test shows
    // nothing: the ships' records agree, and differ from a new game's.
    Scene fresh = single_player_scene(game, sprites);
    for (ObjectId id : ships) {
        SCOPED_TRACE(id);
        EXPECT_EQ(ship_of(*restored, id), ship_of(saved, id));
    }
    EXPECT_NE(ship_of(*restored, ships[1]), ship_of(fresh, ships[1]));
}

} // namespace
} // namespace saltmarch
