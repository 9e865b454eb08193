#pragma once
// What the keys of the window-event handling ask of the rest of the
// application, where it is not built yet. Each gives the neutral answer:
// nothing happens, nothing is taken.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace saltmarch {

struct App;
struct WindowPoint;

// pending: front-end text fields
bool type_into_menu_field(App& app, std::string_view code, const std::optional<std::string>& text);
// pending: mission switch
void switch_mission(App& app, int step);
// pending: command-button shortcuts
bool press_shortcut_buttons(App& app, std::string_view code);

// What the pointer asks of the rest of the application.
// pending: answering a question box
std::uint8_t question_button_at(const App& app, WindowPoint point);
// pending: mouse commands of the game screen
void mouse_command(App& app, WindowPoint point);
// A press on a front-end screen records what it hit; the release over the
// same button performs it. Both points are in menu-canvas coordinates.
void menu_press(App& app, WindowPoint point);
void menu_release(App& app, WindowPoint menu_point);
// pending: front-end screens and menus
void close_popup(App& app);
// pending: front-end screens and menus
void scroll_front_end(App& app, std::optional<WindowPoint> pointer, std::int64_t steps);
// pending: command-button shortcuts
bool right_click_button(App& app, WindowPoint point);

} // namespace saltmarch
