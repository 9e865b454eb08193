/*
 * Keeps one text with the time it was set; no timer removes it, so it stays stored after it stops
 * showing.
 */
#include "game/app/status.hpp"

#include "game/app/game_session.hpp"
#include "game/app/window_state.hpp"

#include <cstdint>
#include <string>

namespace saltmarch {

namespace {

constexpr std::uint64_t status_ms = 3000;

} // namespace

void set_status(GameSession& game, const WindowState& win, std::string_view text) {
    if (text.empty()) return;
    game.status = std::string(text);
    game.status_time = win.now_ms;
}

void show_refusal(GameSession& game, const WindowState& win, const Refusal& refusal) {
    if (refusal) set_status(game, win, *refusal);
}

void clear_status(GameSession& game) {
    game.status.reset();
}

bool status_shown(const GameSession& game, const WindowState& win) {
    // The order test comes first because the unsigned subtraction would wrap. A text set at 1000
    // shows at 3999, not at 4000.
    return game.status && win.now_ms >= game.status_time &&
           win.now_ms - game.status_time < status_ms;
}

} // namespace saltmarch
