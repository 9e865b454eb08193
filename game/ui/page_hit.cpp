#include "game/ui/page_hit.hpp"

#include "game/scene/numeric.hpp"

#include <algorithm>

namespace saltmarch {

namespace {

bool contains(float left, float top, float width, float height, float x, float y) {
    return x >= left && y >= top && x < left + width && y < top + height;
}

} // namespace

PictureSize button_size(const ButtonSizes& sizes, std::uint8_t style) {
    const auto& size = sizes[std::min<std::size_t>(style, 3)];
    return size ? *size : default_button_size;
}

std::uint64_t slider_position(const Slider& slider, float x, float y) {
    const std::int32_t d = slider.vertical ? saturating_floor<std::int32_t>(y - slider.y)
                                           : saturating_floor<std::int32_t>(x - slider.x);
    const std::uint64_t positions = slider.count;
    if (positions < 2 || d <= 7) return 0;
    const std::int32_t track =
        saturating_cast<std::int32_t>(slider.vertical ? slider.height : slider.width);
    const std::int64_t g = std::max<std::int64_t>(std::int64_t{track} - 15, 1);
    if (d >= g + 7) return positions - 1;
    // d − 7 lies below g, so the quotient lies below `positions`; the product
    // would need more than 64 bits for a count a peer could send, so it is
    // split over the quotient and remainder of `positions` by g (both exact).
    const auto m = static_cast<std::uint64_t>(d - 7);
    const auto divisor = static_cast<std::uint64_t>(g);
    const std::uint64_t position = positions / divisor * m + positions % divisor * m / divisor;
    return std::min(positions - 1, position);
}

MenuAction hit_widget(const ButtonSizes& sizes, const ScreenPage& page, float x, float y,
                      std::span<const TabButton> tabs) {
    for (const Hotspot& spot : page.hotspots)
        if (contains(spot.x, spot.y, spot.width, spot.height, x, y)) return spot.action;
    for (const Slider& slider : page.sliders)
        if (slider.count > 0 && contains(slider.x, slider.y, slider.width, slider.height, x, y))
            return SliderAction{slider.kind, slider_position(slider, x, y)};
    for (std::size_t i = 0; i < page.options.size(); ++i)
        if (contains(page.options[i].x, page.options[i].y, 23, 23, x, y)) return OptionAction{i};
    for (std::size_t i = 0; i < page.buttons.size(); ++i) {
        const PageButton& button = page.buttons[i];
        const PictureSize size = button_size(sizes, button.style);
        if (contains(button.x, button.y, static_cast<float>(size.width),
                     static_cast<float>(size.height), x, y))
            return ButtonAction{i};
    }
    for (std::size_t i = 0; i < tabs.size(); ++i)
        if (contains(tabs[i].x, tabs[i].y, tabs[i].wide ? 214.0f : 130.0f, 28, x, y))
            return TabAction{i};
    const PageRect rect = page.list_rect.value_or(PageRect{50, 110, 470, 410});
    if (!contains(rect.x, rect.y, rect.width, rect.height, x, y)) return NoAction{};
    const float h = page.row_height.value_or(26.0f);
    const float first_top = page.row_height ? rect.y : rect.y + 8.0f;
    const float r = std::floor((y - first_top) / h);
    if (!(r >= 0.0f) || first_top + h * (r + 1.0f) > rect.y + rect.height) return NoAction{};
    const std::uint64_t row = saturating_cast<std::uint64_t>(r);
    if (row >= page.lines.size() || page.first_row >= page.lines.size() - row) return NoAction{};
    return ListRowAction{row + page.first_row};
}

std::optional<std::uint32_t> command_grid_slot(const ScreenLayout& layout, float x, float y) {
    const float z = layout.zoom;
    const float size = 49.0f * z;
    static constexpr std::array<float, 4> columns{2, 53, 104, 155};
    static constexpr std::array<float, 3> rows{403, 455, 507};
    for (std::uint32_t row = 0; row < rows.size(); ++row)
        for (std::uint32_t column = 0; column < columns.size(); ++column)
            if (contains(layout.bar_x + columns[column] * z, rows[row] * z, size, size, x, y))
                return row * 4 + column;
    return std::nullopt;
}

} // namespace saltmarch
