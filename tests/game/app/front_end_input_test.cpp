// The front-end screens played through the window's own events on the null
// twins: keys pressed and released, the pointer moved and clicked, text
// typed, with a frame run between the steps as the event loop runs them.

#include "game/app/app.hpp"
#include "game/app/frame.hpp"
#include "game/app/front_end_input.hpp"
#include "game/app/front_end_lists.hpp"
#include "game/app/front_end_pointer.hpp"
#include "game/app/menu_actions.hpp"
#include "game/app/menu_pages.hpp"
#include "game/app/menus/menu_drawing.hpp"
#include "game/app/menus/menu_resources.hpp"
#include "game/app/mission_preview.hpp"
#include "game/app/window_keys.hpp"
#include "game/app/window_pointer.hpp"
#include "game/assets/image.hpp"
#include "game/scene/scene.hpp"
#include "game/ui/hotkeys.hpp"
#include "game/ui/page_hit.hpp"
#include "tests/game/app/app_world.hpp"
#include "tests/game/app/menus/world_menus.hpp"
#include "tests/support/png_writer.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/tools.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

namespace saltmarch {
namespace {

using window_events::Key;

std::uint32_t window_key(std::string_view code) {
    const auto row = std::ranges::find(key_names, code, &KeyName::code);
    EXPECT_NE(row, key_names.end()) << code;
    return row == key_names.end() ? 0 : row->window_key;
}

// An application on the synthetic world at its main menu, played by events.
struct Session {
    test::AppWorld world;
    std::unique_ptr<App> app = world.make("two_sides", true);

