#pragma once
// The two pictures the program takes instead of running: a front-end screen
// drawn by the application record, and the game view of a mission set up by
// the command line.

#include "game/app/startup/args.hpp"
#include "game/assets/error_chain.hpp"
#include "game/render/map_view.hpp"

#include <cstdint>
#include <expected>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace saltmarch {

struct App;
struct GameData;

// A point of the 800 x 600 menu space as a shot argument writes it.
struct ShotPoint {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    bool operator==(const ShotPoint&) const = default;
};

// Two decimal numbers of 32 bits joined by a comma; anything else is none.
std::optional<ShotPoint> parse_shot_point(std::string_view text);

// Selects the screen named by the word of `shot` ("word[@x,y][+x,y...]"),
// replays its clicks and draws it into `frame`, which is the window's size.
std::expected<void, ErrorChain> menu_shot(App& app, std::string_view shot,
                                          std::span<std::uint32_t> frame);

// The game screen of the selected mission after `--simulate` seconds,
// written to `png`; "wrote {}" goes to `out`, the aids' lines to `errors`.
std::expected<void, ErrorChain> take_screenshot(std::unique_ptr<GameData> data,
                                                std::vector<std::string> missions,
                                                std::size_t selected, const Args& args,
                                                const View& view, const std::filesystem::path& png,
                                                std::ostream& out, std::ostream& errors);

} // namespace saltmarch
