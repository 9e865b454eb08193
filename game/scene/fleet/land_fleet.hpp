#pragma once
// A land agenda: the land-side work list of a computer player or of one
// mission fleet, its job queue and the settlement orders jobs are made from.

#include "game/scene/ids.hpp"
#include "game/scene/job.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace saltmarch {

// A queue runs in falling `prio` order: a new entry goes in front of the
// first entry of lower priority (compared as unsigned 32-bit numbers).
struct AgendaEntry {
    std::int32_t prio = 0;
    computer::Job job;
    bool operator==(const AgendaEntry&) const = default;
};

// A town order is New, Working once its steps are handed out, or Failed;
// a finished one is taken off the list.
enum class TownOrderState : std::uint32_t { New = 0, Working = 2, Failed = 4 };

struct TownOrder {
    std::uint32_t id = 0;
    // The priority of its Part jobs when `flags` has 0x80 or 0x100 set.
    std::int32_t prio = 0;
    std::uint32_t flags = 0;
    std::uint64_t base = 0;
    std::optional<std::uint64_t> fleet;
    std::vector<OrderStep> parts;
    TownOrderState state{};
    bool operator==(const TownOrder&) const = default;
};

struct LandFleet {
    // Runs again at `last` + 50, or `last` + 3 when started and woken.
    std::uint32_t last = 0;
    bool started = false;
    bool woken = false;
    std::vector<AgendaEntry> queue;
    std::vector<TownOrder> orders;
    std::uint32_t next_order = 0;
    std::vector<ObjectId> members;
    bool listed = false;
    bool operator==(const LandFleet&) const = default;
};

} // namespace saltmarch
