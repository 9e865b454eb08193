#pragma once
// Weapon reach and the choice of targets: whether a target lies within an
// object's ranged arms, which map cells one weapon kind covers and what
// stands in them, and which target a fire-controlled object shoots at.

#include "game/scene/scene.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace saltmarch {

// Columns 0 to 8 the weapon kinds, 9 Greek fire, 10 quick lime, 11 every
// higher kind.
inline constexpr std::array<std::uint32_t, 12> min_reach{0, 0, 0, 0, 0, 1, 2, 1, 1, 0, 0, 0};
inline constexpr std::array<std::array<std::uint32_t, 12>, 3> max_reach{{
    {3, 2, 2, 3, 3, 3, 5, 3, 4, 2, 3, 0},
    {3, 2, 2, 4, 3, 3, 5, 4, 4, 2, 3, 0},
    {4, 3, 3, 4, 4, 4, 6, 5, 5, 3, 4, 0},
}};

// A square template of odd size, row by row from the top; '#' covers a cell
// and the centre is the shooter's.
using ReachRows = std::span<const std::string_view>;
// The template of a weapon kind 0 to 8 at reach level 0 to 2.
ReachRows reach_template(std::uint32_t kind, std::uint32_t level);

// Who stands in a covered cell: 0 a ship, building or walker jam; 1 a gorgon,
// sea monster or siren; 2 a harpy or dragon.
struct CellOccupant {
    std::uint8_t kind = 0;
    std::size_t index = 0;
    bool operator==(const CellOccupant&) const = default;
};

struct ReachCell {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::vector<CellOccupant> occupants;
    bool operator==(const ReachCell&) const = default;
};

struct Pick {
    ObjectId target = no_object;
    Cell cell{};
    bool operator==(const Pick&) const = default;
};

// Nation × 4 + player as a byte.
std::uint8_t side_index(Side side);
// The reach level 0 to 2 of the object's owner for a kind's group.
std::uint32_t reach_level(const Scene& scene, const Object& object, std::uint32_t kind);
// The object's bit in a target-class mask: 1 << class for ships, fixed bits
// 12 to 27 for buildings, lairs and creatures, 0 for the rest.
std::uint32_t target_class_bit(std::uint32_t class_id, bool ship, std::uint32_t ship_class);
// The cell a shooter fires from: its building cell, else its position.
Cell shooter_cell(const Object& object);

bool in_weapon_range(const Scene& scene, std::size_t shooter, std::size_t target);
// What may stand in a covered cell, each object's (then each jam's) cells in
// object order: read once for a pass over many shooters in which no object
// moves, is hit or changes its task, and handed to each of them.
struct ReachOccupant {
    Cell cell{};
    std::uint8_t kind = 0;
    // Whether the object's own state, which says whether it stands at all,
    // is still to be read: set in a pass's list, where it is read only for
    // the objects some fort's reach covers; clear in reach_occupants' answer.
    bool unasked = false;
    // The object's place in the list, which never holds 2^32 objects: kept
    // small, as a pass reads and groups hundreds of these.
    std::uint32_t index = 0;
    bool operator==(const ReachOccupant&) const = default;
};
std::vector<ReachOccupant> reach_occupants(const Scene& scene);
// The same for a pass over many forts, grouped by map row when a fort first
// asks what stands in its reach, so that each reads only the few rows its
// reach spans; most steps no fort's weapon comes due and none asks.
struct ReachOccupants {
    // The cells reach_occupants reads, each object's with its standing still
    // to be asked: reach_occupants' answer is those that stand.
    std::vector<ReachOccupant> list;
    // Those on the map, row by row from the top, each row in blocks of
    // columns from the west, each block's in list order, so a cell's
    // occupants meet in the order the whole list holds them: the first
    // starts.back() entries, once grouped. What lies past them is room left
    // from an earlier grouping.
    std::vector<ReachOccupant> grouped;
    // Where each block's occupants begin in grouped, one entry more than
    // blocks; empty until grouped.
    std::vector<std::uint32_t> starts;
    // Room in which a fort's covered cells gather their occupants, kept for
    // the pass's later forts.
    std::vector<ReachOccupant> gathered;
    // Whether the list holds so few occupants, those of the blocks a pass's
    // due forts may reach, that each reach reads it whole, ungrouped.
    bool read_whole = false;
};
ReachOccupants reach_occupants_by_row(const Scene& scene);

