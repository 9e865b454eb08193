#include "game/scene/combat/closing_in.hpp"

#include "game/scene/building_type.hpp"
#include "game/scene/combat/attack_orders.hpp"
#include "game/scene/combat/boarding_pieces.hpp"
#include "game/scene/combat/landing_water.hpp"
#include "game/scene/combat/shots.hpp"
#include "game/scene/economy/settlements.hpp"
#include "game/scene/fetch_ahead.hpp"
#include "game/scene/geometry.hpp"
#include "game/scene/movement/group_commands.hpp"
#include "game/scene/movement/group_notices.hpp"
#include "game/scene/movement/manoeuvre.hpp"
#include "game/scene/movement/nav.hpp"
#include "game/scene/movement/route_request.hpp"
#include "game/scene/movement/sail_tables.hpp"
#include "game/scene/movement/sea_view.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/object.hpp"
#include "game/scene/purse.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/self_checks.hpp"
#include "game/scene/ship_class.hpp"
#include "game/scene/world_view.hpp"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <span>
#include <variant>
#include <vector>

namespace saltmarch {

namespace {

enum class Closer : std::uint8_t { Board, Ram, Load };

std::optional<Closer> aim_of(const Ship& s) {
    if (!s.task) return std::nullopt;
    const auto& t = s.task->value;
    if (std::holds_alternative<Task::Board>(t)) return Closer::Board;
    if (std::holds_alternative<Task::Ram>(t)) return Closer::Ram;
    if (std::holds_alternative<Task::LoadAt>(t) || std::holds_alternative<Task::LoadRuins>(t))
        return Closer::Load;
    return std::nullopt;
}

ObjectId task_target(const Ship& s) {
    const auto& t = s.task->value;
    if (const auto* b = std::get_if<Task::Board>(&t)) return b->target;
    if (const auto* r = std::get_if<Task::Ram>(&t)) return r->target;
    if (const auto* l = std::get_if<Task::LoadAt>(&t)) return l->target;
    if (const auto* l = std::get_if<Task::LoadRuins>(&t)) return l->target;
    return no_object;
}

Cell position_cell_of(Point p) {
    return {cell_of(p.x), cell_of(p.y)};
}

std::int64_t gap(std::int32_t a, std::int32_t b) {
    return std::llabs(std::int64_t{a} - b);
}

std::int64_t chebyshev(Cell a, Cell b) {
    return std::max(gap(a.x, b.x), gap(a.y, b.y));
}

bool stepping(const Ship& s) {
    return s.move_state == MoveState::Stopping || s.move_state == MoveState::Entering;
}

bool in_a_run(const Ship& s) {
    return s.grapple || s.ram_run || s.load_run;
}

std::uint8_t rate_level_of(const Scene& scene, const Object& o) {
    return research_levels_of(scene, o.owner).rate[2];
}

struct Window {
    std::int32_t x0 = 0;
    std::int32_t y0 = 0;
    std::int32_t x1 = 0;
    std::int32_t y1 = 0;
    bool contains(Cell c) const { return c.x >= x0 && c.x < x1 && c.y >= y0 && c.y < y1; }
};

Window window_around(const Scene& scene, Cell c) {
    return {std::max(c.x - 2, 0), std::max(c.y - 2, 0),
            static_cast<std::int32_t>(std::min<std::int64_t>(c.x + 3, scene.width())),
            static_cast<std::int32_t>(std::min<std::int64_t>(c.y + 3, scene.height()))};
}

// What the close manoeuvres read of every ship, in list order: where it
// stands, the cell it steps into and whether it is still. A step's closing
// ships each asked a walk of the whole list for these, for its window's
// taken cells and for the first ship on its own cell; they are read in one
// walk for all of them. A closing ship's turn changes no other ship (its
// hooks are shots in flight, its notices messages), so its own spot alone
// is read again after its turn; a list that changed its length or its
// storage is read anew.
//
// The list comes to the step sorted by the objects' heights on the map, as
// the sort after sailing leaves it, and so the spots lie by their rows: a
// window's ships are then one stretch of the spots, found by halving, and
// not every ship of the list is asked about every window.
struct ShipSpot {
    Cell at{};
    Cell entering{};
    std::size_t index = 0;
    bool between = false;
    bool still = false;
};

// A ship ashore for repairs takes no cell. Its landing lies lines away from
// the spot's fields, and only the ships of a window's rows are asked.
class ShipSpots {
public:
    std::span<const ShipSpot> of(const Scene& scene) {
        if (data_ != scene.objects.data() || size_ != scene.objects.size()) read(scene);
        assert(!self_check_due() || same_as_read(scene));
        return spots_;
    }

    // The spots that may mark a cell of the rows from y0 up to y1: those
    // standing in them and those stepping into them. While the spots lie by
    // their rows that is the stretch of the rows widened by the longest step
    // between two rows; otherwise every spot.
    std::span<const ShipSpot> rows(const Scene& scene, std::int64_t y0, std::int64_t y1) {
        const std::span<const ShipSpot> all = of(scene);
        if (!by_rows_) return all;
        const auto row = [](const ShipSpot& spot) { return std::int64_t{spot.at.y}; };
        const auto first = std::ranges::lower_bound(all, y0 - reach_, {}, row);
        const auto last = std::ranges::lower_bound(first, all.end(), y1 + reach_, {}, row);
        const std::span<const ShipSpot> stretch(first, last);
        assert(!self_check_due() || only_outside(all, stretch, y0, y1));
        return stretch;
    }

