#include "game/app/pointer_action.hpp"

namespace saltmarch {

// pending: pointer action under the mouse
PointerAction pointer_action_at(App&, WindowPoint) {
    return PointerAction{};
}

} // namespace saltmarch
