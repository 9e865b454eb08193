#pragma once
// What a click at the pointer would do on the game screen, as the cursor
// shows it.

#include "game/app/app.hpp"

namespace saltmarch {

// pending: pointer action under the mouse
PointerAction pointer_action_at(App& app, WindowPoint point);

} // namespace saltmarch
