/*
 * Works out the panel's buttons in passes over one array whose slots all start empty.
 * command_slots turns away objects the human does not own, then hands the array to one page
 * function, which writes only the slots it wants, so an untouched slot stays empty. A second pass
 * looks up prices for buttons the page left without one, and a last pass disables the buttons of
 * certain buildings while lime is on them. Ship pages take most enabled flags from the object's
 * command bits, while the structures, wind and weapon research pages weigh money, permits or
 * research state.
 */
#include "game/ui/command_slots.hpp"

#include "game/scene/combat/spells.hpp"
#include "game/scene/economy/placement.hpp"
#include "game/scene/economy/research.hpp"
#include "game/scene/economy/settlements.hpp"
#include "game/scene/economy/tables.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/purse.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/ship_class.hpp"
#include "game/ui/building_slots.hpp"
#include "game/ui/command_codes.hpp"
#include "game/ui/key_tables.hpp"

#include <algorithm>
#include <cmath>

namespace saltmarch {

namespace {

constexpr std::uint32_t settlement_type = 50;
constexpr std::uint32_t town_type = 51;
constexpr std::uint32_t workshop_type = 55;
constexpr std::uint32_t smithy_type = 56;
constexpr std::uint32_t dock_type = 59;
constexpr std::uint32_t sea_temple_type = 61;

bool is_ship(const Object& object) {
    return std::holds_alternative<ObjectKind::Ship>(object.kind.value) && object.ship.has_value();
}

std::optional<std::uint32_t> building_of(const Object& object) {
    if (const auto* building = std::get_if<ObjectKind::Building>(&object.kind.value))
        return building->type;
    return std::nullopt;
}

// command_bits wants the object's index, so the list is searched by id. An object not in the
// scene's list gets 0, which disables every button that depends on a bit.
std::uint32_t bits_of(const Scene& scene, const Object& object) {
    for (std::size_t i = 0; i < scene.objects.size(); ++i)
        if (scene.objects[i].id == object.id) return command_bits(scene, i);
    return 0;
}

// The button a carried treasure gives: a spell's cast button or the Head of
// Gorgon.
std::optional<std::uint8_t> magic_item_button(const Treasure& treasure) {
    // Other treasure kinds give no button whatever their param is. Within these kinds, a param of
    // 0, 8 or 12 still gives none.
    const bool magic = treasure.kind == 9 || (treasure.kind >= 17 && treasure.kind <= 26);
    if (!magic) return std::nullopt;
    const std::uint32_t p = treasure.param;
    if ((p >= 1 && p <= 7) || (p >= 9 && p <= 11)) return spell_code(static_cast<SpellKind>(p));
    if (p == 13) return std::uint8_t{107};
    return std::nullopt;
}

// Leaves the slot as it was when there is no treasure at the index or the treasure has no button,
// so callers need not check the cargo first.
void place_item(CommandSlots& slots, std::size_t slot, const std::vector<Treasure>& treasures,
                std::size_t index) {
    if (index >= treasures.size()) return;
    if (const auto button = magic_item_button(treasures[index]))
        slots[slot] = ready_slot(*button, true);
}

void clear(CommandSlots& slots, std::initializer_list<std::size_t> emptied) {
    for (const std::size_t slot : emptied)
        slots[slot] = CommandSlot{};
}

// Fills the common buttons first, then the cargo's, and removes what a special class lacks at the
// end. The removals must stay last, because they also take away treasure buttons placed in slots 2
// and 3.
void ship_main_page(const Scene& scene, const Object& object, CommandSlots& slots) {
    const Ship& ship = *object.ship;
    const std::uint32_t bits = bits_of(scene, object);
    const std::uint32_t ship_class = ship.kind;
    const bool warship = ship_class >= 2;
    // Classes 0 and 1 get the gathering buttons only while bit 0x100 is set. Without it slots 2
    // and 4 to 6 stay empty rather than disabled.
    const bool gatherer = !warship && (bits & 0x100U) != 0;
    const auto has = [&](std::uint32_t bit) { return (bits & bit) != 0; };
    slots[0] = ready_slot(4, has(0x400));
    slots[1] = ready_slot(1, has(0x2000));
    if (gatherer) {
        slots[2] = ready_slot(11, has(0x2000));
        slots[4] = ready_slot(14, true);
        slots[5] = ready_slot(13, true);
        slots[6] = ready_slot(15, true);
    } else if (warship) {
        slots[4] = ready_slot(3, has(0x800));
        slots[5] = ready_slot(9, has(0x10));
        slots[6] = ready_slot(10, has(0x8));
    }
    // Any of the low twelve bits is enough to enable this button, and behaviour_page uses the same
    // test.
    slots[7] = ready_slot(warship ? 108 : 12, (bits & 0xFFFU) != 0);
    slots[8] = ready_slot(5, has(0x4));
    slots[9] = ready_slot(6, false);
    slots[10] = ready_slot(7, has(0x1));
    const ShipClassFacts& facts = class_facts(ship_class);
    // One free place of either sort is enough: a ship with full treasure rooms but a free hero
    // room still has room.
    const bool room =
        ship.treasures.size() < facts.treasure_rooms || ship.heroes.size() < facts.hero_rooms;
    slots[11] = ready_slot(8, has(0x8000) && room);

    const auto& treasures = ship.treasures;
    // Slot 2 may hold a gathering button on these classes, so their first treasure goes to slot 3.
    // A warship leaves both slots free and can show two.
    if (!warship) {
        place_item(slots, 3, treasures, 0);
    } else {
        place_item(slots, 2, treasures, 0);
        // Two equal treasures share the one button in slot 2. A second button appears only when
        // the two differ.
        if (treasures.size() == 2 && treasures[1] != treasures[0])
            place_item(slots, 3, treasures, 1);
    }
    // Class numbers above 12 are folded to 12 before the cast, so the switch sees a bounded value.
    switch (static_cast<ShipClass>(std::min<std::uint32_t>(ship_class, 12))) {
    case ShipClass::FireShip:
        clear(slots, {5, 6, 11});
        break;
    case ShipClass::QuickLimeShip:
        clear(slots, {6, 11});
        break;
    case ShipClass::FireRammer:
        clear(slots, {2, 3, 4, 5, 8, 10, 11});
        break;
    case ShipClass::ShipOfTheDead:
        clear(slots, {2, 3, 6, 8, 10, 11});
        break;
    default:
        break;
    }
}

// The order of the tests decides the page: an object being sold shows nothing, one under
// construction shows at most its progress, and only then do ships and finished buildings get their
// usual buttons.
void main_page(const Scene& scene, const Object& object, CommandSlots& slots) {
    if (scene.economy.selling.contains(object.id)) return;
    const auto building = building_of(object);
    for (const Construction& construction : scene.economy.constructions) {
        if (construction.site != object.id) continue;
        std::optional<std::size_t> slot;
        if (building == town_type) slot = 4;
        if (building == dock_type) slot = 11;
        // A site that is neither a town nor a dock ends here with an empty page, so its normal
        // buttons cannot appear before the work is finished.
        if (!slot) return;
        CommandSlot& s = slots[*slot];
        s = ready_slot(*slot == 4 ? 58 : 59, true);
        s.state = SlotState::InProgress;
        // Zero frames would divide by zero, so that case counts as no progress. Otherwise frame 30
        // of 120 gives 0.25, and a frame past the end is held at 1.
        s.progress = construction.frames == 0
                         ? 0.0F
                         : std::min(1.0F, static_cast<float>(construction.frame) /
                                              static_cast<float>(construction.frames));
        return;
    }
    if (is_ship(object)) {
        ship_main_page(scene, object, slots);
        return;
    }
    if (!building) return;
    switch (*building) {
    case settlement_type:
    case town_type:
        settlement_slots(scene, object, slots);
        break;
    case workshop_type:
        workshop_slots(scene, object, slots);
        break;
    case smithy_type:
        smithy_slots(scene, object, slots);
        break;
    case 58:
    case dock_type:
        yard_slots(scene, object, slots);
        break;
    case 60:
        school_slots(scene, object, slots);
        break;
    case sea_temple_type:
    case 62:
        temple_slots(scene, object, slots);
        break;
    case 52:
    case 53:
    case 54:
        fort_slots(scene, object, slots);
        break;
    default:
        break;
    }
}

// Packs the permitted buildings from slot 0 without gaps, so a button's position depends on how
// many rows before it were skipped. The ten rows can reach slot 9 at most, which keeps slot 11
// free for the cancel button.
void structures_page(const Scene& scene, const Object& object, CommandSlots& slots) {
    const auto building = building_of(object);
    if (building != settlement_type && building != town_type) return;
    struct Candidate {
        std::uint8_t id;
        std::uint32_t permit;
    };
    constexpr std::array<Candidate, 10> candidates{{
        {26, 0},
        {23, 73},
        {24, 1},
        {25, 74},
        {28, 2},
        {27, 3},
        {29, 4},
        {30, 5},
        {31, 6},
        {32, 7},
    }};
    std::size_t next = 0;
    for (const Candidate& candidate : candidates) {
        if (!permitted(scene, candidate.permit)) continue;
        // The result is used without a test, so a row added to the table needs an id that
        // build_button_kind knows.
        const std::uint32_t type = *build_button_kind(candidate.id);
        CommandSlot slot = ready_slot(candidate.id, false);
        if (type >= 52 && type <= 54) {
            // Type 54 is offered by a town only, while a settlement may still offer types 52 and
            // 53.
            if (type == 54 && building != town_type) continue;
            const auto arming = fort_arming(scene, true, object.id, type);
            // Forts take their price from the arming offer instead of the building table. With no
            // arming to offer, the button is left out and the next candidate takes its slot.
            if (!arming) continue;
            slot.amber = arming->offer.amber;
            slot.fish = arming->offer.fish;
            // Money alone is not enough: a fort type that settlement_fort_counts already reports
            // for this settlement stays visible but disabled.
            slot.enabled = !settlement_fort_counts(scene, object.id, type) &&
                           affordable(scene, slot.amber, slot.fish);
        } else {
            slot.amber = building_price(type);
            slot.enabled = affordable(scene, slot.amber, 0);
        }
        slots[next++] = slot;
    }
    slots[11] = ready_slot(16, true);
    // The flag keeps the price pass away from this button and makes it answer to Escape in the
    // hotkey code.
    slots[11].cancel = true;
}

void wind_page(const Scene& scene, const Object& object, CommandSlots& slots) {
    if (building_of(object) != sea_temple_type) return;
    const bool enabled = affordable(scene, 400, 100);
    // The nine directions form a three by three block in a panel four slots wide, so slots 3, 7
    // and 11 stay empty.
    constexpr std::array<std::pair<std::size_t, std::uint8_t>, 9> compass{{
        {0, 91},
        {1, 90},
        {2, 89},
        {4, 92},
        {5, 87},
        {6, 88},
        {8, 93},
        {9, 94},
        {10, 95},
    }};
    // Button 87, in the middle at slot 5, stays enabled without the 400 amber and 100 fish that
    // the other eight require.
    for (const auto& [slot, id] : compass)
        slots[slot] = ready_slot(id, id == 87 || enabled);
}

// Each row is one value of r and the columns are rate, arms and reach. A cell is shown in
// progress, open for purchase, or left empty when its research is neither running nor open.
void weapon_research_page(const Scene& scene, const Object& object, CommandSlots& slots) {
    if (building_of(object) != workshop_type) return;
    const auto study = production_progress(scene, object.id);
    for (std::uint8_t r = 0; r < 3; ++r) {
        const std::array<UpgradeKind, 3> cells{
            UpgradeKind{UpgradeKind::Rate{r}},
            UpgradeKind{UpgradeKind::Arms{r}},
            UpgradeKind{UpgradeKind::Reach{r}},
        };
        for (std::size_t c = 0; c < cells.size(); ++c) {
            const UpgradeKind& kind = cells[c];
            const ResearchOpen open = research_open(scene, kind);
            // Rows are four slots apart although only three cells are used: r = 2 and c = 1 gives
            // slot 9, and the fourth column stays empty.
            CommandSlot& slot = slots[4u * r + c];
            const std::uint8_t id = research_code(kind, r);
            if (study && study->kind == kind) {
                slot = ready_slot(id, true);
                slot.state = SlotState::InProgress;
                slot.progress = progress_share(study->fraction, 1.0F);
            } else if (open.open) {
                const std::uint32_t price = upgrade_price(kind, open.level);
                // Any study running in this workshop disables the other cells, even when the money
                // is there, so only one can be started at a time.
                slot = ready_slot(id, !study && affordable(scene, price, 0));
            }
        }
    }
}

void behaviour_page(const Scene& scene, const Object& object, CommandSlots& slots) {
    if (!is_ship(object)) return;
    const Ship& ship = *object.ship;
    const bool a = (bits_of(scene, object) & 0xFFFU) != 0;
    // A mark shows only while the ship can take commands, so a ship with none of the low bits set
    // shows its settings as off.
    const auto mark = [&](bool flag) { return static_cast<std::uint8_t>(a && flag ? 1 : 0); };
    const auto ship_class = static_cast<ShipClass>(std::min<std::uint32_t>(ship.kind, 12));
    slots[0] = ready_slot(111, a);
    slots[0].mark = mark(ship.behaviour.guard);
    slots[1] = ready_slot(121, a);
    slots[1].mark = mark(ship.behaviour.ram);
    slots[2] = ready_slot(120, a);
    slots[2].mark = mark(ship.behaviour.board);
    slots[4] = ready_slot(109, a);
    // This button depends on the guard setting: with guard off it is disabled and its mark is 0,
    // even if aggressor is still set on the ship.
    const bool answers = ship.behaviour.guard && a && ship_class != ShipClass::FireRammer;
    slots[5] = ready_slot(114, answers);
    slots[5].mark = static_cast<std::uint8_t>(answers && ship.behaviour.aggressor ? 1 : 0);
    slots[6] = ready_slot(118, a);
    slots[8] = ready_slot(110, a);
    slots[9] = ready_slot(116, a);
    slots[10] = ready_slot(117, a);
    // These removals follow the filling above, since the slots were written for every class alike.
    if (ship_class == ShipClass::FireShip) clear(slots, {2});
    if (ship_class == ShipClass::FireRammer) clear(slots, {0, 2});
    if (ship_class == ShipClass::ShipOfTheDead) clear(slots, {1});
}

void gathering_page(const Scene& scene, const Object& object, CommandSlots& slots) {
    if (!is_ship(object)) return;
    const bool enabled = (bits_of(scene, object) & 0x100U) != 0;
    slots[0] = ready_slot(122, enabled);
    slots[1] = ready_slot(123, enabled);
    slots[2] = ready_slot(124, enabled);
}

void found_page(const Scene& scene, const Object& object, CommandSlots& slots) {
    if (!is_ship(object)) return;
    const bool enabled = (bits_of(scene, object) & 0x1U) != 0;
    slots[0] = ready_slot(22, enabled);
    // Slots here are fixed, unlike on the structures page: a building without a permit leaves a
    // gap and the later ones do not move up.
    if (permitted(scene, 73)) slots[1] = ready_slot(23, enabled);
    if (permitted(scene, 1)) slots[2] = ready_slot(24, enabled);
    if (permitted(scene, 74)) slots[3] = ready_slot(25, enabled);
}

// The price a button shows when its builder left it none.
void fill_price(const Scene& scene, CommandSlot& slot) {
    const std::uint8_t id = slot.id;
    if (const auto type = build_button_kind(id)) {
        slot.amber = building_price(*type);
    } else if (id >= 45 && id <= 53) {
        slot.amber = item_amber(id - 45u);
        slot.fish = item_fish(id - 45u);
    } else if (const auto spell = spell_of_code(id)) {
        const SpellPrice& price = spell_prices[static_cast<std::size_t>(*spell)];
        slot.amber = price.amber;
        slot.fish = price.fish;
    } else if (const auto research = research_of_code(id)) {
        const ResearchOpen open = research_open(scene, research->kind);
        // Research that is not open has no level to buy, so the price of level 0 stands in for it.
        slot.amber = upgrade_price(research->kind, open.open ? open.level : 0);
    } else if (id == 84) {
        slot.amber = 1000;
    }
}

} // namespace

// Prices stay at 0 here, which is how the later pass recognises a button whose price still has to
// be looked up.
CommandSlot ready_slot(std::uint8_t id, bool enabled) {
    CommandSlot slot;
    slot.state = SlotState::Ready;
    slot.id = id;
    slot.enabled = enabled;
    return slot;
}

// The test for a human comes first, so human_side is not asked for when the scene has none.
// Without a human nothing is affordable, even at a price of 0.
bool affordable(const Scene& scene, std::uint32_t amber, std::uint32_t fish) {
    return scene.has_human() && purse_holds(scene, scene.human_side(), amber, fish);
}

std::uint32_t hull_share(const Combatant& combat) {
    // A maximum below 1 counts as 1, which avoids dividing by zero. A hull of 45 out of 60 gives
    // 75, and the clamp keeps negative or excess hulls within 0 to 100.
    const float percent = combat.hull / std::max(combat.max_hull, 1.0F) * 100.0F;
    return saturating_cast<std::uint32_t>(std::clamp(percent, 0.0F, 100.0F));
}

// Returns a share from 0 to 1 for any input. A duration of 0 counts as finished, while a NaN
// input, or infinity over infinity, counts as not started. 3 out of 4 gives 0.75, and a negative
// share becomes 0.
float progress_share(float elapsed, float duration) {
    if (std::isnan(elapsed) || std::isnan(duration)) return 0.0F;
    if (duration == 0.0F) return 1.0F;
    const float share = elapsed / duration;
    if (std::isnan(share)) return 0.0F;
    return std::clamp(share, 0.0F, 1.0F);
}

CommandSlots command_slots(const Scene& scene, const Object& object, std::uint8_t page) {
    CommandSlots slots{};
    if (!scene.is_human(object.owner)) return slots;
    switch (static_cast<PanelPage>(page)) {
    case PanelPage::Main:
        main_page(scene, object, slots);
        break;
    case PanelPage::Structures:
        structures_page(scene, object, slots);
        break;
    case PanelPage::Wind:
        wind_page(scene, object, slots);
        break;
    case PanelPage::WeaponResearch:
        weapon_research_page(scene, object, slots);
        break;
    case PanelPage::Behaviour:
        behaviour_page(scene, object, slots);
        break;
    case PanelPage::GatheringZones:
        gathering_page(scene, object, slots);
        break;
    case PanelPage::Found:
        found_page(scene, object, slots);
        break;
    default:
        break;
    }
    // Page 6 is the found page, the only one where a ship's buttons get a price. On its other
    // pages a spell button from a carried treasure therefore shows none. A price already set by
    // the page is kept.
    if (page == 6 || !is_ship(object)) {
        for (CommandSlot& slot : slots)
            if (slot.state != SlotState::Empty && slot.amber == 0 && slot.fish == 0 && !slot.cancel)
                fill_price(scene, slot);
    }
    const auto building = building_of(object);
    const bool limed_kind = building == settlement_type || building == town_type ||
                            building == workshop_type || building == smithy_type;
    // Runs after everything else so that it overrides every enabled flag the page set, the cancel
    // button's included. The buttons stay visible with their prices and progress.
    if (limed_kind && object.combat && object.combat->lime > 0.0F)
        for (CommandSlot& slot : slots)
            if (slot.state != SlotState::Empty) slot.enabled = false;
    return slots;
}

} // namespace saltmarch
