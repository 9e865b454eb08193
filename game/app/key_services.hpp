#pragma once
// What the window-event handling asks of the front end: typing into its
// fields, its presses and releases, closing its pop-up list, its wheel.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace saltmarch {

struct App;
struct FrontEnd;
struct GameData;
struct GameSession;
struct WindowPoint;
struct WindowState;

// Whether the key belongs to the connect screen's name or the best player's
// name being typed; its text goes into the field.
bool type_into_menu_field(FrontEnd& front, const GameSession& game, WindowState& win,
                          std::string_view code, const std::optional<std::string>& text);

// A press on a front-end screen records what it hit; the release over the
// same button performs it. Both points are in menu-canvas coordinates.
void menu_press(App& app, WindowPoint point);
void menu_release(App& app, WindowPoint menu_point);
// A right press outside the open seat-kind list closes it.
void close_popup(FrontEnd& front, const WindowState& win);
// Wheel steps over the description scroll it, elsewhere the main list.
void scroll_front_end(FrontEnd& front, const GameSession& game, const WindowState& win,
                      const GameData* data, std::optional<WindowPoint> pointer, std::int64_t steps);

} // namespace saltmarch
