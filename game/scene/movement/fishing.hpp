#pragma once
// Fishing: a ship on a shoal casts its net, takes a catch with every cast,
// draws the net in and stows the catch in its holds; with full holds, or a
// shoal that gives no more, it reports to its group.

#include "game/scene/ids.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace saltmarch {

struct Scene;
struct Ship;

// Net offsets from the picture corner, by ship class and facing 0 to 3.
using NetOffsets = std::array<std::array<std::pair<std::int32_t, std::int32_t>, 4>, 12>;
inline constexpr NetOffsets net_offsets{{
    {{{9, 32}, {21, 29}, {-3, 29}, {-4, 27}}}, // Boat
    {{{14, 34}, {28, 31}, {0, 29}, {-1, 33}}}, // Merchant
    {{{19, 43}, {35, 40}, {8, 39}, {10, 40}}}, // Royal Ship
    {{{19, 43}, {35, 40}, {8, 39}, {10, 40}}}, // Bomber
    {{{16, 34}, {31, 33}, {7, 35}, {3, 31}}},  // Boarder
    {{{15, 37}, {31, 33}, {6, 32}, {2, 31}}},  // Rammer
    {{{16, 34}, {31, 33}, {7, 35}, {3, 31}}},  // Ship Killer
    {{{15, 37}, {31, 33}, {6, 32}, {2, 31}}},  // Men Killer
    {{{16, 34}, {31, 33}, {7, 35}, {3, 31}}},  // Fire Ship
    {{{15, 37}, {31, 33}, {6, 32}, {2, 31}}},  // Quick Lime Ship
    {{{16, 34}, {31, 33}, {7, 35}, {3, 31}}},  // Fire Rammer
    {{{15, 37}, {31, 33}, {6, 32}, {2, 31}}},  // Ship of the Dead
}};

// Fish a ship of the class takes per cast; a third for the Barbarian side
// (nation 4, player 0).
std::int32_t fish_per_cast(std::uint8_t ship_class, bool barbarian);
std::int32_t fish_room(const Ship& ship);

struct StowedCatch {
    std::int32_t taken = 0;
    bool full = false;
};
StowedCatch stow_catch(Ship& ship, std::int32_t n);
void end_fishing(Scene& scene, std::size_t ship, ObjectId deposit);

// One tick of fishing for a ship queued by the hunting step.
void fishing_steps(Scene& scene, std::size_t ship, ObjectId deposit);

} // namespace saltmarch