    // The ship at `index` after its turn.
    void reread(const Scene& scene, std::size_t index) {
        if (data_ != scene.objects.data() || size_ != scene.objects.size()) return;
        auto at = std::ranges::lower_bound(spots_, index, {}, &ShipSpot::index);
        const bool listed = at != spots_.end() && at->index == index;
        const Object& o = scene.objects[index];
        if (!o.ship) {
            if (listed) spots_.erase(at);
            return;
        }
        if (listed)
            *at = spot(o, index);
        else
            at = spots_.insert(at, spot(o, index));
        take_in(at);
    }

    void forget() { data_ = nullptr; }

private:
    // The cell a ship enters is read only of a ship between two cells, the
    // only spots it is asked of: it lies lines away from the rest.
    static ShipSpot spot(const Object& o, std::size_t index) {
        const Ship& s = *o.ship;
        const bool between = stepping_between(s);
        return {.at = position_cell(o),
                .entering = between ? s.entering : Cell{},
                .index = index,
                .between = between,
                .still = s.move_state == MoveState::Still};
    }

    void read(const Scene& scene) {
        spots_.clear();
        walk_ships(
            scene.objects,
            [](const Object& ahead) {
                fetch_line(&ahead.x);
                fetch_line(&ahead.ship->move_state);
            },
            [&](const Object& o, std::size_t i) { spots_.push_back(spot(o, i)); });
        data_ = scene.objects.data();
        size_ = scene.objects.size();
        by_rows_ = true;
        reach_ = 0;
        for (auto at = spots_.begin(); at != spots_.end(); ++at)
            take_in(at);
    }

    // Whether the spot, new or read again, keeps the spots by their rows,
    // and how far it steps between rows.
    void take_in(std::vector<ShipSpot>::iterator at) {
        if (at != spots_.begin() && std::prev(at)->at.y > at->at.y) by_rows_ = false;
        if (std::next(at) != spots_.end() && at->at.y > std::next(at)->at.y) by_rows_ = false;
        if (at->between) reach_ = std::max(reach_, gap(at->entering.y, at->at.y));
    }

    // No spot off the stretch stands in or steps into the rows.
    static bool only_outside(std::span<const ShipSpot> all, std::span<const ShipSpot> stretch,
                             std::int64_t y0, std::int64_t y1) {
        const auto in_rows = [&](Cell c) { return c.y >= y0 && c.y < y1; };
        for (const ShipSpot& spot : all) {
            if (&spot >= stretch.data() && &spot < stretch.data() + stretch.size()) continue;
            if (in_rows(spot.at) || (spot.between && in_rows(spot.entering))) return false;
        }
        return true;
    }

    bool same_as_read(const Scene& scene) const {
        std::size_t next = 0;
        for (std::size_t k = 0; k < scene.objects.size(); ++k) {
            if (!scene.objects[k].ship) continue;
            if (next >= spots_.size()) return false;
            const ShipSpot fresh = spot(scene.objects[k], k);
            const ShipSpot& kept = spots_[next++];
            if (fresh.at != kept.at || fresh.index != kept.index || fresh.between != kept.between ||
                fresh.still != kept.still || (fresh.between && fresh.entering != kept.entering))
                return false;
        }
        return next == spots_.size();
    }

    std::vector<ShipSpot> spots_;
    const Object* data_ = nullptr;
    std::size_t size_ = 0;
    // Whether the spots lie by their rows, and the most rows a stepping
    // ship's cell and the cell it enters lie apart.
    bool by_rows_ = false;
    std::int64_t reach_ = 0;
};

// The first ship in the list on the ship's cell is the ship itself.
bool first_on_own_cell(const Scene& scene, std::size_t index, ShipSpots& spots) {
    const Cell cell = position_cell(scene.objects[index]);
    for (const ShipSpot& spot : spots.rows(scene, cell.y, std::int64_t{cell.y} + 1))
        if (spot.at == cell) return spot.index == index;
    return false;
}

// A cell marker handed to a TakenCells' marks: mark(cell) notes the cell,
// and wants(cell) tells whether noting it would change the answer, for a
// marks that must read more of the ship before it knows whether to mark.
template <typename Note, typename Wants>
struct CellMarker {
    Note note;
    Wants wanted;
    void operator()(Cell c) const { note(c); }
    bool wants(Cell c) const { return wanted(c); }
};

template <typename Note, typename Wants>
CellMarker<Note, Wants> cell_marker(Note note, Wants wants) {
    return {note, wants};
}

// Which cells of a window some ship takes, found in one pass over the ships
// of its rows instead of one over every ship per cell asked. marks(spot,
// mark) calls mark(cell) for each cell that the ship may take. A cell
// outside the window is asked of the ships again.
template <typename Marks>
class TakenCells {
public:
    TakenCells(ShipSpots& spots, const Scene& scene, const Window& window, Marks marks)
        : spots_(spots.of(scene)), window_(window), width_(std::max(window.x1 - window.x0, 0)),
          marks_(marks) {
        const std::int32_t height = std::max(window.y1 - window.y0, 0);
        taken_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height), 0);
        // The ships of the window's rows and of the rows beside it: a ram
        // notes the first ship on each cell beside its own, which lies past
        // the window where the map's edge cuts the window short.
        const auto inside = [&](Cell c) { return window_.contains(c); };
        for (const ShipSpot& spot :
             spots.rows(scene, std::int64_t{window.y0} - 1, std::int64_t{window.y1} + 1))
            marks_(spot, cell_marker(
                             [&](Cell c) {
                                 if (window_.contains(c)) taken_[slot(c)] = 1;
                             },
                             inside));
    }

