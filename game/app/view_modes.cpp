#include "game/app/view_modes.hpp"

#include "game/app/app.hpp"
#include "game/app/camera.hpp"
#include "game/app/pointer_queries.hpp"
#include "game/assets/game_data.hpp"
#include "game/audio/audio.hpp"
#include "game/audio/background_cue.hpp"
#include "game/audio/mixer.hpp"
#include "game/audio/music.hpp"
#include "game/audio/video.hpp"
#include "game/net/lobby.hpp"
#include "game/net/session.hpp"
#include "game/render/map_view.hpp"
#include "game/render/plan_marks.hpp"
#include "game/render/view.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"

#include <cmath>

namespace saltmarch {

void toggle_radar(App& app) {
    if (app.bar_hidden) return;
    if (app.group_marked) mark_selection_group(app, false);
    app.radar_shown = !app.radar_shown;
    if (!app.radar_shown) return;
    const WindowSize size = frame_size(app);
    const ScreenLayout layout = app_layout(app, size, false);
    const MapExtent map = map_extent(app);
    app.radar_origin = Cell{0, 0};
    app.radar_origin = view_cell_bounds(layout, map, app.view, app.radar_origin);
    app.radar_view = app.view;
    const auto side = static_cast<std::uint32_t>(std::lround(layout.overview_scale * 192.0F));
    clamp_camera(
        app.radar_view,
        ViewRect{.x = 0, .y = 0, .width = side, .height = side, .window_height = size.height},
        map.map_width, map.map_height);
}

void toggle_bar(App& app) {
    if (app.group_marked) mark_selection_group(app, false);
    app.map_drag = false;
    app.pan_from.reset();
    app.overview_drag = false;
    app.drag_start.reset();
    if (app.radar_shown) toggle_radar(app);
    app.bar_hidden = !app.bar_hidden;
    app.panel_tab = 0;
    const WindowSize size = frame_size(app);
    const MapExtent map = map_extent(app);
    clamp_camera(app.view, view_rect(app_layout(app, size, app.bar_hidden)), map.map_width,
                 map.map_height);
}

namespace {

// The group the live selection forms (ids that still name an object) shows
// its whole plan, or only what it was given since it was selected. The marks
// of a group's plan are the view's, not the scene's.
void show_selection_plan(App& app, bool on) {
    if (!app.scene || !app.scene_view) return;
    std::vector<ObjectId> ships;
    const auto alive = [&](ObjectId id) { return object_by_id(app.scene->objects, id) != nullptr; };
    if (app.selected && alive(*app.selected)) ships.push_back(*app.selected);
    for (const ObjectId id : app.selection)
        if (alive(id)) ships.push_back(id);
    note_selection(app.scene_view->plan, ships);
    show_group_plan(app.scene_view->plan, on);
}

} // namespace

void mark_selection_group(App& app, bool on) {
    app.group_marked = on;
    show_selection_plan(app, on);
}

// Holding Shift holds the selection's group up for view: its command is
// marked while the mode is on.
void set_shift_mode(App& app, bool on) {
    app.shift_mode = on;
    mark_selection_group(app, on);
}

void stop_video(App& app, bool skip_all) {
    app.playing_video.reset();
    if (skip_all) app.intro_videos.clear();
    if (app.intro_videos.empty() && app.music_player && app.audio)
        set_music_volume(*app.music_player, app.muted ? 0.0F : app.music_gain);
}

void queue_video(App& app, std::string_view name) {
    if (auto path = video_path(*app.game_data, name)) app.intro_videos.push_back(std::move(*path));
}

const Archive* open_tasks_archive(App& app) {
    if (std::holds_alternative<TasksNotTried>(app.tasks_archive)) {
        app.tasks_archive = TasksFailed{};
        if (auto path = video_path(*app.game_data, "tasks.dkx"))
            if (auto opened = open_archive_owned(*path))
                app.tasks_archive = std::make_shared<const Archive>(std::move(*opened));
    }
    if (auto* opened = std::get_if<std::shared_ptr<const Archive>>(&app.tasks_archive))
        return opened->get();
    return nullptr;
}

void stop_game_sounds(App& app) {
    if (!app.audio || !app.cue) return;
    const bool menu_music = !app.cue->current || *app.cue->current == "mus_menu";
    if (menu_music && app.cue->stage != NarrationStage::Done) return;
    app.audio->active.clear();
    app.cue->sink.reset();
    app.cue->current.reset();
}

void leave_for_main_menu(App& app) {
    app.in_game = false;
    app.bar_hidden = false;
    app.awaiting_begin = false;
    app.session.reset();
    app.host_lobby.reset();
    app.join_lobby.reset();
    app.paused = false;
    app.selected.reset();
    app.selection.clear();
    app.pending_command.reset();
    app.screen = ScreenState{.screen = MenuScreen::Main};
    stop_game_sounds(app);
}

} // namespace saltmarch
