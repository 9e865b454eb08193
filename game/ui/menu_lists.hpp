#pragma once
// The fixed label lists of the main menu, the multiplayer screens' buttons
// and the difficulty choice, placed on the 800 × 600 menu screen.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace saltmarch {

struct MenuItem {
    std::string text;
    float x = 0;
    float y = 0;
    std::uint8_t flag = 0;
    bool operator==(const MenuItem&) const = default;
};

inline constexpr std::string_view main_menu_texts[] = {
    "Best Conquerors", "Start scenario",   "Load game",
    "Custom missions", "MultiPlayer game", "Quit game",
};
inline constexpr std::string_view multiplayer_button_texts[] = {
    "Host", "Join", "More players", "Fewer players", "Back",
};
inline constexpr std::string_view cancel_button_texts[] = {"Cancel"};
inline constexpr std::string_view difficulty_texts[] = {"Easy", "Normal", "Hard"};

std::vector<MenuItem> layout_main_menu(std::span<const std::string_view> texts);

// The column's step shrinks with `count` so that it never reaches below
// y = 520.
std::vector<MenuItem> layout_button_column(std::span<const std::string_view> texts,
                                           std::size_t count);

// `difficulty` is the application's; the item of that index is flagged.
std::vector<MenuItem> layout_difficulty(std::span<const std::string_view> texts,
                                        std::uint8_t difficulty);

} // namespace saltmarch
