#pragma once
// Whirlpools and reefs: the map's own and the ones spells raise. Each cycles
// through appearing, up, vanishing and gone, with timers from its own
// generator; while it is there it marks its cell in the terrain word. A ship
// with hero 0 aboard keeps a hazard on its cell from appearing.

#include "game/scene/scene.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace saltmarch {

struct GameData;
struct SpriteTables;

// 0 whirlpool, 1 big reef (type 601), 2 reef (type 602, the waterspout of
// the tick); none for any other object.
std::optional<std::uint8_t> hazard_form(const Object& object);
// Record words 5 and 6.
Cell hazard_cell(const Object& object);
// The sprite of a state up to Vanishing: "WHIRLSPR_" + its number, or
// "B"/"M" + "REEF" + variant 1 to 3 + "SPR_" + its number.
std::string hazard_sprite_name(std::uint8_t form, std::uint32_t variant_word, HazardState state);
// Ticks of a state's whole animation.
std::uint32_t hazard_animation_ticks(std::uint8_t form, HazardState state);

// Loads the state's pictures onto the object; the number of frames loaded,
// or the old number when the object is no hazard or nothing loads.
std::size_t hazard_sprite(std::vector<Object>& objects, ObjectId id, HazardState state,
                          const LoadedAnimations& animations);
// Puts the hazard into the state `to` (appear, activate, vanish or
// disappear); the flag asks for the appearing sound.
void hazard_step(Scene& scene, ObjectId id, HazardState to, bool flag);
// Puts up the pictures of the current state and restarts the frame timing.
void wake_hazard(Scene& scene, ObjectId id);
// A new record for a hazard object, started at once.
void start_hazard(Scene& scene, ObjectId id);

// The tick's hazard phase: starts, times and animates every hazard, removes
// the expired ones and wakes those a still hero-0 ship lies on.
void step_hazard_records(Scene& scene);

} // namespace saltmarch
