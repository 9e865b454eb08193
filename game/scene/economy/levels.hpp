#pragma once
// One side's 23 research levels. Taken in order, each array element by
// element, they follow the table of research item names.

#include <array>
#include <cstdint>

namespace saltmarch {

struct Levels {
    std::uint8_t weapons = 0;
    std::uint8_t ram = 0;
    std::uint8_t armour = 0;
    // The rigging.
    std::uint8_t speed = 0;
    // Marines, medium weapons, strong weapons.
    std::array<std::uint8_t, 3> arms{};
    std::array<std::uint8_t, 3> rate{};
    std::array<std::uint8_t, 3> reach{};
    // Greek fire ships, quick lime ships, fire rammers, ships of the dead.
    std::array<std::uint8_t, 4> special{};
    // Regular, silver, golden.
    std::array<std::uint8_t, 3> armour_kinds{};
    std::array<std::uint8_t, 3> ram_kinds{};

    bool operator==(const Levels&) const = default;
};

} // namespace saltmarch
