#include "game/app/frame.hpp"

#include "game/app/app.hpp"
#include "game/app/camera.hpp"
#include "game/app/event_loop.hpp"
#include "game/app/frame_sounds.hpp"
#include "game/app/front_end_draw.hpp"
#include "game/app/front_end_input.hpp"
#include "game/app/game_screen_draw.hpp"
#include "game/app/game_start.hpp"
#include "game/app/pacing.hpp"
#include "game/app/play.hpp"
#include "game/app/pointer_action.hpp"
#include "game/app/rules/typed_text.hpp"
#include "game/app/startup/score_summary.hpp"
#include "game/app/status.hpp"
#include "game/app/transition.hpp"
#include "game/app/view_modes.hpp"
#include "game/assets/error_chain.hpp"
#include "game/assets/game_data.hpp"
#include "game/audio/audio.hpp"
#include "game/audio/background_cue.hpp"
#include "game/audio/mixer.hpp"
#include "game/audio/music.hpp"
#include "game/audio/video.hpp"
#include "game/net/lobby.hpp"
#include "game/net/session.hpp"
#include "game/render/canvas.hpp"
#include "game/render/cursor.hpp"
#include "game/render/plan_marks.hpp"
#include "game/render/view.hpp"
#include "game/scene/scene.hpp"

#include <fmt/format.h>
#include <fmt/ostream.h>

#include <algorithm>
#include <limits>

