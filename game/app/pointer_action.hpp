#pragma once
// What a click at the pointer would do on the game screen, shown as the
// pointer's shape: from the armed command, the focus object and what lies
// under the pointer; in the original mouse mode the right button steps
// through the actions possible there.

#include "game/app/play.hpp"
#include "game/app/window_state.hpp"

namespace saltmarch {

// The base action at a window point.
PointerAction pointer_kind_at(const Play& play, WindowPoint at);
// The action to show and to carry out; kept in `pointer_kind`.
PointerAction pointer_action_at(Play& play, WindowPoint at);

} // namespace saltmarch
