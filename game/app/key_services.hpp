#pragma once
// What the window-event handling asks of the front end, where it is not
// built yet. Each gives the neutral answer:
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

// A press on a front-end screen records what it hit; the release over the
// same button performs it. Both points are in menu-canvas coordinates.
void menu_press(App& app, WindowPoint point);
void menu_release(App& app, WindowPoint menu_point);
// pending: front-end screens and menus
void close_popup(App& app);
// pending: front-end screens and menus
void scroll_front_end(App& app, std::optional<WindowPoint> pointer, std::int64_t steps);

} // namespace saltmarch
