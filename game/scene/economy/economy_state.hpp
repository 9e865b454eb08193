#pragma once
// The scene's table of settlements, their stock, shipyards, buildings going
// up and sales: the economy's own state, which the scene holds whole.

#include "game/scene/economy/construction.hpp"
#include "game/scene/economy/repair.hpp"
#include "game/scene/economy/ship_order.hpp"
#include "game/scene/economy/towns.hpp"
#include "game/scene/ids.hpp"
#include "game/scene/kinds.hpp"

#include <array>
#include <cstdint>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

namespace saltmarch {

// A research item under way or a refit queued: building, kind, level, time.
using Upgrading = std::tuple<ObjectId, UpgradeKind, std::uint8_t, float>;
using StockCounts = std::array<std::uint32_t, 9>;
using Fittings = std::pair<std::vector<std::uint8_t>, std::vector<std::uint8_t>>;

// Settlements, their stock, shipyards, buildings going up and sales.
struct EconomyState {
    std::vector<ShipOrder> ship_orders;
    std::map<ObjectId, std::uint32_t> yard_clocks;
    std::vector<Construction> constructions;
    std::map<ObjectId, Construction> standing_frames;
    std::map<ObjectId, Construction> ruins;
    std::vector<Training> trainings;
    std::map<ObjectId, StockCounts> garrisons;
    std::map<ObjectId, std::array<std::vector<std::uint8_t>, 9>> stock_conditions;
    std::vector<StockRepair> stock_repairs;
    std::map<ObjectId, Fittings> fittings;
    std::vector<Upgrading> research;
    std::vector<Upgrading> refits;
    std::map<ObjectId, Batch> refit_batches;
    std::map<ObjectId, std::pair<std::uint8_t, std::uint8_t>> town_fish;
    std::vector<ObjectId> sold;
    std::map<ObjectId, std::uint8_t> selling;
    std::vector<std::pair<ObjectId, ObjectId>> occupants;
    Towns towns{};
    // Live only: ships to create at the next launch, never kept past a step.
    std::vector<Launch> launches;
};

} // namespace saltmarch
