/*
 * Runs two lists of timed work in scene.economy: studies, which raise a side's research levels,
 * and refits, which turn those levels into fittings at a smithy. order_research and order_refit
 * test the order, take the amber and append an entry with no time elapsed; step_research and
 * step_refits add the time and hand out the result. A building holds one study at a time, while a
 * smithy's refits queue up and are made one after another. order_refit won't go above the level
 * studied, so research comes first. Levels are read and written through level_byte.
 */
#include "game/scene/economy/research.hpp"

#include "game/scene/building_type.hpp"
#include "game/scene/buildings.hpp"
#include "game/scene/economy/acknowledge.hpp"
#include "game/scene/economy/expiry.hpp"
#include "game/scene/economy/settlements.hpp"
#include "game/scene/economy/stock.hpp"
#include "game/scene/economy/tables.hpp"
#include "game/scene/purse.hpp"
#include "game/scene/queries.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace saltmarch {

namespace {

// Kinds whose index tells items apart: Arms, Rate, Reach, Special,
// ArmourKind, RamKind.
bool indexed(std::uint32_t kind) {
    return kind >= 4;
}

// The same research item: kind and, for Arms to Special, index; every
// ArmourKind entry counts for every ArmourKind item, every RamKind for every
// RamKind.
bool same_study(const UpgradeKind& a, const UpgradeKind& b) {
    std::uint32_t k = upgrade_kind_number(a);
    if (k != upgrade_kind_number(b)) return false;
    if (k >= 4 && k <= 7) return upgrade_index(a) == upgrade_index(b);
    return true;
}

// The same refit entry: kind and, for the indexed kinds, index.
bool same_refit(const UpgradeKind& a, const UpgradeKind& b) {
    std::uint32_t k = upgrade_kind_number(a);
    return k == upgrade_kind_number(b) && (!indexed(k) || upgrade_index(a) == upgrade_index(b));
}

std::uint8_t last_level(const UpgradeKind& u) {
    switch (upgrade_kind_number(u)) {
    case 0:
        return 1;
    case 5:
        // Rate 0 ends at level 0 and so is never open, Rate 1 ends at 1, and higher indexes end at
        // 2.
        return static_cast<std::uint8_t>(std::min<std::uint32_t>(upgrade_index(u), 2));
    case 7:
        return 1;
    default:
        return 2;
    }
}

// level is the one held before the study. Ram and Armour need two permissions, a general one and
// one for that level: Ram from level 0 asks for 51 and 24, from level 1 for 51 and 25. The grouped
// kinds step by index instead, so Arms 1 asks for 22.
bool study_permitted(const Scene& scene, const UpgradeKind& u, std::uint32_t level) {
    std::uint32_t i = upgrade_index(u);
    switch (upgrade_kind_number(u)) {
    case 0:
        return permitted(scene, 50);
    case 1:
        return permitted(scene, 51) && permitted(scene, 24 + level);
    case 2:
        return permitted(scene, 52) && permitted(scene, 29 + level);
    case 3:
        return permitted(scene, 53);
    case 4:
        return permitted(scene, 19 + 3 * i);
    case 5:
        return permitted(scene, 20 + 3 * i);
    case 6:
        return permitted(scene, 18 + 3 * i);
    case 7:
        return permitted(scene, 76 + i);
    case 8:
        return permitted(scene, 34 + std::min<std::uint32_t>(i, 2));
    default:
        return permitted(scene, 31 + std::min<std::uint32_t>(i, 2));
    }
}

// Without a human side there is no acting side, and callers have to cope with the empty value.
std::optional<Side> acting(const Scene& scene) {
    return scene.has_human() ? std::optional<Side>{scene.human_side()} : std::nullopt;
}

bool has_entry(const std::vector<Upgrading>& list, ObjectId id) {
    return std::any_of(list.begin(), list.end(),
                       [id](const Upgrading& u) { return std::get<0>(u) == id; });
}

std::string_view building_word(std::uint32_t type) {
    return is_type(type, BuildingType::Workshop) ? "workshop"
           : is_type(type, BuildingType::Smithy) ? "smithy"
                                                 : "sage school";
}

// order_cancel_refit calls this with the same kind and level as the order did, so the refund
// equals the price paid.
std::uint32_t refit_price(const UpgradeKind& u, std::uint8_t level) {
    bool armour = upgrade_kind_number(u) == 2;
    if (level == 1) return armour ? 30 : 25;
    return armour ? 60 : 50;
}

} // namespace

std::uint32_t study_building_type(const UpgradeKind& upgrade) {
    switch (upgrade_kind_number(upgrade)) {
    case 4:
    case 5:
    case 6:
        return 55;
    case 8:
    case 9:
        return 56;
    default:
        return 60;
    }
}

