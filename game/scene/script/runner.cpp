// The script runner. Closures and hooks may change anything in the scene,
// the fleet being run included, so a fleet is looked up again by its index
// after every call out, and no reference into the fleets or the object list
// is held across one.

#include "game/scene/script/runner.hpp"

#include "game/scene/computer/fleet_attack_zone.hpp"
#include "game/scene/computer/fleet_found.hpp"
#include "game/scene/computer/fleet_treasure.hpp"
#include "game/scene/computer/fleet_views.hpp"
#include "game/scene/computer/land_agenda.hpp"
#include "game/scene/computer/planner_core.hpp"
#include "game/scene/economy/gather_zones.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"
#include "game/scene/script/fleet_ops.hpp"
#include "game/scene/script/jobs.hpp"
#include "game/scene/script/registry.hpp"

#include <algorithm>

namespace saltmarch {

namespace {

constexpr std::uint32_t target_everything = 0xFFFFFFFFU;
constexpr std::uint32_t every_script_class = 0x0FFFFFFFU;

// A timeout of 0 means no limit. Fleets are looked at once in 50 ticks, so a limit takes effect on
// the first turn at or past it.
bool timed_out(std::uint32_t timeout, std::uint32_t t) {
    return timeout > 0 && t >= timeout;
}

// One fleet's turn: the fleet by index, the time in state and whether this
// is the state's first turn.
struct Turn {
    Scene& scene;
    const MissionScript& script;
    std::size_t i = 0;
    std::uint32_t t = 0;
    bool first = false;

