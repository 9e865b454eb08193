/*
 * Ages the lime on ships, ends the fetches of ships that have stopped, and rebuilds the list of
 * loading links. A single walk over the ships does the aging and only notes the stopped fetches;
 * they are carried out once the walk is over, when loading orders can be given without a walk in
 * progress. The links are handled by a separate call.
 */
#include "game/scene/tick/ship_upkeep.hpp"

#include "game/scene/economy/crew_loading.hpp"
#include "game/scene/economy/loading.hpp"
#include "game/scene/economy/unload.hpp"
#include "game/scene/fetch_ahead.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"
#include "game/scene/selections.hpp"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace saltmarch {

namespace {

void wear_off_lime(Object& o, float dt) {
    if (!o.ship || !o.combat) return;
    Combatant& c = *o.combat;
    if (!(c.lime > 0.0F)) return;
    c.lime -= dt;
    // The last step seldom lands on zero: 0.03 s left and a `dt` of 0.04 gives -0.01, which is set
    // to 0 here, and the total goes with it.
    if (c.lime <= 0.0F) {
        c.lime = 0.0F;
        c.lime_total = 0.0F;
    }
}

// Ship and site are looked up by id for each entry, as places in the list need not hold from one
// loading order to the next. The task is cleared before the distance is measured, so a ship that
// stopped too far away gives up its fetch as well.
void finish_fetches(Scene& scene, const std::vector<FetchTask>& fetches) {
    for (const FetchTask& fetch : fetches) {
        const auto ship = find_object(scene.objects, fetch.ship);
        const auto site = find_object(scene.objects, fetch.site);
        if (!ship || !site || !scene.objects[*ship].ship) continue;
        scene.objects[*ship].ship->task.reset();
        const auto [cx, cy, size, ring] = site_reach(scene, *site);
        const Cell s = position_cell(scene.objects[*ship]);
        // The gap in cells between the ship and the site's square on this axis, 0 within it. With
        // `cx` 10, `size` 2 and the ship at x 13 it is max(-3, 2, 0) = 2. The 64-bit sums keep the
        // subtraction from overflowing.
        const std::int64_t dx = std::max<std::int64_t>(
            {std::int64_t{cx} - s.x, std::int64_t{s.x} - (std::int64_t{cx} + size - 1), 0});
        const std::int64_t dy = std::max<std::int64_t>(
            {std::int64_t{cy} - s.y, std::int64_t{s.y} - (std::int64_t{cy} + size - 1), 0});
        // The larger gap decides, so a diagonal cell counts as near as a straight one.
        if (std::max(dx, dy) > ring) continue;
        const std::optional<Side> owner = scene.objects[*ship].owner;
        Refusal refusal = order_load_item(scene, fetch.site, fetch.ship, fetch.item);
        if (refusal && !refusal->empty() && scene.is_human(owner))
            scene.tick.messages.push_back(std::move(*refusal));
    }
}

} // namespace

void wear_off_lime_and_finish_fetches(Scene& scene, float dt) {
    // Lime is no part of a fetch, so the fetches stopped after the lime wore
    // off are those stopped before: one walk lists them. Both ask only about
    // ships and neither adds, removes or moves an object, so the walk takes
    // the kept ship places, and each ship's lines are asked for some ships
    // ahead.
    std::vector<FetchTask> fetches;
    ObjectList& objects = scene.objects;
    [[maybe_unused]] const std::uint64_t generation = objects.generation();
    walk_ships(
        objects,
        [](const Object& next) {
            fetch_flag(next.combat);
            if (next.combat) fetch_line(&next.combat->lime);
            fetch_line(&next.ship->task);
            fetch_line(&next.ship->path);
        },
        [&](Object& o, std::size_t) {
            wear_off_lime(o, dt);
            // A ship with path left is still under way and keeps its task for a later call.
            if (!o.ship->task || !o.ship->path.empty()) return;
            if (const auto* fetch = std::get_if<Task::Fetch>(&o.ship->task->value))
                fetches.push_back({o.id, fetch->site, fetch->item});
        });
    assert(objects.generation() == generation);
    finish_fetches(scene, fetches);
}

// Links that are still alive keep their order. The old list stays whole until the last link has
// been tested, because the test is given the scene itself.
void prune_load_links(Scene& scene) {
    std::vector<LoadLink> kept;
    kept.reserve(scene.orders.loads.size());
    for (const LoadLink& link : scene.orders.loads)
        if (load_link_alive(scene, link)) kept.push_back(link);
    scene.orders.loads = std::move(kept);
}

} // namespace saltmarch
