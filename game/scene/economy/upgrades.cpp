/*
 * Prices and starts two kinds of paid work, rebuilding a settlement or shipyard as its next class
 * and restoring worn stock, and carries the stock repairs forward in time. Each order makes its
 * checks before it takes amber, so a refusal costs nothing. An upgrade then swaps the new building
 * in under the old id and adds a Construction entry. A repair adds a StockRepair entry, which
 * step_stock_repairs advances until the settlement's stock is written back at full condition.
 */
#include "game/scene/economy/upgrades.hpp"

#include "game/scene/buildings.hpp"
#include "game/scene/combat/death.hpp"
#include "game/scene/economy/acknowledge.hpp"
#include "game/scene/economy/expiry.hpp"
#include "game/scene/economy/settlements.hpp"
#include "game/scene/economy/stock.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/objects.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/spawn.hpp"
#include "game/scene/sprites.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace saltmarch {

// An object without a combat part counts as undamaged. The floor of 1 under max_hull keeps a zero
// from becoming the divisor.
std::uint32_t hull_percentage(const Object& object) {
    if (!object.combat) return 100;
    float p = object.combat->hull / std::max(object.combat->max_hull, 1.0F) * 100.0F;
    return saturating_cast<std::uint32_t>(std::clamp(p, 0.0F, 100.0F));
}

// Each missing percent of hull adds 4 amber: a base of 500 at 75 percent gives 500 + 25 * 400 /
// 100 = 600. The cap at 100 keeps the unsigned subtraction from wrapping.
std::uint32_t upgrade_cost(std::uint32_t base, std::uint32_t hull_percent) {
    return base + (100 - std::min<std::uint32_t>(hull_percent, 100)) * 400 / 100;
}

