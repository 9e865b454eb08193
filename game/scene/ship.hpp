#pragma once
// The ship part of a map object: the whole state of one ship, from its route
// and movement to the activity it is engaged in. The saved game stores this
// record field for field; there is no second copy of a ship.

#include "game/scene/combat/behaviour.hpp"
#include "game/scene/combat/closing.hpp"
#include "game/scene/combat/grapple.hpp"
#include "game/scene/combat/ram_run.hpp"
#include "game/scene/combat/ship_magic.hpp"
#include "game/scene/crew.hpp"
#include "game/scene/economy/build.hpp"
#include "game/scene/economy/gathered.hpp"
#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"
#include "game/scene/movement/hunt.hpp"
#include "game/scene/movement/landing.hpp"
#include "game/scene/movement/load_run.hpp"
#include "game/scene/part_holders.hpp"
#include "game/scene/planned_route.hpp"
#include "game/scene/resource.hpp"
#include "game/scene/rng.hpp"
#include "game/scene/task.hpp"
#include "game/scene/treasure.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace saltmarch {

// Arms categories: 0-2 the marine squad kinds, 3-8 the weapon kinds.
inline constexpr std::size_t arms_category_count = 9;

// How a ship moves. Halting: told to stop while under way, it stops once
// back on a cell. Held: lying fast alongside, its crew at work on the quay
// or the ship boarded.
enum class MoveState : std::uint8_t {
    Still = 0,
    Halting = 1,
    Turning = 2,
    UnderWay = 3,
    Stopping = 4,
    Entering = 5,
    Held = 6,
};

// The state as the row of a table that lists the states in their order.
constexpr std::size_t move_state_row(MoveState state) {
    return static_cast<std::size_t>(state);
}

struct Ship {
    // The members lie in an order of their own. The ship ends where the
    // object's head line begins (see Object), and at every step sailing
    // reads, of every ship, its route, stalling, cell ahead, state, turn,
    // way, right of way, the task's kind and the bonds kept aside: with the
    // object on a 64-byte boundary those lie in the ship's last three lines,
    // the task's kind at the end of the task, where it ends the first of
    // them. The line before holds what a ship under way reads besides, with
    // the replan timer and the pending replan that every ship's timer reads
    // at every step. The line before that holds the three lists whose
    // emptiness tells the healing walk, at every step, that most ships have
    // nothing to heal; the heroes' list, which sailing reads too, ends it,
    // its first two words in it. The rest comes first: what a firing turn
    // reads lies towards its end, the turn's clock, read only while a ship
    // turns, among it; the armour, ram, argo flag and picture key that the
    // drawing's walk reads of every ship at every step share one line near
    // its start with the orders the ship accepts, which the firing pass and
    // giving way ask. The sizes and the padding are such that the ship
    // keeps its length, so that the object's own members stay where they
    // were. Saved games and the comparisons name the members, so their
    // order reaches neither.
    float speed = 0.0F;
    // Cells noted by the Remember order, each once.
    std::vector<Cell> remembered{};
    float turn_clock = 0.0F;
    float furl = 0.0F;
    std::uint8_t rock = 0;
    bool rock_back = false;
    std::uint32_t rock_ticks = 0;
    float rock_clock = 0.0F;
    // Goods aboard; 100 make one unit of room.
    float cargo = 0.0F;
    std::optional<Resource> cargo_kind{};
    Crew crew{};
    std::uint8_t armour = 0;
    std::uint8_t ram = 0;
    // The orders the ship accepts, one bit per kind of order.
    std::uint32_t caps = 0xFFFFFFFFU;
    bool argo = false;
    // Live only: the argo flag, damage stage, ram and armour levels the
    // frames were last drawn with; none until first drawn (and after a load,
    // so a loaded ship is drawn once more).
    std::optional<std::array<std::uint8_t, 4>> picture_key{};
    Behaviour behaviour{};
    ObjectId home_port = no_object;
    ObjectId last_deposit = no_object;
    std::optional<Gathered> gathered{};
    std::optional<Cell> goal{};
    std::uint32_t berth_wait = 0;
    std::optional<std::uint32_t> blow{};
    std::int32_t experience = 0;
    // Condition in percent of every squad or weapon, per arms category.
    std::array<std::vector<std::uint8_t>, arms_category_count> conditions{};
    std::uint32_t argus_count = 0;
    CloseIn close_in{};
    float waited = 0.0F;
    // The ship's own random state; none until its first draw.
    std::optional<RngState> lcg{};
    bool net_busy = false;
    std::uint32_t board_wait = 0;
    bool hook_busy = false;
    RoutePlan attack_plan{};
    std::uint32_t ram_wait = 0;
    bool firing = false;
    // Per weapon slot the tick from which it may fire again.
    std::array<std::uint32_t, 12> fire_times{};
    std::array<bool, 12> items_ready{};
    std::array<bool, 4> positions_ready{};

    // Read by the healing walk of every ship at every step.
    std::vector<Treasure> treasures{};
    std::vector<HealSlot> heal_slots{};
    std::vector<std::uint8_t> heroes{};

    // Read by every ship's timer at every step.
    float planned = 0.0F;
    std::optional<Point> pending{};
    // Read by a ship under way.
    float blocked = 0.0F;
    std::int32_t way_rest = 0;
    std::int32_t brake = 0;
    std::optional<std::int32_t> accel{};
    Cell entering{};
    // Read by the healing walk too.
    std::optional<std::uint32_t> dock_step{};
    std::uint8_t kind = 0;
    // One of the 8 headings.
    std::uint8_t heading = 0;
    bool slide_end = false;

    // Read of every ship at every step.
    std::optional<Task> task{};
    // The route still to sail, the next point first.
    PlannedRoute path{};
    float stalled = 0.0F;
    std::optional<Cell> ahead{};
    std::int32_t way = 0;
    // The facing in 24 steps while a turn is under way.
    std::optional<std::uint8_t> rotation{};
    // The heading a turn under way ends on.
    std::optional<std::uint8_t> face{};
    MoveState move_state{};
    // Right of way among ships of one side.
    std::uint8_t priority = 0;
    std::uint8_t patience = 5;
    std::uint8_t order_tag = 0;
    bool between = false;
    bool attack_step = false;

    // The parts a ship has only now and then, kept aside: the tick mostly
    // asks whether they are there, and here the answers lie together, at the
    // ship's end beside the object's own head.
    Aside<ShipMagic> magic{};
    Aside<Grapple> grapple{};
    Aside<RamRun> ram_run{};
    Aside<RamHit> ram_hit{};
    Aside<LoadRun> load_run{};
    Aside<Landing> landing{};
    Aside<Build> build{};
    Aside<Hunt> hunt{};
    Aside<Closing> closing{};

    bool operator==(const Ship&) const = default;
};

// The ship's class: its `kind` byte taken mod 12, as most readers take it.
inline std::uint32_t ship_class_of(const Ship& ship) {
    return ship.kind % 12U;
}

// The ship's heading, 0 to 7.
inline std::uint8_t heading_of(const Ship& ship) {
    return static_cast<std::uint8_t>(ship.heading % 8);
}

} // namespace saltmarch
