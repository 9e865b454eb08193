#pragma once
// The jobs of the computer players' and the mission script's land-side queues,
// the steps of settlement orders they carry, the standing orders of computer
// fleets and the owners of gathering zones.

#include "game/scene/cell_rect.hpp"
#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"
#include "game/scene/resource.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <variant>

namespace saltmarch {

// The operation of one settlement-order step.
namespace part_op_variants {

struct Build {
    std::uint32_t building = 0;
    bool operator==(const Build&) const = default;
};

struct Ship {
    std::uint8_t ship_class = 0;
    bool operator==(const Ship&) const = default;
};

// The building type to upgrade.
struct Upgrade {
    std::uint32_t building = 0;
    bool operator==(const Upgrade&) const = default;
};

struct Study {
    std::uint8_t code = 0;
    bool operator==(const Study&) const = default;
};

struct Repair {
    bool operator==(const Repair&) const = default;
};

struct Other {
    bool operator==(const Other&) const = default;
};

} // namespace part_op_variants

struct PartOp {
    using Build = part_op_variants::Build;
    using Ship = part_op_variants::Ship;
    using Upgrade = part_op_variants::Upgrade;
    using Study = part_op_variants::Study;
    using Repair = part_op_variants::Repair;
    using Other = part_op_variants::Other;

    std::variant<Build, Ship, Upgrade, Study, Repair, Other> value;
    bool operator==(const PartOp&) const = default;
};

// When a settlement-order step may start.
namespace part_after_variants {

struct Nothing {
    bool operator==(const Nothing&) const = default;
};

// Once step `part` of the same order is done.
struct Part {
    std::uint64_t part = 0;
    bool operator==(const Part&) const = default;
};

struct All {
    bool operator==(const All&) const = default;
};

struct Again {
    bool operator==(const Again&) const = default;
};

} // namespace part_after_variants

struct PartAfter {
    using Nothing = part_after_variants::Nothing;
    using Part = part_after_variants::Part;
    using All = part_after_variants::All;
    using Again = part_after_variants::Again;

    std::variant<Nothing, Part, All, Again> value;
    bool operator==(const PartAfter&) const = default;
};

// Where a job of a land agenda stands: Running once a run has handled it,
// UnderWay while its town order exists (an Ask) or its town works on it (a
// step). A step copies the state of its job.
enum class JobState : std::uint8_t { New = 0, Running = 1, UnderWay = 2, Done = 3, Failed = 4 };

// One step of a settlement order.
struct OrderStep {
    PartOp op;
    bool once = false;
    bool free = false;
    PartAfter after;
    JobState state{};
    std::uint32_t tries = 0;
    std::uint64_t before = 0;
    std::uint32_t berths = 0;
    bool refused = false;
    std::optional<ObjectId> at;
    std::optional<ObjectId> town;
    bool operator==(const OrderStep&) const = default;
};

// A spell request; `rect` is the size of the target area.
struct CastAsk {
    std::uint32_t kind = 0;
    std::optional<ObjectId> town;
    Cell cell{};
    std::optional<std::array<std::int32_t, 2>> rect;
    std::optional<ObjectId> ship;
    std::uint32_t discount = 0;
    bool operator==(const CastAsk&) const = default;
};

namespace computer {

// What an Ask job asks for; a lookup compares the whole key, the presence of
// `flotilla` included.
struct AskKey {
    std::uint32_t kind = 0;
    std::int32_t priority = 0;
    std::uint64_t base = 0;
    std::optional<std::uint64_t> flotilla;
    bool operator==(const AskKey&) const = default;
};

// One job of a land-side queue.
namespace job_variants {

struct Ask {
    AskKey ask;
    std::uint32_t flags = 0;
    JobState state{};
    std::optional<std::uint32_t> order;
    std::optional<ObjectId> town;
    bool operator==(const Ask&) const = default;
};

struct Part {
    std::uint32_t order = 0;
    std::uint64_t index = 0;
    std::uint64_t base = 0;
    std::optional<std::uint64_t> fleet;
    OrderStep part;
    bool operator==(const Part&) const = default;
};

struct Cast {
    CastAsk ask;
    std::optional<std::uint64_t> fleet;
    JobState state{};
    std::uint32_t tries = 0;
    bool keep = false;
    bool operator==(const Cast&) const = default;
};

} // namespace job_variants

struct Job {
    using Ask = job_variants::Ask;
    using Part = job_variants::Part;
    using Cast = job_variants::Cast;

