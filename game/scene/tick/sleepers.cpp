#include "game/scene/tick/sleepers.hpp"

#include "game/scene/building_type.hpp"
#include "game/scene/combat/shots.hpp"
#include "game/scene/fetch_ahead.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/sight.hpp"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <limits>
#include <variant>

namespace saltmarch {

namespace {

struct Box {
    std::int64_t x0 = 0;
    std::int64_t y0 = 0;
    std::int64_t x1 = 0;
    std::int64_t y1 = 0;
    bool holds(std::int64_t x, std::int64_t y) const {
        return x >= x0 && x <= x1 && y >= y0 && y <= y1;
    }
    bool meets(const Box& other) const {
        return x0 <= other.x1 && other.x0 <= x1 && y0 <= other.y1 && other.y0 <= y1;
    }
};

std::int64_t footprint_size(const Object& object) {
    const auto type = building_type(object);
    const bool big = std::holds_alternative<ObjectKind::Building>(object.kind.value) && type &&
                     is_settlement(*type);
    return big ? 2 : 1;
}

Box footprint(const Object& object) {
    const std::int64_t n = footprint_size(object);
    return {object.cell.x, object.cell.y, object.cell.x + n - 1, object.cell.y + n - 1};
}

// The footprint and a ring of one cell around it.
Box look_box(const Object& object) {
    const Box f = footprint(object);
    return {f.x0 - 1, f.y0 - 1, f.x1 + 1, f.y1 + 1};
}

bool wakes(const Object& other, const Object& sleeper, const Box& box) {
    if (other.asleep || other.owner != sleeper.owner) return false;
    if (other.ship) {
        const Cell cell = position_cell(other);
        return box.holds(cell.x, cell.y);
    }
    const auto type = building_type(other);
    return std::holds_alternative<ObjectKind::Building>(other.kind.value) && type &&
           is_settlement_building(*type) && is_building_like(other) && footprint(other).meets(box);
}

std::uint32_t saturating_add(std::uint32_t a, std::uint32_t b) {
    return a > std::numeric_limits<std::uint32_t>::max() - b
               ? std::numeric_limits<std::uint32_t>::max()
               : a + b;
}

// The first human sleeper to wake in the third mission brings its bonus.
void first_human_wake(Scene& scene) {
    const bool before = scene.tick.woken;
    scene.tick.woken = true;
    if (before || scene.mission.mission != "miss003" || !scene.script.brain) return;
    scene.sides.amber = saturating_add(scene.sides.amber, 2000);
    scene.sides.fish = saturating_add(scene.sides.fish, 500);
    scene.sides.stats.amber_earned += 2000;
    scene.sides.stats.fish_caught += 500;
    auto& fleets = scene.script.brain->fleets;
    if (fleets.size() >= 3) fleets[2].state = 0;
    if (fleets.size() >= 10) fleets[9].state = 0;
}

void spread_wake(Scene& scene, ObjectId first) {
    std::vector<ObjectId> stack{first};
    while (!stack.empty()) {
        const ObjectId id = stack.back();
        stack.pop_back();
        const auto index = find_object(scene.objects, id);
        if (!index) continue;
        Object& object = scene.objects[*index];
        const bool was_asleep = object.asleep.has_value();
        object.asleep.reset();
        if (!was_asleep) continue;
        if (object.record.fields.size() >= 5) object.record.fields[4] = 0;
        if (scene.is_human(object.owner)) first_human_wake(scene);
        if (!is_building_like(object)) continue;
        const Box box = look_box(object);
        const std::optional<Side> owner = object.owner;
        for (const Object& other : scene.objects)
            if (other.id != id && other.asleep && other.owner == owner && is_building_like(other) &&
                footprint(other).meets(box))
                stack.push_back(other.id);
    }
}

} // namespace

void step_sleepers(Scene& scene, float dt) {
    // Seeding a sleeper's generator reads and writes only its own sleep, its
    // fire seed and the generators' table, and the counting down reads none
    // of these but the sleep: so each sleeper is seeded and then counted
    // down at its turn of one walk, in list order as before. The sleep lies
    // in the object's first line, asked for some objects ahead.
    // An object sleeps only from its making, as its map record says, and
    // most matches hold none: while the list holds the objects a walk found
    // none asleep among, there is no walk.
    std::optional<ObjectList::Mark>& sleepless = scene.memos.sleepless;
    if (sleepless && *sleepless == scene.objects.mark()) {
        assert(std::none_of(scene.objects.begin(), scene.objects.end(),
                            [](const Object& o) { return o.asleep.has_value(); }));
        return;
    }
    std::vector<ObjectId> looking;
    const std::size_t n = scene.objects.size();
    bool any = false;
    for (std::size_t i = 0; i < n; ++i) {
        if (i + fetch_distance < n) fetch_line(&scene.objects[i + fetch_distance].asleep);
        if (!scene.objects[i].asleep) continue;
        any = true;
        if (!scene.combat.building_lcgs.contains(scene.objects[i].id)) object_random(scene, i);
        Object& object = scene.objects[i];
        *object.asleep -= dt;
        if (*object.asleep <= 0.0F) {
            *object.asleep += look_around_seconds;
            looking.push_back(object.id);
        }
    }
    if (!any)
        sleepless = scene.objects.mark();
    else
        sleepless.reset();
    for (ObjectId id : looking) {
        const auto index = find_object(scene.objects, id);
        if (!index || !is_building_like(scene.objects[*index])) continue;
        const Object& sleeper = scene.objects[*index];
        const Box box = look_box(sleeper);
        const bool woken =
            std::any_of(scene.objects.begin(), scene.objects.end(),
                        [&](const Object& other) { return wakes(other, sleeper, box); });
        if (!woken) continue;
        spread_wake(scene, id);
        update_sight(scene);
    }
}

} // namespace saltmarch
