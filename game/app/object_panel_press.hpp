#pragma once
// A left press on the object panel of the control bar: the load panel of a
// loading session (choose, transfer, discard, end, scroll) or, without one,
// the selection's slot list or group (headings, selling, scrolling, centring
// the view on a member).

#include "game/app/play.hpp"
#include "game/app/window_state.hpp"
#include "game/ui/panel_states.hpp"

namespace saltmarch {

struct GameSession;

// Whether the load panel of the focus object took the press; false when the
// panel is not shown or the press lies beside its elements.
bool press_load_panel(Play& play, WindowPoint at);

// Whether the selection's slot list or group took the press; false while a
// load panel is shown or when the press hits none of its controls.
bool press_group_panel(Play& play, WindowPoint at);

// The group panel's state for the current selection: the kept one while it
// was made for the same focus object and selection size, else a fresh one.
GroupPanelState group_panel_of(const GameSession& game);

} // namespace saltmarch
