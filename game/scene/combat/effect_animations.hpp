#pragma once
// The scene's list of effect animations (scene.combat.one_shots): what
// happens on the map plays there once, for a time or, for a waterspout,
// while it wanders. The world view draws them; the armed-buildings phase
// ages them.

#include "game/scene/scene.hpp"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace saltmarch {

// Milliseconds a frame of a named effect lasts: 40 for the shot and
// lightning pictures ("BOMB", "LTSPR"), 70 for any other.
float effect_period(std::string_view name);

// Appends a free animation at the point, put there by `caster` (none for
// lightning, shot impacts and sinkings): it plays its frames once (a Timed
// one would last its duration instead), `period` milliseconds a frame; `depth`
// holds the two drawing-depth words the world view reads.
void add_effect_animation(Scene& scene, std::vector<Frame> frames, Point at,
                          std::optional<Side> caster, float period,
                          EffectMode mode = EffectMode::Untimed,
                          std::array<std::uint32_t, 2> depth = {});

// Effects that follow an object take its position; those whose object is
// gone go. The others stay as they are, in order.
void follow_objects(std::vector<OneShot>& effects, const std::vector<Object>& objects);

// The cells under the effects that have a caster, in list order.
std::vector<Cell> caster_effect_cells(const Scene& scene);

} // namespace saltmarch
