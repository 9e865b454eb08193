/*
 * Implements the views through which the fleet tasks reach a fleet's state, forwarding each call
 * to a computer flotilla, a mission-script fleet or a human group command. The views own no fleet
 * data: what a task changes through a mutable accessor is changed in the fleet record itself.
 * Notices gather in the record's list until a task drains them, and draining also converts them to
 * the form that task reads. The helpers at the end decide which ids still count as members, and
 * the treasure views use them to leave out lost or sold objects.
 */
#include "game/scene/computer/fleet_views.hpp"

#include "game/scene/fleet/human_commands.hpp"
#include "game/scene/movement/human_found.hpp"
#include "game/scene/movement/human_guard.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"

#include <algorithm>
#include <utility>
#include <variant>

namespace saltmarch {

namespace {

// These modes are compared with the block field of a flotilla's notices, so they must equal the
// values used when posting. With a mismatch the notices would vanish silently, because take_joined
// empties the list either way.
constexpr std::uint32_t founding_mode = 140;
constexpr std::uint32_t treasure_mode = 190;

// A missing behaviour becomes three zeros, so tasks need no separate case for it.
BehaviourValue behaviour_of(const std::optional<std::array<std::uint32_t, 3>>& b) {
    return b.value_or(BehaviourValue{});
}

BehaviourValue filter_value(const std::optional<TargetFilter>& filter) {
    if (!filter) return {};
    auto [players, classes, third] = *filter;
    return {players, classes, third};
}

// Indexed by the computer's difficulty: the higher it is, the shorter the period.
constexpr std::array<std::uint32_t, 3> guard_periods{105, 75, 60};

} // namespace

// Keeps the posting order: with blocks 140, 190, 140 and mode 140, the first and third notices
// come back.
std::vector<TaskNotice> pairs_of_kind(std::span<const FlotillaNotice> joined, std::uint32_t mode) {
    std::vector<TaskNotice> out;
    for (const FlotillaNotice& n : joined)
        if (n.block == mode) out.push_back({n.ship, n.code, n.parameter});
    return out;
}

std::vector<TaskNotice> leading_fields(std::span<const FleetNotice> notices) {
    std::vector<TaskNotice> out;
    out.reserve(notices.size());
    for (const FleetNotice& n : notices)
        out.push_back({n.ship, n.code, n.parameter});
    return out;
}

std::vector<TaskNotice> take_joined(std::vector<FlotillaNotice>& joined, std::uint32_t mode) {
    // The matches must be copied out before the clear, which discards them along with the rest.
    std::vector<TaskNotice> out = pairs_of_kind(joined, mode);
    joined.clear();
    return out;
}

std::vector<TaskNotice> take_fleet_notices(Fleet& fleet) {
    // The exchange leaves the fleet's list empty at once; the old list lives on as a temporary
    // until the full expression ends, so the span over it stays valid during the copy.
    return leading_fields(std::exchange(fleet.notices, {}));
}

// ---- Computer flotilla ----

const std::vector<ObjectId>& FlotillaFounding::ships() const {
    // The reference points into the flotilla record, so it must not be held across a change that
    // moves or removes flotillas. The index is used without a range check here.
    return ref_.computer.flotillas[ref_.index].ships;
}
const std::optional<FoundBlock>& FlotillaFounding::found_block() const {
    return ref_.computer.flotillas[ref_.index].founding;
}
std::optional<FoundBlock>& FlotillaFounding::found_block_mut() {
    return ref_.computer.flotillas[ref_.index].founding;
}
BehaviourValue FlotillaFounding::behaviour() const {
    return behaviour_of(ref_.computer.flotillas[ref_.index].behaviour);
}
std::uint32_t& FlotillaFounding::elapsed_mut() {
    return ref_.computer.flotillas[ref_.index].elapsed;
}
// Looks at the whole list, whatever the mode. With a single notice of block 190 this is true, yet
// take_notices returns nothing and still empties the list.
bool FlotillaFounding::has_notices() const {
    return !ref_.computer.flotillas[ref_.index].joined.empty();
}
std::vector<TaskNotice> FlotillaFounding::take_notices() {
    return take_joined(ref_.computer.flotillas[ref_.index].joined, founding_mode);
}

// ---- Mission-script fleet ----

const std::vector<ObjectId>& BrainFounding::ships() const {
    return fleet_.ships;
}
const std::optional<FoundBlock>& BrainFounding::found_block() const {
    return fleet_.founding;
}
std::optional<FoundBlock>& BrainFounding::found_block_mut() {
    return fleet_.founding;
}
BehaviourValue BrainFounding::behaviour() const {
    return behaviour_of(fleet_.behaviour);
}
std::uint32_t& BrainFounding::elapsed_mut() {
    return fleet_.elapsed;
}
bool BrainFounding::has_notices() const {
    return !fleet_.notices.empty();
}
// Unlike a flotilla's, these notices are not filtered by mode.
std::vector<TaskNotice> BrainFounding::take_notices() {
    return take_fleet_notices(fleet_);
}

// ---- Human founding expedition ----

const std::vector<ObjectId>& HumanFounding::ships() const {
    return found_.ships;
}
const std::optional<FoundBlock>& HumanFounding::found_block() const {
    return found_.block;
}
std::optional<FoundBlock>& HumanFounding::found_block_mut() {
    return found_.block;
}
BehaviourValue HumanFounding::behaviour() const {
    return filter_value(found_.behaviour);
}
std::uint32_t& HumanFounding::elapsed_mut() {
    return found_.elapsed;
}
bool HumanFounding::has_notices() const {
    return !found_.notices.empty();
}
std::vector<TaskNotice> HumanFounding::take_notices() {
    std::vector<TaskNotice> out;
    // The qualification is needed: inside the class the plain name finds this member, which takes
    // no argument.
    for (auto [ship, code, parameter] : saltmarch::take_notices(found_))
        out.push_back({ship, code, parameter});
    return out;
}
const std::optional<Route>& HumanFounding::route() const {
    return found_.route;
}
std::optional<Route>& HumanFounding::route_mut() {
    return found_.route;
}
void HumanFounding::post_notice(const Notice& notice) {
    saltmarch::post_notice(found_, notice);
}

// ---- Treasure hunting: computer flotilla ----

std::vector<ObjectId> FlotillaTreasure::ships(const Scene& scene) const {
    // Filters into a new list on each call; the flotilla's own list keeps its departed ships.
    return collect_living_ships(scene, ref_.computer.flotillas[ref_.index].ships);
}
const std::optional<TreasureBlock>& FlotillaTreasure::treasure_block() const {
    return ref_.computer.flotillas[ref_.index].treasure;
}
std::optional<TreasureBlock>& FlotillaTreasure::treasure_block_mut() {
    return ref_.computer.flotillas[ref_.index].treasure;
}
BehaviourValue FlotillaTreasure::behaviour() const {
    return behaviour_of(ref_.computer.flotillas[ref_.index].behaviour);
}
std::uint32_t& FlotillaTreasure::elapsed_mut() {
    return ref_.computer.flotillas[ref_.index].elapsed;
}
Side FlotillaTreasure::owner() const {
    return ref_.computer.owner;
}
// Bases without a site, and sites that no longer exist or are being given up, are passed over; the
// rest keep the order of the bases.
std::vector<ObjectId> FlotillaTreasure::home_sites(Scene& scene) {
    std::vector<ObjectId> sites;
    for (const ComputerBase& base : ref_.computer.bases)
        if (base.site && object_by_id(scene.objects, *base.site) != nullptr &&
            !ship_leaves_fleet(scene, *base.site))
            sites.push_back(*base.site);
    return sites;
}
bool FlotillaTreasure::has_notices() const {
    return !ref_.computer.flotillas[ref_.index].joined.empty();
}
std::vector<TaskNotice> FlotillaTreasure::take_notices() {
    return take_joined(ref_.computer.flotillas[ref_.index].joined, treasure_mode);
}

// ---- Treasure hunting: mission-script fleet ----

std::vector<ObjectId> BrainTreasure::ships(const Scene&) const {
    return fleet_.ships;
}
const std::optional<TreasureBlock>& BrainTreasure::treasure_block() const {
    return fleet_.treasure;
}
std::optional<TreasureBlock>& BrainTreasure::treasure_block_mut() {
    return fleet_.treasure;
}
BehaviourValue BrainTreasure::behaviour() const {
    return behaviour_of(fleet_.behaviour);
}
std::uint32_t& BrainTreasure::elapsed_mut() {
    return fleet_.elapsed;
}
Side BrainTreasure::owner() const {
    // A fleet without a player gets a side with all bits set in both parts.
    return fleet_.player.value_or(Side{0xFFFFFFFFU, 0xFFFFFFFFU});
}
// The block's manager is an index into the brain's fleets, and that partner fleet's ids serve as
// the sites. Without a block, manager or brain there are none.
std::vector<ObjectId> BrainTreasure::home_sites(Scene& scene) {
    if (!fleet_.treasure || !fleet_.treasure->manager || !scene.script.brain) return {};
    auto& fleets = scene.script.brain->fleets;
    // Tested before the cast and the lookup: with three fleets the valid managers are 0 to 2, and
    // 3 gives no sites.
    if (*fleet_.treasure->manager >= fleets.size()) return {};
    Fleet& partner = fleets[static_cast<std::size_t>(*fleet_.treasure->manager)];
    // Writes the pruned list back, so asking for the sites also changes the partner fleet.
    partner.ships = collect_living_ships(scene, partner.ships);
    return partner.ships;
}
bool BrainTreasure::has_notices() const {
    return !fleet_.notices.empty();
}
std::vector<TaskNotice> BrainTreasure::take_notices() {
    return take_fleet_notices(fleet_);
}

// ---- Guarding: computer flotilla ----

const std::vector<ObjectId>& FlotillaGuarding::ships() const {
    return ref_.computer.flotillas[ref_.index].ships;
}
const std::optional<GuardBlock>& FlotillaGuarding::guard_block() const {
    return ref_.computer.flotillas[ref_.index].guard;
}
std::optional<GuardBlock>& FlotillaGuarding::guard_block_mut() {
    return ref_.computer.flotillas[ref_.index].guard;
}
Side FlotillaGuarding::owner() const {
    return ref_.computer.owner;
}
BehaviourValue FlotillaGuarding::behaviour() const {
    return behaviour_of(ref_.computer.flotillas[ref_.index].behaviour);
}
std::uint32_t FlotillaGuarding::period() const {
    // Difficulties above 2 share the last entry: 0 gives 105, 1 gives 75, and both 2 and 5 give
    // 60.
    return guard_periods[std::min<std::uint64_t>(ref_.computer.difficulty, 2)];
}
std::uint32_t& FlotillaGuarding::elapsed_mut() {
    return ref_.computer.flotillas[ref_.index].elapsed;
}
bool FlotillaGuarding::has_notices() const {
    const Flotilla& f = ref_.computer.flotillas[ref_.index];
    return !f.no_notices && !f.joined.empty();
}
std::vector<GuardNotice> FlotillaGuarding::take_notices() {
    Flotilla& f = ref_.computer.flotillas[ref_.index];
    // Returning before the exchange keeps the waiting notices for a later call, once the flag is
    // off.
    if (f.no_notices) return {};
    std::vector<GuardNotice> out;
    // Matches against the flotilla's current block, not a fixed mode; notices posted under another
    // block are dropped with the emptied list.
    for (const FlotillaNotice& n : std::exchange(f.joined, {}))
        if (n.block == f.block) out.emplace_back(n.ship, n.code);
    return out;
}

// ---- Guarding: human guard-zone command ----

const std::vector<ObjectId>& HumanGuarding::ships() const {
    return guard_.ships;
}
const std::optional<GuardBlock>& HumanGuarding::guard_block() const {
    return guard_.block;
}
std::optional<GuardBlock>& HumanGuarding::guard_block_mut() {
    return guard_.block;
}
Side HumanGuarding::owner() const {
    return guard_.owner;
}
BehaviourValue HumanGuarding::behaviour() const {
    return filter_value(guard_.behaviour);
}
std::uint32_t& HumanGuarding::elapsed_mut() {
    return guard_.elapsed;
}
bool HumanGuarding::has_notices() const {
    return !guard_.notices.empty();
}
std::vector<GuardNotice> HumanGuarding::take_notices() {
    return saltmarch::take_notices(guard_);
}

// ---- Fleet membership ----

bool ship_leaves_fleet(const Scene& scene, ObjectId id) {
    // An id with no object falls through to the sale checks, so a missing object alone does not
    // count as leaving; callers test existence themselves.
    if (const Object* object = object_by_id(scene.objects, id))
        if (std::holds_alternative<ObjectKind::Building>(object->kind.value) && !object->combat &&
            !object->owner)
            return true;
    // Being in either collection is enough, whatever kind of object the id names.
    const auto& sold = scene.economy.sold;
    return std::find(sold.begin(), sold.end(), id) != sold.end() ||
           scene.economy.selling.contains(id);
}

std::vector<ObjectId> collect_living_ships(const Scene& scene, const std::vector<ObjectId>& ships) {
    std::vector<ObjectId> out;
    // Duplicates are kept, and the caller's list is not touched.
    for (ObjectId id : ships)
        if (id != no_object && object_by_id(scene.objects, id) != nullptr &&
            !ship_leaves_fleet(scene, id))
            out.push_back(id);
    return out;
}

} // namespace saltmarch
