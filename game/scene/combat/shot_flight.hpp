#pragma once
// Shots in flight: every shot moves along the arc fixed at its launch, the
// arrived ones are collected for their landing, and burning and thrown shots
// leave puffs of smoke behind them while trails are switched on (the tick
// reports the shots, the view draws the smoke).

#include "game/scene/object.hpp"
#include "game/scene/scene.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace saltmarch {

struct GameData;
struct SpriteTables;

// The pictures of a shot for a heading 0 to 15: the "BOMB" sprite of its kind
// and variant, else of the other variant.
std::vector<Frame> shot_frames(std::uint8_t kind, std::uint8_t variant, std::uint32_t heading,
                               const GameData& data, SpriteTables& sprites);

// One step of the shot clock.
inline constexpr float shot_step = 0.04F;

// The smoke a shot leaves: the trail picture's number, the offset from the
// shot's picture and the puff's first scale.
struct PuffKind {
    std::uint8_t sprite = 0;
    float size = 0.0F;
    float scale = 0.0F;
};

// None for a shot that leaves no smoke.
std::optional<PuffKind> puff_kind(const Shot& shot);

// Moves every shot by dt; the indices of the shots that arrived, ascending.
std::vector<std::size_t> move_shots(Scene& scene, float dt);

// The shot clock takes dt; every whole step of it reports the shots that
// leave smoke, while trails are on.
void advance_shot_clock(Scene& scene, float dt);

} // namespace saltmarch
