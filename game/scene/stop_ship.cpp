/*
 * Makes a ship give up its orders, raising flags on manoeuvres already running and clearing the
 * rest at once. A load run or a landing is only flagged and ends the call early, so task and path
 * stay as they are. Otherwise task_fate judges the task first, then the movement is cut back, and
 * the task itself goes last.
 */
#include "game/scene/stop_ship.hpp"

#include "game/scene/object.hpp"

#include <variant>

namespace saltmarch {

namespace {

struct TaskFate {
    bool drop = false;
    bool hold = false;
};

// In the caller hold outranks drop: a Board task that is hooking sets both and is kept. With
// neither set, as for a Take without grapple or ram run, holds_cell decides.
TaskFate task_fate(const Ship& ship) {
    TaskFate fate{};
    const auto* task = ship.task ? &ship.task->value : nullptr;
    if (ship.grapple || ship.ram_run) {
        fate.drop = true;
    } else if (task == nullptr) {
        fate.drop = true;
    } else if (std::holds_alternative<Task::Take>(*task) ||
               std::holds_alternative<Task::Ram>(*task) ||
               std::holds_alternative<Task::LoadAt>(*task) ||
               std::holds_alternative<Task::LoadRuins>(*task)) {
        fate.drop = false;
    } else if (const auto* board = std::get_if<Task::Board>(task)) {
        fate.drop = board->hooking;
    } else {
        fate.drop = true;
    }
    if (task == nullptr) return fate;
    if (const auto* ram = std::get_if<Task::Ram>(task)) {
        // A ram run at a target other than the task's leaves hold false, so the drop set above
        // stands.
        fate.hold = ship.ram_run && ship.ram_run->target == ram->target;
    } else if (const auto* board = std::get_if<Task::Board>(task)) {
        fate.hold = board->hooking ||
                    (ship.grapple && ship.grapple->with == board->target && ship.grapple->boarder);
    }
    return fate;
}

} // namespace

void stop_ship(std::vector<Object>& objects, std::size_t index) {
    if (index >= objects.size() || !objects[index].ship) return;
    Ship& ship = *objects[index].ship;
    if (ship.load_run) {
        ship.load_run->released = true;
        return;
    }
    ship.firing = false;
    if (ship.behaviour.guard || ship.behaviour.ram || ship.behaviour.board) {
        ship.behaviour.fire_state = FireState::Free;
        ship.firing = true;
    }
    if (ship.landing) {
        ship.landing->abort = true;
        return;
    }
    TaskFate fate = task_fate(ship);
    bool dropped = false;
    if (fate.hold) {
        if (ship.closing) ship.closing->called_off = true;
    } else if (fate.drop) {
        dropped = true;
    } else if (!holds_cell(objects, index)) {
        if (ship.closing) ship.closing->called_off = true;
    } else {
        dropped = true;
    }

    ship.pending.reset();
    // Must come before the switch, which can empty the path tested here.
    if (!ship.path.empty()) ship.remembered.clear();
    switch (ship.move_state) {
    case MoveState::Still:
        ship.path.clear();
        break;
    case MoveState::Turning:
    case MoveState::UnderWay:
        ship.path.clear();
        ship.move_state = MoveState::Still;
        break;
    default:
        // A path of five entries keeps only its first; an empty one stays empty.
        if (ship.path.size() > 1) ship.path.resize(1);
        ship.move_state = MoveState::Halting;
        break;
    }

    // Past Approach the task survives even when dropped is set.
    if (ship.hunt && ship.hunt->step != HuntStep::Approach) {
        ship.hunt->called_off = true;
    } else if (dropped) {
        ship.task.reset();
    }
}

} // namespace saltmarch
