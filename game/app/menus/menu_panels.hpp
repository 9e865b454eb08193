#pragma once
// The blocks of text lines of a front-end page: the main list with its
// markers and scroll marks, the status panel, the information box and the
// text block; and the two text services the screens share, the font of an
// optional row style and the wrapping of keyed paragraphs.

#include "game/app/menus/menu_resources.hpp"
#include "game/render/canvas.hpp"
#include "game/scene/geometry.hpp"
#include "game/ui/screen_page.hpp"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace saltmarch {

// How the 800 × 600 menu canvas lies on a frame buffer: scaled by f,
// offset by (g, h), texts at the whole scale s.
struct MenuScale {
    float f = 1;
    float g = 0;
    float h = 0;
    std::int32_t s = 1;
};

MenuScale menu_scale(std::uint32_t width, std::uint32_t height);

// A window point in menu-canvas coordinates.
Point menu_point(const MenuScale& scale, Point window);

// The whole-pixel position of a menu-canvas point for a text.
Pixel text_pixel(const MenuScale& scale, float x, float y);

struct KeyedFont {
    const TextFont& font;
    float line_height = 0;
};

// The style's font with its line height; the default font and 19 without a
// style or a font for it.
KeyedFont font_for_key(const Menus& menus, const std::optional<RowStyle>& style);

// Greedy wrapping at single spaces, measuring each candidate with one space
// after it; blank lines at the end are dropped.
std::vector<std::string> wrap_keyed_text(const Menus& menus, const std::optional<RowStyle>& style,
                                         float width, std::span<const std::string> paragraphs);

// About 56 % of each colour channel.
void darken_rect(Canvas& canvas, const MenuScale& scale, PageRect rect);

// The page's list: its rows from the first shown, the selected and the
// hovered row marked; `pointer` in menu-canvas coordinates.
void draw_main_list(const Menus& menus, Canvas& canvas, const MenuScale& scale,
                    const ScreenPage& page, std::optional<Point> pointer);
void draw_status_panel(const Menus& menus, Canvas& canvas, const MenuScale& scale,
                       std::span<const std::string> lines);
void draw_info_box(const Menus& menus, Canvas& canvas, const MenuScale& scale,
                   std::span<const std::string> lines);
void draw_text_block(const Menus& menus, Canvas& canvas, const MenuScale& scale,
                     const ScreenPage& page);

} // namespace saltmarch
