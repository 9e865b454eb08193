/*
 * Keeps one queue of pieces per building, moves it forward with time, and answers whether a
 * settlement could make a given thing now. An order takes the price at once and appends to the
 * site's Training; the tick adds time to that entry and puts finished pieces into the site's
 * garrison counts. Finished pieces stay in the queue: head counts them and elapsed runs from the
 * start of the first, so the tick and the progress figure both sum making times from the front.
 * The making check only reads the scene.
 */
#include "game/scene/economy/training.hpp"

#include "game/scene/building_type.hpp"
#include "game/scene/buildings.hpp"
#include "game/scene/economy/acknowledge.hpp"
#include "game/scene/economy/expiry.hpp"
#include "game/scene/economy/settlements.hpp"
#include "game/scene/economy/stock.hpp"
#include "game/scene/economy/tables.hpp"
#include "game/scene/list_helpers.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/purse.hpp"
#include "game/scene/queries.hpp"

#include <algorithm>

namespace saltmarch {

namespace {

constexpr std::string_view cannot_make = "This building cannot make that";

float making_seconds(std::uint32_t item) {
    return seconds_of_ticks(making_ticks(item));
}

// The pointer leads into the trainings vector, so it holds only until an entry is added or removed
// there. order_train looks here before adding one, which keeps a site to a single queue.
Training* training_of(Scene& scene, ObjectId site) {
    for (Training& t : scene.economy.trainings)
        if (t.site == site) return &t;
    return nullptr;
}

// The first of up to five members of the type decides: 0 when one is free,
// -1 when the ones standing are busy, -5 when none stands.
std::int32_t member_test(const Scene& scene, ObjectId settlement, std::uint32_t type) {
    std::int32_t result = -5;
    std::uint32_t seen = 0;
    visit_member_places(scene, settlement_members(scene, settlement), [&](std::size_t i) {
        const Object& m = scene.objects[i];
        if (!is_building_of(m, type)) return true;
        // Members of the type count towards the five whether or not they can work, so a sixth is
        // not looked at even if it is free.
        if (seen++ == 5) return false;
        // A member still being built leaves the result as it is; if the others looked at are
        // unfinished too, the answer stays -5.
        if (under_construction(scene, m.id)) return true;
        bool researching = std::any_of(scene.economy.research.begin(), scene.economy.research.end(),
                                       [&](const Upgrading& u) { return std::get<0>(u) == m.id; });
        // Busy is not final: the walk goes on, since a later free member turns -1 into 0.
        if (holds(scene.orders.mending, m.id) || researching) {
            result = -1;
            return true;
        }
        result = 0;
        return false;
    });
    return result;
}

} // namespace

std::uint32_t making_ticks(std::uint32_t item) {
    static constexpr std::uint32_t ticks[3] = {70, 80, 95};
    // The cap gives items 9 and up the last tier's time instead of reading past the table.
    return ticks[std::min<std::uint32_t>(item / 3, 2)];
}

Refusal order_train(Scene& scene, ObjectId site, std::uint8_t item) {
    const Object* o = object_by_id(scene.objects, site);
    if (o == nullptr) return refuse("No such building");
    auto type = building_kind_of(*o);
    if (!type || !scene.is_human(o->owner)) return refuse(cannot_make);
    if (is_settlement(*type) && item <= 2) {
        settlement_ack_sound(scene, site);
    } else if (is_type(*type, BuildingType::Workshop) && item >= 3 && item <= 8) {
        building_ack_sound(scene, site, AckList::Workshop);
    } else {
        return refuse(cannot_make);
    }
    std::uint32_t amber = item_amber(item);
    std::uint32_t fish = item_fish(item);
    // Both prices are tested before the queue is touched, so an order refused here adds no entry
    // and takes nothing.
    if (scene.sides.amber < amber || scene.sides.fish < fish)
        return refuse("Not enough amber or fish");
    if (Training* t = training_of(scene, site))
        t->queue.push_back(item);
    else
        scene.economy.trainings.push_back(Training{.site = site,
                                                   .queue = {item},
                                                   .head = 0,
                                                   .elapsed = 0.0F,
                                                   .kind = std::nullopt,
                                                   .queued = std::nullopt});
    pay_directly(scene, scene.human_side(), amber, fish);
    return std::nullopt;
}

Refusal order_cancel_train(Scene& scene, ObjectId site, std::uint8_t item) {
    Training* t = training_of(scene, site);
    const Object* o = object_by_id(scene.objects, site);
    if (t == nullptr || o == nullptr || !scene.is_human(o->owner))
        return refuse("Nothing is being made here");
    auto& queue = t->queue;
    // The search runs from the back, so the piece ordered last goes first. base() points one past
    // the match: for item 0 in {0, 1, 0} it is the end, and 3 - 1 gives position 2.
    auto last = std::find(queue.rbegin(), queue.rend(), item);
    if (last == queue.rend()) return refuse("None of those are being made");
    auto position = static_cast<std::uint64_t>(std::distance(queue.begin(), last.base()) - 1);
    // If the last match lies before head, every match is finished. Erasing at or after head leaves
    // the finished pieces in place, so head needs no correction.
    if (position < t->head) return refuse("None of those are being made");
    queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(position));
    // The full price comes back, even for a piece partly made.
    credit_purse(scene, scene.human_side(), item_amber(item), item_fish(item));
    settlement_ack_sound(scene, site);
    return std::nullopt;
}

