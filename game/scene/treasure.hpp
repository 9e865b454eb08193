#pragma once
// One treasure item: lying on the map, carried aboard a ship or a sunk ship's
// drop, or held at a building. Kinds 0 to 2 are amber and 3 to 5 fish when
// taken from the map, kind 8 takes effect at once (its effect by `param`).

#include <cstdint>

namespace saltmarch {

struct Treasure {
    std::uint8_t kind = 0;
    std::uint32_t param = 0;
    std::uint32_t amount = 0;

    bool operator==(const Treasure&) const = default;
};

} // namespace saltmarch
