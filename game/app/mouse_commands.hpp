#pragma once
// The left press on the game screen: the control bar's pages, the command
// buttons, the default-arming switch, the target of an armed command, the
// original mouse's context order, the overview map, or the start of a drag.

#include "game/app/play.hpp"
#include "game/app/window_state.hpp"

namespace saltmarch {

void press_game_screen(Play& play, WindowPoint at);

// Centres the map view on the overview map's point under a window point;
// false when the overview is not shown there.
bool overview_click(Play& play, WindowPoint at);
void centre_on_object(Play& play, ObjectId id);

// The confirmation box's button under the pointer: 1 the left or only one,
// 0 the right one, 2 none.
std::uint8_t dialog_button_at(const Play& play);

} // namespace saltmarch
