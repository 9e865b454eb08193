#pragma once
// Formation layout: one destination cell per ship of a group sent to one
// place, so that the fleet arrives as a compact body around the target.
// Cells are chosen ring by ring around the target (by distance band), the
// fleet keeps its present arrangement when it fits, and otherwise the slot
// assignment matches ships to cells across the front.

#include "game/scene/geometry.hpp"
#include "game/scene/movement/formation_fields.hpp"

#include <cstdint>
#include <expected>
#include <span>
#include <vector>

namespace saltmarch {

struct FormationShip {
    Cell cell{};
    // 0 to 9: a ship of band r stands at ring distance 2 × r or farther.
    std::int32_t band = 0;
    // 1: its slot must be free in the big-ship grid.
    std::uint8_t big = 0;
};

struct FormationLayout {
    // One per ship, in the caller's order.
    std::vector<Cell> slots;
    // 1 left, 2 middle, 3 right of the front; all 0 when the fleet holds its
    // arrangement.
    std::vector<std::uint8_t> roles;
    std::int32_t spread = 0;

    bool operator==(const FormationLayout&) const = default;
};

struct FormationFailure {
    // 1 for a band above 9 or no heading; 0 for every other failure.
    std::uint8_t kind = 0;

    bool operator==(const FormationFailure&) const = default;
};

using FormationResult = std::expected<FormationLayout, FormationFailure>;

// The grids are read only; either may be absent (null). A grid shorter than
// the map counts as absent.
FormationResult lay_out_formation(const FieldGrid* ordinary, const FieldGrid* big,
                                  std::int32_t width, std::int32_t height, Cell target,
                                  std::span<const FormationShip> ships);

} // namespace saltmarch