    bool operator()(Cell cell) const {
        if (window_.contains(cell)) return taken_[slot(cell)] != 0;
        bool found = false;
        for (std::size_t k = 0; k < spots_.size() && !found; ++k)
            marks_(spots_[k], cell_marker([&](Cell c) { found = found || c == cell; },
                                          [&](Cell c) { return !found && c == cell; }));
        return found;
    }

private:
    std::size_t slot(Cell c) const {
        return static_cast<std::size_t>(c.x - window_.x0) +
               static_cast<std::size_t>(c.y - window_.y0) * static_cast<std::size_t>(width_);
    }

    std::span<const ShipSpot> spots_;
    Window window_;
    std::int32_t width_;
    Marks marks_;
    std::vector<std::uint8_t> taken_;
};

template <typename Blocked>
RouteWindow route_window(const Window& w, Cell goal, Blocked blocked) {
    RouteWindow r;
    r.origin = {w.x0, w.y0};
    r.width = std::max(w.x1 - w.x0, 0);
    r.height = std::max(w.y1 - w.y0, 0);
    r.values.assign(static_cast<std::size_t>(r.width) * static_cast<std::size_t>(r.height), 0);
    for (std::int32_t y = 0; y < r.height; ++y)
        for (std::int32_t x = 0; x < r.width; ++x)
            if (blocked(Cell{w.x0 + x, w.y0 + y}))
                r.values[static_cast<std::size_t>(x) +
                         static_cast<std::size_t>(y) * static_cast<std::size_t>(r.width)] = -1;
    r.goal = {goal.x - w.x0, goal.y - w.y0};
    return r;
}

std::int32_t cell_index(const Scene& scene, std::int64_t x, std::int64_t y) {
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(x + y * std::int64_t{scene.width()}, INT32_MIN, INT32_MAX));
}

Closing new_closing(const Scene& scene, std::size_t index, ObjectId target, Closer aim) {
    const Object& o = scene.objects[index];
    const Cell cell = position_cell(o);
    Closing c{};
    c.target = target;
    c.contact = -1;
    c.plan_from = cell;
    c.plan_goal = cell;
    c.first_plan = true;
    const Object* t = object_by_id(scene.objects, target);
    c.near = aim != Closer::Load && t != nullptr && t->ship &&
             closing_distance(cell, position_cell(*t)) < 6;
    return c;
}

// The ship gives up on its target; its group hears of it.
void lose_target(Scene& scene, std::size_t index, Closer aim) {
    Object& o = scene.objects[index];
    Ship& s = *o.ship;
    const ObjectId named = s.closing ? s.closing->target : no_object;
    s.task.reset();
    s.closing.reset();
    s.firing = false;
    if (s.behaviour.guard || s.behaviour.ram || s.behaviour.board) {
        s.behaviour.fire_state = FireState::Free;
        s.firing = true;
    }
    notify_ship_group(scene, o.id,
                      aim == Closer::Ram ? notice::target_rammed : notice::target_closed, named);
}

// The approach over the route planner; false when the target was lost.
bool far_approach(Scene& scene, std::size_t index, Closer aim) {
    Object& o = scene.objects[index];
    Ship& s = *o.ship;
    Closing& c = *s.closing;
    const Cell cell = position_cell(o);
    if (aim != Closer::Ram && c.from == cell && s.waited == 0.0F) return true;
    const std::optional<std::size_t> t = find_object(scene.objects, c.target);
    if (!t || !scene.objects[*t].ship) {
        lose_target(scene, index, aim);
        return false;
    }
    const Cell goal = position_cell(scene.objects[*t]);
    if (in_close_range(cell, goal)) {
        if (aim == Closer::Ram) {
            if (!are_hostile(o, scene.objects[*t])) {
                lose_target(scene, index, aim);
                return false;
            }
            c.first_plan = true;
        }
        c.near = true;
        return true;
    }
    plan_approach(scene, index, goal, nullptr, false);
    scene.objects[index].ship->closing->from = cell;
    return true;
}

bool hook_in_flight(const Scene& scene, ObjectId id) {
    return std::any_of(scene.combat.shots.begin(), scene.combat.shots.end(),
                       [id](const Shot& shot) { return shot.item == 254 && shot.rope == id; });
}

bool treasure_of_kind(const Ship& s, std::uint8_t kind) {
    return std::any_of(s.treasures.begin(), s.treasures.end(),
                       [kind](const Treasure& t) { return t.kind == kind; });
}

// Whether a moving ship stays in its cell long enough for a hook to hold.
bool stays_in_cell(const Object& t) {
    const Ship& s = *t.ship;
    if (s.way < 1) return true;
    const Cell cell = position_cell(t);
    const float left = static_cast<float>(cell.x) * 64.0F;
    const float top = static_cast<float>(cell.y) * 64.0F;
    const std::uint64_t h = s.heading % 8;
    float e = 0.0F;
    if (h <= 1)
        e = left + 64.0F - t.x;
    else if (h <= 3)
        e = t.y - top;
    else if (h <= 5)
        e = t.x - left;
    else
        e = top + 64.0F - t.y;
    e *= (h % 2 == 0) ? 2.0F : 3.0F;
    return e * 3000.0F / static_cast<float>(s.way) >= 17.0F;
}

