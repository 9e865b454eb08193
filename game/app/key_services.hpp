#pragma once
// What the keys of the window-event handling ask of the rest of the
// application, where it is not built yet. Each gives the neutral answer:
// nothing happens, nothing is taken.

#include <optional>
#include <string>
#include <string_view>

namespace saltmarch {

struct App;

// pending: answering a question box
void answer_question(App& app, bool yes);
// pending: films
void stop_video(App& app, bool drop_queue);
// pending: front-end text fields
bool type_into_menu_field(App& app, std::string_view code, const std::optional<std::string>& text);
// pending: front-end screens and menus
void set_shift_mode(App& app, bool on);
// pending: the file panel
void file_action(App& app);
// pending: quick save and load
void quick_save(App& app);
// pending: quick save and load
void quick_load(App& app);
// pending: control bar
void toggle_bar(App& app);
// pending: radar map
void toggle_radar(App& app);
// pending: mission switch
void switch_mission(App& app, int step);
// pending: command-button shortcuts
bool press_shortcut_buttons(App& app, std::string_view code);

} // namespace saltmarch
