#pragma once
// What lies under the pointer on the control bar: the five tabs and the file,
// settings, sound and help panels, and the object panel's slots and members.
// Points are in bar coordinates, game pixels from the bar's top-left corner.
// The rectangles are the bar drawing's own; a loaded picture's size replaces
// a control's default size.

#include "game/scene/geometry.hpp"
#include "game/settings/config.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace saltmarch {

struct TextFont;
struct Ui;

struct PictureSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// A link of a help page: its area runs from x + 6 to x + width + 6 across and
// from y to y + height down, both ends included.
struct BarLink {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint64_t target = 0;
};

// The sizes of the bar's pictures that the hit tests read; none: not loaded.
struct BarPictures {
    // SAVE, LOAD, DELETE.
    std::array<std::optional<PictureSize>, 3> choosers{};
    // The action button, "Restart mission", "Main\nmenu", "Quit\nprogram".
    std::array<std::optional<PictureSize>, 4> file_buttons{};
    // Up, down.
    std::array<std::optional<PictureSize>, 2> scroll_arrows{};
    std::optional<PictureSize> scroll_thumb{};
    std::optional<PictureSize> slider_thumb{};
    // By slider number.
    std::array<std::optional<PictureSize>, 9> slider_bars{};
    // The links of each help page.
    std::vector<std::vector<BarLink>> help_pages{};
};

// What the hit test reads of the application record.
struct BarState {
    std::uint8_t panel = 0;
    std::uint64_t saved_games = 0;
    std::uint64_t first_row = 0;
    std::optional<std::uint64_t> help_page{};
    Music music = Music::Cd;
};

struct NoBarHit {
    bool operator==(const NoBarHit&) const = default;
};
struct TabHit {
    std::uint8_t panel = 0;
    bool operator==(const TabHit&) const = default;
};
// 0 save, 1 load, 2 delete.
struct ChooserHit {
    std::uint8_t action = 0;
    bool operator==(const ChooserHit&) const = default;
};
struct SavedGameHit {
    std::uint64_t row = 0;
    bool operator==(const SavedGameHit&) const = default;
};
struct ScrollArrowHit {
    std::int32_t step = 0;
    bool operator==(const ScrollArrowHit&) const = default;
};
struct ScrollTrackHit {
    std::uint64_t first_row = 0;
    bool operator==(const ScrollTrackHit&) const = default;
};
struct FileActionHit {
    bool operator==(const FileActionHit&) const = default;
};
struct RestartHit {
    bool operator==(const RestartHit&) const = default;
};
struct MainMenuHit {
    bool operator==(const MainMenuHit&) const = default;
};
struct QuitHit {
    bool operator==(const QuitHit&) const = default;
};
struct SliderHit {
    std::uint8_t slider = 0;
    std::int32_t step = 0;
    bool operator==(const SliderHit&) const = default;
};
struct CheckBoxHit {
    std::uint8_t box = 0;
    bool operator==(const CheckBoxHit&) const = default;
};
// True for the upper button.
struct ChoiceHit {
    bool upper = false;
    bool operator==(const ChoiceHit&) const = default;
};
struct MusicHit {
    Music music = Music::None;
    bool operator==(const MusicHit&) const = default;
};
struct HelpLeftHit {
    bool operator==(const HelpLeftHit&) const = default;
};
struct HelpRightHit {
    bool operator==(const HelpRightHit&) const = default;
};
struct HelpBottomHit {
    bool right = false;
    bool operator==(const HelpBottomHit&) const = default;
};
struct HelpLinkHit {
    std::uint64_t target = 0;
    bool operator==(const HelpLinkHit&) const = default;
};

using BarHit =
    std::variant<NoBarHit, TabHit, ChooserHit, SavedGameHit, ScrollArrowHit, ScrollTrackHit,
                 FileActionHit, RestartHit, MainMenuHit, QuitHit, SliderHit, CheckBoxHit, ChoiceHit,
                 MusicHit, HelpLeftHit, HelpRightHit, HelpBottomHit, HelpLinkHit>;

BarHit bar_hit_test(const BarState& state, const BarPictures& pictures, Pixel point);

// The first row to show for a pointer `offset` along a track of `track`
// pixels with a thumb of `thumb` pixels: 0 to positions − 1.
std::uint64_t scroll_position(std::int32_t offset, std::uint64_t positions, std::int32_t track,
                              std::int32_t thumb);

// The lines the objectives take on the help panel, wrapped as the panel lays
// them out: in the interface's help font when it has one, else in `font`.
std::size_t objective_line_count(const Ui& ui, std::span<const std::string> lines,
                                 const TextFont& font);

// The number of steps of each slider.
extern const std::array<std::uint32_t, 9> slider_steps;

// One slot of the object panel where its drawing put it.
struct PanelSlot {
    Point position{};
    std::uint32_t number = 0;
    std::uint8_t flags = 0;
};

struct NothingShown {};
struct GroupShown {
    std::uint32_t members = 0;
};
struct SlotsShown {
    std::vector<PanelSlot> slots;
};
using ObjectPanelShown = std::variant<NothingShown, GroupShown, SlotsShown>;

struct NoPanelHit {
    bool operator==(const NoPanelHit&) const = default;
};
struct SlotHit {
    std::uint32_t number = 0;
    bool operator==(const SlotHit&) const = default;
};
struct MemberHit {
    std::uint32_t index = 0;
    bool operator==(const MemberHit&) const = default;
};
// The scroll arrows and the back button carry the number of slots or
// members.
struct PanelScrollUpHit {
    std::uint32_t count = 0;
    bool operator==(const PanelScrollUpHit&) const = default;
};
struct PanelScrollDownHit {
    std::uint32_t count = 0;
    bool operator==(const PanelScrollDownHit&) const = default;
};
struct PanelBackHit {
    std::uint32_t count = 0;
    bool operator==(const PanelBackHit&) const = default;
};
using ObjectPanelHit = std::variant<NoPanelHit, SlotHit, MemberHit, PanelScrollUpHit,
                                    PanelScrollDownHit, PanelBackHit>;

ObjectPanelHit object_panel_hit(const ObjectPanelShown& shown, std::uint32_t scroll, Point point);

// One option row of a settings tab, and the element it places: the row's
// slider at x 33 and y + 5, as large as the tab's picture for that kind
// (141 x 14 when none is loaded).
struct OptionRow {
    std::uint8_t kind = 0;
    std::int32_t y = 0;
};
struct OptionElement {
    std::uint8_t kind = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    PictureSize size{};
};
// The elements of a tab's rows, in order; the music volume's row (kind 5)
// only while music is chosen.
std::vector<OptionElement> option_rows(std::span<const OptionRow> rows, const BarPictures& pictures,
                                       bool music_chosen);

} // namespace saltmarch