void throw_boarding_hook(Scene& scene, std::size_t index, std::size_t target) {
    const Object& o = scene.objects[index];
    const Object& t = scene.objects[target];
    bool sure = false;
    if (!(t.ship && treasure_of_kind(*t.ship, 13)))
        sure = corner_passage_open(scene, index, target) && (!t.ship || stays_in_cell(t));
    Ship& s = *scene.objects[index].ship;
    s.task = Task{Task::Board{t.id, scene.tick.clock, true}};
    s.hook_busy = true;
    ShotSpec hook{};
    hook.rope = o.id;
    hook.shooter = o.id;
    hook.by = o.owner;
    hook.from = {o.x, o.y};
    hook.target = t.id;
    hook.item = 254;
    hook.strikes = sure;
    shoot_at_object(scene, hook);
}

bool hook_ready(const Scene& scene, const Object& o, std::optional<float> thrown) {
    if (!thrown) return true;
    const float wait = static_cast<float>(hook_steps(rate_level_of(scene, o))) * 0.04F - 0.02F;
    return scene.tick.clock - *thrown >= wait;
}

// 0 the target is not in the window, 1 manoeuvring, 2 contact.
std::uint8_t close_range_step(Scene& scene, std::size_t index, std::size_t target,
                              ShipSpots& spots) {
    const Object& o = scene.objects[index];
    const std::optional<Cell> own_entering = entering_cell(scene, index);
    const Cell me = own_entering.value_or(position_cell(o));
    const Window w = window_around(scene, me);
    const Cell at = position_cell(scene.objects[target]);
    if (!w.contains(at)) return 0;
    if (chebyshev(at, me) <= 1) {
        scene.objects[index].ship->closing->contact = cell_index(scene, w.x1, w.y1);
        return 2;
    }
    const std::uint8_t cls = o.ship->kind;
    const TakenCells ships(spots, scene, w, [&](const ShipSpot& other, auto mark) {
        if (other.index == index) return;
        // Whether the ship lies ashore for repairs, lines further into it,
        // is asked only when its cell would be marked.
        if (mark.wants(other.at) && !repairing_ashore(scene.objects[other.index])) mark(other.at);
        if (other.between) mark(other.entering);
    });
    auto blocked = [&](Cell cell) {
        if (!window_cell_open(scene, cell, cls)) return true;
        if (cell == at || (own_entering && cell == *own_entering)) return false;
        return ships(cell);
    };
    Cell goal = at;
    if (const auto entering = entering_cell(scene, target);
        entering && chebyshev(*entering, me) < chebyshev(at, me))
        goal = *entering;
    const RouteWindow window = route_window(w, goal, blocked);
    plan_approach(scene, index, goal, &window, false);
    return 1;
}

void board_step(Scene& scene, std::size_t index, ShipSpots& spots) {
    {
        Ship& s = *scene.objects[index].ship;
        auto& board = std::get<Task::Board>(s.task->value);
        if (board.hooking) {
            if (s.closing->called_off) {
                board.hooking = false;
                if (holds_cell(scene.objects, index)) {
                    s.task.reset();
                    s.closing.reset();
                }
                return;
            }
            if (hook_in_flight(scene, scene.objects[index].id)) {
                s.path.clear();
                return;
            }
            board.hooking = false;
        }
    }
    if (!scene.objects[index].ship->closing->near) {
        far_approach(scene, index, Closer::Board);
        return;
    }
    Closing& c = *scene.objects[index].ship->closing;
    const std::optional<std::size_t> t = find_object(scene.objects, c.target);
    if (!t || !scene.objects[*t].ship) {
        c.near = false;
        return;
    }
    const std::uint8_t outcome = close_range_step(scene, index, *t, spots);
    if (outcome == 1) return;
    if (outcome == 0) {
        scene.objects[index].ship->closing->near = false;
        return;
    }
    const Object& o = scene.objects[index];
    const Object& target = scene.objects[*t];
    const auto* board = o.ship->task ? std::get_if<Task::Board>(&o.ship->task->value) : nullptr;
    if (!are_hostile(o, target) || board == nullptr || !hook_ready(scene, o, board->thrown) ||
        is_engaged(scene, index))
        return;
    throw_boarding_hook(scene, index, *t);
}

// Where a ramming ship should strike the target: its cell, or the cell it is
// entering when that is nearer.
Cell charge_point(const Scene& scene, std::size_t index, std::size_t target, Cell own) {
    const Cell at = position_cell(scene.objects[target]);
    const std::optional<Cell> entering = entering_cell(scene, target);
    if (!entering) return at;
    const std::int64_t d_at = closing_distance(own, at);
    const std::int64_t d_in = closing_distance(own, *entering);
    const bool straight = at.x == own.x || at.y == own.y;
    if (straight && d_at == 4 && chebyshev(own, *entering) == 1) {
        const auto [here, there] = charge_meeting_point(scene, index, target);
        return here < there ? at : *entering;
    }
    return d_in / 2 < d_at / 2 ? *entering : at;
}

bool can_charge(const Scene& scene, std::size_t index, std::size_t target) {
    if (is_engaged(scene, index) || is_engaged(scene, target)) return false;
    return (command_bits(scene, target) & command_close_combat) != 0 &&
           !scene.combat.charmed.contains(scene.objects[index].id);
}

void start_charge(Scene& scene, std::size_t index, std::size_t target) {
    Object& o = scene.objects[index];
    const Cell cell = position_cell(o);
    Ship& s = *o.ship;
    s.closing->contact_wait = false;
    s.ram_run = RamRun{scene.objects[target].id,
                       RamStage::Charge,
                       Point{cell_centre(cell.x), cell_centre(cell.y)},
                       scene.tick.ticks,
                       0.0F,
                       0};
    const Point at{scene.objects[target].x, scene.objects[target].y};
    set_route(scene, index, PlannedRoute{at});
}