// Each byte is one piece's condition, and 100 or more costs nothing. A piece of item 4 at 40 is in
// tier 1 and adds 50 * 60 / 100 = 30 amber and 80 * 60 / 100 = 48 ticks. The tables have three
// tiers, so Stock may hold at most nine items.
std::pair<std::uint32_t, std::uint32_t> stock_repair_cost(const Stock& stock) {
    static constexpr std::uint32_t amber_by_tier[3] = {30, 50, 70};
    static constexpr std::uint32_t ticks_by_tier[3] = {70, 80, 95};
    std::uint64_t amber = 0;
    std::uint64_t ticks = 0;
    for (std::size_t item = 0; item < stock.size(); ++item) {
        std::size_t tier = item / 3;
        for (std::uint8_t c : stock[item]) {
            if (c >= 100) continue;
            // Division rounds down for each piece on its own: a tier 0 piece at 99 adds 0 amber
            // and 0 ticks.
            amber += amber_by_tier[tier] * (100U - c) / 100U;
            ticks += ticks_by_tier[tier] * (100U - c) / 100U;
        }
    }
    // The sums are kept in 64 bits and held at the largest 32-bit value instead of wrapping.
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
    // The order may name the settlement itself or a building that belongs to one. In the second
    // case the settlement must still be in the list and have an owner.
    if (is_settlement_object(*o)) {
        settlement = workshop;
    } else if (auto of = scene.economy.towns.of.find(workshop);
               of != scene.economy.towns.of.end()) {
        const Object* s = object_by_id(scene.objects, of->second);
        if (s != nullptr && s->owner) settlement = of->second;
    }
    if (!settlement) return refuse("The workshop belongs to no settlement");
    const auto& trainings = scene.economy.trainings;
    // Only a queue on the settlement itself stands in the way; one on the workshop is not looked
    // at.
    if (std::any_of(trainings.begin(), trainings.end(),
                    [&](const Training& t) { return t.site == *settlement; }))
        return refuse("The settlement is busy");
    Stock stock = settlement_stock(scene, *settlement);
    auto [amber, ticks] = stock_repair_cost(stock);
    // Wear is tested by itself because the rounded price can be 0 for stock that is slightly worn.
    bool worn = std::any_of(stock.begin(), stock.end(), [](const auto& list) {
        return std::any_of(list.begin(), list.end(), [](std::uint8_t c) { return c < 100; });
    });
    if (!worn) return refuse("Nothing needs repair");
    if (purse_of(scene, o->owner).amber < amber)
        return fmt::format("Repairing costs {} amber", amber);
    // The price is widened to a signed type before the minus sign, since negating the unsigned
    // value would wrap.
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

namespace {

// A yard is at work both while orders wait for it and while a ship whose build names it is in the
// object list.
bool yard_has_work(const Scene& scene, ObjectId id) {
    for (const ShipOrder& order : scene.economy.ship_orders)
        if (order.site == id) return true;
    for (const Object& o : scene.objects)
        if (o.ship && o.ship->build && o.ship->build->yard == id) return true;
    return false;
}

} // namespace

Refusal order_upgrade(Scene& scene, ObjectId id, const GameData&, SpriteTables&) {
    const Object* old = object_by_id(scene.objects, id);
    if (old == nullptr) return refuse("No such object");
    std::uint32_t to = 0;
    std::uint32_t base = 0;
    if (is_building_of(*old, BuildingType::Settlement)) {
        settlement_ack_sound(scene, id);
        to = 51;
        base = 500;
    } else if (is_building_of(*old, BuildingType::Shipyard)) {
        if (scene.is_human(old->owner)) building_ack_sound(scene, id, AckList::SageSchool);
        to = 59;
        base = 600;
    } else {
        return refuse("This cannot be upgraded");
    }
    if (yard_has_work(scene, id)) return refuse("The shipyard is busy");
    // The hull share is read from the old building, and serves both the price and the hull of the
    // new one.
    std::uint32_t p = hull_percentage(*old);
    std::uint32_t price = upgrade_cost(base, p);
    if (!old->owner) return refuse("No owner");
    Side owner = *old->owner;
    // A side other than the human one needs a purse entry of its own; without it the order is
    // refused as short of amber.
    bool has_purse = scene.is_human(owner) || scene.sides.purses.contains(owner);
    if (!has_purse || purse_of(scene, owner).amber < price)
        return fmt::format("Not enough amber: {} needed", price);
    if (under_construction(scene, id)) return refuse("It is still being built");

    // Only the class changes, in field 0 and in class_id. The other fields carry over to the new
    // building, and the resize makes sure field 0 exists.
    ObjectRecord record = old->record;
    if (record.fields.empty()) record.fields.resize(1, 0);
    record.fields[0] = to;
    record.class_id = to;
    // The new building is made before the price is taken, so a failure leaves the old one standing
    // and the purse untouched.
    auto made = new_object(tick_animations(scene), record);
    if (!made) return made.error().display();
    if (!*made) return refuse("Missing upgrade graphics");
    Object rebuilt = std::move(**made);
    std::optional<std::vector<Frame>> frames =
        building_frames(tick_animations(scene), rebuilt.record, 0, 0);
    // Without building frames, those new_object gave stay in use.
    if (frames && !frames->empty()) rebuilt.frames = std::move(*frames);
    if (rebuilt.combat) {
        // The old share of the hull carries over, in fifteenths of a point.
        auto whole = round_half_away<std::int64_t>(rebuilt.combat->max_hull * 15.0F);
        // Integer division drops the remainder: a max_hull of 101 at 33 percent gives 1515 * 33 /
        // 100 = 499 fifteenths, about 33.27 points.
        std::int64_t kept = whole * std::int64_t{p} / 100;
        rebuilt.combat->hull = static_cast<float>(kept) / 15.0F;
    }

    credit_purse(scene, owner, -std::int64_t{price}, 0);
    auto frame_count = static_cast<std::uint32_t>(rebuilt.frames.size());
    std::uint32_t start = 0;
    if (auto standing = scene.economy.standing_frames.find(id);
        standing != scene.economy.standing_frames.end()) {
        // The rebuilding starts from the frame the old building stood at, provided the new set has
        // it: frame 7 of a set of 5 falls back to 0. The standing entry goes in either case.
        if (standing->second.frame < frame_count) start = standing->second.frame;
        scene.economy.standing_frames.erase(standing);
    }
    // Put in place over the building it upgrades, with the same id, the same
    // kind (both classes are buildings) and no ship part: what the list
    // keeps by id, kind and ship part still holds.
    assert(rebuilt.kind.value.index() == object_by_id(scene.objects, id)->kind.value.index() &&
           !rebuilt.ship);
    *object_by_id(scene.objects, id) = std::move(rebuilt);
    Construction rising;
    rising.site = id;
    rising.upgrade = true;
    rising.frame = start;
    rising.frames = frame_count;
    scene.economy.constructions.push_back(rising);
    if (to == 59) {
        // Out of the member list while it is rebuilt; waiting in `pending`,
        // it joins again once the rebuilding is over.
        remove_from_settlement(scene, id, true);
        // A building of `of`, looked at already by the towns phase.
        if (scene.economy.towns.of.contains(id)) scene.economy.towns.pending.insert(id);
    }
    return std::nullopt;
}

void step_stock_repairs(Scene& scene, float dt) {
    auto& repairs = scene.economy.stock_repairs;
    // The finished ids are a separate list, so they outlast the entries dropped on the next line.
    const std::vector<ObjectId> finished = advance_stock_repairs(repairs, dt);
    drop_finished_stock_repairs(repairs, finished);
    for (ObjectId site : finished) {
        // The stock is read at the finish, not when the repair was ordered, so pieces that arrived
        // in between are also set to 100.
        Stock stock = settlement_stock(scene, site);
        for (auto& list : stock)
            std::fill(list.begin(), list.end(), std::uint8_t{100});
        store_settlement_stock(scene, site, std::move(stock));
    }
}

} // namespace saltmarch
