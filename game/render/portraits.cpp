/*
 * Composes the picture's name from words of the object: a ship's class picks a base number and its
 * side an offset, a building's number comes from its type and word 2.
 */
#include "game/render/portraits.hpp"

#include <fmt/format.h>

#include <array>
#include <variant>

namespace saltmarch {

namespace {

// The first picture of each ship class; the sides' pictures follow it.
constexpr std::array<std::uint32_t, 12> portrait_base{0, 8, 16, 32, 40, 48, 56, 64, 72, 80, 72, 80};

} // namespace

std::optional<Portrait> portrait_of(const Object& object) {
    if (std::holds_alternative<ObjectKind::Ship>(object.kind.value)) {
        const std::uint32_t c = object.word(7);
        // Guards the table lookup below against a class past the twelfth.
        if (c >= portrait_base.size()) return std::nullopt;
        const std::uint32_t nation = object.word(5);
        const std::uint32_t player = object.word(6);
        // Class 2 of nation 3, player 1 gives 16 + 1 + 4 = 21; nations other than 1 and 3 show the
        // base picture.
        const std::uint64_t n =
            std::uint64_t{portrait_base[c]} + (nation == 1   ? player
                                               : nation == 3 ? std::uint64_t{player} + 4
                                                             : 0);
        return Portrait{fmt::format("1INF_SHIP{:02}", n), 10, 9};
    }
    if (std::holds_alternative<ObjectKind::Building>(object.kind.value)) {
        if (!object.owner) return std::nullopt;
        const std::optional<std::uint32_t> type = building_type(object);
        if (!type) return std::nullopt;
        // Thirteen pictures for each step of word 2: with 1 there, type 52 gives 13 + 52 - 50 =
        // 15.
        const std::uint64_t n = std::uint64_t{object.word(2)} * 13 + *type - 50;
        return Portrait{fmt::format("INF_OBJ{:02}", n), 8, 6};
    }
    return std::nullopt;
}

} // namespace saltmarch
