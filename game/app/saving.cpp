/*
 * Writes the running game to the saves folder, loads games back, and describes saved files for the
 * lists. A request from the file panel is first checked; loading, deleting and overwriting then
 * wait as a pending question, which answer_dialog later carries out. Names pass through trimming,
 * cleaning and a path check before a typed name becomes a file. Failures end as a status text or a
 * confirm box, and saving and loading are refused while a multiplayer session exists.
 */
#include "game/app/saving.hpp"

#include "game/app/app.hpp"
#include "game/app/event_loop.hpp"
#include "game/app/front_end_draw.hpp"
#include "game/app/game_start.hpp"
#include "game/app/status.hpp"
#include "game/app/transition.hpp"
#include "game/app/view_modes.hpp"
#include "game/assets/error_chain.hpp"
#include "game/net/lobby.hpp"
#include "game/net/session.hpp"
#include "game/saved/restore.hpp"
#include "game/saved/save_file.hpp"
#include "game/saved/save_game.hpp"
#include "game/saved/snapshot.hpp"
#include "game/saved/start_report.hpp"
#include "game/scene/scene.hpp"
#include "game/ui/settings_panel.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <system_error>

namespace saltmarch {

namespace {

// The printable characters that Windows forbids in file names, both folder separators among them.
constexpr std::string_view kRemoved = "\"*/:<>?\\|";

bool is_space(char32_t c) {
    return c == U' ' || (c >= U'\t' && c <= U'\r') || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

// The code point starting at `at` and its length; a stray byte counts alone.
std::pair<char32_t, std::size_t> code_point(std::string_view text, std::size_t at) {
    // `at` must lie inside the text; the loops in trim_spaces hold to that.
    const auto b = static_cast<unsigned char>(text[at]);
    std::size_t length = b < 0x80         ? 1
                         : (b >> 5) == 6  ? 2
                         : (b >> 4) == 14 ? 3
                         : (b >> 3) == 30 ? 4
                                          : 1;
    // A sequence cut off by the end of the text counts as a single byte, so no read goes past the
    // end.
    if (at + length > text.size()) return {b, 1};
    char32_t c = length == 1 ? b : b & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i)
        c = (c << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    return {c, length};
}

// White space (as Unicode counts it) taken off both ends.
std::string_view trim_spaces(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        const auto [c, length] = code_point(text, begin);
        if (!is_space(c)) break;
        begin += length;
    }
    std::size_t end = begin;
    // Scans forward because UTF-8 lengths are read from the lead byte. `end` moves only past
    // characters that are not spaces, so inner spaces stay and trailing ones fall off; a text of
    // spaces alone leaves end at begin and gives an empty view.
    for (std::size_t at = begin; at < text.size();) {
        const auto [c, length] = code_point(text, at);
        at += length;
        if (!is_space(c)) end = at;
    }
    return text.substr(begin, end - begin);
}

// One fixed file, so each quick save takes the place of the one before, and quick_load reads the
// same path.
std::filesystem::path quick_path(const std::filesystem::path& saves) {
    return saves / "quick.json";
}

std::expected<void, std::string> write_running_game(GameSession& game,
                                                    const std::filesystem::path& path) {
    SaveGame save = snapshot_scene(*game.scene);
    // The id belongs to the session, not to the scene, so it is added after the snapshot;
    // load_game takes it back from there.
    save.game_id = game.game_id;
    auto written = write_save_file(save, path, game.panels.pack_saves);
    if (!written) return std::unexpected(written.error().text());
    return {};
}

// Both the overwrite check in file_panel_action and the write in save_game use this, so the name
// asked about is the name written.
std::string typed_name(const FrontEnd& front) {
    return clean_save_name(trim_spaces(front.save_name));
}

// A saved game's name stays a file of the saves folder: no folder separator
// and no "..".
bool plain_save_name(std::string_view name) {
    // Typed names have lost their separators by now, so here an empty name or ".." is what can
    // still fail. Names for loading and deleting come uncleaned and need the whole test.
    return !name.empty() && name.find_first_of("/\\") == std::string_view::npos &&
           name.find("..") == std::string_view::npos;
}

std::string refused_name(std::string_view name) {
    return fmt::format("Could not save: \"{}\" cannot name a saved game", name);
}

} // namespace

// Works byte by byte without harm to UTF-8: the removed characters are ASCII, and bytes of longer
// sequences are all 0x80 or above.
std::string clean_save_name(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text)
        if (kRemoved.find(c) == std::string_view::npos) out.push_back(c);
    return out;
}

