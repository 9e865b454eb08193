#pragma once
// Saving and loading the running single-player game: the quick save, the
// named slots of the file tab, the load panel's entries, the labels of the
// saved custom missions, and the confirmation dialog's answers.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace saltmarch {

struct App;
struct FrontEnd;
struct GameData;
struct GameSession;
struct WindowState;
enum class FileMode : std::uint8_t;

// The typed name without " * / : < > ? \ and |; everything else stays.
std::string clean_save_name(std::string_view text);

void quick_save(GameSession& game, const WindowState& win, const std::filesystem::path& saves);
void quick_load(App& app);

// The file tab's action button by its mode on the typed name, or the saved
// game of that name in the list. A name that could leave the saves folder
// is refused with a status line.
void file_panel_action(FrontEnd& front, GameSession& game, const WindowState& win,
                       const GameData* data, const std::filesystem::path& saves, FileMode mode,
                       std::string_view name);

// Closes the dialog and, on yes, carries out what it asked.
void answer_dialog(App& app, bool yes);

// Saves under the typed name; a failure opens the save-failure dialog.
void save_game(FrontEnd& front, GameSession& game, const WindowState& win, const GameData* data,
               const std::filesystem::path& saves);
// Replaces the running game with the saved one, or changes nothing.
void load_game(App& app, const std::filesystem::path& path);

struct LoadPanelEntry {
    std::filesystem::path path;
    std::string name;
    std::string mission;
    // Why the file does not read as a saved game; empty when it reads.
    std::string unreadable{};
    // The name, and for a file that does not read, the mark and the reason.
    std::string label() const;
    bool operator==(const LoadPanelEntry&) const = default;
};
// The entry of any file with a name: one that does not read is listed with
// its reason rather than left out, so that the player learns why.
std::optional<LoadPanelEntry> load_panel_entry(const std::filesystem::path& path);

struct MissionSaveLabel {
    std::filesystem::path path;
    std::string label;
    std::uint32_t mission = 0;
    bool operator==(const MissionSaveLabel&) const = default;
};
std::optional<MissionSaveLabel>
mission_save_label(const std::filesystem::path& path, bool month_first,
                   const std::map<std::uint32_t, std::string>& texts);

// The label's date part from whole seconds since 1970 (0 before).
std::string report_date(std::int64_t unix_seconds, bool month_first);

} // namespace saltmarch
