/*
 * Answers one agenda request by testing whether it can be met now and, if so, queuing an order in
 * the outbox. economy_request_order picks a handler by the kind of operation. A handler first
 * deals with a request already under way, by looking at the scene for the result, and otherwise
 * runs its tests and queues. The purse is read but never charged here. Most site tests rest on
 * near_buildings, which sees finished buildings of the side alone.
 */
#include "game/scene/economy/requests.hpp"

#include "game/scene/building_type.hpp"
#include "game/scene/buildings.hpp"
#include "game/scene/economy/building_planner.hpp"
#include "game/scene/economy/repair_orders.hpp"
#include "game/scene/economy/research.hpp"
#include "game/scene/economy/settlements.hpp"
#include "game/scene/economy/ship_offers.hpp"
#include "game/scene/economy/tables.hpp"
#include "game/scene/economy/yard.hpp"
#include "game/scene/purse.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/ship_class.hpp"

#include <algorithm>
#include <cstdlib>
#include <variant>

namespace saltmarch {

namespace {

constexpr std::uint32_t no_such_code = 0xFFFFFFFFU;

// A site that is not building-like has its cell worked out from its position.
Cell site_cell(const Object& object) {
    if (is_building_like(object)) return object.cell;
    return position_cell(object);
}

bool near_cells(Cell a, Cell b) {
    // The cells within 4 on both axes form a 9 by 9 square: a centre at 20 takes in 16 to 24. The
    // subtraction is in 64 bits so that cells far apart can't overflow.
    return std::llabs(std::int64_t{a.x} - b.x) <= 4 && std::llabs(std::int64_t{a.y} - b.y) <= 4;
}

// The side's finished Buildings of the type near the site, in list order.
std::vector<const Object*> near_buildings(const Scene& scene, ObjectId site, Side side,
                                          std::uint32_t type) {
    // The pointers lead into scene.objects and hold until that list changes. Callers here queue
    // orders in the outbox instead of changing objects, so they may keep them for the length of a
    // request. A site that no longer exists gives an empty list.
    std::vector<const Object*> out;
    const Object* place = object_by_id(scene.objects, site);
    if (place == nullptr) return out;
    Cell centre = site_cell(*place);
    // Only Buildings have a building type: the list's kept places of the
    // kind leave the other objects' lines unread.
    for (const std::size_t at : scene.objects.kind_places<ObjectKind::Building>()) {
        const Object& o = scene.objects[at];
        if (!is_building_of(o, type) || o.owner != std::optional<Side>{side}) continue;
        if (under_construction(scene, o.id) || !near_cells(o.cell, centre)) continue;
        out.push_back(&o);
    }
    return out;
}

// The item a study code names.
std::optional<UpgradeKind> study_item(std::uint32_t code) {
    using K = UpgradeKind;
    auto item = [](std::uint32_t i) { return static_cast<std::uint8_t>(i); };
    switch (code) {
    case 1:
        return K{K::Weapons{}};
    case 2:
        return K{K::Ram{}};
    case 3:
        return K{K::Armour{}};
    case 17:
        return K{K::Speed{}};
    case 18:
        return K{K::Reach{0}};
    case 19:
        return K{K::Arms{0}};
    case 20:
        return K{K::Rate{0}};
    case 21:
        return K{K::Reach{1}};
    case 22:
        return K{K::Arms{1}};
    case 23:
        return K{K::Rate{1}};
    case 24:
        return K{K::Reach{2}};
    case 25:
        return K{K::Arms{2}};
    case 26:
        return K{K::Rate{2}};
    default:
        break;
    }
    // The range's first code is item 0, so 28 is RamKind 1 and 37 is Special 2.
    if (code >= 27 && code <= 29) return K{K::RamKind{item(code - 27)}};
    if (code >= 30 && code <= 32) return K{K::ArmourKind{item(code - 30)}};
    if (code >= 35 && code <= 38) return K{K::Special{item(code - 35)}};
    return std::nullopt;
}

std::uint32_t highest_level(const UpgradeKind& kind) {
    if (std::holds_alternative<UpgradeKind::Weapons>(kind.value) ||
        std::holds_alternative<UpgradeKind::Special>(kind.value))
        return 1;
    // A Rate item's index is also its highest level. Rate 0 therefore has nothing to study, and
    // study_request answers Done for it at once; Rate 2 can reach level 2. The limits have to
    // match last_level in research.cpp.
    if (const auto* rate = std::get_if<UpgradeKind::Rate>(&kind.value)) return rate->item;
    return 2;
}

// The same research item: the same kind, and for the grouped kinds (but the
// armour and ram kinds, which any index matches) the same index.
bool same_item(const UpgradeKind& a, const UpgradeKind& b, bool any_index_of_fittings) {
    if (a.value.index() != b.value.index()) return false;
    std::uint32_t number = upgrade_kind_number(a);
    if (number < 4) return true;
    if (any_index_of_fittings && number >= 8) return true;
    return upgrade_index(a) == upgrade_index(b);
}

// A building that is gone belongs to nobody, so a study still listed under it holds up no side.
bool owned_by(const Scene& scene, ObjectId id, Side side) {
    const Object* o = object_by_id(scene.objects, id);
    return o != nullptr && o->owner == std::optional<Side>{side};
}

// Must give the same types as study_building_type in research.cpp, or a site found here would be
// of a type that order_research refuses for the same item.
std::uint32_t study_building_of(const UpgradeKind& kind) {
    if (std::holds_alternative<UpgradeKind::Arms>(kind.value) ||
        std::holds_alternative<UpgradeKind::Rate>(kind.value) ||
        std::holds_alternative<UpgradeKind::Reach>(kind.value))
        return 55;
    if (std::holds_alternative<UpgradeKind::ArmourKind>(kind.value) ||
        std::holds_alternative<UpgradeKind::RamKind>(kind.value))
        return 56;
    return 60;
}

RequestResult ship_request(Scene& scene, ObjectId site, Side side, const OrderStep& request,
                           std::uint8_t ship_class) {
    if (request.state == JobState::UnderWay) return {RequestCode::Done};
    std::optional<HeldBuildings> held;
    if (!ship_class_open(scene, side, ship_class, held)) return {RequestCode::NotAllowed};
    if (under_construction(scene, site)) return {RequestCode::NoBerth};
    // A free request skips the purse. Otherwise the table's fish is multiplied by 100 before it is
    // compared, so a price of 3 asks for 300.
    if (!request.free) {
        const ShipClassFacts& facts = class_facts(ship_class);
        if (!purse_holds(scene, side, facts.amber, facts.fish * 100)) return {RequestCode::TooPoor};
    }
    // Nothing below changes an object, so the yards and the ships in front
    // of them are read in one walk, into room kept from one request to the
    // next.
    thread_local YardSiteView view;
    view_yard_site(scene, site, side, view);
    bool any_taken = false;
    // The first yard with state 0 gets the order and ends the walk. A state of -1 is remembered,
    // so that NoBerth is answered if any yard gave it; with no yards, or with other states alone,
    // the answer is NotNow.
    for (ObjectId yard : view.yards) {
        std::optional<std::size_t> index = find_object(scene.objects, yard);
        if (!index) continue;
        std::int32_t state = yard_launch_state(scene, *index, true, ship_class, view);
        if (state == 0) {
            scene.orders.outbox.push_back(
                Order{Order::YardShip{yard, ship_class, !request.free, true}});
            return {RequestCode::ShipOrdered, yard, 0};
        }
        any_taken = any_taken || state == -1;
    }
    return {any_taken ? RequestCode::NoBerth : RequestCode::NotNow};
}

RequestResult upgrade_request(Scene& scene, ObjectId site, Side side, const OrderStep& request,
                              std::uint32_t value) {
    const Object* place = object_by_id(scene.objects, site);
    // Value 50 raises the site itself to a Town. Any other value turns a Shipyard (58) near the
    // site into a Dock (59).
    if (value == 50) {
        if (request.state == JobState::UnderWay) {
            if (place == nullptr) return {RequestCode::Invalid};
            return {is_building_of(*place, BuildingType::Town) && !under_construction(scene, site)
                        ? RequestCode::Done
                        : RequestCode::NotNow};
        }
        if (place != nullptr && is_building_of(*place, BuildingType::Town) && request.once)
            return {RequestCode::Done};
        if (purse_of(scene, side).amber < 500) return {RequestCode::TooPoor};
        scene.orders.outbox.push_back(Order{Order::Upgrade{site}});
        return {RequestCode::Queued};
    }
    std::vector<const Object*> yards = near_buildings(scene, site, side, 58);
    if (request.state == JobState::UnderWay) {
        // The yard ordered is a Dock now, or still a Shipyard going up.
        std::vector<const Object*> docks = near_buildings(scene, site, side, 59);
        if (!docks.empty()) return {RequestCode::Done};
        if (yards.empty()) return {RequestCode::Invalid};
        return {RequestCode::NotNow};
    }
    // A finished Dock nearby settles a request made once. Without that flag, the first Shipyard in
    // list order is upgraded even if a Dock stands beside it.
    if (!near_buildings(scene, site, side, 59).empty() && request.once) return {RequestCode::Done};
    if (yards.empty()) return {RequestCode::NotNow};
    if (purse_of(scene, side).amber < 600) return {RequestCode::TooPoor};
    scene.orders.outbox.push_back(Order{Order::Upgrade{yards.front()->id}});
    return {RequestCode::Queued};
}

RequestResult temple_request(Scene& scene, ObjectId site, Side side, const Magic* magic,
                             const OrderStep& request, TempleKind temple) {
    // Picks the temple's slot in both learning and known: 0 for Sea, 1 for the other kind.
    std::size_t t = temple == TempleKind::Sea ? 0 : 1;
    // Done here means that nothing is being learned in that slot any more, which also covers a
    // side without magic.
    if (request.state == JobState::UnderWay)
        return {magic != nullptr && magic->learning[t] ? RequestCode::NotNow : RequestCode::Done};
    if (magic == nullptr) return {RequestCode::Invalid};
    // Six known is the end. This comes before the temple and amber tests, so a side that knows
    // them all gets Done even with no temple or money left.
    if (magic->known[t] > 5) return {RequestCode::Done};
    if (!building_near(scene, site, side, temple == TempleKind::Sea ? 61 : 62))
        return {RequestCode::NotNow};
    if (purse_of(scene, side).amber < 1000) return {RequestCode::TooPoor};
    scene.orders.outbox.push_back(Order{Order::TownLearn{site, side, temple}});
    return {RequestCode::Queued};
}

RequestResult study_request(Scene& scene, ObjectId site, Side side, const Magic* magic,
                            const OrderStep& request, std::uint32_t code) {
    if (code == 33) return temple_request(scene, site, side, magic, request, TempleKind::Sea);
    if (code == 34) return temple_request(scene, site, side, magic, request, TempleKind::War);
    std::optional<UpgradeKind> kind = study_item(code);
    if (!kind) return {RequestCode::Invalid};
    std::uint32_t level = level_of(research_levels_of(scene, side), *kind);
    if (request.state == JobState::UnderWay) {
        // The request stays under way while a building of the side has this very item in the
        // research list. Once the entry is gone the answer is Done; the level itself isn't
        // compared.
        for (const auto& [at, running, next, elapsed] : scene.economy.research)
            if (same_item(running, *kind, false) && owned_by(scene, at, side))
                return {RequestCode::NotNow};
        return {RequestCode::Done};
    }
    // The tests run from final to passing reasons: a finished item is Done whatever the purse
    // holds, and a lack of amber is reported before a busy or absent building.
    if (level >= highest_level(*kind)) return {RequestCode::Done};
    if (purse_of(scene, side).amber < upgrade_price(*kind, level)) return {RequestCode::TooPoor};
    if (!study_site_for(scene, site, side, *kind, level)) return {RequestCode::NotNow};
    scene.orders.outbox.push_back(Order{Order::TownStudy{site, side, *kind}});
    return {RequestCode::Queued};
}

RequestResult repair_request(Scene& scene, ObjectId site, Side side, const OrderStep& request) {
    if (request.state == JobState::UnderWay) {
        // While a repair is under way, before holds the id of the building being mended. A value
        // too big for 32 bits is capped instead of cut, since cutting would turn 0x100000005 into
        // 5 and name another building.
        const ObjectId target{
            static_cast<std::uint32_t>(std::min<std::uint64_t>(request.before, no_such_code))};
        const Object* o = object_by_id(scene.objects, target);
        if (o == nullptr) return {RequestCode::Invalid};
        // A building with a full hull, or with no combat part to mend, is finished, and a Halt
        // order goes out for it.
        if (!o->combat || o->combat->hull >= o->combat->max_hull) {
            scene.orders.outbox.push_back(Order{Order::Halt{target}});
            return {RequestCode::Done};
        }
        return {RequestCode::TooPoor};
    }
    // Kept from one ask to the next; nothing below asks for the list again.
    thread_local std::vector<ObjectId> candidates;
    mend_candidates(scene, side, candidates);
    // The candidates come from the whole side, so building_repair_bar is what narrows them to this
    // settlement's reach. The first one it lets through is mended, and its id goes back in the
    // answer's number.
    for (ObjectId candidate : candidates) {
        if (building_repair_bar(scene, site, candidate)) continue;
        scene.orders.outbox.push_back(Order{Order::TownMend{site, candidate}});
        return {RequestCode::Queued, no_object, candidate.value};
    }
    return {RequestCode::NotNow};
}

RequestResult build_request(Scene& scene, ObjectId site, Side side, const OrderStep& request,
                            std::uint32_t type) {
    auto count = static_cast<std::uint32_t>(near_buildings(scene, site, side, type).size());
    // A Dock is an upgraded Shipyard, so it still counts as one; otherwise an upgrade would make
    // the count fall. One Shipyard and one Dock give 2.
    if (is_type(type, BuildingType::Shipyard))
        count += static_cast<std::uint32_t>(near_buildings(scene, site, side, 59).size());
    // before is compared as an earlier count: 2 before and 3 now is Done. A building still going
    // up isn't in the count, so the answer stays NotNow until it is finished.
    if (request.state == JobState::UnderWay)
        return {request.before < count ? RequestCode::Done : RequestCode::NotNow, no_object, count};
    if (count > 0 && request.once) return {RequestCode::Done, no_object, count};
    // These kinds need a Town as the site, and a smaller settlement gets NotNow since it may
    // become one later.
    if (is_type(type, BuildingType::BigFortress) || is_type(type, BuildingType::SageSchool) ||
        is_temple(type)) {
        const Object* place = object_by_id(scene.objects, site);
        if (place == nullptr || !is_building_of(*place, BuildingType::Town))
            return {RequestCode::NotNow, no_object, count};
    }
    if (purse_of(scene, side).amber < building_price(type))
        return {RequestCode::TooPoor, no_object, count};
    // A place is looked for last, after the count, the site and the purse have passed.
    auto planned = plan_building(scene, site, type);
    if (!planned) return {RequestCode::NotNow, no_object, count};
    // An inland kind has no facing (255); its order goes without one, so the
    // site rules test it as they test a player's and give it facing 0.
    std::optional<std::uint32_t> facing;
    if (planned->facing != 255) facing = planned->facing;
    scene.orders.outbox.push_back(
        Order{Order::PlaceBuilding{site, type, planned->x, planned->y, facing}});
    return {RequestCode::Queued, no_object, count};
}

} // namespace

RequestResult economy_request_order(Scene& scene, ObjectId site, Side side, const Magic* magic,
                                    const OrderStep& request) {
    // The branch is chosen at compile time for each alternative of the operation. One without a
    // handler asks nothing of the economy and is Done.
    return std::visit(
        [&](const auto& op) -> RequestResult {
            using T = std::decay_t<decltype(op)>;
            if constexpr (std::is_same_v<T, PartOp::Ship>)
                return ship_request(scene, site, side, request, op.ship_class);
            else if constexpr (std::is_same_v<T, PartOp::Upgrade>)
                return upgrade_request(scene, site, side, request, op.building);
            else if constexpr (std::is_same_v<T, PartOp::Study>)
                return study_request(scene, site, side, magic, request, op.code);
            else if constexpr (std::is_same_v<T, PartOp::Repair>)
                return repair_request(scene, site, side, request);
            else if constexpr (std::is_same_v<T, PartOp::Build>)
                return build_request(scene, site, side, request, op.building);
            else
                return RequestResult{RequestCode::Done};
        },
        request.op.value);
}

StudySite study_site_check(const Scene& scene, ObjectId site, Side side, const UpgradeKind& kind,
                           std::uint32_t level) {
    if (const auto* special = std::get_if<UpgradeKind::Special>(&kind.value)) {
        // Special items need Weapons at level 1 and belong to nations: items 0 and 1 to nation 1,
        // items 2 and 3 to the others. An unsuitable item gives no building at all, unlike a busy
        // site, which is returned with now left false.
        if (research_levels_of(scene, side).weapons < 1) return {};
        bool greek = side.nation == 1;
        bool suits = greek ? special->item <= 1 : special->item == 2 || special->item == 3;
        if (!suits) return {};
    }
    std::vector<const Object*> found = near_buildings(scene, site, side, study_building_of(kind));
    if (found.empty()) return {};
    // The first building in list order answers for the site, so its own studies decide whether it
    // is idle.
    ObjectId id = found.front()->id;
    bool idle = true;
    bool fittings = std::holds_alternative<UpgradeKind::ArmourKind>(kind.value) ||
                    std::holds_alternative<UpgradeKind::RamKind>(kind.value);
    // Two things hold up a start: a study in this building, whatever the item, and the same item
    // being studied anywhere else by the side.
    for (const auto& [at, running, next, elapsed] : scene.economy.research) {
        if (at == id) idle = false;
        if (owned_by(scene, at, side) && same_item(running, kind, fittings)) idle = false;
    }
    // The price follows the level passed in, so callers must give the level the side holds now,
    // not the one aimed at.
    bool rich = purse_of(scene, side).amber >= upgrade_price(kind, level);
    return {id, idle && rich};
}

std::optional<ObjectId> study_site_for(const Scene& scene, ObjectId site, Side owner,
                                       const UpgradeKind& kind, std::uint32_t level) {
    StudySite found = study_site_check(scene, site, owner, kind, level);
    if (!found.now) return std::nullopt;
    return found.building;
}

bool building_near(const Scene& scene, ObjectId site, Side side, std::uint32_t type) {
    return !near_buildings(scene, site, side, type).empty();
}

void mend_candidates(const Scene& scene, Side side, std::vector<ObjectId>& out) {
    out.clear();
    const auto& mending = scene.orders.mending;
    for (const std::size_t at : scene.objects.kind_places<ObjectKind::Building>()) {
        const Object& o = scene.objects[at];
        if (o.owner != std::optional<Side>{side} || !o.combat) continue;
        if (!(o.combat->hull < o.combat->max_hull)) continue;
        // Buildings already being mended are left out, so a later ask moves on to the next one.
        // Those under construction stay in and are refused by building_repair_bar.
        if (std::find(mending.begin(), mending.end(), o.id) != mending.end()) continue;
        out.push_back(o.id);
    }
}

} // namespace saltmarch