void quick_save(GameSession& game, const WindowState& win, const std::filesystem::path& saves) {
    if (game.session) {
        set_status(game, win, "Multiplayer games cannot be saved");
        return;
    }
    if (auto saved = write_running_game(game, quick_path(saves)); !saved)
        set_status(game, win, fmt::format("Could not save: {}", saved.error()));
    else
        set_status(game, win, "Game saved");
}

void quick_load(App& app) {
    load_game(app, quick_path(app.saves_folder()));
}

// Saves under front.save_name, which must be set before the call. It asks nothing about an
// existing file and does not look at the session: file_panel_action does both first, and
// answer_dialog comes here after a yes to overwriting.
void save_game(FrontEnd& front, GameSession& game, const WindowState& win, const GameData* data,
               const std::filesystem::path& saves) {
    const std::string name = typed_name(front);
    if (!plain_save_name(name)) {
        set_status(game, win, refused_name(name));
        return;
    }
    if (auto saved = write_running_game(game, saves / (name + ".json")); !saved) {
        set_status(game, win, fmt::format("Could not save: {}", saved.error()));
        // Raised besides the status text, so a failed write also shows as a box.
        game.pending_confirm = ConfirmBox::SaveFailed;
        return;
    }
    set_status(game, win, "Game saved");
    refresh_lists(front, game, data, saves);
    // Looked up after the refresh, as the index must fit the list as it is now; a name not found
    // clears the choice.
    const auto found = std::ranges::find(front.save_names, name);
    front.chosen_save = found == front.save_names.end()
                            ? std::nullopt
                            : std::optional<std::size_t>(found - front.save_names.begin());
}

// Reading, restoring and replacing the scene come first, and each can fail with a status text and
// a return. The mission pick, game id and screen transition change only after all three have
// succeeded.
void load_game(App& app, const std::filesystem::path& path) {
    if (app.game.session) {
        set_status(app.game, app.win, "Not in a multiplayer game");
        return;
    }
    auto save = read_save_file(path);
    if (!save) {
        set_status(app.game, app.win, fmt::format("Could not load: {}", save.error().text()));
        return;
    }
    auto scene = restore_scene(*app.game_data, *app.game.sprite_caches, *save);
    if (!scene) {
        set_status(app.game, app.win,
                   fmt::format("Could not load: {}", ErrorChain(scene.error()).joined()));
        return;
    }
    // Copied out before the save is emptied below; both are needed after the scene has been
    // replaced.
    const std::string mission = save->mission;
    const std::optional<std::uint32_t> id = save->game_id;
    save.value() = SaveGame{};
    // The session's own fog setting goes into the restored scene, and must do so before the scene
    // is moved away.
    scene->map.fog = app.game.fog;
    if (auto placed = replace_scene(app.game, *app.game_data, std::move(*scene)); !placed) {
        set_status(app.game, app.win, fmt::format("Could not load: {}", placed.error().joined()));
        return;
    }
    if (auto found = std::ranges::find(app.front.missions, mission);
        found != app.front.missions.end())
        app.front.mission_pick = static_cast<std::size_t>(found - app.front.missions.begin());
    // A save without an id gets a fresh one, so the session does not keep the id of the game it
    // replaced.
    app.game.game_id = id ? *id : clock_game_id(app.services);
    app.game.awaiting_begin = false;
    // From the game screen the change fades through black; from a menu the loading picture is set
    // up instead.
    if (app.front.screen.game()) {
        begin_fade(app.win, TransitionNext::Black);
    } else {
        app.win.loading_picture = true;
        app.win.loading_black = true;
    }
    note_campaign(app.game);
    refresh_lists(app.front, app.game, app.game_data.get(), app.saves_folder());
    update_window_title(app.win, app.game);
    set_status(app.game, app.win, "Game loaded");
}

