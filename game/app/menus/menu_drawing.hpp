#pragma once
// Draws one front-end page into the frame buffer: the 800 × 600 menu canvas
// scaled uniformly, centred between black bars, everything afresh each
// call.

#include "game/app/menus/menu_panels.hpp"
#include "game/app/menus/menu_resources.hpp"
#include "game/render/canvas.hpp"
#include "game/scene/geometry.hpp"
#include "game/ui/page_hit.hpp"
#include "game/ui/screen_page.hpp"

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace saltmarch {

inline constexpr std::string_view notice_lines[2] = {
    "Harrowmere is played here from the data of your own copy of the game.",
    "Saltmarch is an independent program; the game's data belongs to its rights holders.",
};

// The normal button pictures of the first background, by style.
ButtonSizes button_sizes(const Menus& menus);

// `pressed_button` indexes the page's buttons; `pointer` is in menu-canvas
// coordinates, none while the pointer is outside the window.
void draw_menu(const Menus& menus, Canvas& canvas, const ScreenPage& page,
               std::optional<std::size_t> pressed_button, std::optional<Point> pointer);

void draw_keyed_texts(const Menus& menus, Canvas& canvas, std::span<const PageText> texts,
                      const MenuScale& scale);

} // namespace saltmarch
