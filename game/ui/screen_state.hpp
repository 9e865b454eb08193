#pragma once
// Which front-end screen shows, with its list kind and selected row: all the
// application keeps of a screen, since its page is built afresh from it.

#include <cstdint>
#include <optional>

namespace saltmarch {

enum class MenuScreen : std::uint8_t {
    Main = 0,
    MissionList = 1,
    SavedGames = 2,
    Briefing = 3,
    Outcome = 4,
    BestPlayers = 5,
    Connection = 6,
    MultiplayerSetup = 7,
    MultiplayerWaiting = 8,
    // The game runs.
    None = 255,
};

struct ScreenState {
    MenuScreen screen = MenuScreen::Main;
    // Screen 1: the list kind (0 campaign, 1 custom, 2 battles); screen 4:
    // 0 victory, 1 defeat.
    std::uint8_t flag = 0;
    std::optional<std::uint64_t> selection{};
    // No front-end screen: the game runs.
    bool game() const { return screen == MenuScreen::None; }
    bool operator==(const ScreenState&) const = default;
};

} // namespace saltmarch
