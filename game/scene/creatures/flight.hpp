#pragma once
// Where harpies and dragons fly, the routes they take there, the cells
// they may enter and the attacks they make.

#include "game/scene/path_step.hpp"
#include "game/scene/scene.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace saltmarch {

struct GameData;
struct SpriteTables;

inline constexpr std::uint32_t harpy_type = 504;
inline constexpr std::uint32_t dragon_type = 505;

// The 13 × 13 window of a flight plan around the flyer: 2 the centre, 1 a
// place it may choose.
std::uint8_t flyer_pattern(std::int32_t row, std::int32_t column);

// A cell a dragon's fireball may land on: any water, and land without the
// coast shapes that close a half.
bool dragon_usable(const Scene& scene, std::int32_t x, std::int32_t y);

std::optional<std::vector<PathStep>> flight_path(std::int32_t width, std::int32_t height,
                                                 std::int32_t x, std::int32_t y,
                                                 std::uint8_t heading, std::int32_t goal_x,
                                                 std::int32_t goal_y);

bool flyer_cell_test(const Scene& scene, std::size_t index, std::int32_t x, std::int32_t y);
bool flyer_cell_free(const Scene& scene, std::size_t index, std::int32_t x, std::int32_t y);

// The plan made on entering the flying state.
void plan_flight(Scene& scene, std::size_t index, const GameData& data, SpriteTables& sprites);
// After a flown cell: true when the flyer starts an attack.
bool flyer_attack_check(Scene& scene, std::size_t index, std::uint32_t type, const GameData& data,
                        SpriteTables& sprites);
bool flyer_pick_attack(Scene& scene, std::size_t index, std::uint32_t type);
void flyer_attack(Scene& scene, std::size_t index, std::uint32_t type, ObjectId target,
                  std::int32_t x, std::int32_t y, const GameData& data, SpriteTables& sprites);
std::uint32_t flyer_prey_value(Scene& scene, std::size_t object);

} // namespace saltmarch