    // Looked up afresh on each call and null when the fleet is gone, so callers ask again after
    // anything that can change the scene.
    Fleet* fleet() const { return brain_fleet(scene, i); }
    void go(std::uint32_t state) const { set_brain_fleet_state(scene, i, state); }
    // Fires the first trigger that fires; whether one did.
    bool triggers(const Triggers& list) const {
        // At most one state change comes of a call. Callers that get true must not set another
        // state afterwards, or they would overwrite the trigger's.
        auto next = brain_fleet_triggers(scene, i, list, t);
        if (next) go(*next);
        return next.has_value();
    }
    // A timeout of 0xFFFFFFFF is the fleet's counter 0.
    std::uint32_t counter_timeout(std::uint32_t timeout) const {
        const Fleet* f = fleet();
        // When the fleet is gone the marker itself comes back, a limit of 0xFFFFFFFF ticks.
        return timeout == previous_state && f != nullptr ? f->vars[0] : timeout;
    }
    // A fleet keeps ids, not objects, so a ship counts as alive when its id still finds an object.
    // An empty fleet counts as lost.
    bool any_alive() const {
        const Fleet* f = fleet();
        return f != nullptr && std::any_of(f->ships.begin(), f->ships.end(), [&](ObjectId id) {
                   return object_by_id(scene.objects, id) != nullptr;
               });
    }
    // The index found is also the index of that step's fleet. With equal pairs the first one wins.
    std::optional<std::size_t> step_of(std::uint8_t group, std::uint64_t order) const {
        for (std::size_t k = 0; k < script.steps.size(); ++k)
            if (script.steps[k].group == group && script.steps[k].order == order) return k;
        return std::nullopt;
    }
    std::uint8_t group() const { return script.steps[i].group; }
};

// Only the state changes here; the new state's action is first asked for on the fleet's next turn.
void act(const Turn& turn, const StepAction::Goto& a) {
    turn.go(a.next);
}

void act(const Turn& turn, const StepAction::TargetAll& a) {
    set_fleet_behaviour(turn.scene, turn.i, target_everything, every_script_class,
                        target_everything);
    turn.go(a.next);
}

void act(const Turn& turn, const StepAction::TargetOnly& a) {
    set_fleet_behaviour(turn.scene, turn.i, a.players, a.classes, target_everything);
    turn.go(a.next);
}

// Drops the ask the fleet is serving, so that a later ServeRequests state starts by choosing a new
// one.
void act(const Turn& turn, const StepAction::ClearBuild& a) {
    if (Fleet* f = turn.fleet()) f->build.reset();
    turn.go(a.next);
}

void act(const Turn& turn, const StepAction::Decide& a) {
    if (a.decide == nullptr) return;
    // The closure runs before the fleet is looked up, since it may change or remove it.
    const std::uint32_t next = a.decide(turn.scene, turn.i);
    Fleet* f = turn.fleet();
    if (f == nullptr) return;
    if (next == f->state)
        f->started = false;
    else
        turn.go(next);
}

void act(const Turn& turn, const StepAction::Wait& a) {
    // A wait of 120 ticks entered at tick 15 is looked at again at 65, 115 and 165, where t is 50,
    // 100 and 150, so it ends at 165.
    if (!turn.first && turn.t >= a.ticks) turn.go(a.next);
}

void act(const Turn& turn, const StepAction::WaitVar& a) {
    const Fleet* f = turn.fleet();
    if (turn.first || f == nullptr || a.counter > 3) return;
    // The counter is read anew each turn, so a closure that changes it lengthens or shortens a
    // wait already running.
    if (turn.t >= f->vars[static_cast<std::size_t>(a.counter)]) turn.go(a.next);
}

// The timer is asked on every turn, but only its first answer becomes the limit. If it gives 300
// on entry, the fleet leaves once t reaches 300 and the timer's current answer isn't 0.
void act(const Turn& turn, const StepAction::WaitTimer& a) {
    if (a.timer == nullptr || a.counter > 3) return;
    const auto k = static_cast<std::size_t>(a.counter);
    const std::uint32_t r = a.timer(turn.scene);
    Fleet* f = turn.fleet();
    if (f == nullptr) return;
    if (turn.first)
        f->vars[k] = r;
    else if (r != 0 && turn.t >= f->vars[k])
        turn.go(a.next);
}

void act(const Turn& turn, const StepAction::Watch& a) {
    // Triggers come before the time limit, so when both apply on one turn the trigger's state is
    // taken.
    if (turn.first || turn.triggers(a.triggers)) return;
    if (turn.t >= a.ticks) turn.go(a.next);
}

void act(const Turn& turn, const StepAction::WatchSpan& a) {
    if (turn.first) {
        const std::uint32_t span = a.span != nullptr ? a.span(turn.scene) : 0;
        if (Fleet* f = turn.fleet()) f->span = span;
        return;
    }
    const Fleet* f = turn.fleet();
    if (f == nullptr) return;
    // The triggers are still tested after this, so one that fires on the same turn sets its state
    // last and wins over next.
    if (f->span > 0 && turn.t >= f->span) turn.go(a.next);
    turn.triggers(a.triggers);
}

// The first turn only gives the order; triggers and the order's status are looked at from the
// second turn on.
void act(const Turn& turn, const StepAction::MoveTo& a) {
    if (turn.first) {
        brain_fleet_move_to(turn.scene, turn.i, a.x, a.y, a.tolerance);
        return;
    }
    if (turn.triggers(a.triggers)) return;
    const bool late = timed_out(a.timeout, turn.t);
    const auto status = move_order_status(turn.scene, turn.i);
    // A finished order counts as arrived with parameter 11 or when the timeout has passed, and as
    // failed otherwise. An unfinished order that is late counts as arrived too.
    if (status && status->first == 501)
        turn.go(status->second == 11 || late ? a.arrived : a.failed);
    else if (late)
        turn.go(a.arrived);
}

Resource gather_resource(std::uint8_t flag) {
    switch (flag) {
    case 1:
        return Resource::Fish;
    case 2:
        return Resource::Leviathan;
    default:
        return Resource::Amber;
    }
}

// The first turn opens a gather zone owned by this fleet's index; later turns watch its status.
// Finishing and timing out both lead to next, so only a trigger can lead elsewhere.
void act(const Turn& turn, const StepAction::Gather& a) {
    const ZoneGroup owner{ZoneGroup::Brain{turn.i}};
    if (turn.first) {
        set_brain_fleet_mode(turn.scene, turn.i, 120);
        Fleet* f = turn.fleet();
        if (f == nullptr) return;
        f->last_area = a.rect;
        f->move_order.reset();
        // Copied so that the call below, which may change the scene, doesn't read the fleet's own
        // list while doing so.
        const std::vector<ObjectId> ships = f->ships;
        new_gather_zone(turn.scene, owner, ships, a.rect, gather_resource(a.flag), 0, false, {}, {},
                        false);
        return;
    }
    if (turn.triggers(a.triggers)) return;
    const auto status = gather_zone_status(turn.scene, owner);
    // A zone finished with any other parameter leaves the fleet in this state until a trigger or
    // the timeout.
    if (status && status->first == 501 && (status->second == 10 || status->second == 1))
        turn.go(a.next);
    else if (timed_out(turn.counter_timeout(a.timeout), turn.t))
        turn.go(a.next);
}

void patrol_to(const Turn& turn, const StepAction::Patrol& a, std::size_t k) {
    brain_fleet_move_to(turn.scene, turn.i, a.points[k].x, a.points[k].y, a.tolerance);
}

// Alternates between sailing and pausing: while paused_at is empty the order's status is watched,
// and once it is set the pause is counted, after which the next point is ordered.
void act(const Turn& turn, const StepAction::Patrol& a) {
    // Without points there is nothing to order, and the clamp and the wrap-around below would work
    // with a count of 0.
    if (a.points.empty()) return;
    if (turn.first) {
        if (Fleet* f = turn.fleet()) {
            f->point = 0;
            f->paused_at.reset();
        }
        // Triggers are tested on the first turn too, and one that fires keeps the first order from
        // being given.
        if (!turn.triggers(a.triggers)) patrol_to(turn, a, 0);
        return;
    }
    // Here the timeout comes before the triggers, the other way round from MoveTo and Gather.
    if (timed_out(turn.counter_timeout(a.timeout), turn.t)) {
        turn.go(a.timed_out);
        return;
    }
    if (turn.triggers(a.triggers)) return;
    Fleet* f = turn.fleet();
    if (f == nullptr) return;
    const std::uint64_t n = a.points.size();
    // Keeps the index valid should the stored point lie past this list: 5 with three points
    // becomes 2.
    const auto k = static_cast<std::size_t>(std::min<std::uint64_t>(f->point, n - 1));
    const std::uint32_t tick = turn.scene.script.brain->tick;
    if (!f->paused_at) {
        const auto status = move_order_status(turn.scene, turn.i);
        if (!status || status->first != 501) return;
        if (status->second == 11)
            f->paused_at = tick;
        else
            turn.go(a.lost);
        return;
    }
    // Added in 64 bits so a late tick plus a long pause can't wrap. Paused at tick 215 for 60
    // ticks, the fleet stays at tick 265 and sails on at 315.
    if (std::uint64_t{tick} < std::uint64_t{*f->paused_at} + a.points[k].pause) return;
    // After the last point comes the first again: with three points 0, 1, 2, 0.
    f->point = (k + 1) % n;
    f->paused_at.reset();
    patrol_to(turn, a, static_cast<std::size_t>(f->point));
}

void act(const Turn& turn, const StepAction::Found& a) {
    if (turn.first) {
        set_brain_fleet_mode(turn.scene, turn.i, 140);
        Fleet* f = turn.fleet();
        if (f == nullptr) return;
        f->last_area = a.area;
        BrainFounding view(*f);
        start_founding(turn.scene, view, a.class_id, a.area);
        return;
    }
    const Fleet* f = turn.fleet();
    if (f == nullptr) return;
    if (f->founding && f->founding->done)
        turn.go(a.done);
    else if (!turn.any_alive())
        turn.go(a.fail);
    // Tested last, so a timeout leads to done even on a turn that has just chosen fail.
    if (timed_out(a.timeout, turn.t)) turn.go(a.done);
}

void act(const Turn& turn, const StepAction::Treasure& a) {
    if (turn.first) {
        CellRect area{};
        // Runs before the fleet is looked up, since the closure may change the fleets.
        if (a.area != nullptr) a.area(area, turn.scene);
        set_brain_fleet_mode(turn.scene, turn.i, 190);
        Fleet* f = turn.fleet();
        if (f == nullptr) return;
        f->last_area = area;
        std::optional<std::uint64_t> manager;
        // The partner is given as an order within the group and passed on as a step index; without
        // such a step the hunt starts with no manager.
        if (auto k = turn.step_of(turn.group(), a.partner)) manager = *k;
        BrainTreasure view(*f);
        start_treasure_hunt(turn.scene, view, area, a.kinds, std::nullopt, manager);
        return;
    }
    const Fleet* f = turn.fleet();
    if (f == nullptr) return;
    // Finding nothing, having no hunt at all or having lost every ship leads to fail; a hunt still
    // going on stays in this state.
    if (f->treasure && f->treasure->status == HuntStatus::TakenUndelivered)
        turn.go(a.done);
    else if (!f->treasure || f->treasure->status == HuntStatus::NoneFound || !turn.any_alive())
        turn.go(a.fail);
    if (timed_out(a.timeout, turn.t)) turn.go(a.done);
    // The fleet is fetched again and its state compared, so on_done also runs when the timeout led
    // to done, but not after fail unless both name the same state.
    f = turn.fleet();
    if (a.on_done != nullptr && f != nullptr && f->state == a.done) a.on_done(turn.scene);
}

// Gives none when the fleet is gone or, for a random site, when there is no human side or no armed
// human building. The caller then goes straight to done.
std::optional<CellRect> attack_zone(const Turn& turn, const StepAction::Attack& a) {
    Scene& scene = turn.scene;
    const Fleet* f = turn.fleet();
    if (f == nullptr) return std::nullopt;
    switch (a.kind) {
    case ZoneTarget::OwnArea:
        return f->area;
    case ZoneTarget::Rect:
        return a.rect;
    case ZoneTarget::LastArea:
    case ZoneTarget::LastAreaToo:
        return f->last_area;
    case ZoneTarget::RandomSite: {
        if (!scene.has_human()) return std::nullopt;
        std::vector<Cell> sites;
        for (const Object& object : scene.objects)
            if (is_building_like(object) && object.combat && scene.is_human(object.owner))
                sites.push_back(object.cell);
        // No draw without a site to draw from.
        if (sites.empty()) return std::nullopt;
        const Cell c = sites[draw_below(scene.tick.rng, static_cast<std::uint32_t>(sites.size()))];
        // Puts the site in the middle of a 7 by 7 box: a site at (20, 30) gives a box starting at
        // (17, 27).
        return CellRect::from_size(c.x - 3, c.y - 3, 7, 7);
    }
    case ZoneTarget::Computed: {
        CellRect zone{};
        // Without a closure the zone stays a default rectangle, which still counts as a zone.
        if (a.zone != nullptr) a.zone(zone, scene, turn.i);
        return zone;
    }
    }
    return std::nullopt;
}

void act(const Turn& turn, const StepAction::Attack& a) {
    if (turn.first) {
        const auto zone = attack_zone(turn, a);
        if (!zone) {
            turn.go(a.done);
            return;
        }
        set_brain_fleet_mode(turn.scene, turn.i, 112);
        // Ends a gather zone the fleet may still own from an earlier state, before its ships are
        // given targets.
        end_gather_zone_of(turn.scene, ZoneGroup{ZoneGroup::Brain{turn.i}});
        Fleet* f = turn.fleet();
        if (f == nullptr) return;
        f->last_area = *zone;
        f->move_order.reset();
        // An existing block is kept and only its area and flags are replaced.
        if (!f->attack) f->attack = AttackBlock{};
        f->attack->area = *zone;
        constexpr std::array<std::uint32_t, 3> flags{0x20000, 0x10000, 0};
        // Indexed by difficulty, Easy first. brain_difficulty answers 2 at most, so the index fits
        // the three flags.
        f->attack->flags = flags[brain_difficulty(turn.scene)];
        BrainZone view(*f);
        retarget_zone_attack(turn.scene, view);
        return;
    }
    if (turn.triggers(a.triggers)) return;
    if (timed_out(a.timeout, turn.t)) {
        turn.go(a.done);
        return;
    }
    Fleet* f = turn.fleet();
    if (f == nullptr) return;
    // Entering the attack made the block, so the area is there.
    const CellRect area = f->attack ? f->attack->area : CellRect{};
    const TaskStatus status =
        attack_order_status(turn.scene, f->ships, f->player.value_or(no_side), f->behaviour, area);
    // A finished attack leads to done with parameter 10 and to lost with any other; an unfinished
    // one stays.
    if (status.code == status_finished) turn.go(status.parameter == 10 ? a.done : a.lost);
}

// Serves one ask at a time over several turns. An idle fleet picks an ask into build; later turns
// try the cast until it succeeds, which takes the ask off the request list; once the ship is no
// longer listed either, the fleet goes to next. The build mark isn't cleared here, which is what
// ClearBuild is for.
void serve(const Turn& turn, FleetClosure before, std::uint32_t next) {
    Brain& brain = *turn.scene.script.brain;
    Fleet* f = turn.fleet();
    if (f == nullptr) return;
    if (f->build) {
        const FleetShipAsk ask = *f->build;
        auto listed = std::find(brain.requests.begin(), brain.requests.end(), ask);
        if (listed != brain.requests.end()) {
            // The cast number is the ask's code plus 80, so code 3 casts 83. When the cast is
            // refused the request stays listed and is tried again next turn.
            if (brain_ask_cast(turn.scene, turn.i, 80U + ask.code, 0x400, ask.fleet)) {
                auto& requests = turn.scene.script.brain->requests;
                // Searched for again because the cast may have changed the list and made the
                // earlier iterator stale.
                auto at = std::find(requests.begin(), requests.end(), ask);
                if (at != requests.end()) requests.erase(at);
            }
        } else if (!fleet_ship_listed(turn.scene, turn.i)) {
            turn.go(next);
        }
        return;
    }
    // Runs only while no ask is being served, and before the requests are read, so asks it adds
    // can be chosen on this same turn.
    if (before != nullptr) before(turn.scene, turn.i);
    const auto& requests = turn.scene.script.brain->requests;
    const auto& steps = turn.script.steps;
    std::optional<FleetShipAsk> chosen;
    std::uint8_t lowest = 0;
    for (const FleetShipAsk& r : requests) {
        if (r.fleet >= steps.size() ||
            steps[static_cast<std::size_t>(r.fleet)].group != turn.group())
            continue;
        const std::uint8_t order = steps[static_cast<std::size_t>(r.fleet)].order;
        // The lowest order in the fleet's own group goes first. The comparison is strict, so of
        // equal orders the one listed earlier is kept.
        if (!chosen || order < lowest) {
            chosen = r;
            lowest = order;
        }
    }
    if (chosen)
        if (Fleet* again = turn.fleet()) again->build = chosen;
}

void act(const Turn& turn, const StepAction::ServeRequests& a) {
    serve(turn, nullptr, a.next);
}

void act(const Turn& turn, const StepAction::ServeRequestsAfter& a) {
    serve(turn, a.before, a.next);
}

// Branches are resolved before an action is acted on, but std::visit needs an overload for every
// alternative.
void act(const Turn&, const StepAction::Branch&) {}

// The action a chain of branches leads to; none when it is broken or deeper
// than a script may nest them.
std::optional<StepAction> resolve(Scene& scene, std::size_t i, StepAction action) {
    // Each test is asked on the live scene, so which arm is taken can differ from turn to turn. A
    // missing test or arm gives none, and the fleet then does nothing this turn.
    for (std::size_t depth = 0;; ++depth) {
        const auto* branch = std::get_if<StepAction::Branch>(&action.value);
        if (branch == nullptr) return action;
        if (depth >= deepest_branch || branch->test == nullptr) return std::nullopt;
        const StepAction* next = branch->test(scene, i) ? branch->yes : branch->no;
        if (next == nullptr) return std::nullopt;
        action = *next;
    }
}

// Keeps at most one ask per fleet under way: nothing is filed while one for this fleet is
// requested, being built, just served or held by a serving fleet.
void file_ship_needs(Scene& scene, const ScriptStep& step, std::size_t i) {
    Brain& brain = *scene.script.brain;
    const auto names = [&](std::uint64_t fleet) { return fleet == i; };
    if (std::any_of(brain.requests.begin(), brain.requests.end(),
                    [&](const FleetShipAsk& r) { return names(r.fleet); }) ||
        std::any_of(brain.building.begin(), brain.building.end(),
                    [&](const FleetShipBuild& b) { return names(b.fleet); }) ||
        (brain.served && names(*brain.served)) ||
        std::any_of(brain.fleets.begin(), brain.fleets.end(),
                    [&](const Fleet& f) { return f.build && names(f.build->fleet); }))
        return;
    const std::uint32_t d = brain_difficulty(scene);
    const Fleet& fleet = brain.fleets[i];
    for (const ShipNeed& need : step.needs) {
        const auto count = static_cast<std::uint64_t>(
            std::count_if(fleet.ships.begin(), fleet.ships.end(), [&](ObjectId id) {
                const Object* o = object_by_id(scene.objects, id);
                return o != nullptr && o->ship && o->ship->kind == need.ship_class;
            }));
        // Needs are checked in their listed order and only the first shortage is filed. With
        // counts 1, 2, 3 on Normal and one such ship in the fleet, 1 is less than 2, so one ship
        // is asked for.
        if (count < need.counts[d]) {
            brain.requests.push_back({i, need.ship_class});
            return;
        }
    }
}

void fleet_turn(Scene& scene, const MissionScript& script, std::size_t i) {
    {
        Fleet& fleet = scene.script.brain->fleets[i];
        // Lost ships and ships now owned by the human leave the fleet first, so the hooks, the
        // needs and the actions below don't count them.
        std::erase_if(fleet.ships, [&](ObjectId id) {
            const Object* o = object_by_id(scene.objects, id);
            return o == nullptr || scene.is_human(o->owner);
        });
    }
    if (script.turn != nullptr) script.turn(scene, i);
    if (brain_fleet(scene, i) == nullptr) return;

    auto& side = scene.script.brain->side;
    // A fleet on the side list stays there until its job reports state 3 or 4. The list is looked
    // up again for the erase, after the calls in between.
    if (std::find(side.begin(), side.end(), i) != side.end()) {
        LandFleet* land = brain_fleet_jobs(scene, i);
        const std::uint8_t state = job_state(land->queue, computer::AskKey{1, 1, 0, std::nullopt});
        if (state == 3 || state == 4) {
            auto& list = scene.script.brain->side;
            list.erase(std::find(list.begin(), list.end(), i));
        }
    }
    file_ship_needs(scene, script.steps[i], i);
    // The needs above are filed either way; a false answer only stops the action.
    if (script.veto != nullptr && !script.veto(scene, i)) return;
    if (brain_fleet(scene, i) == nullptr || script.steps[i].step == nullptr) return;

    // Read after the hooks, which may have changed the state, so the action fits the state the
    // fleet is in now.
    const std::uint32_t state = scene.script.brain->fleets[i].state;
    auto action = resolve(scene, i, script.steps[i].step(state));
    Fleet* fleet = brain_fleet(scene, i);
    if (!action || fleet == nullptr) return;

    Turn turn{scene, script, i};
    turn.first = !fleet->started;
    if (turn.first) {
        // Set before acting, because the action may itself clear started, as Decide does to
        // restart a state; setting it afterwards would undo that.
        fleet->started = true;
        fleet->since = scene.script.brain->tick;
    } else {
        // Taken as a signed 64-bit difference, so a start later than the current tick counts as 0
        // instead of wrapping to a huge time.
        const std::int64_t t = std::int64_t{scene.script.brain->tick} - fleet->since;
        turn.t = t < 0 ? 0 : static_cast<std::uint32_t>(t);
    }
    std::visit([&](const auto& a) { act(turn, a); }, action->value);
}

} // namespace

// Gives 0, 1 or 2, the positions of Easy, Normal and Hard in a ShipNeed's counts. Higher stored
// values count as Hard, and a scene without a brain as Normal.
std::uint32_t brain_difficulty(const Scene& scene) {
    if (!scene.script.brain) return 1;
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(scene.script.brain->difficulty, 2));
}

