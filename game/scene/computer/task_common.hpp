#pragma once
// What the computer tick and the flotilla tasks share: the zone a role takes
// of its base, the phase timer, the cell of an object as the computer sees
// it and the tasks' entry point.

#include "game/scene/cell_rect.hpp"
#include "game/scene/computer/computers.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace saltmarch {

struct Object;
struct Scene;

// The entry of the base's zones a role takes; none for roles without one.
std::optional<std::size_t> role_zone_index(std::uint8_t role);
// Copies the role's zone of the flotilla's base; nothing without one.
void copy_role_zone(Computer& computer, std::size_t flotilla);
// The stored cell of a building, else the position / 64 truncated.
Cell object_cell(const Object& object);
// The stored cell of a building, else the position / 64 floored.
Cell floored_cell(const Object& object);
// A phase with a length has run out once the tick reaches its end.
bool phase_over(const Flotilla& flotilla, std::uint32_t tick);
// Starts a phase: its entry is done, its timer runs from the tick.
void start_phase(Flotilla& flotilla, std::uint32_t tick, std::uint32_t len);
// Whether the time limit counted from the start word has passed.
bool time_up(std::int32_t limit, std::int32_t start, std::uint32_t tick);

// The window of at most size × size cells whose corner is three cells up
// and left of the cell, cut to the map.
CellRect window_at(const Scene& scene, Cell cell, std::int64_t size);
// The summed threat of the flotilla's ships that exist.
std::int32_t flotilla_threat(const Scene& scene, const Flotilla& flotilla);
// A warship flotilla that guards and is free to strike.
bool guarding_warships(const Flotilla& flotilla);
// Tables by difficulty hold three rows; a harder saved level takes the last.
std::size_t level_row(const Computer& computer);

// One planning step of the flotilla's task other than the base manager.
void plan_flotilla_task(Scene& scene, Computer& computer, std::size_t flotilla, std::uint32_t tick);

// The area of a gathering flotilla: the window of half size `half` around
// its base's site, grown by 2 until it holds enough deposits of the kind;
// the final half size.
std::int64_t set_gather_area(const Scene& scene, Computer& computer, std::size_t flotilla,
                             std::int64_t half, std::int32_t kind);
void next_gather_kind(const Scene& scene, Computer& computer, std::size_t flotilla);
// Whether the object is a treasure whose cell lies in the rectangle: the
// hunting phase's window grows until one does.
bool treasure_in_window(const Object& object, const CellRect& rect);

// The founding phase of a fort or a settlement: the Found order and the
// founding task started on entry, then their status watched; whether the
// task ended.
bool found_phase(Scene& scene, Computer& computer, std::size_t flotilla, std::uint32_t tick);

// Where the side's next fort goes near the site cell: a shore cell that
// its forts do not cover yet, close by, facing much connected open water.
std::optional<Cell> plan_fort_site(const Scene& scene, Side side, Cell site);

// The tasks, one planning call each.
void gathering_task(Scene& scene, Computer& computer, std::size_t flotilla, std::uint32_t tick);
void hunting_task(Scene& scene, Computer& computer, std::size_t flotilla, std::uint32_t tick);
void fort_task(Scene& scene, Computer& computer, std::size_t flotilla, std::uint32_t tick);
void home_guard_task(Scene& scene, Computer& computer, std::size_t flotilla, std::uint32_t tick);
void strike_task(Scene& scene, Computer& computer, std::size_t flotilla, std::uint32_t tick);
void raid_task(Scene& scene, Computer& computer, std::size_t flotilla, std::uint32_t tick);
void docking_task(Scene& scene, Computer& computer, std::size_t flotilla, std::uint32_t tick);
void founding_task(Scene& scene, Computer& computer, std::size_t flotilla, std::uint32_t tick);

} // namespace saltmarch
