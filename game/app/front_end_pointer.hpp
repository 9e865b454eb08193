#pragma once
// The front-end screens' lists as presses reach them: which missions a list
// shows and the choice of a row.

#include "game/ui/screen_state.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace saltmarch {

struct FrontEnd;
struct GameData;
struct GameSession;
struct WindowPoint;
struct WindowState;

// The mission indices of a list kind of the mission-list screen: kind 1 the
// playable single and battle missions by name, the others by category.
std::vector<std::size_t> mission_list(const FrontEnd& front, std::uint8_t kind);

// Selects a row of the state's list (also one past its end) and asks for
// the preview of the row's mission.
void select_row(FrontEnd& front, GameSession& game, const WindowState& win,
                const ScreenState& state, std::uint64_t row);

// The page slider pressed follows the pointer, in menu-canvas coordinates.
void drag_menu_slider(FrontEnd& front, GameSession& game, const WindowState& win,
                      const GameData* data, WindowPoint menu_point);

// The pointer moved, in menu-canvas coordinates: a press that the pointer
// left is dropped and does nothing on its release; a row of the seat-kind
// chooser held down follows the pointer onto a neighbouring row.
void follow_menu_presses(FrontEnd& front, const GameSession& game, const WindowState& win,
                         const GameData* data, WindowPoint menu_point);

} // namespace saltmarch