ResearchOpen research_open(const Scene& scene, const UpgradeKind& upgrade) {
    Levels levels = research_levels_of(scene, acting(scene));
    std::uint8_t level = level_of(levels, upgrade);
    bool busy = false;
    // A study counts as running while its building exists and has an owner. With a human in the
    // scene, other sides' studies are passed over; without one, any owner's study counts.
    for (const Upgrading& entry : scene.economy.research) {
        if (!same_study(std::get<1>(entry), upgrade)) continue;
        const Object* at = object_by_id(scene.objects, std::get<0>(entry));
        if (at == nullptr || !at->owner) continue;
        if (!scene.has_human() || scene.is_human(at->owner)) busy = true;
    }
    std::uint32_t kind = upgrade_kind_number(upgrade);
    std::uint32_t index = upgrade_index(upgrade);
    // An armour or ram kind also waits for the plain level of the same number: Armour at 1 opens
    // ArmourKind 0 and 1 but not 2.
    bool maxed = level >= last_level(upgrade) || (kind == 8 && levels.armour < index) ||
                 (kind == 9 && levels.ram < index);
    // The level goes back even when the item is closed; order_research takes its price and target
    // from it once it is open.
    if (busy || maxed) return {false, level};
    return {study_permitted(scene, upgrade, level), level};
}

std::string research_refusal(const Scene& scene, const UpgradeKind& upgrade) {
    Levels levels = research_levels_of(scene, acting(scene));
    std::uint32_t kind = upgrade_kind_number(upgrade);
    std::uint32_t level = kind == 1 ? levels.ram : kind == 2 ? levels.armour : 0;
    // Asked after research_open has said no. If the item is permitted, a running study or a level
    // limit stood in the way, and both share the first text.
    return study_permitted(scene, upgrade, level) ? "Already as good as it gets" : "Not known yet";
}

Refusal order_research(Scene& scene, ObjectId site, UpgradeKind upgrade) {
    const Object* o = object_by_id(scene.objects, site);
    if (o == nullptr) return refuse("No such building");
    std::uint32_t type = study_building_type(upgrade);
    if (!is_building_of(*o, type) || !scene.is_human(o->owner))
        return fmt::format("Only your {} can do that", building_word(type));
    // A workshop or smithy answers even when the order is then refused. A sage school answers only
    // while it has no study, refit or mend in hand.
    if (!is_type(type, BuildingType::SageSchool)) {
        building_ack_sound(scene, site, AckList::Workshop);
    } else if (!has_entry(scene.economy.research, site) && !has_entry(scene.economy.refits, site) &&
               std::find(scene.orders.mending.begin(), scene.orders.mending.end(), site) ==
                   scene.orders.mending.end()) {
        building_ack_sound(scene, site, AckList::SageSchool);
    }
    if (under_construction(scene, site)) return refuse("It is still being built");
    if (has_entry(scene.economy.research, site) || has_entry(scene.economy.refits, site))
        return refuse("The building is busy");
    ResearchOpen open = research_open(scene, upgrade);
    if (!open.open) return research_refusal(scene, upgrade);
    if (upgrade_kind_number(upgrade) == 7) {
        Levels levels = research_levels_of(scene, scene.human_side());
        if (levels.weapons == 0) return refuse("Study arming first");
        bool greek = scene.sides.human.nation == 1;
        std::uint32_t index = upgrade_index(upgrade);
        // Indexes 0 and 1 are for nation 1 and the rest for the others, so the order is refused
        // when the two tests disagree.
        if ((index < 2) != greek) return refuse("Not a ship of your nation");
    }
    // The price goes by the level held and the entry by the level aimed at: from level 1, the
    // price is that of level 1 and the target is 2. Amber is taken after the last refusal, so a
    // refused order costs nothing.
    std::uint32_t price = upgrade_price(upgrade, open.level);
    if (scene.sides.amber < price) return refuse("Not enough amber");
    pay_directly(scene, scene.human_side(), price, 0);
    scene.economy.research.emplace_back(site, upgrade, static_cast<std::uint8_t>(open.level + 1),
                                        0.0F);
    return std::nullopt;
}

std::optional<StudyProgress> production_progress(const Scene& scene, ObjectId building) {
    for (const Upgrading& entry : scene.economy.research) {
        if (std::get<0>(entry) != building) continue;
        std::uint8_t target = std::get<2>(entry);
        // The duration is looked up by the level studied from, one below the target, as
        // step_research does. A target of 0 stays at 0 instead of wrapping round to a huge number.
        float total = upgrade_seconds(std::get<1>(entry), target == 0 ? 0U : target - 1U);
        // A step without a duration counts as done rather than dividing by 0.
        float fraction = total > 0.0F ? std::get<3>(entry) / total : 1.0F;
        return StudyProgress{std::get<1>(entry), fraction};
    }
    return std::nullopt;
}