namespace saltmarch {

namespace {

constexpr float kLongestStep = 0.1F;
constexpr float kOutcomeWait = 3.0F;

Mixer* mixer_of(App& app) {
    return app.media.audio ? app.media.audio->handle.get() : nullptr;
}

Sink* music_sink_of(App& app) {
    return app.media.music_player ? &music_sink(*app.media.music_player) : nullptr;
}

void update_cue(App& app) {
    std::uint8_t side_mask = 0;
    if (app.game.scene->has_human() && app.game.scene->human_side().nation < 8)
        side_mask = static_cast<std::uint8_t>(1U << app.game.scene->human_side().nation);
    const CueInputs inputs{
        .screen = static_cast<std::uint8_t>(app.front.screen.screen),
        .game_in_progress = app.game.in_game,
        .video_playing = app.media.playing_video != nullptr,
        .music = app.game.panels.music,
        .side_mask = side_mask,
        .campaign_number = campaign_number(app.game),
        .sounds = app.game_data->sounds ? &*app.game_data->sounds : nullptr,
        .briefing = open_tasks_archive(app.game, *app.game_data),
        .audio = app.media.audio.get(),
        .music_sink = music_sink_of(app),
        .now = CueClock::time_point(std::chrono::nanoseconds(app.monotonic_ns())),
    };
    update_background_cue(*app.media.cue, inputs);
}

// Whether a film started this frame (the frame then skips to the front-end
// input).
bool run_video(App& app, float step) {
    const bool was_playing = app.media.playing_video != nullptr;
    if (app.media.playing_video && !advance_video(*app.media.playing_video, step))
        app.media.playing_video.reset();
    while (!app.media.playing_video && !app.media.intro_videos.empty()) {
        const std::filesystem::path path = std::move(app.media.intro_videos.front());
        app.media.intro_videos.pop_front();
        const float volume = app.media.audio && !app.media.muted ? app.media.audio->gain : 0.0F;
        auto video = open_video(path, mixer_of(app), app.media.audio ? volume : 0.0F);
        if (!video) {
            fmt::print(app.err(), "video: {}\n", video.error().joined());
            continue;
        }
        app.media.playing_video = std::make_unique<Video>(std::move(*video));
        if (app.media.music_player) set_music_volume(*app.media.music_player, 0.0F);
        app.media.surf_sound.reset();
        stop_background_cue(*app.media.cue, music_sink_of(app));
        return true;
    }
    if (!app.media.playing_video && was_playing && app.media.music_player && app.media.audio)
        set_music_volume(*app.media.music_player, app.media.muted ? 0.0F : app.media.music_gain);
    return false;
}

void note_best_player(App& app) {
    app.front.best_entry.reset();
    if (app.game.scene->tick.outcome != Outcome::Victory || !campaign_number(app.game)) return;
    const auto table = lowest_flag(static_cast<std::uint8_t>(app.game.campaign_mask & 0xFF));
    if (!table || *table >= table_kinds) return;
    const ScoreFigures figures =
        score_summary(app.game.scene->sides.stats, app.game.scene->sides.amber);
    const std::int32_t score = static_cast<std::int32_t>(
        std::min<std::uint64_t>(figures.back(), std::numeric_limits<std::int32_t>::max()));
    const std::string name = app.front.name_field_set && !app.front.name_field.empty()
                                 ? app.front.name_field
                                 : app.front.player_name;
    const auto row = enter_best(app.front.best_tables, *table, score, app.game.game_id, name);
    if (!row) return;
    app.front.best_entry =
        BestEntry{.name = name, .field = {}, .editing = true, .table = *table, .row = *row};
}

void time_outcome(App& app) {
    const auto& outcome = app.game.scene->tick.outcome;
    if (!outcome) return;
    const float now = app.game.scene->tick.clock;
    if (!app.game.outcome_seen_at) app.game.outcome_seen_at = now;
    if (app.front.screen.screen != MenuScreen::None ||
        !(now > *app.game.outcome_seen_at + kOutcomeWait) || !app.front.menus)
        return;
    app.front.screen =
        ScreenState{.screen = MenuScreen::Outcome,
                    .flag = static_cast<std::uint8_t>(*outcome == Outcome::Victory ? 0 : 1)};
    note_best_player(app);
    app.game.in_game = false;
    app.game.bar_hidden = false;
    stop_game_sounds(app.media);
}

void close_lobbies(App& app) {
    app.game.host_lobby.reset();
    app.game.join_lobby.reset();
}

void back_to_multiplayer(App& app, std::string status) {
    close_lobbies(app);
    set_status(app.game, app.win, std::move(status));
    app.front.screen = ScreenState{.screen = MenuScreen::MultiplayerSetup};
}

void run_lobby(App& app) {
    if (app.game.session && game_over(*app.game.scene) && app.game.in_game) {
        leave_for_main_menu(app.game, app.front, app.media);
        return;
    }
    if (app.front.screen.screen != MenuScreen::MultiplayerWaiting) return;
    LobbyPoll poll = app.game.host_lobby   ? poll_host_lobby(*app.game.host_lobby)
                     : app.game.join_lobby ? poll_join_lobby(*app.game.join_lobby)
                                           : LobbyPoll(std::optional<NetSession>{});
    if (!poll) {
        back_to_multiplayer(app, poll.error().text());
        return;
    }
    if (!*poll) return;
    NetSession session = std::move(**poll);
    close_lobbies(app);
    if (auto started = start_network_game(app, std::move(session)); !started)
        back_to_multiplayer(app,
                            fmt::format("Could not start the game: {}", started.error().joined()));
}

void simulate(App& app, float step) {
    if (app.game.session) {
        run_turns(app.game, app.win, *app.game_data, step);
    } else {
        run_single_player(app.game, app.front, *app.game_data, step);
    }
    follow_scene(*app.game.scene_view, *app.game.scene, *app.game_data, *app.game.sprite_caches);
}

void draw_current(App& app, Canvas& canvas) {
    if (app.front.screen.screen == MenuScreen::None || !app.front.menus)
        draw_game_screen(app, canvas);
    else
        draw_menu(app.front, app.game, app.win, app.game_data.get(), canvas);
}

// Gives the canvas the frame's memory: the window's own where the window
// lends it, so that the present sends it without a copy, and the canvas's
// own elsewhere. The last frame, which a fade starts from, goes along while
// it can (from the canvas's own memory into lent memory); memory lent afresh,
// or own memory after lent, holds nothing known: the canvas is then black
// and holds no finished frame.
void hold_frame(WindowState& win, Canvas& canvas, WindowSize size) {
    const std::size_t count = std::size_t{size.width} * size.height;
    const bool same_size =
        canvas.width == size.width && canvas.height == size.height && canvas.pixels.size() == count;
    const std::optional<LentFrame> lent = win.window->lend_frame(size);
    const bool kept = lent ? !lent->fresh && canvas.pixels.borrowed() &&
                                 canvas.pixels.data() == lent->pixels.data()
                           : !canvas.pixels.borrowed();
    canvas.width = size.width;
    canvas.height = size.height;
    if (kept && same_size) return;
    const bool carried = lent && !canvas.pixels.borrowed() && same_size;
    if (!carried && same_size) win.snapshot_size = WindowSize{};
    if (!lent) {
        canvas.pixels.assign(count, 0);
        return;
    }
    if (carried)
        std::ranges::copy(canvas.pixels, lent->pixels.begin());
    else
        std::ranges::fill(lent->pixels, 0);
    canvas.pixels.borrow(lent->pixels);
}

std::expected<void, std::string> draw_frame(App& app) {
    const WindowSize size = frame_size(app.win, app.start_options);
    const ScreenLayout layout = app_layout(app.front, app.game, size, app.game.bar_hidden);
    follow_overview(app.game, layout);
    app.win.window_px = size;
    if (!app.win.window) return {};
    if (size.width > 0x7FFF'FFFFU || size.height > 0x7FFF'FFFFU)
        return std::unexpected(fmt::format("a window of {}x{} pixels", size.width, size.height));
    Canvas& canvas = *app.win.frame;
    hold_frame(app.win, canvas, size);
    // The scene and the view hold still from here to the present.
    app.win.frame_picks = true;
    bool cursor = true;
    if (app.media.playing_video) {
        draw_video_frame(*app.media.playing_video, canvas);
        app.win.snapshot_screen.reset();
        app.win.transition.reset();
    } else {
        cursor = draw_with_transitions(app, canvas, &draw_current);
    }
    if (cursor && !app.win.fade_in && app.win.pointer) {
        std::optional<Play> play = play_of(app);
        const PointerAction action = play ? pointer_action_at(*play, *app.win.pointer)
                                          : (app.win.pointer_kind = PointerAction{});
        draw_cursor(canvas, *app.win.cursor, *app.game_data, static_cast<std::uint8_t>(action.kind),
                    action.forbidden, app.win.now_ms,
                    Pixel{static_cast<std::int32_t>(app.win.pointer->x),
                          static_cast<std::int32_t>(app.win.pointer->y)},
                    layout_zoom(app.game.view, size.height), app.win.cursor_covered.get());
    }
    app.win.frame_picks = false;
    app.win.frame_pick.reset();
    app.win.window->present(FramePixels{canvas.pixels, canvas.width, canvas.height});
    // The canvas goes on holding the frame without the cursor: it is the
    // picture a fade starts from.
    if (app.win.cursor_covered) uncover(canvas, *app.win.cursor_covered);
    return {};
}

} // namespace

bool game_over(const Scene& scene) {
    std::size_t fighting = 0;
    for (const Seat& seat : scene.sides.seats) {
        const Side side{seat.descriptor.nation, seat.descriptor.player};
        const bool fights = std::ranges::any_of(scene.objects, [&](const Object& o) {
            const std::size_t kind = kind_index(o);
            return (kind == 0 || kind == 1) && o.owner == side && o.combat && o.combat->hull > 0.0F;
        });
        if (fights && ++fighting >= 2) return false;
    }
    return true;
}

void update_messages(GameSession& game, const GameData& data, std::uint64_t now_ms) {
    for (std::string& text : game.scene->tick.messages)
        game.messages.push_back(std::move(text));
    game.scene->tick.messages.clear();
    // The story's texts are numbers of the executable's strings; a number
    // the table lacks shows nothing.
    for (std::uint32_t id : game.scene->script.story_texts)
        if (auto found = data.strings.find(id); found != data.strings.end())
            game.messages.push_back(found->second);
    game.scene->script.story_texts.clear();
    const std::size_t lines = std::max<std::size_t>(game.panels.chat_lines, 1);
    const std::uint64_t speed = std::max<std::uint64_t>(game.panels.chat_speed, 1);
    if (game.messages.size() > lines || (now_ms - game.message_time) / 1000 >= speed) {
        game.message_time = now_ms;
        if (!game.messages.empty()) game.messages.erase(game.messages.begin());
    }
    if (game.messages.size() > lines)
        game.messages.erase(game.messages.begin(),
                            game.messages.begin() +
                                static_cast<std::ptrdiff_t>(game.messages.size() - lines));
}

std::expected<void, std::string> run_frame(App& app) {
    // The frame's clock: the time since the last frame, at most the longest
    // step one frame simulates.
    const std::uint64_t now = app.monotonic_ns();
    const std::uint64_t elapsed = now > app.win.last_frame_time ? now - app.win.last_frame_time : 0;
    const float dt = static_cast<float>(elapsed / 1'000'000'000) +
                     static_cast<float>(elapsed % 1'000'000'000) / 1e9F;
    app.win.last_frame_time = now;
    app.win.now_ms = (now > app.win.start_time ? now - app.win.start_time : 0) / 1'000'000;
    const float step = std::min(dt, kLongestStep);
    // The selection's plan marks are the view's: a new selection hides
    // the previous one's.
    std::vector<ObjectId> selected;
    selected.reserve(app.game.selection.size() + 1);
    if (app.game.selected) selected.push_back(*app.game.selected);
    selected.insert(selected.end(), app.game.selection.begin(), app.game.selection.end());
    note_selection(app.game.scene_view->plan, selected);
    // Under a screen transition only the music cue moves before the frame is
    // drawn.
    if (app.win.transition) {
        update_cue(app);
        return draw_frame(app);
    }
    // A film plays on; the frame that starts one runs neither the game nor
    // the lobby.
    const bool video_started = run_video(app, step);
    if (!video_started) {
        // The mission's outcome is timed and the network lobby is polled.
        time_outcome(app);
        run_lobby(app);
        // The settings panel's trails and lighting reach the view.
        set_graphic_trails(*app.game.scene_view, *app.game.scene, app.game.panels.graphic_trails);
        app.win.map_colours->lighting = app.game.panels.lighting;
        // The scene runs for the step, then the frame's sounds play.
        simulate(app, step);
        play_frame_sounds(app.media, app.game, *app.game_data,
                          app_layout(app.front, app.game, frame_size(app.win, app.start_options),
                                     app.game.bar_hidden));
        // The music cue, the surf and the music follow.
        update_cue(app);
        update_surf(app.media, app.game, app.front, *app.game_data,
                    app.media.playing_video != nullptr);
        if (app.media.music_player) update_music(*app.media.music_player);
        // The message lines age and the camera moves.
        update_messages(app.game, *app.game_data, app.win.now_ms);
        move_camera(app.game, app.win, app.front, app.start_options, step);
    }
    // The front end: the mission preview loaded, and the screen's input read.
    load_mission_preview(app.front, app.game, app.win, app.game_data.get());
    if (app.front.screen.screen != MenuScreen::None && app.front.menus && !app.media.playing_video)
        run_front_end_input(app);
    // Key repeats are the front end's; a frame that did not read them, in play
    // or under a film, lets them go so that they do not pile up.
    app.win.repeat_keys.clear();
    // The frame drawn and shown.
    return draw_frame(app);
}

} // namespace saltmarch
