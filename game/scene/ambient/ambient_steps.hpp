#pragma once
// The ambient phases at the start of every tick call: gulls crossing the map,
// wake marks behind fast ships, glints on amber banks, and the purse numbers
// the interface shows counting towards the real purse. They draw only from
// the scene's ambient generator `gull_rng`.

#include "game/scene/scene.hpp"

#include <array>
#include <cstdint>

namespace saltmarch {

// Moves 2 pixels per axis every 0.08 s.
void fly_gulls(Scene& scene, float dt);

// Per ship class (the class byte mod 12): the speed a ship must pass to leave
// a wake, its size in pixels, the wake's spread and whether it plays the
// first (small) wake animation.
struct WakeClass {
    std::int32_t threshold = 0;
    std::int32_t size = 0;
    std::int32_t spread = 0;
    bool small = false;
};
extern const std::array<WakeClass, 12> wake_classes;
// Where the wake leaves a ship's picture, by class and heading.
extern const std::array<std::array<Cell, 8>, 12> wake_sterns;

// Ages the marks, then lets fast ships make their wakes (once per call).
void step_track_marks(Scene& scene, float dt);
void step_glints(Scene& scene, float dt);
// The glint's placement class for a terrain kind.
std::uint32_t glint_class(std::uint32_t terrain_kind);

// The step by which a shown number moves towards its target: 0, 1, 10 or
// 100 by the distance, never past it.
std::uint32_t counter_step(std::uint32_t shown, std::uint32_t target);
void count_purses(Scene& scene, float dt);

} // namespace saltmarch
