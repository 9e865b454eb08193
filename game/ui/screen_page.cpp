/*
 * Completes a screen page after its builder has filled it, settling the row count and first row in
 * place, and supplies helpers for seat texts and colours, typed text and row centring. The helpers
 * depend on their arguments alone.
 */
#include "game/ui/screen_page.hpp"

#include "game/render/text.hpp"
#include "game/scene/numeric.hpp"

#include <algorithm>
#include <array>

namespace saltmarch {

void finish_page(ScreenPage& page) {
    if (page.visible_rows == 0) {
        page.visible_rows = 15;
        if (page.list_rect) {
            const float height = page.list_rect->height;
            // Without a row height, 8 pixels come off and the rest is cut into 26-pixel rows: a
            // height of 398 gives 390 / 26 = 15.
            page.visible_rows =
                page.row_height
                    ? saturating_floor<std::uint64_t>(height / *page.row_height)
                    : saturating_floor<std::uint64_t>(std::max(0.0f, (height - 8.0f) / 26.0f));
        }
    }
    const std::uint64_t lines = page.lines.size();
    // 20 lines in 15 rows allow a first row up to 5; the test keeps the unsigned subtraction from
    // wrapping when the list fits.
    const std::uint64_t last_first = lines > page.visible_rows ? lines - page.visible_rows : 0;
    page.first_row = std::min(page.first_row, last_first);
}

namespace {
constexpr std::array<std::string_view, 6> seat_kind_texts{"Disable", "Available", "Human",
                                                          "AI Weak", "AI Medium", "AI Strong"};
} // namespace

std::string_view seat_kind_text(std::uint8_t kind) {
    return seat_kind_texts[std::min<std::size_t>(kind, 5)];
}

std::uint8_t seat_kind_colour(std::uint8_t kind) {
    if (kind <= 1) return 0;
    return kind == 2 ? 2 : 1;
}

std::string shown_typed_text(std::string_view text, std::uint64_t first) {
    std::size_t i = 0;
    // Steps by whole characters, so the cut never falls inside a multi-byte one.
    for (std::uint64_t skipped = 0; skipped < first && i < text.size(); ++skipped)
        i += text_character(text, i).length;
    return std::string{text.substr(std::min(i, text.size()))};
}

float centred_in_row(bool fonts_loaded, float text_height) {
    if (!fonts_loaded) return 10.0f;
    const std::int32_t h = saturating_cast<std::int32_t>(text_height);
    // 21 − h cannot overflow for a height read from a font; saturate anyway.
    const std::int64_t offset = (std::int64_t{21} - h) / 2;
    return static_cast<float>(offset);
}

} // namespace saltmarch
