#include "game/app/app.hpp"
#include "game/app/key_services.hpp"

namespace saltmarch {

// pending: front-end text fields
bool type_into_menu_field(App&, std::string_view, const std::optional<std::string>&) {
    return false;
}

// pending: front-end screens and menus
void close_popup(App&) {}
// pending: front-end screens and menus
void scroll_front_end(App&, std::optional<WindowPoint>, std::int64_t) {}

} // namespace saltmarch