Batch& refit_batch_entry(std::map<ObjectId, Batch>& batches, ObjectId smithy) {
    // Looking up a smithy that has no batch creates an empty one, so both callers can add to the
    // result directly.
    return batches[smithy];
}

Refusal order_refit(Scene& scene, ObjectId smithy, UpgradeKind upgrade, std::uint8_t level) {
    const Object* o = object_by_id(scene.objects, smithy);
    if (o == nullptr) return refuse("No such building");
    if (!is_building_of(*o, BuildingType::Smithy) || !scene.is_human(o->owner))
        return refuse("Only your smithy can do that");
    building_ack_sound(scene, smithy, AckList::Workshop);
    Levels levels = research_levels_of(scene, scene.human_side());
    if (level_of(levels, upgrade) < level)
        return refuse("Your sage school has not studied that yet");
    // A study blocks the smithy, but other refits don't: a new one joins the end of its queue.
    if (has_entry(scene.economy.research, smithy)) return refuse("The smithy is busy");
    auto of = scene.economy.towns.of.find(smithy);
    const Object* s =
        of == scene.economy.towns.of.end() ? nullptr : object_by_id(scene.objects, of->second);
    if (s == nullptr || !s->owner) return refuse("The smithy belongs to no settlement");
    std::uint32_t price = refit_price(upgrade, level);
    if (scene.sides.amber < price) return fmt::format("Not enough amber: {} needed", price);
    pay_directly(scene, scene.human_side(), price, 0);
    // With no refit left in the queue, the old batch is over and its totals are dropped. This has
    // to happen before the new entry is appended, because after that the smithy always has one.
    if (!has_entry(scene.economy.refits, smithy)) scene.economy.refit_batches.erase(smithy);
    Batch& batch = refit_batch_entry(scene.economy.refit_batches, smithy);
    batch.paid += price;
    // 150 and 200 stand in the same ratio, 25 to 1, to the 6 and 8 that step_refits waits for, so
    // the two must change together. Two refits of level 1 and one of level 2 add up to 500.
    batch.ticks += level < 2 ? 150 : 200;
    scene.economy.refits.emplace_back(smithy, upgrade, level, 0.0F);
    return std::nullopt;
}

Refusal order_cancel_refit(Scene& scene, ObjectId smithy, UpgradeKind upgrade, std::uint8_t level) {
    const Object* o = object_by_id(scene.objects, smithy);
    if (o == nullptr || !scene.is_human(o->owner)) return refuse("None of those are queued");
    auto& refits = scene.economy.refits;
    // Searching from the back removes the refit queued last, so one already in the making is the
    // last of its kind to go. Testing k before lowering it ends the loop at 0 without wrapping.
    for (std::size_t k = refits.size(); k-- > 0;) {
        const Upgrading& entry = refits[k];
        if (std::get<0>(entry) != smithy || std::get<2>(entry) != level ||
            !same_refit(std::get<1>(entry), upgrade))
            continue;
        refits.erase(refits.begin() + static_cast<std::ptrdiff_t>(k));
        // Back into the amber itself: a refund is no earning.
        std::uint64_t amber = std::uint64_t{scene.sides.amber} + refit_price(upgrade, level);
        scene.sides.amber = static_cast<std::uint32_t>(std::min<std::uint64_t>(amber, 0xFFFFFFFFU));
        return std::nullopt;
    }
    return refuse("None of those are queued");
}

QueuedItems queued_items(const Scene& scene, ObjectId smithy, const UpgradeKind& upgrade,
                         std::uint8_t level) {
    QueuedItems out;
    bool first = true;
    for (const Upgrading& entry : scene.economy.refits) {
        if (std::get<0>(entry) != smithy) continue;
        bool match = std::get<2>(entry) == level && same_refit(std::get<1>(entry), upgrade);
        if (match) ++out.count;
        // Progress belongs to the smithy's first entry, the one step_refits advances. If that is
        // another item, the matching ones are counted but none is in the making.
        if (first && match) {
            out.in_the_making = true;
            // The same lengths as in step_refits; a different one here would show a wrong share.
            float span = level >= 2 ? 8.0F : 6.0F;
            out.fraction = std::min(std::get<3>(entry) / span, 1.0F);
        }
        first = false;
    }
    return out;
}

