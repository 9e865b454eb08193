#include "game/scene/orders/purse.hpp"

#include <algorithm>
#include <functional>
#include <limits>

namespace saltmarch {

namespace {

std::uint32_t add_clamped(std::uint32_t value, std::int64_t amount) {
    std::int64_t sum = std::int64_t{value} + amount;
    return static_cast<std::uint32_t>(
        std::clamp<std::int64_t>(sum, 0, std::numeric_limits<std::uint32_t>::max()));
}

} // namespace

Purse& side_purse_entry(Scene& scene, SidePair side) {
    return scene.sides.purses[side];
}

void credit_purse(Scene& scene, std::optional<SidePair> side, std::int64_t amber,
                  std::int64_t fish) {
    if (!side) return;
    if (scene.is_human(side)) {
        scene.sides.amber = add_clamped(scene.sides.amber, amber);
        scene.sides.fish = add_clamped(scene.sides.fish, fish);
        if (amber > 0) scene.sides.stats.amber_earned += static_cast<std::uint64_t>(amber);
        if (fish > 0) scene.sides.stats.fish_caught += static_cast<std::uint64_t>(fish);
        return;
    }
    Purse& purse = side_purse_entry(scene, *side);
    purse.first = add_clamped(purse.first, amber);
    purse.second = add_clamped(purse.second, fish);
}

Stock settlement_stock(const Scene& scene, ObjectId settlement) {
    Stock stock{};
    auto counts = scene.economy.garrisons.find(settlement);
    if (counts == scene.economy.garrisons.end()) return stock;
    auto conditions = scene.economy.stock_conditions.find(settlement);
    for (std::size_t item = 0; item < stock.size(); ++item) {
        // The count comes from a saved game: the list is built piece by piece
        // from what is recorded, and at most a byte's worth of pieces more.
        std::uint32_t n = std::min<std::uint32_t>(counts->second[item], 0xFFFF);
        const std::vector<std::uint8_t>* known = conditions == scene.economy.stock_conditions.end()
                                                     ? nullptr
                                                     : &conditions->second[item];
        for (std::uint32_t j = 0; j < n; ++j) {
            stock[item].push_back(known != nullptr && j < known->size() ? (*known)[j] : 100);
        }
    }
    return stock;
}

void store_settlement_stock(Scene& scene, ObjectId settlement, Stock stock) {
    StockCounts counts{};
    bool any = false;
    for (std::size_t item = 0; item < stock.size(); ++item) {
        std::stable_sort(stock[item].begin(), stock[item].end(), std::greater<>());
        counts[item] = static_cast<std::uint32_t>(stock[item].size());
        any = any || counts[item] != 0;
    }
    if (any) {
        scene.economy.garrisons[settlement] = counts;
        scene.economy.stock_conditions[settlement] = std::move(stock);
    } else {
        scene.economy.garrisons.erase(settlement);
        scene.economy.stock_conditions.erase(settlement);
    }
}

} // namespace saltmarch
