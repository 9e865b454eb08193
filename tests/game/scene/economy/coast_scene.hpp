#pragma once
// A hand-made coast for the trade, founding and site tests: an economy scene
// whose map is drawn as text (text_map.hpp), without marks. Their plain land
// is mostly bare (':'), the cell their rules score as land of no shape.

#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"
#include "tests/game/scene/economy/economy_world.hpp"
#include "tests/support/text_scene.hpp"

#include <string>
#include <vector>

namespace saltmarch::test {

inline Scene coast_scene(const std::vector<std::string>& rows) {
    const TextMap map(rows, 0);
    Scene scene = economy_scene(map.width, map.height);
    draw_map(scene, map);
    return scene;
}

// A ship of the class at the cell's centre, with a combat part.
inline Object& add_ship(Scene& scene, ObjectId id, std::uint8_t kind, Cell cell,
                        std::optional<Side> owner = greek) {
    Object o;
    o.id = id;
    o.kind.value = ObjectKind::Ship{};
    o.kind.class_id = kind;
    o.x = static_cast<float>(cell.x * 64 + 32);
    o.y = static_cast<float>(cell.y * 64 + 32);
    o.owner = owner;
    o.ship.emplace();
    o.ship->kind = kind;
    o.combat.emplace();
    o.combat->hull = 100.0F;
    o.combat->max_hull = 100.0F;
    scene.objects.push_back(o);
    return scene.objects.back();
}

// A port (type 57) whose facing word 10 is the given one.
inline Object& add_port(Scene& scene, ObjectId id, Cell cell, std::uint32_t facing,
                        std::optional<Side> owner = greek) {
    Object& o = add_building(scene, id, 57, cell, owner);
    o.record.fields[10] = facing;
    return o;
}

// The ship part of the object of this id, which the test knows is a ship.
inline const Ship& ship_of(const Scene& scene, ObjectId id) {
    return *object_by_id(scene.objects, id)->ship;
}

} // namespace saltmarch::test
