/*
 * Looks up a ship's offset at a quay in the tables of the header, and picks a single picture out
 * of the "AMBER_" set. The quay lookup refuses what it has no row for, while the amber lookup
 * bends its input into range and falls back to the first picture, so only an empty set gives no
 * picture.
 */
#include "game/scene/quay.hpp"

#include "formats/try.hpp"
#include "game/scene/sprites.hpp"

#include <algorithm>

namespace saltmarch {

std::optional<QuayOffset> quay_offset(std::uint32_t ship_class, std::uint32_t facing,
                                      std::optional<std::uint8_t> group) {
    if (ship_class >= 12) return std::nullopt;
    switch (facing) {
    case 0:
        return quay_tables::facing_0[ship_class];
    case 4:
        return quay_tables::facing_4[ship_class];
    case 2:
        // Unlike facings 0 and 4, this one needs the group, which picks between two tables: class
        // 2 with group 5 gives (52, -9), with group 6 (16, -6), and with group 8 nothing.
        if (!group || *group > 11) return std::nullopt;
        if (*group == 4 || *group == 5 || *group == 11)
            return quay_tables::facing_2_first[ship_class];
        if (*group == 6 || *group == 7) return quay_tables::facing_2_second[ship_class];
        return std::nullopt;
    case 6:
        if (!group || *group > 10) return std::nullopt;
        if (*group == 0 || *group == 1 || *group == 10)
            return quay_tables::facing_6_first[ship_class];
        if (*group == 2 || *group == 3) return quay_tables::facing_6_second[ship_class];
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

std::size_t amber_sequence(std::uint32_t family, std::uint32_t size) {
    std::size_t f = std::min<std::uint32_t>(family, 19);
    std::size_t s = std::clamp<std::uint32_t>(size, 1, 3);
    // Size counts down within a family: family 2 gives 6 for size 3 and 8 for size 1. After the
    // clamps the result lies in 0 to 59.
    return 3 * f + 3 - s;
}

Expected<std::vector<Frame>> amber_frames(const LoadedAnimations& animations, std::uint32_t family,
                                          std::uint32_t size) {
    const std::size_t sequence = amber_sequence(family, size);
    // One frame of the set is taken: the set the table keeps is read in
    // place rather than copied whole.
    if (const std::vector<Frame>* kept = kept_animation(animations, "AMBER_")) {
        if (kept->empty()) return std::vector<Frame>{};
        return std::vector<Frame>{sequence < kept->size() ? (*kept)[sequence] : kept->front()};
    }
    SALTMARCH_TRY(std::vector<Frame> set, load_animation(animations, "AMBER_"));
    if (set.empty()) return set;
    return std::vector<Frame>{sequence < set.size() ? set[sequence] : set.front()};
}

} // namespace saltmarch
