#pragma once
// Objects made while the scene runs: new ids, map records built for them,
// the building-site preview, hazards removed and building pictures reloaded.

#include "game/scene/scene.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace saltmarch {

struct GameData;
struct SpriteTables;
struct LoadedAnimations;

// The largest id in the list plus one; 1 for an empty list.
ObjectId next_object_id(const std::vector<Object>& objects);

struct Added {
    bool added = false;
    ObjectId id = no_object;
};

// Appends the object and sorts the list by y again.
void insert_object(Scene& scene, Object object);

Added add_object(Scene& scene, std::uint32_t class_id, std::vector<std::uint32_t> words,
                 const GameData& data, SpriteTables& sprites);
Added spawn_object(Scene& scene, std::uint32_t class_id, std::uint32_t cell_x, std::uint32_t cell_y,
                   std::array<std::uint32_t, 3> extra, const GameData& data, SpriteTables& sprites);
std::optional<Object> new_site_object(const Scene& scene, std::uint32_t class_id,
                                      std::uint32_t cell_x, std::uint32_t cell_y,
                                      std::uint32_t level, const GameData& data,
                                      SpriteTables& sprites);
void raise_reef(Scene& scene, std::uint32_t cell_x, std::uint32_t cell_y, std::uint32_t variant,
                const GameData& data, SpriteTables& sprites);
// What a cell without its hazard shows in the layer-1 bits of its terrain
// code: shallows (3) over the tile sets 2 to 6 of the map's second layer,
// open water (0) otherwise.
std::uint32_t bare_layer1_code(const Scene& scene, Cell cell);
// A whirlpool or reef goes: its cell shows the bare code again unless the
// hazard was already down, and its record, object and summons entry go.
void remove_hazard(Scene& scene, ObjectId id);
// The damage stage of a hull that picks a building's pictures and masks:
// ceil(2 × floor(hull percentage) / 67) between 1 (worst) and 3 (whole).
std::uint32_t damage_stage(const Combatant& combat);
// The frames of a building from its record: the picture building_sprite
// names for its class, nation (word 2) and level (word 10) in the mode and
// stage; empty when the type has none; none when the picture does not load
// (the error is printed).
std::optional<std::vector<Frame>> building_frames(const LoadedAnimations& animations,
                                                  const ObjectRecord& record, std::uint32_t mode,
                                                  std::uint32_t stage);
void reload_building_frames(std::vector<Object>& objects, ObjectId id,
                            const LoadedAnimations& animations);

} // namespace saltmarch
