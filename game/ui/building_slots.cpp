/*
 * Works out the command slots of a building, with one function for each sort of building. Each
 * reads the scene without changing it and writes to fixed places in the caller's slots; a command
 * that is not on offer leaves its slot as it came. The usual path is to test the permission or the
 * research, fill the slot with its code through ready_slot, add count and progress from work under
 * way, and settle last whether it is enabled. Work under way is found by the building's id in the
 * economy's lists, while the workshop and the smithy also look up the settlement they belong to.
 */
#include "game/ui/building_slots.hpp"

#include "game/scene/combat/spells.hpp"
#include "game/scene/economy/loading.hpp"
#include "game/scene/economy/repair_orders.hpp"
#include "game/scene/economy/research.hpp"
#include "game/scene/economy/settlements.hpp"
#include "game/scene/economy/ship_offers.hpp"
#include "game/scene/economy/stock.hpp"
#include "game/scene/economy/tables.hpp"
#include "game/scene/economy/training.hpp"
#include "game/scene/economy/unload.hpp"
#include "game/scene/economy/yard.hpp"
#include "game/scene/purse.hpp"
#include "game/scene/queries.hpp"
#include "game/ui/command_codes.hpp"

#include <algorithm>
#include <cctype>

namespace saltmarch {

namespace {

template <typename List>
bool names_site(const List& list, ObjectId id) {
    return std::any_of(list.begin(), list.end(),
                       [&](const auto& entry) { return entry.site == id; });
}

// The first training at the site, or null. The pointer leads into the scene's own list, so it must
// not be kept once that list changes.
const Training* training_of(const Scene& scene, ObjectId id) {
    for (const Training& training : scene.economy.trainings)
        if (training.site == id) return &training;
    return nullptr;
}

const StockRepair* stock_repair_of(const Scene& scene, ObjectId id) {
    for (const StockRepair& repair : scene.economy.stock_repairs)
        if (repair.site == id) return &repair;
    return nullptr;
}

bool mending(const Scene& scene, ObjectId id) {
    const auto& list = scene.orders.mending;
    return std::find(list.begin(), list.end(), id) != list.end();
}

// The building's settlement by the towns map, and whether it has an owner.
struct SettlementOf {
    std::optional<ObjectId> id;
    bool owned = false;
};

// A building missing from the map and a settlement that is no longer among the objects both give
// an empty id and `owned` false. `owned` says only that there is some owner, not that it is the
// human side.
SettlementOf settlement_for(const Scene& scene, ObjectId building) {
    const auto found = scene.economy.towns.of.find(building);
    if (found == scene.economy.towns.of.end()) return {};
    const Object* settlement = object_by_id(scene.objects, found->second);
    if (settlement == nullptr) return {};
    return {found->second, settlement->owner.has_value()};
}

// Entries before `head` are left out: in a queue of 3, 4, 3, 3 with head 1, item 3 counts 2. A
// head beyond the end is cut to the queue's size, which leaves an empty range and a count of 0.
std::uint32_t queued_count(const Training& training, std::uint8_t item) {
    const auto& queue = training.queue;
    const std::size_t head = std::min<std::uint64_t>(training.head, queue.size());
    return static_cast<std::uint32_t>(
        std::count(queue.begin() + static_cast<std::ptrdiff_t>(head), queue.end(), item));
}

// The queue's entries of the item and whether the item is being made.
void show_queue(const Training* training, std::uint8_t item, bool with_fraction,
                CommandSlot& slot) {
    if (training == nullptr) return;
    const QueueProgress progress = queue_progress(*training, item, with_fraction);
    if (progress.waiting) {
        slot.state = SlotState::InProgress;
        slot.progress = progress_share(progress.fraction.value_or(0.0F), 1.0F);
    }
    // Set even when no progress is shown. settlement_slots reads this count afterwards to decide
    // whether the button stays enabled.
    slot.count = queued_count(*training, item);
}

// Damage raises the price by 4 amber for each percent of hull missing: base 500 at a share of 75
// gives 500 + 25 * 400 / 100 = 600. The share must not exceed 100, or the difference falls below
// zero. An object without combat data pays the base.
std::uint32_t upgrade_amber(std::uint32_t base, const Object& object) {
    if (!object.combat) return base;
    return base + (100 - hull_share(*object.combat)) * 400 / 100;
}

// The study running at a building, if any.
const Upgrading* study_at(const Scene& scene, ObjectId id) {
    for (const Upgrading& study : scene.economy.research)
        if (std::get<0>(study) == id) return &study;
    return nullptr;
}

float study_share(const Upgrading& study) {
    const UpgradeKind& kind = std::get<1>(study);
    const std::uint8_t step = std::get<2>(study);
    // Steps count from 1 and levels from 0, so step 2 takes the time of level 1. Step 0 is caught
    // because the subtraction would go below zero; it shares level 0 with step 1.
    const std::uint32_t level = step == 0 ? 0 : step - 1u;
    return progress_share(std::get<3>(study), upgrade_seconds(kind, level));
}

// A research cell as the smithy and the school show it: the running study in
// progress, other closed cells empty, open ones greyed while `held`.
void research_cell(const Scene& scene, const UpgradeKind& kind, const Upgrading* study, bool held,
                   CommandSlot& slot) {
    const ResearchOpen open = research_open(scene, kind);
    // A grouped kind's item is its level; the others have one button.
    const std::uint8_t level = std::visit(
        [](const auto& variant) -> std::uint8_t {
            if constexpr (requires { variant.item; })
                return variant.item;
            else
                return 0;
        },
        kind.value);
    const std::uint8_t id = research_code(kind, level);
    // Tested before `open`, so the running study keeps its cell whatever research_open says of its
    // kind. The cell is enabled here although `held` is set by that same study.
    if (study != nullptr && std::get<1>(*study) == kind) {
        slot = ready_slot(id, true);
        slot.state = SlotState::InProgress;
        slot.progress = study_share(*study);
        return;
    }
    if (!open.open) return;
    slot = ready_slot(id, !held && affordable(scene, upgrade_price(kind, open.level), 0));
}

bool refit_queued(const Scene& scene, ObjectId smithy) {
    return std::any_of(scene.economy.refits.begin(), scene.economy.refits.end(),
                       [&](const Upgrading& refit) { return std::get<0>(refit) == smithy; });
}

// "miss" and exactly three digits: "miss012" passes, "miss12" and "miss01a" do not. The size is
// tested first, so begin() + 4 is inside the name. The cast is needed because isdigit is undefined
// for negative char values.
bool campaign_name(const std::string& name) {
    return name.size() == 7 && name.starts_with("miss") &&
           std::all_of(name.begin() + 4, name.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

} // namespace

// The lowest number wins, not the first in the list: held params 9, 8 and 3 give 3, since 8 is
// passed over. The range test must stay ahead of the cast, which takes the number as a SpellKind
// unchecked. None when the object holds no such treasure.
std::optional<SpellKind> first_carried_magic_item(const Scene& scene, ObjectId id) {
    std::optional<std::uint32_t> best;
    for (const auto& [holder, treasure] : scene.script.held) {
        if (holder != id || treasure.kind != 9) continue;
        const std::uint32_t p = treasure.param;
        if (p > 11 || p == 8) continue;
        if (!best || p < *best) best = p;
    }
    if (!best) return std::nullopt;
    return static_cast<SpellKind>(*best);
}

void settlement_slots(const Scene& scene, const Object& object, CommandSlots& slots) {
    const ObjectId id = object.id;
    const Training* training = training_of(scene, id);
    const bool repairing = stock_repair_of(scene, id) != nullptr;
    // Wider than `idle` below: mending and construction switch off slots 1 and 4, but leave slots
    // 5 and 6 enabled.
    const bool busy = training != nullptr || repairing || mending(scene, id) ||
                      names_site(scene.economy.constructions, id);
    slots[0] = ready_slot(16, true);
    if (permitted(scene, 15)) slots[1] = ready_slot(5, !busy && !loaded_members(scene, id).empty());
    slots[2] = ready_slot(17, true);
    if (permitted(scene, 10)) {
        if (building_type(object) == 50u) {
            CommandSlot& upgrade = slots[4];
            upgrade = ready_slot(58, false);
            upgrade.amber = upgrade_amber(500, object);
            const auto has = [&](std::uint32_t type) {
                return count_settlement_buildings(scene, id, type) >= 1;
            };
            // Building types 57, 56 and 55 must each stand in the settlement, along with either 58
            // or 59. The price tested is the one set just above, so the amber has to be filled in
            // first.
            upgrade.enabled = !busy && has(57) && (has(58) || has(59)) && has(56) && has(55) &&
                              affordable(scene, upgrade.amber, 0);
        }
        const bool idle = training == nullptr && !repairing;
        slots[5] = ready_slot(18, idle);
        slots[6] = ready_slot(128, idle);
    }
    if (!scene.has_human()) return;
    for (std::uint8_t item = 0; item < 3; ++item) {
        if (!can_make_item(scene, id, scene.human_side(), item)) continue;
        CommandSlot& slot = slots[8u + item];
        slot = ready_slot(static_cast<std::uint8_t>(45 + item), false);
        show_queue(training, item, false, slot);
        // An item already in the queue keeps its button enabled even when the purse cannot pay for
        // another. show_queue must run before this, as it sets the count.
        slot.enabled = affordable(scene, item_amber(item), item_fish(item)) || slot.count != 0;
    }
}

void workshop_slots(const Scene& scene, const Object& object, CommandSlots& slots) {
    const SettlementOf settlement = settlement_for(scene, object.id);
    const Training* queue = training_of(scene, object.id);
    // Places for items 3 to 8, leaving slot 3 free: item 6 has index 3 and goes to slot 4.
    constexpr std::array<std::size_t, 6> item_slots{0, 1, 2, 4, 5, 6};
    if (settlement.id && settlement.owned && scene.has_human()) {
        for (std::uint8_t item = 3; item < 9; ++item) {
            if (!can_make_item(scene, *settlement.id, scene.human_side(), item)) continue;
            CommandSlot& slot = slots[item_slots[item - 3u]];
            slot = ready_slot(static_cast<std::uint8_t>(45 + item), false);
            show_queue(queue, item, true, slot);
            // A queue at this workshop keeps all its item buttons enabled, whichever items it
            // holds; the settlement looks at the item's own count instead.
            slot.enabled = affordable(scene, item_amber(item), 0) || queue != nullptr;
        }
    }
    slots[8] = ready_slot(61, true);
    if (!settlement.id || !settlement.owned || !permitted(scene, 11)) return;
    const Stock stock = settlement_stock(scene, *settlement.id);
    std::uint32_t cost = 0;
    // Each stored piece adds its missing condition as a share of the item's price: a piece of item
    // 4 at condition 70 adds 30 * 50 / 100 = 15. The division rounds down piece by piece, so
    // dividing the sum once could give another total.
    for (std::size_t item = 0; item < stock.size(); ++item) {
        const std::uint32_t price = item < 3 ? 30 : item < 6 ? 50 : 70;
        for (const std::uint8_t condition : stock[item])
            if (condition < 100) cost += (100u - condition) * price / 100;
    }
    CommandSlot& repair = slots[10];
    // The repair belongs to the settlement, not to this building, so each of its workshops shows
    // the same progress.
    if (const StockRepair* running = stock_repair_of(scene, *settlement.id)) {
        repair = ready_slot(21, true);
        repair.state = SlotState::InProgress;
        repair.progress = progress_share(static_cast<float>(running->progress), 100.0F);
    } else {
        // This asks for training at the settlement itself. The workshop's own `queue` does not
        // hold the repair back.
        const bool training = training_of(scene, *settlement.id) != nullptr;
        repair = ready_slot(21, !training && next_damaged(stock).has_value() &&
                                    affordable(scene, cost, 0));
    }
}

void smithy_slots(const Scene& scene, const Object& object, CommandSlots& slots) {
    const ObjectId id = object.id;
    const std::optional<Side> human =
        scene.has_human() ? std::optional<Side>{scene.human_side()} : std::nullopt;
    const Levels levels = research_levels_of(scene, human);
    const Upgrading* study = study_at(scene, id);
    const bool queued = refit_queued(scene, id);
    const SettlementOf settlement = settlement_for(scene, id);
    struct Refit {
        std::uint8_t id;
        UpgradeKind kind;
        std::uint8_t level;
        std::uint32_t permit;
        std::uint32_t amber;
    };
    // Button code, kind, level, permission and amber. The loop takes the first two rows for armour
    // by their index and uses the index as the slot too, so the order of the rows matters.
    const std::array<Refit, 4> refits{{
        {54, {UpgradeKind::Armour{}}, 1, 29, 30},
        {55, {UpgradeKind::Armour{}}, 2, 30, 60},
        {56, {UpgradeKind::Ram{}}, 1, 32, 25},
        {57, {UpgradeKind::Ram{}}, 2, 33, 50},
    }};
    for (std::size_t i = 0; i < refits.size(); ++i) {
        const Refit& refit = refits[i];
        const bool armour = i < 2;
        const std::uint8_t reached = armour ? levels.armour : levels.ram;
        if (reached < refit.level || !permitted(scene, refit.permit)) continue;
        CommandSlot& slot = slots[i];
        slot = ready_slot(refit.id, false);
        const QueuedItems items = queued_items(scene, id, refit.kind, refit.level);
        slot.count = items.count;
        if (items.in_the_making) {
            slot.state = SlotState::InProgress;
            slot.progress = progress_share(items.fraction, 1.0F);
        }
        slot.amber = refit.amber;
        // A running study or a settlement without an owner leaves the button disabled, as
        // ready_slot set it. Once a refit is queued here the purse is no longer asked.
        if (settlement.owned && study == nullptr)
            slot.enabled = queued || affordable(scene, refit.amber, 0);
    }
    // Ram kinds take slots 4 to 6 and armour kinds 8 to 10. A queued refit holds research just as
    // a running study does, so the two shut each other out.
    for (std::uint8_t r = 0; r < 3; ++r) {
        research_cell(scene, UpgradeKind{UpgradeKind::RamKind{r}}, study, study || queued,
                      slots[4u + r]);
        research_cell(scene, UpgradeKind{UpgradeKind::ArmourKind{r}}, study, study || queued,
                      slots[8u + r]);
    }
}

void yard_slots(const Scene& scene, const Object& object, CommandSlots& slots) {
    if (!scene.has_human()) return;
    const ObjectId yard = object.id;
    const Side human = scene.human_side();
    const Object* building = nullptr;
    for (const Object& o : scene.objects) {
        if (o.ship && o.ship->build && o.ship->build->yard == yard) {
            building = &o;
            break;
        }
    }
    float built = 0.0F;
    if (building != nullptr) {
        // At heading 6 the frames are numbered 40 higher, so 40 comes off first: frame 59 becomes
        // 19, and 19 / 39 is about 0.49. The signed type lets the difference go below zero, and
        // the clamp then keeps the share between 0 and 1.
        const std::int64_t frame =
            std::int64_t{building->ship->build->frame} - (building->ship->heading == 6 ? 40 : 0);
        built = static_cast<float>(std::clamp<std::int64_t>(frame, 0, 39)) / 39.0F;
    }
    const bool building_argo = building != nullptr && building->ship->argo;
    // Classes 0 to 7 suit each nation; nation 1 adds 8 and 9, nation 3 adds 10 and 11.
    const auto suits = [&](std::uint32_t ship_class) {
        if (human.nation == 1) return ship_class <= 9;
        if (human.nation == 3) return ship_class <= 7 || ship_class == 10 || ship_class == 11;
        return ship_class <= 7;
    };
    std::size_t special_slot = 8;
    for (std::uint32_t ship_class = 0; ship_class < ship_class_count; ++ship_class) {
        if (!human_ship_class_open(scene, ship_class) || !suits(ship_class)) continue;
        // Classes below 8 sit at their own number. Later ones take the next place from 8 on, and
        // only after passing the tests above, so classes 10 and 11 of nation 3 land in slots 8 and
        // 9 without a gap.
        const std::size_t index = ship_class < 8 ? ship_class : special_slot++;
        if (index >= command_slot_count) break;
        const ShipOffer offer = ship_offer(scene, yard, ship_class, scene.sides.default_arming);
        CommandSlot& slot = slots[index];
        slot = ready_slot(*ship_code(ship_class), false);
        slot.amber = offer.amber;
        slot.fish = offer.fish;
        slot.count = static_cast<std::uint32_t>(
            std::count_if(scene.economy.ship_orders.begin(), scene.economy.ship_orders.end(),
                          [&](const ShipOrder& order) {
                              // Orders marked `argo` are also of class 2 but have a button of
                              // their own below, so they must not count here.
                              return order.site == yard && order.ship == ship_class && !order.argo;
                          }));
        if (building != nullptr && building->ship->kind == ship_class && !building_argo) {
            slot.state = SlotState::InProgress;
            slot.progress = built;
        }
        slot.enabled = !check_ship_affordable(scene, human, ship_class) &&
                       affordable(scene, offer.amber, offer.fish);
    }
    if (permitted(scene, 80) && campaign_name(scene.mission.mission)) {
        const ShipOffer offer = ship_offer(scene, yard, 2, scene.sides.default_arming);
        // The first place after the extra classes: 8 with none of them, 10 with two. The limit of
        // 10 keeps slot 11 free for the yard's upgrade.
        CommandSlot& slot = slots[std::min<std::size_t>(special_slot, 10)];
        slot = ready_slot(125, false);
        slot.amber = offer.amber;
        slot.fish = offer.fish;
        const bool ordered =
            std::any_of(scene.economy.ship_orders.begin(), scene.economy.ship_orders.end(),
                        [&](const ShipOrder& order) {
                            return order.site == yard && order.ship == 2 && order.argo;
                        });
        if (building_argo) {
            slot.state = SlotState::InProgress;
            slot.progress = built;
        }
        // Stays enabled while the ship is being built. Before that it needs no such order waiting
        // at this yard, no objection from check_ship_affordable and a launch state of 0.
        slot.enabled = building_argo || (!ordered && !check_ship_affordable(scene, human, 2) &&
                                         yard_launch_state_by_id(scene, yard) == 0);
    }
    if (building_type(object) == 58u && permitted(scene, 37)) {
        CommandSlot& slot = slots[11];
        slot = ready_slot(59, false);
        slot.amber = upgrade_amber(600, object);
        // Any order at this yard blocks the upgrade, and so does a ship under construction.
        const bool ordered = names_site(scene.economy.ship_orders, yard);
        slot.enabled = !ordered && building == nullptr && affordable(scene, slot.amber, 0);
    }
}

void school_slots(const Scene& scene, const Object& object, CommandSlots& slots) {
    const Upgrading* study = study_at(scene, object.id);
    const bool held = study != nullptr;
    research_cell(scene, UpgradeKind{UpgradeKind::Weapons{}}, study, held, slots[0]);
    research_cell(scene, UpgradeKind{UpgradeKind::Ram{}}, study, held, slots[1]);
    research_cell(scene, UpgradeKind{UpgradeKind::Armour{}}, study, held, slots[2]);
    research_cell(scene, UpgradeKind{UpgradeKind::Speed{}}, study, held, slots[3]);
    if (!scene.has_human()) return;
    const auto levels = scene.sides.research_levels.find(scene.human_side());
    if (levels == scene.sides.research_levels.end() || levels->second.weapons < 1) return;
    const bool greek = scene.human_side().nation == 1;
    // Nation 1 gets specials 0 and 1, the others 2 and 3. Both cells wait until the human side's
    // weapons research has reached level 1.
    const auto first = static_cast<std::uint8_t>(greek ? 0 : 2);
    research_cell(scene, UpgradeKind{UpgradeKind::Special{first}}, study, held, slots[4]);
    research_cell(scene, UpgradeKind{UpgradeKind::Special{static_cast<std::uint8_t>(first + 1)}},
                  study, held, slots[5]);
}

void temple_slots(const Scene& scene, const Object& object, CommandSlots& slots) {
    const std::size_t t = building_type(object) == 62u ? 1 : 0;
    const auto& order = t == 0 ? sea_temple_spells : war_temple_spells;
    const Magic& magic = scene.combat.magic;
    const std::uint64_t k = magic.known[t];
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(k, 6));
    std::size_t next = 0;
    // `k` is the number of spells known, so order[k] is the next one to learn. The test of k must
    // come first, since it keeps the index inside the six spells.
    if (k <= 5 && permitted(scene, spell_prices[order[k]].permit)) {
        CommandSlot& learn = slots[next++];
        const auto& learning = magic.learning[t];
        learn = ready_slot(84, learning.has_value() || affordable(scene, 1000, 0));
        if (learning) {
            learn.state = SlotState::InProgress;
            learn.progress = progress_share(*learning * 0.125F, 1.0F);
        }
    }
    // The spells follow the learn button when there is one: with two known they take slots 1 and
    // 2, or 0 and 1 when learning is not permitted or all six are known.
    for (std::size_t i = 0; i < n; ++i) {
        const auto spell = static_cast<SpellKind>(order[i]);
        const SpellPrice& price = spell_prices[order[i]];
        CommandSlot& slot = slots[next++];
        slot = ready_slot(spell_code(spell), affordable(scene, price.amber, price.fish));
        // A flame being brewed shows its share of 10 and cannot be ordered again until the brew is
        // gone, however full the purse.
        if (spell == SpellKind::Flame && magic.flame_brew) {
            slot.state = SlotState::InProgress;
            slot.progress = progress_share(*magic.flame_brew, 10.0F);
            slot.enabled = false;
        }
    }
}

void fort_slots(const Scene& scene, const Object& object, CommandSlots& slots) {
    if (!object.combat || building_busy(object)) return;
    const Combatant& combat = *object.combat;
    const bool mended = mending(scene, object.id);
    const bool ready = !combat.weapons.empty() && !mended;
    if (permitted(scene, 64)) slots[0] = ready_slot(3, ready);
    if (permitted(scene, 79)) {
        slots[1] = ready_slot(112, ready);
        slots[1].mark = combat.fire.at_will ? 1 : 0;
        slots[2] = ready_slot(115, ready);
        slots[2].mark = combat.fire.aggressor ? 1 : 0;
    }
    if (const auto spell = first_carried_magic_item(scene, object.id))
        slots[3] = ready_slot(spell_code(*spell), !mended);
    // The button is there while the fort is being mended or has lost hull, so a whole fort outside
    // the mending list has none.
    if (permitted(scene, 11) && (mended || combat.max_hull > combat.hull)) {
        slots[4] = ready_slot(20, true);
        if (const auto percent = hull_percent(scene, object.id)) {
            slots[4].state = SlotState::InProgress;
            slots[4].progress = progress_share(static_cast<float>(*percent), 100.0F);
        }
    }
    // Must stay last, because it switches off what the lines above enabled, the mending button
    // included. Lime has no such effect while the fort is being mended.
    if (!mended && combat.lime > 0.0F)
        for (CommandSlot& slot : slots)
            if (slot.state != SlotState::Empty) slot.enabled = false;
}

} // namespace saltmarch
