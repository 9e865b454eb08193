/*
 * Converts panel coordinates, kept in unscaled game pixels, to canvas positions by scaling them
 * with the origin's zoom and adding its offset. Button labels are laid out wholly in unscaled
 * pixels, and only the corner of each finished line is converted, so rounding does not build up
 * from line to line. Darkening works on canvas pixels directly and knows nothing of the zoom.
 * Splitting the status text draws nothing: it only yields runs for a caller to draw.
 */
#include "game/ui/interface_parts.hpp"

#include "game/assets/image.hpp"
#include "game/assets/text_font.hpp"
#include "game/render/text.hpp"
#include "game/scene/numeric.hpp"
#include "game/ui/ui.hpp"

#include <algorithm>
#include <cmath>

namespace saltmarch {

// A zoom of 0.3 rounds to 0 and is raised to 1, so text keeps a usable size; 2.6 gives 3.
std::int32_t text_scale(float zoom) {
    return std::max(1, round_half_away<std::int32_t>(zoom));
}

void draw_at(Canvas& canvas, const PanelOrigin& origin, const Image& image, float x, float y) {
    draw_image_rect(canvas, image, whole(image), origin.x + x * origin.zoom,
                    origin.y + y * origin.zoom, origin.zoom);
}

void darken_rect(Canvas& canvas, std::int64_t x, std::int64_t y, std::int64_t width,
                 std::int64_t height) {
    const std::int64_t x0 = std::max<std::int64_t>(x, 0);
    const std::int64_t y0 = std::max<std::int64_t>(y, 0);
    const std::int64_t x1 =
        std::min<std::int64_t>(x0 + std::max<std::int64_t>(width, 0), canvas.width);
    const std::int64_t y1 =
        std::min<std::int64_t>(y0 + std::max<std::int64_t>(height, 0), canvas.height);
    // The division rounds down at both steps, so the two cannot be merged into one factor of 9/16
    // without changing results: 255 gives 191, then 143.
    const auto part = [](std::uint32_t c) { return 3 * (3 * c / 4) / 4; };
    for (std::int64_t row = y0; row < y1; ++row) {
        std::uint32_t* p = canvas.pixels.data() + row * std::int64_t{canvas.width};
        for (std::int64_t col = x0; col < x1; ++col) {
            const std::uint32_t c = p[col];
            // Only the three low bytes are rebuilt; the top byte of the pixel becomes zero.
            p[col] = (part((c >> 16) & 0xFF) << 16) | (part((c >> 8) & 0xFF) << 8) | part(c & 0xFF);
        }
    }
}

std::int64_t label_width(const TextFont& font, std::string_view text) {
    return text_width(font, text);
}

void draw_button_label(const PanelOrigin& origin, Canvas& canvas, const FontSet& fonts,
                       std::size_t atlas, PanelRect rect, std::string_view text) {
    if (fonts.fonts.empty()) return;
    const TextFont& font = fonts.fonts[atlas < fonts.fonts.size() ? atlas : 0];
    std::vector<std::string_view> lines;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find('\n', start);
        // A count of npos takes the rest of the text. Empty text still gives one empty line, and a
        // final line feed adds an empty last line that counts in the height.
        lines.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    std::int64_t total = 0;
    for (std::string_view line : lines)
        total += text_height(font, line);
    const auto n = static_cast<std::int64_t>(lines.size());
    // With n lines there are n − 1 gaps, which (1 − n) · line_gap subtracts. Two lines of height
    // 10 with gap 4 in a box of height 50 start at (−4 + 50 − 20) / 2 = 13, and the second at 27.
    std::int64_t y = rect.y + ((1 - n) * fonts.line_gap + rect.height - total) / 2;
    const std::int32_t s = text_scale(origin.zoom);
    for (std::string_view line : lines) {
        const std::int64_t x = rect.x + (rect.width - label_width(font, line)) / 2;
        draw_text(font, canvas,
                  saturating_cast<std::int32_t>(origin.x + static_cast<float>(x) * origin.zoom),
                  saturating_cast<std::int32_t>(origin.y + static_cast<float>(y) * origin.zoom), s,
                  line, no_right_limit);
        y += fonts.line_gap + text_height(font, line);
    }
}

std::vector<StatusSegment> status_segments(std::string_view text) {
    std::vector<StatusSegment> segments;
    std::uint8_t font = 0;
    // A segment is opened only when a character arrives, so codes in a row leave no empty runs:
    // "&1&2x" gives the single run "x" in font 2.
    const auto put = [&](char c) {
        if (segments.empty() || segments.back().font != font) segments.push_back({font, {}});
        segments.back().text.push_back(c);
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            put(text[i]);
            continue;
        }
        if (i + 1 >= text.size()) break;
        const char c = text[++i];
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        // This is also how a literal ampersand is written: "&&" puts one "&" in the current font.
        if (digit < 0) {
            put(c);
            continue;
        }
        font = digit == 15 ? 0 : static_cast<std::uint8_t>(digit);
    }
    return segments;
}

} // namespace saltmarch
