#pragma once
// The one place where the scene's modules run. A call runs the opening phases
// once, moves the clocks, runs as many fixed steps of 0.04 s as the step
// accumulator holds, and then the closing phases once; the order of the
// phases never changes, so a scene and a list of time steps give the same
// state on every machine.

#include "game/scene/scene.hpp"

#include <cstdint>

namespace saltmarch {

struct GameData;
struct SpriteTables;

// What a closing phase knows of the call it closes.
struct TickCall {
    float dt = 0.0F;
    // `ticks` before the fixed steps of this call; `ticks` minus it is the
    // number of fixed steps the call ran.
    std::uint32_t first_tick = 0;
};

// Fog of war is refreshed at most this often (seconds of scene time).
inline constexpr float sight_period = 0.25F;

// dt in seconds, 0 or more. The data set and the sprite cache are passed on
// to phases that load pictures; nothing keeps them.
void scene_tick(Scene& scene, float dt, const GameData& data, SpriteTables& sprites);

// The clock steps of one call: `clock`, the sight timer (and
// the sight refresh it triggers) and the step accumulator.
void advance_clocks(Scene& scene, float dt);

// Takes one fixed step off the accumulator and counts it; false, changing
// nothing, while the accumulator holds less than 0.04 s.
bool take_fixed_step(Scene& scene);

} // namespace saltmarch
