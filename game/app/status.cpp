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

void clear_status(App& app) {
    app.game.status.reset();
}

bool status_shown(const App& app) {
    return app.game.status && app.win.now_ms >= app.game.status_time &&
           app.win.now_ms - app.game.status_time < status_ms;
}

} // namespace saltmarch
