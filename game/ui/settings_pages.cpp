// The drawing of the tab row and of the file, settings, sound and help pages.

#include "game/render/text.hpp"
#include "game/scene/numeric.hpp"
#include "game/ui/interface_parts.hpp"
#include "game/ui/settings_panel.hpp"
#include "game/ui/text_wrap.hpp"
#include "game/ui/ui.hpp"

#include <algorithm>
#include <array>
#include <string>

namespace saltmarch {

namespace {

// Tab i spans tab_edges[i] up to, but not including, tab_edges[i + 1]; the sixth value only closes
// the last tab. Drawing and the pointer test share these edges.
constexpr std::array<std::int64_t, 6> tab_edges{0, 44, 85, 126, 167, 208};
// The picture group of each tab from left to right: the second tab uses group 4, and the three
// after it groups 1 to 3.
constexpr std::array<std::size_t, 5> tab_groups{0, 4, 1, 2, 3};

// Lets the page functions work in unzoomed panel coordinates, with the origin and zoom applied
// here or in draw_at. It holds references, so it must not outlive the images and the canvas.
struct Pen {
    const PanelImages& images;
    Canvas& canvas;
    PanelOrigin origin;
    // The text scale; draw_settings_panel sets it from the zoom.
    std::int32_t s = 1;

