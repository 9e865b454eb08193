#pragma once
// Running repairs: a building's damaged pieces mended along with its hull,
// and a settlement's worn stock being repaired.

#include "game/scene/ids.hpp"

#include <cstdint>
#include <vector>

namespace saltmarch {

struct MendingUnit {
    // Stock item number 0 to 8.
    std::uint8_t item = 0;
    // Among the building's pieces of that kind.
    std::uint8_t index = 0;
    // Condition in percent when the mend began, less the damage since.
    std::uint8_t from = 0;
    // Condition as the mend last saw it.
    std::uint8_t last = 0;

    bool operator==(const MendingUnit&) const = default;
};

struct UnitMend {
    ObjectId site = no_object;
    // Hull condition in percent when the mend began.
    std::uint32_t start = 0;
    std::vector<MendingUnit> units;

    bool operator==(const UnitMend&) const = default;
};

struct StockRepair {
    // The Settlement or Town.
    ObjectId site = no_object;
    float elapsed = 0.0F;
    float seconds = 0.0F;
    // Amber paid.
    std::uint32_t paid = 0;
    // Share done in percent, 0 to 99.
    std::uint32_t progress = 0;

    bool operator==(const StockRepair&) const = default;
};

} // namespace saltmarch
