// The radar map and the full field, the films skipped and queued, and the
// task archive opened once.

#include "game/app/app.hpp"
#include "game/app/camera.hpp"
#include "game/app/saving.hpp"
#include "game/app/view_modes.hpp"
#include "game/app/window_keys.hpp"
#include "game/audio/audio.hpp"
#include "game/audio/background_cue.hpp"
#include "game/audio/mixer.hpp"
#include "game/audio/video.hpp"
#include "game/render/view.hpp"
#include "game/scene/scene.hpp"
#include "game/ui/settings_panel.hpp"
#include "tests/game/app/app_world.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace saltmarch {
namespace {

// The text is left empty and the repeat flag false, so a test varies only the side of the key and
// whether it goes down or up.
window_events::Key shift_press(std::string_view code, std::uint32_t number, bool down) {
    return window_events::Key{code, number, std::nullopt, down, false};
}

// The radar is toggled on, off and on again before the bar is hidden, so the last part starts with
// the map showing and its disappearance can only come from toggle_bar.
TEST(ViewModes, TabDoesNothingWithTheBarHiddenAndHidingItEndsTheRadarMap) {
    test::AppWorld world;
    auto app = world.make();
    app->game.bar_hidden = true;
    toggle_radar(app->game, app->front, frame_size(app->win, app->start_options));
    EXPECT_FALSE(app->game.radar_shown);
    app->game.bar_hidden = false;
    app->game.view.x = 300.0F;
    toggle_radar(app->game, app->front, frame_size(app->win, app->start_options));
    EXPECT_TRUE(app->game.radar_shown);
    toggle_radar(app->game, app->front, frame_size(app->win, app->start_options));
    EXPECT_FALSE(app->game.radar_shown);
    toggle_radar(app->game, app->front, frame_size(app->win, app->start_options));
    EXPECT_TRUE(app->game.radar_shown);
    // Opening the radar gives its own view the zoom that the main view has at that moment.
    EXPECT_EQ(app->game.radar_view.zoom, app->game.view.zoom);
    // A drag, a tab other than Object and a marked group are set up by hand because hiding the bar
    // has to reset all three. Without them the checks below could pass on default values.
    app->win.map_drag = true;
    app->game.panel_tab = PanelTab::Sound;
    app->game.group_marked = true;
    toggle_bar(app->game, app->win, app->front, frame_size(app->win, app->start_options));
    EXPECT_FALSE(app->game.radar_shown);
    EXPECT_TRUE(app->game.bar_hidden);
    EXPECT_FALSE(app->win.map_drag);
    EXPECT_FALSE(app->game.group_marked);
    EXPECT_EQ(app->game.panel_tab, PanelTab::Object);
}

// The plan is built from the selected object followed by the rest of the selection, leaving out
// ids that the scene does not hold. Here 999'999 is dropped and only the first object remains.
TEST(ViewModes, MarkingTheGroupShowsThePlanOfTheLiveSelection) {
    test::AppWorld world;
    auto app = world.make();
    const ObjectId first = app->game.scene->objects.front().id;
    app->game.selected = first;
    app->game.selection = {ObjectId{999'999}};
    mark_selection_group(app->game, true);
    EXPECT_TRUE(app->game.group_marked);
    EXPECT_EQ(app->game.scene_view->plan.selection, std::vector<ObjectId>{first});
    EXPECT_TRUE(app->game.scene_view->plan.show_plans);
    // Unmarking is judged by show_plans alone; what the plan's selection list holds afterwards is
    // left open.
    mark_selection_group(app->game, false);
    EXPECT_FALSE(app->game.scene_view->plan.show_plans);
}

TEST(ViewModes, TheShiftModeShowsThePlanOfTheSelectionWhileAShiftKeyIsHeld) {
    test::AppWorld world;
    auto app = world.make();
    // The shift mode belongs to the game screen, which is MenuScreen::None, so the screen is set
    // before any key is sent.
    app->front.screen = {MenuScreen::None};
    const ObjectId first = app->game.scene->objects.front().id;
    const ObjectId second = app->game.scene->objects.back().id;
    app->game.selected = first;
    // The selected object is kept apart from the selection list, and the plan joins them with the
    // selected one in front: first, then second, with the unknown id left out.
    app->game.selection = {second, ObjectId{999'999}};
    key_event(*app, shift_press("ShiftLeft", SDL_SCANCODE_LSHIFT, true));
    EXPECT_TRUE(app->win.shift_mode);
    // Held up for view, the selection's group command is marked.
    EXPECT_TRUE(app->game.group_marked);
    EXPECT_EQ(app->game.scene_view->plan.selection, (std::vector<ObjectId>{first, second}));
    EXPECT_TRUE(app->game.scene_view->plan.show_plans);
    // The other side's key keeps the mode until both are up.
    key_event(*app, shift_press("ShiftRight", SDL_SCANCODE_RSHIFT, true));
    // Left goes up while right is still down, so the mode must follow both sides together and not
    // the latest release.
    key_event(*app, shift_press("ShiftLeft", SDL_SCANCODE_LSHIFT, false));
    EXPECT_TRUE(app->game.scene_view->plan.show_plans);
    key_event(*app, shift_press("ShiftRight", SDL_SCANCODE_RSHIFT, false));
    EXPECT_FALSE(app->win.shift_mode);
    EXPECT_FALSE(app->game.scene_view->plan.show_plans);
    EXPECT_FALSE(app->game.group_marked);
}

// The queue length tells the story: MIS000.AVI makes it 1, the missing film leaves it at 1, and
// the lower-case name makes it 2. Names therefore match whatever their case, and the same film may
// be queued twice.
TEST(ViewModes, FilmsAreQueuedByNameAndSkippedOneOrAll) {
    test::AppWorld world;
    auto app = world.make("two_sides", true);
    queue_video(app->media, *app->game_data, "MIS000.AVI");
    queue_video(app->media, *app->game_data, "missing.avi");
    ASSERT_EQ(app->media.intro_videos.size(), 1U);
    queue_video(app->media, *app->game_data, "mis000.avi");
    // Opening the front film does not take it off the queue, which is why two entries are still
    // expected after the first skip.
    auto film = open_video(app->media.intro_videos.front(), nullptr, 0.0F);
    ASSERT_TRUE(film);
    app->media.playing_video = std::make_unique<Video>(std::move(*film));
    // With false only the playing film is dropped and the queued ones stay; with true the queue is
    // emptied as well.
    stop_video(app->media, false);
    EXPECT_EQ(app->media.playing_video, nullptr);
    EXPECT_EQ(app->media.intro_videos.size(), 2U);
    stop_video(app->media, true);
    EXPECT_TRUE(app->media.intro_videos.empty());
}

// An effect still sounding and the game's cue, on a mixer without a device.
void sounding(App& app, std::string cue) {
    // Audio and cue are both replaced by new objects, so a test can call this again after the
    // sounds were stopped and start from one effect and one cue.
    app.media.audio = std::make_unique<Audio>();
    app.media.audio->handle = Mixer::make();
    auto effect = app.media.audio->handle->create_sink();
    // A failed ASSERT returns from this helper only; the calling test would run on with the state
    // half built.
    ASSERT_TRUE(effect);
    app.media.audio->active.push_back(std::move(*effect));
    app.media.cue = std::make_unique<CueState>();
    app.media.cue->current = std::move(cue);
    auto sink = app.media.audio->handle->create_sink();
    ASSERT_TRUE(sink);
    app.media.cue->sink = std::move(*sink);
}

TEST(ViewModes, LeavingTheGameForTheMenusSilencesItsSoundsButNotTheMenuMusic) {
    test::AppWorld world;
    auto app = world.make("two_sides", true);
    sounding(*app, "mus_battle");
    // The question is put up directly and then answered with yes, so the sounds are stopped by the
    // route a player takes out of the game and not by a direct call.
    app->game.pending_confirm = ConfirmBox::MainMenu;
    answer_dialog(*app, true);
    EXPECT_FALSE(app->game.in_game);
    EXPECT_TRUE(app->media.audio->active.empty());
    EXPECT_FALSE(app->media.cue->sink);
    EXPECT_FALSE(app->media.cue->current);

    // The menu music goes on while its narration waits or is due; in the
    // cue's last stage the sounds stop all the same.
    sounding(*app, "mus_menu");
    // Both stages run on the same sounds without setting them up again, so a stop in the first
    // pass would also fail the second.
    for (const NarrationStage stage : {NarrationStage::Waiting, NarrationStage::Due}) {
        app->media.cue->stage = stage;
        stop_game_sounds(app->media);
        EXPECT_EQ(app->media.audio->active.size(), 1U);
        EXPECT_TRUE(app->media.cue->sink);
    }
    // Only the stage changes here. The cue is still mus_menu, so its name alone does not protect
    // it from being stopped.
    app->media.cue->stage = NarrationStage::Done;
    stop_game_sounds(app->media);
    EXPECT_TRUE(app->media.audio->active.empty());
    EXPECT_FALSE(app->media.cue->current);
}

TEST(ViewModes, AMissingTaskArchiveIsLookedUpOnce) {
    test::AppWorld world;
    auto app = world.make();
    // A world with its media finds the archive, which shows that the null results below come from
    // the missing files.
    EXPECT_NE(open_tasks_archive(app->game, *app->game_data), nullptr);
    test::WorldOptions options;
    options.media = false;
    test::AppWorld bare(options);
    auto without = bare.make();
    EXPECT_EQ(open_tasks_archive(without->game, *without->game_data), nullptr);
    // The video folder is put in place after the first failed lookup. From here a fresh search
    // could find the archive, so a second null shows that the failure was remembered in the game
    // state.
    std::filesystem::copy(world.data / "video", bare.data / "video",
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    EXPECT_EQ(open_tasks_archive(without->game, *without->game_data), nullptr);
}

} // namespace
} // namespace saltmarch
