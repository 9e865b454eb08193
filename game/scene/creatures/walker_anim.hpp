#pragma once
// A land creature's pictures, frame steps, sounds and the hits it takes.

#include "game/scene/scene.hpp"

#include <cstddef>
#include <cstdint>
#include <utility>

namespace saltmarch {

struct GameData;
struct SpriteTables;

enum class WalkerSounds : std::uint8_t { Appear, Walk, Attack, Hit, Death };

// Ticks per frame by state.
std::uint32_t walker_frame_delay(WalkerState state);

// The first and end frames of the animation loop.
std::pair<std::int32_t, std::int32_t> walker_loop(std::uint32_t type, WalkerState state,
                                                  std::uint8_t heading, std::uint8_t turn_to,
                                                  std::uint64_t step, std::int32_t count);

// Shows frame `frame` of a picture of `count` frames: the object's fixed
// frame at the middle of that frame's share, the frame held inside the picture.
void show_fraction(Object& object, std::int32_t frame, std::int32_t count);

void walker_sprite(Scene& scene, std::size_t index);
void walker_animate(Scene& scene, std::size_t index);
void walker_sound(Scene& scene, std::size_t index, std::uint32_t type, WalkerSounds table);
void walker_take_hits(Scene& scene, std::size_t index);

} // namespace saltmarch
