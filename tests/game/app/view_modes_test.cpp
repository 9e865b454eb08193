// The radar map and the full field, the films skipped and queued, and the
// task archive opened once.

#include "game/app/app.hpp"
#include "game/app/saving.hpp"
#include "game/app/view_modes.hpp"
#include "game/app/window_keys.hpp"
#include "game/audio/audio.hpp"
#include "game/audio/background_cue.hpp"
#include "game/audio/mixer.hpp"
#include "game/audio/video.hpp"
#include "game/render/view.hpp"
#include "game/scene/scene.hpp"
#include "tests/game/app/app_world.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace saltmarch {
namespace {

window_events::Key shift_press(std::string_view code, std::uint32_t number, bool down) {
    return window_events::Key{code, number, std::nullopt, down, false};
}

TEST(ViewModes, TabDoesNothingWithTheBarHiddenAndHidingItEndsTheRadarMap) {
    test::AppWorld world;
    auto app = world.make();
    app->bar_hidden = true;
    toggle_radar(*app);
    EXPECT_FALSE(app->radar_shown);
    app->bar_hidden = false;
    app->view.x = 300.0F;
    toggle_radar(*app);
    EXPECT_TRUE(app->radar_shown);
    toggle_radar(*app);
    EXPECT_FALSE(app->radar_shown);
    toggle_radar(*app);
    EXPECT_TRUE(app->radar_shown);
    EXPECT_EQ(app->radar_view.zoom, app->view.zoom);
    app->map_drag = true;
    app->panel_tab = 3;
    app->group_marked = true;
    toggle_bar(*app);
    EXPECT_FALSE(app->radar_shown);
    EXPECT_TRUE(app->bar_hidden);
    EXPECT_FALSE(app->map_drag);
    EXPECT_FALSE(app->group_marked);
    EXPECT_EQ(app->panel_tab, 0);
}

TEST(ViewModes, MarkingTheGroupShowsThePlanOfTheLiveSelection) {
    test::AppWorld world;
    auto app = world.make();
    const ObjectId first = app->scene->objects.front().id;
    app->selected = first;
    app->selection = {ObjectId{999'999}};
    mark_selection_group(*app, true);
    EXPECT_TRUE(app->group_marked);
    EXPECT_EQ(app->scene_view->plan.selection, std::vector<ObjectId>{first});
    EXPECT_TRUE(app->scene_view->plan.show_plans);
    mark_selection_group(*app, false);
    EXPECT_FALSE(app->scene_view->plan.show_plans);
}

TEST(ViewModes, TheShiftModeShowsThePlanOfTheSelectionWhileAShiftKeyIsHeld) {
    test::AppWorld world;
    auto app = world.make();
    app->screen = {MenuScreen::None};
    const ObjectId first = app->scene->objects.front().id;
    const ObjectId second = app->scene->objects.back().id;
    app->selected = first;
    app->selection = {second, ObjectId{999'999}};
    key_event(*app, shift_press("ShiftLeft", SDL_SCANCODE_LSHIFT, true));
    EXPECT_TRUE(app->shift_mode);
    // Held up for view, the selection's group command is marked.
    EXPECT_TRUE(app->group_marked);
    EXPECT_EQ(app->scene_view->plan.selection, (std::vector<ObjectId>{first, second}));
    EXPECT_TRUE(app->scene_view->plan.show_plans);
    // The other side's key keeps the mode until both are up.
    key_event(*app, shift_press("ShiftRight", SDL_SCANCODE_RSHIFT, true));
    key_event(*app, shift_press("ShiftLeft", SDL_SCANCODE_LSHIFT, false));
    EXPECT_TRUE(app->scene_view->plan.show_plans);
    key_event(*app, shift_press("ShiftRight", SDL_SCANCODE_RSHIFT, false));
    EXPECT_FALSE(app->shift_mode);
    EXPECT_FALSE(app->scene_view->plan.show_plans);
    EXPECT_FALSE(app->group_marked);
}

TEST(ViewModes, FilmsAreQueuedByNameAndSkippedOneOrAll) {
    test::AppWorld world;
    auto app = world.make("two_sides", true);
    queue_video(*app, "MIS000.AVI");
    queue_video(*app, "missing.avi");
    ASSERT_EQ(app->intro_videos.size(), 1U);
    queue_video(*app, "mis000.avi");
    auto film = open_video(app->intro_videos.front(), nullptr, 0.0F);
    ASSERT_TRUE(film);
    app->playing_video = std::make_unique<Video>(std::move(*film));
    stop_video(*app, false);
    EXPECT_EQ(app->playing_video, nullptr);
    EXPECT_EQ(app->intro_videos.size(), 2U);
    stop_video(*app, true);
    EXPECT_TRUE(app->intro_videos.empty());
}

// An effect still sounding and the game's cue, on a mixer without a device.
void sounding(App& app, std::string cue) {
    app.audio = std::make_unique<Audio>();
    app.audio->handle = Mixer::make();
    auto effect = app.audio->handle->create_sink();
    ASSERT_TRUE(effect);
    app.audio->active.push_back(std::move(*effect));
    app.cue = std::make_unique<CueState>();
    app.cue->current = std::move(cue);
    auto sink = app.audio->handle->create_sink();
    ASSERT_TRUE(sink);
    app.cue->sink = std::move(*sink);
}

TEST(ViewModes, LeavingTheGameForTheMenusSilencesItsSoundsButNotTheMenuMusic) {
    test::AppWorld world;
    auto app = world.make("two_sides", true);
    sounding(*app, "mus_battle");
    app->pending_confirm = 1;
    answer_dialog(*app, true);
    EXPECT_FALSE(app->in_game);
    EXPECT_TRUE(app->audio->active.empty());
    EXPECT_FALSE(app->cue->sink);
    EXPECT_FALSE(app->cue->current);

    // The menu music goes on while its narration waits or is due; in the
    // cue's last stage the sounds stop all the same.
    sounding(*app, "mus_menu");
    for (const NarrationStage stage : {NarrationStage::Waiting, NarrationStage::Due}) {
        app->cue->stage = stage;
        stop_game_sounds(*app);
        EXPECT_EQ(app->audio->active.size(), 1U);
        EXPECT_TRUE(app->cue->sink);
    }
    app->cue->stage = NarrationStage::Done;
    stop_game_sounds(*app);
    EXPECT_TRUE(app->audio->active.empty());
    EXPECT_FALSE(app->cue->current);
}

TEST(ViewModes, AMissingTaskArchiveIsLookedUpOnce) {
    test::AppWorld world;
    auto app = world.make();
    EXPECT_NE(open_tasks_archive(*app), nullptr);
    test::WorldOptions options;
    options.media = false;
    test::AppWorld bare(options);
    auto without = bare.make();
    EXPECT_EQ(open_tasks_archive(*without), nullptr);
    std::filesystem::copy(world.data / "video", bare.data / "video",
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    EXPECT_EQ(open_tasks_archive(*without), nullptr);
}

} // namespace
} // namespace saltmarch
