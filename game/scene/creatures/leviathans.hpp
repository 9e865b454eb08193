#pragma once
// The great whales of the whale zones: they wander cell by cell inside their
// bounds by weighted choice, favour cells with floating treasure, pick up a
// treasure where they surface and drop what they carry when they dive.

#include "game/scene/scene.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace saltmarch {

struct GameData;
struct SpriteTables;

using LeviathanWeights = std::array<std::uint32_t, 25>;

// The move preferences of a zone by its row 0 to 8: row r leans toward
// heading r, row 8 is even. Entry (dx + 2) + 5 × (dy + 2).
extern const std::array<LeviathanWeights, 9> leviathan_weight_rows;

// The picture row of a state: 0 on the Surface, 1 Diving and ComingUp, 2
// Under, 9 otherwise.
std::uint32_t leviathan_row(LeviathanState state);
// The heading of a one-cell move; the old heading when it stays.
std::uint8_t leviathan_heading(std::int32_t dx, std::int32_t dy, std::uint8_t old);
// The layers of the surface picture by the life left.
std::uint32_t leviathan_layers(std::int32_t life, std::int32_t max_life);

bool leviathan_cell_free(const Scene& scene, bool own_cell, ObjectId id, std::int32_t x,
                         std::int32_t y, bool ships_block, bool treasure_allowed);
// One move to a cell of the 5 × 5 square around it; whether it moved.
bool leviathan_step(Scene& scene, std::size_t index, Leviathan& whale);
std::vector<Frame> leviathan_animation(const Leviathan& whale, const LoadedAnimations& animations);
void leviathan_sprite(Scene& scene, std::size_t index, Leviathan& whale, SpriteTables& sprites);
void advance_leviathan_frame(Leviathan& whale, std::uint32_t now);
void leviathan_set_state(Scene& scene, std::size_t index, Leviathan& whale, LeviathanState state,
                         const GameData& data, SpriteTables& sprites);

// A shot that lands on a leviathan on the surface.
void hit_leviathan(Scene& scene, ObjectId id, std::uint8_t kind, float damage);

// The tick's leviathan phase.
void step_leviathan_records(Scene& scene, const GameData& data, SpriteTables& sprites);

} // namespace saltmarch
