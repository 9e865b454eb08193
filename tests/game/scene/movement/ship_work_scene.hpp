#pragma once
// The ship work tests' scenes, their maps drawn as text (text_scene): ships
// and other objects are added by hand; the landing, net and hunting pictures
// get the frame counts a test asks for.

#include "game/assets/game_data.hpp"
#include "game/scene/object.hpp"
#include "game/scene/scene.hpp"
#include "game/scene/sprites.hpp"
#include "tests/support/text_scene.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace saltmarch::test {

// The data set and picture cache of tests that load no pictures.
inline const GameData& no_data() {
    static const GameData data{};
    return data;
}
inline SpriteTables& no_images() {
    static SpriteTables images{};
    return images;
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
