/*
 * Works out what a new fort would be armed with and cost, and tests whether an order's cell and
 * facing fit the map. The offer is put together from a read-only scene, so asking for one changes
 * nothing; whoever accepts it must pay and store the remaining stock.
 */
#include "game/scene/economy/placement.hpp"

#include "game/scene/building_type.hpp"
#include "game/scene/economy/stock.hpp"
#include "game/scene/economy/tables.hpp"

namespace saltmarch {

std::optional<FortOffer> fort_arming(const Scene& scene, bool from_settlement, ObjectId settlement,
                                     std::uint32_t fort_type) {
    FortOffer out;
    out.from_settlement = from_settlement;
    out.settlement = settlement;
    // Without default arming the offer holds no weapons and costs the building price alone.
    if (scene.sides.default_arming) {
        StockCounts counts{};
        if (from_settlement) {
            auto found = scene.economy.garrisons.find(settlement);
            if (found != scene.economy.garrisons.end()) counts = found->second;
        }
        FortLists lists = fort_lists(fort_type);
        for (std::uint8_t item : lists.spare) {
            // Each spare item must be in stock or be one the human side can make at this
            // settlement; a single one that is neither ends the offer. Without a settlement the
            // counts stay zero, so any spare item refuses the fort.
            if (counts[item] != 0) continue;
            if (!scene.has_human() || !from_settlement ||
                !can_make_item(scene, settlement, scene.human_side(), item))
                return std::nullopt;
        }
        std::optional<ObjectId> known =
            from_settlement ? std::optional<ObjectId>{settlement} : std::nullopt;
        CanHave can_have = [&scene, known](std::uint32_t kind, std::uint32_t value) {
            return fort_item_makeable(scene, known, kind, value);
        };
        Stock stock = from_settlement ? settlement_stock(scene, settlement) : Stock{};
        ArmingResult r = take_arming(std::move(stock), Fittings{}, can_have,
                                     {lists.wanted, lists.spare, 0, {0, 0}, {0, 0}});
        out.offer.arming = std::move(r.arming);
        out.offer.stock = std::move(r.stock);
        out.offer.fittings = std::move(r.fittings);
        out.offer.counts = r.counts;
        out.offer.amber = r.amber;
        out.offer.fish = r.fish;
    }
    // Added after the arming's amber is assigned above, which would otherwise overwrite it: arming
    // for 50 and a building price of 300 make 350.
    out.offer.amber += building_price(fort_type);
    if (from_settlement) out.offer.settlement = settlement;
    return out;
}

// Entry i of the first list and entry i of the second come from the same pair.
std::pair<std::vector<std::uint8_t>, std::vector<std::uint8_t>>
split_arming_pairs(const std::vector<std::pair<std::uint8_t, std::uint8_t>>& pairs) {
    std::pair<std::vector<std::uint8_t>, std::vector<std::uint8_t>> out;
    for (auto [item, condition] : pairs) {
        out.first.push_back(item);
        out.second.push_back(condition);
    }
    return out;
}

bool placement_in_bounds(const Scene& scene, std::uint32_t type, std::int64_t cx, std::int64_t cy,
                         std::optional<std::uint32_t> facing) {
    std::int64_t size = is_settlement(type) ? 2 : 1;
    // The sums are taken in 64 bits, so a cell near the 32-bit limit cannot wrap round. On a map
    // 64 wide a settlement fits at column 62 but not at 63, while other types fit at 63.
    if (cx < 0 || cy < 0 || cx + size > scene.width() || cy + size > scene.height()) return false;
    return !facing || *facing <= 7;
}

} // namespace saltmarch
