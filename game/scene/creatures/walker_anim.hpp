#pragma once
// A land creature's pictures, frame steps, sounds and the hits it takes.

#include "game/scene/scene.hpp"

#include <cstddef>
#include <cstdint>

namespace saltmarch {

struct GameData;
struct SpriteTables;

enum class WalkerSounds : std::uint8_t { Appear, Walk, Attack, Hit, Death };

// Ticks per frame by state.
std::uint32_t walker_frame_delay(std::uint8_t state);

void walker_sprite(Scene& scene, std::size_t index, const GameData& data, SpriteTables& sprites);
void walker_animate(Scene& scene, std::size_t index, const GameData& data, SpriteTables& sprites);
void walker_sound(Scene& scene, std::size_t index, std::uint32_t type, WalkerSounds table);
void walker_take_hits(Scene& scene, std::size_t index, const GameData& data,
                      SpriteTables& sprites);

} // namespace saltmarch
