#include "game/scene/movement/after_sail.hpp"

#include "game/scene/combat/hazards.hpp"
#include "game/scene/combat/wrecks.hpp"
#include "game/scene/fetch_ahead.hpp"
#include "game/scene/list_helpers.hpp"
#include "game/scene/movement/cell_searches.hpp"
#include "game/scene/movement/cells_once.hpp"
#include "game/scene/movement/giving_way.hpp"
#include "game/scene/movement/group_commands.hpp"
#include "game/scene/movement/group_notices.hpp"
#include "game/scene/movement/manoeuvre.hpp"
#include "game/scene/movement/nav.hpp"
#include "game/scene/movement/replan.hpp"
#include "game/scene/movement/sea_view.hpp"
#include "game/scene/movement/standing_cells.hpp"
#include "game/scene/movement/treasure_hunt.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/purse.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/rng.hpp"
#include "game/scene/scene.hpp"
#include "game/scene/self_checks.hpp"
#include "game/scene/ship_class.hpp"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <utility>

namespace saltmarch {

namespace {

constexpr std::array<const char*, 3> chest_sounds{"piw1a", "piw3a", "piw4a"};

// The treasures of the object list and their cells, in list order, for the
// ships arriving in one call: taking a chest or a treasure may change the
// list, and the treasures are looked for again after either.
class Treasures {
public:
    std::span<const std::pair<std::size_t, Cell>> of(const ObjectList& objects) {
        if (!listed_) {
            treasures_.clear();
            for (const std::size_t i : objects.kind_places<ObjectKind::Treasure>())
                treasures_.push_back({i, position_cell(objects[i])});
            listed_ = true;
        }
        return treasures_;
    }
    void changed() { listed_ = false; }

private:
    std::vector<std::pair<std::size_t, Cell>> treasures_;
    bool listed_ = false;
};

// Whether a chest was taken.
bool take_chest(Scene& scene, const ShipCell& arrival, std::set<ObjectId>& taken,
                const GameData& data, SpriteTables& sprites) {
    const Object* ship = object_by_id(scene.objects, arrival.ship);
    if (ship == nullptr) return false;
    for (auto& [id, chest] : scene.combat.chests) {
        if (chest.cell != arrival.cell || chest.state == ChestState::Sunk || taken.contains(id))
            continue;
        const std::optional<Side> owner = ship->owner;
        if (scene.is_human(owner)) {
            const std::uint32_t k = draw(scene.tick.gull_rng) % 3;
            scene.tick.sound_events.push_back(
                {chest_sounds[k], cell_centre(arrival.cell.x), cell_centre(arrival.cell.y)});
            scene.sides.amber = wrapping_add(scene.sides.amber, chest.value);
            scene.sides.stats.amber_earned += chest.value;
        } else if (owner) {
            Purse& purse = side_purse_entry(scene, *owner);
            purse.amber = wrapping_add(purse.amber, chest.value);
        }
        chest.hurried = true;
        taken.insert(id);
        Chest record = chest;
        chest_set_state(scene, id, record, ChestState::Sinking, data, sprites);
        scene.combat.chests[id] = record;
        return true;
    }
    return false;
}

// Whether a treasure was taken.
bool take_treasure(Scene& scene, const ShipCell& arrival, Treasures& treasures,
                   const GameData& data, SpriteTables& sprites) {
    std::optional<std::size_t> ship = find_object(scene.objects, arrival.ship);
    if (!ship || !scene.objects[*ship].ship) return false;
    for (const auto& [i, cell] : treasures.of(scene.objects)) {
        if (cell != arrival.cell) continue;
        const Object& t = scene.objects[i];
        // A treasure object without its record is nothing to take.
        if (!t.treasure) return false;
        const Ship& s = *scene.objects[*ship].ship;
        const unsigned kind = t.treasure->kind;
        bool take = kind <= 5 || kind == 8;
        if (!take && kind < 28) take = s.kind < 12 && s.treasures.size() < treasure_room(s.kind);
        if (s.kind >= 12) take = false;
        if (take) treasure_step(scene, *ship, i, data, sprites);
        return take;
    }
    return false;
}

bool same_cells(const PlannedRoute& a, const PlannedRoute& b) {
    return std::ranges::equal(a, b,
                              [](Point p, Point q) { return point_cell(p) == point_cell(q); });
}

// Whether a new route must start with a turn: its first cell away from the
// ship lies off the ship's heading.
bool asks_for_turn(const Object& o, const PlannedRoute& route) {
    const Cell here = position_cell(o);
    for (const Point& p : route) {
        std::optional<std::uint32_t> d = cell_direction(here, point_cell(p));
        if (d) return *d != o.ship->heading % 8;
    }
    return false;
}

void put_route(Scene& scene, std::size_t index, PlannedRoute&& route) {
    if (asks_for_turn(scene.objects[index], route)) {
        set_route(scene, index, std::move(route));
        return;
    }
    Ship& ship = *scene.objects[index].ship;
    // The old route's storage goes to the next plan, as set_route leaves it.
    ship.path.swap(route);
    scene.memos.routes.route_room().swap(route);
    if (!ship.path.empty()) ship.goal = point_cell(ship.path.back());
}

// The objects' cells, looked at when first needed: the ships' routes are
// settled from here on without moving any object. The look is written into
// storage kept from the calls before.
class Standing {
public:
    Standing(const Scene& scene, StandingCells& kept) : scene_(scene), cells_(kept) {}
    StandingCells& cells() {
        if (!looked_) cells_.look_at(scene_, ends_wanted_);
        looked_ = true;
        return cells_;
    }
    // The look, when it is still to come, reads the ships' route ends too.
    void want_route_ends() { ends_wanted_ = true; }

private:
    const Scene& scene_;
    StandingCells& cells_;
    bool looked_ = false;
    bool ends_wanted_ = false;
};

// The ships' courses for the blocked ships of one call. Unblocking a ship
// changes only its own route and that of the ship it asks to give way, and
// adds, removes and moves no object: those two routes' ends are read again
// after each that changed them.
//
// The courses' cells are also counted on a grid of the map, which tells a
// substitute goal's search whether another ship stands on or sails to a
// cell without a walk of every course: the search asks a few cells of the
// rings nearest the goal, for several ships a step. The counts hold the
// courses as listed; a course read again moves its counts with it. A count
// is a byte, so that the grid is small enough to be cleared at each listing
// and counted while it is in the cache, where wider counts left from the
// step before were read back from memory for every ship; a cell that more
// courses reach than a byte holds leaves the rest of the call to the walk.
// The counts serve only while no two ships share an id, as a search keeps
// off the courses of every other id but its ship's.
class ShipCourses {
public:
    // No course listed, the storage kept for the next call over a map of
    // the size.
    void renew(std::int64_t width, std::int64_t height) {
        width_ = width;
        height_ = height;
        near_.clear();
        stale_.clear();
        listed_ = false;
    }

