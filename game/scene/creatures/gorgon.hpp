#pragma once
// Gorgons: hidden on a water cell, they move now and then, rise, gaze the
// crews and workers around them to stone and sink again; they carry
// treasures they find and drop them when they die.

#include "game/scene/cell_rect.hpp"
#include "game/scene/combat/shots.hpp"
#include "game/scene/rng.hpp"
#include "game/scene/scene.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace saltmarch {

struct GameData;
struct SpriteTables;

struct GorgonBase {
    CellRect area = CellRect::from_corners(0, 0, 0, 0);
    Cell cell{};
};

// The placement at the scene's set-up: takes the treasures of the record
// into `held`; none, with the object and those treasures gone, when the
// cell is not free.
std::optional<GorgonBase> setup_gorgon(Scene& scene, std::size_t index);

// One step of the gorgon with that id.
void gorgon_step(Scene& scene, ObjectId id, const GameData& data, SpriteTables& sprites);
void gorgon_set_state(Scene& scene, ObjectId id, GorgonState state, const GameData& data,
                      SpriteTables& sprites);
void gorgon_sprite(Scene& scene, ObjectId id);
// The objects struck by a gaze, in strike order: by cell, column first.
std::vector<RectTarget> gaze_targets(const Scene& scene, Cell cell, std::int32_t loops);
std::vector<ObjectId> gorgon_targets(const std::vector<RectTarget>& entries,
                                     const std::vector<Object>& objects);
// The points each of n struck entries takes.
std::uint32_t gaze_points(std::size_t n);
void gorgon_strike(Scene& scene, ObjectId id, std::uint32_t points, const GameData& data,
                   SpriteTables& sprites);
bool gorgon_cell_free(const Scene& scene, ObjectId gorgon, std::int32_t x, std::int32_t y,
                      bool check_objects, bool treasure_allowed);
// The cell a sea creature moves to, drawn by weight from its own generator:
// one draw below the weights' sum plus one, then the first index whose
// running sum reaches it (the last when none does). A single candidate (or
// none) is taken without a draw and gives 0.
std::size_t draw_weighted(RngState& rng, std::span<const std::uint64_t> weights);

// The treasures a sea creature holds (gorgons, sirens and leviathans keep
// theirs in the script's held list): how many, taking the treasure on a cell
// while it holds fewer than two, and dropping all of them near a point.
std::size_t held_count(const Scene& scene, ObjectId creature);
void hold_treasures(Scene& scene, ObjectId creature, std::int32_t x, std::int32_t y);
void drop_held_treasures(Scene& scene, ObjectId creature, Point point, const GameData& data,
                         SpriteTables& sprites);

// The first whirlpool, reef, lava, treasure or sheep standing on the cell.
std::optional<std::size_t> sea_thing_at(const Scene& scene, std::int32_t x, std::int32_t y);

} // namespace saltmarch
