#pragma once
// The mission script's state: one fleet per script step, the requests and
// land agendas of its fleets and the variables of the mission's script code.
// A fleet number is an index in `fleets`, the index of its step.

#include "game/scene/cell_rect.hpp"
#include "game/scene/computer/attack_block.hpp"
#include "game/scene/computer/move_order.hpp"
#include "game/scene/computer/treasure_block.hpp"
#include "game/scene/fleet/land_fleet.hpp"
#include "game/scene/found_block.hpp"
#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"
#include "game/scene/job.hpp"
#include "game/scene/rng.hpp"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace saltmarch {

struct RepairOrder {
    ObjectId dock = no_object;
    std::uint64_t yard = 0; // the step whose fleet holds the candidate docks
    std::uint32_t elapsed = 0;
    std::vector<ObjectId> mended; // each at most once, the latest last
    bool operator==(const RepairOrder&) const = default;
};

// A ship a mission fleet asks for, by the fleet's number and the ship's code.
struct FleetShipAsk {
    std::uint64_t fleet = 0;
    std::uint8_t code = 0;
    bool operator==(const FleetShipAsk&) const = default;
};

// A ship ordered for a mission fleet from a shipyard, or from any shipyard of
// a settlement.
struct FleetShipBuild {
    ObjectId yard = no_object;
    std::uint8_t code = 0;
    std::uint64_t fleet = 0;
    bool operator==(const FleetShipBuild&) const = default;
};

// A spell request of an older save's queue and the tries it has had.
struct CastTry {
    CastAsk ask;
    std::uint32_t tries = 0;
    bool operator==(const CastTry&) const = default;
};

// What a fleet is told of one of its ships; code 300 is a ship handed over.
struct FleetNotice {
    ObjectId ship = no_object;
    std::uint32_t code = 0;
    std::uint32_t parameter = 0;
    bool operator==(const FleetNotice&) const = default;
};

struct Fleet {
    std::vector<ObjectId> ships;
    std::uint32_t state = 0;
    std::uint32_t previous = 0;
    bool started = false;
    std::uint32_t since = 0;
    std::optional<CellRect> area;
    std::uint64_t point = 0;
    std::optional<std::uint32_t> paused_at;
    std::optional<ObjectId> attacked_by;
    CellRect last_area{};
    std::array<std::uint32_t, 4> vars{};
    std::optional<RepairOrder> repair;
    std::vector<ObjectId> joined;
    std::optional<MoveOrder> move_order;
    std::uint32_t elapsed = 0;
    std::uint32_t span = 0;
    std::optional<std::array<std::uint32_t, 3>> behaviour;
    std::uint32_t block = 0;
    std::optional<FoundBlock> founding;
    std::optional<TreasureBlock> treasure;
    std::vector<FleetNotice> notices;
    std::optional<AttackBlock> attack;
    bool ordered = false;
    std::optional<FleetShipAsk> build;
    std::optional<Side> player;
    bool operator==(const Fleet&) const = default;
};

// A fleet's spell queue in the form older saves hold; carried into the
// fleet's land agenda after loading.
struct CastQueue {
    std::uint32_t last = 0;
    bool started = false;
    bool woken = false;
    std::vector<CastTry> entries;
    bool operator==(const CastQueue&) const = default;
};

struct Brain {
    std::string mission;
    std::uint32_t tick = 0;
    std::vector<Fleet> fleets;
    std::vector<FleetShipAsk> requests;
    std::vector<FleetShipBuild> building;
    std::optional<std::uint64_t> served;
    std::uint64_t difficulty = 1;
    std::vector<brain::Job> jobs;             // older saves only
    std::map<std::uint64_t, CastQueue> casts; // older saves only
    std::map<std::uint64_t, LandFleet> lands;
    std::vector<std::uint64_t> side;
    std::array<std::uint32_t, 3> watch{};
    bool joined = false;
    bool argus_came = false;
    std::array<bool, 2> gone{};
    std::array<bool, 2> landed{};
    std::array<bool, 2> yards{true, true};
    RngState rng{};
    RngState fleet_rng{};
    std::uint32_t layout = 0; // the numbering version of `fleets`
    std::array<std::uint32_t, 8> fields{};
    bool operator==(const Brain&) const = default;
};

} // namespace saltmarch