    Session() {
        EXPECT_NE(app->front.menus, nullptr);
        app->media.intro_videos.clear();
        app->front.screen = ScreenState{};
        frame();
    }
    void frame(double ms = 16) {
        world.advance_ms(ms);
        ASSERT_TRUE(run_frame(*app));
    }
    void down(std::string_view code, std::optional<std::string> text = {}) {
        if (code == "AltLeft") modifiers_changed(app->win, app->win.modifiers | 0x100);
        key_event(*app, Key{code, window_key(code), std::move(text), true, false});
    }
    void up(std::string_view code) {
        key_event(*app, Key{code, window_key(code), std::nullopt, false, false});
        if (code == "AltLeft") modifiers_changed(app->win, app->win.modifiers & ~0x100U);
    }
    // A key pressed and released with a frame after each.
    // A frame more after the release: a screen it changed to has its keys.
    void tap(std::string_view code, std::optional<std::string> text = {}) {
        down(code, std::move(text));
        frame();
        up(code);
        frame();
        frame();
    }
    void alt(std::string_view code) {
        down("AltLeft");
        down(code);
        frame();
        up(code);
        up("AltLeft");
        frame();
        frame();
    }
    void type(std::string_view text) {
        for (const char c : text) {
            down("KeyA", std::string(1, c));
            up("KeyA");
        }
        frame();
    }
    // The menu point in window pixels, the window being the record's size.
    WindowPoint window_point(WindowPoint menu) const {
        const double w = app->win.window_px.width, h = app->win.window_px.height;
        const double s = std::min(w / 800.0, h / 600.0);
        return {menu.x * s + (w - 800.0 * s) / 2.0, menu.y * s + (h - 600.0 * s) / 2.0};
    }
    void press(WindowPoint menu) {
        pointer_moved(*app, window_point(menu));
        button_event(*app, MouseButton::Left, true);
    }
    void release(WindowPoint menu) {
        pointer_moved(*app, window_point(menu));
        button_event(*app, MouseButton::Left, false);
    }
    void click(WindowPoint menu) {
        press(menu);
        frame();
        release(menu);
        frame();
        frame();
    }
    WindowPoint button(std::string_view label) const {
        const ScreenPage page =
            build_page(app->front, app->game, app->win, app->game_data.get(), app->front.screen);
        for (const PageButton& b : page.buttons) {
            if (b.text != label) continue;
            const PictureSize size = button_size(button_sizes(*app->front.menus), b.style);
            return {b.x + size.width / 2.0, b.y + size.height / 2.0};
        }
        ADD_FAILURE() << "no button " << label;
        return {};
    }
    void click(std::string_view label) { click(button(label)); }
    MenuScreen screen() const { return app->front.screen.screen; }
};

TEST(FrontEndInput, AltLRunsLoadGameOnceOnTheRelease) {
    Session s;
    s.down("AltLeft");
    s.down("KeyL");
    s.frame();
    s.frame();
    EXPECT_EQ(s.screen(), MenuScreen::Main);
    EXPECT_TRUE(s.app->front.pressed_button);
    s.up("KeyL");
    s.frame();
    EXPECT_EQ(s.screen(), MenuScreen::SavedGames);
    EXPECT_EQ(s.app->front.screen.flag, 0);
    EXPECT_FALSE(s.app->front.pressed_button);
    // Cancel by Escape, once the load screen has its keys.
    s.up("AltLeft");
    s.frame();
    s.tap("Escape");
    EXPECT_EQ(s.screen(), MenuScreen::Main);
}

TEST(FrontEndInput, StartScenarioShowsTheFirstCampaignBriefingAndEnterStartsTheGame) {
    Session s;
    const WindowPoint start = s.button("Start scenario");
    s.press(start);
    s.release(start);
    ASSERT_EQ(s.screen(), MenuScreen::Briefing);
    // The campaign's opening film comes first; Escape skips it.
    ASSERT_EQ(s.app->media.intro_videos.size(), 1U);
    EXPECT_EQ(s.app->media.intro_videos.front().filename(), "mis000.avi");
    s.frame();
    // The world's first campaign mission, with its briefing.
    EXPECT_EQ(s.app->front.missions[s.app->front.mission_pick], "miss000");
    EXPECT_EQ(s.app->game.scene->mission.mission, "miss000");
    ASSERT_FALSE(s.app->game.scene->mission.description_paragraphs.empty());
    EXPECT_NE(s.app->game.scene->mission.description_paragraphs.front().find("The first voyage"),
              std::string::npos);
    // The player's name from the settings is taken over for the run.
    EXPECT_TRUE(s.app->front.name_field_set);
    s.tap("Escape");
    EXPECT_FALSE(s.app->media.playing_video);
    EXPECT_EQ(s.screen(), MenuScreen::Briefing);
    s.tap("Enter");
    EXPECT_TRUE(s.app->front.screen.game());
    EXPECT_TRUE(s.app->game.in_game);
}

TEST(FrontEndInput, TheCustomListStartsItsMissionWithTheSeatsSetUp) {
    Session s;
    s.alt("KeyC");
    ASSERT_EQ(s.screen(), MenuScreen::MissionList);
    ASSERT_EQ(s.app->front.screen.selection, 0U);
    // The preview comes 200 ms after the row was chosen, with the seats.
    s.frame(100);
    EXPECT_FALSE(s.app->front.preview);
    s.frame(120);
    ASSERT_TRUE(s.app->front.preview);
    EXPECT_EQ(s.app->front.missions[s.app->front.preview->mission], "battle01");
    ASSERT_NE(s.app->front.preview->picture, nullptr);
    EXPECT_EQ(s.app->front.preview->picture->width, s.app->front.preview->map_width * 8);
    // Three seats of four descriptors: the barbarian one is never a seat.
    ASSERT_EQ(s.app->front.seats.size(), 3U);
    EXPECT_EQ((std::pair{s.app->front.seats[2].nation, s.app->front.seats[2].player}),
              (std::pair{2U, 0U}));
    // The header names no seat as the Human one: all are computers.
    for (const SetupSeat& seat : s.app->front.seats)
        EXPECT_EQ(seat.kind, 3);

    // The first seat's kind opens the list below its row; picking Human on
    // it takes the typed name.
    s.app->front.name_field = "Ada";
    const WindowPoint kind{285, 259};
    s.click(kind);
    ASSERT_TRUE(s.app->front.dropdown);
    EXPECT_EQ(s.app->front.dropdown->top, 258.0F);
    EXPECT_EQ(s.app->front.dropdown->choices, (std::vector<std::uint8_t>{0, 2, 3, 4, 5}));
    const auto row = [](int i) { return WindowPoint{260, 258 + 12 + 21 * i + 10.0}; };
    // Pressed on one row, released on another: nothing is picked.
    s.press(row(1));
    s.release(row(2));
    ASSERT_TRUE(s.app->front.dropdown);
    EXPECT_EQ(s.app->front.seats[0].kind, 3);
    s.click(row(1));
    EXPECT_FALSE(s.app->front.dropdown);
    EXPECT_EQ(s.app->front.seats[0].kind, 2);
    EXPECT_EQ(s.app->front.seats[0].name, "Ada");
    // The second seat by the keyboard: down four times to AI Strong.
    s.click(WindowPoint{285, 259 + 27});
    ASSERT_TRUE(s.app->front.dropdown);
    for (int i = 0; i < 4; ++i)
        s.tap("ArrowDown");
    EXPECT_EQ(s.app->front.dropdown->highlighted, 4U);
    s.tap("Enter");
    EXPECT_FALSE(s.app->front.dropdown);
    EXPECT_EQ(s.app->front.seats[1].kind, 5);

    s.alt("KeyS");
    ASSERT_TRUE(s.app->front.screen.game());
    const Scene& scene = *s.app->game.scene;
    EXPECT_EQ(scene.mission.mission, "battle01");
    EXPECT_TRUE(scene.has_human());
    EXPECT_EQ(scene.human_side(),
              (Side{s.app->front.seats[0].nation, s.app->front.seats[0].player}));
    ASSERT_TRUE(scene.computer.computers);
    EXPECT_EQ(scene.computer.computers->levels,
              (std::vector<std::pair<Side, std::uint64_t>>{
                  {Side{s.app->front.seats[1].nation, s.app->front.seats[1].player}, 2},
                  {Side{s.app->front.seats[2].nation, s.app->front.seats[2].player}, 0}}));
}

// The world's custom mission: listed after battle01 under its title, its
// header's Human seat taken by the player and the other two seats computers.
TEST(FrontEndInput, TheWorldsCustomMissionIsListedWithItsFixedHumanSeat) {
    Session s;
    s.alt("KeyC");
    ASSERT_EQ(s.screen(), MenuScreen::MissionList);
    const std::vector<std::size_t> rows = mission_list(s.app->front, 1);
    ASSERT_EQ(rows.size(), 2U);
    EXPECT_EQ(s.app->front.missions[rows[0]], "battle01");
    EXPECT_EQ(s.app->front.missions[rows[1]], "single01");
    EXPECT_EQ(s.app->front.mission_titles.at(rows[1]), "A lone voyage");
    select_row(s.app->front, s.app->game, s.app->win, s.app->front.screen, 1);
    s.frame(250);
    ASSERT_TRUE(s.app->front.preview);
    EXPECT_EQ(s.app->front.missions[s.app->front.preview->mission], "single01");
    EXPECT_EQ(s.app->front.mission_header, (std::array<std::uint32_t, 3>{1, 0, 4}));
    ASSERT_EQ(s.app->front.seats.size(), 3U);
    EXPECT_EQ(s.app->front.seats[0].kind, 2);
    EXPECT_EQ(s.app->front.seats[1].kind, 3);
    EXPECT_EQ(s.app->front.seats[2].kind, 3);
}

// The preview's markers of single01: its object list read into the preview,
// each marked object's frame of the marker sheet drawn at an eighth of its
// map point, its key colour left out.
TEST(FrontEndInput, ThePreviewMarksTheSeatsObjects) {
    Session s;
    s.alt("KeyC");
    const std::vector<std::size_t> rows = mission_list(s.app->front, 1);
    ASSERT_EQ(rows.size(), 2U);
    select_row(s.app->front, s.app->game, s.app->win, s.app->front.screen, 1);
    s.frame(250);
    ASSERT_TRUE(s.app->front.preview);
    const MissionPreview& preview = *s.app->front.preview;
    ASSERT_EQ(preview.objects.size(), 5U);
    EXPECT_EQ(preview.objects[0], (PreviewObject{.class_id = 200,
                                                 .key = 0xFFFFFFFF,
                                                 .x = 3 * 64 + 32,
                                                 .y = 2 * 64 + 32,
                                                 .nation = 1,
                                                 .player = 0,
                                                 .type = 1,
                                                 .size = 4,
                                                 .visible = true}));
    EXPECT_EQ(preview.objects[1].key, 1U);
    ASSERT_TRUE(s.app->game.panels.map_tick);
    ASSERT_TRUE(preview.overlay);
    const Image& picture = *preview.picture;
    const Image& overlay = *preview.overlay;
    ASSERT_EQ(overlay.width, picture.width);
    ASSERT_EQ(overlay.height, picture.height);
    // Whether the object's marker of `side` pixels, frame `frame`, covers the
    // overlay with its key colour left out; else the picture shows there.
    const auto check = [&](const Image& shown, const PreviewObject& o, std::uint32_t side,
                           bool marked) {
        const std::uint32_t frame = o.nation == 4 ? 16 : o.nation * 4 + o.player;
        for (std::uint32_t y = 0; y < side; ++y) {
            for (std::uint32_t x = 0; x < side; ++x) {
                const std::size_t at = (o.y / 8 + y) * shown.width + o.x / 8 + x;
                const std::uint8_t index = test::marker_index(side, frame, x, y);
                const bool drawn = marked && index != o.key;
                EXPECT_EQ(shown.pixels[at],
                          drawn ? std::optional{preview.palette[index]} : picture.pixels[at])
                    << o.x << "," << o.y << " at " << x << "," << y;
            }
        }
    };
    // The Human seat is fixed at the Greek side: only its objects are marked.
    check(overlay, preview.objects[0], 16, true);
    check(overlay, preview.objects[1], 8, true);
    check(overlay, preview.objects[2], 16, false);
    check(overlay, preview.objects[3], 8, false);
    check(overlay, preview.objects[4], 8, false);
    // Off the custom screen no seat takes part: every shown marked object.
    s.app->front.screen.flag = 0;
    build_preview_overlay(s.app->front, s.app->game, s.app->game_data.get());
    ASSERT_TRUE(s.app->front.preview->overlay);
    check(*s.app->front.preview->overlay, preview.objects[2], 16, true);
    check(*s.app->front.preview->overlay, preview.objects[3], 8, false);
    check(*s.app->front.preview->overlay, preview.objects[4], 8, false);
    // The markers' switch drops the overlay at once.
    s.app->game.panels.map_tick = false;
    build_preview_overlay(s.app->front, s.app->game, s.app->game_data.get());
    EXPECT_FALSE(s.app->front.preview->overlay);
}

std::string json_colours(const auto& colours) {
    std::string out = "[";
    for (const auto& c : colours)
        out += fmt::format("{}[{},{},{}]", out.size() > 1 ? "," : "", (c >> 16) & 0xFF,
                           (c >> 8) & 0xFF, c & 0xFF);
    return out + "]";
}

std::array<std::uint32_t, 256> packed(auto colour_of) {
    std::array<std::uint32_t, 256> out{};
    for (std::size_t i = 0; i < out.size(); ++i) {
        const Rgb c = colour_of(static_cast<std::uint8_t>(i));
        out[i] = std::uint32_t{c.red} << 16 | std::uint32_t{c.green} << 8 | c.blue;
    }
    return out;
}

std::vector<std::uint32_t> opaque_pixels(const Image& image) {
    std::vector<std::uint32_t> out;
    for (const auto& pixel : image.pixels)
        out.push_back(pixel.value_or(0));
    return out;
}

// The same markers of single01 against numpy and Pillow: the extractor's
// export of the marker sheets composited over the unmarked picture in the
// colours of the menu background nearest the game's, compared with the
// overlay pixel for pixel and with the preview box of drawn frames.
TEST(FrontEndInput, ThePreviewMarkersMatchANumpyComposite) {
    const bool tools =
        test::run_command("/usr/bin/python3 -c 'import PIL, numpy' 2>/dev/null") == 0;
    SALTMARCH_NEED_ORACLE(tools, "python3-pil python3-numpy");
    Session s;
    s.alt("KeyC");
    select_row(s.app->front, s.app->game, s.app->win, s.app->front.screen, 1);
    s.frame(250);
    ASSERT_TRUE(s.app->front.preview && s.app->front.preview->overlay &&
                s.app->front.preview->picture);
    ASSERT_EQ(s.app->front.missions[s.app->front.preview->mission], "single01");
    test::TempDir files;
    const auto write = [&](const std::string& name, std::uint32_t w, std::uint32_t h,
                           std::span<const std::uint32_t> pixels) {
        ASSERT_TRUE(test::write_png(files / name, w, h, pixels));
    };
    const Image& picture = *s.app->front.preview->picture;
    write("picture.png", picture.width, picture.height, opaque_pixels(picture));
    const Image& custom = *s.app->front.preview->overlay;
    write("custom.png", custom.width, custom.height, opaque_pixels(custom));
    const ScreenPage page = build_page(s.app->front, s.app->game, s.app->win,
                                       s.app->game_data.get(), s.app->front.screen);
    ASSERT_TRUE(page.map_preview);
    const MapPreview& box = *page.map_preview;
    std::string frames;
    for (const std::uint32_t scale : {1U, 2U}) {
        Canvas canvas = make_canvas(800 * scale, 600 * scale);
        draw_menu(*s.app->front.menus, canvas, page, std::nullopt, std::nullopt);
        const std::string name = fmt::format("frame_{}.png", scale);
        write(name, canvas.width, canvas.height, canvas.pixels);
        frames += fmt::format(R"({}{{"png":"{}","scale":{},"box":[{},{},{},{}],)"
                              R"("source":[{},{}],"overlay":"custom"}})",
                              frames.empty() ? "" : ",", name, scale, box.x, box.y, box.width,
                              box.height, box.source_x, box.source_y);
    }
    // Off the custom screen no seat takes part.
    s.app->front.screen.flag = 0;
    build_preview_overlay(s.app->front, s.app->game, s.app->game_data.get());
    ASSERT_TRUE(s.app->front.preview->overlay);
    const Image& other = *s.app->front.preview->overlay;
    write("other.png", other.width, other.height, opaque_pixels(other));

    std::string objects;
    const auto missions = test::front_end_missions();
    for (const test::ListedObjectSpec& o : missions.at("single01").listed)
        objects += fmt::format(
            R"({}{{"key":{},"x":{},"y":{},"nation":{},"player":{},"type":{},"size":{},)"
            R"("visible":{}}})",
            objects.empty() ? "" : ",", std::uint32_t{o.word_28} << 16 | o.word_30, o.word_38,
            o.word_40, o.word_42, o.word_44, o.word_46, o.word_48, o.flag != 0);
    std::string seats;
    for (const SetupSeat& seat : s.app->front.seats)
        seats += fmt::format("{}[{},{},{}]", seats.empty() ? "" : ",", seat.nation, seat.player,
                             seat.kind);
    // A menu palette of four levels a channel in a shuffled order against
    // game colours on the levels and half-way between them: a game colour
    // half-way is as near to two or more menu colours.
    std::array<std::uint32_t, 256> tie_menu{}, tie_game{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        const std::uint32_t grid = i * 29 % 64;
        tie_menu[i] = ((grid & 3) * 64) << 16 | ((grid >> 2 & 3) * 64) << 8 | (grid >> 4) * 64;
        tie_game[i] = ((i & 7) * 32) << 16 | ((i >> 3 & 7) * 32) << 8 | (i >> 6) * 32;
    }
    const auto game = packed(test::world_colour);
    const auto menu = packed([](std::uint8_t i) { return test::menu_colour(1, i); });
    std::ofstream(files / "case.json") << fmt::format(
        R"({{"game":{},"menu":{},"sheet":{},"objects":[{}],"header":[{},{},{}],"seats":[{}],)"
        R"("picture":"picture.png","overlays":[{{"name":"custom","png":"custom.png",)"
        R"("seats":true,"marked":2}},{{"name":"other","png":"other.png","seats":false,)"
        R"("marked":3}}],"frames":[{}],"ties":{{"game":{},"menu":{},"mapped":{}}}}})",
        json_colours(game), json_colours(menu), json_colours(game), objects,
        s.app->front.mission_header[0], s.app->front.mission_header[1],
        s.app->front.mission_header[2], seats, frames, json_colours(tie_game),
        json_colours(tie_menu), json_colours(menu_mapped_colours(tie_game, tie_menu)));

    test::TempDir entries;
    const std::string archive = (s.world.data / "controlm.dkx").string();
    ASSERT_EQ(test::run_command(fmt::format("'{}' dump '{}' '{}' --palette '{}:0M_BKGND_01' "
                                            "--filter LMAP >/dev/null",
                                            SALTMARCH_EXTRACT_PROGRAM, archive,
                                            entries.path().string(), archive)),
              0);
    EXPECT_EQ(test::run_command(fmt::format(
                  "/usr/bin/python3 '{}/tests/game/app/data/preview_markers.py' '{}' '{}'",
                  SALTMARCH_SOURCE_DIR, files.path().string(), entries.path().string())),
              0);
}

TEST(FrontEndInput, WithoutAHumanSeatTheCustomGameIsWatched) {
    Session s;
    s.alt("KeyC");
    s.frame(250);
    ASSERT_EQ(s.app->front.seats.size(), 3U);
    s.click("Start");
    ASSERT_TRUE(s.app->front.screen.game());
    EXPECT_FALSE(s.app->game.scene->has_human());
}

TEST(FrontEndInput, ADropDownKeyStepsAtOnceAfter500MsThenEvery50) {
    Session s;
    s.app->front.screen = ScreenState{.screen = MenuScreen::MissionList, .flag = 1};
    s.app->front.seats.assign(11, SetupSeat{.kind = 3});
    s.app->front.mission_header = {0, 0, 0};
    s.frame();
    open_dropdown(s.app->front, s.app->win, 10);
    ASSERT_TRUE(s.app->front.dropdown);
    // The last row opens upwards.
    EXPECT_EQ(s.app->front.dropdown->top, 258.0F + 270.0F - 131.0F);
    s.down("ArrowDown");
    s.frame();
    EXPECT_EQ(s.app->front.dropdown->highlighted, 1U);
    s.frame(490);
    EXPECT_EQ(s.app->front.dropdown->highlighted, 1U);
    s.frame(20);
    EXPECT_EQ(s.app->front.dropdown->highlighted, 2U);
    s.frame(50);
    EXPECT_EQ(s.app->front.dropdown->highlighted, 3U);
    s.frame(50);
    EXPECT_EQ(s.app->front.dropdown->highlighted, 4U);
    s.frame(50);
    EXPECT_EQ(s.app->front.dropdown->highlighted, 4U); // the last row
    s.up("ArrowDown");
    // Escape closes the list and leaves the screen's own Escape alone.
    s.tap("Escape");
    EXPECT_FALSE(s.app->front.dropdown);
    EXPECT_EQ(s.screen(), MenuScreen::MissionList);
    s.tap("Escape");
    EXPECT_EQ(s.screen(), MenuScreen::Main);
}

TEST(FrontEndInput, PickingHumanMovesTheHumanSeatAndAFixedHumanSeatHasNoList) {
    App app;
    app.front.menus = std::make_unique<Menus>(test::world_menus());
    app.front.name_field = "Ada";
    app.front.seats = {{.name = "Bo", .nation = 1, .player = 0, .kind = 2},
                       {.name = {}, .nation = 3, .player = 0, .kind = 3}};
    app.front.mission_header = {1, 1, 0};
    open_dropdown(app.front, app.win, 1);
    ASSERT_TRUE(app.front.dropdown);
    pick_choice(app.front, app.game, app.win, app.game_data.get(), 1);
    EXPECT_FALSE(app.front.dropdown);
    EXPECT_EQ(app.front.seats[0], (SetupSeat{.name = {}, .nation = 1, .player = 0, .kind = 3}));
    EXPECT_EQ(app.front.seats[1], (SetupSeat{.name = "Ada", .nation = 3, .player = 0, .kind = 2}));
    // A header that fixes the Human seat: the computers choose among their
    // levels, the Human seat has no list.
    app.front.mission_header = {1, 0, 12};
    open_dropdown(app.front, app.win, 0);
    ASSERT_TRUE(app.front.dropdown);
    EXPECT_EQ(app.front.dropdown->choices, (std::vector<std::uint8_t>{3, 4, 5}));
    close_dropdown(app.front, app.win);
    open_dropdown(app.front, app.win, 1);
    EXPECT_FALSE(app.front.dropdown);
    EXPECT_TRUE(app.front.controls.controls.empty());
}

// Saved games of the two campaign missions, labelled in list order.
void add_saves(App& app, std::size_t count) {
    app.front.saved_games.clear();
    for (std::size_t i = 0; i < count; ++i)
        app.front.saved_games.push_back({"/nowhere/" + std::to_string(i),
                                         i % 2 == 0 ? "miss004" : "miss005",
                                         "save " + std::to_string(i)});
    app.front.saved_games.push_back({"/nowhere/b", "battle01", "battle"});
}

TEST(FrontEndInput, TheLoadScreensRowsAndTheirMissions) {
    Session s;
    add_saves(*s.app, 2);
    s.app->front.start_reports = {{"/nowhere/r", "report", 4}, {"/nowhere/q", "far", 77}};
    const std::size_t miss004 = s.world.index_of("miss004");
    const std::size_t miss005 = s.world.index_of("miss005");
    EXPECT_EQ(load_rows(s.app->front, 0),
              (std::vector<LoadRow>{{false, 0, "save 0"}, {false, 1, "save 1"}}));
    EXPECT_EQ(load_rows(s.app->front, 1), (std::vector<LoadRow>{{false, 2, "battle"}}));
    EXPECT_EQ(load_rows(s.app->front, 2),
              (std::vector<LoadRow>{{true, 0, "report"}, {true, 1, "far"}}));
    EXPECT_EQ(entry_mission(s.app->front, {false, 1, ""}), miss005);
    EXPECT_EQ(entry_mission(s.app->front, {true, 0, ""}), miss004);
    EXPECT_EQ(entry_mission(s.app->front, {true, 1, ""}), std::nullopt);
    EXPECT_EQ(entry_mission(s.app->front, {false, 9, ""}), std::nullopt);
}

TEST(FrontEndInput, RowsChosenFasterThan200MsLoadOnlyTheLastPreview) {
    Session s;
    add_saves(*s.app, 2);
    s.app->front.screen = ScreenState{.screen = MenuScreen::SavedGames, .flag = 0};
    s.frame();
    const WindowPoint first{100, 248 + 13}, second{100, 248 + 27 + 13};
    s.click(first);
    EXPECT_EQ(s.app->front.screen.selection, 0U);
    s.frame(100);
    s.click(second);
    EXPECT_EQ(s.app->front.screen.selection, 1U);
    s.frame(150);
    EXPECT_FALSE(s.app->front.preview);
    s.frame(60);
    ASSERT_TRUE(s.app->front.preview);
    EXPECT_EQ(s.app->front.preview->mission, s.world.index_of("miss005"));
    // The row of the mission shown asks for nothing more.
    s.click(second);
    EXPECT_FALSE(s.app->front.preview_request);
}

TEST(FrontEndInput, HoldingTheMainListsDownArrowStepsEvery75Ms) {
    Session s;
    add_saves(*s.app, 16);
    s.app->front.screen = ScreenState{.screen = MenuScreen::SavedGames, .flag = 0};
    s.frame();
    const WindowPoint arrow{767 + 11, 500 + 11};
    s.press(arrow);
    EXPECT_EQ(s.app->front.menu_scroll, 1U);
    s.frame(480);
    EXPECT_EQ(s.app->front.menu_scroll, 1U);
    s.frame(30);
    EXPECT_EQ(s.app->front.menu_scroll, 2U);
    s.frame(60);
    EXPECT_EQ(s.app->front.menu_scroll, 2U);
    s.frame(20);
    EXPECT_EQ(s.app->front.menu_scroll, 3U);
    // Off the arrow the steps stop; the selection never moved.
    pointer_moved(*s.app, s.window_point({400, 300}));
    s.frame(200);
    EXPECT_EQ(s.app->front.menu_scroll, 3U);
    EXPECT_EQ(s.app->front.screen.selection, std::nullopt);
    s.release({400, 300});
    EXPECT_EQ(s.app->front.held_arrow.kind, 255);
    // The wheel: 120 pixels scroll two rows back, two 30-pixel turns one.
    wheel_pixels(*s.app, 120);
    EXPECT_EQ(s.app->front.menu_scroll, 1U);
    wheel_pixels(*s.app, 30);
    wheel_pixels(*s.app, 30);
    EXPECT_EQ(s.app->front.menu_scroll, 0U);
}

TEST(FrontEndInput, TheLoadTabsSwitchTheListWithoutARow) {
    Session s;
    add_saves(*s.app, 2);
    s.app->front.screen = ScreenState{.screen = MenuScreen::SavedGames, .flag = 0, .selection = 1};
    s.app->front.menu_scroll = 3;
    s.frame();
    s.click(WindowPoint{452 + 60, 528 + 14});
    EXPECT_EQ(s.app->front.screen, (ScreenState{MenuScreen::SavedGames, 1, std::nullopt}));
    EXPECT_EQ(s.app->front.menu_scroll, 0U);
}

TEST(FrontEndInput, TheConnectNameIsTypedEditedAndLeftWithEscape) {
    Session s;
    s.alt("KeyM");
    ASSERT_EQ(s.screen(), MenuScreen::Connection);
    ASSERT_TRUE(s.app->front.name_editing);
    s.app->front.name_field.clear();
    s.type("abcdef");
    EXPECT_EQ(s.app->front.name_field, "abcdef");
    // Home, three to the right, Backspace: the third letter goes.
    s.tap("Home");
    for (int i = 0; i < 3; ++i)
        s.tap("ArrowRight");
    s.tap("Backspace");
    EXPECT_EQ(s.app->front.name_field, "abdef");
    EXPECT_EQ(s.app->front.name_field_state.first + s.app->front.name_field_state.cursor, 2U);
    // Delete at the end does nothing; End then Left stands before the last.
    s.tap("End");
    s.tap("Delete");
    EXPECT_EQ(s.app->front.name_field, "abdef");
    s.tap("ArrowLeft");
    EXPECT_EQ(s.app->front.name_field_state.first + s.app->front.name_field_state.cursor, 4U);
    // The first Escape ends the typing, the second cancels.
    s.tap("Escape");
    EXPECT_FALSE(s.app->front.name_editing);
    EXPECT_EQ(s.screen(), MenuScreen::Connection);
    s.type("x");
    EXPECT_EQ(s.app->front.name_field, "abdef");
    // A click into the field types again, at the clicked character.
    s.click(WindowPoint{44, 268});
    EXPECT_TRUE(s.app->front.name_editing);
    EXPECT_EQ(s.app->front.name_field_state.cursor, 0U);
    s.tap("Escape");
    s.tap("Escape");
    EXPECT_EQ(s.screen(), MenuScreen::Main);
}

TEST(FrontEndInput, TheMultiplayerScreenHostsAndJoinsOrSaysWhy) {
    Session s;
    s.alt("KeyM");
    s.click("New");
    ASSERT_EQ(s.screen(), MenuScreen::MultiplayerSetup);
    // battle01's free barbarian seat is offered to no player: three of four.
    EXPECT_EQ(
        s.app->front.multiplayer_missions,
        (std::vector<std::pair<std::size_t, std::uint64_t>>{{s.world.index_of("battle01"), 3}}));
    EXPECT_EQ(build_page(s.app->front, s.app->game, s.app->win, s.app->game_data.get(),
                         s.app->front.screen)
                  .lines,
              (std::vector<std::string>{"Two islands at war  (up to 3)"}));
    s.click("Host");
    EXPECT_EQ(s.app->game.status, "Choose a map to host");
    s.app->front.address_input = "   ";
    s.click("Join");
    EXPECT_EQ(s.app->game.status, "Type the host's address first");
    EXPECT_EQ(s.screen(), MenuScreen::MultiplayerSetup);
    s.click("More players");
    EXPECT_EQ(s.app->game.players, 3U);
    s.click("More players");
    EXPECT_EQ(s.app->game.players, 4U);
    // With battle01 chosen the count drops to its three seats.
    s.app->front.screen.selection = 0;
    s.click("More players");
    EXPECT_EQ(s.app->game.players, 3U);
    s.click("Fewer players");
    s.click("Fewer players");
    EXPECT_EQ(s.app->game.players, 2U);
}

TEST(FrontEndInput, QuitGameEndsTheProgram) {
    Session s;
    s.app->win.snapshot_screen.reset();
    s.click("Quit game");
    EXPECT_TRUE(s.app->win.quit_requested || s.app->win.transition != nullptr);
}

TEST(FrontEndInput, TheBestTableLaysOutItsNamedScoredRows) {
    Session s;
    auto& rows = s.app->front.best_tables.types[3];
    rows[0] = Row{"Ada", 300, 1};
    rows[1] = Row{"Nil", 0, 2};
    rows[2] = Row{"Bo", 200, 3};
    const TextStyle style{"MH", 1, 1};
    // Table 7 lays out table 3; the row without a score is left out.
    const std::vector<PageText> all = layout_best_table(s.app->front, 7, false, 0, style, true, 2);
    ASSERT_EQ(all.size(), 4U);
    EXPECT_EQ(all[0].text, "Ada");
    EXPECT_EQ(all[0].x, 410.0F);
    EXPECT_EQ(all[1].text, "300");
    EXPECT_EQ(all[1].style.colour, 1);
    EXPECT_EQ(all[2].text, "Bo");
    EXPECT_EQ(all[3].text, "200");
    EXPECT_EQ(all[3].style.colour, 2);
    EXPECT_GT(all[2].y, all[0].y);
    // While row 2's name is typed, only its score shows.
    const std::vector<PageText> typing =
        layout_best_table(s.app->front, 3, true, 2, style, false, 0);
    ASSERT_EQ(typing.size(), 3U);
    EXPECT_EQ(typing[2].text, "200");
}

TEST(FrontEndInput, TheBestPlayerNameIsStoredByEnterThenEnterPressesOk) {
    Session s;
    s.app->front.best_tables.types[0][0] = Row{"Old", 10, 1};
    s.app->front.best_entry =
        BestEntry{.name = "", .field = {}, .editing = true, .table = 0, .row = 0};
    s.app->front.screen = ScreenState{.screen = MenuScreen::Outcome, .flag = 1};
    s.frame();
    s.type("Zoe");
    s.tap("Enter");
    EXPECT_EQ(s.app->front.best_tables.types[0][0].name, "Zoe");
    EXPECT_EQ(s.screen(), MenuScreen::Outcome);
    s.tap("Escape");
    s.tap("Enter");
    EXPECT_EQ(s.screen(), MenuScreen::Main);
}

} // namespace
} // namespace saltmarch
