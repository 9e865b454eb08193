/*
 * Calls off what an object is doing when it is ordered to halt. order_halt sorts by kind: ships go
 * to stop_order, barbarian objects lose mending and fire control, and buildings go through
 * halt_building, which tries the works their type can have. The cancel functions share a pattern:
 * find the record by building id, copy it, erase it, then credit the owner's purse. Stock repairs,
 * trainings, research, refits and upgrades pay back by the share not yet done, while a new
 * building still going up pays its full price and is removed from the scene.
 */
#include "game/scene/economy/halt.hpp"

#include "game/scene/building_type.hpp"
#include "game/scene/combat/death.hpp"
#include "game/scene/destruction.hpp"
#include "game/scene/economy/order_tables.hpp"
#include "game/scene/economy/stock.hpp"
#include "game/scene/economy/tables.hpp"
#include "game/scene/movement/ship_orders.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/objects.hpp"
#include "game/scene/purse.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/sounds.hpp"
#include "game/scene/spawn.hpp"
#include "game/scene/sprites.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace saltmarch {

namespace {

// Works on lists whose records have a site member and removes all records of that site. Research
// and refit records are tuples, so their functions compare the first element instead.
template <typename List>
void erase_site(List& list, ObjectId id) {
    std::erase_if(list, [id](const auto& record) { return record.site == id; });
}

std::uint32_t item_group(std::uint8_t item) {
    // Items 0 to 2 fall in group 0, 3 to 5 in group 1 and 6 to 8 in group 2; the tick and amber
    // tables are indexed by group, the fish table by item.
    return item / 3U;
}

// The share of a work not yet done, in percent: 100 − done × 100 / total, 0
// once done passes total or without a total.
std::uint64_t left_percent(std::uint64_t done, std::uint64_t total) {
    if (total == 0) return 0;
    // The done share is rounded down, so the share left is rounded up: 1 of 3 gives 33 done and 67
    // left.
    std::uint64_t share = done * 100 / total;
    return share > 100 ? 0 : 100 - share;
}

void reset_fire_control(Scene& scene, ObjectId id) {
    Object* object = object_by_id(scene.objects, id);
    if (object == nullptr || !object->combat) return;
    FortFire& fire = object->combat->fire;
    fire.targets = {};
    fire.picks = {};
    fire.at_will = false;
    fire.aggressor = false;
}

// The time a halted stock repair had already worked mends worn pieces in
// stock order until it runs out.
void mend_stock_with(Scene& scene, ObjectId settlement, std::uint32_t ticks) {
    // The stock is edited in a local variable, so both ways out have to store it, or the pieces
    // mended so far would be lost.
    Stock stock = settlement_stock(scene, settlement);
    std::uint64_t sum = 0;
    for (std::size_t item = 0; item < stock.size(); ++item) {
        for (std::uint8_t& condition : stock[item]) {
            if (condition >= 100) continue;
            // A piece costs ticks in proportion to its wear and is mended whole or not at all. If
            // a full mend takes 400 ticks, a piece at 70 costs 120; with 200 ticks worked the
            // first such piece reaches 100, and the second would bring the sum to 240, so mending
            // ends there.
            sum += (100U - condition) * order_tables::item_ticks[item / 3] / 100U;
            if (sum > ticks) {
                store_settlement_stock(scene, settlement, std::move(stock));
                return;
            }
            condition = 100;
        }
    }
    store_settlement_stock(scene, settlement, std::move(stock));
}

bool halt_stock_repair(Scene& scene, ObjectId id, std::optional<Side> owner) {
    auto& repairs = scene.economy.stock_repairs;
    auto found = std::find_if(repairs.begin(), repairs.end(),
                              [id](const StockRepair& r) { return r.site == id; });
    if (found == repairs.end()) return false;
    // Copied before the erase, which invalidates the iterator.
    StockRepair repair = *found;
    repairs.erase(found);
    // Capping progress at 100 keeps the unsigned subtraction from wrapping. The money follows
    // progress and the mending below follows elapsed time: at progress 40 with 250 paid, 150 comes
    // back.
    std::uint64_t left = 100 - std::min<std::uint32_t>(repair.progress, 100);
    credit_purse(scene, owner, static_cast<std::int64_t>(left * repair.paid / 100), 0);
    mend_stock_with(scene, id, ticks_of(repair.elapsed));
    return true;
}

void halt_settlement(Scene& scene, ObjectId id, std::optional<Side> owner, Point at,
                     const GameData& data, SpriteTables& images) {
    bool undone = undo_upgrade(scene, id, 51, 50, data, images);
    if (undone) {
        building_ack_sound(scene, owner, AckList::Settlement, at);
    } else {
        // The operators stop at the first success, so training is tried only when there was no
        // stock repair, and mending only when there was neither. The sound plays only if something
        // was called off.
        bool called_off = halt_stock_repair(scene, id, owner) || cancel_training(scene, id);
        if (!called_off && in_mending(scene, id)) {
            std::erase(scene.orders.mending, id);
            called_off = true;
        }
        if (called_off) {
            erase_site(scene.economy.trainings, id);
            building_ack_sound(scene, owner, AckList::Settlement, at);
        }
    }
    // Runs on every path. It ends mending that the steps above did not reach, or takes down a
    // settlement that is itself still being built.
    cancel_mending_or_construction(scene, id);
}

Refusal halt_building(Scene& scene, ObjectId id, std::uint32_t type, std::optional<Side> owner,
                      Point at, const GameData& data, SpriteTables& images) {
    if (is_settlement(type)) {
        halt_settlement(scene, id, owner, at, data, images);
        return std::nullopt;
    }
    if (is_yard(type)) {
        if (!undo_upgrade(scene, id, 59, 58, data, images))
            cancel_mending_or_construction(scene, id);
        return std::nullopt;
    }
    // The result is 0 when nothing was stopped, 1 for mending and 2 for a construction that was
    // taken down. The cases below look for research, training or other work only on 0, since after
    // 2 the building no longer exists.
    std::uint32_t r = cancel_mending_or_construction(scene, id);
    switch (type) {
    case 52:
    case 53:
    case 54:
        reset_fire_control(scene, id);
        building_ack_sound(scene, owner, AckList::SageSchool, at);
        break;
    case 55:
        // With no work of its own to stop, this type passes the halt on to its settlement, but
        // only if a stock repair is running there. The nested order takes the settlement branch,
        // which does not come back to this switch, so the recursion ends.
        if (r == 0 && !cancel_research(scene, id) && !cancel_training(scene, id)) {
            std::optional<std::size_t> index = find_object(scene.objects, id);
            std::optional<ObjectId> town =
                index ? settlement_of(scene, *index) : std::optional<ObjectId>{};
            if (town &&
                std::any_of(scene.economy.stock_repairs.begin(), scene.economy.stock_repairs.end(),
                            [&](const StockRepair& s) { return s.site == *town; })) {
                if (Refusal refused = order_halt(scene, *town, data, images)) return refused;
            }
        }
        building_ack_sound(scene, owner, AckList::Workshop, at);
        break;
    case 56:
        if (r == 0 && !cancel_research(scene, id)) cancel_refits(scene, id);
        building_ack_sound(scene, owner, AckList::Workshop, at);
        break;
    case 60:
        if (r == 0 && cancel_research(scene, id))
            building_ack_sound(scene, owner, AckList::SageSchool, at);
        break;
    case 61:
        if (r == 0) cancel_temple_work(scene, id, false);
        break;
    case 62:
        if (r == 0 && cancel_temple_work(scene, id, true))
            building_ack_sound(scene, owner, AckList::Workshop, at);
        break;
    default:
        break;
    }
    return std::nullopt;
}

} // namespace

