#pragma once
// One item carried aboard a ship: a treasure, a spell item and the like.
// The record belongs with the world and economy records; it lives here until
// that code lands, with the fields that code gives it.

#include <cstdint>

namespace saltmarch {

struct Treasure {
    std::uint8_t kind = 0;
    std::uint32_t param = 0;
    std::uint32_t amount = 0;

    bool operator==(const Treasure&) const = default;
};

} // namespace saltmarch