// The cells object `index` may stand in, its standing still to be asked,
// added to `out` where `keep` takes the cell: what the reading lists of the
// object, nothing for an object without a combat part.
template <class Keep>
inline void note_occupant_cells(const Scene& scene, std::size_t index,
                                std::vector<ReachOccupant>& out, const Keep& keep) {
    const Object& t = scene.objects[index];
    if (!t.combat) return;
    auto place = [&](Cell at, std::uint8_t occupant) {
        if (!keep(at)) return;
        out.push_back({.cell = at,
                       .kind = occupant,
                       .unasked = true,
                       .index = static_cast<std::uint32_t>(index)});
    };
    // The kind read in place: the step asks it of every object other than
    // a ship each step.
    const auto& kind = t.kind.value;
    if (t.ship) {
        place(position_cell(t), 0);
    } else if (is_building_like(t)) {
        const auto* building = std::get_if<ObjectKind::Building>(&kind);
        const auto* barbarian = std::get_if<ObjectKind::Barbarian>(&kind);
        const bool wide = (building != nullptr && is_settlement(building->type)) ||
                          (barbarian != nullptr && is_settlement(barbarian->type));
        for (std::int32_t dy = 0; dy < (wide ? 2 : 1); ++dy)
            for (std::int32_t dx = 0; dx < (wide ? 2 : 1); ++dx)
                place({t.cell.x + dx, t.cell.y + dy}, 0);
    } else if (const auto* monster = std::get_if<ObjectKind::Monster>(&kind)) {
        const std::uint32_t type = monster->type;
        if (type == 506 || type == 507 || type == 509) place(position_cell(t), 1);
        if (type == 504 || type == 505) place(position_cell(t), 2);
    }
}
inline void note_occupant_cells(const Scene& scene, std::size_t index,
                                std::vector<ReachOccupant>& out) {
    note_occupant_cells(scene, index, out, [](Cell) { return true; });
}

// The same from the cells of every object other than a ship, noted in list
// order by a walk that read those objects already: only the ships, whose
// places the object list keeps, are read here.
ReachOccupants reach_occupants_by_row(const Scene& scene, std::span<const ReachOccupant> others);
// The same written over `into`, whose storage a pass of every step keeps.
void reach_occupants_by_row(const Scene& scene, std::span<const ReachOccupant> others,
                            ReachOccupants& into);
// The same with only the occupants of the blocks of block_columns columns
// marked in `rows` (one word a map row, bit b for the columns
// block_columns × b on, the last bit
// for every block from it on), set where some reach to be asked may cover
// them: a reach within those blocks finds what it finds in the whole
// reading. A list this short or shorter is read whole by each reach rather
// than grouped.
inline constexpr std::size_t read_whole_at_most = 192;
// A row is grouped in blocks of 1 << block_shift columns: a reach spans at
// most two of them, where it would span the row's every object.
inline constexpr std::uint32_t block_shift = 4;
inline constexpr std::uint32_t block_columns = 1U << block_shift;
inline std::uint32_t block_bit(std::uint32_t column) {
    return std::min<std::uint32_t>(column >> block_shift, 63);
}
// Whether a cell lies on a map `columns` wide, in a block marked in `rows`
// (one word a map row, as reach_occupants_in_blocks takes them).
inline bool in_marked_block(Cell at, std::uint32_t columns, std::span<const std::uint64_t> rows) {
    if (at.x < 0 || at.y < 0) return false;
    const auto x = static_cast<std::uint32_t>(at.x);
    const auto y = static_cast<std::uint32_t>(at.y);
    return x < columns && y < rows.size() && (rows[y] >> block_bit(x) & 1U) != 0;
}
void reach_occupants_in_blocks(const Scene& scene, std::span<const ReachOccupant> others,
                               std::span<const std::uint64_t> rows, ReachOccupants& into);
// How many cells from its own a reach spans at most, along a row or a column.
std::int32_t widest_reach();

std::vector<ReachCell> cells_in_reach(const Scene& scene, std::size_t index, std::uint8_t kind);
std::vector<ReachCell> cells_in_reach(const Scene& scene, std::size_t index, std::uint8_t kind,
                                      std::span<const ReachOccupant> occupants);
// Groups the occupants by row on first use.
std::vector<ReachCell> cells_in_reach(const Scene& scene, std::size_t index, std::uint8_t kind,
                                      ReachOccupants& occupants);
// Where a fortress's current target stands in the kind's reach: the first
// reach cell, in cells_in_reach's order, that is the given cell (when one is
// given) or that lists the target's index whatever its kind byte; none when
// no cell fits. Walks the covered cells without making their list.
std::optional<Cell> target_reach_cell(const Scene& scene, std::size_t index, std::uint8_t kind,
                                      std::optional<Cell> cell, std::size_t target,
                                      ReachOccupants& occupants);
std::int32_t fire_target_score(const Scene& scene, std::size_t shooter, std::uint8_t kind,
                               Cell cell, std::size_t target);
std::optional<Pick> choose_fire_target(const Scene& scene, std::size_t shooter, std::uint8_t kind,
                                       std::uint32_t draw, std::optional<Pick> current);
std::optional<Pick> choose_fire_target(const Scene& scene, std::size_t shooter, std::uint8_t kind,
                                       std::uint32_t draw, std::optional<Pick> current,
                                       std::span<const ReachOccupant> occupants);
std::optional<Pick> choose_fire_target(const Scene& scene, std::size_t shooter, std::uint8_t kind,
                                       std::uint32_t draw, std::optional<Pick> current,
                                       ReachOccupants& occupants);
bool has_ranged_weapons(const Scene& scene, ObjectId id);

// The integer square root of n rounded to the nearest whole number.
std::uint64_t rounded_sqrt(std::uint64_t n);

} // namespace saltmarch
