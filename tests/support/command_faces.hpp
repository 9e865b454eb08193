#pragma once
// The command buttons' faces, drawn by code (shapes.hpp): every series the
// command grid shows (the plain ones, both nations' building and ship
// series, the creatures'), each a 49 × 49 bronze button with a sign for
// what it does (an arrow to move, a square to stop, a flame to fire, a
// house to build, a hull for a ship, a coin to sell, ...), frame 0 ready
// and frame 1, the last, in grey for a button that cannot be pressed.
// Deterministic: the same call gives the same pixels.

#include "tests/support/archive_writer.hpp"

#include <vector>

namespace saltmarch::test {

inline constexpr std::uint32_t kCommandFaceSide = 49;

// The Bitmaps "<series>_00" and "<series>_01" of every series.
std::vector<EntryData> command_face_entries();

} // namespace saltmarch::test
