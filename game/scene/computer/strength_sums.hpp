#pragma once
// The enemy forces near a computer player in groups: ships close together
// form one group, forts close together another, each summed up as a
// rectangle of cells with its firepower and boarding strength.

#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace saltmarch {

struct Scene;

struct StrengthGroup {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t w = 0;
    std::int32_t h = 0;
    std::int32_t firepower = 0;
    // 0 for forts.
    std::int32_t strength = 0;
    bool operator==(const StrengthGroup&) const = default;
};

// The fleet strength sum as the computer players read it: of the groups of
// everything not of the side (ship groups first, then fort groups, each
// list in label order; when the target is one of the ships, or forts, only
// its group of that list), the first, none when there is none. Only that
// group is summed: the callers read no other.
std::optional<StrengthGroup> first_strength_group(const Scene& scene, Side side, ObjectId target);

struct CellLabels {
    // Per input cell, in input order, 1 to count.
    std::vector<std::uint32_t> labels;
    std::uint32_t count = 0;
    bool operator==(const CellLabels&) const = default;
};

// A greedy pass row by row: a cell takes the first label placed within the
// radius ahead of it, or opens a new one, and passes its label on. Labels
// are never merged.
CellLabels cluster_cells(const std::vector<Cell>& cells, std::int32_t radius);

} // namespace saltmarch