    // The ships of the list are the standing ones, in the same order. The
    // list keeps its objects and their order through the call.
    std::span<const ShipCourse> of(const ObjectList& objects, Standing& standing) {
        if (!listed_) {
            counted_ = false;
            // Written field by field in place: a course put together on the
            // stack and copied in would be read back before its parts are
            // stored, which stalls on every ship. The list keeps its length
            // from call to call, each course written over.
            const std::span<const StandingCells::ShipAt> ships = standing.cells().ships();
            courses_.resize(ships.size());
            const std::span<const std::optional<Cell>> ends = standing.cells().route_ends();
            // The look read the ends on its own walk: the courses are put
            // together from what it found, with no object read again.
            if (ends.size() == ships.size()) {
                for (std::size_t k = 0; k < ships.size(); ++k) {
                    ShipCourse& course = courses_[k];
                    course.index = ships[k].index;
                    course.id = ships[k].id;
                    course.at = ships[k].cell;
                    course.end = ends[k];
                }
            } else {
                for (std::size_t k = 0; k < ships.size(); ++k) {
                    // In the loop itself: a function that only asks for lines
                    // does nothing the compiler keeps a call to.
                    if (const Object* o = ahead(objects, ships, k + fetch_lines))
                        fetch_flag(o->ship);
                    if (const Object* o = ahead(objects, ships, k + fetch_route); o && o->ship)
                        fetch_line(reinterpret_cast<const char*>(&o->ship->path) +
                                   sizeof(o->ship->path) - 1);
                    if (const Object* o = ahead(objects, ships, k + fetch_point);
                        o && o->ship && !o->ship->path.empty())
                        fetch_line(&o->ship->path.back());
                    write_course(objects, ships[k], courses_[k]);
                }
            }
            listed_ = true;
#ifndef NDEBUG
            listed_generation_ = objects.generation();
#endif
            stale_.clear();
            count_courses(standing);
        }
        assert(listed_generation_ == objects.generation());
        for (ObjectId id : stale_)
            read_again(objects, id);
        stale_.clear();
        return courses_;
    }

