#include "game/app/pointer_queries.hpp"

namespace saltmarch {

// pending: group behaviour of the selected ships
void set_shift_mode(App&, bool) {}

} // namespace saltmarch
