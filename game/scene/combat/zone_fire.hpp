#pragma once
// What a ship keeping a zone fires at: the objects inside its rectangle that
// its zone task attacks, and the nearest of them.

#include "game/scene/ids.hpp"

#include <array>
#include <cstddef>
#include <optional>

namespace saltmarch {

struct Scene;
struct Object;

// Whether the zone task of ship `s` attacks `t`: a ship (or, with `attack`,
// anything with a combat part) of another side, both awake and owned, not
// spared by a computer player of s's side, inside the rectangle (smallest x,
// smallest y, largest x, largest y in pixels, edges included) and no phantom.
bool zone_target_filter(const Scene& scene, const Object& s, bool attack,
                        const std::array<float, 4>& rect, const Object& t);

// Of the objects the filter passes, the one nearest the ship (the first in
// the list on equal distances).
std::optional<ObjectId> zone_fire_target(const Scene& scene, std::size_t ship,
                                         const std::array<float, 4>& rect, bool attack);

} // namespace saltmarch
