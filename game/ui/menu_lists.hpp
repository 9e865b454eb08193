#pragma once
// The fixed label lists of the main menu, the multiplayer screens' buttons
// and the difficulty choice, placed on the 800 × 600 menu screen.

#include "game/ui/screen_page.hpp"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace saltmarch {

inline constexpr std::string_view main_menu_texts[] = {
    "Best Conquerors", "Start scenario",   "Load game",
    "Custom missions", "MultiPlayer game", "Quit game",
};
inline constexpr std::string_view multiplayer_button_texts[] = {
    "Host", "Join", "More players", "Fewer players", "Back",
};
inline constexpr std::string_view cancel_button_texts[] = {"Cancel"};
inline constexpr std::string_view difficulty_texts[] = {"Easy", "Normal", "Hard"};

std::vector<PageButton> layout_main_menu(std::span<const std::string_view> texts);

// The column's step shrinks with `count` so that it never reaches below
// y = 520.
std::vector<PageButton> layout_button_column(std::span<const std::string_view> texts,
                                             std::size_t count);

// `difficulty` is the application's; the entry of that index has style 1.
std::vector<PageButton> layout_difficulty(std::span<const std::string_view> texts,
                                          std::uint8_t difficulty);

} // namespace saltmarch