// The fraction covers every piece of the item in the queue, finished ones included. With two
// pieces of 70 ticks, the first finished and the second half made, done is 105, left is 35 and the
// result 0.75.
QueueProgress queue_progress(const Training& training, std::uint8_t item, bool with_fraction) {
    bool waiting = false;
    for (std::size_t i = 0; i < training.queue.size(); ++i)
        if (i >= training.head && training.queue[i] == item) waiting = true;
    if (!waiting) return {};
    if (!with_fraction) return {.waiting = true, .fraction = std::nullopt};
    float start = 0.0F;
    float done = 0.0F;
    float left = 0.0F;
    for (std::size_t i = 0; i < training.queue.size(); ++i) {
        float span = making_seconds(training.queue[i]);
        if (training.queue[i] == item) {
            if (i < training.head) {
                done += span;
            } else {
                // Elapsed minus start is negative for a piece not yet reached, which counts as
                // nothing done; the upper bound keeps a piece from counting for more than its own
                // span.
                float part = std::max(std::min(span, training.elapsed - start), 0.0F);
                done += part;
                left += span - part;
            }
        }
        start += span;
    }
    return {.waiting = true, .fraction = done / std::max(done + left, 1.1920929e-7F)};
}

std::int32_t making_check(const Scene& scene, ObjectId settlement, std::optional<Side> side,
                          MakingWhat what, std::uint32_t index) {
    Purse purse = purse_of(scene, side);
    Levels levels = research_levels_of(scene, side);
    if (what == MakingWhat::Item) {
        if (!can_make_item(scene, settlement, side, index)) return -5;
        std::uint32_t amber = item_amber(index);
        std::uint32_t fish = item_fish(index);
        if (under_construction(scene, settlement)) return -1;
        if (purse.amber < amber) return -2;
        // The price is cut to whole hundreds before the comparison, so 250 fish is weighed as 2.
        if (purse.fish / 100 < fish / 100) return -3;
        if (index <= 2) {
            bool repairing =
                std::any_of(scene.economy.stock_repairs.begin(), scene.economy.stock_repairs.end(),
                            [&](const StockRepair& r) { return r.site == settlement; });
            return holds(scene.orders.mending, settlement) || repairing ? -1 : 0;
        }
        return member_test(scene, settlement, 55);
    }
    // Index 0 is answered before permits and prices are looked up, so the lines below see 1 or
    // more.
    if (index == 0) return 0;
    bool armour = what == MakingWhat::Armour;
    // Armour 1 to 3 asks for permits 29 to 31, and rams follow from 32.
    std::uint32_t permit = armour ? 28 + index : 31 + index;
    std::uint32_t research = armour ? levels.armour : levels.ram;
    if (!permitted(scene, permit) || research < index || !has_member_of_type(scene, settlement, 56))
        return -5;
    std::uint32_t price = armour ? armour_fitting_price(index) : ram_fitting_price(index);
    if (under_construction(scene, settlement)) return -1;
    if (purse.amber < price) return -2;
    return member_test(scene, settlement, 56);
}

void step_training(Scene& scene, float dt) {
    auto& trainings = scene.economy.trainings;
    for (Training& t : trainings) {
        if (!site_may_work(scene, t.site)) continue;
        t.elapsed += dt;
        // The finishing time of the piece at `head`, summed in queue order.
        float due = 0.0F;
        for (std::size_t i = 0; i <= t.head && i < t.queue.size(); ++i)
            due += making_seconds(t.queue[i]);
        // One long step can finish several pieces. For the queue {0, 3} due is 70 ticks and then
        // 150, so an elapsed time of 160 ticks completes both.
        while (t.head < t.queue.size() && t.elapsed >= due) {
            std::uint8_t item = t.queue[t.head];
            if (item < stock_item_count) {
                std::uint32_t& count = scene.economy.garrisons[t.site][item];
                if (count < 0xFFFFFFFFU) ++count;
            }
            ++t.head;
            if (t.head < t.queue.size()) due += making_seconds(t.queue[t.head]);
        }
    }
    // Entries are removed only after the loop, which holds references into the same vector.
    prune_trainings(trainings, scene.objects);
}

} // namespace saltmarch
