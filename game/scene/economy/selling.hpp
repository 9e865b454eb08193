#pragma once
// What a side's buildings, stock pieces and fittings are worth when sold, and
// the sales of single pieces and fittings at a settlement.

#include "game/scene/purse.hpp"
#include "game/scene/refusal.hpp"

#include <cstdint>
#include <utility>
#include <vector>

namespace saltmarch {

struct GameData;
struct SpriteTables;
struct LoadedAnimations;

// 75 % of the type's price at full hull, in proportion below it.
std::uint32_t building_value(const Object& object);
// (amber, fish) of pieces sold with a fort or a settlement.
std::pair<std::uint32_t, std::uint32_t> stock_value(const Stock& stock);
// Amber for one piece sold on its own.
std::uint32_t piece_value(std::uint32_t item, std::uint32_t condition);
std::uint32_t fitting_value(bool ram, std::uint32_t level);

Refusal order_sell_item(Scene& scene, ObjectId site, std::uint8_t item);
Refusal order_sell_fitting(Scene& scene, ObjectId site, bool ram, std::uint8_t level);
// A building or ship of the settlement's side: a building idle now is paid
// for and taken down by the tick; a ship lying at a dock is given its sale.
Refusal order_sell_object(Scene& scene, ObjectId site, ObjectId target, const GameData& data,
                          SpriteTables& images);
// The settlement with its stock and fittings, valued at once; the tick takes
// the rest of it down.
Refusal order_sell_town(Scene& scene, ObjectId site, const GameData& data, SpriteTables& images);
// The last of the building's sequences, its take-down picture, alone.
void set_selling_frames(std::vector<Object>& objects, ObjectId id,
                        const LoadedAnimations& animations);

// The tick's take-down of sold buildings: each leaves the map on the second
// tick after its sale.
void take_down_sold_buildings(Scene& scene);

} // namespace saltmarch
