// The pointer and selection queries of the game screen on the application
// built on the synthetic world.

#include "game/app/app.hpp"
#include "game/app/camera.hpp"
#include "game/app/game_screen_draw.hpp"
#include "game/app/menus/menu_resources.hpp"
#include "game/app/pointer_queries.hpp"
#include "game/app/points.hpp"
#include "game/app/transition.hpp"
#include "game/render/screen_layout.hpp"
#include "game/scene/economy/site_rules.hpp"
#include "game/scene/object.hpp"
#include "game/scene/scene.hpp"
#include "game/ui/button_texts.hpp"
#include "game/ui/ui.hpp"
#include "tests/game/app/app_world.hpp"

#include <gtest/gtest.h>

#include <map>

namespace saltmarch {
namespace {

// The layout of the record's window as it is at the call.
ScreenLayout layout_of(const App& app) {
    // Computed anew at each call, so a test that changes the window size or hides the bar must
    // call again and not go on with an earlier layout.
    return current_layout(app.front, app.game, frame_size(app.win, app.start_options));
}

// Window pixels are divided by the zoom and cut to whole bar pixels. The bar ends on the right at
// 208 of them, but y has no lower limit here: 1500 gives 750 though the window is 1200 high.
TEST(PointerQueries, BarPointAtZoomTwoOnTheLeft) {
    test::AppWorld world;
    auto app = world.make();
    app->game.panels.bar_left = true;
    app->start_options.window_size = {.width = 1600, .height = 1200};
    // The cases hold just for a bar at the left edge and zoom 2, hence the two assertions.
    const ScreenLayout layout = layout_of(*app);
    ASSERT_EQ(layout.bar_x, 0);
    ASSERT_EQ(layout.zoom, 2);
    struct Case {
        float x, y;
        std::optional<Pixel> point;
    };
    // 415 / 2 = 207.5 falls in bar pixel 207, the last one; 416 / 2 = 208 is already outside.
    const Case cases[] = {
        {415, 10, Pixel{207, 5}},  {416, 10, std::nullopt}, {0, 0, Pixel{0, 0}},
        {10, 1500, Pixel{5, 750}}, {-1, 10, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bar_point(app->game, layout_of(*app), {c.x, c.y}), c.point) << c.x << "," << c.y;
    app->game.bar_hidden = true;
    EXPECT_EQ(bar_point(app->game, layout_of(*app), {10, 10}), std::nullopt);
}

TEST(PointerQueries, SelectionIdsKeepWhatStillExists) {
    test::AppWorld world;
    auto app = world.make();
    ASSERT_GE(app->game.scene->objects.size(), 3u);
    // Ids are taken down now because erasing an object later shifts the positions of those behind
    // it.
    const ObjectId a = app->game.scene->objects[0].id;
    const ObjectId b = app->game.scene->objects[1].id;
    const ObjectId c = app->game.scene->objects[2].id;
    app->game.selected = b;
    app->game.selection = {a, b, c};
    // The selected object comes first and is not removed from the rest, so b, which is also in the
    // list, appears twice.
    EXPECT_EQ(selection_ids(app->game), (std::vector<ObjectId>{b, a, b, c}));
    // The selected object sunk: only the ships that are still there.
    app->game.scene->objects.erase(app->game.scene->objects.begin() + 1);
    // With b gone from the scene both of its entries drop out, and the others keep their order.
    EXPECT_EQ(selection_ids(app->game), (std::vector<ObjectId>{a, c}));
    EXPECT_TRUE(not_in_selection(std::vector<ObjectId>{a, c}, b));
    EXPECT_FALSE(not_in_selection(std::vector<ObjectId>{a, c}, c));
}

// The frame's selection marks: an object leaves them (and starts fading)
// once it is no longer among the selection's ids, as when it was sunk.
TEST(PointerQueries, TheFrameDropsFromItsMarksWhatIsNoLongerSelected) {
    test::AppWorld world;
    auto app = world.make();
    ASSERT_GE(app->game.scene->objects.size(), 3u);
    const ObjectId a = app->game.scene->objects[0].id;
    const ObjectId b = app->game.scene->objects[1].id;
    const ObjectId c = app->game.scene->objects[2].id;
    app->win.now_ms = 1000;
    app->game.selected = a;
    app->game.selection = {b, c};
    note_selection_times(app->game, app->win.now_ms);
    // The selected object is marked along with the two in the list.
    EXPECT_EQ(app->game.selected_since.size(), 3u);
    EXPECT_TRUE(app->game.deselected_at.empty());
    app->win.now_ms = 1100;
    app->game.selection = {c};
    // The selected object sinks while it is still named.
    app->game.scene->objects.erase(app->game.scene->objects.begin());
    note_selection_times(app->game, app->win.now_ms);
    // c was selected throughout, so it keeps its first time of 1000 and is not stamped again at
    // 1100.
    EXPECT_EQ(app->game.selected_since, (std::map<ObjectId, std::uint64_t>{{c, 1000}}));
    // Both ways of leaving count alike: a has sunk while still named as selected, b was taken out
    // of the list.
    EXPECT_EQ(app->game.deselected_at, (std::map<ObjectId, std::uint64_t>{{a, 1100}, {b, 1100}}));
    // Selected again, it leaves the fading marks.
    app->game.selection = {c, b};
    app->win.now_ms = 1200;
    note_selection_times(app->game, app->win.now_ms);
    EXPECT_EQ(app->game.deselected_at, (std::map<ObjectId, std::uint64_t>{{a, 1100}}));
    // Selected again, b starts from the new time and not from its old 1000.
    EXPECT_EQ(app->game.selected_since.at(b), 1200u);
}

// A side's flag follows its shift key in play, and also on a screen whose menus are absent; a
// front-end screen with its menus keeps it down.
TEST(PointerQueries, ShiftKeys) {
    test::AppWorld world;
    auto app = world.make("two_sides", true);
    ASSERT_TRUE(app->front.menus);
    struct Case {
        const char* label;
        MenuScreen screen;
        bool menus;
        // Whether a press is expected to set the flag.
        bool held;
    };
    const Case cases[] = {
        {"in play", MenuScreen::None, true, true},
        {"a front-end screen with the menus", MenuScreen::Main, true, false},
        {"a screen without the menus shows nothing", MenuScreen::Main, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The menus are taken out and put straight back for cases that have them. For the third
        // case they wait in this local and return at the end of the round, so the application has
        // them again afterwards.
        auto menus = std::move(app->front.menus);
        if (c.menus) app->front.menus = std::move(menus);
        app->front.screen = {c.screen};
        app->win.shift_down = {};
        shift_key(app->game, app->win, app->front, app->media, 0, true);
        // A second press without a release must leave the flag as it was, not flip it.
        shift_key(app->game, app->win, app->front, app->media, 0, true);
        EXPECT_EQ(app->win.shift_down[0], c.held);
        EXPECT_FALSE(app->win.shift_down[1]);
        // The other side's key has a flag of its own, still clear until this press.
        shift_key(app->game, app->win, app->front, app->media, 1, true);
        EXPECT_EQ(app->win.shift_down[1], c.held);
        // Letting go clears the flag whatever the screen.
        shift_key(app->game, app->win, app->front, app->media, 0, false);
        EXPECT_FALSE(app->win.shift_down[0]);
        if (!app->front.menus && menus) app->front.menus = std::move(menus);
    }
    // A screen transition clears the side's flag.
    app->front.screen = {MenuScreen::None};
    // Both flags start set so that the press below can be seen to clear side 1 and leave side 0
    // alone.
    app->win.shift_down = {true, true};
    app->win.transition = std::make_unique<Transition>();
    shift_key(app->game, app->win, app->front, app->media, 1, true);
    EXPECT_EQ(app->win.shift_down, (std::array<bool, 2>{true, false}));
}

TEST(PointerQueries, CommandButtonsOnlyOnTheObjectPanel) {
    test::AppWorld world;
    auto app = world.make();
    app->game.panels.bar_left = true;
    app->start_options.window_size = {.width = 800, .height = 600};
    // At zoom 1 window pixels and bar pixels are the same, so the points below can be read as
    // places on the bar.
    ASSERT_EQ(layout_of(*app).zoom, 1);
    EXPECT_EQ(command_slot_at(app->game, layout_of(*app), {2, 403}), 0u);
    // Inside the bar, which is 208 wide, but on no command button.
    EXPECT_EQ(command_slot_at(app->game, layout_of(*app), {204, 556}), std::nullopt);
    app->game.panel_tab = PanelTab::File;
    EXPECT_EQ(command_slot_at(app->game, layout_of(*app), {2, 403}), std::nullopt);
    // Back to the object tab first, so that hiding the bar is the one reason for the empty answer
    // that follows.
    app->game.panel_tab = PanelTab::Object;
    app->game.bar_hidden = true;
    EXPECT_EQ(command_slot_at(app->game, layout_of(*app), {2, 403}), std::nullopt);
}

TEST(PointerQueries, NoLoadingPanelForAnEnemyOrWithoutAHumanSide) {
    test::AppWorld world;
    auto app = world.make();
    const Scene& scene = *app->game.scene;
    for (const Object& object : scene.objects) {
        // Objects without an owner and those of the human side are passed over; what remains
        // belongs to other sides.
        if (!object.owner || scene.is_human(object.owner)) continue;
        app->game.selected = object.id;
        EXPECT_FALSE(load_panel_of_selection(app->game)) << object.id;
    }
    // Now no object is passed over: with this state even the human side's own ships must give no
    // panel.
    app->game.scene->sides.human.state = 2;
    for (const Object& object : scene.objects) {
        app->game.selected = object.id;
        EXPECT_FALSE(load_panel_of_selection(app->game)) << object.id;
    }
}

TEST(PointerQueries, MapPointsOnTheViewAndTheOverview) {
    test::AppWorld world;
    auto app = world.make();
    app->start_options.window_size = {.width = 800, .height = 600};
    // A camera away from the corner, so that an answer which forgot to add it would be wrong.
    app->game.view.x = 640;
    app->game.view.y = 320;
    const ScreenLayout layout = layout_of(*app);
    const float zoom = camera_zoom(app->game.view, 600);
    const auto vx = static_cast<float>(layout.view_x);
    const auto vy = static_cast<float>(layout.view_y);
    // The distance from the view's corner is divided by the camera zoom and added to the camera's
    // place.
    EXPECT_EQ(map_point_at(app->game, layout_of(*app), {vx + 10, vy + 20}),
              (Point{640 + 10 / zoom, 320 + 20 / zoom}));
    // The view's right edge is exclusive: an offset equal to its width is already outside.
    EXPECT_EQ(
        map_point_at(app->game, layout_of(*app), {vx + static_cast<float>(layout.view_width), vy}),
        std::nullopt);
    ASSERT_GT(layout.overview_width, 0u);
    const Point box{static_cast<float>(layout.overview_x) + 4,
                    static_cast<float>(layout.overview_y) + 6};
    // Dividing by the scale and adding the origin gives overview pixels, and each stands for 8 map
    // units. At scale 1 and origin 0 the point (4, 6) would be map point (32, 48).
    const Point want{(4 / layout.overview_scale + static_cast<float>(layout.overview_origin.x)) * 8,
                     (6 / layout.overview_scale + static_cast<float>(layout.overview_origin.y)) *
                         8};
    // The overview lies outside the map view, so the plain query finds nothing there and just the
    // one that includes the overview reads it.
    EXPECT_EQ(map_point_at(app->game, layout_of(*app), box), std::nullopt);
    EXPECT_EQ(map_point_with_overview(app->game, layout_of(*app), box), want);
    // With the radar map shown beside a visible bar the box gives nothing.
    app->game.radar_shown = true;
    EXPECT_EQ(map_point_with_overview(app->game, layout_of(*app), box), std::nullopt);
    // Switched off again so that the radar is not what keeps an object from being found.
    app->game.radar_shown = false;
    // Nothing lies under a point off the map.
    EXPECT_EQ(object_under_point(app->game, app->win, layout_of(*app), box), std::nullopt);
}

// While the radar map is shown beside the bar, the map view's rectangle
// shows the overview enlarged: 8 × scale window pixels a cell, the map
// centred in whole cells and scrolled to the radar's origin.
TEST(PointerQueries, TheRadarMapReadsThePointOnItsEnlargedPicture) {
    test::AppWorld world;
    auto app = world.make();
    app->start_options.window_size = {.width = 800, .height = 600};
    // A view 592 wide leaves 208 of the 800 pixels for the bar.
    app->front.ui->view_hole = {0, 0, 592, 600};
    app->front.ui->lmap_hole = {8, 6, 192, 192};
    app->game.radar_shown = true;
    const ScreenLayout layout = layout_of(*app);
    // The lower limit keeps the cell size above zero, as the areas are divided by it below.
    const double cell = 8.0 * std::max(0.01, static_cast<double>(layout.overview_scale));
    // Finds where the map's drawing starts along one axis: the whole cells that fit, less those
    // the map fills, halved and rounded down. With an area of 592, cells of 8 and a map 40 cells
    // wide, 74 fit, 34 are spare and the map starts 17 cells in, at 136. A map larger than the
    // area has no spare cells and starts at the edge.
    const auto corner = [&](std::uint32_t start, std::uint32_t area, std::uint32_t cells) {
        const double n = std::floor(area / cell);
        return start + std::floor((n - std::min<double>(n, cells)) / 2.0) * cell;
    };
    const double left = corner(layout.view_x, layout.view_width, app->game.scene->width());
    const double top = corner(layout.view_y, layout.view_height, app->game.scene->height());
    // Needs a free strip to the left of the map, so that the case just left of it fails for being
    // off the map and not for being off the view.
    ASSERT_GT(left, layout.view_x) << "the map is narrower than the radar";
    const double across = app->game.scene->width();
    struct Case {
        Cell origin;
        // Radar cells from the map's drawn corner.
        double x, y;
        // Empty where the point is off the map. The far edge is exclusive: an eighth of a cell
        // before the map's width still reads, the width itself does not.
        std::optional<Point> want;
    };
    // The origin is added in whole cells: half a cell in, with origin (1, 2), is 1.5 cells across
    // and 2.5 down, or map point (96, 160).
    const Case cases[] = {
        {{0, 0}, 2.5, 1.5, Point{2.5F * 64, 1.5F * 64}},
        {{1, 2}, 0.5, 0.5, Point{1.5F * 64, 2.5F * 64}},
        // A negative origin counts as 0.
        {{-3, -1}, 0.5, 0.5, Point{0.5F * 64, 0.5F * 64}},
        {{0, 0}, -0.125, 0.5, std::nullopt},
        {{0, 0}, 0.5, -0.125, std::nullopt},
        {{0, 0}, across - 0.125, 0.5, Point{static_cast<float>((across - 0.125) * 64), 32}},
        {{0, 0}, across, 0.5, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        app->game.radar_origin = c.origin;
        const WindowPoint at{left + c.x * cell, top + c.y * cell};
        const auto query = map_point_at(app->game, layout_of(*app), window_point(at));
        // Stops here on a mismatch, so the values below are not read from an empty answer.
        ASSERT_EQ(query.has_value(), c.want.has_value());
        if (c.want) {
            EXPECT_NEAR(query->x, c.want->x, 0.01);
            EXPECT_NEAR(query->y, c.want->y, 0.01);
        }
    }
    // Off the map's part a drag corner still reads on the radar's transform.
    app->game.radar_origin = {0, 0};
    // One radar cell left of the map's corner is one map cell before it, so x is -64; the
    // unclamped query neither refuses it nor pulls it back to 0.
    const Point drag_corner =
        map_point_unclamped(app->game, layout_of(*app), window_point({left - cell, top}));
    EXPECT_NEAR(drag_corner.x, -64, 0.01);
    EXPECT_NEAR(drag_corner.y, 0, 0.01);
    // With the bar hidden the radar is not shown: the map view's transform.
    app->game.bar_hidden = true;
    // The layout is taken again after the bar is hidden, since the view's place and size may
    // differ from those used above.
    const ScreenLayout full = layout_of(*app);
    const WindowPoint at{full.view_x + 10.0, full.view_y + 4.0};
    const float z = camera_zoom(app->game.view, 600);
    // radar_shown is still true here; hiding the bar alone brings back the camera's transform.
    EXPECT_EQ(map_point_at(app->game, layout_of(*app), window_point(at)),
              (Point{app->game.view.x + 10 / z, app->game.view.y + 4 / z}));
    // Beyond the view a drag corner still reads on the view's transform.
    const Point beyond = map_point_unclamped(
        app->game, full, window_point({full.view_x - 10.0, full.view_y + full.view_height + 4.0}));
    EXPECT_FLOAT_EQ(beyond.x, app->game.view.x - 10 / z);
    // 4 pixels below the view's lower edge, divided by the zoom like a distance inside it.
    EXPECT_FLOAT_EQ(beyond.y, app->game.view.y + (static_cast<float>(full.view_height) + 4) / z);
}

// A preview needs both an armed build command and a selected building, so the two are supplied one
// after the other, with an empty answer expected until both are there.
TEST(PointerQueries, TheSitePreviewJudgesTheCellUnderThePointer) {
    test::AppWorld world;
    auto app = world.make();
    app->start_options.window_size = {.width = 800, .height = 600};
    app->game.bar_hidden = true;
    // The loop does not stop at a match, so with several such buildings the last one is taken.
    const Object* town = nullptr;
    for (const Object& object : app->game.scene->objects)
        if (building_type(object) == 50U && app->game.scene->is_human(object.owner)) town = &object;
    ASSERT_NE(town, nullptr);
    const ScreenLayout layout = layout_of(*app);
    const float z = camera_zoom(app->game.view, 600);
    // The window point over the middle of a cell, the camera first placed so
    // that the cell lies in the middle of the map view, however small the
    // world's frame makes it.
    const auto over = [&](std::int32_t x, std::int32_t y) {
        // Moves the camera as well as giving a point, so each call changes the view for the
        // queries after it. The point is worked out from the camera as stored in float, not taken
        // as the exact middle, so that both carry the same rounding.
        const double cx = layout.view_x + layout.view_width / 2.0;
        const double cy = layout.view_y + layout.view_height / 2.0;
        app->game.view.x = static_cast<float>(x * 64.0 + 32.0 - (cx - layout.view_x) / z);
        app->game.view.y = static_cast<float>(y * 64.0 + 32.0 - (cy - layout.view_y) / z);
        return WindowPoint{layout.view_x + ((x * 64.0 + 32.0) - app->game.view.x) * z,
                           layout.view_y + ((y * 64.0 + 32.0) - app->game.view.y) * z};
    };
    EXPECT_EQ(build_site_preview(app->game, layout_of(*app), over(5, 3)), std::nullopt)
        << "no command";
    app->game.pending_command = PanelCode::BuildWorkshop;
    EXPECT_EQ(build_site_preview(app->game, layout_of(*app), over(5, 3)), std::nullopt)
        << "nothing selected";
    app->game.selected = town->id;
    struct Case {
        std::int32_t x, y;
    };
    for (const Case c : {Case{5, 3}, Case{0, 0}, Case{6, 5}}) {
        const auto site = build_site_preview(app->game, layout_of(*app), over(c.x, c.y));
        // A cell where building is refused still has a preview; it is marked as not allowed.
        ASSERT_TRUE(site) << c.x << "," << c.y;
        EXPECT_EQ(site->cell, (Cell{c.x, c.y}));
        // The kind that BuildWorkshop stands for, the same one passed to the site check below.
        EXPECT_EQ(site->kind, 55u);
        // The site rule itself is asked, so the preview must agree with it whatever the ground is
        // like. A refusal comes back empty and must show as variant 0.
        const SiteVerdict verdict = check_found_site(*app->game.scene, town->id, 55, c.x, c.y);
        EXPECT_EQ(site->allowed, verdict.has_value());
        EXPECT_EQ(site->variant, verdict.value_or(0));
    }
    // The open sea is no site.
    EXPECT_FALSE(build_site_preview(app->game, layout_of(*app), over(0, 0))->allowed);
    // The town stays selected, so the command alone is what leaves the preview empty.
    app->game.pending_command = PanelCode::FortRepair;
    EXPECT_EQ(build_site_preview(app->game, layout_of(*app), over(5, 3)), std::nullopt)
        << "not a build command";
    // With the bar hidden there is no load panel to point at.
    EXPECT_EQ(load_panel_hover(app->game, layout_of(*app), over(5, 3)), std::nullopt);
}

} // namespace
} // namespace saltmarch
