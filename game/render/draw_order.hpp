#pragma once
// The depth by which the map view orders its objects: larger is drawn
// first, so what stands lower on the map covers what stands higher.

#include <cstdint>

namespace saltmarch {

struct Object;
struct FramePart;

// The object's depth, from its kind, class and position and the picture it
// shows now (none: its position alone).
std::int32_t draw_depth(const Object& object, const FramePart* picture);

} // namespace saltmarch
