#pragma once
// The front end's named pictures, drawn by code at the sizes the screens
// place them at: scroll arrows that point their way (dimmed at a list's
// end), tracks with their thumbs, the seat rows' cells and colour buttons,
// the seat-kind chooser, tabs, row highlights and the panels' frames, and
// the waving seat flags in their side's colours.
//
// Every picture is in the game palette's indices that the menu palettes
// share with it (no font ink, no background tint), so it looks the same on
// every background.

#include "tests/support/image_writer.hpp"

#include <string_view>

namespace saltmarch::test {

// The picture of a bare name of the front end's list ("M_LBUT_UP0",
// "LPLAY_TP", ...); a name no screen places gets a small framed plate.
SpritePicture menu_picture(std::string_view name);

// Flag "M_FLAGS" + number (0 to 159): the number's tens pick the side's
// colour, its units the frame of the cloth's wave; 21 × 21.
SpritePicture menu_flag(unsigned number);

} // namespace saltmarch::test
