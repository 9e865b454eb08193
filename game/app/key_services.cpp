#include "game/app/key_services.hpp"

#include "game/app/front_end.hpp"
#include "game/app/text_fields.hpp"

namespace saltmarch {

namespace {

// The window layer's numbers of the keys the fields leave to their editing
// controls.
std::uint32_t window_key_of(std::string_view code) {
    if (code == "Enter") return 40;
    if (code == "Escape") return 41;
    if (code == "Backspace") return 42;
    if (code == "NumpadEnter") return 88;
    return 0;
}

} // namespace

bool type_into_menu_field(FrontEnd& front, const GameSession& game, WindowState& win,
                          std::string_view code, const std::optional<std::string>& text) {
    if (front.screen.screen != MenuScreen::Connection && front.screen.screen != MenuScreen::Outcome)
        return false;
    return type_text(front, game, win, window_key_of(code), text.value_or(std::string{}));
}

} // namespace saltmarch
