#pragma once
// What stands on each map cell at one moment: what flies over it, what floats
// or stands on it, which sea creature lurks there and which leviathan holds
// it. Built fresh for each use from a scene that it only reads.

#include "game/scene/cell_index.hpp"
#include "game/scene/ids.hpp"
#include "game/scene/scene.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace saltmarch {

enum class OccupantKind : std::uint8_t { Object = 0, Jam = 1, Blocked = 2 };

struct Occupant {
    OccupantKind kind = OccupantKind::Object;
    // The jam's id for a jam.
    ObjectId aux = no_object;
    // The object's index, or a jam's first member's; none when blocked.
    std::optional<std::size_t> index{};
    bool operator==(const Occupant&) const = default;
};

enum class Layer : std::uint8_t { Air, Surface, Creature, Leviathan };

// Four slots, in lookup order: air, surface, creature, leviathan.
using CellSlots = std::array<std::optional<Occupant>, 4>;

// Built fresh for each use, so nothing in it outlives the scene it read.
class OccupancyMap {
public:
    OccupancyMap() = default;
    // A map whose cells on a width × height map are marked in a bit grid as
    // well: the firing turns scan windows of mostly empty sea cell by cell.
    OccupancyMap(std::uint32_t width, std::uint32_t height);

    // The cell's slots, or none when nothing occupies it.
    const CellSlots* find(Cell cell) const;
    // The first column from `from` on, before `end`, of a cell on its row
    // that may be occupied (one the bit grid marks or does not cover); `end`
    // when none. A window scan skips its empty sea a word at a time.
    std::int64_t next_marked(Cell from, std::int64_t end) const;
    // The cell's slots, made empty on first use.
    CellSlots& slots(Cell cell);
    // Every occupied cell with its slots, in the order they were first used.
    const std::vector<std::pair<Cell, CellSlots>>& entries() const { return entries_; }
    // Room for n cells.
    void reserve(std::size_t n);

private:
    std::optional<std::size_t> bit(Cell cell) const;

    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
    std::vector<std::uint64_t> marks_;
    // A grid cell's place in entries_, read only where its mark is set: left
    // unwritten elsewhere, so a fresh map clears no more than its marks.
    std::unique_ptr<std::uint32_t[]> places_;
    // The place in entries_ of a cell off the grid.
    CellIndex index_;
    std::vector<std::pair<Cell, CellSlots>> entries_;
};

OccupancyMap occupied_cells(const Scene& scene);

} // namespace saltmarch
