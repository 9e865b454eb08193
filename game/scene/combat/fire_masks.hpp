#pragma once
// The fire masks the battle code tests a flaming shot against.

#include "formats/image.hpp"
#include "game/scene/arms.hpp"
#include "game/scene/combat/battle_pieces.hpp"
#include "game/scene/path_step.hpp"
#include "game/scene/scene.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace saltmarch {

struct GameData;
struct SpriteTables;
struct LoadedAnimations;

// The one-bit fire masks of a damage stage 1 to 3, none when missing: of a
// building by its type and record words 2 and 10, of a castle and of a lair
// by class; looked up in the scene's table by the names of fire_mask_names.
std::optional<MaskImage> building_fire_mask(const LoadedAnimations& animations, std::uint32_t type,
                                            std::uint32_t nation_word, std::uint32_t facing_word,
                                            std::uint32_t stage);
std::optional<MaskImage> castle_fire_mask(const LoadedAnimations& animations,
                                          std::uint32_t class_id, std::uint32_t stage);
std::optional<MaskImage> lair_fire_mask(const LoadedAnimations& animations, std::uint32_t class_id,
                                        std::uint32_t stage);

} // namespace saltmarch
