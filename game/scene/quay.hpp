/*
 * Declares the quay and amber lookups and holds the offset tables the first one reads. A table is
 * chosen by facing, and for facings 2 and 6 also by group; the ship class is then the index into
 * it. The tables are constants in the header, so other code can read them directly, but only
 * quay_offset checks the class against their 12 rows.
 */
#pragma once
// Where a ship lies against a quay, by its class and the side of the quay it
// comes to, and the picture of an amber deposit by terrain family and size.

#include "formats/bytes.hpp"
#include "game/scene/object.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace saltmarch {

struct GameData;
struct SpriteTables;
// Only a reference to it is taken here, so this declaration is enough and the header need not
// include the sprite code.
struct LoadedAnimations;

using QuayOffset = std::pair<std::int8_t, std::int8_t>;
using QuayTable = std::array<QuayOffset, 12>;

namespace quay_tables {

// One row per ship class, class 0 first, in this and the tables below. Keep all 12 rows: a row
// left out still compiles, moves the later classes up by one and leaves class 11 with (0, 0). Each
// number must fit a signed byte, -128 to 127.
inline constexpr QuayTable facing_0{{{30, 26},
                                     {38, 26},
                                     {45, 34},
                                     {45, 34},
                                     {38, 33},
                                     {38, 33},
                                     {38, 33},
                                     {38, 33},
                                     {38, 33},
                                     {38, 33},
                                     {38, 33},
                                     {38, 33}}};
// The first number is negative for every class here, against positive ones in facing_0; the second
// differs from facing_0 by at most 1.
inline constexpr QuayTable facing_4{{{-25, 26},
                                     {-23, 26},
                                     {-20, 34},
                                     {-20, 33},
                                     {-21, 33},
                                     {-20, 34},
                                     {-21, 33},
                                     {-21, 33},
                                     {-21, 33},
                                     {-21, 33},
                                     {-21, 33},
                                     {-21, 33}}};
// Used for groups 4, 5 and 11. The second number is negative throughout, as in the other table of
// this facing.
inline constexpr QuayTable facing_2_first{{{37, -22},
                                           {40, -20},
                                           {52, -9},
                                           {52, -9},
                                           {52, -12},
                                           {51, -14},
                                           {52, -12},
                                           {52, -12},
                                           {52, -12},
                                           {52, -12},
                                           {52, -12},
                                           {52, -12}}};
// Used for groups 6 and 7. Classes 6 to 11 share one row here, as they do in the other tables
// except facing_6_second.
inline constexpr QuayTable facing_2_second{{{4, -18},
                                            {12, -21},
                                            {16, -6},
                                            {16, -6},
                                            {10, -14},
                                            {10, -15},
                                            {12, -6},
                                            {12, -6},
                                            {12, -6},
                                            {12, -6},
                                            {12, -6},
                                            {12, -6}}};
// Used for groups 0, 1 and 10.
inline constexpr QuayTable facing_6_first{{{38, 26},
                                           {44, 29},
                                           {52, 39},
                                           {52, 39},
                                           {50, 32},
                                           {47, 31},
                                           {50, 32},
                                           {50, 32},
                                           {50, 32},
                                           {50, 32},
                                           {50, 32},
                                           {50, 32}}};
// Used for groups 2 and 3. From class 4 on the rows alternate between (10, 32) and (12, 32), so
// the later classes cannot be treated as one.
inline constexpr QuayTable facing_6_second{{{4, 24},
                                            {7, 28},
                                            {15, 37},
                                            {15, 37},
                                            {10, 32},
                                            {12, 32},
                                            {10, 32},
                                            {12, 32},
                                            {10, 32},
                                            {12, 32},
                                            {10, 32},
                                            {12, 32}}};

} // namespace quay_tables

// None for a class of 12 or more, for a facing other than 0, 2, 4 and 6, and for facing 2 or 6
// when the group is missing or has no table. Facings 0 and 4 ignore the group, so it may be left
// out there.
std::optional<QuayOffset> quay_offset(std::uint32_t ship_class, std::uint32_t facing,
                                      std::optional<std::uint8_t> group);

// The picture of the "AMBER_" set for a terrain family and a deposit size,
// three per family, the biggest deposit first.
std::size_t amber_sequence(std::uint32_t family, std::uint32_t size);
// That one picture as a frame list (the set's first beyond its end); empty
// when the set is.
Expected<std::vector<Frame>> amber_frames(const LoadedAnimations& animations, std::uint32_t family,
                                          std::uint32_t size);

} // namespace saltmarch