// Loading and deleting only record a path and a question here; answer_dialog does the work. Saving
// goes ahead at once unless the name is empty, refused or already used.
void file_panel_action(FrontEnd& front, GameSession& game, const WindowState& win,
                       const GameData* data, const std::filesystem::path& saves, FileMode mode,
                       std::string_view name) {
    if (mode == FileMode::Load || mode == FileMode::Delete) {
        if (!plain_save_name(name)) {
            set_status(game, win, fmt::format("Not a saved game: {}", name));
            return;
        }
        // The entry is the one named now: the lists may be rebuilt before
        // the answer comes. The chosen row wins over another of its name.
        std::optional<std::size_t> at;
        if (front.chosen_save && *front.chosen_save < front.saved_games.size() &&
            front.saved_games[*front.chosen_save].label == name)
            at = front.chosen_save;
        else if (auto found = std::ranges::find(front.saved_games, name, &SavedGameEntry::label);
                 found != front.saved_games.end())
            at = static_cast<std::size_t>(found - front.saved_games.begin());
        // A name with no entry is passed over without a message or a question.
        if (!at) return;
        game.pending_confirm = mode == FileMode::Load ? ConfirmBox::Load : ConfirmBox::Delete;
        // The path is kept rather than the row number, which could point to another file once the
        // lists change.
        front.confirm_path = front.saved_games[*at].path;
        return;
    }
    if (game.session) {
        set_status(game, win, "Multiplayer games cannot be saved");
        return;
    }
    // Stored before anything is checked, because typed_name and a later save_game after the
    // overwrite question read it from here.
    front.save_name = std::string(name);
    const std::string cleaned = typed_name(front);
    if (cleaned.empty())
        game.pending_confirm = ConfirmBox::NoName;
    else if (!plain_save_name(cleaned))
        set_status(game, win, refused_name(cleaned));
    else if (std::ranges::find(front.save_names, cleaned) != front.save_names.end())
        game.pending_confirm = ConfirmBox::Overwrite;
    else
        save_game(front, game, win, data, saves);
}

void answer_dialog(App& app, bool yes) {
    // Cleared before the action runs: save_game may set SaveFailed during an overwrite, and
    // clearing afterwards would wipe that new question.
    const ConfirmBox kind = std::exchange(app.game.pending_confirm, ConfirmBox::None);
    app.game.dialog_button = 2;
    // Taken out on a no as well, so a path from one question cannot reach the next.
    const std::optional<std::filesystem::path> path =
        std::exchange(app.front.confirm_path, std::nullopt);
    if (kind == ConfirmBox::None || !yes) return;
    switch (kind) {
    case ConfirmBox::Quit:
        begin_fade(app.win, TransitionNext::Quit);
        break;
    case ConfirmBox::MainMenu:
        if (app.front.menus) leave_for_main_menu(app.game, app.front, app.media);
        break;
    case ConfirmBox::Restart:
        // The transition starts only when the mission did; it follows the same choice between fade
        // and loading picture as load_game.
        if (start_mission_at(app, 0)) {
            if (app.front.screen.game()) {
                begin_fade(app.win, TransitionNext::Black);
            } else {
                app.win.loading_picture = true;
                app.win.loading_black = true;
            }
        }
        break;
    case ConfirmBox::Overwrite:
        save_game(app.front, app.game, app.win, app.game_data.get(), app.saves_folder());
        break;
    case ConfirmBox::Load:
        if (path) load_game(app, *path);
        break;
    case ConfirmBox::Delete:
        if (path) {
            std::error_code error;
            // remove returns false without an error when the file was not there, so both results
            // are tested and that case gets its own text.
            if (!std::filesystem::remove(*path, error) || error)
                set_status(app.game, app.win,
                           fmt::format("Could not delete {}: {}", display_path(*path),
                                       error ? error.message() : "no such file"));
            // Done after a failed delete too: the refresh may shift the rows, and the old index
            // could then mark a different save.
            app.front.chosen_save.reset();
            app.front.save_name.clear();
            refresh_lists(app.front, app.game, app.game_data.get(), app.saves_folder());
        }
        break;
    case ConfirmBox::NoName:
    case ConfirmBox::SaveFailed:
    case ConfirmBox::None:
        break;
    }
}

