#include "game/app/status.hpp"

#include "game/app/app.hpp"

namespace saltmarch {

void set_status(App& app, std::string text) {
    if (text.empty()) return;
    app.status = std::move(text);
    app.status_time = app.now_ms;
}

} // namespace saltmarch