    std::variant<Ask, Part, Cast> value;
    bool operator==(const Job&) const = default;
};

} // namespace computer

namespace brain {

// A job of the mission script; saved games are never written with them, but
// older ones may hold them.
namespace job_variants {

struct FullTown {
    std::uint64_t fleet = 0;
    bool forts = false;
    bool operator==(const FullTown&) const = default;
};

struct Repair {
    std::uint64_t fleet = 0;
    std::uint32_t idle = 0;
    bool operator==(const Repair&) const = default;
};

struct Mended {
    ObjectId target = no_object;
    std::uint32_t tries = 0;
    bool fresh = false;
    bool operator==(const Mended&) const = default;
};

} // namespace job_variants

struct Job {
    using FullTown = job_variants::FullTown;
    using Repair = job_variants::Repair;
    using Mended = job_variants::Mended;

    std::variant<FullTown, Repair, Mended> value;
    bool operator==(const Job&) const = default;
};

} // namespace brain

// The standing order of a computer fleet. Areas are cell rectangles x, y, w, h.
// The cell rectangle of a fleet's standing order, as the zone or hunt it
// starts takes it.
struct FleetArea {
    CellRect cells{};
    bool operator==(const FleetArea&) const = default;
};

namespace fleet_order_variants {

struct None {
    bool operator==(const None&) const = default;
};

struct Gather {
    FleetArea area;
    Resource resource = Resource::Amber;
    bool operator==(const Gather&) const = default;
};

struct Guard {
    FleetArea area;
    bool operator==(const Guard&) const = default;
};

struct Attack {
    FleetArea area;
    bool operator==(const Attack&) const = default;
};

struct Move {
    Cell to{};
    bool operator==(const Move&) const = default;
};

struct Found {
    std::uint32_t first = 0;
    Cell cell{};
    std::uint32_t second = 0;
    bool operator==(const Found&) const = default;
};

struct Dock {
    bool operator==(const Dock&) const = default;
};

struct Treasure {
    FleetArea area;
    bool operator==(const Treasure&) const = default;
};

struct Sell {
    bool operator==(const Sell&) const = default;
};

} // namespace fleet_order_variants

struct FleetOrder {
    using None = fleet_order_variants::None;
    using Gather = fleet_order_variants::Gather;
    using Guard = fleet_order_variants::Guard;
    using Attack = fleet_order_variants::Attack;
    using Move = fleet_order_variants::Move;
    using Found = fleet_order_variants::Found;
    using Dock = fleet_order_variants::Dock;
    using Treasure = fleet_order_variants::Treasure;
    using Sell = fleet_order_variants::Sell;

    std::variant<None, Gather, Guard, Attack, Move, Found, Dock, Treasure, Sell> value;
    bool operator==(const FleetOrder&) const = default;
};

// Who runs a gathering zone. A zone is found by comparing the whole value.
namespace zone_group_variants {

// The serial of the human player's gathering command.
struct Human {
    std::uint32_t serial = 0;
    bool operator==(const Human&) const = default;
};

// The index of the mission-script fleet.
struct Brain {
    std::uint64_t fleet = 0;
    bool operator==(const Brain&) const = default;
};

// The computer player's side key (4 x nation + player) and its flotilla.
struct Computer {
    std::uint32_t side = 0;
    std::uint64_t flotilla = 0;
    bool operator==(const Computer&) const = default;
};

} // namespace zone_group_variants

struct ZoneGroup {
    using Human = zone_group_variants::Human;
    using Brain = zone_group_variants::Brain;
    using Computer = zone_group_variants::Computer;

    std::variant<Human, Brain, Computer> value;
    bool operator==(const ZoneGroup&) const = default;
};

} // namespace saltmarch
