/*
 * Paints the text panels of a front-end page straight into the frame buffer, so a later call
 * covers an earlier one. Layout figures are in menu-canvas units and become pixels through a
 * MenuScale at the moment of drawing. Positions scale by the fraction f but glyphs by the whole
 * number s, so line steps and wrap widths that depend on glyph size are converted between the two.
 * The panels darken what already lies beneath them and then write on top, so a background has to
 * be in the canvas first, and darkening the same area twice makes it darker still.
 */
#include "game/app/menus/menu_panels.hpp"

#include "game/render/text.hpp"
#include "game/scene/numeric.hpp"
#include "game/ui/text_wrap.hpp"

#include <algorithm>
#include <cmath>

namespace saltmarch {

namespace {

// Used both for placing the rows and for finding the row under the pointer; the two have to agree.
constexpr float row_pitch = 26;
constexpr std::uint32_t frame_colour = 0x9C4231;
// With 8 units above the first row, (410 − 8) / 26 leaves room for 15 whole rows, the 15 in the "v
// more" test of draw_main_list.
constexpr PageRect default_list{50, 110, 470, 410};

void draw_at(const TextFont& font, Canvas& canvas, const MenuScale& scale, float x, float y,
             std::string_view text) {
    const Pixel at = text_pixel(scale, x, y);
    draw_text(font, canvas, at.x, at.y, scale.s, text, no_right_limit);
}

// An empty line counts as blank too, which wrap_keyed_text relies on for its first word and for
// empty paragraphs.
bool blank(std::string_view line) {
    return std::ranges::all_of(line, [](char c) { return c == ' ' || (c >= 0x09 && c <= 0x0D); });
}

// Rows [y0, y1) and columns [x0, x1) of the canvas, clipped.
void fill(Canvas& canvas, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
          std::uint32_t colour) {
    // The signed 64-bit edges may lie outside the canvas; once clipped they are valid indexes, and
    // an empty or reversed range paints nothing.
    x0 = std::max<std::int64_t>(x0, 0);
    y0 = std::max<std::int64_t>(y0, 0);
    x1 = std::min<std::int64_t>(x1, canvas.width);
    y1 = std::min<std::int64_t>(y1, canvas.height);
    for (std::int64_t y = y0; y < y1; ++y)
        for (std::int64_t x = x0; x < x1; ++x)
            canvas
                .pixels[static_cast<std::size_t>(y) * canvas.width + static_cast<std::size_t>(x)] =
                colour;
}

} // namespace

// A 1920 × 1080 buffer gives the ratios 2.4 and 1.8, so f = 1.8, g = (1920 − 1440) / 2 = 240, h =
// 0 and s = 2.
MenuScale menu_scale(std::uint32_t width, std::uint32_t height) {
    MenuScale scale;
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    scale.f = std::min(w / menu_canvas_width, h / menu_canvas_height);
    scale.g = (w - menu_canvas_width * scale.f) / 2;
    scale.h = (h - menu_canvas_height * scale.f) / 2;
    const std::uint32_t s = round_half_away<std::uint32_t>(scale.f);
    // Text never goes below scale 1, even where f rounds to 0.
    scale.s = static_cast<std::int32_t>(std::clamp<std::uint32_t>(s, 1, INT32_MAX));
    return scale;
}

// Undoes the offset, then the scaling, so f must not be 0. With f = 1.8 and g = 240, window point
// (960, 540) becomes (400, 300). Points over the black bars are not clamped and fall outside the
// canvas range.
Point menu_point(const MenuScale& scale, Point window) {
    return {(window.x - scale.g) / scale.f, (window.y - scale.h) / scale.f};
}

Pixel text_pixel(const MenuScale& scale, float x, float y) {
    return {saturating_cast<std::int32_t>(x * scale.f + scale.g),
            saturating_cast<std::int32_t>(y * scale.f + scale.h)};
}

// The result refers to a font inside `menus`, which must outlive it. A style whose font is absent
// loses its own height as well, so font and line height always come from the same source.
KeyedFont font_for_key(const Menus& menus, const std::optional<RowStyle>& style) {
    if (style) {
        const auto found = menus.fonts.find(style->style);
        if (found != menus.fonts.end()) return {found->second, style->height};
    }
    return {menus.default_font, 19.0f};
}

std::vector<std::string> wrap_keyed_text(const Menus& menus, const std::optional<RowStyle>& style,
                                         float width, std::span<const std::string> paragraphs) {
    const TextFont& font = font_for_key(menus, style).font;
    const std::uint32_t limit = saturating_cast<std::uint32_t>(width);
    std::vector<std::string> lines;
    for (const std::string& paragraph : paragraphs) {
        // Empty only before the paragraph's first word; from then on it holds the line being
        // built.
        std::optional<std::string> current;
        std::size_t start = 0;
        while (true) {
            const std::size_t space = paragraph.find(' ', start);
            const std::string_view word = std::string_view{paragraph}.substr(
                start, space == std::string::npos ? std::string::npos : space - start);
            std::string candidate =
                current ? *current + ' ' + std::string{word} : std::string{word};
            // A blank line takes the next word unmeasured. This keeps leading spaces and lets a
            // word wider than the limit stand on its own line instead of leaving an empty line
            // before it.
            if (!current || blank(*current)) {
                current = std::move(candidate);
            } else if (text_width(font, candidate + ' ') <= limit) {
                current = std::move(candidate);
            } else {
                // The space at the break goes to neither line.
                lines.push_back(std::move(*current));
                current = std::string{word};
            }
            if (space == std::string::npos) break;
            start = space + 1;
        }
        // The loop has run at least once, so `current` is set. An empty paragraph yields one empty
        // line and thus stays visible as a gap between its neighbours.
        lines.push_back(std::move(*current));
    }
    while (!lines.empty() && blank(lines.back()))
        lines.pop_back();
    return lines;
}

void darken_rect(Canvas& canvas, const MenuScale& scale, PageRect rect) {
    // Kept in 64 bits so that adding the height or width to a saturated start cannot wrap around.
    const std::uint64_t r0 = saturating_cast<std::uint32_t>(rect.y * scale.f + scale.h);
    const std::uint64_t c0 = saturating_cast<std::uint32_t>(rect.x * scale.f + scale.g);
    const std::uint64_t r1 = std::min<std::uint64_t>(
        canvas.height, r0 + saturating_cast<std::uint32_t>(rect.height * scale.f));
    const std::uint64_t c1 = std::min<std::uint64_t>(
        canvas.width, c0 + saturating_cast<std::uint32_t>(rect.width * scale.f));
    // Integer division after each step: 200 becomes 150, then 112. The result never exceeds the
    // input, so each channel stays within its own 8 bits.
    const auto darker = [](std::uint32_t c) { return (c * 3 / 4) * 3 / 4; };
    for (std::uint64_t y = r0; y < r1; ++y) {
        for (std::uint64_t x = c0; x < c1; ++x) {
            std::uint32_t& pixel = canvas.pixels[y * canvas.width + x];
            pixel = (darker((pixel >> 16) & 0xFF) << 16) | (darker((pixel >> 8) & 0xFF) << 8) |
                    darker(pixel & 0xFF);
        }
    }
}

// The two looks depend on list_rect: without it the default area is darkened and rows carry text
// markers; with it the selected row gets a frame and hovering shows nothing.
void draw_main_list(const Menus& menus, Canvas& canvas, const MenuScale& scale,
                    const ScreenPage& page, std::optional<Point> pointer) {
    if (page.lines.empty()) return;
    const PageRect rect = page.list_rect.value_or(default_list);
    if (!page.list_rect) darken_rect(canvas, scale, default_list);
    const float x = rect.x;
    const float y = rect.y;
    const float w = rect.width;
    const float bottom = rect.y + rect.height;
    std::optional<std::uint64_t> hovered;
    if (pointer && x <= pointer->x && pointer->x < x + w && y <= pointer->y &&
        pointer->y < bottom) {
        // In the default list the rows start at 118, so a pointer at 150 gives floor(32 / 26) =
        // row 1. The strip above the first row gives a negative q.
        const float q = std::floor((pointer->y - (y + 8)) / row_pitch);
        // A row that would not fit whole is not drawn by the loop below, so it must not count as
        // hovered either.
        if (q >= 0 && (q + 1) * row_pitch + y + 8 <= bottom)
            hovered = page.first_row + saturating_cast<std::uint64_t>(q);
    }
    // Tested after the darkening, so such a page still gets its default backdrop although no rows
    // are drawn here.
    if (page.row_height) return;
    const TextFont& font = menus.body_font;
    for (std::uint64_t index = page.first_row, v = 0; index < page.lines.size(); ++index, ++v) {
        const float t = y + 8 + row_pitch * static_cast<float>(v);
        if (t + row_pitch > bottom) break;
        const bool selected = page.selection == index;
        if (!page.list_rect) {
            // All three markers are two characters long, and selection wins over hovering.
            const char* marker = selected ? "> " : hovered == index ? "- " : "  ";
            draw_at(font, canvas, scale, x + 12, t, marker + page.lines[index]);
            continue;
        }
        if (selected) {
            const auto px = [&](float v2) {
                return round_half_away<std::int64_t>(v2 * scale.f + scale.g);
            };
            const auto py = [&](float v2) {
                return round_half_away<std::int64_t>(v2 * scale.f + scale.h);
            };
            const std::int64_t x0 = px(x + 2);
            const std::int64_t x1 = px(x + w - 2);
            const std::int64_t y0 = py(t - 2);
            const std::int64_t y1 = py(t + 22);
            // The frame thickness follows the scale but is at least one pixel, so it does not
            // vanish on small windows.
            const std::int64_t k = round_half_away<std::int64_t>(std::max(scale.f, 1.0f));
            fill(canvas, x0, y0, x1, y0 + k, frame_colour);
            fill(canvas, x0, y1 - k, x1, y1, frame_colour);
            fill(canvas, x0, y0, x0 + k, y1, frame_colour);
            fill(canvas, x1 - k, y0, x1, y1, frame_colour);
        }
        draw_at(font, canvas, scale, x + 6, t, page.lines[index]);
    }
    if (page.first_row > 0) draw_at(font, canvas, scale, x + w - 70, y + 8, "^ more");
    // The size is tested first because the unsigned subtraction would wrap for short lists. With
    // 20 lines the mark shows while first_row is below 5.
    if (page.lines.size() > 15 && page.first_row < page.lines.size() - 15)
        draw_at(font, canvas, scale, x + w - 70, bottom - row_pitch, "v more");
}

namespace {
// One body-font line occupies height × s pixels; dividing by f turns that into menu units. A
// height of 15 at s = 2 and f = 1.8 gives 16.67 units, which scale back to 30 pixels.
float line_step(const Menus& menus, const MenuScale& scale) {
    return static_cast<float>(menus.body_font.height) * static_cast<float>(scale.s) / scale.f;
}
} // namespace

void draw_status_panel(const Menus& menus, Canvas& canvas, const MenuScale& scale,
                       std::span<const std::string> lines) {
    if (lines.empty()) return;
    darken_rect(canvas, scale, {40, 90, 520, 420});
    const float d = line_step(menus, scale);
    // The 520-unit panel less 12 at each side, expressed in unscaled font pixels: at f = 1.8 and s
    // = 2 that is 496 × 1.8 / 2 = 446.4.
    const std::uint32_t width =
        saturating_cast<std::uint32_t>(496 * scale.f / static_cast<float>(scale.s));
    float top = 102;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The first entry serves as the heading, though it advances by the body font's step like
        // the rest.
        const TextFont& font = i == 0 ? menus.label_font : menus.body_font;
        for (const std::string& line : wrap_text(font, lines[i], width)) {
            // The panel ends at 510; the first line that would pass 502 ends the drawing, and all
            // later entries are dropped.
            if (top + d > 502) return;
            draw_at(font, canvas, scale, 52, top, line);
            top += d;
        }
        top += d / 2;
    }
}

