// The calls the mechanics make into the mission are the mission's own, so a
// game loaded from a save, and a copy of a scene, answer them as the scene
// that was saved does: the table is chosen from the mission, never saved.

#include "game/saved/restore.hpp"
#include "game/saved/save_file.hpp"
#include "game/saved/snapshot.hpp"
#include "game/scene/combat/capture.hpp"
#include "game/scene/mission_hooks.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/setup/build_scene.hpp"
#include "game/scene/sprites.hpp"
#include "tests/game/saved/built_scene.hpp"
#include "tests/support/campaign_maps.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/world/synthetic_game.hpp"
#include "tests/support/world_table.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>

namespace saltmarch {
namespace {

using test::built;

Scene round_trip(const test::SyntheticGame& game, const Scene& saved) {
    test::TempDir dir;
    const auto path = dir.path() / "saves" / "game.json";
    auto written = write_save_file(snapshot_scene(saved), path, true);
    if (!written) throw std::runtime_error(written.error().text());
    auto read = read_save_file(path);
    if (!read) throw std::runtime_error(read.error().text());
    SpriteTables sprites;
    test::share_table(game, sprites);
    auto scene = restore_scene(game.data, sprites, *read);
    if (!scene) throw std::runtime_error(scene.error().display());
    return std::move(*scene);
}

ObjectId first_ship_of(const Scene& scene, Side owner) {
    for (const Object& object : scene.objects)
        if (object.ship && object.owner == owner) return object.id;
    throw std::runtime_error("no ship of that side");
}

TEST(MissionHooks, ARestoredAndACopiedSceneCallTheTableOfTheirMission) {
    struct Row {
        std::string mission;
        test::MissionText text;
        bool struck;
        bool story_switch;
    };
    const Row rows[] = {
        {"miss006", test::miss006_text(), true, false},
        {"miss007", test::miss007_text(), false, true},
        {"miss003", test::miss003_text(), false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mission);
        const test::SyntheticGame game(row.text, {}, row.mission);
        const Scene saved = built(game, row.mission);
        ASSERT_NE(saved.script.hooks, nullptr);
        const MissionHooks& hooks = mission_hooks(saved);
        // Every mission answers the story's calls and hands ships on.
        EXPECT_NE(hooks.hero_joined, nullptr);
        EXPECT_NE(hooks.story_item_taken, nullptr);
        EXPECT_NE(hooks.fleet_ship_launched, nullptr);
        EXPECT_NE(hooks.flotilla_ship_launched, nullptr);
        EXPECT_EQ(hooks.ship_struck != nullptr, row.struck);
        EXPECT_EQ(hooks.story_switch != nullptr, row.story_switch);
        EXPECT_EQ(hooks.story_item_reset != nullptr, row.story_switch);

        const Scene copy = saved;
        EXPECT_EQ(copy.script.hooks, saved.script.hooks);
        EXPECT_EQ(round_trip(game, saved).script.hooks, saved.script.hooks);
    }
}

// The sword aboard a ship the Persians board: the story forgets who held it,
// in the loaded game as in the one that was saved.
TEST(MissionHooks, ALoadedGameAnswersACaptureAsTheSavedOneDoes) {
    const test::SyntheticGame game(test::miss007_text(), {}, "miss007");
    Scene saved = built(game, "miss007");
    ASSERT_TRUE(saved.script.brain);
    const ObjectId ship = first_ship_of(saved, {1, 0});
    object_by_id(saved.objects, ship)->ship->treasures.push_back({22, 0, 1});
    saved.script.brain->fields[0] = 1;

    Scene loaded = round_trip(game, saved);
    Scene copy = saved;
    for (Scene* scene : {&saved, &copy, &loaded}) {
        ASSERT_EQ(scene->script.brain->fields[0], 1U);
        SpriteTables sprites;
        test::share_table(game, sprites);
        capture_ship(*scene, ship, Side{3, 3}, 0, {}, game.data, sprites);
        EXPECT_EQ(scene->script.brain->fields[0], 0U);
    }
}

} // namespace
} // namespace saltmarch