std::uint32_t ticks_of(float seconds) {
    // The small addition makes up for float division landing just under a whole number: a quotient
    // of 11.9995 counts as 12 ticks, not 11.
    return saturating_cast<std::uint32_t>(seconds / tick_seconds + 0.001F);
}

std::uint32_t town_fish_amount(std::pair<std::uint8_t, std::uint8_t> store) {
    if (store.first == 0) return 0;
    // The first byte counts hundreds, the last one included even when partly filled, and the
    // second says how much that last one holds, from 1 to 100. So (3, 50) is 350 - 100 = 250, and
    // (3, 100) is 300.
    std::uint32_t amount = std::uint32_t{store.first} * 100 + store.second;
    return amount >= 100 ? amount - 100 : 0;
}

std::pair<std::uint8_t, std::uint8_t> town_fish_store(std::uint64_t amount) {
    // Two bytes hold at most 255 × 100 + 100 − 100; more would wrap the count.
    amount = std::min<std::uint64_t>(amount, 25500);
    // Rounds up, so a partly filled hundred is counted: 250 becomes (3, 50) and 300 becomes (3,
    // 100). An amount of 0 gives (0, 100), which town_fish_amount reads back as 0 because of its
    // count.
    auto count = static_cast<std::uint8_t>((amount + 99) / 100);
    auto rest = static_cast<std::uint8_t>(amount % 100 == 0 ? 100 : amount % 100);
    return {count, rest};
}