    // The cells of the courses but the ship's near a centre, as
    // ship_course_cells_near gives them; valid until the next call.
    std::span<const Cell> cells_near(const ObjectList& objects, Standing& standing, ObjectId ship,
                                     Cell centre, std::int32_t reach) {
        near_.clear();
        ship_course_cells_near(of(objects, standing), ship, centre, reach, near_);
        return near_;
    }

    // The course of the ship at the index when the counts answer for it:
    // that ship's cells are the ones the counts hold beside the others'.
    const ShipCourse* counted_course(const ObjectList& objects, Standing& standing,
                                     std::size_t index) {
        of(objects, standing);
        if (!counted_) return nullptr;
        ShipCourse* course = course_at(index);
        if (course == nullptr || course->id != objects[index].id) return nullptr;
        return course;
    }
    // Whether a course other than the given one, counted, holds the cell.
    bool held_by_others(const ShipCourse& own, Cell cell) const {
        if (!on_grid(cell)) return false;
        std::uint32_t own_count = 0;
        if (own.at == cell) ++own_count;
        if (own.end == cell) ++own_count;
        return counts_[grid_place(cell)] > own_count;
    }

    // A blocked ship whose unblocking changed a route comes here, and few of
    // them: the two ids' courses are read again when next looked at. Only
    // these two ships' routes change in between, and a course keeps its id
    // when read again, as its object stays where it is.
    void changed(ObjectId a, ObjectId b) {
        if (!listed_) return;
        stale_.push_back(a);
        if (b != a) stale_.push_back(b);
    }

private:
    // Every course of the id. With the ids counted, each object's id is its
    // own, and the list's object of the id is the one course's ship;
    // else the few ids read again are sooner looked for among the courses,
    // which lie together, than asked of the list, whose answer would have to
    // be the first object of the id to be taken.
    void read_again(const ObjectList& objects, ObjectId id) {
        if (counted_) {
            const std::optional<std::size_t> at = objects.find(id);
            ShipCourse* course = at ? course_at(*at) : nullptr;
            if (course == nullptr || course->id != id) return;
            count(*course, -1);
            read_end(objects, *course);
            count(*course, 1);
            return;
        }
        for (ShipCourse& c : courses_)
            if (c.id == id) read_end(objects, c);
    }

    // The courses lie in list order, as the standing ships do.
    ShipCourse* course_at(std::size_t index) {
        const auto at = std::ranges::lower_bound(courses_, index, {}, &ShipCourse::index);
        return at != courses_.end() && at->index == index ? &*at : nullptr;
    }

    // The counts of the courses just listed, when the map fits a grid and no
    // two objects of the list have the same id.
    void count_courses(Standing& standing) {
        const std::int64_t w = width_;
        const std::int64_t h = height_;
        if (w <= 0 || h <= 0 || w * h > largest_grid || !standing.cells().ids_once()) return;
        grid_width_ = w;
        grid_height_ = h;
        counts_.assign(static_cast<std::size_t>(w * h), 0);
        counted_ = true;
        for (const ShipCourse& c : courses_)
            count(c, 1);
    }
    // A count that reaches the byte's top (255) and is raised again wraps, and
    // turns the counts off: the rest of the call is left to the walk.
    void count(const ShipCourse& c, int by) {
        auto add = [&](Cell cell) {
            if (!on_grid(cell)) return;
            std::uint8_t& held = counts_[grid_place(cell)];
            if (by > 0 && held == top_count) counted_ = false;
            held = static_cast<std::uint8_t>(held + by);
        };
        add(c.at);
        if (c.end) add(*c.end);
    }
    bool on_grid(Cell cell) const {
        return cell.x >= 0 && cell.y >= 0 && cell.x < grid_width_ && cell.y < grid_height_;
    }
    std::size_t grid_place(Cell cell) const {
        return static_cast<std::size_t>(std::int64_t{cell.y} * grid_width_ + cell.x);
    }

