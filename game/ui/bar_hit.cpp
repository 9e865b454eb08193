/*
 * Translates a point on the side bar into the control under it, without changing any state.
 * bar_hit_test tries the tabs first and then the panel that is open; object_panel_hit does the
 * same for the slots or group members shown. Within a panel the tests run in a fixed order and the
 * first match wins, so their order matters where areas touch. Picture sizes come from the loaded
 * pictures, with fixed sizes standing in for absent ones. option_rows supplies the slider geometry
 * used in the hit test.
 */
#include "game/ui/bar_hit.hpp"

#include "game/scene/numeric.hpp"
#include "game/ui/text_wrap.hpp"
#include "game/ui/ui.hpp"

#include <algorithm>

namespace saltmarch {

// Indexed by slider kind, each entry being the count of values: 4001 steps give 0 to 4000, the
// range of the volume levels.
const std::array<std::uint32_t, 9> slider_steps{9, 10, 10, 13, 23, 4001, 4001, 4001, 4001};

namespace {

constexpr std::uint8_t kFilePanel = 1;
constexpr std::uint8_t kSettingsPanel = 2;
constexpr std::uint8_t kSoundPanel = 3;
constexpr std::uint8_t kHelpPanel = 4;

// The sizes used when a picture is not loaded, so the controls can still be hit.
constexpr PictureSize kChooserSize{66, 70};
constexpr PictureSize kButtonSize{22, 22};
constexpr PictureSize kSliderBarSize{141, 14};
constexpr std::uint32_t kSliderThumbWidth = 20;
constexpr std::int32_t kThumbHeight = 22;
constexpr std::int32_t kSliderX = 33;
constexpr std::uint64_t kVisibleRows = 15;

// Half-open [x0, x0 + w) × [y0, y0 + h), in 64 bits so no sum overflows.
bool inside(Pixel p, std::int64_t x0, std::int64_t y0, std::int64_t w, std::int64_t h) {
    return p.x >= x0 && p.x < x0 + w && p.y >= y0 && p.y < y0 + h;
}
bool inside(Pixel p, std::int64_t x0, std::int64_t y0, PictureSize size) {
    return inside(p, x0, y0, size.width, size.height);
}
bool between(std::int64_t v, std::int64_t low, std::int64_t high) {
    return v >= low && v < high;
}

std::optional<TabHit> tab_at(Pixel p) {
    if (!between(p.y, 558, 600)) return std::nullopt;
    constexpr std::array<std::int32_t, 5> right_edges{44, 85, 126, 167, 208};
    for (std::uint8_t tab = 0; tab < right_edges.size(); ++tab) {
        // The tabs leave no gaps, so the first right edge beyond x decides: x 100 is past 44 and
        // 85 but short of 126 and gives tab 2. From 208 on there is no tab.
        if (p.x < right_edges[tab]) return TabHit{tab};
    }
    return std::nullopt;
}

BarHit file_panel_hit(const BarState& state, const BarPictures& pictures, Pixel p) {
    constexpr std::array<std::int32_t, 3> chooser_x{5, 71, 137};
    for (std::uint8_t i = 0; i < chooser_x.size(); ++i) {
        if (inside(p, chooser_x[i], 388, pictures.choosers[i].value_or(kChooserSize))) {
            return ChooserHit{i};
        }
    }
    const auto button = [&](std::size_t i) {
        return pictures.file_buttons[i].value_or(kButtonSize);
    };
    const auto arrow = [&](std::size_t i) {
        return pictures.scroll_arrows[i].value_or(kButtonSize);
    };
    if (inside(p, 9, 340, button(0))) return FileActionHit{};
    if (inside(p, 4, 461, button(1))) return RestartHit{};
    if (inside(p, 4, 510, button(2))) return MainMenuHit{};
    if (inside(p, 106, 510, button(3))) return QuitHit{};
    if (inside(p, 172, 44, arrow(0))) return ScrollArrowHit{-1};
    if (inside(p, 172, 310, arrow(1))) return ScrollArrowHit{1};
    if (p.x < 168) {
        if (!between(p.x, 14, 154) || !between(p.y, 44, 324)) return NoBarHit{};
        // Rows are 17 pixels high from y 44 on: y 80 is 36 below the top, which is row 2 on
        // screen, added to the first row shown.
        const std::uint64_t row = state.first_row + static_cast<std::uint64_t>(p.y - 44) / 17;
        // A first row near the top of u64 must not wrap past the list's end.
        if (row < state.first_row || row >= state.saved_games) return NoBarHit{};
        return SavedGameHit{row};
    }
    // Reached only with x from 168 on, after the arrows had their turn; what remains is the track
    // between them, 244 pixels from 66 to 310.
    if (p.x >= 198 || !between(p.y, 66, 310)) return NoBarHit{};
    // With 15 games or fewer there is a single position, for which scroll_position gives 0
    // wherever the track is hit.
    const std::uint64_t positions =
        state.saved_games > kVisibleRows ? state.saved_games - kVisibleRows : 1;
    // Capped before the cast, so a huge unsigned height cannot turn into a negative thumb.
    const std::int32_t thumb = pictures.scroll_thumb
                                   ? static_cast<std::int32_t>(std::min<std::uint32_t>(
                                         pictures.scroll_thumb->height, 0x7FFFFFFF))
                                   : kThumbHeight;
    return ScrollTrackHit{scroll_position(p.y - 66, positions, 244, thumb)};
}

std::optional<SliderHit> slider_at(const BarState& state, const BarPictures& pictures, Pixel p) {
    constexpr std::array<OptionRow, 5> settings_rows{
        {{0, 63}, {1, 106}, {2, 149}, {3, 255}, {4, 298}}};
    constexpr std::array<OptionRow, 4> sound_rows{{{5, 405}, {6, 440}, {7, 475}, {8, 510}}};
    const std::span<const OptionRow> rows = state.panel == kSettingsPanel
                                                ? std::span<const OptionRow>(settings_rows)
                                                : std::span<const OptionRow>(sound_rows);
    // The music volume row is missing from this list while no music is chosen, so a click at its
    // place falls through to the later tests.
    for (const OptionElement& row : option_rows(rows, pictures, state.music != Music::None)) {
        const PictureSize bar = row.size;
        // The bar catches points two pixels above and below itself: a bar 14 high at y 68 takes y
        // 66 to 83.
        if (!inside(p, row.x, std::int64_t{row.y} - 2, bar.width, std::int64_t{bar.height} + 4))
            continue;
        const std::int64_t d = std::int64_t{p.x} - row.x;
        const std::int64_t thumb =
            pictures.slider_thumb ? pictures.slider_thumb->width : kSliderThumbWidth;
        const std::int64_t half = thumb / 2;
        // The way the thumb's centre can move, kept at 1 or more because it is a divisor below.
        const std::int64_t travel =
            std::int64_t{bar.width} - thumb >= 2 ? std::int64_t{bar.width} - thumb : 1;
        const std::uint32_t steps = slider_steps[row.kind];
        std::uint32_t value = 0;
        if (d <= half) {
            value = 0;
        } else if (d >= travel + half) {
            value = steps - 1;
        } else {
            // Bar 141 and thumb 20 give half 10 and travel 121. With 9 steps, d 70 makes 9 * 60 /
            // 121 = 4.46, so value 4; d up to 10 gives 0 and d from 131 gives 8.
            const float f = static_cast<float>(steps) * static_cast<float>(d - half) /
                            static_cast<float>(travel);
            // The limit holds even if float rounding near the right end reaches the full step
            // count.
            value = std::min(steps - 1, saturating_cast<std::uint32_t>(f));
        }
        return SliderHit{row.kind, static_cast<std::int32_t>(value)};
    }
    return std::nullopt;
}

// The index of the first 20-pixel-high row at `tops` that holds y.
std::optional<std::uint8_t> row_at(std::span<const std::int32_t> tops, std::int32_t y) {
    for (std::uint8_t i = 0; i < tops.size(); ++i) {
        if (between(y, tops[i], std::int64_t{tops[i]} + 20)) return i;
    }
    return std::nullopt;
}

// Serves both panels with sliders. The sliders go first, as the columns tested after them are
// narrow strips of boxes at the left.
BarHit settings_panel_hit(const BarState& state, const BarPictures& pictures, Pixel p) {
    if (auto slider = slider_at(state, pictures, p)) return *slider;
    if (state.panel == kSettingsPanel) {
        if (!between(p.x, 17, 37)) return NoBarHit{};
        constexpr std::array<std::int32_t, 7> boxes{205, 390, 415, 440, 465, 490, 515};
        if (auto box = row_at(boxes, p.y)) return CheckBoxHit{*box};
        if (between(p.y, 340, 360)) return ChoiceHit{true};
        if (between(p.y, 365, 385)) return ChoiceHit{false};
        return NoBarHit{};
    }
    if (!between(p.x, 10, 30)) return NoBarHit{};
    constexpr std::array<std::int32_t, 4> sources{25, 48, 71, 94};
    // The row number is cast straight to Music, so the order of these tops must follow the enum: y
    // 50 is in row 1, which is Cd.
    if (auto source = row_at(sources, p.y)) return MusicHit{static_cast<Music>(*source)};
    constexpr std::array<std::int32_t, 3> boxes{318, 341, 364};
    // Check boxes are numbered across both panels: the settings panel uses 0 to 6, so the three
    // here become 7 to 9, and y 345 gives 8.
    if (auto box = row_at(boxes, p.y)) return CheckBoxHit{static_cast<std::uint8_t>(*box + 7)};
    return NoBarHit{};
}

BarHit help_panel_hit(const BarState& state, const BarPictures& pictures, Pixel p) {
    if (between(p.x, 3, 103) && between(p.y, 513, 557)) return HelpBottomHit{false};
    if (p.y < 513 || p.x < 103) {
        if (between(p.y, 460, 506)) {
            if (between(p.x, 10, 100)) return HelpLeftHit{};
            if (between(p.x, 108, 198)) return HelpRightHit{};
        }
    } else if (between(p.x, 103, 203) && p.y < 557) {
        return HelpBottomHit{true};
    }
    const std::uint64_t pages = pictures.help_pages.size();
    // The two bottom buttons and the arrows work without a page; links need one that exists.
    if (!state.help_page || *state.help_page >= pages) return NoBarHit{};
    for (const BarLink& link : pictures.help_pages[*state.help_page]) {
        // A link to a page past the end is passed over, so another link at the same spot can still
        // match.
        if (link.target >= pages) continue;
        const std::int64_t x0 = std::int64_t{link.x} + 6;
        // Both ends count here, unlike in inside(): a link at x 20 with width 10 takes x 26 to 36.
        if (p.x >= x0 && p.x <= x0 + link.width && p.y >= link.y &&
            p.y <= std::int64_t{link.y} + link.height) {
            return HelpLinkHit{link.target};
        }
    }
    return NoBarHit{};
}

} // namespace

BarHit bar_hit_test(const BarState& state, const BarPictures& pictures, Pixel point) {
    if (auto tab = tab_at(point)) return *tab;
    switch (state.panel) {
    case kFilePanel:
        return file_panel_hit(state, pictures, point);
    case kSettingsPanel:
    case kSoundPanel:
        return settings_panel_hit(state, pictures, point);
    case kHelpPanel:
        return help_panel_hit(state, pictures, point);
    default:
        return NoBarHit{};
    }
}

// Maps an offset along a track to a position by where the thumb's centre would be. Five positions
// on a track of 244 with thumb 22 give half 11 and 222 to spare: offset 100 makes 5 * 89 / 222,
// just over 2, so position 2. Offsets up to 11 give 0 and those from 233 on give 4.
std::uint64_t scroll_position(std::int32_t offset, std::uint64_t positions, std::int32_t track,
                              std::int32_t thumb) {
    const std::int64_t half = thumb / 2;
    // Zero positions also leave here, so positions - 1 below cannot wrap.
    if (positions < 2 || half >= offset) return 0;
    const std::int64_t spare = std::int64_t{track} - thumb;
    // Keeps the divisor at 1 or more when the thumb fills the track.
    const std::int64_t c = spare < 2 ? 1 : spare;
    if (offset >= c + half) return positions - 1;
    const float f =
        static_cast<float>(positions) * static_cast<float>(offset - half) / static_cast<float>(c);
    return std::min(positions - 1, std::uint64_t{saturating_cast<std::uint32_t>(f)});
}

namespace {

bool inside_f(Point p, float x0, float y0, float w, float h) {
    return p.x >= x0 && p.x < x0 + w && p.y >= y0 && p.y < y0 + h;
}
bool between_f(float v, float low, float high) {
    return v >= low && v < high;
}

ObjectPanelHit slots_hit(const std::vector<PanelSlot>& slots, Point p) {
    for (const PanelSlot& slot : slots) {
        if (inside_f(p, slot.position.x, slot.position.y, 47.0F, 50.0F))
            return SlotHit{slot.number};
    }
    // The hits carry the count in 32 bits, so a longer list is capped instead of cut.
    const auto count = static_cast<std::uint32_t>(std::min<std::size_t>(slots.size(), UINT32_MAX));
    // The size test comes first and makes front() valid; the arrows exist for more than nine
    // slots, and only when the first slot has flag 0x10.
    if (slots.size() > 9 && (slots.front().flags & 0x10) != 0 && p.x >= 172.0F) {
        if (p.x < 194.0F) {
            if (between_f(p.y, 216.0F, 238.0F)) return PanelScrollUpHit{count};
            if (between_f(p.y, 334.0F, 356.0F)) return PanelScrollDownHit{count};
        }
    }
    if (between_f(p.x, 9.0F, 57.0F) && between_f(p.y, 210.0F, 261.0F)) return PanelBackHit{count};
    return NoPanelHit{};
}

// Up to 16 members fill a grid of four columns; more switch to three columns of four rows, leaving
// room for the arrows at the right. The hit names the member's index in the whole group, not its
// place on screen.
ObjectPanelHit group_hit(std::uint32_t n, std::uint32_t scroll, Point p) {
    const bool scrolled = n > 16;
    const std::uint32_t columns = scrolled ? 3 : 4;
    std::uint32_t first = 0;
    std::uint32_t end = n;
    if (scrolled) {
        // The first member of the last full screen, in whole rows: 20 members make 7 rows, 21 - 12
        // = 9. Since n is above 16 here, the subtraction cannot go below zero.
        const std::uint32_t last_page = (n / 3 + (n % 3 != 0 ? 1 : 0)) * 3 - 12;
        first = std::min(scroll, last_page);
        end = std::min(n, first + 12);
    }
    for (std::uint32_t k = first; k < end; ++k) {
        // Cells are 48 by 47 apart but 45 by 44 in size, so a point in the gap of 3 hits no one.
        // With three columns and first 9, the point (60, 260) is in column 1 of row 1 and gives
        // member 13.
        const float x = 10.0F + 48.0F * static_cast<float>((k - first) % columns);
        const float y = 211.0F + 47.0F * static_cast<float>((k - first) / columns);
        if (inside_f(p, x, y, 45.0F, 44.0F)) return MemberHit{k};
    }
    if (scrolled && between_f(p.x, 172.0F, 194.0F)) {
        if (between_f(p.y, 217.0F, 239.0F)) return PanelScrollUpHit{n};
        if (between_f(p.y, 369.0F, 391.0F)) return PanelScrollDownHit{n};
    }
    return NoPanelHit{};
}

} // namespace

ObjectPanelHit object_panel_hit(const ObjectPanelShown& shown, std::uint32_t scroll, Point point) {
    if (const auto* slots = std::get_if<SlotsShown>(&shown)) return slots_hit(slots->slots, point);
    if (const auto* group = std::get_if<GroupShown>(&shown))
        return group_hit(group->members, scroll, point);
    return NoPanelHit{};
}

std::size_t objective_line_count(const Ui& ui, std::span<const std::string> lines,
                                 const TextFont& font) {
    const auto& help = ui.panel_images.help_font;
    // Counts lines after wrapping, so one long objective can count as several. The help font takes
    // precedence, and the given font serves when it is not loaded.
    return wrap_paragraphs(help ? *help : font, lines).size();
}

std::vector<OptionElement> option_rows(std::span<const OptionRow> rows, const BarPictures& pictures,
                                       bool music_chosen) {
    std::vector<OptionElement> elements;
    elements.reserve(rows.size());
    for (const OptionRow& row : rows) {
        // The row is skipped without moving the others, as each keeps its own y.
        if (row.kind == 5 && !music_chosen) continue;
        // A kind beyond the loaded bars is treated like a bar whose picture is absent.
        const PictureSize size = row.kind < pictures.slider_bars.size()
                                     ? pictures.slider_bars[row.kind].value_or(kSliderBarSize)
                                     : kSliderBarSize;
        elements.push_back({row.kind, kSliderX, row.y + 5, size});
    }
    return elements;
}

} // namespace saltmarch