void building_ack_sound(Scene& scene, std::optional<Side> owner, AckList list, Point position) {
    if (!scene.is_human(owner)) return;
    queue_answer(scene, ack_names(list, owner->nation), position, owner);
}

std::uint32_t cancel_mending_or_construction(Scene& scene, ObjectId id) {
    // Mending is looked at first and ends without a refund, and the building stays. Upgrades are
    // left out of the search below because undo_upgrade handles them; taking them here would
    // remove the whole building.
    if (in_mending(scene, id)) {
        std::erase(scene.orders.mending, id);
        return 1;
    }
    const auto& constructions = scene.economy.constructions;
    bool going_up = std::any_of(constructions.begin(), constructions.end(),
                                [id](const Construction& c) { return c.site == id && !c.upgrade; });
    if (!going_up) return 0;
    std::optional<std::size_t> index = find_object(scene.objects, id);
    if (index) {
        const Object& object = scene.objects[*index];
        credit_purse(scene, object.owner, building_price(object.kind.class_id), 0);
    }
    // The fort count and the destruction record are dealt with while the object is still in the
    // list. Its index is looked up again after each step rather than trusted across calls that
    // take the whole scene. Once it is erased, indexes and pointers into the list that a caller
    // holds are no longer valid.
    uncount_fort(scene, id);
    index = find_object(scene.objects, id);
    if (index) record_destruction(scene, *index, std::nullopt);
    erase_site(scene.economy.constructions, id);
    index = find_object(scene.objects, id);
    if (index) scene.objects.erase(scene.objects.begin() + static_cast<std::ptrdiff_t>(*index));
    return 2;
}