    // The lines a course reads lie in three places, each found from the one
    // before: the ship's flag at the object's head, the route among the
    // ship's last lines, and the route's last point elsewhere. Each is asked
    // for some ships ahead of the course, the nearer of them from what the
    // farther asked for already.
    static constexpr std::size_t fetch_lines = 12;
    static constexpr std::size_t fetch_route = 8;
    static constexpr std::size_t fetch_point = 4;
    // A map larger than this is searched through the courses' walk alone:
    // its grid would cost more to clear than the walks it spares.
    static constexpr std::int64_t largest_grid = std::int64_t{1} << 18;
    static constexpr std::uint8_t top_count = 0xFF;
    static const Object* ahead(const ObjectList& objects,
                               std::span<const StandingCells::ShipAt> ships, std::size_t k) {
        if (k >= ships.size() || ships[k].index >= objects.size()) return nullptr;
        return &objects[ships[k].index];
    }

    // A course as ship_course reads it: a standing ship's cell is the one it
    // stood on, as no object moves, and only its route's end is read.
    static void write_course(const ObjectList& objects, const StandingCells::ShipAt& at,
                             ShipCourse& course) {
        if (at.index >= objects.size() || objects[at.index].id != at.id ||
            !objects[at.index].ship) {
            course = ship_course(objects, at.index, 64.0F);
            return;
        }
        course.index = at.index;
        course.id = at.id;
        course.at = at.cell;
        course.end = objects[at.index].ship->path.end_cell();
    }
    static void read_end(const ObjectList& objects, ShipCourse& course) {
        const Object& o = objects[course.index];
        if (o.ship)
            course.end = o.ship->path.end_cell();
        else
            course = ship_course(objects, course.index, 64.0F);
    }

