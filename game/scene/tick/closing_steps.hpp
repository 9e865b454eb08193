#pragma once
// Closing steps of the tick that keep ships' routes and pictures current:
// sight points running out, ship pictures by damage, and the routes of
// convoy, zone, scout and patrol tasks.

#include <array>
#include <cstdint>

namespace saltmarch {

struct Scene;
struct Object;
struct GameData;
struct SpriteTables;

void step_sight_points(Scene& scene, float dt);

// 1 from 71 % of the hull up, 2 from 36 %, else 3; 1 without a combat part.
std::uint8_t damage_stage(const Object& object);
void redraw_ships(Scene& scene, const GameData& data, SpriteTables& sprites);

void keep_task_routes(Scene& scene);

} // namespace saltmarch
