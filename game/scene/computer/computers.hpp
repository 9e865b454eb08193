#pragma once
// The computer players: their shared settings and clock, and each player's
// bases, requests, flotillas, land agenda, spells and bookkeeping. Flotillas
// and bases are named by their index in their lists.

#include "game/scene/cell_rect.hpp"
#include "game/scene/combat/magic.hpp"
#include "game/scene/computer/flotilla.hpp"
#include "game/scene/fleet/land_fleet.hpp"
#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"
#include "game/scene/job.hpp"
#include "game/scene/rng.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace saltmarch {

// The key of an Ask job: code, key, base, fleet.
using AskRef = computer::AskKey;

// A base's state. With a site the base runs its build programme (Building),
// then reviews its site (Reviewing) before the next step. Without one it
// founds: it seeks a site, at its own cell or, for the first base early on,
// near its founding flotilla (the NearFleet states); waits while a flotilla
// founds there; watches the site for the new settlement; and waits a while
// after (Settled) or when it found no site or no flotilla (NoSite). A state
// not listed starts over.
enum class BaseState : std::uint32_t {
    Building = 0, // with a site
    Reviewing = 5,
    Start = 0, // without a site
    Seeking = 5,
    Founding = 11,
    Watching = 12,
    Settled = 13,
    NoSite = 30,
    SeekingNearFleet = 50,
    FoundingNearFleet = 51,
    WatchingNearFleet = 52,
    SettledNearFleet = 53,
    NoSiteNearFleet = 55,
};

// How the job of the programme's current step goes: just Asked, Waiting for
// the job's answer, then JobDone or JobFailed.
enum class StepProgress : std::uint32_t { Asked = 0, Waiting = 1, JobDone = 2, JobFailed = 3 };

struct ComputerBase {
    std::optional<ObjectId> site; // its settlement building
    BaseState state{};
    bool started = false;
    std::uint32_t at = 0;
    std::uint64_t step = 0;
    std::uint32_t rounds = 0;
    std::uint32_t order = 0;
    StepProgress progress{};
    std::uint32_t ended = 0;
    std::optional<AskRef> ask;
    CellRect rect{}; // the home of its flotillas
    Cell cell{};
    // A flotilla of the base takes one zone's rectangle by its role.
    std::array<std::pair<std::uint32_t, CellRect>, 4> zones{};
    bool operator==(const ComputerBase&) const = default;
};

// What became of a request: new, posted as an Ask job, done (its job done),
// or failed (its job failed or gone).
enum class RequestState : std::uint32_t { New, Posted, Done, Failed };

struct ComputerRequest {
    std::uint8_t kind = 0;
    std::int32_t count = 0;
    std::int32_t flag = 0;
    std::int32_t prio = 0;
    std::uint64_t fleet = 0;
    std::uint64_t base = 0;
    std::int32_t key = 0;
    RequestState state{};
    std::uint32_t delay = 0;
    std::uint32_t at = 0;
    std::uint32_t ended = 0;
    std::optional<AskRef> ask;
    bool operator==(const ComputerRequest&) const = default;
};

struct SpellAsk {
    std::uint8_t letter = 0; // 6 for the base, 7 for the flotilla
    bool urgent = false;
    std::uint64_t base = 0;
    Cell cell{};
    std::optional<CellRect> rect;
    std::optional<std::uint64_t> flotilla;
    std::int32_t enemies = 0;
    std::optional<std::uint32_t> kind; // absent: chosen when acted on
    bool operator==(const SpellAsk&) const = default;
};

// A ship the land agenda has ordered from a shipyard for one of the
// computer's flotillas.
struct YardOrder {
    ObjectId shipyard = no_object;
    std::uint8_t ship_class = 0;
    std::uint64_t flotilla = 0;
    bool operator==(const YardOrder&) const = default;
};

// One attack the computer has seen on its own.
struct SeenAttack {
    ObjectId attacked = no_object;
    ObjectId attacker = no_object;
    bool operator==(const SeenAttack&) const = default;
};

struct Computer {
    Side owner{};
    std::uint64_t difficulty = 0;
    RngState rng{};
    std::vector<ComputerBase> bases;
    std::vector<Flotilla> flotillas;
    std::vector<ComputerRequest> requests;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> helps;
    std::optional<std::uint32_t> enemy; // side key
    std::uint32_t hits = 0;
    std::optional<std::uint32_t> hitter; // side key
    std::uint32_t spared = 0;            // side mask
    std::uint32_t helped_at = 0;
    std::uint64_t manager = 0;
    std::uint64_t forts = 0;
    std::uint64_t reserve = 0;
    std::uint64_t commander = 0;
    std::array<std::uint64_t, 12> by_role{};
    // In the land agenda's order.
    std::vector<YardOrder> building;
    std::vector<TownOrder> orders; // never saved
    std::uint32_t next_order = 0;  // never saved
    LandFleet land;
    std::vector<ObjectId> known;
    std::vector<SeenAttack> attacks;
    Magic magic;
    float flame = 0;
    std::vector<SpellAsk> asks;
    bool operator==(const Computer&) const = default;
};

struct Computers {
    bool on = false;
    std::uint64_t level = 0;
    std::vector<std::pair<Side, std::uint64_t>> levels;
    std::vector<Side> off;
    std::uint32_t tick = 0;
    bool started = false;
    std::vector<Computer> players;
    bool operator==(const Computers&) const = default;
};

} // namespace saltmarch
