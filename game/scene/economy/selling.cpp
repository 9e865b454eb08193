#include "game/scene/economy/selling.hpp"

#include "game/scene/economy/acknowledge.hpp"
#include "game/scene/economy/settlements.hpp"
#include "game/scene/economy/stock.hpp"
#include "game/scene/economy/tables.hpp"
#include "game/scene/economy/upgrades.hpp"
#include "game/scene/queries.hpp"

#include <algorithm>

namespace saltmarch {

std::uint32_t building_value(const Object& object) {
    auto type = building_kind_of(object);
    if (!type) return 0;
    return hull_percentage(object) * 75 * building_price(*type) / 10000;
}

std::pair<std::uint32_t, std::uint32_t> stock_value(const Stock& stock) {
    std::uint64_t amber = 0;
    std::uint64_t fish = 0;
    for (std::uint32_t item = 0; item < stock.size(); ++item) {
        for (std::uint32_t c : stock[item]) {
            if (item < 3) {
                amber += c * 2250 / 10000;
                fish += item_fish(item) / 100 * 7500 * c / 10000;
            } else if (item < 6) {
                amber += c * 3750 / 10000;
            } else {
                amber += c * 5250 / 10000;
            }
        }
    }
    auto fit = [](std::uint64_t v) {
        return static_cast<std::uint32_t>(std::min<std::uint64_t>(v, 0xFFFFFFFFU));
    };
    return {fit(amber), fit(fish)};
}

std::uint32_t piece_value(std::uint32_t item, std::uint32_t condition) {
    std::uint32_t r = item < 3 ? 22 : item < 6 ? 37 : 52;
    return r * condition / 100;
}

std::uint32_t fitting_value(bool ram, std::uint32_t level) {
    if (level == 0) return 0;
    if (ram) return level == 1 ? 18 : 37;
    return level == 1 ? 22 : 45;
}

namespace {

Refusal own_settlement(const Scene& scene, ObjectId site) {
    const Object* o = object_by_id(scene.objects, site);
    if (o == nullptr) return refuse("No such settlement");
    if (!scene.is_human(o->owner)) return refuse("Not your settlement");
    return std::nullopt;
}

} // namespace

Refusal order_sell_item(Scene& scene, ObjectId site, std::uint8_t item) {
    if (Refusal r = own_settlement(scene, site)) return r;
    settlement_ack_sound(scene, site);
    if (item >= stock_item_count) return refuse("No such item");
    Stock stock = settlement_stock(scene, site);
    if (stock[item].empty()) return refuse("None left");
    std::stable_sort(stock[item].begin(), stock[item].end(), std::greater<>());
    std::uint8_t c = stock[item].front();
    stock[item].erase(stock[item].begin());
    store_settlement_stock(scene, site, std::move(stock));
    credit_purse(scene, scene.human_side(), piece_value(item, c), 0);
    return std::nullopt;
}

Refusal order_sell_fitting(Scene& scene, ObjectId site, bool ram, std::uint8_t level) {
    if (Refusal r = own_settlement(scene, site)) return r;
    settlement_ack_sound(scene, site);
    Fittings fittings = fittings_of(scene, site);
    auto& list = ram ? fittings.second : fittings.first;
    auto found = std::find(list.begin(), list.end(), level);
    if (found == list.end()) return refuse("None left");
    list.erase(found);
    store_fittings(scene, site, std::move(fittings));
    credit_purse(scene, scene.human_side(), fitting_value(ram, level), 0);
    return std::nullopt;
}

} // namespace saltmarch
