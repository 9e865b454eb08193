#pragma once
// The game screen of one frame: the pointer's feedback worked out, the
// drawing inputs gathered and the map view and interface drawn.

#include <cstdint>
#include <optional>
#include <string>

namespace saltmarch {

struct App;
struct Canvas;
struct GameData;
struct GameSession;
struct ScreenLayout;
struct WindowState;
enum class ConfirmBox : std::uint8_t;

// When objects entered and left the selection, at the window's clock, for
// its marks.
void note_selection_times(GameSession& game, std::uint64_t now_ms);

// The status line while it is fresh, else over the load panel's two buttons
// (under the pointer, in the window's layout) their texts, else nothing.
std::optional<std::string> shown_text(const GameSession& game, const WindowState& win,
                                      const GameData& data, const ScreenLayout& window);

// The confirmation dialog's text: the executable's string, else the
// built-in one.
std::string dialog_text(const GameData& data, ConfirmBox box);

void draw_game_screen(App& app, Canvas& canvas);

} // namespace saltmarch
