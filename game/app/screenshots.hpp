#pragma once
// The two pictures the program takes instead of running: a front-end screen
// drawn by the application record, and the game view of a mission set up by
// the debugging options.

#include "game/app/startup/args.hpp"
#include "game/assets/error_chain.hpp"
#include "game/render/map_view.hpp"

#include <cstdint>
#include <expected>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace saltmarch {

struct App;
struct GameData;

// pending: front-end screens and menus
std::expected<void, ErrorChain> render_menu_shot(App& app, std::string_view screen,
                                                 std::span<std::uint32_t> frame);

// pending: game-view screenshots
std::expected<void, ErrorChain> take_screenshot(const GameData& data, const Args& args,
                                                const std::string& mission, const View& view,
                                                const std::filesystem::path& png);

} // namespace saltmarch
