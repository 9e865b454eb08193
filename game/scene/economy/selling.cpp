/*
 * Prices buildings, stock pieces and fittings, and carries out the orders that turn them into
 * purse credit. An order checks the site first, then sounds the acknowledgement, works out the
 * value and changes the scene. Pieces and fittings leave their lists at once, while a sold
 * building is marked in `scene.economy.selling` and a sold settlement is listed in
 * `scene.economy.sold`. Buildings and settlements are paid for when the order is given, so their
 * later removal brings no credit here; a docked ship is only handed a sale task.
 */
#include "game/scene/economy/selling.hpp"

#include "game/scene/arms.hpp"
#include "game/scene/buildings.hpp"
#include "game/scene/economy/acknowledge.hpp"
#include "game/scene/economy/expiry.hpp"
#include "game/scene/economy/settlements.hpp"
#include "game/scene/economy/ship_worth.hpp"
#include "game/scene/economy/stock.hpp"
#include "game/scene/economy/tables.hpp"
#include "game/scene/economy/upgrades.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/spawn.hpp"
#include "game/scene/sprites.hpp"

#include <algorithm>

namespace saltmarch {

// An object with no building type is worth nothing. The division comes last so that small
// percentages are not rounded away early: a hull of 50 and a price of 400 give 50 * 75 * 400 /
// 10000 = 150.
std::uint32_t building_value(const Object& object) {
    auto type = building_kind_of(object);
    if (!type) return 0;
    return hull_percentage(object) * 75 * building_price(*type) / 10000;
}

// Each number in a slot is the condition of one piece, and every piece is rounded down by itself
// before it is added. An item below 3 at condition 100 adds 22 amber (225000 / 10000), one from 3
// to 5 adds 37, and a higher one 52. Only items below 3 bring fish back.
std::pair<std::uint32_t, std::uint32_t> stock_value(const Stock& stock) {
    std::uint64_t amber = 0;
    std::uint64_t fish = 0;
    for (std::uint32_t item = 0; item < stock.size(); ++item) {
        for (std::uint32_t c : stock[item]) {
            if (item < 3) {
                amber += c * 2250 / 10000;
                // The fish price is cut to whole hundreds before it is scaled, so a remainder
                // below 100 pays nothing. A price of 200 at condition 100 gives 2 * 7500 * 100 /
                // 10000 = 150.
                fish += item_fish(item) / 100 * 7500 * c / 10000;
            } else if (item < 6) {
                amber += c * 3750 / 10000;
            } else {
                amber += c * 5250 / 10000;
            }
        }
    }
    // The sums run in 64 bits and are capped at the 32-bit maximum, so a huge stock cannot wrap
    // round to a small payment.
    auto fit = [](std::uint64_t v) {
        return static_cast<std::uint32_t>(std::min<std::uint64_t>(v, 0xFFFFFFFFU));
    };
    return {fit(amber), fit(fish)};
}

// The rates are already whole numbers here, so the result can differ slightly from `stock_value`:
// an item below 3 at condition 99 gives 22 * 99 / 100 = 21 on its own, but 99 * 2250 / 10000 = 22
// as part of a stock.
std::uint32_t piece_value(std::uint32_t item, std::uint32_t condition) {
    std::uint32_t r = item < 3 ? 22 : item < 6 ? 37 : 52;
    return r * condition / 100;
}

// Level 0 is worth nothing, and every level above 1 is paid at the same upper rate.
std::uint32_t fitting_value(bool ram, std::uint32_t level) {
    if (level == 0) return 0;
    if (ram) return level == 1 ? 18 : 37;
    return level == 1 ? 22 : 45;
}

namespace {

// An empty result lets the order go on. Callers run this before the acknowledgement, so an order
// for a missing or foreign site is refused without a sound.
Refusal own_settlement(const Scene& scene, ObjectId site) {
    const Object* o = object_by_id(scene.objects, site);
    if (o == nullptr) return refuse("No such settlement");
    if (!scene.is_human(o->owner)) return refuse("Not your settlement");
    return std::nullopt;
}

} // namespace

// Works on a copy of the stock: the scene changes only when the shortened copy is stored, so the
// refusals before that leave the stock as it was.
Refusal order_sell_item(Scene& scene, ObjectId site, std::uint8_t item) {
    if (Refusal r = own_settlement(scene, site)) return r;
    settlement_ack_sound(scene, site);
    if (item >= stock_item_count) return refuse("No such item");
    Stock stock = settlement_stock(scene, site);
    if (stock[item].empty()) return refuse("None left");
    // Sorting from high to low puts the piece in the best condition first, and that one is sold:
    // from 40, 90 and 70 the 90 goes, and 70 and 40 are stored back in that order.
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
    // This refers into `fittings`, so it must not be used once `fittings` has been moved into
    // `store_fittings`. Only the first entry of the wanted level is removed; equal ones stay.
    auto& list = ram ? fittings.second : fittings.first;
    auto found = std::find(list.begin(), list.end(), level);
    if (found == list.end()) return refuse("None left");
    list.erase(found);
    store_fittings(scene, site, std::move(fittings));
    credit_purse(scene, scene.human_side(), fitting_value(ram, level), 0);
    return std::nullopt;
}

Refusal order_sell_object(Scene& scene, ObjectId site, ObjectId target, const GameData&,
                          SpriteTables&) {
    const Object* place = object_by_id(scene.objects, site);
    if (place == nullptr) return refuse("No such settlement");
    Object* thing = object_by_id(scene.objects, target);
    if (thing == nullptr) return refuse("Nothing to sell");
    // Both objects need an owner and it must be the same one. No human side is required here, and
    // the payment below goes to the building's owner.
    if (!is_settlement_object(*place) || !place->owner || !thing->owner ||
        *place->owner != *thing->owner)
        return refuse("Choose one of your buildings or ships");
    settlement_ack_sound(scene, site);
    // The acknowledgement is given the whole scene, so the pointer is fetched afresh rather than
    // kept across the call; a change to the object vector would leave the old one dangling.
    thing = object_by_id(scene.objects, target);
    if (thing->ship) {
        // The sale starts directly in `Starting`. A ship that is not at a dock keeps its task, and
        // the order still returns without a refusal. No credit is given in this branch.
        if (thing->ship->landing && thing->ship->landing->dock)
            thing->ship->task = Task{Task::Sell{Sale{.state = SaleState::Starting}}};
        return std::nullopt;
    }
    if (!std::holds_alternative<ObjectKind::Building>(thing->kind.value)) return std::nullopt;
    // A building that is not idle is left alone, again without a refusal or a payment.
    if (!object_idle(scene, target)) return std::nullopt;
    Side owner = *thing->owner;
    credit_purse(scene, owner, building_value(*thing), 0);
    // Zero marks a fresh sale; `take_down_sold_buildings` raises it to 1 on its first pass and
    // removes the building on the next.
    scene.economy.selling[target] = 0;
    set_selling_frames(scene.objects, target, tick_animations(scene));
    thing = object_by_id(scene.objects, target);
    std::uint32_t class_id = thing->kind.class_id;
    // The arms kept in a fort are paid for as a second credit, which may include fish, on top of
    // the building's own value.
    if (thing->combat && is_fort_type(class_id)) {
        Stock arms = fort_arms_conditions(*thing);
        auto [amber, fish] = stock_value(arms);
        credit_purse(scene, owner, amber, fish);
    }
    return std::nullopt;
}

Refusal order_sell_town(Scene& scene, ObjectId site, const GameData&, SpriteTables&) {
    const Object* place = object_by_id(scene.objects, site);
    if (place == nullptr) return refuse("No such settlement");
    if (!scene.is_human(place->owner) || !is_settlement_object(*place))
        return refuse("Not your settlement");
    auto& sold = scene.economy.sold;
    // A settlement already listed is turned away before any value is worked out, so repeating the
    // order cannot pay twice.
    if (std::find(sold.begin(), sold.end(), site) != sold.end()) return std::string{};
    settlement_ack_sound(scene, site);
    auto at_site = [site](const auto& record) { return record.site == site; };
    const EconomyState& economy = scene.economy;
    // Any construction, training or stock repair recorded for this site blocks the sale. The check
    // stands before the payment, so a busy settlement loses nothing.
    if (std::any_of(economy.constructions.begin(), economy.constructions.end(), at_site) ||
        std::any_of(economy.trainings.begin(), economy.trainings.end(), at_site) ||
        std::any_of(economy.stock_repairs.begin(), economy.stock_repairs.end(), at_site))
        return refuse("The settlement is busy");
    place = object_by_id(scene.objects, site);
    std::uint64_t amber = building_value(*place);
    auto [stock_amber, fish] = stock_value(settlement_stock(scene, site));
    amber += stock_amber;
    Fittings fittings = fittings_of(scene, site);
    // The first list holds the fittings priced with `ram` false and the second those priced with
    // it true, the same split that `order_sell_fitting` uses.
    for (std::uint8_t level : fittings.first)
        amber += fitting_value(false, level);
    for (std::uint8_t level : fittings.second)
        amber += fitting_value(true, level);
    if (place->owner)
        credit_purse(scene, place->owner, static_cast<std::int64_t>(amber), std::int64_t{fish});
    sold.push_back(site);
    set_selling_frames(scene.objects, site, tick_animations(scene));
    return std::nullopt;
}

// If the object is gone or has no frames to show, nothing changes and it keeps its present
// picture.
void set_selling_frames(std::vector<Object>& objects, ObjectId id,
                        const LoadedAnimations& animations) {
    Object* object = object_by_id(objects, id);
    if (object == nullptr) return;
    std::optional<std::vector<Frame>> frames = building_frames(animations, object->record, 0, 0);
    if (!frames || frames->empty()) return;
    object->frames = std::vector<Frame>{frames->back()};
}

// Moves each mark one step on per call. A building sold with mark 0 is put back with 1 on the
// first call and removed on the second; an id whose object has already gone is dropped.
void take_down_sold_buildings(Scene& scene) {
    std::map<ObjectId, std::uint8_t> taken = std::move(scene.economy.selling);
    // A moved-from map has no guaranteed content, so it is cleared before marks are put back into
    // it.
    scene.economy.selling.clear();
    std::vector<ObjectId> leaving;
    for (auto [id, ready] : taken) {
        if (object_by_id(scene.objects, id) == nullptr) continue;
        if (ready == 0)
            scene.economy.selling[id] = 1;
        else
            leaving.push_back(id);
    }
    // Removal waits until the loop has ended, so the object list stays unchanged while ids are
    // being looked up.
    remove_objects(scene.objects, leaving);
}

} // namespace saltmarch
