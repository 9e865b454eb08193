#pragma once
// What stands on each map cell at one moment: what flies over it, what floats
// or stands on it, which sea creature lurks there and which leviathan holds
// it. Built fresh for each use from a scene that it only reads.

#include "game/scene/cell_index.hpp"
#include "game/scene/ids.hpp"
#include "game/scene/scene.hpp"

#include <algorithm>
#include <array>
#include <bit>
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

// Inline: a firing turn asks these of every row and occupied cell of its
// window, thousands of times a step.
inline std::optional<std::size_t> OccupancyMap::bit(Cell cell) const {
    if (cell.x < 0 || cell.y < 0 || static_cast<std::uint32_t>(cell.x) >= width_ ||
        static_cast<std::uint32_t>(cell.y) >= height_)
        return std::nullopt;
    return static_cast<std::size_t>(cell.x) +
           static_cast<std::size_t>(cell.y) * static_cast<std::size_t>(width_);
}

inline const CellSlots* OccupancyMap::find(Cell cell) const {
    if (const auto at = bit(cell)) {
        if ((marks_[*at / 64] >> (*at % 64) & 1U) == 0) return nullptr;
        return &entries_[places_[*at]].second;
    }
    const std::uint32_t* at = index_.find(cell);
    return at == nullptr ? nullptr : &entries_[*at].second;
}

inline std::int64_t OccupancyMap::next_marked(Cell from, std::int64_t end) const {
    const auto at = bit(from);
    if (!at) return from.x;
    const std::int64_t stop = std::min<std::int64_t>(end, width_);
    if (stop <= from.x) return stop;
    const std::size_t last = *at + static_cast<std::size_t>(stop - from.x);
    for (std::size_t i = *at; i < last; i = (i / 64 + 1) * 64) {
        const std::uint64_t word = marks_[i / 64] >> (i % 64);
        if (word == 0) continue;
        const std::size_t hit = i + static_cast<std::size_t>(std::countr_zero(word));
        return hit < last ? from.x + static_cast<std::int64_t>(hit - *at) : stop;
    }
    return stop;
}

OccupancyMap occupied_cells(const Scene& scene);

} // namespace saltmarch
