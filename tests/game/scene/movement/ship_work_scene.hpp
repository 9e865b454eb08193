#pragma once
// A small scene drawn as text for the ship work tests: '~' open sea, '.'
// land, 'b' a beach cell (land with a beach tile of shape 4, its west side
// on the water), '#' rock at sea. Ships and other objects are added by hand;
// the landing, net and hunting pictures get the frame counts a test asks for.

#include "game/assets/game_data.hpp"
#include "game/scene/object.hpp"
#include "game/scene/scene.hpp"
#include "game/scene/sprites.hpp"
#include "tests/game/scene/blank_map.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace saltmarch::test {

// The beach tile of shape class 4 (its sides south and west).
inline constexpr std::uint16_t beach_cell = 0x070C;

// The data set and picture cache of tests that load no pictures.
inline const GameData& no_data() {
    static const GameData data{};
    return data;
}
inline SpriteTables& no_images() {
    static SpriteTables images{};
    return images;
}

inline Scene drawn_scene(const std::vector<std::string>& rows) {
    Scene scene;
    const auto h = static_cast<std::uint32_t>(rows.size());
    const auto w = h == 0 ? 0U : static_cast<std::uint32_t>(rows[0].size());
    blank_map(scene, w, h);
    for (std::uint32_t y = 0; y < h; ++y) {
        for (std::uint32_t x = 0; x < w; ++x) {
            const std::size_t i = x + std::size_t{y} * w;
            const char c = rows[y][x];
            const bool sea = c == '~';
            scene.map.masks.sea[i] = sea ? 1 : 0;
            scene.map.masks.clear[i] = sea ? 1 : 0;
            scene.map.terrain.words[i] = sea ? 1U : c == '#' ? 0x51U : 8U;
            scene.map.map_grid.cells[i] = sea ? 0x0001 : c == 'b' ? beach_cell : 0x0301;
        }
    }
    return scene;
}

inline SharedAnimation frames(std::size_t n) {
    return std::make_shared<const Animation>(Animation(n));
}

// Every landing direction with `planks` plank frames and `porters` porter
// frames; the harpoon line, haul and net sets as given.
inline void set_pictures(Scene& scene, std::size_t planks, std::size_t porters,
                         std::size_t line = 0, std::size_t haul = 0, std::size_t net = 0) {
    for (auto& set : scene.sprites.landing) {
        set[0] = frames(planks);
        set[1] = frames(porters);
    }
    scene.sprites.pair_a = {frames(line), frames(haul)};
    for (auto& set : scene.sprites.grid_marks)
        set = frames(net);
}

inline std::size_t place(Scene& scene, ObjectId id, std::uint32_t class_id, ObjectKind kind,
                         float x, float y) {
    Object o;
    o.id = id;
    o.kind = kind;
    o.kind.class_id = class_id;
    o.record.class_id = class_id;
    o.x = x;
    o.y = y;
    o.cell = {static_cast<std::int32_t>(x) / 64, static_cast<std::int32_t>(y) / 64};
    scene.objects.push_back(std::move(o));
    return scene.objects.size() - 1;
}

inline float mid(std::int32_t cell) {
    return static_cast<float>(cell * 64 + 32);
}

// A ship of the class at the centre of the cell, owned by the side.
inline std::size_t add_ship_at(Scene& scene, ObjectId id, std::uint8_t kind, Cell cell,
                               std::optional<Side> owner = Side{1, 0}) {
    const std::size_t i =
        place(scene, id, 1, ObjectKind{ObjectKind::Ship{}, 1}, mid(cell.x), mid(cell.y));
    scene.objects[i].ship = Ship{};
    scene.objects[i].ship->kind = kind;
    scene.objects[i].owner = owner;
    scene.objects[i].combat = Combatant{.hull = 100.0F, .max_hull = 100.0F};
    return i;
}

} // namespace saltmarch::test
