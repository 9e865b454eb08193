#pragma once
// What kind of building an object is, where it stands and whether it is
// still going up: the questions about buildings that every subsystem asks.

#include "game/scene/scene.hpp"

#include <cstdint>
#include <optional>

namespace saltmarch {

// The type of a Building object; none for every other kind.
std::optional<std::uint32_t> building_kind_of(const Object& object);
// A Building that is a shipyard or a dock.
bool is_yard_building(const Object& object);
// The top-left cell of the footprint of an object that stands on a cell.
std::optional<Cell> building_cell_of(const Object& object);
// A Building of type 50 or 51.
bool is_settlement_object(const Object& object);
// Whether the object's footprint (2 × 2 for a Settlement or Town) holds the cell.
bool footprint_covers(const Object& object, std::int64_t x, std::int64_t y);
// Whether the building is on the scene's list of constructions.
bool under_construction(const Scene& scene, ObjectId id);

} // namespace saltmarch