void step_research(Scene& scene, float dt) {
    auto& research = scene.economy.research;
    struct Found {
        std::optional<Side> owner;
        UpgradeKind kind;
        std::uint8_t level = 0;
        std::uint8_t target = 0;
    };
    // Results are copied out first, because pruning changes the list they come from, and levels
    // are granted after it.
    std::vector<Found> found;
    for (auto& [site, upgrade, target, elapsed] : research) {
        // A school that lost its owner studies on: what it finds goes to the
        // human side.
        if (!site_may_work(scene, site, false)) continue;
        elapsed += dt;
        float total = upgrade_seconds(upgrade, target == 0 ? 0U : target - 1U);
        if (elapsed < total) continue;
        const Object* building = object_by_id(scene.objects, site);
        // The stored level is capped at the item's last one, while the message names the target as
        // it was ordered. With neither an owner nor a human side, the result is dropped below.
        found.push_back({building != nullptr && building->owner ? building->owner : acting(scene),
                         upgrade, std::min(target, last_level(upgrade)), target});
    }
    prune_finished_research(research);
    for (const Found& f : found) {
        if (!f.owner) continue;
        std::uint8_t& stored = level_byte(scene.sides.research_levels[*f.owner], f.kind);
        // A level never goes down: a study finishing at 1 leaves a stored 2 alone.
        stored = std::max(stored, f.level);
        if (scene.is_human(f.owner))
            scene.tick.messages.push_back(
                fmt::format("Better {} (level {})", upgrade_name(f.kind), unsigned{f.target}));
    }
}

void step_refits(Scene& scene, float dt) {
    auto& refits = scene.economy.refits;
    std::vector<ObjectId> advanced;
    for (std::size_t k = 0; k < refits.size();) {
        auto& [smithy, upgrade, level, elapsed] = refits[k];
        // One entry per smithy moves in a call, the first in the list; the later ones wait their
        // turn.
        if (std::find(advanced.begin(), advanced.end(), smithy) != advanced.end()) {
            ++k;
            continue;
        }
        // Noted before the liming test, so a limed smithy's whole queue stands still, not just its
        // first entry.
        advanced.push_back(smithy);
        const Object* at = object_by_id(scene.objects, smithy);
        if (at != nullptr && is_limed(*at)) {
            ++k;
            continue;
        }
        elapsed += dt;
        refit_batch_entry(scene.economy.refit_batches, smithy).elapsed += dt;
        float needed = level < 2 ? 6.0F : 8.0F;
        if (elapsed < needed) {
            ++k;
            continue;
        }
        // Copied out before the erase, since the names bound above refer to the entry being
        // removed.
        ObjectId id = smithy;
        bool armour = upgrade_kind_number(upgrade) == 2;
        std::uint8_t made = level;
        // k stays put, because the next entry has moved into its place. If it belongs to the same
        // smithy, it starts on the next call, and time left over isn't carried to it.
        refits.erase(refits.begin() + static_cast<std::ptrdiff_t>(k));
        std::optional<ObjectId> settlement = serving_settlement(scene, id);
        // With no settlement to serve, the finished piece is lost along with its entry.
        if (!settlement) continue;
        // Armour goes into the first list and anything else into the second. The changed lists
        // take effect when they are stored back.
        Fittings fittings = fittings_of(scene, *settlement);
        (armour ? fittings.first : fittings.second).push_back(made);
        store_fittings(scene, *settlement, std::move(fittings));
    }
}

std::uint8_t& level_byte(Levels& levels, const UpgradeKind& kind) {
    // Caps the index at the last of three slots, so a larger one can't reach outside the arrays;
    // Special has four and its own cap of 3. The result refers into levels, which lets
    // step_research write through it.
    std::size_t i = std::min<std::uint32_t>(upgrade_index(kind), 2);
    switch (upgrade_kind_number(kind)) {
    case 0:
        return levels.weapons;
    case 1:
        return levels.ram;
    case 2:
        return levels.armour;
    case 3:
        return levels.speed;
    case 4:
        return levels.arms[i];
    case 5:
        return levels.rate[i];
    case 6:
        return levels.reach[i];
    case 7:
        return levels.special[std::min<std::uint32_t>(upgrade_index(kind), 3)];
    case 8:
        return levels.armour_kinds[i];
    default:
        return levels.ram_kinds[i];
    }
}

std::uint8_t level_of(const Levels& levels, const UpgradeKind& kind) {
    // level_byte needs levels it may change, so it gets a copy; the byte is returned by value and
    // outlives that copy.
    Levels copy = levels;
    return level_byte(copy, kind);
}

} // namespace saltmarch