    void picture(const std::optional<Image>& image, std::int64_t x, std::int64_t y) const {
        if (image) draw_at(canvas, origin, *image, static_cast<float>(x), static_cast<float>(y));
    }
    // Picture `wanted` of a series, else picture 0.
    void series(const ButtonSeries& s3, std::size_t wanted, std::int64_t x, std::int64_t y) const {
        // Picture 0 is read whenever the wanted one is out of range or absent, so a series needs
        // at least one entry; if that entry is empty too, nothing is drawn.
        picture(wanted < s3.size() && s3[wanted] ? s3[wanted] : s3[0], x, y);
    }
    void text(const TextFont& font, std::int64_t x, std::int64_t y, std::string_view t) const {
        // Only the offset inside the panel is zoomed, not the origin: with an origin of 100 and a
        // zoom of 1.5, x = 16 lands at 124.
        draw_text(font, canvas,
                  saturating_cast<std::int32_t>(origin.x + static_cast<float>(x) * origin.zoom),
                  saturating_cast<std::int32_t>(origin.y + static_cast<float>(y) * origin.zoom), s,
                  t, no_right_limit);
    }
    // Centred across a box of width w from x, and in a line of height h from y.
    void centred(const TextFont& font, std::int64_t x, std::int64_t w, std::int64_t y,
                 std::int64_t h, std::string_view t) const {
        // The text is measured without the zoom, since text() applies that to the finished
        // position. A label 40 wide in a box of 202 from x = 3 starts at 3 + 81 = 84; one wider
        // than the box sticks out on both sides.
        text(font, x + (w - label_width(font, t)) / 2, y + (h - text_height(font, t)) / 2, t);
    }
    // Left at x, centred in a line of height h from y.
    void line(const TextFont& font, std::int64_t x, std::int64_t y, std::int64_t h,
              std::string_view t) const {
        text(font, x, y + (h - text_height(font, t)) / 2, t);
    }
};

// The pointer leads into the set and lives no longer than it. Null means no font, and callers then
// leave the text out.
const TextFont* first_font(const std::optional<FontSet>& set) {
    return set && !set->fonts.empty() ? &set->fonts[0] : nullptr;
}
// A set with a single font gives that font, so the result is null exactly when first_font gives
// null. draw_file_page relies on this when it checks only the first.
const TextFont* second_font(const std::optional<FontSet>& set) {
    if (!set || set->fonts.empty()) return nullptr;
    return &set->fonts[set->fonts.size() > 1 ? 1 : 0];
}
std::int64_t width_or(const std::optional<Image>& image, std::int64_t fallback) {
    return image ? std::int64_t{image->width} : fallback;
}

// One slider's place and texts: the label has a 22-pixel line from label_top, MIN and MAX a
// 15-pixel line from range_top, and the track starts at y. kind is the number that
// slider_drawn_step and set_slider_step switch on; fallback shows when string `label` is missing.
struct SliderRow {
    std::uint8_t kind;
    std::int64_t label_top;
    std::int64_t range_top;
    std::int64_t y;
    std::uint32_t label;
    std::string_view fallback;
};
// The pages take their rows by position: the first five belong to the settings page and the last
// four to the sound page. Kind 5 must stay first of those four, because the sound page leaves out
// the music volume by skipping one row.
constexpr std::array<SliderRow, 9> slider_rows{{
    {0, 48, 63, 68, 112, "Game speed"},
    {1, 91, 106, 111, 113, "Mouse scroll speed"},
    {2, 134, 149, 154, 114, "Key scroll speed"},
    {3, 240, 255, 260, 123, "Scroll speed"},
    {4, 283, 298, 303, 124, "Message lines"},
    {5, 390, 405, 410, 135, ""},
    {6, 425, 440, 445, 137, ""},
    {7, 460, 475, 480, 134, ""},
    {8, 495, 510, 515, 136, ""},
}};

// Null means that no caption has this kind. A caption that is found may still hold no picture, so
// the caller has to test both.
const std::optional<Image>* track_of(const PanelImages& images, std::uint8_t kind) {
    for (const auto& [k, image] : images.captions)
        if (k == kind) return &image;
    return nullptr;
}

// Draws the track and then the knob over it. Without a track nothing is drawn, as the knob's
// travel is worked out from the track's width.
void draw_slider(const Pen& pen, const PanelSettings& settings, std::uint8_t kind, std::int64_t y) {
    const std::optional<Image>* track = track_of(pen.images, kind);
    if (track == nullptr || !*track) return;
    pen.picture(*track, 33, y);
    const auto& knob = pen.images.trackbar_knob;
    if (!knob || !*knob) return;
    const std::int64_t f = slider_drawn_step(settings, kind);
    const std::int64_t e = slider_steps[kind];
    // The knob's left edge travels from 0 to this, which keeps its right edge within the track.
    const std::int64_t room = std::int64_t{(*track)->width} - (*knob)->width;
    std::int64_t offset = 0;
    // The first step sits at the left end and the last at the right; those between sit at the
    // middle of their share. With 10 steps and a room of 100, step 4 gives 4.5 × 10 = 45 and step
    // 9 gives 100. A stored value beyond the range also stops at the right end, and the division
    // is never reached with e at 0.
    if (f == 0)
        offset = 0;
    else if (f + 1 >= e)
        offset = room;
    else
        offset = saturating_cast<std::int64_t>(
            (static_cast<double>(f) + 0.5) * (static_cast<double>(room) / static_cast<double>(e)));
    draw_at(pen.canvas, pen.origin, **knob, static_cast<float>(33 + offset), static_cast<float>(y));
}

// The mark shares the box's corner, so it has to be drawn second to lie on top.
void draw_box(const Pen& pen, std::int64_t x, std::int64_t y, bool on) {
    pen.picture(pen.images.trigger_box, x, y);
    if (on) pen.picture(pen.images.trigger_knob, x, y);
}

// Draws from back to front: the page picture, the name field, the visible saved games, the scroll
// bar, the three mode marks and last the action buttons. Parts whose picture or font is missing
// are left out.
void draw_file_page(const Pen& pen, const SettingsPanelState& st) {
    const PanelImages& im = pen.images;
    pen.picture(im.file_back, 3, 5);
    const std::uint64_t n = st.saves.size();
    if (const TextFont* first = first_font(im.system_font_spaced)) {
        const TextFont* other = second_font(im.system_font_spaced);
        pen.line(*first, 15, 14, 17, st.save_name);
        // Up to 16 rows of 17 pixels. Testing save_scroll against n by itself comes first, so that
        // a huge scroll value cannot wrap in the sum and pass as a valid row.
        for (std::uint64_t i = 0; i < 16 && st.save_scroll < n && st.save_scroll + i < n; ++i) {
            const std::uint64_t row = st.save_scroll + i;
            // The selected game is set apart by its font alone; with only one font in the set it
            // looks like the rest.
            const TextFont& font = st.selected && *st.selected == row ? *first : *other;
            pen.line(font, 16, 44 + 17 * static_cast<std::int64_t>(i), 17, st.saves[row]);
        }
    }
    // Null unless a scroll arrow is the pressed part; the step then tells which of the two it is.
    const auto* arrow = std::get_if<ScrollArrowHit>(&st.pressed);
    // Up to 16 games fit without scrolling, so both arrows show picture 2 whatever is pressed. In
    // a longer list the held arrow shows picture 1.
    pen.series(im.slider_up, n < 17 ? 2 : arrow && arrow->step == -1 ? 1 : 0, 172, 44);
    pen.series(im.slider_down, n < 17 ? 2 : arrow && arrow->step == 1 ? 1 : 0, 172, 310);
    if (im.file_list_back) {
        pen.picture(im.file_list_back, 168, 66);
        if (im.slider_knob) {
            // The number of possible first rows: 20 games in 16 rows can start at rows 0 to 4,
            // which makes 5. It agrees with the limit of n - 16 that press_settings_panel puts on
            // the scroll arrows.
            const std::uint64_t positions = n > 15 ? n - 15 : 1;
            const std::int64_t th = im.slider_knob->height;
            const std::uint64_t c = st.save_scroll;
            std::int64_t t = 0;
            // The same placing as in draw_slider, downwards over 244 pixels less the knob. With 5
            // positions and a knob 24 high, row 2 gives 2.5 × 44 = 110 and row 4 gives 220. The
            // track ends at 66 + 244 = 310, where the lower arrow begins.
            if (c == 0)
                t = 0;
            else if (c + 1 >= positions)
                t = 244 - th;
            else
                t = saturating_cast<std::int64_t>(
                    (static_cast<double>(c) + 0.5) *
                    (static_cast<double>(244 - th) / static_cast<double>(positions)));
            pen.picture(im.slider_knob, 172, 66 + t);
        }
    }
    // These names, the marks and the string ids from 37 on are all indexed by the FileMode value,
    // so their order must follow that enum.
    constexpr std::array<std::string_view, 3> modes{"SAVE", "LOAD", "DELETE"};
    for (std::size_t i = 0; i < 3; ++i) {
        const std::int64_t x = 5 + 66 * static_cast<std::int64_t>(i);
        pen.series(im.file_marks[i], std::to_underlying(st.file_mode) == i ? 1 : 0, x, 388);
        if (const TextFont* font = first_font(im.int_font_tight)) {
            const std::string label = ui_text(im, 37 + static_cast<std::uint32_t>(i), modes[i]);
            // With no mark picture the width counts as 0, and the label is centred on x itself.
            pen.text(*font, x + (width_or(im.file_marks[i][0], 0) - label_width(*font, label)) / 2,
                     398, label);
        }
    }
    // One button of the page. `hit` is compared with the pressed part to choose the picture, and
    // `series` refers into the images, so an Action must not outlive them.
    struct Action {
        PanelHit hit;
        const ButtonSeries& series;
        std::int64_t x;
        std::int64_t y;
        std::string label;
        bool enabled;
    };
    constexpr std::array<std::string_view, 3> action_fallbacks{"Save game", "Load game",
                                                               "Delete game"};
    constexpr std::array<std::uint32_t, 3> action_ids{35, 36, 34};
    // Keeps the index within the three-entry tables for any mode value.
    const std::size_t mode = std::min<std::size_t>(std::to_underlying(st.file_mode), 2);
    // The first button changes its text with the mode. Saving is enabled without a selection
    // because it goes by the typed name, while loading and deleting need a chosen game, as in
    // press_settings_panel.
    const std::array<Action, 4> actions{{
        {FileActionHit{}, im.load_game_button, 9, 340,
         ui_text(im, action_ids[mode], action_fallbacks[mode]),
         st.file_mode == FileMode::Save || st.selected.has_value()},
        {RestartHit{}, im.restart_button, 4, 461, ui_text(im, 32, "Restart mission"), true},
        {MainMenuHit{}, im.main_menu_button, 4, 510, ui_text(im, 31, "Main\nmenu"), true},
        {QuitHit{}, im.quit_button, 106, 510, ui_text(im, 33, "Quit\nprogram"), true},
    }};
    for (const Action& a : actions) {
        // A disabled button keeps picture 0 even while it is the pressed part.
        const bool pressed = a.enabled && st.pressed == a.hit;
        pen.series(a.series, pressed ? 1 : 0, a.x, a.y);
        // The label's rectangle is sized from picture 0, so without that picture there is no label
        // either.
        if (!im.int_font_tight || !a.series[0]) continue;
        const std::int64_t w = a.series[0]->width;
        const std::int64_t h = a.series[0]->height;
        // Two pixels narrower and two taller from the same corner: the centre of the pressed
        // rectangle moves one pixel left and one down.
        const PanelRect rect =
            pressed ? PanelRect{a.x, a.y, w - 2, h + 2} : PanelRect{a.x, a.y, w, h};
        draw_button_label(pen.origin, pen.canvas, *im.int_font_tight, a.enabled ? 0 : 1, rect,
                          a.label);
    }
}

// Writes each row's label, then MIN and MAX beneath it, each group only if its font is present.
// narrow_last_two pulls in the rows of kind 3 and above, so the sound page, whose kinds are 5 to
// 8, must pass false.
void draw_slider_texts(const Pen& pen, std::span<const SliderRow> rows, std::int64_t w,
                       bool narrow_last_two) {
    const PanelImages& im = pen.images;
    for (const SliderRow& r : rows) {
        // With w = 202 the narrowed label box ends at 3 + 152 = 155 and the MAX box at 133 + 25 =
        // 158, both short of the number box that the settings page draws at x = 160.
        const bool narrow = narrow_last_two && r.kind >= 3;
        if (const TextFont* font = first_font(im.int_font))
            pen.centred(*font, 3, narrow ? w - 50 : w, r.label_top, 22,
                        ui_text(im, r.label, r.fallback));
    }
    if (const TextFont* little = second_font(im.little_font)) {
        for (const SliderRow& r : rows) {
            const bool narrow = narrow_last_two && r.kind >= 3;
            pen.centred(*little, 3, 25, r.range_top, 15, ui_text(im, 118, "MIN"));
            pen.centred(*little, narrow ? w - 69 : w - 22, 25, r.range_top, 15,
                        ui_text(im, 119, "MAX"));
        }
    }
}

// Draws the first five sliders, the number boxes of the two message sliders, the check boxes and
// the choice of the bar's side. Labels and boxes come from separate tables that share their y
// values, so a row must be moved in both.
void draw_settings_page(const Pen& pen, const SettingsPanelState& st) {
    const PanelImages& im = pen.images;
    const PanelSettings& ps = st.settings;
    const std::int64_t w = width_or(im.config_back, 202);
    pen.picture(im.config_back, 3, 5);
    const std::span<const SliderRow> rows(slider_rows.data(), 5);
    // The check boxes' labels and the sliders' texts do not overlap.
    draw_slider_texts(pen, rows, w, true);
    if (const TextFont* font = first_font(im.int_font)) {
        // Pairs of top and string id. There is no fallback text, so a missing string leaves its
        // box without a label.
        constexpr std::array<std::pair<std::int64_t, std::uint32_t>, 6> boxes{
            {{205, 122}, {390, 115}, {415, 120}, {440, 126}, {465, 127}, {490, 128}}};
        for (const auto& [y, id] : boxes)
            pen.line(*font, 47, y, 20, ui_text(im, id, ""));
        pen.line(*font, 47, 515, 20, "modern mouse");
        pen.line(*font, 47, 340, 20, ui_text(im, 116, ""));
        pen.line(*font, 47, 365, 20, ui_text(im, 117, ""));
    }
    // Shows the stored settings, not the slider steps: a chat_speed of 15 is written as 15
    // although its slider stands at step 0.
    if (im.chat_indicator) {
        if (const TextFont* tight = first_font(im.system_font_tight)) {
            for (const auto& [y, value] :
                 {std::pair<std::int64_t, std::uint32_t>{252, ps.chat_speed},
                  std::pair<std::int64_t, std::uint32_t>{295, ps.chat_lines}}) {
                pen.picture(im.chat_indicator, 160, y);
                const std::string text = std::to_string(value);
                // Centred between insets of 5 pixels: in a box 40 wide, a number 10 wide starts at
                // 165 + (40 - 10 - 10) / 2 = 175.
                pen.text(*tight,
                         165 + (std::int64_t{im.chat_indicator->width} - 10 -
                                label_width(*tight, text)) /
                                   2,
                         y + 4, text);
            }
        }
    }
    for (const SliderRow& r : rows)
        draw_slider(pen, ps, r.kind, r.y);
    // The tops repeat those of the labels above, with 515 for the mouse mode. That value comes
    // from the panel state, since it is not part of PanelSettings.
    const std::array<std::pair<std::int64_t, bool>, 7> boxes{{{205, ps.message_popup},
                                                              {390, ps.button_animation},
                                                              {415, ps.help_string},
                                                              {440, ps.graphic_trails},
                                                              {465, ps.lighting},
                                                              {490, ps.pack_saves},
                                                              {515, st.modern_mouse}}};
    for (const auto& [y, on] : boxes)
        draw_box(pen, 17, y, on);
    // Two boxes show one flag, so exactly one of them is marked.
    draw_box(pen, 17, 340, ps.bar_left);
    draw_box(pen, 17, 365, !ps.bar_left);
}

// Draws the music source, the title list, the player buttons, the three sound switches and the
// volume sliders. The chosen source decides whether the music volume is shown at all.
void draw_sound_page(const Pen& pen, const SettingsPanelState& st) {
    const PanelImages& im = pen.images;
    const PanelSettings& ps = st.settings;
    const std::int64_t w = width_or(im.config_back, 202);
    const bool music = ps.music != Music::None;
    pen.picture(im.config_back, 3, 5);
    const std::span<const SliderRow> all(slider_rows.data() + 5, 4);
    // Without music the first row is dropped. Texts and sliders both go through `rows`, so they
    // disappear together.
    const std::span<const SliderRow> rows = music ? all : all.subspan(1);
    if (const TextFont* font = first_font(im.int_font)) {
        // The tops are 23 apart, matching the boxes drawn at 25 + 23 × m further down. The order
        // follows the values of Music, which the string ids do not.
        constexpr std::array<std::tuple<std::int64_t, std::uint32_t, std::string_view>, 4> sources{
            {{25, 138, "None"},
             {48, 141, "CD music"},
             {71, 140, "MIDI music"},
             {94, 139, "FX music"}}};
        for (const auto& [y, id, fallback] : sources)
            pen.line(*font, 40, y, 20, ui_text(im, id, fallback));
        for (const auto& [y, id] : {std::pair<std::int64_t, std::uint32_t>{318, 131},
                                    std::pair<std::int64_t, std::uint32_t>{341, 133},
                                    std::pair<std::int64_t, std::uint32_t>{364, 132}})
            pen.line(*font, 40, y, 20, ui_text(im, id, ""));
    }
    draw_slider_texts(pen, rows, w, false);
    pen.picture(im.sound_list_back, 10, 132);
    pen.picture(im.sound_slider_back, 168, 133);
    if (const TextFont* font = second_font(im.system_font_spaced)) {
        // Shows the first eight titles at most; a shorter list leaves the remaining rows empty.
        for (std::size_t i = 0; i < std::min<std::size_t>(st.music_titles.size(), 8); ++i)
            pen.line(*font, 30, 134 + 17 * static_cast<std::int64_t>(i), 17, st.music_titles[i]);
    }
    // Picture 2 as long as the eight visible rows hold the whole list.
    const std::size_t arrows = st.music_titles.size() < 9 ? 2 : 0;
    pen.series(im.slider_up, arrows, 172, 137);
    pen.series(im.slider_down, arrows, 172, 246);
    if (im.sound_slider) {
        pen.picture(im.sound_slider, 168, 159);
        pen.picture(im.slider_knob, 172, 159);
    }
    pen.series(im.sound_buttons[0], 2, 9, 273);
    pen.series(im.sound_buttons[1], 2, 57, 273);
    pen.series(im.sound_buttons[2], 2, 105, 273);
    pen.series(im.sound_buttons[3], !st.music_titles.empty() && music ? 0 : 2, 153, 273);
    // m stands for a Music value, so one box at most is marked.
    for (std::uint8_t m = 0; m < 4; ++m)
        draw_box(pen, 10, 25 + 23 * std::int64_t{m}, static_cast<std::uint8_t>(ps.music) == m);
    draw_box(pen, 10, 318, ps.unit_report);
    draw_box(pen, 10, 341, ps.battle_sounds);
    draw_box(pen, 10, 364, ps.ambient_sounds);
    for (const SliderRow& r : rows)
        draw_slider(pen, ps, r.kind, r.y);
}

// Draws either the task text or one page of pictures, then the two step buttons and the two mode
// tabs. help_scroll counts wrapped lines and help_page counts pages; each matters only in its own
// mode.
void draw_help_page(const Pen& pen, const SettingsPanelState& st, const TextFont& fallback) {
    const PanelImages& im = pen.images;
    pen.picture(im.view_back, 4, 5);
    const TextFont& font = im.help_font ? *im.help_font : fallback;
    // Wrapped with the font that draws it, so the line count, and with it the scroll range,
    // depends on which font is present.
    const std::vector<std::string> lines = wrap_paragraphs(font, st.task_lines);
    const std::int64_t lh = help_line_height(im);
    // Whole lines only: a line height of 15 gives 29, using 435 of the 447 pixels. The height must
    // not be 0.
    const auto per_page = static_cast<std::uint64_t>(447 / lh);
    const std::uint64_t n = lines.size();
    const std::uint64_t pages = im.help_pages.size();
    if (st.help_mode == HelpMode::Pages && st.help_page < pages) {
        for (const HelpPagePicture& shown : im.help_pages[st.help_page].pictures) {
            std::size_t frame = 0;
            // `number` is the time each frame stays, in milliseconds: at 200 with 3 frames, now_ms
            // = 1000 gives 5 % 3 = 2. A value of 0 holds frame 0 and avoids dividing by zero.
            if (shown.frames.size() > 1 && shown.number != 0)
                frame = static_cast<std::size_t>((st.now_ms / shown.number) % shown.frames.size());
            draw_at(pen.canvas, pen.origin, shown.frames[frame], static_cast<float>(shown.x + 6),
                    static_cast<float>(shown.y));
        }
    }
    if (st.help_mode == HelpMode::Tasks && st.help_scroll < n) {
        for (std::uint64_t i = 0; i < per_page && st.help_scroll + i < n; ++i)
            pen.text(font, 12, 11 + static_cast<std::int64_t>(i) * lh, lines[st.help_scroll + i]);
    }
    const bool task = st.help_mode == HelpMode::Tasks;
    const bool at_top = task ? st.help_scroll == 0 : st.help_page == 0;
    // Written as sums because n - per_page would wrap for a short text. With 40 lines and 29 per
    // page the end is reached at scroll 11; with no pages at all the end counts as reached.
    const bool at_end = task ? !(st.help_scroll + per_page < n) : !(st.help_page + 1 < pages);
    // Being at the limit outranks being pressed, so a held button changes to picture 2 once there
    // is nothing further that way.
    pen.series(im.view_buttons[0],
               at_top                                            ? 2
               : std::holds_alternative<HelpLeftHit>(st.pressed) ? 1
                                                                 : 0,
               10, 460);
    pen.series(im.view_buttons[1],
               at_end                                             ? 2
               : std::holds_alternative<HelpRightHit>(st.pressed) ? 1
                                                                  : 0,
               108, 460);
    pen.series(im.view_tabs[0], task ? 1 : 0, 3, 513);
    pen.series(im.view_tabs[1], task ? 0 : 1, 106, 513);
}

} // namespace

// Draws the tab row and then the page of the open tab, all through one Pen. The fallback font
// serves only the help page, when that has no font of its own.
void draw_settings_panel(const PanelImages& images, Canvas& canvas, float bar_x, float zoom,
                         const SettingsPanelState& state, const TextFont& fallback_font,
                         std::optional<BarPointer> pointer) {
    const Pen pen{images, canvas, PanelOrigin{bar_x, 0.0F, zoom}, text_scale(zoom)};
    for (std::size_t tab = 0; tab < 5; ++tab) {
        const ButtonSeries& group = images.tabs[tab_groups[tab]];
        // The pointer is compared with unzoomed panel coordinates, so the caller must supply it in
        // those. The ranges are half open: x = 44 belongs to the second tab only.
        const bool over = pointer && pointer->y >= 558 && pointer->y < 600 &&
                          pointer->x >= tab_edges[tab] && pointer->x < tab_edges[tab + 1];
        // The open tab is matched by its enum value, so PanelTab must be numbered from left to
        // right. A second tab is lit while the pointer is over it.
        const bool lit = static_cast<std::size_t>(state.tab) == tab || over;
        pen.series(group, lit ? 1 : 0, tab_edges[tab], 558);
    }
    switch (state.tab) {
    case PanelTab::File:
        draw_file_page(pen, state);
        break;
    case PanelTab::Settings:
        draw_settings_page(pen, state);
        break;
    case PanelTab::Sound:
        draw_sound_page(pen, state);
        break;
    case PanelTab::Help:
        draw_help_page(pen, state, fallback_font);
        break;
    // This tab has no page here; only the tab row is drawn.
    case PanelTab::Object:
        break;
    }
}

} // namespace saltmarch