void charge_or_wait(Scene& scene, std::size_t index, std::size_t target) {
    if (can_charge(scene, index, target)) {
        start_charge(scene, index, target);
        return;
    }
    Object& o = scene.objects[index];
    Ship& s = *o.ship;
    Closing& c = *s.closing;
    if (c.contact_wait) {
        c.contact_wait = false;
        s.path.clear();
    } else if (stepping(s)) {
        c.contact_wait = false;
        const Cell cell = position_cell(o);
        const Point centre{cell_centre(cell.x), cell_centre(cell.y)};
        if (o.x != centre.x || o.y != centre.y) {
            s.ram_run = RamRun{no_object, RamStage::Back, centre, 0, 0.0F, 0};
            s.path.clear();
            s.move_state = MoveState::Still;
        }
    } else {
        c.contact_wait = true;
    }
}

void ram_step(Scene& scene, std::size_t index, ShipSpots& spots) {
    if (!scene.objects[index].ship->closing->near) {
        far_approach(scene, index, Closer::Ram);
        return;
    }
    Object& o = scene.objects[index];
    Closing& c = *o.ship->closing;
    const std::optional<std::size_t> t = find_object(scene.objects, c.target);
    c.contact = -1;
    const Cell own = position_cell(o);
    const Window w = window_around(scene, own);
    if (!t || !scene.objects[*t].ship || !w.contains(position_cell(scene.objects[*t]))) {
        c.near = false;
        c.contact_wait = false;
        return;
    }
    const std::size_t ti = *t;
    const Cell at = position_cell(scene.objects[ti]);
    const std::uint8_t cls = o.ship->kind;
    // The first ship in each cell beside our own, east, west, south and
    // north, noted in the walk that finds the still ships: the diagonal
    // steps out of our cell ask for the ships at their corners, and a walk
    // of the whole list for each of them was most of this step's cost.
    std::array<std::optional<std::size_t>, 4> beside{};
    auto beside_slot = [&](Cell at_cell) -> std::optional<std::size_t>* {
        const std::int64_t dx = std::int64_t{at_cell.x} - own.x;
        const std::int64_t dy = std::int64_t{at_cell.y} - own.y;
        if (dy == 0 && (dx == 1 || dx == -1)) return &beside[dx == 1 ? 0 : 1];
        if (dx == 0 && (dy == 1 || dy == -1)) return &beside[dy == 1 ? 2 : 3];
        return nullptr;
    };
    const TakenCells still_ships(spots, scene, w, [&](const ShipSpot& other, auto mark) {
        // Asked again for a cell off the window: the first ships stay.
        if (std::optional<std::size_t>* slot = beside_slot(other.at); slot && !*slot)
            *slot = other.index;
        if (other.index == index || other.index == ti || !other.still) return;
        mark(other.at);
    });
    auto blocked = [&](Cell cell) {
        if (!window_cell_open(scene, cell, cls)) return true;
        if (still_ships(cell)) return true;
        return chebyshev(cell, own) == 1 && cell.x != own.x && cell.y != own.y &&
               !corner_passage_open(scene, *beside_slot({cell.x, own.y}),
                                    *beside_slot({own.x, cell.y}));
    };
    const std::int64_t d = closing_distance(own, at);
    const bool diagonal = at.x != own.x && at.y != own.y;
    const bool striking = d < 4 && (!diagonal || !blocked(at));
    const Cell point = charge_point(scene, index, ti, own);
    const RouteWindow window = route_window(w, point, blocked);
    if (!striking) {
        if (plan_approach(scene, index, point, &window, false) == 2) {
            Closing& again = *scene.objects[index].ship->closing;
            again.near = false;
            again.contact_wait = false;
        }
        return;
    }
    const Ship& s = *o.ship;
    const std::optional<std::uint32_t> toward = cell_direction(own, at);
    const bool in_line = !((stepping(s) && !s.between) && !steps_on_this_tick(scene, index) &&
                           toward && s.heading % 8 != *toward);
    o.ship->hook_busy = true;
    if (!in_line) {
        c.contact_wait = false;
        c.contact = cell_index(scene, point.x, point.y);
        const std::uint8_t outcome = plan_approach(scene, index, point, &window, false);
        Ship& again = *scene.objects[index].ship;
        const bool ends_there = !again.path.empty() && position_cell_of(again.path.back()) == point;
        if (outcome == 2 || (!ends_there && !stepping(again))) again.closing->near = false;
        return;
    }
    Ship& ship = *o.ship;
    if (c.contact_wait) {
        if (c.called_off) {
            clear_between_at_rest(ship);
            if (!stepping_between(ship) && first_on_own_cell(scene, index, spots)) {
                ship.task.reset();
                ship.closing.reset();
                ship.hook_busy = false;
                ship.path.clear();
                return;
            }
        }
        charge_or_wait(scene, index, ti);
        return;
    }
    const bool ready = stepping_between(ship) ? chebyshev(ship.entering, own) == 1
                                              : first_on_own_cell(scene, index, spots);
    if (ready) charge_or_wait(scene, index, ti);
}

std::optional<std::uint32_t> building_type_of(const Object& o) {
    return building_type(o);
}

bool is_building_kind(const Object& o) {
    return is_building_like(o);
}

// The building's own cell: its footprint's corner, else its position's.
Cell own_cell_of(const Object& o) {
    return is_building_kind(o) ? o.cell : position_cell(o);
}

