#pragma once
// Starting a ship at a yard: paid and put on the launch list when the launch
// cell is free, paid and queued when it is not; and the launch that turns the
// list into ship objects under construction.

#include "game/scene/refusal.hpp"
#include "game/scene/scene.hpp"

#include <cstdint>
#include <optional>

namespace saltmarch {

struct GameData;
struct SpriteTables;

// Nothing when taken or silently dropped (a yard without a serving
// settlement), else the refusal. A queued order is charged whatever `pay`
// says; `queued` is the waiting order the tick starts now.
Refusal start_ship(Scene& scene, ObjectId yard, std::uint8_t ship_class, bool argo, bool pay,
                   const ShipOrder* queued, bool with_arming);

// Whether a new ship of the class may appear on the cell: on the map,
// navigable for its draught, not blocked and no ship on it.
bool launch_cell_usable(const Scene& scene, Cell cell, std::uint32_t ship_class);

// Empties the launch list, making each entry a ship under construction; an
// entry whose cell is no longer usable is dropped.
void launch_new_ships(Scene& scene, const GameData& data, SpriteTables& images);

// The permit that Argus gives by coming to the town, which the Argo needs.
inline constexpr std::uint32_t argus_permit = 80;

} // namespace saltmarch
