#pragma once
// Payments and refunds, and a settlement's stock as condition lists: the
// bookkeeping every order handler that pays, refunds or moves stock shares.

#include "game/scene/scene.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace saltmarch {

// For each of the nine stock items the conditions (percent) of its pieces.
using Stock = std::array<std::vector<std::uint8_t>, 9>;

// The side's purse in the purse map, made empty when missing.
Purse& side_purse_entry(Scene& scene, SidePair side);

// Adds the amounts (negative to pay) to the side's purse, never below 0 nor
// beyond 32 bits: the human side's purse in the scene, whose gains also count
// into the statistics, any other side's in the purse map. No side: nothing.
void credit_purse(Scene& scene, std::optional<SidePair> side, std::int64_t amber,
                  std::int64_t fish);

// The stock from the counts and the recorded conditions (100 where none is
// recorded).
Stock settlement_stock(const Scene& scene, ObjectId settlement);
// Sorts each list best first and stores counts and conditions back; a
// settlement left with nothing loses its count entry.
void store_settlement_stock(Scene& scene, ObjectId settlement, Stock stock);

} // namespace saltmarch