// The cells a loading ship heads for: the water cell beside a building and
// the building's own cell, or the ship's cell twice.
std::pair<Cell, Cell> load_goals(const Scene& scene, std::size_t target) {
    const Object& t = scene.objects[target];
    if (t.ship) return {position_cell(t), position_cell(t)};
    return {water_cell_by_building(scene, target), own_cell_of(t)};
}

void throw_loading_hook(Scene& scene, std::size_t index, std::size_t target) {
    Object& o = scene.objects[index];
    Closing& c = *o.ship->closing;
    const Object& t = scene.objects[target];
    const Cell own = position_cell(o);
    Cell aimed = own_cell_of(t);
    bool sure = true;
    if (!corner_passage_open(scene, own, aimed)) {
        aimed = c.hook_cell;
        sure = false;
    }
    if (t.ship && !stays_in_cell(t)) sure = false;
    Point aim{t.x, t.y};
    if (!t.ship) {
        Pixel p = impact_point(scene, target, sure);
        if (Cell{cell_of(p.x), cell_of(p.y)} != aimed) p = impact_point(scene, target, false);
        aim = {static_cast<float>(p.x), static_cast<float>(p.y)};
    }
    Object& self = scene.objects[index];
    const std::int64_t px = std::llabs(saturating_floor<std::int64_t>(aim.x - self.x));
    const std::int64_t py = std::llabs(saturating_floor<std::int64_t>(aim.y - self.y));
    const auto slot = static_cast<std::size_t>(
        std::min<std::int64_t>((2 * std::max(px, py) + std::min(px, py)) / 20, 47));
    Ship& s = *self.ship;
    s.closing->thrown = scene.tick.ticks;
    s.closing->hook_cell = aimed;
    s.hook_busy = true;
    LoadRun run{};
    run.target = t.id;
    run.building = !t.ship;
    run.stage = LoadRunStage::Hook;
    run.contact = HookFlight::Flying;
    run.thrown = scene.tick.ticks;
    run.flight = arc_flight[slot];
    run.from = {self.x, self.y};
    run.hook_at = aim;
    s.load_run = run;
    ShotSpec hook{};
    hook.rope = self.id;
    hook.shooter = self.id;
    hook.by = self.owner;
    hook.from = {self.x, self.y};
    hook.aim = aim;
    hook.target = t.id;
    hook.item = 254;
    hook.strikes = sure;
    shoot_at_object(scene, hook);
}

bool loading_hook_ready(const Scene& scene, const Object& o) {
    const Closing& c = *o.ship->closing;
    return !c.thrown ||
           wrapping_sub(scene.tick.ticks, *c.thrown) >= hook_steps(rate_level_of(scene, o));
}

void load_contact(Scene& scene, std::size_t index, std::size_t target) {
    const Object& o = scene.objects[index];
    const Object& t = scene.objects[target];
    if (is_engaged(scene, index) || !loading_hook_ready(scene, o)) return;
    if (t.ship) {
        if ((command_bits(scene, target) & command_close_combat) == 0) return;
    } else {
        if (!is_building_kind(t)) return;
        const auto type = building_type_of(t);
        if (type && is_waterside(*type) &&
            water_cell_by_building(scene, target) != position_cell(o))
            return;
    }
    throw_loading_hook(scene, index, target);
}

// A building target: laid out like the close manoeuvre, with the footprint
// marking the target found.
std::uint8_t building_range_step(Scene& scene, std::size_t index, std::size_t target,
                                 ShipSpots& spots) {
    const Object& o = scene.objects[index];
    const Object& t = scene.objects[target];
    const std::optional<Cell> own_entering = entering_cell(scene, index);
    const Cell me = own_entering.value_or(position_cell(o));
    const Cell own = position_cell(o);
    const Window w = window_around(scene, me);
    const auto type = building_type_of(t);
    const std::int32_t side = type && is_settlement(*type) ? 2 : 1;
    bool found = false;
    for (std::int32_t dy = 0; dy < side && !found; ++dy)
        for (std::int32_t dx = 0; dx < side && !found; ++dx)
            found = w.contains({t.cell.x + dx, t.cell.y + dy});
    if (!found) return 0;
    Cell goal = water_cell_by_building(scene, target);
    std::int64_t allowed = 1;
    if (type && is_waterside(*type)) {
        allowed = 0;
    } else if (type && is_fort_type(*type)) {
        scene.objects[index].ship->attack_step = true;
        goal = t.cell;
    }
    if (gap(goal.x, own.x) > 2 || gap(goal.y, own.y) > 2) return 1;
    if (chebyshev(goal, own) > allowed) {
        const std::uint8_t cls = o.ship->kind;
        const TakenCells ships(spots, scene, w, [&](const ShipSpot& other, auto mark) {
            if (other.index == index) return;
            mark(other.at);
            if (other.between) mark(other.entering);
        });
        auto blocked = [&](Cell cell) {
            if (!window_cell_open(scene, cell, cls)) return true;
            if (own_entering && cell == *own_entering) return false;
            return ships(cell);
        };
        const RouteWindow window = route_window(w, goal, blocked);
        plan_approach(scene, index, goal, &window, true);
        return 1;
    }
    scene.objects[index].ship->closing->contact = cell_index(scene, w.x1, w.y1);
    return 2;
}

