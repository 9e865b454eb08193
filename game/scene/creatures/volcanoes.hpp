#pragma once
// Volcanoes: a long rest, then an eruption that rumbles, shows its animation
// over the crater and throws volleys of lava bombs at cells around it until
// its time is over and its animation has run out.

#include "game/scene/rng.hpp"
#include "game/scene/scene.hpp"

#include <array>
#include <cstdint>

namespace saltmarch {

struct GameData;
struct SpriteTables;

// Crater offsets in pixels by record word 4, 0 to 10.
extern const std::array<Pixel, 11> crater_offsets;

// A draw of 80 to 100 from the volcano's generator.
std::uint32_t volcano_r21(RngState& rng);
// Seconds of rest, of an eruption and between volleys at level 0 to 9.
float volcano_rest(std::uint32_t level, std::uint32_t r21);
float volcano_eruption(std::uint32_t level, std::uint32_t r21);
float volcano_volley_time(std::uint32_t level, std::uint32_t r21);

// The tick's volcano phase, with the call's dt.
void step_volcano_records(Scene& scene, float dt);

} // namespace saltmarch
