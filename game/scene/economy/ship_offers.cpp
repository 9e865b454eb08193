/*
 * Decides whether a side may build a ship class and what a ship would cost at a given yard.
 * class_check runs the conditions in a fixed order and names the first that fails; class_refusal
 * turns that into text for the player, while ship_class_open wants only yes or no. The price is
 * tested after the class, against the side's purse. ship_offer is separate: it gathers price,
 * stock and fittings for a yard and can work out the arming, but does not ask whether the class is
 * permitted.
 */
#include "game/scene/economy/ship_offers.hpp"

#include "game/scene/building_type.hpp"
#include "game/scene/buildings.hpp"
#include "game/scene/economy/settlements.hpp"
#include "game/scene/economy/stock.hpp"
#include "game/scene/economy/tables.hpp"
#include "game/scene/economy/training.hpp"
#include "game/scene/purse.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/ship_class.hpp"

#include <fmt/format.h>

namespace saltmarch {

namespace {

// A class number from the network beyond the table.
constexpr std::string_view unknown_class = "No such ship class";

// Permits bind only human sides, and class c has permit 38 + c, so class 3 needs permit 41.
bool permits_class(const Scene& scene, std::optional<Side> side, std::uint32_t c) {
    return !scene.is_human(side) || permitted(scene, 38 + c);
}

// Classes 0 to 7 need no special study; class 8 reads slot 0, class 9 slot 1. The class must
// already be known to lie within the table.
bool special_studied(const Scene& scene, std::optional<Side> side, std::uint32_t c) {
    return c < 8 || research_levels_of(scene, side).special[c - 8] >= 1;
}

// A settlement and a yard are needed for every class; the bits in `needs` add to these.
bool buildings_suffice(const HeldBuildings& held, std::uint32_t c) {
    std::uint8_t needs = ship_classes[c].needs;
    return held.settlement && held.yard && (!(needs & need_town) || held.town) &&
           (!(needs & need_workshop) || held.workshop) && (!(needs & need_smithy) || held.smithy);
}

bool buildings_met(const Scene& scene, std::optional<Side> side, std::uint32_t c) {
    return buildings_suffice(held_buildings(scene, side), c);
}

// The first check of a class that fails, if any.
enum class ClassCheck { Passed, Unknown, NotYet, NoArmour, NoRams, NotStudied, FewBuildings };

// The checks of a class in their order; held() reads the buildings, last
// and only when every other check passed.
template <typename Held>
ClassCheck class_check(const Scene& scene, std::optional<Side> side, std::uint32_t ship_class,
                       Held held) {
    // Comes first because the later checks use the class as an index.
    if (ship_class >= ship_classes.size()) return ClassCheck::Unknown;
    if (!permits_class(scene, side, ship_class)) return ClassCheck::NotYet;
    Levels levels = research_levels_of(scene, side);
    if (ship_class == 3 && levels.armour < 1) return ClassCheck::NoArmour;
    if (ship_class == 5 && levels.ram < 1) return ClassCheck::NoRams;
    if (!special_studied(scene, side, ship_class)) return ClassCheck::NotStudied;
    if (!buildings_suffice(held(), ship_class)) return ClassCheck::FewBuildings;
    return ClassCheck::Passed;
}

template <typename Held>
Refusal class_refusal(const Scene& scene, std::optional<Side> side, std::uint32_t ship_class,
                      Held held) {
    const ClassCheck check = class_check(scene, side, ship_class, held);
    if (check == ClassCheck::Passed) return std::nullopt;
    // Answered before the name is read, as an unknown class has no row in the table.
    if (check == ClassCheck::Unknown) return refuse(unknown_class);
    std::string_view name = ship_class_table[ship_class].name;
    switch (check) {
    case ClassCheck::NotYet:
        return fmt::format("{} cannot be built yet", name);
    case ClassCheck::NoArmour:
        return fmt::format("{} needs {} studied at the sage school", name, "armour");
    case ClassCheck::NoRams:
        return fmt::format("{} needs {} studied at the sage school", name, "rams");
    case ClassCheck::NotStudied:
        return fmt::format("{} must be studied at the sage school first", name);
    default:
        return fmt::format("{} needs more buildings", name);
    }
}

} // namespace

// Only finished buildings count, and a lone Town sets both `settlement` and `town`. Asking for no
// side gives nothing, since ownerless buildings are passed over.
HeldBuildings held_buildings(const Scene& scene, std::optional<Side> side) {
    HeldBuildings held;
    // The buildings in list order, from the list's kept places: the other
    // objects, most of the list, are not read.
    for (const std::size_t at : scene.objects.kind_places<ObjectKind::Building>()) {
        const Object& o = scene.objects[at];
        const auto& building = std::get<ObjectKind::Building>(o.kind.value);
        const std::uint32_t type = building.type;
        if (!is_settlement_building(type) || !o.owner || o.owner != side) continue;
        // A building of kinds already held adds nothing, so whether it is
        // finished need not be asked; once every kind is held the walk ends.
        const bool adds = (!held.settlement && is_settlement(type)) ||
                          (!held.town && is_type(type, BuildingType::Town)) ||
                          (!held.yard && is_yard(type)) ||
                          (!held.workshop && is_type(type, BuildingType::Workshop)) ||
                          (!held.smithy && is_type(type, BuildingType::Smithy));
        if (!adds || under_construction(scene, o.id)) continue;
        held.settlement = held.settlement || is_settlement(type);
        held.town = held.town || is_type(type, BuildingType::Town);
        held.yard = held.yard || is_yard(type);
        held.workshop = held.workshop || is_type(type, BuildingType::Workshop);
        held.smithy = held.smithy || is_type(type, BuildingType::Smithy);
        if (held.settlement && held.town && held.yard && held.workshop && held.smithy) break;
    }
    return held;
}

Refusal check_ship_class(const Scene& scene, std::optional<Side> side, std::uint32_t ship_class) {
    return class_refusal(scene, side, ship_class, [&] { return held_buildings(scene, side); });
}

// `held` keeps the buildings between calls, so asking about many classes walks them at most once,
// and not at all if earlier checks fail. The caller must keep one for each side and empty it when
// that side's buildings change.
bool ship_class_open(const Scene& scene, std::optional<Side> side, std::uint32_t ship_class,
                     std::optional<HeldBuildings>& held) {
    return class_check(scene, side, ship_class, [&]() -> const HeldBuildings& {
               if (!held) held = held_buildings(scene, side);
               return *held;
           }) == ClassCheck::Passed;
}

Refusal check_ship_affordable(const Scene& scene, std::optional<Side> side,
                              std::uint32_t ship_class) {
    if (Refusal r = check_ship_class(scene, side, ship_class)) return r;
    // Safe to index only after the class check above. The table gives fish in hundreds, so an
    // entry of 5 asks for 500; amber is taken as it stands.
    const ShipClassFacts& facts = ship_class_table[ship_class];
    if (!purse_holds(scene, side, facts.amber, facts.fish * 100))
        return fmt::format("Not enough resources: {} amber and {} fish needed", facts.amber,
                           facts.fish * 100);
    return std::nullopt;
}

Refusal human_ship_affordable(const Scene& scene, std::uint32_t ship_class) {
    if (!scene.has_human()) return refuse("No player");
    return check_ship_affordable(scene, scene.human_side(), ship_class);
}

bool human_ship_class_open(const Scene& scene, std::uint32_t ship_class) {
    if (!scene.has_human()) return false;
    Side side = scene.human_side();
    // No refusal means the class is open. A refusal may come from the purse alone, so the
    // conditions below are asked again without the price, and a class the player cannot yet pay
    // for still shows as open. Armour and ram levels are not part of this second look.
    if (!check_ship_affordable(scene, side, ship_class)) return true;
    if (ship_class >= ship_classes.size()) return false;
    return permits_class(scene, side, ship_class) && special_studied(scene, side, ship_class) &&
           buildings_met(scene, side, ship_class);
}

// A making_check of 0 means nothing stands in the way. Without a settlement or an owner there is
// nowhere to make the part, so the answer is no.
bool offer_can_make(std::optional<ObjectId> settlement, std::optional<Side> owner,
                    const Scene& scene, std::uint32_t kind, std::uint32_t value) {
    if (!settlement || !owner) return false;
    MakingWhat what = kind == 0   ? MakingWhat::Item
                      : kind == 1 ? MakingWhat::Armour
                                  : MakingWhat::Ram;
    return making_check(scene, *settlement, owner, what, value) == 0;
}

// An unknown class gives an empty offer. A yard that is missing, ownerless or served by no
// settlement still gives the price, but with stock and fittings left empty.
ShipOffer ship_offer(const Scene& scene, ObjectId yard, std::uint32_t ship_class,
                     bool with_arming) {
    ShipOffer offer;
    if (ship_class >= ship_classes.size()) return offer;
    const ShipClassRow& row = ship_classes[ship_class];
    const ShipClassFacts& facts = ship_class_table[ship_class];
    offer.amber = facts.amber;
    offer.fish = facts.fish * 100;
    const Object* y = object_by_id(scene.objects, yard);
    std::optional<Side> owner = y ? y->owner : std::nullopt;
    if (owner) offer.settlement = serving_settlement(scene, yard);
    if (offer.settlement) {
        offer.stock = settlement_stock(scene, *offer.settlement);
        offer.fittings = fittings_of(scene, *offer.settlement);
    }
    // Without arming, the counts are simply what lies in stock, and the price stays that of the
    // bare ship.
    if (!with_arming) {
        for (std::size_t i = 0; i < offer.stock.size(); ++i)
            offer.counts[i] = static_cast<std::uint32_t>(offer.stock[i].size());
        return offer;
    }
    std::optional<ObjectId> settlement = offer.settlement;
    CanHave can_have = [&scene, settlement, owner](std::uint32_t kind, std::uint32_t value) {
        return offer_can_make(settlement, owner, scene, kind, value);
    };
    // Stock and fittings are moved in, so the offer's own are not to be read until the result's
    // are put back below. The lambda holds copies of settlement and owner and so does not depend
    // on the offer.
    ArmingResult r =
        take_arming(std::move(offer.stock), std::move(offer.fittings), can_have,
                    {row.required, row.alternatives, facts.arms_places, row.armour, row.ram});
    offer.arming = std::move(r.arming);
    offer.stock = std::move(r.stock);
    offer.fittings = std::move(r.fittings);
    offer.counts = r.counts;
    // What the arming costs comes on top of the table price set above.
    offer.amber += r.amber;
    offer.fish += r.fish;
    return offer;
}

} // namespace saltmarch