    std::vector<ShipCourse> courses_;
    std::vector<Cell> near_;
    // The ids whose courses changed since they were last read.
    std::vector<ObjectId> stale_;
    bool listed_ = false;
    // The list's generation when listed: the same through the call.
#ifndef NDEBUG
    std::uint64_t listed_generation_ = 0;
#endif
    // How many courses' cells (a ship's own and its route's end) lie on each
    // cell of the map, row by row.
    std::vector<std::uint8_t> counts_;
    std::int64_t grid_width_ = 0;
    std::int64_t grid_height_ = 0;
    bool counted_ = false;
    // The map's size in this call.
    std::int64_t width_ = 0;
    std::int64_t height_ = 0;
};

// A route to the free cell nearest the ship on the first ring round its goal
// that has one. Only ships and the cells they are bound for keep a ship off a
// substitute goal; the rings reach no farther than the last one.
std::optional<PlannedRoute> substitute_route(Scene& scene, std::size_t index, Cell goal,
                                             ShipCourses& courses, Standing& standing,
                                             ReplanRoom& room) {
    const Object& o = scene.objects[index];
    constexpr std::int32_t rings = 8;
    const ShipCourse* own = courses.counted_course(scene.objects, standing, index);
    const std::span<const Cell> occupied =
        own != nullptr ? std::span<const Cell>{}
                       : courses.cells_near(scene.objects, standing, o.id, goal, rings);
    const RingSearch search{
        goal, sea_view(scene), needs_clear_water(o.ship->kind), occupied, {o.x, o.y}};
    for (std::int32_t r = 1; r <= rings; ++r) {
        const std::optional<Cell> cell =
            own != nullptr ? free_cell_on_ring(
                                 search, r, [&](Cell c) { return courses.held_by_others(*own, c); })
                           : free_cell_on_ring(search, r);
        assert(!own || !self_check_due() ||
               cell == free_cell_on_ring(RingSearch{search.goal, search.sea, search.clear_water,
                                                    courses.cells_near(scene.objects, standing,
                                                                       o.id, goal, rings),
                                                    search.position},
                                         r));
        if (!cell) continue;
        return plan_route(scene, index, o.x, o.y, cell_centre(cell->x), cell_centre(cell->y),
                          CellSet{}, RouteMode::ToCell, 0, room.hazards(scene));
    }
    return std::nullopt;
}

// Where a held-up ship and the ship holding it up lie in the list, found
// once for the whole of its unblocking: no object moves, comes or goes
// through it. The blocker is looked for only when it may give way.
struct HeldUp {
    std::optional<std::size_t> ship;
    std::optional<std::size_t> blocker;
};

// Whether a route changed: the ship's own, or the blocker's sent aside.
bool unblock(Scene& scene, const BlockedShip& entry, const HeldUp& held, ShipCourses& courses,
             Standing& standing, ReplanRoom& room) {
    if (entry.blocker_still && held.blocker && held.ship &&
        give_way(scene, *held.blocker, *held.ship))
        return true;
    const std::optional<std::size_t> index = held.ship;
    if (!index || !scene.objects[*index].ship) return false;
    Object& o = scene.objects[*index];
    Ship& ship = *o.ship;
    const bool idle_or_gathering =
        !ship.task || std::holds_alternative<Task::Gather>(ship.task->value);
    if (idle_or_gathering && ship.waited >= 6.0F) {
        ship.path.clear();
        ship.stalled = 0.0F;
        ship.blocked = 0.0F;
        ship.waited = 0.0F;
        return true;
    }
    if (ship.path.empty()) return false;
    const Point last = ship.path.back();
    const bool at_goal = entry.cell == point_cell(last) && entry.blocker_without_route;
    if (!at_goal && !(ship.blocked > 1.0F)) return false;
    const bool repairing = ship.task && std::holds_alternative<Task::Repair>(ship.task->value);
    std::optional<PlannedRoute> route =
        at_goal && !repairing
            ? substitute_route(scene, *index, point_cell(last), courses, standing, room)
            : replan_around_ships(scene, *index, last.x, last.y, standing.cells(), room);
    scene.objects[*index].ship->blocked = 0.0F;
    if (!route) return false;
    put_route(scene, *index, std::move(*route));
    return true;
}

// A standing ship's pending replan, when it is due.
void replan_pending(Scene& scene, std::size_t i, float dt, Standing& standing, ReplanRoom& room) {
    Object& o = scene.objects[i];
    if (!o.ship || !o.ship->pending) return;
    Ship& ship = *o.ship;
    if (ship.task) {
        ship.pending.reset();
        return;
    }
    if (!(ship.planned + dt >= 1.0F)) return;
    const Point target = *ship.pending;
    if (ship.waited >= 6.0F || position_cell(o) == point_cell(target)) {
        ship.pending.reset();
        ship.waited = 0.0F;
        return;
    }
    std::optional<PlannedRoute> route =
        replan_around_ships(scene, i, target.x, target.y, standing.cells(), room);
    Ship& again = *scene.objects[i].ship;
    again.planned = 0.0F;
    if (route && !same_cells(*route, again.path)) {
        set_route(scene, i, std::move(*route));
        scene.objects[i].ship->pending.reset();
    } else {
        again.waited += 0.04F;
    }
}

// The pending replans, then the ships whose memories are due, their timers
// advanced. The standing ships are the list's ships in list order, so the
// timers' walk is the whole list's without the walk over every other object;
// and it is the pending replans' walk as well: a ship's replan changes its
// own route, memory and timer alone, and reads no other ship's timer, while
// a timer's advance reads its own ship's route, hold and timer, after that
// ship's replan as before.
void replan_pending_and_time(Scene& scene, float dt, Standing& standing, ReplanRoom& room,
                             std::vector<std::size_t>& due) {
    due.clear();
    const std::span<const StandingCells::ShipAt> ships = standing.cells().ships();
    for (std::size_t k = 0; k < ships.size(); ++k) {
        // The lines of the ship the two read are asked for some ships ahead,
        // in the loop itself: a function that only asks for lines does
        // nothing the compiler keeps a call to. Of most ships only the timer
        // and the pending replan's flag are read: the route and the hold
        // only once the timer is due. The ships' lines come from the shared
        // cache, and at the far distance they are here in time.
        constexpr std::size_t ahead = far_fetch_distance;
        if (k + ahead < ships.size() && ships[k + ahead].index < scene.objects.size()) {
            const Object& o = scene.objects[ships[k + ahead].index];
            fetch_flag(o.ship);
            const Ship& s = *o.ship;
            fetch_line(&s.planned);
            fetch_flag(s.pending);
        }
        const std::size_t index = ships[k].index;
        replan_pending(scene, index, dt, standing, room);
        if (advance_ship_timer(*scene.objects[index].ship, dt, 1.0F)) due.push_back(index);
    }
}

// What the end of the tick builds for the held-up ships and the ships'
// memories, kept from one call to the next: the lists are about as long at
// every step, and made anew they were taken from the heap and given back at
// every step. Each call starts it afresh; nothing of it outlasts a call but
// the storage.
struct AfterSailRoom {
    // What sailing left, swapped in: the scene's lists take the storage of
    // the step before's.
    SailLists lists;
    StandingCells standing;
    ShipCourses courses;
    ReplanRoom replan{0, 0};
    std::vector<std::size_t> due;
    std::vector<ObjectId> wakes;
    std::vector<HeldUp> held;
};

} // namespace

unsigned treasure_room(unsigned ship_class) {
    return ship_class < ship_class_count ? ship_class_table[ship_class].treasure_rooms : 0;
}

void after_sailing(Scene& scene, float dt, const GameData& data, SpriteTables& sprites) {
    thread_local AfterSailRoom kept;
    SailLists& lists = kept.lists;
    std::swap(lists, scene.tick.sailed);
    clear_sail_lists(scene.tick.sailed);

    wake_noted_hazards(scene, lists.hazard_cells);
    resolve_blockages(scene, lists.blockages);
    std::set<ObjectId> taken;
    Treasures treasures;
    for (const ShipCell& arrival : lists.arrivals) {
        if (take_chest(scene, arrival, taken, data, sprites)) treasures.changed();
        if (take_treasure(scene, arrival, treasures, data, sprites)) treasures.changed();
    }
    for (const ShipCell& goal : lists.goal_notices)
        notify_ship_group(scene, goal.ship, notice::reached_cell, cell_index(scene, goal.cell));
    ShipCourses& courses = kept.courses;
    courses.renew(scene.width(), scene.height());
    Standing standing(scene, kept.standing);
    ReplanRoom& room = kept.replan;
    room.renew(scene.width(), scene.height());
    // The held-up ships lie apart, and most are only looked at: they are
    // found and their lines asked for before the first is settled, while
    // nothing waits on them.
    std::vector<HeldUp>& held = kept.held;
    held.resize(lists.blocked.size());
    bool substitutes_likely = false;
    for (std::size_t k = 0; k < lists.blocked.size(); ++k) {
        const BlockedShip& entry = lists.blocked[k];
        held[k].ship = find_object(scene.objects, entry.ship);
        held[k].blocker =
            entry.blocker_still ? find_object(scene.objects, entry.blocker) : std::nullopt;
        const std::optional<std::size_t> at = held[k].ship;
        if (!at || !scene.objects[*at].ship) continue;
        const Ship& s = *scene.objects[*at].ship;
        fetch_line(&s.path);
        fetch_line(&s.waited);
        fetch_line(&s.task);
        // A ship held up on its route's last cell by a ship without a route
        // may look for a substitute goal, which asks every ship's course.
        if (entry.blocker_without_route && !s.path.empty() &&
            point_cell(s.path.back()) == entry.cell)
            substitutes_likely = true;
    }
    // The look then reads the routes' ends as it goes over the list, and the
    // courses are listed at once, their changes in the unblocking read again
    // as they come.
    if (substitutes_likely) {
        standing.want_route_ends();
        courses.of(scene.objects, standing);
    }
    for (std::size_t k = 0; k < lists.blocked.size(); ++k) {
        const BlockedShip& entry = lists.blocked[k];
        assert(!self_check_due() || held[k].ship == find_object(scene.objects, entry.ship));
        if (unblock(scene, entry, held[k], courses, standing, room))
            courses.changed(entry.ship, entry.blocker);
    }
    replan_pending_and_time(scene, dt, standing, room, kept.due);
    refresh_memories(scene, kept.due, standing.cells(), room);

    std::vector<ObjectId>& wakes = kept.wakes;
    wakes.swap(scene.tick.hazard_wakes);
    scene.tick.hazard_wakes.clear();
    for (ObjectId id : wakes)
        if (find_object(scene.objects, id)) wake_hazard(scene, id);

    // The hazards woken change their pictures alone: the objects still stand
    // where the standing cells saw them, whose keys spare the sort its walk.
    if (lists.ships_moved) sort_objects(scene.objects, standing.cells().sort_keys());
}

} // namespace saltmarch
