#pragma once
// What a ship is doing on its own, tick by tick. A ship holds at most one.

#include "game/scene/economy/sale.hpp"
#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <variant>

namespace saltmarch {

// Which leg of a gathering trip the ship is on; the number of ToPort and
// Unloading is the own port's id.
namespace gather_phase_variants {

struct ToDeposit {
    bool operator==(const ToDeposit&) const = default;
};

struct Collecting {
    bool operator==(const Collecting&) const = default;
};

struct ToPort {
    ObjectId port = no_object;
    bool operator==(const ToPort&) const = default;
};

struct Unloading {
    ObjectId port = no_object;
    bool operator==(const Unloading&) const = default;
};

} // namespace gather_phase_variants

struct GatherPhase {
    using ToDeposit = gather_phase_variants::ToDeposit;
    using Collecting = gather_phase_variants::Collecting;
    using ToPort = gather_phase_variants::ToPort;
    using Unloading = gather_phase_variants::Unloading;

    std::variant<ToDeposit, Collecting, ToPort, Unloading> value;
    bool operator==(const GatherPhase&) const = default;
};

// A Take sails to its landing cell, lands, and is Done once the landing is
// over.
enum class TakeStep : std::uint8_t { Sailing = 0, Landing = 1, Done = 5 };

namespace task_variants {

struct Gather {
    ObjectId deposit = no_object;
    GatherPhase phase;
    bool operator==(const Gather&) const = default;
};

// An attack ordered on a jam of land creatures keeps the jam's id in
// `jam` and the jam's first member in `target`.
struct Attack {
    ObjectId target = no_object;
    std::optional<ObjectId> jam;
    bool operator==(const Attack&) const = default;
};

// `berth` is the water cell the founders land from, `land` the land cell
// beside it.
struct Found {
    std::int32_t cx = 0;
    std::int32_t cy = 0;
    std::uint32_t class_id = 50;
    Cell berth{};
    Cell land{};
    bool operator==(const Found&) const = default;
};

struct Ram {
    ObjectId target = no_object;
    bool operator==(const Ram&) const = default;
};

// `thrown` is the scene clock of the last throw of the grappling hooks.
struct Board {
    ObjectId target = no_object;
    std::optional<float> thrown;
    bool hooking = false;
    bool operator==(const Board&) const = default;
};

// Off to a dock, to be repaired or (`sell`) to be sold.
struct Repair {
    ObjectId dock = no_object;
    bool sell = false;
    bool operator==(const Repair&) const = default;
};

struct Sell {
    Sale sale;
    bool operator==(const Sell&) const = default;
};

struct Fetch {
    ObjectId site = no_object;
    std::uint8_t item = 0;
    bool operator==(const Fetch&) const = default;
};

// `home` is where the ship was when it was sent.
struct Scout {
    Point home{};
    bool operator==(const Scout&) const = default;
};

struct Patrol {
    Point from{};
    Point to{};
    bool operator==(const Patrol&) const = default;
};

// `rect` in map pixels: smallest x, smallest y, largest x, largest y.
struct Zone {
    std::array<float, 4> rect{};
    bool attack = false;
    bool operator==(const Zone&) const = default;
};

struct Convoy {
    ObjectId ward = no_object;
    std::uint8_t range = 2;
    bool operator==(const Convoy&) const = default;
};

// `site` is the target's cell; `step` goes back to Sailing whenever the
// treasure step sets `land` anew.
struct Take {
    ObjectId target = no_object;
    std::optional<Cell> at;
    std::optional<std::array<Cell, 2>> land;
    Cell site{};
    TakeStep step{};
    std::optional<std::uint8_t> hero;
    bool operator==(const Take&) const = default;
};

struct LoadAt {
    ObjectId target = no_object;
    bool operator==(const LoadAt&) const = default;
};

struct LoadRuins {
    ObjectId target = no_object;
    bool operator==(const LoadRuins&) const = default;
};

} // namespace task_variants

struct Task {
    using Gather = task_variants::Gather;
    using Attack = task_variants::Attack;
    using Found = task_variants::Found;
    using Ram = task_variants::Ram;
    using Board = task_variants::Board;
    using Repair = task_variants::Repair;
    using Sell = task_variants::Sell;
    using Fetch = task_variants::Fetch;
    using Scout = task_variants::Scout;
    using Patrol = task_variants::Patrol;
    using Zone = task_variants::Zone;
    using Convoy = task_variants::Convoy;
    using Take = task_variants::Take;
    using LoadAt = task_variants::LoadAt;
    using LoadRuins = task_variants::LoadRuins;

    std::variant<Gather, Attack, Found, Ram, Board, Repair, Sell, Fetch, Scout, Patrol, Zone,
                 Convoy, Take, LoadAt, LoadRuins>
        value;
    bool operator==(const Task&) const = default;
};

} // namespace saltmarch
