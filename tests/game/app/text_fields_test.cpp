// Typing into the connect screen's name and the best player's name: counts
// in characters, the field scrolled to keep the cursor in sight, clicks that
// place the cursor.

#include "game/app/app.hpp"
#include "game/app/menus/menu_resources.hpp"
#include "game/app/text_fields.hpp"
#include "game/assets/text_font.hpp"
#include "game/ui/hotkey_slots.hpp"
#include "game/ui/settings_panel.hpp"
#include "tests/game/app/key_codes.hpp"

#include <gtest/gtest.h>

namespace saltmarch {
namespace {

using test::key_a;
using test::key_backspace;
using test::key_escape;

// Every character 10 pixels wide, no spacing: a stretch of n is 10n + 1.
TextFont even_font() {
    TextFont font;
    font.default_advance = 10;
    font.spacing = 0;
    font.height = 12;
    return font;
}

App outcome_app() {
    App app;
    app.front.menus = std::make_unique<Menus>();
    app.front.menus->body_font = even_font();
    app.front.screen.screen = MenuScreen::Outcome;
    app.front.best_entry = BestEntry{};
    return app;
}

TEST(TextFields, TheBestNameTakesThirtyNineCharacters) {
    App app = outcome_app();
    for (int i = 0; i < 38; ++i)
        ASSERT_TRUE(type_text(app.front, app.game, app.win, key_a, "a"));
    EXPECT_TRUE(type_text(app.front, app.game, app.win, key_a, "\xC3\xA9")); // é: one character
    EXPECT_EQ(app.front.best_entry->name, std::string(38, 'a') + "\xC3\xA9");
    EXPECT_TRUE(type_text(app.front, app.game, app.win, key_a, "b"));
    EXPECT_EQ(app.front.best_entry->name, std::string(38, 'a') + "\xC3\xA9");
    // The 286-pixel field scrolled: the stretch to the cursor fits.
    const TextFieldState s = app.front.best_entry->field;
    EXPECT_EQ(s.first + s.cursor, 39u);
    EXPECT_LT(s.cursor_x, best_name_width);
    EXPECT_EQ(s.first, 11u);
    EXPECT_EQ(s.cursor_x, 281.0F);
}

TEST(TextFields, KeysThatTypeNothing) {
    App app = outcome_app();
    app.win.modifiers = modifier_alt;
    EXPECT_TRUE(type_text(app.front, app.game, app.win, key_a, "x"));
    app.win.modifiers = 0;
    EXPECT_TRUE(type_text(app.front, app.game, app.win, key_backspace, "\b"));
    EXPECT_TRUE(type_text(app.front, app.game, app.win, key_escape, "\x1b"));
    EXPECT_EQ(app.front.best_entry->name, "");
    // Malformed text arrives as the replacement character.
    EXPECT_TRUE(type_text(app.front, app.game, app.win, key_a, "\xFF"));
    EXPECT_EQ(app.front.best_entry->name, "\xEF\xBF\xBD");
    // No open field: the key is not the field's.
    app.front.best_entry->editing = false;
    EXPECT_FALSE(type_text(app.front, app.game, app.win, key_a, "x"));
    app.front.screen.screen = MenuScreen::Connection;
    EXPECT_FALSE(type_text(app.front, app.game, app.win, key_a, "x"));
    app.front.name_editing = true;
    EXPECT_TRUE(type_text(app.front, app.game, app.win, key_a, "xy"));
    EXPECT_EQ(app.front.name_field, "xy");
    // Without the menus nothing is typed, but the key is still the field's.
    app.front.menus.reset();
    EXPECT_TRUE(type_text(app.front, app.game, app.win, key_a, "z"));
    EXPECT_EQ(app.front.name_field, "xy");
}

TEST(TextFields, TheNameFieldScrollsPastItsRightEdge) {
    const TextFont font = even_font();
    std::string text;
    TextFieldState state;
    for (int i = 0; i < 41; ++i)
        insert_char(text, state, U'a', name_field_chars, name_field_width, font);
    EXPECT_EQ(state, (TextFieldState{0, 41, 411.0F}));
    insert_char(text, state, U'b', name_field_chars, name_field_width, font);
    EXPECT_EQ(state, (TextFieldState{1, 41, 411.0F}));
    // Inserted before the cursor, moved to the middle.
    state = {0, 2, 21.0F};
    insert_char(text, state, U'c', name_field_chars, name_field_width, font);
    EXPECT_EQ(text.substr(0, 4), "aaca");
    EXPECT_EQ(state, (TextFieldState{0, 3, 31.0F}));
    // A zero width never runs past the cursor.
    std::string narrow = "abc";
    TextFieldState at_end{0, 3, 0.0F};
    insert_char(narrow, at_end, U'd', 10, 0.0F, font);
    EXPECT_EQ(at_end.first, 4u);
    EXPECT_EQ(at_end.cursor, 0u);
}

TEST(TextFields, AClickPlacesTheCursor) {
    const TextFont font = even_font();
    struct Case {
        float x;
        std::uint64_t first;
        std::uint64_t cursor;
        float cursor_x;
    };
    // "abcdef" with the field starting at x 100 and 2 characters scrolled out.
    const Case cases[] = {
        {100.0F, 2, 0, 0.0F},  {110.5F, 2, 0, 0.0F},  {111.0F, 2, 1, 11.0F},
        {121.0F, 2, 2, 21.0F}, {500.0F, 2, 4, 41.0F}, {90.0F, 2, 4, 41.0F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        TextFieldState state{2, 0, 0.0F};
        place_cursor(c.x, 100.0F, "abcdef", state, font);
        EXPECT_EQ(state, (TextFieldState{c.first, c.cursor, c.cursor_x}));
    }
}

TEST(TextFields, StoringTheBestName) {
    App app = outcome_app();
    app.front.best_entry->name = std::string(45, 'n');
    app.front.best_entry->table = 2;
    app.front.best_entry->row = 6;
    store_best_name(app.front);
    EXPECT_EQ(app.front.best_tables.types[2][6].name, std::string(39, 'n'));
    app.front.best_entry->row = 7;
    app.front.best_entry->name = "other";
    store_best_name(app.front);
    EXPECT_EQ(app.front.best_tables.types[2][6].name, std::string(39, 'n'));
}

TEST(TextFields, TheSaveNameAndTheHostAddressTakeTypingToo) {
    App app;
    app.front.screen.screen = MenuScreen::None;
    app.game.panel_tab = PanelTab::File;
    app.game.file_mode = FileMode::Save;
    EXPECT_TRUE(type_text(app.front, app.game, app.win, key_a, "Harbour \xC3\xA9"));
    EXPECT_TRUE(type_text(app.front, app.game, app.win, key_backspace, "\b"));
    EXPECT_EQ(app.front.save_name, "Harbour ");
    // Escape is left to the other keys.
    EXPECT_FALSE(type_text(app.front, app.game, app.win, key_escape, "\x1b"));
    // The load mode has no name to type.
    app.game.file_mode = FileMode::Load;
    EXPECT_FALSE(type_text(app.front, app.game, app.win, key_a, "x"));
    app.front.screen.screen = MenuScreen::MultiplayerSetup;
    for (int i = 0; i < 300; ++i)
        type_text(app.front, app.game, app.win, key_a, "1");
    EXPECT_EQ(app.front.address_input, std::string(name_field_chars, '1'));
}

} // namespace
} // namespace saltmarch
