#pragma once
// Small drawing pieces the game screen's interface shares between its parts:
// placing in game pixels at the zoom, darkening, labels centred in a box,
// the status line's colour codes.

#include "game/render/canvas.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace saltmarch {

struct Image;
struct TextFont;
struct FontSet;

// A panel point (x, y) is the window point (x0 + x × zoom, y0 + y × zoom).
struct PanelOrigin {
    float x = 0.0F;
    float y = 0.0F;
    float zoom = 1.0F;
};

// The text scale of a zoom: the nearest whole number, at least 1.
std::int32_t text_scale(float zoom);

void draw_at(Canvas& canvas, const PanelOrigin& origin, const Image& image, float x, float y);

// Each colour part c becomes ⌊3·⌊3c/4⌋/4⌋ inside the rectangle, cut to the
// canvas on every side.
void darken_rect(Canvas& canvas, std::int64_t x, std::int64_t y, std::int64_t width,
                 std::int64_t height);

// The width in unscaled pixels: the glyph advances and the spacing between
// characters.
std::int64_t label_width(const TextFont& font, std::string_view text);

// A panel rectangle.
struct PanelRect {
    std::int64_t x = 0;
    std::int64_t y = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;
};

// Lines split at line feeds, each centred in the rectangle's width, the block
// centred in its height with the set's line gap; atlas 0 when the set has no
// such atlas.
void draw_button_label(const PanelOrigin& origin, Canvas& canvas, const FontSet& fonts,
                       std::size_t atlas, PanelRect rect, std::string_view text);

// A run of the status line in one font: 0 the interface font, 1 to 15 the
// system fonts (15 counts as 0).
struct StatusSegment {
    std::uint8_t font = 0;
    std::string text;
    bool operator==(const StatusSegment&) const = default;
};

// "&" and a hexadecimal digit switch the font; "&" and any other character
// give that character; a trailing "&" is dropped.
std::vector<StatusSegment> status_segments(std::string_view text);

} // namespace saltmarch
