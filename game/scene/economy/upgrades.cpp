#include "game/scene/economy/upgrades.hpp"

#include "game/scene/economy/acknowledge.hpp"
#include "game/scene/economy/settlements.hpp"
#include "game/scene/economy/stock.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/queries.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace saltmarch {

std::uint32_t hull_percentage(const Object& object) {
    if (!object.combat) return 100;
    float p = object.combat->hull / std::max(object.combat->max_hull, 1.0F) * 100.0F;
    return saturating_cast<std::uint32_t>(std::clamp(p, 0.0F, 100.0F));
}

std::uint32_t upgrade_cost(std::uint32_t base, std::uint32_t hull_percent) {
    return base + (100 - std::min<std::uint32_t>(hull_percent, 100)) * 400 / 100;
}

std::pair<std::uint32_t, std::uint32_t> stock_repair_cost(const Stock& stock) {
    static constexpr std::uint32_t amber_by_tier[3] = {30, 50, 70};
    static constexpr std::uint32_t ticks_by_tier[3] = {70, 80, 95};
    std::uint64_t amber = 0;
    std::uint64_t ticks = 0;
    for (std::size_t item = 0; item < stock.size(); ++item) {
        std::size_t tier = item / 3;
        for (std::uint8_t c : stock[item]) {
            if (c >= 100) continue;
            amber += amber_by_tier[tier] * (100U - c) / 100U;
            ticks += ticks_by_tier[tier] * (100U - c) / 100U;
        }
    }
    auto fit = [](std::uint64_t v) {
        return static_cast<std::uint32_t>(std::min<std::uint64_t>(v, 0xFFFFFFFFU));
    };
    return {fit(amber), fit(ticks)};
}

void drop_stock_repairs(std::vector<StockRepair>& list, ObjectId settlement) {
    std::erase_if(list, [settlement](const StockRepair& r) { return r.site == settlement; });
}

Refusal order_repair_stock(Scene& scene, ObjectId workshop) {
    const Object* o = object_by_id(scene.objects, workshop);
    if (o == nullptr) return refuse("No such building");
    if (!scene.is_human(o->owner)) return refuse("Not your workshop");
    building_ack_sound(scene, workshop, AckList::Workshop);
    if (under_construction(scene, workshop)) return refuse("Not your workshop");
    std::optional<ObjectId> settlement;
    if (is_settlement_object(*o)) {
        settlement = workshop;
    } else if (auto of = scene.economy.towns.of.find(workshop);
               of != scene.economy.towns.of.end()) {
        const Object* s = object_by_id(scene.objects, of->second);
        if (s != nullptr && s->owner) settlement = of->second;
    }
    if (!settlement) return refuse("The workshop belongs to no settlement");
    const auto& trainings = scene.economy.trainings;
    if (std::any_of(trainings.begin(), trainings.end(),
                    [&](const Training& t) { return t.site == *settlement; }))
        return refuse("The settlement is busy");
    Stock stock = settlement_stock(scene, *settlement);
    auto [amber, ticks] = stock_repair_cost(stock);
    bool worn = std::any_of(stock.begin(), stock.end(), [](const auto& list) {
        return std::any_of(list.begin(), list.end(), [](std::uint8_t c) { return c < 100; });
    });
    if (!worn) return refuse("Nothing needs repair");
    if (purse_of(scene, o->owner).first < amber)
        return fmt::format("Repairing costs {} amber", amber);
    credit_purse(scene, o->owner, -std::int64_t{amber}, 0);
    // A repair ordered again replaces the running one; what it was paid is
    // not given back.
    drop_stock_repairs(scene.economy.stock_repairs, *settlement);
    scene.economy.stock_repairs.push_back(StockRepair{.site = *settlement,
                                                      .elapsed = 0.0F,
                                                      .seconds = seconds_of_ticks(ticks),
                                                      .paid = amber,
                                                      .progress = 0});
    return std::nullopt;
}

} // namespace saltmarch