// Lines are neither wrapped nor cut at the bottom, so the caller has to keep them short and few.
void draw_info_box(const Menus& menus, Canvas& canvas, const MenuScale& scale,
                   std::span<const std::string> lines) {
    if (lines.empty()) return;
    darken_rect(canvas, scale, {50, 526, 470, 66});
    const float d = line_step(menus, scale);
    for (std::size_t i = 0; i < lines.size(); ++i)
        draw_at(menus.body_font, canvas, scale, 62, 532 + static_cast<float>(i) * d, lines[i]);
}

void draw_text_block(const Menus& menus, Canvas& canvas, const MenuScale& scale,
                     const ScreenPage& page) {
    if (!page.text_block) return;
    const TextBlock& block = *page.text_block;
    const KeyedFont keyed = font_for_key(menus, page.row_style);
    const float lh = keyed.line_height;
    // A line height of 0 or less (or NaN) fits no line rather than dividing
    // by it.
    if (!(lh > 0)) return;
    const std::vector<std::string> lines =
        wrap_keyed_text(menus, page.row_style, block.width, block.lines);
    // One line height is left free at the top, hence the j + 1 below. A block 150 high with lines
    // of 18 holds floor(132 / 18) = 7, drawn at offsets 18 to 126.
    const std::uint64_t n =
        saturating_floor<std::uint64_t>(std::max((block.height - lh) / lh, 0.0f));
    // Ruling out a start past the end here also keeps the sum in the loop from wrapping.
    if (n == 0 || (page.block_first_line != 0 && page.block_first_line >= lines.size())) return;
    for (std::uint64_t j = 0; j < n && page.block_first_line + j < lines.size(); ++j)
        draw_at(keyed.font, canvas, scale, block.x, block.y + lh * static_cast<float>(j + 1),
                lines[page.block_first_line + j]);
}

} // namespace saltmarch