void load_step(Scene& scene, std::size_t index, ShipSpots& spots) {
    Object& o = scene.objects[index];
    Closing& c = *o.ship->closing;
    const std::optional<std::size_t> t = find_object(scene.objects, c.target);
    if (!c.near) {
        if (c.from == position_cell(o) && o.ship->waited == 0.0F) return;
        const bool kept = t && (scene.objects[*t].ship || c.by_id || scene.objects[*t].combat ||
                                scene.objects[*t].owner);
        if (!kept) {
            lose_target(scene, index, Closer::Load);
            return;
        }
        const Cell cell = position_cell(o);
        const auto [first, second] = load_goals(scene, *t);
        if (in_close_range(cell, first) && in_close_range(cell, second)) {
            c.near = true;
            return;
        }
        plan_approach(scene, index, first, nullptr, false);
        scene.objects[index].ship->closing->from = cell;
        return;
    }
    if (!t) {
        c.near = false;
        c.from.reset();
        return;
    }
    const std::uint8_t outcome = scene.objects[*t].ship
                                     ? close_range_step(scene, index, *t, spots)
                                     : building_range_step(scene, index, *t, spots);
    if (outcome == 1) return;
    if (outcome == 0) {
        Closing& again = *scene.objects[index].ship->closing;
        again.near = false;
        again.from.reset();
        return;
    }
    load_contact(scene, index, *t);
}

// A loading record starts near when the ship is already beside the target.
Closing new_load_record(const Scene& scene, std::size_t index, std::size_t target, Closing c) {
    const Object& t = scene.objects[target];
    Cell goal = position_cell(t);
    if (is_building_kind(t)) {
        const auto type = building_type_of(t);
        goal = type && (is_type(*type, BuildingType::Port) || is_type(*type, BuildingType::Dock))
                   ? water_cell_by_building(scene, target)
                   : t.cell;
    }
    c.near = closing_distance(position_cell(scene.objects[index]), goal) < 6;
    c.by_id = !c.near;
    return c;
}

} // namespace

std::pair<std::int32_t, std::int32_t> charge_meeting_point(const Scene& scene, std::size_t rammer,
                                                           std::size_t target) {
    if (rammer >= scene.objects.size() || target >= scene.objects.size()) return {0, 1};
    const Object& a = scene.objects[rammer];
    const Object& b = scene.objects[target];
    // Without two ships there is no meeting: the target's own cell.
    if (!a.ship || !b.ship) return {0, 1};
    const Cell own = position_cell(a);
    const Cell at = position_cell(b);
    const Cell entering = entering_cell(scene, target).value_or(at);
    const auto [own_x, own_y] = own;
    const auto [a_x, a_y] = Point{a.x, a.y};
    ClosingContext context{};
    context.reference = own;
    context.class_figure = static_cast<std::int32_t>(class_facts(a.ship->kind).size);
    context.way = std::max(a.ship->way, 1);
    // The rammer first runs to the centre of its own cell.
    const std::int64_t off_x = std::llabs(saturating_cast<std::int64_t>(a_x) - (own_x * 64LL + 32));
    const std::int64_t off_y = std::llabs(saturating_cast<std::int64_t>(a_y) - (own_y * 64LL + 32));
    context.time_to_centre = static_cast<std::int32_t>(
        std::min<std::int64_t>(std::max(off_x, off_y) * 6000 / context.way, 0x7FFFFFFF));
    context.other_way = b.ship->way;
    context.other_heading = b.ship->heading;
    context.other_at = Point{b.x, b.y};
    // Each cell is measured on its own run: the point is the cell's centre,
    // reached after the whole way to it, the bow striking half a hull early.
    auto measure = [&](Cell cell) {
        const auto run = static_cast<std::int32_t>(
            std::min<std::int64_t>(64 * chebyshev(own, cell), 0x7FFFFFFF));
        context.straight = {run, run, run};
        context.diagonal = {run, run, run};
        const std::uint32_t rated = closing_estimate(cell, cell, context).first;
        return static_cast<std::int32_t>(std::min<std::uint32_t>(rated, 0x7FFFFFFF));
    };
    return {measure(at), measure(entering)};
}

std::int64_t closing_distance(Cell a, Cell b) {
    const std::int64_t dx = gap(a.x, b.x);
    const std::int64_t dy = gap(a.y, b.y);
    return 2 * std::max(dx, dy) + std::min(dx, dy);
}

bool in_close_range(Cell a, Cell b) {
    return closing_distance(a, b) < 6 || (gap(a.x, b.x) == 2 && gap(a.y, b.y) == 2);
}

bool window_cell_open(const Scene& scene, Cell cell, std::uint8_t ship_class) {
    if (!in_map(scene, cell.x, cell.y)) return false;
    const std::uint32_t byte = terrain_word(scene, cell) & 0xFFU;
    const std::uint32_t family = byte >> 4;
    if ((byte & 8U) != 0 || (family >= 4 && family <= 6)) return false;
    const bool deep = ship_class == 2 || ship_class == 3 || ship_class == 5;
    return !(deep && family == 3);
}

std::uint32_t hook_steps(std::uint8_t rate_level) {
    return 6000 / (rate_level == 0 ? 70U : 90U);
}

std::optional<Cell> entering_cell(const Scene& scene, std::size_t index) {
    if (index >= scene.objects.size() || !scene.objects[index].ship) return std::nullopt;
    const Ship& s = *scene.objects[index].ship;
    if (stepping_between(s)) return s.entering;
    return std::nullopt;
}

