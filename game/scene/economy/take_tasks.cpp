/*
 * Moves each ship's Take task on by one step per call. A task with a land pair sails to the first
 * cell, looks for a building on the second, and goes over to landing when none stands there; one
 * without it ends on reaching its cell. The tasks are copied out first and each ship is found
 * again by id, so changes to the scene do not disturb the walk. Step changes are written to the
 * live task and are acted on in the next call.
 */
#include "game/scene/economy/take_tasks.hpp"

#include "game/scene/building_type.hpp"
#include "game/scene/movement/group_notices.hpp"
#include "game/scene/movement/manoeuvre.hpp"
#include "game/scene/movement/nav.hpp"
#include "game/scene/movement/shore_landing.hpp"
#include "game/scene/movement/treasure_hunt.hpp"
#include "game/scene/object.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"

namespace saltmarch {
namespace {

// The task is held by value, so it stays readable after the ship's own task has been reset.
struct TakeEntry {
    ObjectId ship = no_object;
    Task::Take task{};
};

std::vector<TakeEntry> collect_take_tasks(const ObjectList& objects) {
    std::vector<TakeEntry> out;
    for (const std::size_t i : objects.ship_places()) {
        const Object& o = objects[i];
        if (o.ship->task)
            if (const auto* t = std::get_if<Task::Take>(&o.ship->task->value))
                out.push_back({o.id, *t});
    }
    return out;
}

// Points into the live object, for writing the step; null when the ship has no task or one of
// another kind.
Task::Take* take_of(Object& o) {
    return o.ship && o.ship->task ? std::get_if<Task::Take>(&o.ship->task->value) : nullptr;
}

bool under_way(const Ship& s) {
    return !s.path.empty() || s.move_state != MoveState::Still;
}

bool footprint_holds(const Object& o, Cell cell) {
    if (!is_building_like(o)) return false;
    const auto type = building_type(o);
    // A settlement covers two cells each way from its own cell: at (10, 7) it holds x 10 to 11 and
    // y 7 to 8.
    const std::int32_t size = type && is_settlement(*type) ? 2 : 1;
    return cell.x >= o.cell.x && cell.x < o.cell.x + size && cell.y >= o.cell.y &&
           cell.y < o.cell.y + size;
}

void sail_or_look(Scene& scene, std::size_t index, const Task::Take& task) {
    Object& ship = scene.objects[index];
    if (under_way(*ship.ship)) return;
    const Cell landing = (*task.land)[0];
    const Cell goal = (*task.land)[1];
    if (object_cell(scene.objects, index) != landing) {
        // The route aims at the middle of the cell: column 3 gives (3 + 0.5) * 64 = 224. Without a
        // route the task is dropped.
        auto route =
            plan_route(scene, index, ship.x, ship.y, (static_cast<float>(landing.x) + 0.5F) * 64.0F,
                       (static_cast<float>(landing.y) + 0.5F) * 64.0F, {}, RouteMode::ToCell, 0);
        if (!route)
            scene.objects[index].ship->task.reset();
        else
            set_route(scene, index, std::move(*route));
        return;
    }
    const Object* target = object_by_id(scene.objects, task.target);
    // A HeroHouse target goes straight to landing, without the search for a building on the goal
    // cell.
    if (target != nullptr && std::holds_alternative<ObjectKind::HeroHouse>(target->kind.value)) {
        if (Task::Take* t = take_of(scene.objects[index])) t->step = TakeStep::Landing;
        return;
    }
    for (std::size_t k = 0; k < scene.objects.size(); ++k) {
        const Object& o = scene.objects[k];
        // Objects with combat count only while their hull is above 0; those without combat always
        // count.
        if (!footprint_holds(o, goal) || (o.combat && !(o.combat->hull > 0.0F))) continue;
        const Cell cell = object_cell(scene.objects, k);
        if (const auto way = plan_treasure_way(scene, index, cell))
            note_treasure_goal(scene.objects, index, way->first, way->second);
        // The first building found ends the look even if no way to it was planned. The step stays
        // Sailing, so the look is repeated once the ship lies still on the landing cell.
        return;
    }
    if (Task::Take* t = take_of(scene.objects[index])) t->step = TakeStep::Landing;
}

void land(Scene& scene, std::size_t index, const Task::Take& task, const GameData& data,
          SpriteTables& sprites) {
    Ship& s = *scene.objects[index].ship;
    // The call that starts the landing does no landing step. If the start fails, the task stays
    // and the next call tries again.
    if (!s.landing) {
        if (auto landing = start_shore_landing(scene, index, (*task.land)[1], false))
            scene.objects[index].ship->landing = *landing;
        return;
    }
    landing_step(scene, index, task.site, data, sprites);
}

} // namespace

void step_take_tasks(Scene& scene, const GameData& data, SpriteTables& sprites) {
    for (const TakeEntry& entry : collect_take_tasks(scene.objects)) {
        const auto index = find_object(scene.objects, entry.ship);
        if (!index || !scene.objects[*index].ship) continue;
        const Task::Take& task = entry.task;
        const bool target_there = object_by_id(scene.objects, task.target) != nullptr;
        Ship& s = *scene.objects[*index].ship;
        if (task.land && target_there) {
            if (task.step == TakeStep::Sailing)
                sail_or_look(scene, *index, task);
            else if (task.step == TakeStep::Landing)
                land(scene, *index, task, data, sprites);
            continue;
        }
        // The target is gone from here on. A ship that has not begun its landing drops the task,
        // while one with a landing carries it through.
        if (task.land) {
            if (task.step == TakeStep::Sailing) {
                s.task.reset();
            } else if (task.step == TakeStep::Landing) {
                if (!s.landing)
                    s.task.reset();
                else
                    landing_step(scene, *index, task.site, data, sprites);
            } else if (task.step != TakeStep::Done) {
                landing_step(scene, *index, task.site, data, sprites);
            }
            continue;
        }
        // Arrival is tested before the target, so a ship already on its cell ends its task without
        // the group notice even when the target is gone.
        if (task.at && position_cell(scene.objects[*index]) == *task.at) {
            s.task.reset();
        } else if (!target_there) {
            notify_ship_group(scene, entry.ship, notice::gathering_ended, 0);
        }
    }
}

} // namespace saltmarch
