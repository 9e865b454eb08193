#pragma once
// The status line: one line at a time, shown for 3 seconds.

#include <string_view>

namespace saltmarch {

struct GameSession;
struct WindowState;

// An empty text leaves the line as it was.
void set_status(GameSession& game, const WindowState& win, std::string_view text);
void clear_status(GameSession& game);
// Whether the line still shows: fewer than 3 whole seconds since it was set.
bool status_shown(const GameSession& game, const WindowState& win);

} // namespace saltmarch
