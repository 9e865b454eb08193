#pragma once
// What stands on each map cell at one moment: what flies over it, what floats
// or stands on it, which sea creature lurks there and which leviathan holds
// it. Built fresh for each use from a scene that it only reads.

#include "game/scene/ids.hpp"
#include "game/scene/scene.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace saltmarch {

enum class OccupantKind : std::uint8_t { Object = 0, Jam = 1, Blocked = 2 };

struct Occupant {
    OccupantKind kind = OccupantKind::Object;
    // The jam's id for a jam.
    ObjectId aux = 0;
    // The object's index, or a jam's first member's; none when blocked.
    std::optional<std::size_t> index{};
    bool operator==(const Occupant&) const = default;
};

enum class Layer : std::uint8_t { Air, Surface, Creature, Leviathan };

// Four slots, in lookup order: air, surface, creature, leviathan.
using CellSlots = std::array<std::optional<Occupant>, 4>;

// A cell of the map is looked up by its place in a grid as large as the map
// (every firing turn scans the window around its ship cell by cell); the few
// cells off the map (a footprint over the edge) sit in a small map of their
// own. Built fresh for each use, so nothing in it outlives the scene it
// read.
class OccupancyMap {
public:
    OccupancyMap() = default;
    OccupancyMap(std::uint32_t width, std::uint32_t height);

    // The cell's slots, or none when nothing occupies it.
    const CellSlots* find(Cell cell) const;
    // The cell's slots, made empty on first use.
    CellSlots& slots(Cell cell);
    // Every occupied cell with its slots, in the order they were first used.
    const std::vector<std::pair<Cell, CellSlots>>& entries() const { return entries_; }

private:
    std::optional<std::size_t> place(Cell cell) const;

    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
    // Per map cell, 1 + its entry, or 0 for none.
    std::vector<std::uint32_t> grid_;
    std::map<Cell, std::uint32_t> off_map_;
    std::vector<std::pair<Cell, CellSlots>> entries_;
};

OccupancyMap occupied_cells(const Scene& scene);

} // namespace saltmarch
