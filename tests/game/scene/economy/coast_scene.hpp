#pragma once
// A hand-made coast for the trade, founding and site tests: one letter per
// cell. '~' open water; '.' plain land (tile 0); ',' land on tile 1; 'n',
// 's', 'w', 'e' coast land with water to the north, south, west or east
// (tiles 34, 37, 30, 32); 'W' open water of terrain family 3.

#include "game/scene/scene.hpp"
#include "tests/game/scene/blank_map.hpp"
#include "tests/game/scene/economy/economy_world.hpp"

#include <string>
#include <vector>

namespace saltmarch::test {

inline Scene coast_scene(const std::vector<std::string>& rows) {
    const auto h = static_cast<std::uint32_t>(rows.size());
    const auto w = static_cast<std::uint32_t>(rows.front().size());
    Scene scene = economy_scene(w, h);
    blank_map(scene, w, h);
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x) {
            const std::size_t i = x + std::size_t{y} * w;
            const char c = rows[y][x];
            if (c == '~' || c == 'W') {
                scene.map.masks.sea[i] = 1;
                scene.map.masks.clear[i] = 1;
                scene.map.terrain.words[i] = c == 'W' ? 0x30 : 0;
                continue;
            }
            scene.map.terrain.words[i] = 8;
            std::uint16_t tile = 0;
            switch (c) {
            case ',':
                tile = 1;
                break;
            case 'n':
                tile = 34;
                break;
            case 's':
                tile = 37;
                break;
            case 'w':
                tile = 30;
                break;
            case 'e':
                tile = 32;
                break;
            default:
                break;
            }
            scene.map.map_grid.cells[i] = tile;
        }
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

} // namespace saltmarch::test
