/*
 * Splits what a holder keeps into two entries: garrisons has the counts, and stock_conditions has
 * the condition lists only while some piece is below 100. Reading merges the two with the count in
 * charge, and storing works both out again from the lists, so a change goes through
 * settlement_stock and then store_settlement_stock. The arming checks look at counts and fittings
 * alone and ask can_make_item about an item that is not in stock.
 */
#include "game/scene/economy/stock.hpp"

#include "game/scene/building_type.hpp"
#include "game/scene/economy/settlements.hpp"
#include "game/scene/economy/tables.hpp"
#include "game/scene/key_lists.hpp"
#include "game/scene/queries.hpp"

#include <algorithm>
#include <functional>

namespace saltmarch {

namespace {

// A count comes from a saved game as a plain number; a list is never made
// longer than this, whatever the count says.
constexpr std::uint32_t most_pieces = 0xFFFF;

StockCounts counts_of(const Scene& scene, ObjectId holder) {
    auto found = scene.economy.garrisons.find(holder);
    return found == scene.economy.garrisons.end() ? StockCounts{} : found->second;
}

} // namespace

Stock settlement_stock(const Scene& scene, ObjectId holder) {
    StockCounts counts = counts_of(scene, holder);
    Stock stock{};
    auto stored = scene.economy.stock_conditions.find(holder);
    if (stored != scene.economy.stock_conditions.end()) stock = stored->second;
    // The count decides: 3 over stored {80, 60} gives {80, 60, 100}, and 1 gives {80}. Lists are
    // stored best first, so cutting drops the worst pieces.
    for (std::size_t i = 0; i < stock.size(); ++i)
        stock[i].resize(std::min(counts[i], most_pieces), 100);
    return stock;
}

void store_settlement_stock(Scene& scene, ObjectId holder, Stock stock) {
    StockCounts counts{};
    bool any = false;
    bool worn = false;
    for (std::size_t i = 0; i < stock.size(); ++i) {
        std::stable_sort(stock[i].begin(), stock[i].end(), std::greater<>());
        counts[i] = static_cast<std::uint32_t>(stock[i].size());
        any = any || counts[i] != 0;
        worn = worn || std::any_of(stock[i].begin(), stock[i].end(),
                                   [](std::uint8_t c) { return c < 100; });
    }
    if (any)
        scene.economy.garrisons[holder] = counts;
    else
        scene.economy.garrisons.erase(holder);
    // The counts are taken by now, so the lists can be moved away. An empty stock is not worn
    // either and loses both entries.
    if (worn)
        scene.economy.stock_conditions[holder] = std::move(stock);
    else
        scene.economy.stock_conditions.erase(holder);
}

Fittings fittings_of(const Scene& scene, ObjectId settlement) {
    auto found = scene.economy.fittings.find(settlement);
    return found == scene.economy.fittings.end() ? Fittings{} : found->second;
}

void store_fittings(Scene& scene, ObjectId settlement, Fittings fittings) {
    if (fittings.first.empty() && fittings.second.empty())
        scene.economy.fittings.erase(settlement);
    else
        scene.economy.fittings[settlement] = std::move(fittings);
}

bool has_member_of_type(const Scene& scene, ObjectId settlement, std::uint32_t type) {
    bool found = false;
    visit_member_places(scene, settlement_members(scene, settlement), [&](std::size_t i) {
        // Each visit assigns found anew, so the lambda answers false on a match to end the walk; a
        // later member would overwrite it.
        found = is_building_of(scene.objects[i], type);
        return !found;
    });
    return found;
}

bool can_make_item(const Scene& scene, ObjectId settlement, std::optional<Side> side,
                   std::uint32_t item) {
    if (item >= stock_item_count) return false;
    std::uint32_t tier = item / 3;
    if (!permitted(scene, 15 + tier)) return false;
    // Tiers 0 and 1 pass without research, tier 2 needs weapons level 1. Item 7 is tier 2: it asks
    // for permit 17 and fails at level 0, since 0 + 1 < 2.
    if (std::uint32_t{research_levels_of(scene, side).weapons} + 1 < tier) return false;
    if (!has_member_of_type(scene, settlement, 55)) return false;
    if ((item == 2 || item == 5) && !has_member_of_type(scene, settlement, 56)) return false;
    return true;
}

bool can_arm_ship_class(const Scene& scene, std::optional<Side> side, ObjectId settlement,
                        std::uint32_t ship_class) {
    std::uint32_t c = ship_class % 12;
    StockCounts counts = counts_of(scene, settlement);
    Fittings fittings = fittings_of(scene, settlement);
    Levels levels = research_levels_of(scene, side);
    bool smithy = has_member_of_type(scene, settlement, 56);
    const ShipClassRow& row = ship_classes[c];
    if (c != 0 && c != 1 && c != 8 && c != 10 && c != 11) {
        // One piece of each listed item is enough, or the means to make it; repeats in the list do
        // not ask for more pieces.
        for (std::uint8_t item : row.alternatives)
            if (counts[item] == 0 && !can_make_item(scene, settlement, side, item)) return false;
    }
    // A held fitting of exactly this level passes at once; otherwise permit, research and smithy
    // are all required. Armour level 2 asks for permit 28 + 2 = 30.
    auto fitting_ok = [&](const std::vector<std::uint8_t>& held, std::uint8_t level,
                          std::uint32_t permit_base, std::uint8_t research) {
        if (std::find(held.begin(), held.end(), level) != held.end()) return true;
        return permitted(scene, permit_base + level) && research >= level && smithy;
    };
    if (c == 3) return fitting_ok(fittings.first, row.armour[1], 28, levels.armour);
    if (c == 5) return fitting_ok(fittings.second, row.ram[1], 31, levels.ram);
    return true;
}

bool can_arm_fort(const Scene& scene, ObjectId settlement, std::uint32_t fort_type) {
    const Object* s = object_by_id(scene.objects, settlement);
    if (s == nullptr || !s->owner) return false;
    StockCounts counts = counts_of(scene, settlement);
    std::uint32_t type = fort_type;
    if (is_type(type, BuildingType::SmallFortress)) {
        if (!permitted(scene, 73)) return false;
    } else if (is_type(type, BuildingType::MediumFortress)) {
        if (!permitted(scene, 1)) return false;
    } else {
        // Other types are all taken as 54, so an unknown one cannot reach the empty default of
        // fort_lists, which the loop below would let pass.
        type = 54;
        if (!permitted(scene, 74) || !is_building_of(*s, BuildingType::Town)) return false;
    }
    for (std::uint8_t item : fort_lists(type).spare)
        if (counts[item] == 0 && !can_make_item(scene, settlement, s->owner, item)) return false;
    return true;
}

std::vector<std::uint8_t> weapon_items_of(const std::vector<std::uint8_t>& items) {
    std::vector<std::uint8_t> out;
    for (std::uint8_t item : items)
        if (item > 2) out.push_back(item);
    return out;
}

void normalise_stocks(Scene& scene) {
    // Storing can erase the entry in hand, so the loop goes by holder ids instead of walking
    // stock_conditions itself.
    for (ObjectId id : stock_condition_sites(scene))
        store_settlement_stock(scene, id, settlement_stock(scene, id));
}

} // namespace saltmarch
