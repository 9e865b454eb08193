/*
 * Holds the request and yard rules that camps and homes share, along with map and cargo checks for
 * mission hooks. A request sits in the client's vars[2] from set_ship_request until yard_done
 * clears it. In between, yard_choose picks the client, yard_order asks for the ship and yard_rest
 * waits for it and draws a pause; each returns the next state, and yard_step ties them to state
 * numbers. A yard without a client list works on its own request and leaves vars[3] alone.
 */
#include "game/scene/script/missions/yards.hpp"

#include "game/scene/numeric.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/rng.hpp"
#include "game/scene/scene.hpp"
#include "game/scene/script/brain.hpp"
#include "game/scene/script/fleet_ops.hpp"
#include "game/scene/script/jobs.hpp"
#include "game/scene/script/registry.hpp"
#include "game/scene/script/runner.hpp"

#include <algorithm>

namespace saltmarch::missions {

namespace {

Fleet* fleet_at(Scene& scene, std::size_t i) {
    return brain_fleet(scene, i);
}

// Checks the brain and the index itself, so const callers get null for a scene without a brain or
// for a fleet number out of range.
const Fleet* fleet_at(const Scene& scene, std::size_t i) {
    if (!scene.script.brain || i >= scene.script.brain->fleets.size()) return nullptr;
    return &scene.script.brain->fleets[i];
}

// The client whose request the yard reads: itself, or its vars[3].
std::optional<std::size_t> client_of(Scene& scene, std::size_t yard, const Yard& rule) {
    if (rule.clients.empty())
        return fleet_at(scene, yard) != nullptr ? std::optional{yard} : std::nullopt;
    return served_client(scene, yard);
}

bool builds(const Yard& rule, std::uint32_t ship_class) {
    // The range test must come first: shifting a 32-bit value by 32 or more is undefined.
    return ship_class < 32 && ((rule.classes >> ship_class) & 1U) != 0;
}

} // namespace

void set_ship_request(Scene& scene, std::size_t fleet, std::uint32_t ship_class) {
    Fleet* f = fleet_at(scene, fleet);
    // The plus one keeps class 0 apart from an empty slot. A pending request is not overwritten;
    // the later one is dropped.
    if (f != nullptr && f->vars[2] == 0) f->vars[2] = ship_class + 1;
}

bool ship_request_free(const Scene& scene, std::size_t fleet) {
    const Fleet* f = fleet_at(scene, fleet);
    return f != nullptr && f->vars[2] == 0;
}

ClassCounts fleet_class_counts(const Scene& scene, std::size_t fleet) {
    ClassCounts counts{};
    const Fleet* f = fleet_at(scene, fleet);
    if (f == nullptr) return counts;
    for (ObjectId id : f->ships) {
        const Object* object = object_by_id(scene.objects, id);
        // Skips ids whose object is gone, objects without a ship part, and kinds that would index
        // past the array.
        if (object == nullptr || !object->ship || object->ship->kind >= counts.size()) continue;
        ++counts[object->ship->kind];
    }
    return counts;
}

std::uint32_t count_classes(const ClassCounts& counts,
                            std::initializer_list<std::uint8_t> classes) {
    std::uint32_t n = 0;
    for (std::uint8_t c : classes)
        if (c < counts.size()) n += counts[c];
    return n;
}

std::optional<std::size_t> served_client(Scene& scene, std::size_t yard) {
    Fleet* f = fleet_at(scene, yard);
    if (f == nullptr) return std::nullopt;
    const std::uint32_t client = f->vars[3];
    // The single comparison also catches no_client, which is larger than any fleet count in
    // practice. A stale index is reset so that later reads see a plain "none".
    if (client >= scene.script.brain->fleets.size()) {
        f->vars[3] = no_client;
        return std::nullopt;
    }
    return client;
}

std::uint32_t yard_choose(Scene& scene, std::size_t yard, const Yard& rule) {
    // A missing fleet counts as not free and yields 10 as well; yard_order then finds no client
    // and returns 0.
    if (rule.clients.empty()) return ship_request_free(scene, yard) ? 0 : 10;
    // List order is priority: a client near the end waits as long as an earlier one has a request
    // open.
    for (std::size_t client : rule.clients) {
        const Fleet* c = fleet_at(scene, client);
        if (c == nullptr || c->vars[2] == 0) continue;
        fleet_at(scene, yard)->vars[3] = static_cast<std::uint32_t>(client);
        return 10;
    }
    return 0;
}

std::uint32_t yard_order(Scene& scene, std::size_t yard, const Yard& rule) {
    const auto client = client_of(scene, yard, rule);
    if (!client) return 0;
    const std::uint32_t wanted = fleet_at(scene, *client)->vars[2];
    // The request may have been cleared since the client was chosen; the yard then starts over
    // without asking.
    if (wanted == 0) return 0;
    const std::uint32_t ship_class = wanted - 1;
    // Going to done clears the refused request. Returning to 0 instead would let yard_choose pick
    // the same one again and again.
    if (!builds(rule, ship_class)) return rule.states.done;
    const std::size_t target =
        rule.target != nullptr ? rule.target(yard, *client, ship_class) : *client;
    // Class 3 becomes job 83. Until the ask is finished the yard stays in 10 and repeats it with
    // the same client.
    return brain_ask_cast(scene, yard, 80 + ship_class, 1024, target) ? rule.states.built : 10;
}

std::uint32_t yard_rest(Scene& scene, std::size_t yard, const Yard& rule) {
    // Returning before the draw means the random generator advances once per finished ship, not on
    // each turn spent waiting.
    if (fleet_ship_listed(scene, yard)) return rule.states.built;
    Brain& brain = *scene.script.brain;
    const std::uint32_t spread = rule.rest_spread[brain_difficulty(scene)];
    const std::uint32_t r = draw_below(brain.rng, spread);
    // With the default base 750 and spread 41 the draw is 0 to 40, so the rest runs from 750 to
    // 1750 in steps of 25.
    brain.fleets[yard].vars[0] = rule.rest_base + 25 * r;
    return rule.states.resting;
}

std::uint32_t yard_done(Scene& scene, std::size_t yard, const Yard& rule) {
    // Only the request is cleared. The yard's vars[3] keeps the old client until yard_choose
    // writes the next one.
    if (const auto client = client_of(scene, yard, rule)) fleet_at(scene, *client)->vars[2] = 0;
    return 0;
}

std::uint32_t await_town_job(Scene& scene, std::size_t town) {
    return brain_ask_cast(scene, town, 1, 16, std::nullopt) ? 5 : 0;
}

std::uint32_t await_delivery(Scene& scene, std::size_t town) {
    return fleet_ship_listed(scene, town) ? 20 : 11;
}

// An if chain, since the later states are run-time values that cannot be case labels. Tests run
// top to bottom, so built and resting must differ from 0, 10 and each other, or the earlier match
// hides the later one.
StepAction yard_step(std::uint32_t state, const YardStates& states, FleetDecision choose,
                     FleetDecision order, FleetDecision rest, FleetDecision done) {
    if (state == 0) return {StepAction::Decide{choose}};
    if (state == 10) return {StepAction::Decide{order}};
    if (state == states.built) return {StepAction::Decide{rest}};
    if (state == states.resting) return {StepAction::WaitVar{0, states.done}};
    return {StepAction::Decide{done}};
}

bool human_armed_within(const Scene& scene, std::int64_t x0, std::int64_t x1, std::int64_t y0,
                        std::int64_t y1, bool ships) {
    if (!scene.has_human()) return false;
    const Side human = scene.human_side();
    for (const Object& o : scene.objects) {
        if (o.owner != human || !o.combat || (ships && !o.ship)) continue;
        // Buildings use their stored cell, others their position divided by 64 and truncated, so a
        // ship at x = 130 is in column 2.
        const Cell c = is_building_like(o) ? o.cell
                                           : Cell{saturating_cast<std::int32_t>(o.x / 64.0F),
                                                  saturating_cast<std::int32_t>(o.y / 64.0F)};
        if (c.x >= x0 && c.x <= x1 && c.y >= y0 && c.y <= y1) return true;
    }
    return false;
}

bool human_armed_in(const Scene& scene, const CellRect& rect) {
    // The bounds are inclusive, hence the minus one: x = 10 with w = 5 covers 10 to 14. The 64-bit
    // sum cannot overflow for 32-bit cell values.
    const std::int64_t x1 = std::int64_t{rect.x} + rect.w - 1;
    const std::int64_t y1 = std::int64_t{rect.y} + rect.h - 1;
    return human_armed_within(scene, rect.x, x1, rect.y, y1);
}

// Clamping the near corner to 0 shifts the box instead of shrinking it: centre 3, reach 5, size 11
// gives cells 0 to 10. At the far edge it does shrink: centre 98 on a map 100 wide starts at 93
// and keeps 7 cells. A centre beyond the map gives a size of 0. The size must not be negative, as
// clamp needs its bounds in order.
CellRect cells_around(const Scene& scene, Cell centre, std::int32_t reach, std::int32_t size) {
    const std::int64_t width = scene.map.map_grid.width;
    const std::int64_t height = scene.map.map_grid.height;
    const std::int64_t x = std::max<std::int64_t>(std::int64_t{centre.x} - reach, 0);
    const std::int64_t y = std::max<std::int64_t>(std::int64_t{centre.y} - reach, 0);
    return CellRect::from_size(
        static_cast<std::int32_t>(x), static_cast<std::int32_t>(y),
        static_cast<std::int32_t>(std::clamp<std::int64_t>(width - x, 0, size)),
        static_cast<std::int32_t>(std::clamp<std::int64_t>(height - y, 0, size)));
}

Cell script_cell(const Object& object) {
    return is_building_like(object) ? object.cell : position_cell(object);
}

bool carries_hunted(const Object& ship) {
    if (!ship.ship) return false;
    if (!ship.ship->heroes.empty()) return true;
    return std::any_of(ship.ship->treasures.begin(), ship.ship->treasures.end(),
                       [](const auto& t) { return t.kind >= 10 && t.kind <= 14; });
}

// The first step that matches both numbers wins. No brain, no script for its mission and no
// matching step all give the same empty answer, so a caller cannot tell them apart.
std::optional<std::size_t> brain_step_index(const Scene& scene, std::uint8_t group,
                                            std::uint8_t order) {
    if (!scene.script.brain) return std::nullopt;
    const MissionScript* script = mission_script(scene.script.brain->mission);
    if (script == nullptr) return std::nullopt;
    for (std::size_t k = 0; k < script->steps.size(); ++k)
        if (script->steps[k].group == group && script->steps[k].order == order) return k;
    return std::nullopt;
}

} // namespace saltmarch::missions
