#pragma once
// Cost fields over the sea for the formation layout: how far each cell is from
// the target (the reach field) and from the fleet's centre (the centre field).
// Both are the grid path search's wave run over the whole map, so the layout's
// tie-breaks see exactly the values that wave writes.

#include "game/scene/geometry.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace saltmarch {

// A passability grid or a field: one 16-bit cell per map cell, row by row;
// 0 free, −1 (0xFFFF) blocked. Costs live in the low 14 bits; the layout
// marks taken cells with the top bit.
using FieldGrid = std::vector<std::int16_t>;

inline constexpr std::int16_t slot_mark = static_cast<std::int16_t>(0x8000);

// A field as the kept waves hand it out, shared rather than copied: each is
// a whole map's worth of cells, and no reader writes it. Null where the
// wave cannot run.
using SharedField = std::shared_ptr<const FieldGrid>;

// The wave from start over the whole map with `sweeps` as its limit; the
// sweeps run. A grid shorter than the map runs nothing.
std::int32_t distance_wave(FieldGrid& field, std::int32_t width, std::int32_t height, Cell start,
                           std::int32_t sweeps);

// The field spread from the target. A blocked target first opens the whole
// blocked stretch it belongs to, so the wave reaches the water on every side
// of it. None when the wave cannot run.
SharedField reach_field(const FieldGrid& grid, std::int32_t width, std::int32_t height, Cell target,
                        std::int32_t sweeps);

// Whether reach_field gives a field: its wave's first sweep writes every
// free neighbour of the target, so it runs exactly when one is free once a
// blocked target has opened its stretch. It asks only those eight cells.
bool reach_spreads(const FieldGrid& grid, std::int32_t width, std::int32_t height, Cell target);

// The field spread from the fleet's centre; a blocked centre keeps its
// blocked value. None when the wave cannot run.
SharedField centre_field(const FieldGrid& grid, std::int32_t width, std::int32_t height,
                         Cell centre, std::int32_t sweeps);

} // namespace saltmarch
