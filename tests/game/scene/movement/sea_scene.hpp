#pragma once
// A scene whose sea map is drawn as text (see AsciiSea), with ships placed on
// it, for the route planner's tests.

#include "game/scene/scene.hpp"
#include "tests/game/scene/movement/ascii_grid.hpp"

#include <cstddef>

namespace saltmarch::test {

inline Scene sea_scene(const AsciiSea& sea) {
    Scene scene;
    scene.map.masks = {sea.open, sea.closed_to_large, sea.route_end,
                       static_cast<std::uint32_t>(sea.width),
                       static_cast<std::uint32_t>(sea.height)};
    return scene;
}

// A ship of the class at the pixel point; returns its index.
inline std::size_t add_ship(Scene& scene, ObjectId id, std::uint8_t kind, float x, float y) {
    Object object;
    object.id = id;
    object.kind = object_kind_of(1);
    object.x = x;
    object.y = y;
    object.ship = Ship{};
    object.ship->kind = kind;
    scene.objects.push_back(object);
    return scene.objects.size() - 1;
}

// The point at the centre of a cell.
inline float centre(std::int32_t cell) {
    return static_cast<float>(cell * 64 + 32);
}

} // namespace saltmarch::test
