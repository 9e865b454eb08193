#pragma once
// A scene whose map is drawn as text (the legend of text_map.hpp), made in
// memory without a data set: the map grid, terrain words and cell masks a
// mission of the same rows would start with, and nothing else.
//
//   const test::TextScene sea({"S~~~", "~~.~", "~~~G"});
//   water_reach(sea.view(), sea.find('S').x, sea.find('S').y, false, 5000);

#include "game/scene/movement/sea_view.hpp"
#include "game/scene/scene.hpp"
#include "game/scene/terrain.hpp"
#include "tests/support/text_map.hpp"

#include <string>
#include <utility>
#include <vector>

namespace saltmarch::test {

// Lays the drawn map into the scene, replacing its map grid, terrain and
// masks; the masks follow from the terrain words as the game derives them.
inline void draw_map(Scene& scene, const TextMap& map, bool coast = false) {
    std::vector<std::uint16_t> cells = map.cells(coast);
    scene.map.terrain = {map.width, map.height, map.terrain_words(cells)};
    scene.map.map_grid.width = map.width;
    scene.map.map_grid.height = map.height;
    scene.map.map_grid.layers = map.layers();
    scene.map.map_grid.cells = std::move(cells);
    set_cell_masks(scene.map, cell_masks(map.width, map.height, scene.map.terrain.words));
}

inline Scene text_scene(const TextMap& map, bool coast = false) {
    Scene scene;
    draw_map(scene, map, coast);
    return scene;
}

// Rows without marks.
inline Scene text_scene(std::vector<std::string> rows, bool coast = false) {
    return text_scene(TextMap(std::move(rows), 0), coast);
}

// The drawn map kept beside its scene, for tests that look cells up by their
// marks.
struct TextScene {
    TextMap map;
    Scene scene;

    explicit TextScene(std::vector<std::string> rows, char marks_on = kSea)
        : map(std::move(rows), marks_on), scene(text_scene(map)) {}

    Cell find(char c) const { return map.find(c); }
    SeaView view() const { return sea_view(scene); }
};

} // namespace saltmarch::test
