#pragma once
// The tab row at the foot of the control bar and the file, settings, sound
// and help pages it opens: their drawing, and what a press on each element
// does to the application's panel fields.

#include "game/settings/config.hpp"
#include "game/ui/bar_hit.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace saltmarch {

struct Canvas;
struct TextFont;
struct PanelImages;
struct Ui;
struct HelpPagePictures;

enum class PanelTab : std::uint8_t { Object = 0, File = 1, Settings = 2, Sound = 3, Help = 4 };

// The file page's mode, as its chooser picks it.
enum class FileMode : std::uint8_t { Save = 0, Load = 1, Delete = 2 };

// The help page's mode: the mission's task text or the help pages.
enum class HelpMode : std::uint8_t { Tasks = 0, Pages = 1 };

// The slider being dragged, in the order of the settings and sound pages.
enum class SliderKind : std::uint8_t {
    GameSpeed = 0,
    MouseScroll = 1,
    KeyScroll = 2,
    ChatSpeed = 3,
    ChatLines = 4,
    MusicVolume = 5,
    EffectsVolume = 6,
    WaveVolume = 7,
    MasterVolume = 8,
    None = 255,
};

// The message box over the game screen: the question it asks (two
// buttons) or the notice it gives (one button), in the order of its texts.
enum class ConfirmBox : std::uint8_t {
    Quit = 0,
    MainMenu = 1,
    Restart = 2,
    Overwrite = 3,
    Load = 4,
    Delete = 5,
    NoName = 6,
    SaveFailed = 7,
    None = 255,
};

// The boxes that ask a question have a yes and a no button.
constexpr bool two_buttons(ConfirmBox box) {
    return box <= ConfirmBox::Delete;
}

// The element of the bar under a point; kinds as the hit test names them.
using PanelHit = BarHit;

// One frame's read-only view of the panel's fields: lists and texts are
// borrowed from the application.
struct SettingsPanelState {
    PanelTab tab = PanelTab::Object;
    std::optional<std::uint64_t> selected{};
    HelpMode help_mode = HelpMode::Tasks;
    std::uint64_t help_page = 0;
    PanelHit pressed{};
    std::span<const std::string> saves{};
    std::string_view save_name{};
    PanelSettings settings{};
    std::span<const std::string> music_titles{};
    std::span<const std::string> task_lines{};
    std::uint64_t save_scroll = 0;
    std::uint64_t help_scroll = 0;
    std::uint64_t now_ms = 0;
    bool modern_mouse = false;
    FileMode file_mode = FileMode::Save;
};

// The pointer in panel coordinates, while it is over the control bar.
struct BarPointer {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// Draws the tab row and, unless the object tab is open, the open page.
// `fallback_font` writes the task text when the panels have no help font.
void draw_settings_panel(const PanelImages& images, Canvas& canvas, float bar_x, float zoom,
                         const SettingsPanelState& state, const TextFont& fallback_font,
                         std::optional<BarPointer> pointer);

// The text of string `id` of the panels' copy of the string table, else the
// fallback.
std::string ui_text(const PanelImages& images, std::uint32_t id, std::string_view fallback);

// The fields of the application that a press on the panel changes.
struct PanelFields {
    PanelTab panel_tab = PanelTab::Object;
    FileMode file_mode = FileMode::Save;
    std::vector<std::string> save_names;
    std::optional<std::uint64_t> chosen_save{};
    std::string save_name;
    std::uint64_t save_scroll = 0;
    PanelHit panel_pressed{};
    SliderKind active_slider = SliderKind::None;
    HelpMode help_mode = HelpMode::Tasks;
    std::uint64_t help_page = 0;
    std::uint64_t help_scroll = 0;
    ConfirmBox pending_confirm = ConfirmBox::None;
    PanelSettings panels{};
    bool modern_mouse = false;
};

// What a press asks of the application, in the order it is to be done.
namespace panel_effects {
// The file page's action button in its mode, with the typed name in save
// mode and the chosen saved game's name otherwise.
struct FileAction {
    FileMode mode = FileMode::Save;
    std::string name;
    bool operator==(const FileAction&) const = default;
};
// The saved games and the task lines are to be read again.
struct ListsStale {
    bool operator==(const ListsStale&) const = default;
};
// The panel options changed: to be written into the settings file and the
// volumes applied.
struct SettingsChanged {
    PanelSettings settings{};
    bool operator==(const SettingsChanged&) const = default;
};
// The mouse mode changed: to be written into the settings file.
struct MouseModeChanged {
    bool modern = false;
    bool operator==(const MouseModeChanged&) const = default;
};
// The music source changed: the running music stops and the chosen one
// starts.
struct MusicChanged {
    Music music = Music::None;
    bool operator==(const MusicChanged&) const = default;
};
// A text for the status line.
struct StatusText {
    std::string text;
    bool operator==(const StatusText&) const = default;
};
} // namespace panel_effects

using PanelEffect = std::variant<panel_effects::FileAction, panel_effects::ListsStale,
                                 panel_effects::SettingsChanged, panel_effects::MouseModeChanged,
                                 panel_effects::MusicChanged, panel_effects::StatusText>;
using PanelEffects = std::vector<PanelEffect>;

// What the help page's hit test and its scrolling count.
struct HelpCounts {
    std::uint64_t pages = 0;
    // Task-text lines as wrapped on the page, and those a page shows.
    std::uint64_t lines = 0;
    std::uint64_t lines_per_page = 1;
};

// The help page's counts as the page shows them: its pages, and the task
// text's lines as `objective_line_count` makes them, in the help font, else
// in `fallback` (no lines without either).
HelpCounts help_counts(const Ui& ui, std::span<const std::string> task_lines,
                       const TextFont* fallback);

// The line height of the task text: the help font's height + 2, 20 without
// the font, never 0.
std::int64_t help_line_height(const PanelImages& images);

// What the bar's hit test reads of the panel pictures: the sizes of the
// pictures that are loaded and each help page's links.
BarPictures bar_pictures(const PanelImages& images);

// The links of a help page. A still picture whose number is not 0 links to
// the page of that number, over the picture's own size; an animated
// picture's number is its period, so it links nowhere.
std::vector<BarLink> help_links(const HelpPagePictures& page);

// The effect of a press on `hit` (stored in `panel_pressed` first): the
// fields it changes, and what the application is to do.
[[nodiscard]] PanelEffects press_settings_panel(PanelFields& fields, const PanelHit& hit,
                                                const HelpCounts& help);

// A drag of the active slider to a step: the settings change only when the
// setting does.
[[nodiscard]] PanelEffects drag_settings_slider(PanelFields& fields, std::int32_t step);

// The setting slider `kind` (0 to 8) takes at `step`, and the step it shows.
void set_slider_step(PanelSettings& settings, std::uint8_t kind, std::int32_t step);
std::uint32_t slider_drawn_step(const PanelSettings& settings, std::uint8_t kind);

} // namespace saltmarch
