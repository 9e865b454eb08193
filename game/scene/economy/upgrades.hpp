#pragma once
// Rebuilding a Settlement as a Town or a Shipyard as a Dock (its price), and
// mending a settlement's worn stock for amber.

#include "game/scene/purse.hpp"
#include "game/scene/refusal.hpp"

#include <cstdint>
#include <utility>
#include <vector>

namespace saltmarch {

struct GameData;
struct SpriteTables;

// A building's hull in whole percent of its maximum, 0 to 100; 100 without a
// combat part.
std::uint32_t hull_percentage(const Object& object);
// The base price plus up to 400 more for a wrecked building.
std::uint32_t upgrade_cost(std::uint32_t base, std::uint32_t hull_percent);

// (amber, ticks) to mend every piece below 100.
std::pair<std::uint32_t, std::uint32_t> stock_repair_cost(const Stock& stock);
void drop_stock_repairs(std::vector<StockRepair>& list, ObjectId settlement);
Refusal order_repair_stock(Scene& scene, ObjectId workshop);

// A Settlement rebuilt as a Town, a Shipyard as a Dock: a new object under
// the old id, going up again with the old hull share.
Refusal order_upgrade(Scene& scene, ObjectId id, const GameData& data, SpriteTables& images);

// The stock repairs of one tick call: the work done, the share shown, and a
// finished repair's stock made whole.
void step_stock_repairs(Scene& scene, float dt);

} // namespace saltmarch