std::uint8_t plan_approach(Scene& scene, std::size_t index, Cell goal, const RouteWindow* window,
                           bool force) {
    Object& o = scene.objects[index];
    Ship& s = *o.ship;
    Closing& c = *s.closing;
    const Cell cell = position_cell(o);
    const std::uint32_t now = scene.tick.ticks;
    if (!c.first_plan) {
        if (cell == c.plan_from && goal == c.plan_goal) {
            if (s.move_state != MoveState::Still) return 0;
        } else if (s.move_state == MoveState::Turning) {
            return 0;
        }
        if (wrapping_sub(now, c.planned) < 25) return 0;
    }
    if (cell == goal) {
        c.plan_from = cell;
        return 0;
    }
    if (!force && !sea_view(scene).is_open(goal.x, goal.y)) {
        c.plan_from = cell;
        return 0;
    }
    clear_between_at_rest(s);
    std::optional<PlannedRoute> route;
    bool here = false;
    if (window != nullptr) {
        const WindowRoute answer = path_in_field(scene, index, goal, *window, force);
        if (const auto* steps = std::get_if<WindowRoute::Steps>(&answer.value))
            route = steps->route;
        here = std::holds_alternative<WindowRoute::Here>(answer.value) ||
               std::holds_alternative<WindowRoute::NoStep>(answer.value);
    } else {
        route = plan_route(scene, index, o.x, o.y, cell_centre(goal.x), cell_centre(goal.y),
                           CellSet{}, RouteMode::ToCell, 0);
    }
    Closing& again = *scene.objects[index].ship->closing;
    again.plan_from = cell;
    again.first_plan = false;
    again.planned = now;
    if (route) {
        again.plan_goal = goal;
        set_route(scene, index, std::move(*route));
        return 1;
    }
    return here ? 0 : 2;
}

bool steps_on_this_tick(const Scene& scene, std::size_t index) {
    const Object& o = scene.objects[index];
    const Ship& s = *o.ship;
    if (!stepping(s)) return true;
    if (s.path.empty()) return false;
    const Point q = s.path.front();
    const std::int64_t speed = ship_speed(scene, index);
    const Wind& wind = scene.combat.wind;
    const std::uint64_t h = s.heading % 8;
    std::int64_t a =
        (static_cast<std::int64_t>(wind.direction % 8) - static_cast<std::int64_t>(h) + 8) % 8;
    if (a > 4) a = 8 - a;
    const std::int64_t w = wind_percent[std::min<std::uint32_t>(wind.strength, 10)][a];
    std::int64_t m = 0;
    std::int64_t top = 0;
    if (s.move_state == MoveState::Stopping) {
        m = w * s.brake / 100;
        top = std::max<std::int64_t>(s.way + m, 0);
    } else {
        m = std::int64_t{ship_class_table[s.kind % 12].accel} * 8 * w / 100;
        top = s.way + m;
    }
    const std::int64_t reach = std::min(w * speed / 100, top);
    const std::int64_t e =
        (m < 0 && speed / 10 >= reach ? std::int64_t{s.way} : reach) + s.way_rest;
    if (std::llabs(e) < 3000) return false;
    const auto [dx, dy] = heading_steps[h];
    const std::int64_t k = e / 3000;
    std::int64_t u = 0;
    std::int64_t v = 0;
    if (h == 0 || h == 4) {
        u = k * dx / 2;
    } else if (h == 2 || h == 6) {
        v = k * dy / 2;
    } else {
        u = k * dx / 3;
        v = k * dy / 3;
    }
    if (u == 0 && v == 0) return false;
    const std::int64_t x = round_half_away<std::int64_t>(o.x);
    const std::int64_t y = round_half_away<std::int64_t>(o.y);
    const std::int64_t qx = round_half_away<std::int64_t>(q.x);
    const std::int64_t qy = round_half_away<std::int64_t>(q.y);
    return ((h == 0 || h == 1) && x + u >= qx) || ((h >= 3 && h <= 5) && qx >= x + u) ||
           ((h >= 5 && h <= 7) && y + v >= qy) || ((h >= 1 && h <= 3) && qy >= y + v);
}

void closing_step(Scene& scene, const GameData&, SpriteTables&, ClosingShips& listed) {
    if (!listed.stamp.holds(scene.objects)) listed.ids = closing_candidates(scene.objects);
    assert(!self_check_due() || closing_list_holds(scene.objects, listed.ids));
    listed.stamp.listed = false;
    // The walk that listed the candidates dropped the closing records of the
    // ships with nothing to close on before any candidate closes. The ships' spots
    // are read when the first candidate asks, and kept from step to step
    // for their storage alone.
    thread_local ShipSpots spots;
    spots.forget();
    for (ObjectId id : listed.ids) {
        const std::optional<std::size_t> index = find_object(scene.objects, id);
        if (!index || !scene.objects[*index].ship) continue;
        Ship& s = *scene.objects[*index].ship;
        const std::optional<Closer> aim = aim_of(s);
        if (!aim || in_a_run(s)) continue;
        const ObjectId target = task_target(s);
        if (!s.closing || s.closing->target != target) {
            Closing record = new_closing(scene, *index, target, *aim);
            if (*aim == Closer::Load) {
                const std::optional<std::size_t> t = find_object(scene.objects, target);
                if (!t) {
                    s.task.reset();
                    s.closing.reset();
                    continue;
                }
                record = new_load_record(scene, *index, *t, record);
            }
            s.closing = record;
        }
        switch (*aim) {
        case Closer::Board:
            board_step(scene, *index, spots);
            break;
        case Closer::Ram:
            ram_step(scene, *index, spots);
            break;
        case Closer::Load:
            load_step(scene, *index, spots);
            break;
        }
        spots.reread(scene, *index);
    }
}

} // namespace saltmarch
