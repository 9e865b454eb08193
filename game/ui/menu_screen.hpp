#pragma once
// Which front-end screen shows, with the list it shows and the chosen row;
// the game screen is the kind none.

#include <cstdint>
#include <optional>

namespace saltmarch {

inline constexpr std::uint8_t kMainMenuScreen = 0;
inline constexpr std::uint8_t kCustomMissionsScreen = 1;
inline constexpr std::uint8_t kLoadScreen = 2;
inline constexpr std::uint8_t kBriefingScreenKind = 3;
inline constexpr std::uint8_t kOutcomeScreen = 4;
inline constexpr std::uint8_t kBestPlayersScreen = 5;
inline constexpr std::uint8_t kConnectScreen = 6;
inline constexpr std::uint8_t kMultiplayerScreen = 7;
inline constexpr std::uint8_t kLobbyWaitScreen = 8;
inline constexpr std::uint8_t kNoMenuScreen = 255;

struct MenuScreen {
    std::uint8_t kind = kMainMenuScreen;
    // The list shown, or 0 victory / 1 defeat on the outcome screen.
    std::uint8_t sub = 0;
    std::optional<std::uint64_t> row{};

    bool game() const { return kind == kNoMenuScreen; }
    bool operator==(const MenuScreen&) const = default;
};

} // namespace saltmarch
