#include "game/app/menu_drawing.hpp"

namespace saltmarch {

// pending: front-end screens and menus
void draw_menu(App&, Canvas&) {}

// pending: front-end screens and menus
void refresh_lists(App&) {}

} // namespace saltmarch
