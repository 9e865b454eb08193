#pragma once
// The interface archive's entries the interface loads by name: the fourteen
// required pictures and fonts and a few optional sets. A frame picture is
// drawn in colour index 5 with a black hole (index 0) round its centre; the
// fonts hold glyphs 'A' (5 wide) and 'B' (6 wide) in two atlases.

#include "tests/support/archive_writer.hpp"

#include <string>
#include <vector>

namespace saltmarch::test {

// Width and height of every frame picture, and its hole's border width.
inline constexpr std::uint16_t kFrameWidth = 40;
inline constexpr std::uint16_t kFrameHeight = 30;
inline constexpr std::uint16_t kFrameBorder = 4;

// The Bitmap of a frame picture: its own palette has index 0 black.
EntryData frame_bitmap(std::string name);
// A Font entry of `atlases` atlases (1 or more).
EntryData interface_font(std::string name, std::size_t atlases = 2);

// The fourteen required entries, in the order they are looked for, and the
// optional wind arrows, special buttons, message and system fonts, the money
// sequence, load, group and side panel pictures, INT_FONT and the frames
// CBUT_STOP_00 to _01.
std::vector<EntryData> interface_entries();

} // namespace saltmarch::test
