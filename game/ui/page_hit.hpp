#pragma once
// What lies under a point: the widget of a front-end page in menu-canvas
// coordinates, the position a point gives on a page slider, and the command
// button of the control bar under a window point.

#include "game/render/screen_layout.hpp"
#include "game/ui/bar_hit.hpp"
#include "game/ui/screen_page.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace saltmarch {

// The normal button pictures' sizes by style 0 to 3; none: not loaded.
using ButtonSizes = std::array<std::optional<PictureSize>, 4>;

inline constexpr PictureSize default_button_size{174, 40};

// The size a button of `style` takes: its style's picture (styles above 3
// count as 3), else 174 × 40.
PictureSize button_size(const ButtonSizes& sizes, std::uint8_t style);

// A tab button: 214 × 28 when wide, else 130 × 28.
struct TabButton {
    float x = 0;
    float y = 0;
    bool wide = false;
};

// The first widget that contains the point, in the order hotspots, sliders,
// options, buttons, tabs, main-list rows; NoAction when none does.
MenuAction hit_widget(const ButtonSizes& sizes, const ScreenPage& page, float x, float y,
                      std::span<const TabButton> tabs = {});

// 7 pixels lead in before the first position and 8 follow the last.
std::uint64_t slider_position(const Slider& slider, float x, float y);

// Slot 0 to 11 of the command grid under the window point.
std::optional<std::uint32_t> command_grid_slot(const ScreenLayout& layout, float x, float y);

} // namespace saltmarch