bool undo_upgrade(Scene& scene, ObjectId id, std::uint32_t upgraded, std::uint32_t base,
                  const GameData&, SpriteTables&) {
    const auto& constructions = scene.economy.constructions;
    auto record = std::find_if(constructions.begin(), constructions.end(),
                               [id](const Construction& c) { return c.site == id && c.upgrade; });
    std::optional<std::size_t> index = find_object(scene.objects, id);
    if (record == constructions.end() || !index) return false;
    const auto* building = std::get_if<ObjectKind::Building>(&scene.objects[*index].kind.value);
    if (building == nullptr || building->type != upgraded) return false;

    // Copied because erase_site removes the record, while its frame is still needed for the
    // standing picture at the end.
    Construction old = *record;
    std::uint64_t n = std::max<std::uint32_t>(old.frames, 1);
    // Capped at n so that n - done cannot wrap. At frame 2 of 8, percent is 25 and a price of 1000
    // pays back 750.
    std::uint64_t done = std::min<std::uint64_t>(old.frame, n);
    std::uint64_t percent = done * 100 / n;
    credit_purse(
        scene, scene.objects[*index].owner,
        static_cast<std::int64_t>((n - done) * order_tables::upgrade_price_of(upgraded) / n), 0);
    erase_site(scene.economy.constructions, id);

    index = find_object(scene.objects, id);
    if (!index) return true;
    ObjectRecord rebuilt = scene.objects[*index].record;
    // The type is held both in class_id and in the first field, so both are set to the base type
    // before the object is made anew.
    rebuilt.class_id = base;
    if (rebuilt.fields.empty())
        rebuilt.fields.push_back(base);
    else
        rebuilt.fields[0] = base;
    Expected<std::optional<Object>> made = new_object(tick_animations(scene), rebuilt);
    if (made && *made) {
        Object fresh = std::move(**made);
        fresh.owner = scene.objects[*index].owner;
        if (fresh.combat) {
            // The hull follows the progress reached, in whole fifteenths: 25 percent with max_hull
            // 40 keeps 150 of 600, a hull of 10.
            std::int64_t full = round_half_away<std::int64_t>(fresh.combat->max_hull * 15.0F);
            std::int64_t kept = static_cast<std::int64_t>(percent) * full / 100;
            fresh.combat->hull = static_cast<float>(kept) / 15.0F;
        }
        scene.objects[*index] = std::move(fresh);
        // Put in place over the old one, which the list cannot see: the id
        // index is dropped by hand.
        scene.objects.changed();
    }
    Object& object = scene.objects[*index];
    object.asleep.reset();

    // Rounds 2 × percent / 67 up, which splits the range in thirds: 1 to 33 gives stage 1, 34 to
    // 67 stage 2 and 68 to 100 stage 3. Zero is set to 1 by hand, as the formula would give 0.
    std::uint32_t stage = percent == 0 ? 1 : static_cast<std::uint32_t>((2 * percent + 66) / 67);
    stage = std::clamp<std::uint32_t>(stage, 1, 3);
    std::optional<std::vector<Frame>> frames =
        building_frames(tick_animations(scene), object.record, 1, stage);
    if (frames && !frames->empty()) {
        std::uint64_t k = frames->size();
        object.frames = std::move(*frames);
        // More frames mean a shorter period, so a full round stays near 75 × 40: 8 frames get 360
        // each. Above 75 frames the quotient would be 0, and the minimum of 1 holds the period at
        // 40.
        object.frame_period = 40 * std::max<std::uint64_t>(75 / k, 1);
    }
    std::optional<std::uint32_t> type = building_type(object);
    if (type &&
        (is_type(*type, BuildingType::Settlement) || is_type(*type, BuildingType::Shipyard))) {
        auto count = static_cast<std::uint32_t>(object.frames.size());
        Construction standing{};
        standing.site = id;
        standing.frames = count;
        // The standing picture goes on from the frame the upgrade had reached, or from 0 if the
        // base type has fewer frames.
        standing.frame = old.frame < count ? old.frame : 0;
        scene.economy.standing_frames[id] = standing;
    }
    return true;
}

bool cancel_training(Scene& scene, ObjectId id) {
    auto& trainings = scene.economy.trainings;
    auto found = std::find_if(trainings.begin(), trainings.end(),
                              [id](const Training& t) { return t.site == id; });
    if (found == trainings.end()) return false;
    Training training = std::move(*found);
    trainings.erase(found);

    std::uint64_t total = 0;
    std::uint64_t amber = 0;
    std::uint64_t fish = 0;
    for (std::uint8_t item : training.queue) {
        // Items beyond the nine stock items (a damaged saved game) cost nothing.
        if (item > 8) continue;
        total += order_tables::item_ticks[item_group(item)];
        amber += order_tables::item_amber[item_group(item)];
        fish += order_tables::item_fish[item] / 100;
    }
    // Elapsed time is set against the whole queue, not the item in hand. With 1000 ticks queued
    // and 600 spent, 40 percent of the summed amber and fish is given back.
    std::uint64_t left = left_percent(ticks_of(training.elapsed), total);
    std::optional<std::size_t> index = find_object(scene.objects, id);
    // The training is already gone from the list, so the call reports success even when there is
    // no building to refund.
    if (!index) return true;
    const Object& object = scene.objects[*index];
    credit_purse(scene, object.owner, static_cast<std::int64_t>(amber * left / 100), 0);
    std::optional<std::uint32_t> type = building_type(object);
    if (std::holds_alternative<ObjectKind::Building>(object.kind.value) && type &&
        is_settlement(*type)) {
        auto store = scene.economy.town_fish.find(id);
        std::uint64_t old =
            store == scene.economy.town_fish.end() ? 0 : town_fish_amount(store->second);
        // Fish goes back to the settlement's own store, not the purse. The store is unpacked,
        // added to and packed again, which caps it at 25500.
        scene.economy.town_fish[id] = town_fish_store(old + fish * left / 100);
    }
    return true;
}

