#pragma once
// One frame's description of a front-end screen on the 800 × 600 menu
// canvas. A page is built from the application record whenever it is drawn,
// hit or acted on, and dropped after: the record alone holds the screen's
// state, so a page can never disagree with it.

#include "game/assets/image.hpp"
#include "game/ui/screen_state.hpp"
#include "game/ui/text_style.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace saltmarch {

inline constexpr float menu_canvas_width = 800.0f;
inline constexpr float menu_canvas_height = 600.0f;

// The lists a Scroll or a slider moves.
enum class PageList : std::uint8_t {
    Main = 0,
    Description = 1,
    PreviewAcross = 2,
    PreviewDown = 3,
};

// What a widget of a page does when hit; each variant's comment is its tag.
struct ButtonAction { // 0
    std::uint64_t index = 0;
    bool operator==(const ButtonAction&) const = default;
};
struct ListRowAction { // 1, `first_row` included
    std::uint64_t row = 0;
    bool operator==(const ListRowAction&) const = default;
};
struct OptionAction { // 2
    std::uint64_t index = 0;
    bool operator==(const OptionAction&) const = default;
};
struct ScrollAction { // 3
    PageList list = PageList::Main;
    std::int32_t step = 0;
    bool operator==(const ScrollAction&) const = default;
};
struct SliderAction { // 4
    PageList kind = PageList::Main;
    std::uint64_t position = 0;
    bool operator==(const SliderAction&) const = default;
};
struct TabAction { // 5
    std::uint64_t kind = 0;
    bool operator==(const TabAction&) const = default;
};
struct SeatCellAction { // 6; column 0 the seat's kind, 1 its colour
    std::uint8_t column = 0;
    std::uint64_t seat = 0;
    bool operator==(const SeatCellAction&) const = default;
};
// 7: the check box between the map preview's sliders.
struct CornerAction {
    bool operator==(const CornerAction&) const = default;
};
// 255.
struct NoAction {
    bool operator==(const NoAction&) const = default;
};

using MenuAction = std::variant<NoAction, ButtonAction, ListRowAction, OptionAction, ScrollAction,
                                SliderAction, TabAction, SeatCellAction, CornerAction>;

struct PageImage {
    std::string name;
    float x = 0;
    float y = 0;
    bool operator==(const PageImage&) const = default;
};

struct PageText {
    std::string text;
    // Cut at this width.
    std::optional<float> clip_width{};
    TextStyle style{};
    float x = 0;
    float y = 0;
    bool operator==(const PageText&) const = default;
};

struct PageLabel {
    std::string text;
    float x = 0;
    float y = 0;
    bool operator==(const PageLabel&) const = default;
};

// The text is the button's identity: a click is reported with it.
// Styles: 0 and 1 plain (1 the chosen entry of an option list), 2
// confirming, 3 cancelling.
struct PageButton {
    std::string text;
    float x = 0;
    float y = 0;
    std::uint8_t style = 0;
    bool operator==(const PageButton&) const = default;
};

struct Hotspot {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    MenuAction action{};
    bool operator==(const Hotspot&) const = default;
};

struct Slider {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    std::uint64_t count = 0;
    std::uint64_t value = 0;
    PageList kind = PageList::Main;
    bool vertical = false;
    bool operator==(const Slider&) const = default;
};

struct FillRect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    // 0RGB.
    std::uint32_t colour = 0;
    bool operator==(const FillRect&) const = default;
};

struct PageRect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    bool operator==(const PageRect&) const = default;
};

struct TextBlock {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    std::vector<std::string> lines;
    bool operator==(const TextBlock&) const = default;
};

// The font of the main list's rows and of the text block, with its line
// height.
struct RowStyle {
    TextStyle style{};
    float height = 0;
    bool operator==(const RowStyle&) const = default;
};

// A shared map picture placed in a box; the source offset is in picture
// pixels.
struct MapPreview {
    SharedImage picture;
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    std::uint32_t source_x = 0;
    std::uint32_t source_y = 0;
    bool operator==(const MapPreview&) const = default;
};

struct ScreenPage {
    std::optional<std::uint64_t> selection{};
    std::vector<std::string> lines;
    std::vector<std::string> status_lines;
    std::vector<std::string> info_lines;
    std::vector<PageButton> buttons;
    std::vector<PageLabel> labels;
    // A one-of-several choice drawn as check boxes; the chosen entry has
    // style 1.
    std::vector<PageButton> options;
    std::vector<PageImage> images;
    std::vector<PageText> texts;
    std::vector<Hotspot> hotspots;
    std::vector<Slider> sliders;
    std::vector<FillRect> rects;
    std::vector<PageImage> popup_images;
    std::vector<PageText> popup_texts;
    std::optional<std::string> heading{};
    std::optional<TextBlock> text_block{};
    std::optional<float> row_height{};
    std::uint64_t first_row = 0;
    // 0 leaves the count to the page's finishing step.
    std::uint64_t visible_rows = 0;
    std::optional<RowStyle> row_style{};
    std::uint64_t block_first_line = 0;
    std::optional<MapPreview> map_preview{};
    std::optional<PageRect> list_rect{};
    // 1 on the main menu: the title lines are drawn there.
    std::uint8_t title = 0;
    // The background: main menu 0; screens 1, 2, 6, 7 and 8 1; best players
    // 2; victory 3; defeat 4; briefing 5.
    std::uint8_t frame = 1;
    bool operator==(const ScreenPage&) const = default;
};

// The rows shown and the first row, once the screen's builder has filled
// the page: a count left at 0 follows the list rectangle (15 without one),
// and the first row never leaves rows unused below the list's end.
void finish_page(ScreenPage& page);

// The six kinds of a seat as the screens show them; a kind above 5 shows as
// 5.
std::string_view seat_kind_text(std::uint8_t kind);
std::uint8_t seat_kind_colour(std::uint8_t kind);

// The part of a typed text shown from character `first` (Unicode scalar
// values) to its end; an index at or past the end gives an empty text.
std::string shown_typed_text(std::string_view text, std::uint64_t first);

// The top offset that centres a text of height `text_height` in a 21-pixel
// row; 10 without the menu fonts.
float centred_in_row(bool fonts_loaded, float text_height);

} // namespace saltmarch
