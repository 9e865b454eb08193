#pragma once
// Pictures that play out on buildings over fixed steps: the take-down frames
// of ruins, the fade of a heroes' house whose hero has left, the slow loop of
// standing settlements, yards and houses; and the removal, at the end of the
// step, of the ruins and houses that have finished.

#include "game/scene/scene.hpp"

#include <cstdint>

namespace saltmarch {

struct GameData;
struct SpriteTables;

// Steps per whole fade of a house by its fade kind 0 to 5.
std::uint32_t fade_period(std::uint8_t kind);

// Both append what has finished to the scene's finished list.
void step_ruin_frames(Scene& scene);
void step_fades(Scene& scene, const GameData& data, SpriteTables& sprites);
void step_standing_frames(Scene& scene);
// Takes the finished list: their entries and objects go.
void remove_finished(Scene& scene);

} // namespace saltmarch