bool cancel_research(Scene& scene, ObjectId id) {
    auto& research = scene.economy.research;
    auto found = std::find_if(research.begin(), research.end(),
                              [id](const Upgrading& r) { return std::get<0>(r) == id; });
    if (found == research.end()) return false;
    auto [building, kind, target, spent] = *found;
    research.erase(found);
    // Time and price are looked up by the level below the target; the test keeps a target of 0
    // from wrapping to a huge level.
    std::uint32_t level = target == 0 ? 0 : target - 1U;
    std::uint32_t total =
        round_half_away<std::uint32_t>(upgrade_seconds(kind, level) / tick_seconds);
    std::uint64_t left = left_percent(ticks_of(spent), total);
    if (const Object* object = object_by_id(scene.objects, id)) {
        credit_purse(scene, object->owner,
                     static_cast<std::int64_t>(left * upgrade_price(kind, level) / 100), 0);
    }
    return true;
}

void cancel_refits(Scene& scene, ObjectId id) {
    // The single refit records go without a refund of their own. The money is worked out once from
    // the building's batch, which holds the sum paid and the total ticks, so a building without a
    // batch gets nothing back.
    std::erase_if(scene.economy.refits, [id](const Upgrading& r) { return std::get<0>(r) == id; });
    auto batch = scene.economy.refit_batches.find(id);
    if (batch == scene.economy.refit_batches.end()) return;
    Batch taken = batch->second;
    scene.economy.refit_batches.erase(batch);
    if (taken.ticks == 0) return;
    std::uint64_t left = left_percent(ticks_of(taken.elapsed), taken.ticks);
    if (const Object* smithy = object_by_id(scene.objects, id)) {
        credit_purse(scene, smithy->owner, static_cast<std::int64_t>(taken.paid * left / 100), 0);
    }
}

bool cancel_temple_work(Scene& scene, ObjectId id, bool war) {
    const Object* temple = object_by_id(scene.objects, id);
    if (temple == nullptr || !scene.is_human(temple->owner)) return false;
    std::optional<Side> human = scene.human_side();
    Magic& magic = scene.combat.magic;
    // Brewing is tried before learning, and the return below means one call ends only one of them.
    // An empty flame_at counts as this temple, and so does an empty entry in at further down; a
    // different id there leaves the work alone.
    if (war && (!magic.flame_at || *magic.flame_at == id) && magic.flame_brew) {
        std::uint64_t p =
            std::min<std::uint64_t>(std::uint64_t{ticks_of(*magic.flame_brew)} * 100 / 250, 100);
        magic.flame_brew.reset();
        credit_purse(scene, human, static_cast<std::int64_t>(60 * p),
                     static_cast<std::int64_t>(15 * p));
        return true;
    }
    std::size_t k = war ? 1 : 0;
    if (magic.at[k] && *magic.at[k] != id) return false;
    if (!magic.learning[k]) return false;
    std::uint64_t p =
        std::min<std::uint64_t>(std::uint64_t{ticks_of(*magic.learning[k])} * 100 / 200, 100);
    magic.learning[k].reset();
    credit_purse(scene, human, static_cast<std::int64_t>(10 * p), 0);
    return true;
}

Refusal order_halt(Scene& scene, ObjectId id, const GameData& data, SpriteTables& images) {
    const Object* object = object_by_id(scene.objects, id);
    if (object == nullptr) return refuse(texts::no_such_object);
    // Owner and position are copied now because halting can erase the object, and the sound that
    // follows still needs both.
    std::optional<Side> owner = object->owner;
    Point at{object->x, object->y};
    if (object->ship) {
        stop_order(scene, id);
        return std::nullopt;
    }
    if (std::holds_alternative<ObjectKind::Barbarian>(object->kind.value)) {
        cancel_mending_or_construction(scene, id);
        reset_fire_control(scene, id);
        return std::nullopt;
    }
    if (const auto* building = std::get_if<ObjectKind::Building>(&object->kind.value))
        return halt_building(scene, id, building->type, owner, at, data, images);
    return std::nullopt;
}

} // namespace saltmarch