// An empty reason marks a file that was read, and its name then stands alone.
std::string LoadPanelEntry::label() const {
    return unreadable.empty() ? name : fmt::format("{} (cannot be read: {})", name, unreadable);
}

// An unreadable file still gets an entry, with the reason in place of a mission, so it stays
// visible in the list. Only a path without a file name gives none.
std::optional<LoadPanelEntry> load_panel_entry(const std::filesystem::path& path) {
    if (!path.has_filename()) return std::nullopt;
    auto save = read_save_file(path);
    if (!save) {
        // The list names the file already: the reason alone follows.
        std::string reason = save.error().text();
        const std::string named = path.string() + ": ";
        // Cuts the path from the front: "saves/a.json: bad data" leaves "bad data". A reason that
        // begins otherwise is kept whole.
        if (reason.starts_with(named)) reason.erase(0, named.size());
        return LoadPanelEntry{.path = path,
                              .name = display_path(path.stem()),
                              .mission = {},
                              .unreadable = std::move(reason)};
    }
    return LoadPanelEntry{
        .path = path, .name = display_path(path.stem()), .mission = save->mission};
}

// Counts in UTC with no time zone applied. 90061 seconds are one day and 3661 seconds:
// "02/01/1970, 01:01", or "01/02/1970, 01:01" with the month first.
std::string report_date(std::int64_t unix_seconds, bool month_first) {
    using namespace std::chrono;
    // Times before 1970 are shown as its first minute, which also keeps the remainder below from
    // going negative.
    const std::int64_t seconds = std::max<std::int64_t>(unix_seconds, 0);
    const sys_days day{days{seconds / 86'400}};
    const year_month_day date{day};
    const std::int64_t of_day = seconds % 86'400;
    const unsigned d = static_cast<unsigned>(date.day());
    const unsigned m = static_cast<unsigned>(date.month());
    return fmt::format("{:02}/{:02}/{:04}, {:02}:{:02}", month_first ? m : d, month_first ? d : m,
                       static_cast<int>(date.year()), of_day / 3600, of_day % 3600 / 60);
}

std::optional<MissionSaveLabel>
mission_save_label(const std::filesystem::path& path, bool month_first,
                   const std::map<std::uint32_t, std::string>& texts) {
    const auto report = read_start_report(path);
    // A file that does not read as a start report gets no label at all.
    if (!report) return std::nullopt;
    std::string name = display_path(path.stem());
    // Only the shown name loses the prefix; the entry's path keeps it, so the file can still be
    // found.
    if (name.starts_with("SAVE_")) name.erase(0, 5);
    std::error_code error;
    const auto modified = std::filesystem::last_write_time(path, error);
    MissionSaveLabel entry{.path = path, .label = name, .mission = report->body.mission};
    // Without a file time the entry is still given, labelled by its bare name.
    if (error) return entry;
    // The file clock may count from another epoch than the system clock, so the time is converted
    // before its seconds are taken as Unix time.
    const auto since = std::chrono::file_clock::to_sys(modified);
    const std::int64_t seconds =
        std::chrono::duration_cast<std::chrono::seconds>(since.time_since_epoch()).count();
    // Difficulty 2 looks up text 108; a missing text leaves the place after the date's comma
    // empty.
    const auto title = texts.find(106U + report->difficulty);
    entry.label = fmt::format("{}  [{}, {}]", name, report_date(seconds, month_first),
                              title != texts.end() ? title->second : std::string());
    return entry;
}

} // namespace saltmarch
