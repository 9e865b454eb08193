#pragma once
// Ships placed on a scene whose sea map is drawn as text (text_scene), for
// the route planner's tests.

#include "game/scene/scene.hpp"
#include "tests/support/text_scene.hpp"

#include <cstddef>

namespace saltmarch::test {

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

// The point at the centre of cell (x, y).
inline Point at(std::int32_t x, std::int32_t y) {
    return {centre(x), centre(y)};
}

} // namespace saltmarch::test
