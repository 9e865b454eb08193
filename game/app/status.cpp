#include "game/app/status.hpp"

#include "game/app/app.hpp"

#include <cstdint>
#include <string>

namespace saltmarch {

namespace {

constexpr std::uint64_t status_ms = 3000;

} // namespace

void set_status(App& app, std::string_view text) {
    if (text.empty()) return;
    app.game.status = std::string(text);
    app.game.status_time = app.win.now_ms;
}

void clear_status(GameSession& game) {
    game.status.reset();
}

bool status_shown(const GameSession& game, const WindowState& win) {
    return game.status && win.now_ms >= game.status_time &&
           win.now_ms - game.status_time < status_ms;
}

} // namespace saltmarch
