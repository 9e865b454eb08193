#pragma once
// The status line: one line at a time, shown for 3 seconds.

#include "game/scene/refusal.hpp"

#include <string_view>

namespace saltmarch {

struct GameSession;
struct WindowState;

// An empty text leaves the line as it was.
void set_status(GameSession& game, const WindowState& win, std::string_view text);
// The refusal's text on the line; none leaves the line as it was.
void show_refusal(GameSession& game, const WindowState& win, const Refusal& refusal);
void clear_status(GameSession& game);
// Whether the line still shows: fewer than 3 whole seconds since it was set.
bool status_shown(const GameSession& game, const WindowState& win);

} // namespace saltmarch
