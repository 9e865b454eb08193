/*
 * Both functions leave their arguments unread and return an error chain with a fixed message, so a
 * caller that asks for a picture here gets a failure and no output.
 */
#include "game/app/screenshots.hpp"

namespace saltmarch {

// pending: front-end screens and menus
std::expected<void, ErrorChain> render_menu_shot(App&, std::string_view, std::span<std::uint32_t>) {
    return std::unexpected(ErrorChain("the front-end screenshot is not built yet"));
}

// pending: game-view screenshots
std::expected<void, ErrorChain> take_screenshot(const GameData&, const Args&, const std::string&,
                                                const View&, const std::filesystem::path&) {
    return std::unexpected(ErrorChain("the game-view screenshot is not built yet"));
}

} // namespace saltmarch
