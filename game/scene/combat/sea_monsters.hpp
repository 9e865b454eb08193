#pragma once
// What a sea monster does when the tick moves it on: entering a state, one
// step of its picture with the strike at the right frame, the next cell
// toward a goal, and whether it may stand on a cell.

#include "game/scene/scene.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace saltmarch {

struct GameData;
struct SpriteTables;

// The frame of the attack picture at which the blow lands, by kind.
inline constexpr std::array<std::uint32_t, 4> monster_strike_frame{10, 6, 6, 9};

std::string monster_animation(SeaMonsterState state, std::uint8_t kind, std::uint8_t heading);
// The heading 0 to 7 that faces from one cell toward the other.
std::uint8_t monster_heading(Cell from, Cell to);

void sea_monster_step(Scene& scene, std::size_t index, SeaMonster& monster, SeaMonsterState state,
                      const GameData& data, SpriteTables& sprites);
void sea_monster_strike(Scene& scene, std::size_t index, SeaMonster& monster, const GameData& data,
                        SpriteTables& sprites);
std::optional<Cell> monster_path_step(const Scene& scene, ObjectId id, const SeaMonster& monster,
                                      Cell goal, Cell at);
bool monster_cell_free(const Scene& scene, ObjectId id, std::int32_t x, std::int32_t y,
                       bool check_objects, bool allow_treasure);

} // namespace saltmarch
