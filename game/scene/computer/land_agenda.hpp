#pragma once
// A land agenda at work: the jobs a computer player or a mission fleet
// posts for its towns, turned into town orders, handed part by part to the
// town executor and watched until done or failed.

#include "game/scene/fleet/land_fleet.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <variant>

namespace saltmarch {

struct Scene;

namespace land_owner_variants {

// The computer player at this index of the scene's computer players.
struct Computer {
    std::size_t player = 0;
    bool operator==(const Computer&) const = default;
};

// The mission fleet at this index of the brain's fleets.
struct Brain {
    std::uint64_t fleet = 0;
    bool operator==(const Brain&) const = default;
};

} // namespace land_owner_variants

struct LandOwner {
    using Computer = land_owner_variants::Computer;
    using Brain = land_owner_variants::Brain;

    std::variant<Computer, Brain> value;
    bool operator==(const LandOwner&) const = default;
};

// A town order's flag bits: every part is done at the Ask's town; a failed
// part is queued again; the order starts over once done; its Part jobs take
// its priority (either bit); a ship it orders is recorded for its flotilla.
inline constexpr std::uint32_t order_at_town = 8;
inline constexpr std::uint32_t order_retry_parts = 16;
inline constexpr std::uint32_t order_repeats = 64;
inline constexpr std::uint32_t order_prio_parts = 128 | 256;
inline constexpr std::uint32_t order_records_ship = 0x400;

// Inserts the entry before the first one of lower priority, both taken as
// unsigned 32-bit numbers: a negative priority ranks above all others, and
// equal priorities keep their order of posting.
void push_land_job(std::vector<AgendaEntry>& queue, AgendaEntry entry);

// The state of the Ask job with exactly this key; 5 when there is none or no
// key. A finished answer (3 or 4) is given once: the job is removed.
std::uint8_t job_state(std::vector<AgendaEntry>& queue, const std::optional<computer::AskKey>& key);

// One run of the agenda when its time has come: every 50 ticks, every 3
// while jobs are moving. The agenda is lent out of its owner's record.
void run_land_queue(Scene& scene, LandFleet& agenda, const LandOwner& owner, std::uint32_t tick);

// The same for a computer player's own agenda, lent out and given back.
void run_computer_land(Scene& scene, std::size_t player, std::uint32_t tick);

} // namespace saltmarch
