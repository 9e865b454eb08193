/*
 * Turns lists of label texts into positioned page buttons, each layout with its own spacing and
 * rule for the style value.
 */
#include "game/ui/menu_lists.hpp"

#include <algorithm>

namespace saltmarch {

std::vector<PageButton> layout_main_menu(std::span<const std::string_view> texts) {
    std::vector<PageButton> items;
    items.reserve(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const auto step = static_cast<float>(i + 1);
        // Items step down and to the right, the first at (70, 232), with styles alternating from
        // 0.
        items.push_back({std::string{texts[i]}, 30.0f + 40.0f * step, 180.0f + 52.0f * step,
                         static_cast<std::uint8_t>(i % 2)});
    }
    return items;
}

std::vector<PageButton> layout_button_column(std::span<const std::string_view> texts,
                                             std::size_t count) {
    // Counts below 3 skip the division, which would otherwise divide by zero at 1. Up to six
    // buttons keep the full step of 52; seven get 50, putting the last at y = 520.
    const float step = std::min(count < 3 ? 300.0f : 300.0f / static_cast<float>(count - 1), 52.0f);
    std::vector<PageButton> items;
    const std::size_t shown = std::min(count, texts.size());
    items.reserve(shown);
    for (std::size_t i = 0; i < shown; ++i)
        items.push_back({std::string{texts[i]}, 590.0f, 220.0f + static_cast<float>(i) * step, 0});
    return items;
}

std::vector<PageButton> layout_difficulty(std::span<const std::string_view> texts,
                                          std::uint8_t difficulty) {
    std::vector<PageButton> items;
    items.reserve(texts.size());
    // A difficulty beyond the list leaves every entry with style 0.
    for (std::size_t i = 0; i < texts.size(); ++i)
        items.push_back({std::string{texts[i]}, 660.0f, 440.0f + 30.0f * static_cast<float>(i),
                         static_cast<std::uint8_t>(i == difficulty ? 1 : 0)});
    return items;
}

} // namespace saltmarch
