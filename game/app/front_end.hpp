#pragma once
// The front end's part of the application record: the menus and the screen
// shown, the mission, saved-game and report lists, the custom set-up, the
// typed fields, the best players, and the fonts and interface pictures the
// screens draw with.

#include "game/app/controls/controls.hpp"
#include "game/app/rules/table_titles.hpp"
#include "game/settings/config.hpp"
#include "game/ui/screen_state.hpp"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace saltmarch {

struct Image;
struct Menus;
struct TextFont;
struct Ui;

// A saved game of the data folder's `saves`: its file, the mission it
// holds and the label the lists show (the file name without its extension).
struct SavedGameEntry {
    std::filesystem::path path;
    std::string mission;
    std::string label;
    bool operator==(const SavedGameEntry&) const = default;
};

// A start report of `saves/MISSIONS`, with its campaign number.
struct StartReportEntry {
    std::filesystem::path path;
    std::string label;
    std::uint32_t mission = 0;
    bool operator==(const StartReportEntry&) const = default;
};

// A text field's view: the first visible character, the cursor's offset from
// it (both in characters), and the cursor's x in pixels.
struct TextFieldState {
    std::uint64_t first = 0;
    std::uint64_t cursor = 0;
    float cursor_x = 0.0F;
    bool operator==(const TextFieldState&) const = default;
};

// The best-players row being named on the victory screen.
struct BestEntry {
    std::string name;
    TextFieldState field{};
    bool editing = true;
    std::uint8_t table = 0;
    std::uint64_t row = 0;
};

// The open seat-kind list of a custom set-up.
struct Dropdown {
    // 0 open, 1 a row is pressed.
    std::uint8_t state = 0;
    std::optional<std::uint64_t> pressed_row{};
    bool repeat_on = false;
    std::int32_t repeat_step = 0;
    std::uint64_t repeat_at_ms = 0;
    std::vector<std::uint8_t> choices{};
    std::uint64_t seat = 0;
    std::uint64_t highlighted = 0;
    float left = 0.0F;
    float top = 0.0F;
    bool closing = false;
};

// The list arrow held down on a front-end screen; kind 255 is none.
struct HeldArrow {
    std::uint8_t kind = 255;
    std::uint8_t list = 0;
    std::int64_t first = 0;
    std::int64_t direction = 0;
    std::uint64_t value = 0;
    std::uint64_t repeat_at_ms = 0;
};

struct PressedSeat {
    std::uint64_t value = 0;
    std::uint8_t byte = 0;
};

struct PreviewRequest {
    std::size_t mission = 0;
    std::uint64_t due_ms = 0;
};

// One object of a mission's object list as the preview marks it: where it
// stands in map pixels, its side, its type (1: marked) and size (4: the
// large marker), the palette index its marker leaves out and whether it
// shows.
struct PreviewObject {
    std::uint32_t class_id = 0;
    // All bits set: none.
    std::uint32_t key = 0xFFFFFFFF;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint32_t nation = 0;
    std::uint32_t player = 0;
    std::uint32_t type = 0;
    std::uint32_t size = 0;
    bool visible = false;
    bool operator==(const PreviewObject&) const = default;
};

// The mission preview of a front-end screen: the mission it shows, its map
// picture at 8 pixels a cell, its description lines, its map size in cells
// and the start cell of its first used descriptor; its object list, the
// colours the picture was drawn in, and the picture with the seats' markers
// while the markers are on.
struct MissionPreview {
    std::size_t mission = 0;
    std::shared_ptr<const Image> picture{};
    std::vector<std::string> lines{};
    std::uint32_t map_width = 0;
    std::uint32_t map_height = 0;
    std::optional<std::pair<std::uint32_t, std::uint32_t>> start{};
    std::vector<PreviewObject> objects{};
    std::array<std::uint32_t, 256> palette{};
    std::shared_ptr<const Image> overlay{};
};

// A seat of the custom set-up: the typed name of the Human seat (else
// empty), the descriptor's side and the seat's kind (0 Disable, 1
// Available, 2 Human, 3 AI Weak, 4 AI Medium, 5 AI Strong).
struct SetupSeat {
    std::string name{};
    std::uint32_t nation = 0;
    std::uint32_t player = 0;
    std::uint8_t kind = 0;
    bool operator==(const SetupSeat&) const = default;
};

struct FrontEnd {
    FrontEnd();
    FrontEnd(FrontEnd&&) noexcept;
    FrontEnd& operator=(FrontEnd&&) noexcept;
    FrontEnd(const FrontEnd&) = delete;
    FrontEnd& operator=(const FrontEnd&) = delete;
    ~FrontEnd();

    // The missions of the data set, their titles and custom flags, and the
    // one the lists point at.
    std::vector<std::string> missions{};
    std::vector<std::string> mission_titles{};
    std::vector<bool> mission_flags{};
    std::size_t mission_pick = 0;

    std::unique_ptr<Menus> menus;
    ScreenState screen{};
    ControlTable controls{};
    // The screen the controls were registered for; none: not yet.
    std::optional<MenuScreen> controls_screen{};
    std::optional<std::uint64_t> pressed_button{};
    HeldArrow held_arrow{};
    std::optional<Dropdown> dropdown{};
    std::optional<PressedSeat> pressed_seat{};
    bool map_tick_armed = false;
    std::uint8_t pressed_control = 255;
    std::size_t menu_scroll = 0;
    std::size_t text_scroll = 0;
    std::optional<MissionPreview> preview{};
    std::optional<PreviewRequest> preview_request{};
    std::optional<std::pair<std::uint32_t, std::uint32_t>> start_view{};
    // Seat kinds of the custom set-up (0 Disable .. 5 AI Strong).
    std::vector<SetupSeat> seats{};
    // The mission's custom header: its three numbers.
    std::array<std::uint32_t, 3> mission_header{1, 1, 0};
    std::vector<std::pair<std::size_t, std::uint64_t>> multiplayer_missions{};
    std::string name_field{};
    TextFieldState name_field_state{};
    bool name_editing = false;
    bool name_field_set = false;
    std::string address_input{};
    std::optional<BestEntry> best_entry{};
    Table best_tables{};
    std::string player_name{};
    std::unique_ptr<TextFont> system_font;
    std::unique_ptr<Ui> ui;
    TableTitles table_titles{};

    // The saved games, sorted by label; `save_names` holds copies of the
    // labels in that order.
    std::vector<SavedGameEntry> saved_games{};
    std::vector<std::string> save_names{};
    std::string save_name{};
    std::optional<std::size_t> chosen_save{};
    std::size_t save_scroll = 0;
    // The saved game a pending load or delete acts on, taken when asked.
    std::optional<std::filesystem::path> confirm_path{};
    // In path order.
    std::vector<StartReportEntry> start_reports{};
};

} // namespace saltmarch
