// The front-end pages as the builders make them from the application
// record, one table a screen, with and without the menu fonts.

#include "game/app/app.hpp"
#include "game/app/front_end_lists.hpp"
#include "game/app/front_end_pointer.hpp"
#include "game/app/menu_pages.hpp"
#include "game/app/menus/menu_resources.hpp"
#include "game/app/mission_panel.hpp"
#include "game/assets/game_data.hpp"
#include "game/scene/scene.hpp"
#include "tests/game/app/menus/world_menus.hpp"
#include "tests/support/world/synthetic_game.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace saltmarch {
namespace {

using test::world_menus;

// A new App has no menus, and the builders must cope with that. Tests that measure text or look up
// a palette colour call this first, since they dereference app.front.menus themselves.
void give_menus(App& app) {
    app.front.menus = std::make_unique<Menus>(world_menus());
}

// Positions are compared exactly. That works because the expected places are whole numbers, which
// a float holds without rounding.
bool has_image(const ScreenPage& page, std::string_view name, float x, float y) {
    return std::ranges::any_of(page.images, [&](const PageImage& image) {
        return image.name == name && image.x == x && image.y == y;
    });
}

// Returns the first text that matches, in page order, or null when there is none. The pointer
// leads into the page's own vector, so it must not be used once that page is assigned anew or
// gone. Where a text can occur more than once, as with a seat's kind, the answer is the topmost
// one built.
const PageText* text_of(const ScreenPage& page, std::string_view text) {
    const auto found = std::ranges::find(page.texts, text, &PageText::text);
    return found == page.texts.end() ? nullptr : &*found;
}

TEST(MenuPages, MainMenu) {
    const App app;
    const ScreenPage page =
        build_page(app.front, app.game, app.win, app.game_data.get(), {MenuScreen::Main});
    // The buttons go down in steps of 52 and right in steps of 40, with the last field alternating
    // between 0 and 1. The comparison covers order as well as places.
    const std::vector<PageButton> want = {
        {"Best Conquerors", 70, 232, 0},   {"Start scenario", 110, 284, 1},
        {"Load game", 150, 336, 0},        {"Custom missions", 190, 388, 1},
        {"MultiPlayer game", 230, 440, 0}, {"Quit game", 270, 492, 1},
    };
    EXPECT_EQ(page.buttons, want);
    EXPECT_EQ(page.title, 1);
    EXPECT_EQ(page.frame, 0);
    EXPECT_EQ(page.visible_rows, 15u);
    EXPECT_TRUE(page.texts.empty());
}

TEST(MenuPages, Briefing) {
    struct Case {
        const char* mission;
        std::vector<std::string> lines;
        Difficulty difficulty;
        std::vector<PageButton> buttons;
        std::vector<std::string> shown;
    };
    const std::vector<PageButton> both = {{"Start", 244, 543, 2}, {"Cancel", 440, 543, 3}};
    // Cancel is missing for miss007 and miss107 but there for miss000, so mission zero does not
    // count with the numbered ones. "missal" shares the first four letters yet has no number and
    // keeps Cancel. A mission without description lines shows its own name in capitals instead of
    // an empty block.
    const Case cases[] = {
        {"miss000", {}, Difficulty::Easy, both, {"MISS000"}},
        {"miss007",
         {"Sail.", "Win."},
         Difficulty::Normal,
         {{"Start", 335, 543, 2}},
         {"Sail.", "Win."}},
        {"miss107", {"x"}, Difficulty::Hard, {{"Start", 335, 543, 2}}, {"x"}},
        {"single01", {}, Difficulty::Hard, both, {"SINGLE01"}},
        {"missal", {}, Difficulty::Normal, both, {"MISSAL"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mission);
        App app;
        // The mission stands second in the list, so a builder that took the first entry instead of
        // mission_pick would see battle01. The scene is given the same name to keep both sources
        // in step.
        app.front.missions = {"battle01", c.mission};
        app.front.mission_pick = 1;
        app.game.difficulty = c.difficulty;
        app.game.scene = std::make_unique<Scene>();
        app.game.scene->mission.mission = c.mission;
        app.game.scene->mission.description_lines = c.lines;
        const ScreenPage page =
            build_page(app.front, app.game, app.win, app.game_data.get(), {MenuScreen::Briefing});
        EXPECT_EQ(page.buttons, c.buttons);
        ASSERT_TRUE(page.text_block);
        EXPECT_EQ(*page.text_block, (TextBlock{20, 80, 630, 440, c.shown}));
        EXPECT_EQ(page.labels, (std::vector<PageLabel>{{"Difficulty level:", 660, 405}}));
        ASSERT_EQ(page.options.size(), 3u);
        // The three options stand 30 apart from 440, and the one whose index equals the
        // difficulty's value has style 1. Easy, Normal and Hard all occur among the cases.
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(page.options[i].y, 440.0f + 30.0f * static_cast<float>(i));
            EXPECT_EQ(page.options[i].style, i == difficulty_value(c.difficulty) ? 1 : 0);
        }
        EXPECT_EQ(page.frame, 5);
        EXPECT_TRUE(page.lines.empty());
        EXPECT_FALSE(page.list_rect);
    }
}

TEST(MenuPages, TableKinds) {
    struct Case {
        std::uint32_t mask;
        bool best;
        std::optional<std::uint32_t> kind;
    };
    // The kind is the lowest set bit among the low eight: 0x06 has bits 1 and 2 and gives 1, 0x81
    // gives 0 although bit 7 is set too. Bit 8 is outside the range, so 0x100 counts as no kind at
    // all. With nothing found, the best players' screen falls back to kind 0 while the other
    // caller gets no value.
    const Case cases[] = {
        {0, true, 0},     {0x80, true, 7},          {0x06, true, 1},
        {0x01, false, 0}, {0, false, std::nullopt}, {0x100, false, std::nullopt},
        {0x100, true, 0}, {0x40, false, 6},         {0x81, false, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(table_kind(c.mask, c.best), c.kind) << c.mask << " " << c.best;
}

TEST(MenuPages, BestPlayers) {
    App app;
    give_menus(app);
    app.game_data = std::make_unique<GameData>();
    app.game_data->strings[1045] = "Masters of the sea";
    app.front.table_titles.mask = 0x01;
    app.front.table_titles.titles[0] = "Aegean";
    // Two tables are filled so that the page shows which one it picked: mask 0x80 (kind 7) leads
    // to the names in table 3, mask 0 to Nestor in table 0. A negative score such as -50 still
    // counts as an entry; a score of exactly 0 does not.
    auto& table = app.front.best_tables.types;
    table[3][0] = {"Ariadne", 900, 1};
    table[3][1] = {"Minos", 800, 2};
    table[3][2] = {"", 700, 3};      // no name: empty
    table[3][3] = {"Theseus", 0, 4}; // no score: empty
    table[3][4] = {"Daedalus", -50, 5};
    table[0][0] = {"Nestor", 100, 6};
    const TextStyle dim{"MH", 0, 1};
    const float h = style_font_height(app.front.menus->fonts, dim);

    // Kind 7 takes its title from string 1045 of the game data and not from table_titles, whose
    // mask has bit 0 alone.
    app.game.campaign_mask = 0x80;
    ScreenPage page =
        build_page(app.front, app.game, app.win, app.game_data.get(), {MenuScreen::BestPlayers});
    ASSERT_NE(text_of(page, "Masters of the sea"), nullptr);
    EXPECT_EQ(text_of(page, "Masters of the sea")->style, (TextStyle{"BH", 0, 1}));
    EXPECT_TRUE(has_image(page, "RAM_BEST", 15, 305));
    EXPECT_EQ(page.buttons, (std::vector<PageButton>{{"OK", 345, 540, 2}}));
    EXPECT_EQ(page.frame, 2);
    EXPECT_EQ(text_of(page, "Minos")->style, dim);
    EXPECT_EQ(text_of(page, "Theseus"), nullptr);
    EXPECT_EQ(text_of(page, "700"), nullptr);
    // Rows 2 and 3 are empty and keep their gap.
    const PageText* fifth = text_of(page, "Daedalus");
    ASSERT_NE(fifth, nullptr);
    // Rows are one font height plus 6 apart, counted from 339, and Daedalus is at index 4. Had the
    // two empty rows been closed up, he would stand at index 2. The bounds allow for an offset of
    // the text inside its row.
    const float row4 = 4 * (h + 6) + 339;
    EXPECT_GE(fifth->y, row4);
    EXPECT_LT(fifth->y, row4 + h);
    EXPECT_EQ(fifth->x, 25);
    EXPECT_EQ(fifth->clip_width, 286.0f);
    ASSERT_NE(text_of(page, "-50"), nullptr);
    const float w = style_text_width(app.front.menus->fonts, dim, "-50");
    // The score is centred in a column 75 wide that begins where the name's clip ends, at 25 + 286
    // = 311. The width is cut to an integer before the halving, and the halving drops its
    // remainder too: a width of 20.6 would give (75 - 20) / 2 = 27. The test must round in the
    // same order to match exactly.
    EXPECT_EQ(text_of(page, "-50")->x, 311 + static_cast<float>((75 - static_cast<int>(w)) / 2));

    // No bit is set now, so the kind falls back to 0, which table_titles does cover: the title
    // comes from titles[0] and its style has colour 2 instead of 0.
    app.game.campaign_mask = 0;
    page = build_page(app.front, app.game, app.win, app.game_data.get(), {MenuScreen::BestPlayers});
    ASSERT_NE(text_of(page, "Aegean"), nullptr);
    EXPECT_EQ(text_of(page, "Aegean")->style, (TextStyle{"BH", 2, 1}));
    EXPECT_NE(text_of(page, "Nestor"), nullptr);

    // Without the menus no row is listed, the title still is.
    app.front.menus.reset();
    // Mask 0x06 gives kind 1, which table_titles.mask does not include, so the title is listed as
    // an empty string.
    app.game.campaign_mask = 0x06;
    page = build_page(app.front, app.game, app.win, app.game_data.get(), {MenuScreen::BestPlayers});
    EXPECT_EQ(page.texts.size(), 1u);
    EXPECT_EQ(page.texts[0].text, "");
}

TEST(MenuPages, Outcome) {
    App app;
    give_menus(app);
    app.front.missions = {"miss003", "battle01"};
    app.game.campaign_mask = 0;
    struct Case {
        const char* label;
        std::size_t pick;
        std::uint8_t flag;
        std::uint8_t frame;
        std::size_t texts;
    };
    // A flag of 1 is a defeat and has frame 4; a flag of 0 is a victory with frame 3. The score
    // lines come with a victory in a campaign mission alone: one text first, then twelve rows of a
    // label and a value, 25 in all.
    const Case cases[] = {
        {"defeat", 0, 1, 4, 0},
        {"victory outside the campaign", 1, 0, 3, 0},
        {"campaign victory, no table kind", 0, 0, 3, 1 + 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        app.front.mission_pick = c.pick;
        const ScreenPage page = build_page(app.front, app.game, app.win, app.game_data.get(),
                                           {MenuScreen::Outcome, c.flag});
        EXPECT_EQ(page.buttons, (std::vector<PageButton>{{"OK", 345, 540, 2}}));
        EXPECT_EQ(page.frame, c.frame);
        EXPECT_EQ(page.texts.size(), c.texts);
    }
    app.front.mission_pick = 0;
    ScreenPage page =
        build_page(app.front, app.game, app.win, app.game_data.get(), {MenuScreen::Outcome, 0});
    const TextStyle label{"BH", 2, 2};
    const float line = style_font_height(app.front.menus->fonts, label) + 7;
    // The expected label is built by swapping 36 spaces for eighteen " ." pairs, which are 36
    // characters as well. With the 11 characters of "Total score" that makes the 47 checked below.
    const PageText* total = text_of(page, "Total score" + std::string(36, ' ').replace(0, 36, [] {
        std::string dots;
        for (int i = 0; i < 18; ++i)
            dots += " .";
        return dots;
    }()));
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->text.size(), 47u);
    EXPECT_EQ(total->clip_width, 300.0f);
    // The total is the twelfth row, eleven steps of line below the start, with 60 added to set it
    // apart. The upper bound lets the text sit anywhere within its own row.
    EXPECT_GE(total->y, line * 11 + 85 + 60);
    EXPECT_LT(total->y, line * 11 + 85 + 60 + line);
    // After the one leading text, labels have odd indices and values even ones: 1 and 2 are the
    // first row, 16 is the value of the eighth. A value stands 20 to the right of its label's clip
    // width, so 420 leads to 440 and 300 leads to 320.
    const PageText& first = page.texts[1];
    EXPECT_EQ(first.text.size(), 89u);
    EXPECT_EQ(first.clip_width, 420.0f);
    EXPECT_EQ(page.texts[2].x, 440);
    EXPECT_EQ(page.texts[2].text, "0");
    EXPECT_EQ(page.texts[16].x, 320);

    // A name being typed: its row shows the typed text, the caret in entry
    // 251 of background 3's palette, the score in colour 2.
    app.front.best_tables.types[0][1] = {"Old", 500, 1};
    app.front.best_tables.types[0][0] = {"Top", 900, 1};
    // The field's first is counted in letters, not bytes: skipping 2 leaves "ρικλής", although
    // each Greek letter takes two bytes in UTF-8. The campaign mask still gives no table kind, so
    // table 0 is reached through the entry itself.
    app.front.best_entry =
        BestEntry{.name = "Περικλής", .field = {.first = 2, .cursor_x = 12}, .table = 0, .row = 1};
    page = build_page(app.front, app.game, app.win, app.game_data.get(), {MenuScreen::Outcome, 0});
    // The typed name replaces the stored one in row 1, while the row's score of 500 is still the
    // table's.
    EXPECT_EQ(text_of(page, "Old"), nullptr);
    ASSERT_NE(text_of(page, "ρικλής"), nullptr);
    const float eh = style_font_height(app.front.menus->fonts, {"MH", 2, 1});
    // Row 1 is one step of eh + 6 below the first row at 344.
    EXPECT_EQ(text_of(page, "ρικλής")->y, eh + 6 + 344);
    ASSERT_EQ(page.rects.size(), 1u);
    // The caret is 2 wide and as tall as the font. Its place is the field's left edge plus
    // cursor_x, here 410 + 12 = 422.
    EXPECT_EQ(page.rects[0], (FillRect{422, eh + 6 + 344, 2, eh,
                                       (*app.front.menus->background_palettes[3])[251]}));
    EXPECT_EQ(text_of(page, "500")->style, (TextStyle{"MH", 2, 1}));
    EXPECT_EQ(text_of(page, "900")->style, (TextStyle{"MH", 1, 1}));
    // Ending the edit takes the caret away even though the entry is still set.
    app.front.best_entry->editing = false;
    EXPECT_TRUE(
        build_page(app.front, app.game, app.win, app.game_data.get(), {MenuScreen::Outcome, 0})
            .rects.empty());
}

TEST(MenuPages, Connection) {
    App app;
    give_menus(app);
    app.front.name_field = "Odysseus";
    // With first at 3 the field has scrolled past "Ody", which leaves "sseus" to be drawn. The
    // caret is placed by cursor_x, not by the cursor's index: the text starts at 43, so the caret
    // is at 43 + 9 = 52.
    app.front.name_field_state = {.first = 3, .cursor = 2, .cursor_x = 9};
    app.front.name_editing = true;
    const ScreenPage page =
        build_page(app.front, app.game, app.win, app.game_data.get(), {MenuScreen::Connection});
    EXPECT_TRUE(has_image(page, "PROV_TR1", 476, 353));
    ASSERT_NE(text_of(page, "sseus"), nullptr);
    EXPECT_EQ(*text_of(page, "sseus"), (PageText{"sseus", 420.0f, {"MH", 2, 1}, 43, 256}));
    EXPECT_EQ(page.rects, (std::vector<FillRect>{
                              {52, 256, 2, 18, (*app.front.menus->background_palettes[1])[251]}}));
    const std::vector<PageButton> buttons = {
        {"New", 60, 510, 2}, {"Join", 215, 510, 3}, {"Cancel", 365, 510, 2}};
    EXPECT_EQ(page.buttons, buttons);
    EXPECT_EQ(page.frame, 1);
    // The caret blinks by half seconds from the last key typed.
    struct Phase {
        std::uint64_t from, now;
        bool shown;
    };
    // The caret shows while the whole half seconds since from are an even number: 700 to 1000 is
    // 300 ms, none complete, so it shows; 700 to 1200 is exactly one, so it is hidden. The last
    // case has the clock behind the key press. Subtracting there in unsigned 64 bits would wrap to
    // a huge number with an odd count of half seconds, and the caret would wrongly vanish.
    for (const Phase phase :
         {Phase{0, 499, true}, Phase{0, 500, false}, Phase{0, 1000, true}, Phase{700, 1000, true},
          Phase{700, 1200, false}, Phase{2000, 1000, true}}) {
        app.win.caret_from_ms = phase.from;
        app.win.now_ms = phase.now;
        EXPECT_EQ(
            build_page(app.front, app.game, app.win, app.game_data.get(), {MenuScreen::Connection})
                .rects.size(),
            phase.shown ? 1U : 0U)
            << phase.from << " " << phase.now;
    }
    // At time 0 the blink is in its shown phase, so an empty list of rectangles below can be put
    // down to the absent menus alone.
    app.win.caret_from_ms = 0;
    app.win.now_ms = 0;
    // Without the menus the caret has no colour and is left out.
    app.front.menus.reset();
    EXPECT_TRUE(
        build_page(app.front, app.game, app.win, app.game_data.get(), {MenuScreen::Connection})
            .rects.empty());
}

TEST(MenuPages, MultiplayerSetup) {
    App app;
    app.front.mission_titles = {"Aegean Dawn", "Straits"};
    // Each pair is a mission index and its seats. Index 7 has no title: its row stays, with an
    // empty title before the two spaces, so that the rows still match the pairs one to one.
    app.front.multiplayer_missions = {{1, 4}, {0, 2}, {7, 3}};
    app.game.players = 3;
    app.front.address_input = "10.0.0.2";
    struct Case {
        std::optional<std::string> address;
        std::string line;
    };
    const Case cases[] = {{"192.168.1.5", "Your address: 192.168.1.5"},
                          {std::nullopt, "Your address: unknown"}};
    for (const Case& c : cases) {
        ScreenPage page;
        // The screen's builder is called directly to hand it the address, which keeps the result
        // independent of the network of the machine that runs the test.
        multiplayer_setup_page(page, app.front, app.game, c.address);
        finish_page(page);
        EXPECT_EQ(page.heading, "Multiplayer");
        EXPECT_EQ(page.lines, (std::vector<std::string>{"Straits  (up to 4)",
                                                        "Aegean Dawn  (up to 2)", "  (up to 3)"}));
        // The address typed so far is followed by an underscore that is not part of address_input.
        EXPECT_EQ(page.info_lines,
                  (std::vector<std::string>{"Players: 3   (host a game of the map chosen)",
                                            "Join address: 10.0.0.2_   (type it)", c.line}));
        const std::vector<PageButton> buttons = {{"Host", 590, 220, 0},
                                                 {"Join", 590, 272, 0},
                                                 {"More players", 590, 324, 0},
                                                 {"Fewer players", 590, 376, 0},
                                                 {"Back", 590, 428, 0}};
        EXPECT_EQ(page.buttons, buttons);
        EXPECT_EQ(page.visible_rows, 15u);
    }
    // With no maps to choose from, the list is empty but the information lines and the five
    // buttons remain.
    app.front.multiplayer_missions.clear();
    ScreenPage empty;
    multiplayer_setup_page(empty, app.front, app.game, std::nullopt);
    EXPECT_TRUE(empty.lines.empty());
    EXPECT_EQ(empty.info_lines.size(), 3u);
    EXPECT_EQ(empty.buttons.size(), 5u);
}

TEST(MenuPages, MultiplayerWaiting) {
    struct Case {
        const char* label;
        LobbyStatus lobby;
        std::optional<std::string> address;
        std::vector<std::string> lines;
    };
    // The host fills a seat too, so the number still awaited is the seats less one less those
    // connected: 4 - 1 - 1 = 2. It stops at 0 when more have connected than there are seats. With
    // a count of UINT64_MAX, adding the host's one first would wrap to 0 and ask for 3 players, so
    // the sum must not be done that way.
    const Case cases[] = {
        {"hosting",
         HostingStatus{"battle01", 4, 1, 2300},
         "10.1.1.1",
         {"Hosting BATTLE01",
          "Waiting for 2 more player(s). Others join with the address 10.1.1.1:2300."}},
        {"no address",
         HostingStatus{"battle01", 2, 0, 9},
         std::nullopt,
         {"Hosting BATTLE01", "Waiting for 1 more player(s). Others join with the address ?:9."}},
        {"more connected than seats",
         HostingStatus{"b", 2, 5, 1},
         "h",
         {"Hosting B", "Waiting for 0 more player(s). Others join with the address h:1."}},
        {"a peer's huge count",
         HostingStatus{"b", 3, UINT64_MAX, 1},
         "h",
         {"Hosting B", "Waiting for 0 more player(s). Others join with the address h:1."}},
        {"joined, no answer",
         JoiningStatus{"host:2300", std::nullopt},
         std::nullopt,
         {"Joined host:2300", "Waiting for the host to answer."}},
        {"joined as seat 1",
         JoiningStatus{"host", 1},
         std::nullopt,
         {"Joined host", "You are player 2. Waiting for the others and the host."}},
        {"the largest seat",
         JoiningStatus{"host", UINT64_MAX},
         std::nullopt,
         {"Joined host",
          fmt::format("You are player {}. Waiting for the others and the host.", UINT64_MAX)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ScreenPage page;
        multiplayer_waiting_page(page, c.lobby, c.address);
        EXPECT_EQ(page.status_lines, c.lines);
        EXPECT_EQ(page.buttons, (std::vector<PageButton>{{"Cancel", 590, 220, 0}}));
        EXPECT_EQ(page.heading, "Multiplayer");
    }
}

// The names run from single00 to single29, so the digits in a name are its index, and a test can
// tell from a text which mission a row shows.
App mission_app() {
    App app;
    for (int i = 0; i < 30; ++i)
        app.front.missions.push_back(fmt::format("single{:02}", i));
    return app;
}

// Row i stands for mission i, the list without any filter. The list page takes rows as indices
// into the missions, so a test may also pass gaps or another order.
std::vector<std::size_t> all_entries(const App& app) {
    std::vector<std::size_t> entries(app.front.missions.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
        entries[i] = i;
    return entries;
}

TEST(MenuPages, MissionListRowsAndSelection) {
    App app = mission_app();
    // The scroll is past the end on purpose: 30 rows with 11 visible allow 30 - 11 = 19 as the
    // highest first row, which makes single19 the top row and single29 the last.
    app.front.menu_scroll = 25;
    const auto entries = all_entries(app);
    const ScreenState state{MenuScreen::MissionList, 1, 20};
    ScreenPage page;
    // Calling the list's builder directly means that the scroll has to be put on the page by hand,
    // before the builder lays out the rows.
    page.first_row = app.front.menu_scroll;
    mission_list_page(page, app.front, app.game, app.win, state, entries);
    finish_page(page);
    EXPECT_EQ(page.first_row, 19u);
    EXPECT_EQ(page.visible_rows, 11u);
    EXPECT_EQ(page.lines.size(), 30u);
    // The height of 297 is the 11 visible rows at 27 each.
    EXPECT_EQ(page.list_rect, (PageRect{8, 245, 155, 297}));
    EXPECT_EQ(page.row_style, (RowStyle{{"MH", 1, 1}, 18}));
    // Row 1 (from 19) is the selection: its picture 4 above, its text 1 up.
    EXPECT_TRUE(has_image(page, "MP_LFILE0", 11, 249 + 27 - 4));
    ASSERT_NE(text_of(page, "single20"), nullptr);
    EXPECT_EQ(*text_of(page, "single20"),
              (PageText{"single20", std::nullopt, {"MH", 2, 1}, 13, 275}));
    EXPECT_EQ(*text_of(page, "single19"),
              (PageText{"single19", std::nullopt, {"MH", 1, 1}, 13, 249}));
    EXPECT_NE(text_of(page, "single29"), nullptr);
    EXPECT_EQ(text_of(page, "single18"), nullptr);
    EXPECT_TRUE(has_image(page, "SLPLAY_TR1", 770, 269));
    EXPECT_EQ(page.buttons,
              (std::vector<PageButton>{{"Start", 224, 558, 2}, {"Cancel", 460, 558, 3}}));
    EXPECT_EQ(page.selection, 20u);
    // No preview of the selection: no seats, the panel without a mission.
    EXPECT_EQ(text_of(page, "Map (0x0)")->style, (TextStyle{"BH", 1, 1}));

    // The state has no selection here, so the picture behind the chosen row must be absent.
    ScreenPage unselected;
    mission_list_page(unselected, app.front, app.game, app.win, {MenuScreen::MissionList, 1},
                      entries);
    EXPECT_FALSE(std::ranges::any_of(unselected.images,
                                     [](const PageImage& i) { return i.name == "MP_LFILE0"; }));

    // One line per row, each the mission's name; a row outside the missions
    // keeps its place with an empty line.
    const std::vector<std::size_t> odd{7, 99, 0};
    ScreenPage few;
    mission_list_page(few, app.front, app.game, app.win, {MenuScreen::MissionList, 1}, odd);
    EXPECT_EQ(few.lines, (std::vector<std::string>{"single07", "", "single00"}));
}

TEST(MenuPages, MissionListSeatsAndChooser) {
    App app = mission_app();
    give_menus(app);
    // The flags move on every 100 ms: 12'345 ms are 123 steps, and 123 mod 10 is picture 3, the
    // last digit in each flag's name below.
    app.win.now_ms = 12'345;
    // The preview, the game's mission index and the state's selection all name mission 4. The
    // seats are shown while these agree, as the end of the test checks by changing the index.
    app.front.preview = MissionPreview{.mission = 4, .lines = {"Hold the straits."}};
    app.game.mission_index = 4;
    app.front.seats = {{"Jason", 2, 2, 2},
                       {"", 5, 0, 4},
                       {"", 0, 0, 9},
                       {"", 2, 3, 0},
                       {"", UINT32_MAX, UINT32_MAX, 1}};
    // Value is the seat's row and byte the cell within it, so the button of row 1 at 249 + 27 =
    // 276 is drawn pressed and the one of row 0 is not.
    app.front.pressed_seat = PressedSeat{.value = 1, .byte = 1};
    app.front.dropdown = Dropdown{.choices = {0, 1, 2}, .highlighted = 1, .left = 230, .top = 270};
    const auto entries = all_entries(app);
    ScreenPage page;
    mission_list_page(page, app.front, app.game, app.win, {MenuScreen::MissionList, 1, 4}, entries);
    // Index 4 a + b of the bases: (2, 2) is 10, base 110; (5, 0) is capped at
    // 15, base 120; (0, 0) base 10; the clock adds 123 mod 10.
    EXPECT_TRUE(has_image(page, "M_FLAGS113", 209, 249));
    EXPECT_TRUE(has_image(page, "M_FLAGS123", 209, 276));
    EXPECT_TRUE(has_image(page, "M_FLAGS013", 209, 303));
    EXPECT_TRUE(has_image(page, "M_FLAGS153", 209, 330));
    EXPECT_TRUE(has_image(page, "M_FLAGS123", 209, 357)); // 4 a + b in 64 bits
    EXPECT_TRUE(has_image(page, "M_CBUT0", 342, 249));
    EXPECT_TRUE(has_image(page, "M_CBUT1", 342, 276));
    const PageText* human = text_of(page, "Human");
    ASSERT_NE(human, nullptr);
    const float h = style_text_height(app.front.menus->fonts, {"MH", 2, 1}, "Human");
    // The text is centred in a cell 21 high. The measured height is cut to an integer first and
    // the halving drops its remainder, so the same order of rounding is needed here.
    EXPECT_EQ(human->y, 249 + static_cast<float>((21 - static_cast<int>(h)) / 2));
    EXPECT_EQ(human->clip_width, 106.0f);
    EXPECT_EQ(text_of(page, "Jason")->x, 379);
    EXPECT_EQ(text_of(page, "AI Medium")->style, (TextStyle{"MH", 1, 1}));
    EXPECT_EQ(text_of(page, "AI Strong")->style, (TextStyle{"MH", 1, 1})); // kind 9
    // The seats with an empty name show their kind alone: 5 kinds, 1 name.
    std::size_t seat_texts = 0;
    // Kinds are drawn at x 234 and names at x 379, so the column alone tells a seat's text from
    // the rest of the page. The comparison adds 1 for a match.
    for (const PageText& t : page.texts)
        seat_texts += t.x == 234 || t.x == 379;
    EXPECT_EQ(seat_texts, 6u);
    std::size_t cells = 0;
    for (const Hotspot& spot : page.hotspots)
        cells += std::holds_alternative<SeatCellAction>(spot.action);
    EXPECT_EQ(cells, 10u);
    // Two cells for each of the five seats make ten, and they are added last: the final one is
    // cell 1 of seat 4, at 249 + 4 * 27 = 357.
    EXPECT_EQ(page.hotspots.back(), (Hotspot{342, 357, 29, 21, SeatCellAction{1, 4}}));
    EXPECT_EQ(page.popup_images,
              (std::vector<PageImage>{{"T_PLAYER3", 230, 270}, {"LPLAY_TP", 246, 303}}));
    ASSERT_EQ(page.popup_texts.size(), 3u);
    EXPECT_EQ(page.popup_texts[2].text, "Human");
    EXPECT_EQ(page.popup_texts[2].x, 250);
    EXPECT_EQ(page.text_block->lines, (std::vector<std::string>{"Hold the straits."}));
    // The preview has no map size, so the title still reads 0x0, but with a mission loaded its
    // style has colour 2 rather than 1.
    EXPECT_EQ(text_of(page, "Map (0x0)")->style, (TextStyle{"BH", 2, 1}));

    // Seats of another mission are not shown.
    app.game.mission_index = 5;
    ScreenPage other;
    mission_list_page(other, app.front, app.game, app.win, {MenuScreen::MissionList, 1, 4},
                      entries);
    EXPECT_EQ(text_of(other, "Jason"), nullptr);
}

TEST(MenuPages, SavedGameTabs) {
    App app;
    give_menus(app);
    const std::vector<LoadRow> rows = {{false, 0, "harbour"}, {false, 1, "fleet"}};
    struct Case {
        std::uint8_t flag;
        std::vector<std::string> tabs;
    };
    // Flag 2 picks the wide third tab and flag 0 the first; the picture of the chosen tab ends in
    // 1 and the others in 0.
    const Case cases[] = {{2, {"M_LOADZ0", "M_LOADZ0", "M_LOADZ_BIG1"}},
                          {0, {"M_LOADZ1", "M_LOADZ0", "M_LOADZ_BIG0"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.flag});
        ScreenPage page;
        saved_games_page(page, app.front, app.game, {MenuScreen::SavedGames, c.flag, 1}, rows);
        finish_page(page);
        EXPECT_TRUE(has_image(page, c.tabs[0], 322, 528));
        EXPECT_TRUE(has_image(page, c.tabs[1], 452, 528));
        EXPECT_TRUE(has_image(page, c.tabs[2], 582, 528));
        const TextStyle chosen{"BH", 2, 1};
        const PageText* tab = text_of(page, "Start from...");
        ASSERT_NE(tab, nullptr);
        const auto w =
            static_cast<int>(style_text_width(app.front.menus->fonts, tab->style, "Start from..."));
        // The caption is centred in the tab's 214. On a tab that is not chosen it stands one pixel
        // further right and down, so both coordinates depend on the flag.
        EXPECT_EQ(tab->x, 582 + (c.flag == 2 ? 0 : 1) + static_cast<float>((214 - w) / 2));
        EXPECT_EQ(tab->y, c.flag == 2 ? 530 : 531);
        EXPECT_EQ(tab->style == chosen, c.flag == 2);
        // The selection is row 1, one step of 27 below the list's top at 248. The name is centred
        // in a height of 24 from the same 275.
        EXPECT_TRUE(has_image(page, "LOAD_RM0", 12, 275));
        const PageText* fleet = text_of(page, "fleet");
        const float h = style_text_height(app.front.menus->fonts, {"MH", 2, 1}, "fleet");
        EXPECT_EQ(fleet->y, 275 + std::floor((24 - h) / 2));
        EXPECT_EQ(page.list_rect, (PageRect{12, 248, 750, 270}));
        EXPECT_EQ(page.visible_rows, 10u);
    }
    ScreenPage empty;
    // An empty list must bring a stale first row back to 0. Taking 10 visible rows from 0 in an
    // unsigned type would wrap, so the limit cannot be a plain subtraction.
    empty.first_row = 7;
    saved_games_page(empty, app.front, app.game, {MenuScreen::SavedGames, 0}, {});
    finish_page(empty);
    EXPECT_EQ(empty.first_row, 0u);
    EXPECT_TRUE(empty.lines.empty());
}

TEST(MissionPanel, WithoutAMission) {
    App app;
    const MissionPanel panel = mission_description(app.game, app.front, nullptr);
    ASSERT_EQ(panel.images.size(), 15u);
    const std::vector<std::string> arrows = {"M_LBUT_UP2", "M_LBUT_DN2", "M_LBUT_LF2",
                                             "M_LBUT_RT2", "M_LBUT_UP2", "M_LBUT_DN2"};
    // The panel's images have fixed places in the vector, which the other panel tests rely on: 2
    // and 3 scroll the map up and down, 6 and 7 left and right, 11 and 12 the description. The
    // thumbs are at 5, 9 and 14. An arrow's name ends in 2 when there is nowhere to go.
    const std::size_t at[] = {2, 3, 6, 7, 11, 12};
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(panel.images[at[i]].name, arrows[i]);
    EXPECT_EQ(panel.images[5], (PageImage{"MAP_TR_V1", 169, 56}));
    EXPECT_EQ(panel.images[9], (PageImage{"MAP_TR_H1", 36, 189}));
    EXPECT_EQ(panel.images[14], (PageImage{"DESC_TR1", 770, 80}));
    EXPECT_EQ(panel.images[10].name, "M_CHECK1");
    EXPECT_EQ(panel.texts[0], (PageText{"Map (0x0)", std::nullopt, {"BH", 1, 1}, 16, 4}));
    EXPECT_EQ(panel.texts[1],
              (PageText{"Mission description", std::nullopt, {"BH", 2, 1}, 209, 28}));
    EXPECT_FALSE(panel.map_preview);
    EXPECT_EQ(panel.hotspots.size(), 7u);
    EXPECT_EQ(panel.hotspots[6].action, MenuAction{CornerAction{}});
    EXPECT_EQ(panel.sliders[2], (Slider{770, 80, 15, 99, 0, 0, PageList::Description, true}));
}

TEST(MissionPanel, FiguresOfAMap) {
    App app;
    give_menus(app);
    auto picture = std::make_shared<Image>();
    struct Case {
        const char* label;
        std::uint32_t w, h;
        std::optional<std::pair<std::uint32_t, std::uint32_t>> position;
        std::pair<std::uint32_t, std::uint32_t> start;
        std::uint64_t across, down, x, y;
        float thumb_x, thumb_y;
        std::uint32_t source_x, source_y;
    };
    // The window shows 152 / 8 = 19 tiles each way, so 40 tiles give 40 - 19 + 1 = 22 positions
    // and 18 give none. A start of 99 is held to the last, 21, which is 21 * 8 = 168 in the
    // picture. A thumb has 84 pixels to travel: position 3 of 22 is 3.5 * 84 / 22, cut to 13,
    // while the last position takes the full 84.
    const Case cases[] = {
        {"18 × 40", 18, 40, std::nullopt, {5, 7}, 0, 22, 0, 7, 36, 56 + 28, 0, 56},
        {"start past the end", 40, 40, std::nullopt, {99, 99}, 22, 22, 21, 21, 120, 140, 168, 168},
        {"the App's position",
         40,
         30,
         std::pair{3u, 2u},
         {9, 9},
         22,
         12,
         3,
         2,
         36 + 13,
         56 + 17,
         24,
         16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The picture has 8 pixels to a tile. It is resized before the panel is built, as the
        // preview shares it by pointer.
        picture->width = 8 * c.w;
        picture->height = 8 * c.h;
        picture->pixels.assign(std::size_t{picture->width} * picture->height, 0u);
        const MissionPreview loaded{.mission = 0,
                                    .picture = picture,
                                    .lines = {"a b c"},
                                    .map_width = c.w,
                                    .map_height = c.h,
                                    .start = c.start};
        // A position held by the application goes before the mission's own start: in the last case
        // 3, 2 is used and 9, 9 ignored.
        app.front.start_view = c.position;
        const MissionPanel panel = mission_description(app.game, app.front, &loaded);
        EXPECT_EQ(panel.sliders[0].count, c.down);
        EXPECT_EQ(panel.sliders[0].value, c.y);
        EXPECT_EQ(panel.sliders[1].count, c.across);
        EXPECT_EQ(panel.sliders[1].value, c.x);
        EXPECT_EQ(panel.images[9].x, c.thumb_x);
        EXPECT_EQ(panel.images[5].y, c.thumb_y);
        EXPECT_EQ(panel.images[6].name, c.x == 0 ? "M_LBUT_LF2" : "M_LBUT_LF0");
        // Adding 1 to x instead of taking 1 from across keeps the test right when across is 0,
        // where an unsigned subtraction would wrap. With no positions both arrows are at their
        // end.
        EXPECT_EQ(panel.images[7].name, c.x + 1 >= c.across ? "M_LBUT_RT2" : "M_LBUT_RT0");
        ASSERT_TRUE(panel.map_preview);
        EXPECT_EQ(panel.map_preview->source_x, c.source_x);
        EXPECT_EQ(panel.map_preview->source_y, c.source_y);
        EXPECT_EQ(panel.map_preview->x, 10);
        EXPECT_EQ(panel.map_preview->width, 152);
        // Three wrapped lines at most: one position, both arrows at their end.
        EXPECT_EQ(panel.sliders[2].count, 1u);
        EXPECT_EQ(panel.images[11].name, "M_LBUT_UP2");
        EXPECT_EQ(panel.images[12].name, "M_LBUT_DN2");
        EXPECT_EQ(panel.images[14].y, 80);
        EXPECT_EQ(panel.texts[0].text, fmt::format("Map ({}x{})", c.w, c.h));
    }
}

TEST(MissionPanel, DescriptionRange) {
    App app;
    std::vector<std::string> lines(20, "line");
    MissionPreview loaded{.lines = lines};
    app.front.text_scroll = 40;
    // Without the menus the range is 1.
    EXPECT_EQ(mission_description(app.game, app.front, &loaded).sliders[2].count, 1u);
    give_menus(app);
    const MissionPanel panel = mission_description(app.game, app.front, &loaded);
    EXPECT_EQ(panel.sliders[2].count, 14u); // 20 lines − 6
    // The scroll of 40 is held to the last of the 14 positions, 13, and the thumb then stands at
    // the end of its travel, 80 + 84 = 164.
    EXPECT_EQ(panel.first_line, 13u);
    EXPECT_EQ(panel.images[14].y, 164);
    app.front.text_scroll = 6;
    const MissionPanel middle = mission_description(app.game, app.front, &loaded);
    // Between the ends the thumb goes by the middle of its position: 6.5 * 84 / 14 is 39, so it
    // stands at 119.
    EXPECT_EQ(middle.images[14].y, 80 + std::trunc(6.5f * 84 / 14));
    // No lines at all give 0 positions, unlike a short description, which still has one.
    loaded.lines.clear();
    EXPECT_EQ(mission_description(app.game, app.front, &loaded).sliders[2].count, 0u);
}

TEST(MissionPanel, ScrollListWithoutASliderMovesTheFirstRow) {
    App app;
    ScreenPage page;
    page.lines.assign(30, "x");
    page.visible_rows = 11;
    // Each case starts from the page's first row of 18, not from the scroll the case before it
    // left behind. Steps of 1 and 3 both end at the limit, 30 - 11 = 19, and a step of -30 stops
    // at 0 instead of wrapping below it.
    page.first_row = 18;
    struct Case {
        std::int32_t step;
        std::size_t first;
    };
    for (const Case c : {Case{1, 19}, Case{3, 19}, Case{-1, 17}, Case{-30, 0}}) {
        scroll_list(app.front, app.game, app.win, {MenuScreen::MissionList}, page, PageList::Main,
                    c.step);
        EXPECT_EQ(app.front.menu_scroll, c.first) << c.step;
    }
}

} // namespace
} // namespace saltmarch
