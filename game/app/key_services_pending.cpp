#include "game/app/app.hpp"
#include "game/app/key_services.hpp"

namespace saltmarch {

// pending: front-end text fields
bool type_into_menu_field(App&, std::string_view, const std::optional<std::string>&) {
    return false;
}
// pending: mission switch
void switch_mission(App&, int) {}
// pending: command-button shortcuts
bool press_shortcut_buttons(App&, std::string_view) {
    return false;
}

// pending: answering a question box
std::uint8_t question_button_at(const App&, WindowPoint) {
    return 2;
}
// pending: mouse commands of the game screen
void mouse_command(App&, WindowPoint) {}
// pending: front-end screens and menus
void close_popup(App&) {}
// pending: front-end screens and menus
void scroll_front_end(App&, std::optional<WindowPoint>, std::int64_t) {}
// pending: command-button shortcuts
bool right_click_button(App&, WindowPoint) {
    return false;
}

} // namespace saltmarch
