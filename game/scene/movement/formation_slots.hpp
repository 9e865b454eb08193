#pragma once
// Slot assignment of the formation layout: which ship of a band takes which
// of the band's cells, by the fleet's heading and the ships' places across
// the front; and the heading and front measures the target sharing shares.

#include "game/scene/geometry.hpp"
#include "game/scene/movement/formation.hpp"

#include <array>
#include <cstdint>
#include <vector>

namespace saltmarch {

inline constexpr std::uint8_t no_octant = 127;

// The heading (0 east, counter-clockwise, y down) from p toward q; 127 when
// they are the same cell.
std::uint8_t octant(Cell p, Cell q);

// The offset's place across the front under a heading. Cells are measured
// from the far side, ships from their own side, so the two turnings differ by
// half a turn.
enum class FrontTable : std::uint8_t { Cell, Ship };
std::int32_t lateral_key(Cell offset, std::uint8_t heading, FrontTable table);

struct SlotCandidate {
    Cell cell{};
    std::int32_t key = 0;
    std::int32_t half = 0;
    std::int32_t centre_distance = 0;
    std::uint8_t in_shape = 0;

    bool operator==(const SlotCandidate&) const = default;
};

inline constexpr std::size_t band_count = 10;

struct SlotInputs {
    std::span<const FormationShip> ships;
    // Per band: ship indexes in the caller's order, and the chosen cells.
    std::array<std::vector<std::size_t>, band_count> band_ships;
    std::array<std::vector<SlotCandidate>, band_count> candidates;
    const FieldGrid* reach = nullptr;
    const FieldGrid* centre_field = nullptr;
    // The big-ship grid's marked copy; read only when two grids are used.
    const FieldGrid* big_marked = nullptr;
    Cell target{};
    Cell median{};
    Cell centre{};
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool two_grids = false;
    std::array<std::int32_t, band_count> main_ships{};
    std::array<std::int32_t, band_count> blocked_cells{};
};

FormationResult assign_slots(SlotInputs inputs);

} // namespace saltmarch
