/*
 * Switches the game screen's modes and makes the larger changes of state around them, from the
 * radar map and the hidden bar to films, sounds and the way back to the main menu. The functions
 * work directly on the shared session, window and media state. The radar map goes only with a
 * visible bar: toggle_radar does nothing while the bar is hidden, and toggle_bar closes the radar
 * before hiding the bar. Both end a group marking before they switch.
 */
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

void toggle_radar(GameSession& game, const FrontEnd& front, WindowSize size) {
    if (game.bar_hidden) return;
    if (game.group_marked) mark_selection_group(game, false);
    game.radar_shown = !game.radar_shown;
    if (!game.radar_shown) return;
    const ScreenLayout layout = app_layout(front, game, size, false);
    const MapExtent map = map_extent(game);
    // Zeroed first because view_cell_bounds takes the origin as input; the result then does not
    // depend on where the radar last stood.
    game.radar_origin = Cell{0, 0};
    game.radar_origin = view_cell_bounds(layout, map, game.view, game.radar_origin);
    game.radar_view = game.view;
    // The radar's view is a square of 192 at the layout's scale: a scale of 1.25 gives 240. The
    // copied view is clamped for that size, not for the main field's.
    const auto side = static_cast<std::uint32_t>(std::lround(layout.overview_scale * 192.0F));
    clamp_camera(
        game.radar_view,
        ViewRect{.x = 0, .y = 0, .width = side, .height = side, .window_height = size.height},
        map.map_width, map.map_height);
}

void toggle_bar(GameSession& game, WindowState& win, const FrontEnd& front, WindowSize size) {
    if (game.group_marked) mark_selection_group(game, false);
    win.map_drag = false;
    win.pan_from.reset();
    win.overview_drag = false;
    win.drag_start.reset();
    // Must come before the flip below: once bar_hidden is set, toggle_radar returns at once and
    // the radar would stay on.
    if (game.radar_shown) toggle_radar(game, front, size);
    game.bar_hidden = !game.bar_hidden;
    game.panel_tab = PanelTab::Object;
    // The layout changes with the bar, so the view is clamped again for the new field.
    const MapExtent map = map_extent(game);
    clamp_camera(game.view, view_rect(app_layout(front, game, size, game.bar_hidden)),
                 map.map_width, map.map_height);
}

namespace {

// The group the live selection forms (ids that still name an object) shows
// its whole plan, or only what it was given since it was selected. The marks
// of a group's plan are the view's, not the scene's.
void show_selection_plan(GameSession& game, bool on) {
    if (!game.scene || !game.scene_view) return;
    std::vector<ObjectId> ships;
    const auto alive = [&](ObjectId id) {
        return object_by_id(game.scene->objects, id) != nullptr;
    };
    if (game.selected && alive(*game.selected)) ships.push_back(*game.selected);
    for (const ObjectId id : game.selection)
        if (alive(id)) ships.push_back(id);
    note_selection(game.scene_view->plan, ships);
    show_group_plan(game.scene_view->plan, on);
}

} // namespace

void mark_selection_group(GameSession& game, bool on) {
    game.group_marked = on;
    show_selection_plan(game, on);
}

// Holding Shift holds the selection's group up for view: its command is
// marked while the mode is on.
void set_shift_mode(GameSession& game, WindowState& win, bool on) {
    win.shift_mode = on;
    mark_selection_group(game, on);
}

void stop_video(Media& media, bool skip_all) {
    media.playing_video.reset();
    if (skip_all) media.intro_videos.clear();
    // The music volume is set again only when no film is left in the queue, and a muted game keeps
    // it at 0.
    if (media.intro_videos.empty() && media.music_player && media.audio)
        set_music_volume(*media.music_player, media.muted ? 0.0F : media.music_gain);
}

void queue_video(Media& media, const GameData& data, std::string_view name) {
    if (auto path = video_path(data, name)) media.intro_videos.push_back(std::move(*path));
}

const Archive* open_tasks_archive(GameSession& game, const GameData& data) {
    if (std::holds_alternative<TasksNotTried>(game.tasks_archive)) {
        // Marked failed first, so a missing path or an archive that does not open leaves the mark,
        // and later calls skip the attempt.
        game.tasks_archive = TasksFailed{};
        if (auto path = video_path(data, "tasks.dkx"))
            if (auto opened = open_archive_owned(*path))
                game.tasks_archive = std::make_shared<const Archive>(std::move(*opened));
    }
    // The caller borrows the archive: the session's shared pointer keeps owning it.
    if (auto* opened = std::get_if<std::shared_ptr<const Archive>>(&game.tasks_archive))
        return opened->get();
    return nullptr;
}

void stop_game_sounds(Media& media) {
    if (!media.audio || !media.cue) return;
    // No current cue counts as menu music. While its stage is not Done, everything plays on, sound
    // effects included; otherwise both the effects and the cue are stopped.
    const bool menu_music = !media.cue->current || *media.cue->current == "mus_menu";
    if (menu_music && media.cue->stage != NarrationStage::Done) return;
    media.audio->active.clear();
    media.cue->sink.reset();
    media.cue->current.reset();
}

void leave_for_main_menu(GameSession& game, FrontEnd& front, Media& media) {
    game.in_game = false;
    game.bar_hidden = false;
    game.awaiting_begin = false;
    game.session.reset();
    game.host_lobby.reset();
    game.join_lobby.reset();
    game.paused = false;
    game.selected.reset();
    game.selection.clear();
    game.pending_command.reset();
    // A fresh ScreenState, so nothing else of the earlier screen's state is carried over.
    front.screen = ScreenState{.screen = MenuScreen::Main};
    stop_game_sounds(media);
}

} // namespace saltmarch
