/*
 * Builds the archive names of the fire masks for castles, lairs and buildings, and the list of
 * stems those names begin with. Each name function picks a stem from the class or type and appends
 * its numbers, ending in the damage stage. fire_mask_families repeats the same stems by hand, so a
 * stem changed in a name function has to be changed there too.
 */
#include "game/scene/fire_mask_names.hpp"

#include "game/scene/building_type.hpp"
#include "game/scene/sprites.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace saltmarch {

// Class 66 takes the sea stem and every other id the war one, so class 66 at stage 2 gives
// CSTLSEAMSK_12.
std::string castle_fire_mask_name(std::uint32_t class_id, std::uint32_t stage) {
    return fmt::format("{}MSK_1{}", class_id == 66 ? "CSTLSEA" : "CSTLWAR", stage);
}

std::string lair_fire_mask_name(std::uint32_t class_id, std::uint32_t stage) {
    const char* prefix = class_id == 70 ? "CLPF" : class_id == 71 ? "MNTF" : "AMZF";
    return fmt::format("{}MSK_41{}", prefix, stage);
}

std::optional<std::string> building_fire_mask_name(std::uint32_t type, std::uint32_t word2,
                                                   std::uint32_t word10, std::uint32_t stage) {
    if (is_settlement(type)) return fmt::format("TMSK_{}{:2}1{}", word2, type, stage);
    const char* prefix = is_type(type, BuildingType::Port) ? "PTMSK_"
                         : is_yard(type)                   ? "DKMSK_"
                         : type == 64                      ? "BARBMSK_"
                                                           : nullptr;
    // With word2 1, type 64, word10 0 and stage 2 the name is BARBMSK_164102.
    if (prefix != nullptr) return fmt::format("{}{}{:2}1{}{}", prefix, word2, type, word10, stage);
    std::optional<std::string_view> sprite = building_sprite_prefix(type);
    if (!sprite) return std::nullopt;
    // A sprite prefix without SPR_ is kept whole, since find then gives npos and substr stops at
    // the end.
    std::string_view stem = sprite->substr(0, sprite->find("SPR_"));
    return fmt::format("{}MSK_{}1{}", stem, word2, stage);
}

std::vector<std::string> fire_mask_families() {
    std::vector<std::string> families{"CSTLSEAMSK_", "CSTLWARMSK_", "CLPFMSK_",
                                      "MNTFMSK_",    "AMZFMSK_",    "TMSK_",
                                      "PTMSK_",      "DKMSK_",      "BARBMSK_"};
    for (std::uint32_t type = 50; type <= 65; ++type) {
        std::optional<std::string_view> sprite = building_sprite_prefix(type);
        if (!sprite) continue;
        families.push_back(fmt::format("{}MSK_", sprite->substr(0, sprite->find("SPR_"))));
    }
    // Several types may share a stem, and unique drops just neighbouring repeats, so the list is
    // sorted first.
    std::sort(families.begin(), families.end());
    families.erase(std::unique(families.begin(), families.end()), families.end());
    return families;
}

} // namespace saltmarch
