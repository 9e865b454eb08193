#pragma once
// Hand-made pictures and objects for the object layer's tests: one solid
// colour a picture, objects placed at a point with their cell beside it.

#include "game/assets/image.hpp"
#include "game/scene/object.hpp"
#include "game/scene/scene.hpp"
#include "tests/game/scene/blank_map.hpp"

#include <cstdint>
#include <memory>
#include <utility>

namespace saltmarch::test {

inline std::shared_ptr<const Image> solid(std::uint32_t w, std::uint32_t h, std::uint32_t colour) {
    auto image = std::make_shared<Image>();
    image->width = w;
    image->height = h;
    image->pixels.assign(std::size_t{w} * h, colour);
    return image;
}

inline Frame one(std::uint32_t w, std::uint32_t h, std::uint32_t colour, std::int32_t dx = 0,
                 std::int32_t dy = 0) {
    return Frame{FramePart{.image = solid(w, h, colour), .dx = dx, .dy = dy}};
}

inline Object layer_object(std::uint32_t id, std::uint32_t class_id, float x, float y,
                           Frame frame) {
    Object o;
    o.id = ObjectId{id};
    o.kind = object_kind_of(class_id);
    o.record.class_id = class_id;
    o.x = x;
    o.y = y;
    o.cell = Cell{cell_of(x), cell_of(y)};
    if (!frame.empty()) o.frames = {std::move(frame)};
    return o;
}

// The side of the square canvas the layer tests draw on, and the colour it
// is filled with first.
inline constexpr std::uint32_t canvas_side = 320;
inline constexpr std::uint32_t canvas_background = 0x123456;

// A 16 × 16 map without fog.
inline Scene blank_layer_scene() {
    Scene scene;
    blank_map(scene, 16, 16);
    scene.map.fog = false;
    return scene;
}

} // namespace saltmarch::test
