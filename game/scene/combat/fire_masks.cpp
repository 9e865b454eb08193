// The fire masks, looked up by name in the scene's table. Their own unit, so
// that a test can give masks of its own.

#include "game/scene/combat/fire_masks.hpp"

#include "game/scene/fire_mask_names.hpp"
#include "game/scene/sprites.hpp"

namespace saltmarch {

std::optional<MaskImage> building_fire_mask(const LoadedAnimations& animations, std::uint32_t type,
                                            std::uint32_t nation_word, std::uint32_t facing_word,
                                            std::uint32_t stage) {
    auto name = building_fire_mask_name(type, nation_word, facing_word, stage);
    if (!name) return std::nullopt;
    return loaded_mask(animations, *name);
}

std::optional<MaskImage> castle_fire_mask(const LoadedAnimations& animations,
                                          std::uint32_t class_id, std::uint32_t stage) {
    return loaded_mask(animations, castle_fire_mask_name(class_id, stage));
}

std::optional<MaskImage> lair_fire_mask(const LoadedAnimations& animations, std::uint32_t class_id,
                                        std::uint32_t stage) {
    return loaded_mask(animations, lair_fire_mask_name(class_id, stage));
}

} // namespace saltmarch