void run_brain(Scene& scene) {
    if (!scene.script.brain) return;
    const MissionScript* script = mission_script(scene.script.brain->mission);
    // Only multiples of 5 go on. Every fleet phase below is one too, so no fleet's turn is missed.
    if (script == nullptr || scene.script.brain->tick % 5 != 0) return;
    if (script->first != nullptr) script->first(scene);
    if (!scene.script.brain) return;
    for (std::size_t i = 0; i < script->steps.size(); ++i) {
        // Checked on every pass, since the previous fleet's hooks may have removed the brain or
        // shortened its fleets.
        if (!scene.script.brain || i >= scene.script.brain->fleets.size()) break;
        const ScriptStep& step = script->steps[i];
        const std::pair<std::uint8_t, std::uint8_t> key{step.group, step.order};
        if (std::find(script->skip.begin(), script->skip.end(), key) != script->skip.end())
            continue;
        // Spreads the fleets over ten slots, giving each one turn in 50 ticks, or 2 seconds at
        // 0.04 s a tick. Group 1, order 4 gives 25 and runs at ticks 25, 75 and 125; group 1,
        // order 14 gives 75, which wraps to 25 as well. Fleets sharing a slot run in index order.
        const std::uint32_t phase = ((std::uint32_t{step.group} + step.order) * 5) % 50;
        if (phase != scene.script.brain->tick % 50) continue;
        fleet_turn(scene, *script, i);
    }
    if (script->last != nullptr && scene.script.brain) script->last(scene);
}

} // namespace saltmarch
