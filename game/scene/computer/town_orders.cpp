/*
 * Passes one order step to the towns of a computer player or of a script brain's fleet and turns
 * the result into a TownAnswer. The computer side asks a single town, named or home; the brain
 * side asks a named building, or walks its fleet until one member accepts. Towns are asked through
 * economy_request_order, while structures and forts are served by orders pushed to the outbox. A
 * ship ordered for a fleet is also noted in the building list of the computer or the brain,
 * provided recording is on.
 */
#include "game/scene/computer/town_orders.hpp"

#include "game/scene/computer/fleet_views.hpp"
#include "game/scene/economy/requests.hpp"
#include "game/scene/economy/yard.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"

#include <algorithm>

namespace saltmarch {

namespace {

// The economy's answer passed on as the town's, with the same meaning.
TownCode town_code(RequestCode code) {
    switch (code) {
    case RequestCode::Done:
        return TownCode::Done;
    case RequestCode::ShipOrdered:
        return TownCode::ShipOrdered;
    case RequestCode::Queued:
        return TownCode::Queued;
    case RequestCode::NotNow:
        return TownCode::NotNow;
    case RequestCode::NotAllowed:
        return TownCode::NotAllowed;
    case RequestCode::TooPoor:
        return TownCode::TooPoor;
    case RequestCode::NoBerth:
        return TownCode::NoBerth;
    case RequestCode::Invalid:
        return TownCode::Invalid;
    }
    // Reached only by a value that matches none of the cases above.
    return TownCode::Invalid;
}

// A named town that cannot be asked is not the agenda's; the home town
// missing is invalid.
TownAnswer computer_town_orders(Scene& scene, std::size_t player, std::span<const ObjectId> allowed,
                                std::uint64_t home, bool record, std::optional<std::uint64_t> fleet,
                                const OrderStep& ask) {
    // The player index is tested before use, since the list of computers may be absent or shorter.
    if (!scene.computer.computers || player >= scene.computer.computers->players.size())
        return {TownCode::Invalid};
    Computer& computer = scene.computer.computers->players[player];
    const TownCode missing = ask.town ? TownCode::NotTheAgendas : TownCode::Invalid;
    std::optional<ObjectId> town = ask.town;
    // The home base stands in only when the step names no town; an index past the bases leaves the
    // town empty, which is answered just below.
    if (!town && home < computer.bases.size()) town = computer.bases[home].site;
    if (!town) return {missing};
    if (std::find(allowed.begin(), allowed.end(), *town) == allowed.end() ||
        object_by_id(scene.objects, *town) == nullptr)
        return {missing};
    // The computer's own magic record goes along with the ask; the brain's asks pass none.
    const RequestResult answer =
        economy_request_order(scene, *town, computer.owner, &computer.magic, ask);
    const auto* ship = std::get_if<PartOp::Ship>(&ask.op.value);
    // A ship ordered for no flotilla has nobody waiting for it.
    const bool ordered = answer.code == RequestCode::ShipOrdered;
    // The yard order keeps the id the economy gave, the same id that is returned below for an
    // ordered ship. For other codes the answer carries the town's id.
    if (ordered && ship != nullptr && record && fleet)
        computer.building.push_back(YardOrder{answer.id, ship->ship_class, *fleet});
    return {town_code(answer.code), ordered ? answer.id : *town, answer.number};
}

bool town_object(const Object& o) {
    const std::optional<std::uint32_t> type = building_type(o);
    return kind_index(o) == 1 && type && (*type == 50 || *type == 51);
}

bool fortress_object(const Object& o) {
    const std::optional<std::uint32_t> type = building_type(o);
    return kind_index(o) == 1 && type && *type >= 52 && *type <= 54;
}

// The barbarian strongholds and sites.
bool structure_object(const Object& o) {
    return kind_index(o) == 2;
}

// Mends are kept in two lists, one of bare ids and one of records naming their site, so both must
// be searched.
bool being_mended(const Scene& scene, ObjectId id) {
    const auto& ids = scene.orders.mending;
    const auto& units = scene.orders.unit_mends;
    return std::find(ids.begin(), ids.end(), id) != ids.end() ||
           std::any_of(units.begin(), units.end(), [&](const UnitMend& m) { return m.site == id; });
}

// An object without a combat part has no hull to lose and counts as whole.
bool has_lost_hull(const Object& o) {
    return o.combat && o.combat->hull < o.combat->max_hull;
}

// Callers go ahead only on 0. An object that is gone reads as −1, which the repair walk counts as
// having no berth.
std::int32_t launch_state(const Scene& scene, ObjectId id) {
    const std::optional<std::size_t> index = find_object(scene.objects, id);
    return index ? yard_launch_state(scene, *index, false, 0) : -1;
}

// Writes through the script's brain without testing it, so it may be called only once the brain is
// known to exist, as brain_fleet_town_orders makes sure at its start.
void note_ship(Scene& scene, bool record, std::optional<std::uint64_t> fleet, ObjectId yard,
               const OrderStep& ask) {
    const auto* ship = std::get_if<PartOp::Ship>(&ask.op.value);
    // A ship ordered for no fleet has nobody waiting for it.
    if (ship != nullptr && record && fleet)
        scene.script.brain->building.push_back(FleetShipBuild{yard, ship->ship_class, *fleet});
}

// The ask at one building the fleet names: its town, or the target itself.
TownAnswer brain_target_orders(Scene& scene, const std::vector<ObjectId>& living, ObjectId target,
                               const OrderStep& ask) {
    // The target must still be among the fleet's living members; being in the scene is not enough.
    if (std::find(living.begin(), living.end(), target) == living.end()) return {TownCode::Invalid};
    const Object* o = object_by_id(scene.objects, target);
    if (o == nullptr) return {TownCode::Invalid};
    const bool repair = std::holds_alternative<PartOp::Repair>(ask.op.value);
    // Only a repair at something other than a town goes past this branch; every other step is the
    // economy's to answer and needs an owner to ask for.
    if (town_object(*o) || !repair) {
        if (!o->owner) return {TownCode::Invalid};
        const RequestResult answer = economy_request_order(scene, target, *o->owner, nullptr, ask);
        return {town_code(answer.code),
                answer.code == RequestCode::ShipOrdered ? answer.id : target, answer.number};
    }
    // Here a repair is watched, not started: while hull is missing the answer is TooPoor, and once
    // it is full a Halt is posted and the step is Done.
    if (has_lost_hull(*o)) return {TownCode::TooPoor};
    scene.orders.outbox.push_back(Order{Order::Halt{target}});
    return {TownCode::Done};
}

// Every town, stronghold and fort of the fleet is asked in turn; the last
// refusal decides between "too poor or not yet" and "no berth".
TownAnswer brain_fleet_town_orders(Scene& scene, std::uint64_t fleet, bool record,
                                   std::optional<std::uint64_t> target_fleet,
                                   const OrderStep& ask) {
    if (!scene.script.brain || fleet >= scene.script.brain->fleets.size())
        return {TownCode::Invalid};
    // A copy: the requests below may change the fleet's list.
    const std::vector<ObjectId> living =
        collect_living_ships(scene, scene.script.brain->fleets[fleet].ships);
    // A part under way is watched where it went under way.
    const std::optional<ObjectId> target = ask.at ? ask.at : ask.town;
    // A named building is asked alone; the walk below runs only when the step names none.
    if (target) return brain_target_orders(scene, living, *target, ask);
    const bool ship = std::holds_alternative<PartOp::Ship>(ask.op.value);
    const bool repair = std::holds_alternative<PartOp::Repair>(ask.op.value);
    // `last` holds the latest reason for not serving, while `refused` remembers whether any member
    // counted as too poor or without a berth.
    std::int32_t last = -5;
    bool refused = false;
    // The first member that accepts ends the walk, so one call places at most one order and the
    // list's order decides who gets it.
    for (const ObjectId id : living) {
        const Object* o = object_by_id(scene.objects, id);
        if (o == nullptr) continue;
        if (town_object(*o)) {
            if (!o->owner) continue;
            const RequestResult answer = economy_request_order(scene, id, *o->owner, nullptr, ask);
            switch (answer.code) {
            case RequestCode::Done:
                return {TownCode::Done};
            case RequestCode::ShipOrdered:
                // Noted by the town, which is what the fleet's list holds.
                note_ship(scene, record, target_fleet, id, ask);
                return {TownCode::ShipOrdered, id, answer.number};
            // The town's id goes back with the answer, since a later step can name it in `at` and
            // then reach that town directly.
            case RequestCode::Queued:
                return {TownCode::UnderWayAt, id, answer.number};
            case RequestCode::NotNow:
                last = -5;
                break;
            case RequestCode::TooPoor:
                last = -2;
                refused = true;
                break;
            case RequestCode::NoBerth:
                last = -1;
                refused = true;
                break;
            // These leave `last` and `refused` as earlier members set them.
            case RequestCode::NotAllowed:
            case RequestCode::Invalid:
                break;
            }
        } else if (ship && structure_object(*o) && building_type(*o) == 64U) {
            const std::int32_t state = launch_state(scene, id);
            if (state != 0) {
                last = state;
                continue;
            }
            // The get cannot throw, because `ship` was tested on entering this branch.
            const auto ship_class = std::get<PartOp::Ship>(ask.op.value).ship_class;
            scene.orders.outbox.push_back(Order{Order::StructureShip{id, ship_class}});
            note_ship(scene, record, target_fleet, id, ask);
            return {TownCode::ShipOrdered, id};
        } else if (repair && (fortress_object(*o) || structure_object(*o))) {
            // Passing over a site already being mended keeps a second SelfMend from being posted
            // for it; a whole one needs none.
            if (being_mended(scene, id) || !has_lost_hull(*o)) {
                last = -5;
                continue;
            }
            // Forts skip the launch test and are mended at once. For a structure, −1 counts as a
            // refusal for want of a berth, and any other state but 0 only as not yet.
            if (structure_object(*o)) {
                const std::int32_t state = launch_state(scene, id);
                if (state == -1) {
                    last = -1;
                    refused = true;
                    continue;
                }
                if (state != 0) {
                    last = -5;
                    continue;
                }
            }
            scene.orders.outbox.push_back(Order{Order::SelfMend{id}});
            return {TownCode::UnderWayAt, id};
        }
    }
    // NotNow means no member counted as a refusal. Otherwise the last reason decides: too poor
    // (−2) then no berth (−1) gives NoBerth, but a later not-now (−5) turns that into TooPoor.
    if (!refused) return {TownCode::NotNow};
    return {last == -1 ? TownCode::NoBerth : TownCode::TooPoor};
}

} // namespace

// `allowed` and `home` matter only for a computer. For a brain, the owner's fleet is the one
// asked, while `fleet` is the one a new ship is noted for.
TownAnswer brain_town_orders(Scene& scene, const LandOwner& owner,
                             std::span<const ObjectId> allowed, std::uint64_t home, bool record,
                             std::optional<std::uint64_t> fleet, const OrderStep& ask) {
    if (const auto* computer = std::get_if<LandOwner::Computer>(&owner.value))
        return computer_town_orders(scene, computer->player, allowed, home, record, fleet, ask);
    const auto& brain = std::get<LandOwner::Brain>(owner.value);
    return brain_fleet_town_orders(scene, brain.fleet, record, fleet, ask);
}

} // namespace saltmarch
