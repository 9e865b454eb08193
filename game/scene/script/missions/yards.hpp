#pragma once
// What the later missions' camps, homes and towns share. A fleet's ship
// request is its vars[2]: the wanted ship class + 1, 0 for none; the fleet's
// own hook posts it and the yard that built the ship clears it. A yard
// serves one request at a time: the fleet it serves is its vars[3] (all
// ones for none) and its rest after the ship is its vars[0].

#include "game/scene/cell_rect.hpp"
#include "game/scene/geometry.hpp"
#include "game/scene/script/records.hpp"
#include "game/scene/ship_class.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

namespace saltmarch {

struct Object;
struct Scene;

namespace missions {

inline constexpr std::uint32_t no_client = 0xFFFFFFFFU;
inline constexpr std::uint32_t all_players = 0xFFFFFFFFU;
inline constexpr std::uint32_t warship_classes = 0x3FFFFU;

// Writes class + 1 into the fleet's request slot only while it is free.
void set_ship_request(Scene& scene, std::size_t fleet, std::uint32_t ship_class);
// Whether the fleet's slot is free; a fleet that does not exist has none.
bool ship_request_free(const Scene& scene, std::size_t fleet);

// The fleet's ships whose object exists and has a ship part, by class.
using ClassCounts = std::array<std::uint32_t, ship_class_count>;
ClassCounts fleet_class_counts(const Scene& scene, std::size_t fleet);
std::uint32_t count_classes(const ClassCounts& counts, std::initializer_list<std::uint8_t> classes);

// The client fleet kept in a yard's vars[3]; a number at or beyond the fleet
// count (a save's or none) is none, and the slot is cleared.
std::optional<std::size_t> served_client(Scene& scene, std::size_t yard);

// The states of a yard's step function: ordering (10) leads to `built`
// once the ask is finished, `built` waits for the ship and then rests in
// `resting`, and `done` clears the request. A refused class goes to `done`.
struct YardStates {
    std::uint32_t built = 11;
    std::uint32_t resting = 12;
    std::uint32_t done = 13;
};

struct Yard {
    // Empty: the yard serves its own request.
    std::vector<std::size_t> clients;
    // Bit c: ship class c is built here.
    std::uint32_t classes = 0;
    // The fleet the ship is asked for, by (yard, client, class); none: the
    // client.
    std::size_t (*target)(std::size_t, std::size_t, std::uint32_t) = nullptr;
    // The rest: base + 25 × (draw mod spread), the spread by difficulty.
    std::uint32_t rest_base = 750;
    std::array<std::uint32_t, 3> rest_spread{41, 41, 41};
    YardStates states{};
};

inline constexpr std::uint32_t camp_classes = 0x6EU;  // 1, 2, 3, 5, 6
inline constexpr std::uint32_t home_classes = 0xC7FU; // 0 to 6, 10, 11

// State 0: the first client with a request becomes vars[3]; 10, else 0.
std::uint32_t yard_choose(Scene& scene, std::size_t yard, const Yard& rule);
// State 10: asks once for the client's ship (job 80 + class, priority 1024).
std::uint32_t yard_order(Scene& scene, std::size_t yard, const Yard& rule);
// The built state: waits while a ship of the yard is listed as building,
// then draws the rest.
std::uint32_t yard_rest(Scene& scene, std::size_t yard, const Yard& rule);
// Any other state: the client's request is done.
std::uint32_t yard_done(Scene& scene, std::size_t yard, const Yard& rule);

// A town's ask for its home job (kind 1): 5 once it is finished, else 0.
std::uint32_t await_town_job(Scene& scene, std::size_t town);
// 20 while a ship of the town is listed as building, else 11.
std::uint32_t await_delivery(Scene& scene, std::size_t town);

// A yard's step function over a mission's four closures.
StepAction yard_step(std::uint32_t state, const YardStates& states, FleetDecision choose,
                     FleetDecision order, FleetDecision rest, FleetDecision done);

// Whether an armed object of the human side has its cell in x0..x1, y0..y1
// (bounds included); ships only when `ships`.
bool human_armed_within(const Scene& scene, std::int64_t x0, std::int64_t x1, std::int64_t y0,
                        std::int64_t y1, bool ships = false);
bool human_armed_in(const Scene& scene, const CellRect& rect);

// The size × size cells from max(centre - reach, 0) per axis, cut at the
// map's edges.
CellRect cells_around(const Scene& scene, Cell centre, std::int32_t reach, std::int32_t size);

// The cell a script looks at for an object: its building cell, else its
// position's cell.
Cell script_cell(const Object& object);

// Whether the human ship carries a hero or a treasure of kind 10 to 14.
bool carries_hunted(const Object& ship);

// The index of the script step with the group and order, in the brain's
// own script; none without one.
std::optional<std::size_t> brain_step_index(const Scene& scene, std::uint8_t group,
                                            std::uint8_t order);

} // namespace missions
} // namespace saltmarch
