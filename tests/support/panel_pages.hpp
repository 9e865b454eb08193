#pragma once
// The control bar's pages drawn by code (shapes.hpp): the tab row, the file,
// settings, sound and help pages' backgrounds, their buttons, lists, check
// boxes, slider tracks and knobs, at the sizes and places the bar's drawing
// and hit test lay them out. Backgrounds are dark wood inside a gold rim so
// that the interface's light inks read on them; buttons are bronze, lit
// along the top and left; knobs are light on dark tracks. A picture the
// game writes no caption on (a tab, a help page button) carries its word or
// its arrow itself. Deterministic: the same call gives the same pixels.

#include "tests/support/archive_writer.hpp"

#include <vector>

namespace saltmarch::test {

// Every page picture, by the names the interface looks for first (the
// prefixed ones), but the check box and its tick by their plain names: the
// prefixed check box is the command panel's own picture.
std::vector<EntryData> panel_page_entries();

} // namespace saltmarch::test
