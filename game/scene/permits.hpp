#pragma once
// What a mission allows the player: one bit per permit, 128 of them.

namespace saltmarch {

__extension__ typedef unsigned __int128 uint128;

inline constexpr uint128 all_permits = ~uint128{0};

} // namespace saltmarch
