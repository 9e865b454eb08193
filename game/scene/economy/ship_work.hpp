#pragma once
// The ships' share of every fixed step after the forts' fire draws: crews and
// hulls heal at sea from healing treasures and the healing hero; ships sent
// for repair sail to their dock, berth and are mended while their side pays
// (a full hull at a Dock buys new arms too); ships being sold slide to the
// middle of their cell, turn and are taken apart for their worth.

#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"

#include <array>
#include <cstdint>
#include <optional>

namespace saltmarch {

struct Scene;
struct Object;
struct GameData;
struct SpriteTables;

// Repair price in amber of a whole hull, by ship class.
inline constexpr std::array<std::uint32_t, 12> hull_repair_price{140, 280, 800, 910, 650, 560,
                                                                 490, 420, 420, 630, 420, 630};

// The most hit points of a ship of the class, in fifteenths.
std::int64_t class_full_hull(std::uint32_t ship_class);

// A side that neither a seat nor the human player plays, nor the barbarians.
bool is_unseated_side(const Scene& scene, std::optional<Side> side);

// The ship's acceleration set again from its hull as it is now.
void reset_ship_accel(Object& ship);

// The ships' share of the step, and the forts' fire draws, in one walk over
// the list, as if one after the other:
//  1. every fort renews its fire draws (the walk's other objects);
//  2. ships heal at sea: a healing treasure in one of the first two slots or
//     the healing hero raises crews, arms and hull, unless the ship is
//     limed, sunk or still being built, and a healed ship's speed follows
//     its hull;
//  3. ships sent for repair sail to their dock's quay, berth and are mended
//     a tenth at a time while their side pays (a full hull at a Dock buys
//     new arms), then slide off and join their campaign fleet; a ship that
//     does not repair loses its mending clock;
//  4. ships being sold slide to the middle of their cell, turn and are taken
//     apart for their worth.
// The tick's ship work runs it, and nothing else does any of the four.
void renew_fort_draws_heal_ships_then_repair_and_sell(Scene& scene, const GameData& data,
                                                      SpriteTables& sprites);

} // namespace saltmarch
