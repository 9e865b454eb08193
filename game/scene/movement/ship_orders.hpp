#pragma once
// The orders that send one ship somewhere or stop it, without a group:
// move, waypoint, stop, follow, scout and convoy.

#include "game/scene/refusal.hpp"
#include "game/scene/scene.hpp"

#include <cstdint>

namespace saltmarch {

// True when the ship took the move; a ship without a route to the point still
// takes it and makes for the point directly.
bool move_order(Scene& scene, ObjectId ship, float x, float y);
bool add_waypoint(Scene& scene, ObjectId ship, float x, float y);
void stop_order(Scene& scene, ObjectId id);
Refusal order_follow(Scene& scene, ObjectId ship, ObjectId ward, std::uint8_t range);
Refusal order_scout(Scene& scene, ObjectId ship, float x, float y);
// `a` and `b` are two corners of the rectangle dragged around the ward.
Refusal order_convoy(Scene& scene, ObjectId ship, Point a, Point b);

} // namespace saltmarch
