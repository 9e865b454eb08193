#pragma once
// Arming a new ship or fort from a settlement's stock: the best pieces are
// taken first, and what the stock lacks is made to order and priced.

#include "game/scene/economy/ship_order.hpp"
#include "game/scene/purse.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace saltmarch {

// Whether a piece may be made to order: kind 0 a stock item, 1 an armour
// level, 2 a ram level.
using CanHave = std::function<bool(std::uint32_t kind, std::uint32_t value)>;

struct ArmingResult {
    Arming arming;
    Stock stock;
    StockCounts counts{};
    Fittings fittings;
    std::uint32_t amber = 0;
    std::uint32_t fish = 0;
};

struct ArmingRequest {
    std::span<const std::uint8_t> required;
    std::span<const std::uint8_t> alternatives;
    std::uint32_t place_limit = 0;
    // (level, fallback level); 0 none.
    std::array<std::uint8_t, 2> armour{};
    std::array<std::uint8_t, 2> ram{};
};

ArmingResult take_arming(Stock stock, Fittings fittings, const CanHave& can_have,
                         const ArmingRequest& request);

// The can-have test of a new fort's arming: for items, the settlement's
// can_make_item for the acting side; armour and rams never.
bool fort_item_makeable(const Scene& scene, std::optional<ObjectId> settlement, std::uint32_t kind,
                        std::uint32_t value);

struct FortStockArming {
    // (item, condition) in the order taken.
    std::vector<std::pair<std::uint8_t, std::uint8_t>> pieces;
    std::uint32_t amber = 0;
    std::uint32_t fish = 0;
};

// With take set the settlement's stock is drawn on and written back; without
// it the stock counts as empty and only the price is worked out.
FortStockArming fort_arming_from_stock(Scene& scene, bool take, ObjectId settlement,
                                       std::optional<Side> side, std::uint32_t fort_type);

} // namespace saltmarch
