// The fire masks, loaded by name from the objects archive. Their own unit, so
// that a test can give masks of its own.

#include "game/assets/game_data.hpp"
#include "game/scene/combat/combat_ii.hpp"
#include "game/scene/combat/fire_mask_names.hpp"
#include "game/scene/list_helpers.hpp"

namespace saltmarch {

namespace {

// A mask that is missing or does not decode means no fire.
std::optional<MaskImage> fire_mask(const GameData& data, const std::string& name) {
    auto mask = load_mask_entry(data.objects, name);
    if (!mask) return std::nullopt;
    return std::move(*mask);
}

} // namespace

std::optional<MaskImage> building_fire_mask(const GameData& data, std::uint32_t type,
                                            std::uint32_t nation_word, std::uint32_t facing_word,
                                            std::uint32_t stage) {
    auto name = building_fire_mask_name(type, nation_word, facing_word, stage);
    if (!name) return std::nullopt;
    return fire_mask(data, *name);
}

std::optional<MaskImage> castle_fire_mask(const GameData& data, std::uint32_t class_id,
                                          std::uint32_t stage) {
    return fire_mask(data, castle_fire_mask_name(class_id, stage));
}

std::optional<MaskImage> lair_fire_mask(const GameData& data, std::uint32_t class_id,
                                        std::uint32_t stage) {
    return fire_mask(data, lair_fire_mask_name(class_id, stage));
}

} // namespace saltmarch
