// The front-end screen of the record drawn, and the lists of saved games and
// start reports read again from the data folder.

#include "game/app/front_end_draw.hpp"

#include "formats/folder_entries.hpp"
#include "game/app/app.hpp"
#include "game/app/list_builders.hpp"
#include "game/app/menu_pages.hpp"
#include "game/app/menus/case_order.hpp"
#include "game/app/menus/menu_drawing.hpp"
#include "game/app/saving.hpp"
#include "game/app/startup/objective_lines.hpp"
#include "game/assets/game_data.hpp"
#include "game/render/canvas.hpp"
#include "game/scene/scene.hpp"

#include <algorithm>
#include <filesystem>

namespace saltmarch {

namespace fs = std::filesystem;

void draw_menu(const FrontEnd& front, const GameSession& game, const WindowState& win,
               const GameData* data, Canvas& canvas) {
    // The page is drawn with the loaded menus, so without them the canvas is zeroed and no page is
    // built.
    if (!front.menus) {
        std::ranges::fill(canvas.pixels, 0u);
        return;
    }
    const ScreenPage page = build_page(front, game, win, data, front.screen);
    std::optional<Point> pointer;
    // The pointer is scaled by the canvas size into the space the page is laid out in; with no
    // pointer the page is drawn as if nothing were under it.
    if (win.pointer) {
        const MenuScale scale = menu_scale(canvas.width, canvas.height);
        pointer = menu_point(
            scale, {static_cast<float>(win.pointer->x), static_cast<float>(win.pointer->y)});
    }
    std::optional<std::size_t> pressed;
    // The pressed button is an index into the buttons of the page built for this screen, which the
    // key handling looks up by label.
    if (front.pressed_button) pressed = static_cast<std::size_t>(*front.pressed_button);
    draw_menu(*front.menus, canvas, page, pressed, pointer);
}

namespace {

std::vector<SavedGameEntry> read_saved_games(const fs::path& folder) {
    std::vector<SavedGameEntry> games;
    for (LoadPanelEntry& read : collect_load_entries(folder)) {
        // The label is taken before the path and mission are moved out of the entry.
        std::string label = read.label();
        games.push_back({std::move(read.path), std::move(read.mission), std::move(label)});
    }
    // Stable, so labels that differ only in case keep the order in which the folder was read.
    std::ranges::stable_sort(games, [](const SavedGameEntry& a, const SavedGameEntry& b) {
        return less_ignoring_case(a.label, b.label);
    });
    return games;
}

std::vector<StartReportEntry> read_start_reports(const GameData* data, const fs::path& folder) {
    const std::vector<fs::path> paths = collect_save_entries(folder);
    const ExeStrings none;
    const ExeStrings& strings = data ? data->strings : none;
    const auto order = strings.find(10000);
    // A missing or empty string counts as month first, just like one starting with '0'; any other
    // first character gives the other order.
    const bool month_first =
        order == strings.end() || order->second.empty() || order->second.front() == '0';
    std::vector<StartReportEntry> reports;
    for (const fs::path& path : paths) {
        // A file that yields no label is skipped, and the rest keep the order of the collected
        // paths.
        if (auto label = mission_save_label(path, month_first, strings))
            reports.push_back({std::move(label->path), std::move(label->label), label->mission});
    }
    return reports;
}

void refresh_objectives(GameSession& game) {
    if (!game.scene) return;
    const MissionData& mission = game.scene->mission;
    const std::string_view name = mission.mission;
    const bool battle_or_single =
        name.size() >= 6 && (name.starts_with("battle") || name.starts_with("single"));
    std::array<std::uint8_t, kill_condition_count> kills{};
    for (std::size_t i = 0; i < kills.size(); ++i)
        kills[i] = mission.standard_goals.flags[i] ? 1 : 0;
    std::vector<std::string> lines =
        objective_lines(mission.description_lines, battle_or_single, kills);
    // Compared before the new lines replace the old, so the help text goes back to its top only
    // when its wording has changed.
    if (lines != game.task_lines) game.help_scroll = 0;
    game.task_lines = std::move(lines);
}

} // namespace

void refresh_lists(FrontEnd& front, GameSession& game, const GameData* data,
                   const fs::path& saves) {
    std::vector<SavedGameEntry> games = read_saved_games(saves);
    front.start_reports = read_start_reports(data, saves / "MISSIONS");

    std::optional<std::size_t> chosen;
    // The selection is an index into the old list, so its path is looked up in the new one before
    // the old is replaced. If the file has gone, or the index was out of range, nothing stays
    // selected.
    if (front.chosen_save && *front.chosen_save < front.saved_games.size()) {
        const fs::path& old = front.saved_games[*front.chosen_save].path;
        const auto found = std::ranges::find(games, old, &SavedGameEntry::path);
        if (found != games.end()) chosen = static_cast<std::size_t>(found - games.begin());
    }
    front.chosen_save = chosen;
    front.save_names.clear();
    for (const SavedGameEntry& entry : games)
        front.save_names.push_back(entry.label);
    front.saved_games = std::move(games);
    // The furthest scroll that still fills 16 rows: with 20 games it is 4, so a scroll of 9
    // becomes 4; with 16 or fewer it is 0.
    const std::size_t last = front.saved_games.size() > 16 ? front.saved_games.size() - 16 : 0;
    front.save_scroll = std::min(front.save_scroll, last);
    refresh_objectives(game);
}

} // namespace saltmarch
