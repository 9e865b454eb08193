#pragma once
// The tests with which fortresses keep their targets: which ship a fortress
// firing at will may aim at and which is nearest, and where among the cells
// in a weapon's reach its current target stands.

#include "game/scene/combat/target_choice.hpp"
#include "game/scene/geometry.hpp"

#include <compare>
#include <cstddef>
#include <optional>
#include <span>

namespace saltmarch {

struct Object;
struct Scene;

// Only another side's ships within reach that are no phantoms; the
// creatures' side never aims at a ship carrying hero 2.
bool fort_target_filter(const Object& fortress, const Object& candidate, float reach);

// a's and b's distances to the reference in the total order of floats.
std::strong_ordering distance_order(const Object& reference, const Object& a, const Object& b);

// The index of the nearest object the fortress may aim at; on equal
// distances the first in the list.
std::optional<std::size_t> nearest_fort_target(const Scene& scene, std::size_t fortress,
                                               float reach);

// False for ships, buildings and the pursued creatures (classes 50 to 74,
// 200 to 211, 500 to 502 and 504 to 507).
bool plain_object_class(const Object& object);

} // namespace saltmarch
