#pragma once
// What stands on each map cell at one moment: what flies over it, what floats
// or stands on it, which sea creature lurks there and which leviathan holds
// it. Built fresh for each use from a scene that it only reads.

#include "game/scene/ids.hpp"
#include "game/scene/scene.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>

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

struct CellHash {
    std::size_t operator()(const Cell& c) const {
        return std::hash<std::uint64_t>{}((std::uint64_t{static_cast<std::uint32_t>(c.x)} << 32) |
                                          static_cast<std::uint32_t>(c.y));
    }
};

struct OccupancyMap {
    std::unordered_map<Cell, CellSlots, CellHash> cells;

    // The cell's slots, or none when nothing occupies it.
    const CellSlots* find(Cell cell) const;
};

OccupancyMap occupied_cells(const Scene& scene);

} // namespace saltmarch
