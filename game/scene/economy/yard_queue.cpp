/*
 * Works through the waiting ship orders yard by yard, starting, refunding or holding each, and
 * then has the started ships launched. step_yards keeps a clock for each yard with orders; when it
 * is due, work_queue takes that yard's orders in list order and ask_yards judges whether the ship
 * could leave now. The orders and the clocks live in scene.economy. The launch comes last, so that
 * it sees the ships started in the same tick.
 */
#include "game/scene/economy/yard_queue.hpp"

#include "game/scene/building_type.hpp"
#include "game/scene/buildings.hpp"
#include "game/scene/economy/launch.hpp"
#include "game/scene/economy/settlements.hpp"
#include "game/scene/economy/ship_offers.hpp"
#include "game/scene/economy/stock.hpp"
#include "game/scene/economy/yard.hpp"
#include "game/scene/list_helpers.hpp"
#include "game/scene/purse.hpp"
#include "game/scene/queries.hpp"

#include <algorithm>
#include <limits>

namespace saltmarch {

namespace {

constexpr std::uint32_t yard_period = 24;

enum class Verdict : std::uint8_t { Wait, Refund, Start };

// What the settlement's own yards say about launching the class now.
Verdict ask_yards(const Scene& scene, ObjectId settlement, const ShipOrder& order) {
    bool any_free = false;
    bool any_taken = false;
    std::vector<ObjectId> yards = settlement_members(scene, settlement);
    yards.push_back(settlement);
    for (std::size_t i : yard_indices(scene.objects, member_indices(scene, yards))) {
        std::int32_t state = yard_launch_state(scene, i, true, order.ship);
        any_free = any_free || state == 0;
        any_taken = any_taken || state == -1;
    }
    // States -5 and -1 make the order wait, since a taken cell may clear; -5 from each yard, or no
    // yard at all, refunds it.
    if (!any_free) return any_taken ? Verdict::Wait : Verdict::Refund;
    std::optional<std::size_t> own = find_object(scene.objects, order.site);
    if (!own) return Verdict::Wait;
    return yard_launch_state(scene, *own, !order.argo, order.ship) == 0 ? Verdict::Start
                                                                        : Verdict::Wait;
}

std::optional<std::size_t> first_order_of(const Scene& scene, ObjectId yard) {
    const auto& orders = scene.economy.ship_orders;
    for (std::size_t k = 0; k < orders.size(); ++k)
        if (orders[k].site == yard) return k;
    return std::nullopt;
}

void work_queue(Scene& scene, ObjectId yard_id, Side owner, ObjectId settlement) {
    while (std::optional<std::size_t> k = first_order_of(scene, yard_id)) {
        // A copy, because the order is erased before the refund or the start reads it.
        ShipOrder order = scene.economy.ship_orders[*k];
        Verdict verdict = Verdict::Refund;
        std::optional<HeldBuildings> held;
        if (ship_class_open(scene, owner, order.ship, held) &&
            (!order.default_arming || can_arm_ship_class(scene, owner, settlement, order.ship))) {
            if (under_construction(scene, settlement)) return;
            verdict = ask_yards(scene, settlement, order);
        }
        // A waiting order holds back those behind it in this yard's queue.
        if (verdict == Verdict::Wait) return;
        auto& orders = scene.economy.ship_orders;
        orders.erase(orders.begin() + static_cast<std::ptrdiff_t>(*k));
        if (verdict == Verdict::Refund) {
            credit_purse(scene, owner, order.paid.first, order.paid.second);
            continue;
        }
        start_ship(scene, yard_id, order.ship, order.argo, false, &order, order.default_arming);
    }
}

} // namespace

void step_yards(Scene& scene, const GameData& data, SpriteTables& images) {
    // Collected first, because work_queue erases from the order list.
    std::vector<ObjectId> yards;
    for (const ShipOrder& order : scene.economy.ship_orders)
        if (std::find(yards.begin(), yards.end(), order.site) == yards.end())
            yards.push_back(order.site);
    for (ObjectId id : yards) {
        std::uint32_t& clock = scene.economy.yard_clocks[id];
        std::uint32_t before = clock;
        // Stops at the maximum instead of wrapping to 0, so a yard held up for long is still due
        // once it can work.
        if (clock < std::numeric_limits<std::uint32_t>::max()) ++clock;
        const Object* yard = object_by_id(scene.objects, id);
        // From 0 the clock lets 24 ticks go by, and the yard acts on the next, when the count
        // before the increment is 24.
        if (before < yard_period || yard == nullptr || !yard->owner || !is_yard_building(*yard) ||
            under_construction(scene, id))
            continue;
        // Reset before the settlement is looked up, so a yard without one waits out another period
        // instead of trying on each tick.
        clock = 0;
        Side owner = *yard->owner;
        std::optional<ObjectId> settlement = serving_settlement(scene, id);
        if (!settlement) continue;
        work_queue(scene, id, owner, *settlement);
    }
    launch_new_ships(scene, data, images);
}

} // namespace saltmarch
