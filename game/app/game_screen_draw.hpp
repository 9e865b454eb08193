#pragma once
// The game screen of one frame: the pointer's feedback worked out, the
// drawing inputs gathered and the map view and interface drawn.

#include <cstdint>
#include <optional>
#include <string>

namespace saltmarch {

struct App;
struct Canvas;
enum class ConfirmBox : std::uint8_t;

// When objects entered and left the selection, for its marks.
void note_selection_times(App& app);

// The status line while it is fresh, else nothing.
std::optional<std::string> shown_text(const App& app);

// The confirmation dialog's text: the executable's string, else the
// built-in one.
std::string dialog_text(const App& app, ConfirmBox box);

void draw_game_screen(App& app, Canvas& canvas);

} // namespace saltmarch
