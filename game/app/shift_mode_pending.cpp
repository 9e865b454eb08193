#include "game/app/pointer_queries.hpp"

namespace saltmarch {

// pending: keys and buttons of the window
void set_shift_mode(App&, bool) {}

} // namespace saltmarch
