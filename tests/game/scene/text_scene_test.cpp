/*
 * Checks the helpers that turn rows of characters into a scene, so that other tests can rely on
 * maps drawn as text. A map goes two ways, straight to a scene in memory and through a synthetic
 * mission built by the real set-up code, and both must agree. The rest fixes what each ground
 * character means, how marks lie on a ground of their own, and which texts are refused.
 */
#include "game/scene/setup/build_scene.hpp"
#include "game/scene/sprites.hpp"
#include "tests/support/text_scene.hpp"
#include "tests/support/world/synthetic_game.hpp"
#include "tests/support/world_table.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace saltmarch {
namespace {

// The rows become a mission in a synthetic game, which build_scene then opens like any other. A
// failed build is thrown with its message, so the test fails there and a missing scene is not
// used.
Scene mission_scene(const test::MissionText& text) {
    const test::SyntheticGame game(text);
    SpriteTables sprites;
    std::ostringstream warnings;
    SceneRequest request;
    request.mission = game.mission;
    test::share_table(game, sprites);
    auto scene = build_scene(game.data, sprites, request, warnings);
    if (!scene) throw std::runtime_error(scene.error().display());
    return std::move(*scene);
}

// The rows drawn in memory and the mission of the same rows opened through
// the data set give one map: the legend means the same on both ways.
TEST(TextScene, EveryGroundGivesTheMapAMissionOfItGets) {
    const std::vector<std::vector<std::string>> maps = {
        {"~,-@#", ".^=ns", "we~~."},
        {"~~~~", "~..~", "~.=~", "~~~~"},
        {"~,@#-", "~~~~~"},
    };
    for (const auto& rows : maps) {
        // Each map is compared with and without coast, as the choice is handed to both ways and
        // must change them alike.
        for (const bool coast : {false, true}) {
            SCOPED_TRACE(testing::Message() << rows[0] << (coast ? " with coast" : ""));
            const Scene drawn = test::text_scene(rows, coast);
            const Scene built =
                mission_scene({.map = rows, .sides = {test::human_side({1, 0})}, .coast = coast});
            EXPECT_EQ(drawn.map.map_grid.width, built.map.map_grid.width);
            EXPECT_EQ(drawn.map.map_grid.height, built.map.map_grid.height);
            EXPECT_EQ(drawn.map.map_grid.layers, built.map.map_grid.layers);
            EXPECT_EQ(drawn.map.map_grid.cells, built.map.map_grid.cells);
            EXPECT_EQ(drawn.map.terrain.words, built.map.terrain.words);
            EXPECT_EQ(drawn.map.masks.sea, built.map.masks.sea);
            EXPECT_EQ(drawn.map.masks.shallow, built.map.masks.shallow);
            EXPECT_EQ(drawn.map.masks.clear, built.map.masks.clear);
            EXPECT_EQ(drawn.width(), built.width());
            EXPECT_EQ(drawn.height(), built.height());
        }
    }
}

// What the route planner reads of each ground: open, closed to large ships,
// a route's end.
TEST(TextScene, MasksOfEachGround) {
    // The walk value is 0 where a route may pass and -1 where it may not. Shallows (',') are sea
    // and still clear, '@' is sea but not clear, and 'S' is a mark that takes the values of the
    // open sea under it.
    struct Row {
        char ground;
        std::uint8_t sea, shallow, clear;
        std::int16_t walk;
    };
    const Row rows[] = {
        {'~', 1, 0, 1, 0},  {',', 1, 1, 1, 0},  {'-', 1, 0, 1, 0},  {'@', 1, 0, 0, 0},
        {'#', 0, 0, 0, -1}, {'.', 0, 0, 0, -1}, {'^', 0, 0, 0, -1}, {'=', 0, 0, 0, -1},
        {'n', 0, 0, 0, -1}, {'s', 0, 0, 0, -1}, {'w', 0, 0, 0, -1}, {'e', 0, 0, 0, -1},
        {':', 0, 0, 0, -1}, {'S', 1, 0, 1, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.ground);
        // A map of a single cell makes every mask one value long, so the whole mask can be
        // compared with the row.
        const test::TextMap map({std::string(1, row.ground)});
        const Scene scene = test::text_scene(map);
        EXPECT_EQ(scene.map.masks.sea, std::vector<std::uint8_t>{row.sea});
        EXPECT_EQ(scene.map.masks.shallow, std::vector<std::uint8_t>{row.shallow});
        EXPECT_EQ(scene.map.masks.clear, std::vector<std::uint8_t>{row.clear});
        EXPECT_EQ(map.walk_cells(), std::vector<std::int16_t>{row.walk});
    }
    // Bare land is land without a tile under it.
    const Scene bare = test::text_scene({":"});
    // The one cell has two layers, both without a tile. Its word is still 8, the land word, so the
    // ground does not come from a tile here.
    EXPECT_EQ(bare.map.map_grid.cells, (std::vector<std::uint16_t>{0, 0}));
    EXPECT_EQ(bare.map.terrain.words, std::vector<std::uint32_t>{8});
}

TEST(TextScene, MarksStandOnTheirGroundAndAreFound) {
    const test::TextMap sea({"~~S", "G.~"});
    EXPECT_EQ(sea.find('S'), (Cell{2, 0}));
    EXPECT_EQ(sea.find('G'), (Cell{0, 1}));
    // A mark that is not on the map is found at (-1, -1), which is no cell, so a caller has to
    // check for it before indexing.
    EXPECT_EQ(sea.find('Q'), (Cell{-1, -1}));
    EXPECT_EQ(sea.ground(2, 0), '~');
    // Marks lie on sea unless another ground is given, here '.' for all of them. The list after it
    // sets the ground for single marks and wins over that general choice, as the next check shows
    // with G.
    const test::TextMap land({"~~S"}, '.', {{'G', '='}});
    EXPECT_EQ(land.ground(2, 0), '.');
    EXPECT_EQ(test::TextMap({"G"}, '.', {{'G', '='}}).ground(0, 0), '=');
    const test::TextScene scene({"S~", "~G"});
    EXPECT_EQ(scene.find('G'), (Cell{1, 1}));
    EXPECT_EQ(scene.scene.width(), 2U);
    EXPECT_TRUE(scene.view().is_open(0, 0));
}

TEST(TextScene, BadTextIsRefused) {
    using test::TextMap;
    EXPECT_THROW(TextMap({}), std::invalid_argument);
    EXPECT_THROW(TextMap({""}), std::invalid_argument);
    EXPECT_THROW(TextMap({"~~~", "~~"}), std::invalid_argument);
    // A ground of 0 means that marks have none, so a letter that is not a ground itself cannot be
    // placed.
    EXPECT_THROW(TextMap({"~Q~"}, 0), std::invalid_argument) << "a mark without ground";
    EXPECT_THROW(TextMap({"~"}, 'Q'), std::invalid_argument);
    // A ground listed for a mark must itself be a known ground character, and X is not.
    EXPECT_THROW(TextMap({"~Q~"}, 0, {{'Q', 'X'}}), std::invalid_argument);
    EXPECT_THROW(test::text_scene({"~S~"}), std::invalid_argument) << "no marks";
    // A mission's letter may not hide a ground, and its land has a tile.
    EXPECT_THROW(test::mission_from_text({.map = {"~n~"}, .things = {{'n', test::fish()}}}),
                 std::invalid_argument);
    // Bare land can be drawn in memory, as tested above, but a mission made from text refuses it.
    EXPECT_THROW(test::mission_from_text({.map = {"~:~"}}), std::invalid_argument);
}

} // namespace
} // namespace saltmarch
