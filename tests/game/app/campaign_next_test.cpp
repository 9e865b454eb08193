// Going on from a finished campaign mission: the outcome screen's "OK"
// builds the carry of a won mission and starts the next one with it, a
// defeat or the chapter's last mission goes back to the main menu; and the
// story's texts reach the message lines.

#include "game/app/app.hpp"
#include "game/app/frame.hpp"
#include "game/app/front_end_pointer.hpp"
#include "game/app/game_start.hpp"
#include "game/app/key_services.hpp"
#include "game/app/menu_pages.hpp"
#include "game/app/menus/menu_drawing.hpp"
#include "game/assets/game_data.hpp"
#include "game/scene/carry.hpp"
#include "game/scene/object.hpp"
#include "game/scene/scene.hpp"
#include "game/scene/script/story.hpp"
#include "game/ui/page_hit.hpp"
#include "tests/game/app/app_world.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

namespace saltmarch {
namespace {

void click(App& app, std::string_view label) {
    const ScreenPage page =
        build_page(app.front, app.game, app.win, app.game_data.get(), app.front.screen);
    for (const PageButton& button : page.buttons) {
        if (button.text != label) continue;
        const PictureSize size = button_size(button_sizes(*app.front.menus), button.style);
        const WindowPoint at{button.x + size.width / 2.0, button.y + size.height / 2.0};
        menu_press(app, at);
        menu_release(app, at);
        return;
    }
    ADD_FAILURE() << "no button " << label;
}

std::unique_ptr<App> finished(test::AppWorld& world, const std::string& mission, Outcome outcome) {
    auto app = world.make(mission, true);
    EXPECT_NE(app->front.menus, nullptr);
    app->game.scene->tick.outcome = outcome;
    app->front.screen =
        ScreenState{.screen = MenuScreen::Outcome,
                    .flag = static_cast<std::uint8_t>(outcome == Outcome::Victory ? 0 : 1)};
    return app;
}

const Object* argo_of(const Scene& scene) {
    for (const Object& o : scene.objects)
        if (o.ship && o.ship->argo && scene.is_human(o.owner)) return &o;
    return nullptr;
}

bool queued(const App& app, std::string_view film) {
    return std::ranges::any_of(app.media.intro_videos, [&](const std::filesystem::path& p) {
        return p.filename().string() == film;
    });
}

TEST(CampaignNext, AWonMissionsCarryStartsTheNextMissionsBriefing) {
    test::AppWorld world;
    auto app = finished(world, "miss004", Outcome::Victory);
    const Object* argo = argo_of(*app->game.scene);
    ASSERT_NE(argo, nullptr) << "the set-up gave the human side its Argo";
    app->game.scene->sides.stats.earlier = 40;
    const Carry expected = build_carry(*app->game.scene);
    ASSERT_FALSE(expected.objects.empty());

    click(*app, "OK");
    ASSERT_EQ(app->game.scene->mission.mission, "miss005");
    EXPECT_EQ(app->front.screen.screen, MenuScreen::Briefing);
    EXPECT_EQ(app->front.mission_pick, world.index_of("miss005"));
    ASSERT_TRUE(app->game.campaign_carry);
    EXPECT_EQ(*app->game.campaign_carry, expected) << "kept for the briefing's start report";
    EXPECT_EQ(app->game.scene->sides.stats.earlier, expected.score);
    EXPECT_TRUE(queued(*app, "MIS005.AVI"));
    // The Argo sails on, at the cell the carry gave it.
    const Object* carried = argo_of(*app->game.scene);
    ASSERT_NE(carried, nullptr);
    const auto sailing = std::ranges::find_if(
        expected.objects, [](const Carried& c) { return c.ship && c.ship->argo; });
    ASSERT_NE(sailing, expected.objects.end());
    EXPECT_EQ(position_cell(*carried), sailing->cell);
}

TEST(CampaignNext, ADefeatOrTheChaptersLastMissionGoesBackToTheMainMenu) {
    test::AppWorld world;
    {
        auto app = finished(world, "miss004", Outcome::Defeat);
        click(*app, "OK");
        EXPECT_EQ(app->front.screen.screen, MenuScreen::Main);
        EXPECT_EQ(app->game.scene->mission.mission, "miss004");
        EXPECT_FALSE(app->game.campaign_carry);
        EXPECT_TRUE(app->media.intro_videos.empty());
    }
    {
        // The campaign's last mission: no miss014, the chapter's closing
        // film follows.
        auto app = finished(world, "miss013", Outcome::Victory);
        click(*app, "OK");
        EXPECT_EQ(app->front.screen.screen, MenuScreen::Main);
        EXPECT_EQ(app->game.scene->mission.mission, "miss013");
        EXPECT_FALSE(app->game.campaign_carry);
        EXPECT_TRUE(queued(*app, "OUTRO0.AVI"));
    }
    {
        // The list's choice is not the scene's mission: nothing follows.
        auto app = finished(world, "miss004", Outcome::Victory);
        app->front.mission_pick = world.index_of("two_sides");
        click(*app, "OK");
        EXPECT_EQ(app->front.screen.screen, MenuScreen::Main);
        EXPECT_EQ(app->game.scene->mission.mission, "miss004");
        EXPECT_FALSE(app->game.campaign_carry);
        EXPECT_TRUE(app->media.intro_videos.empty());
    }
    {
        auto app = finished(world, "two_sides", Outcome::Victory);
        leave_outcome(*app);
        EXPECT_EQ(app->front.screen.screen, MenuScreen::Main);
        EXPECT_FALSE(app->game.campaign_carry);
        EXPECT_TRUE(app->media.intro_videos.empty());
    }
}

TEST(CampaignNext, TheNextEntryIsTheChosenNumberPlusOne) {
    struct Row {
        std::size_t pick;
        std::optional<std::size_t> next;
    };
    App app;
    app.front.missions = {"miss112",   "miss113", "miss1x3", "miss004",
                          "two_sides", "miss105", "miss106"};
    for (const Row row :
         {Row{0, 1}, Row{1, std::nullopt}, Row{2, std::nullopt}, Row{3, std::nullopt},
          Row{4, std::nullopt}, Row{5, 6}, Row{9, std::nullopt}}) {
        app.front.mission_pick = row.pick;
        EXPECT_EQ(next_campaign_entry(app.front), row.next) << row.pick;
    }
}

TEST(StoryTexts, AreShownFromTheExecutablesStringsAndEmptiedEachFrame) {
    test::AppWorld world;
    auto app = world.make("two_sides", false);
    app->game.awaiting_begin = false;
    app->game_data->strings[2103] = "The scroll is aboard";
    app->game_data->strings.erase(2120);
    app->game.scene->script.story_texts = {2103, 2120};
    world.advance_ms(16.7);
    ASSERT_TRUE(run_frame(*app));
    EXPECT_EQ(std::ranges::count(app->game.messages, std::string("The scroll is aboard")), 1);
    EXPECT_TRUE(app->game.scene->script.story_texts.empty());
    world.advance_ms(16.7);
    ASSERT_TRUE(run_frame(*app));
    EXPECT_EQ(std::ranges::count(app->game.messages, std::string("The scroll is aboard")), 1)
        << "shown once";
}

} // namespace
} // namespace saltmarch
