#include "game/app/front_end_input.hpp"

namespace saltmarch {

// pending: front-end screen input
void run_front_end_input(App&) {}

// pending: mission preview
void load_mission_preview(App&) {}

} // namespace saltmarch
