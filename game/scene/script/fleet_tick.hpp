#pragma once
// Every fleet of the scene stepped once per tick, between the script's
// turns: the human player's group commands, the computer players' flotillas
// and the brain's fleets, all of one side together, the sides in ascending
// key order.

#include "game/scene/geometry.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace saltmarch {

struct Scene;

// The port's berth cell lies this step from its building cell, by the
// berth direction word 0 to 8.
inline constexpr std::array<Cell, 9> BERTH_OFFSETS{
    {{1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {0, 0}}};

enum class FleetOwner : std::uint8_t { Human, Computer, Brain };

// One fleet to step in this tick.
struct FleetWork {
    std::uint32_t key = 0; // the owner's side key, nation × 4 + player
    std::uint32_t sub = 0; // serial, flotilla index or the step's order byte
    FleetOwner owner = FleetOwner::Human;
    std::uint64_t index = 0;    // the computer's or the brain fleet's index
    std::uint64_t flotilla = 0; // the flotilla's index in its computer
    bool operator==(const FleetWork&) const = default;
};

// The side key as the work list compares it, in 32 bits.
std::uint32_t fleet_side_key(Side side);

// Gathering ships heading for a crowded berth wait, give way after 300
// ticks and give up their port after 350.
void watch_berths(Scene& scene);
// Ships gone from the map leave the human group commands.
void prune_human_commands(Scene& scene);
// The serials of the human group commands, list by list, each list in order.
std::vector<std::uint32_t> collect_group_serials(const Scene& scene);
// This tick's fleets in stepping order, in place of what `work` held; the
// brain fleets' players are rewritten on the way. The tick lists into the
// same vector every time, so its room is made once.
void fleet_work_list(Scene& scene, std::vector<FleetWork>& work);

void fleet_tick(Scene& scene);

// One tick of brain fleet i's task and land agenda.
void brain_fleet_step(Scene& scene, std::size_t fleet);

} // namespace saltmarch
