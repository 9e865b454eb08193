// The drawing of front-end pages: scaling and centring, the drawing order,
// buttons, lists and text panels, checked against Pillow and numpy where
// they can say what the frame must be.

#include "game/app/menus/menu_drawing.hpp"
#include "game/render/text.hpp"
#include "game/ui/menu_lists.hpp"
#include "tests/game/app/menus/world_menus.hpp"
#include "tests/support/png_writer.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/tools.hpp"
#include "tests/support/world/synthetic_game.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace saltmarch {
namespace {

using test::world_menus;

// The same pictures without a glyph anywhere: nothing textual is drawn.
Menus untexted(Menus menus) {
    // The argument is a copy, so the shared menus keep their glyphs. Clearing the map is not
    // enough: the nine named fonts below are objects of their own with their own glyph tables.
    // Their heights and spacings stay as they were.
    menus.fonts.clear();
    for (TextFont* font : {&menus.label_font, &menus.label_lit_font, &menus.label_shadow_font,
                           &menus.body_font, &menus.caption_font, &menus.caption_dim_font,
                           &menus.default_font, &menus.version_font, &menus.notice_font})
        font->glyphs = {};
    return menus;
}

// A page with real button positions, a title and background 0, for the tests that need a whole
// screen rather than one part of it.
ScreenPage main_menu_page() {
    ScreenPage page;
    page.buttons = layout_main_menu(main_menu_texts);
    page.title = 1;
    page.frame = 0;
    return page;
}

// Draws the page on a fresh canvas of the given size and returns it. The canvas is first filled
// with a colour that is not black, so a pixel the drawing fails to reach cannot pass for a cleared
// one.
Canvas drawn(const Menus& menus, const ScreenPage& page, std::uint32_t w, std::uint32_t h,
             std::optional<std::size_t> pressed = std::nullopt,
             std::optional<Point> pointer = std::nullopt) {
    Canvas canvas = make_canvas(w, h);
    std::ranges::fill(canvas.pixels, 0x123456u); // cleared by the drawing
    draw_menu(menus, canvas, page, pressed, pointer);
    return canvas;
}

// A picture of many colours covering the whole menu canvas, as a map
// preview, for the darkening to act on.
ScreenPage colourful_page() {
    // Each channel runs at its own pace, so neighbouring pixels differ and a shifted or wrongly
    // scaled copy shows. The pixel at x 10, y 20 is red 70, green 100, blue 30, that is 0x46641E.
    // Rows are the outer loop because the pixels are stored row by row.
    auto picture = std::make_shared<Image>();
    picture->width = 800;
    picture->height = 600;
    for (std::uint32_t y = 0; y < 600; ++y)
        for (std::uint32_t x = 0; x < 800; ++x)
            picture->pixels.emplace_back(((x * 7) & 0xFF) << 16 | ((y * 5) & 0xFF) << 8 |
                                         ((x + y) & 0xFF));
    ScreenPage page;
    // Backgrounds are numbered 0 to 5, so 9 selects none and what lies behind the page is black.
    page.frame = 9;
    page.map_preview = MapPreview{picture, 0, 0, 800, 600, 0, 0};
    return page;
}

// Frames drawn here are written as PNG files, the menu entries are exported from the archive by
// the extract program, and a Python script receives both folders. Its exit status is the verdict,
// so it has to be 0.
TEST(MenuDrawing, FramesMatchPillowAndNumpy) {
    // Python exits with a non-zero status if either import fails, so one command checks for both
    // packages.
    const bool tools =
        test::run_command("/usr/bin/python3 -c 'import PIL, numpy' 2>/dev/null") == 0;
    SALTMARCH_NEED_ORACLE(tools, "python3-pil python3-numpy");
    const Menus& menus = world_menus();
    const Menus plain = untexted(menus);
    test::TempDir frames;
    // A failed ASSERT leaves only this lambda, not the test: the failure is recorded and the
    // remaining frames are still written.
    const auto write = [&](const std::string& name, const Canvas& canvas) {
        ASSERT_TRUE(test::write_png(frames / name, canvas.width, canvas.height, canvas.pixels));
    };
    // These sizes give a scale of exactly 1, a scale of exactly 2, and 1.2 with a 160 pixel margin
    // on each side, since 1280 - 800 * 1.2 is 320.
    for (const auto& [w, h] : {std::pair{800u, 600u}, {1600u, 1200u}, {1280u, 720u}})
        write(fmt::format("main_{}x{}.png", w, h), drawn(menus, main_menu_page(), w, h));
    // The same page without glyphs lets the pictures be judged apart from the text.
    write("main_untexted_800x600.png", drawn(plain, main_menu_page(), 800, 600));
    // This page differs from the plain colourful one only in having rows, and both are drawn
    // without glyphs. What separates the "under" frame from the "list" frame of one size is
    // therefore the darkening behind the list.
    ScreenPage list = colourful_page();
    list.lines.assign(40, "row");
    for (const auto& [w, h] : {std::pair{800u, 600u}, {1280u, 720u}}) {
        write(fmt::format("under_{}x{}.png", w, h), drawn(plain, colourful_page(), w, h));
        write(fmt::format("list_{}x{}.png", w, h), drawn(plain, list, w, h));
    }

    const test::SyntheticGame game;
    test::TempDir entries;
    const std::string archive = (game.dir() / "controlm.dkx").string();
    // The palette is background 0's, the one the main menu page is drawn with. The filter takes in
    // the 0M_BKGND and 0M_BUT entries. This is an ASSERT because the script below has nothing to
    // work from without the export.
    ASSERT_EQ(test::run_command(fmt::format(
                  "'{}' dump '{}' '{}' --palette '{}:0M_BKGND_00' --filter 0M_B >/dev/null",
                  SALTMARCH_EXTRACT_PROGRAM, archive, entries.path().string(), archive)),
              0);
    EXPECT_EQ(test::run_command(fmt::format(
                  "/usr/bin/python3 '{}/tests/game/app/menus/data/menu_frames.py' '{}' '{}'",
                  SALTMARCH_SOURCE_DIR, frames.path().string(), entries.path().string())),
              0);
}

// Whether any pixel of the canvas rectangle differs from black.
bool inked(const Canvas& canvas, std::uint32_t x0, std::uint32_t y0, std::uint32_t x1,
           std::uint32_t y1) {
    // The right and bottom edges are exclusive and cut to the canvas. A rectangle that is empty or
    // lies outside the canvas therefore counts as not inked, which callers rely on when they probe
    // past an edge.
    for (std::uint32_t y = y0; y < y1 && y < canvas.height; ++y)
        for (std::uint32_t x = x0; x < x1 && x < canvas.width; ++x)
            if (canvas.pixels[y * canvas.width + x] != 0) return true;
    return false;
}

// The 800 by 600 menu canvas is scaled by the smaller of the two ratios and centred in what is
// left. For 1920x1080 the ratios are 2.4 and 1.8, so f is 1.8, the canvas is 1440 wide and g is
// (1920 - 1440) / 2 = 240. For 400x600, f is 0.5 and the spare height gives an offset of 150. The
// whole-number scale s is 2 for 1.8 but 1 for 1.2, and stays 1 even for an empty frame buffer.
TEST(MenuDrawing, ScaleAndOffsets) {
    struct Case {
        std::uint32_t w, h;
        float f, g, h_offset;
        std::int32_t s;
    };
    const Case cases[] = {
        {800, 600, 1, 0, 0, 1},    {1280, 720, 1.2f, 160, 0, 1},  {1600, 1200, 2, 0, 0, 2},
        {1000, 600, 1, 100, 0, 1}, {1920, 1080, 1.8f, 240, 0, 2}, {400, 600, 0.5f, 0, 150, 1},
        {0, 0, 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        const MenuScale scale = menu_scale(c.w, c.h);
        EXPECT_FLOAT_EQ(scale.f, c.f) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(scale.g, c.g) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(scale.h, c.h_offset) << c.w << "x" << c.h;
        EXPECT_EQ(scale.s, c.s) << c.w << "x" << c.h;
    }
    // A tiny frame buffer draws without dividing by zero or looping forever.
    ScreenPage page = main_menu_page();
    // Status, info, list and text block are all filled so that the wrapping and row loops run at
    // these sizes too, where the scale is close to or exactly zero.
    page.status_lines = {"a long first paragraph of words", "b"};
    page.info_lines = {"x"};
    page.lines = {"a"};
    page.text_block = TextBlock{20, 80, 630, 440, {"some words"}};
    for (const auto& [w, h] : {std::pair{0u, 0u}, {1u, 1u}, {3u, 2u}})
        EXPECT_EQ(drawn(world_menus(), page, w, h).pixels.size(), std::size_t{w} * h);
}

// Builds the expected canvas from the plain picture and text calls for each button state and
// compares the whole frame, so a stray pixel anywhere fails.
TEST(MenuDrawing, ButtonsLitPressedAndHovered) {
    const Menus& menus = world_menus();
    ScreenPage page;
    page.frame = 9; // no background: the first background's pictures serve
    page.buttons = {{"OK", 100, 100, 7}};
    const TextFont& lit = menus.label_lit_font;
    const TextFont& normal = menus.label_font;
    // Row 3 of the first background's buttons: the pair's first picture is the button at rest, its
    // second the lit one.
    const auto& pictures = menus.button_pictures[0][3];
    const std::uint32_t w = pictures.first->width;
    const std::uint32_t h = pictures.first->height;
    // The subtraction is done in a signed type, since a label larger than its picture would wrap
    // round in an unsigned one. The resting font does the centring for the lit label too, so
    // lighting a button does not move its label by a difference in glyph widths.
    const auto dx = (static_cast<std::int64_t>(w) - text_width(normal, "OK")) / 2;
    const auto dy = (static_cast<std::int64_t>(h) - normal.height) / 2;
    struct Case {
        const char* label;
        std::optional<std::size_t> pressed;
        std::optional<Point> pointer;
        const Image* picture;
        const TextFont* font;
        std::int64_t shift;
        bool shadow;
    };
    // A button covers its left and top edge but not its right one: 100 is on it, 100 + w is not.
    // Hovering lights it, moves the label up and left by 2 and adds a shadow. Pressing lights it
    // without shift or shadow, and wins when the pointer is on the button as well.
    const Case cases[] = {
        {"resting", std::nullopt, std::nullopt, &*pictures.first, &normal, 0, false},
        {"pointer outside", std::nullopt, Point{100.0f + static_cast<float>(w), 100},
         &*pictures.first, &normal, 0, false},
        {"hovered", std::nullopt, Point{100, 100}, &*pictures.second, &lit, -2, true},
        {"pressed", 0, std::nullopt, &*pictures.second, &lit, 0, false},
        {"hovered and pressed", 0, Point{101, 101}, &*pictures.second, &lit, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const Canvas canvas = drawn(menus, page, 800, 600, c.pressed, c.pointer);
        Canvas want = make_canvas(800, 600);
        draw_image_rect(want, *c.picture, whole(*c.picture), 100, 100, 1);
        const auto x = static_cast<std::int32_t>(100 + dx);
        const auto y = static_cast<std::int32_t>(100 + dy);
        // The shadow goes first and at the unshifted place, so the label drawn 2 pixels up and
        // left covers it where they overlap. The other order would give different pixels.
        if (c.shadow) draw_text(menus.label_shadow_font, want, x, y, 1, "OK", no_right_limit);
        draw_text(*c.font, want, x + static_cast<std::int32_t>(c.shift),
                  y + static_cast<std::int32_t>(c.shift), 1, "OK", no_right_limit);
        EXPECT_EQ(canvas.pixels, want.pixels);
    }
}

TEST(MenuDrawing, MainListRowsAndScrollMarks) {
    const Menus& menus = world_menus();
    struct Case {
        const char* label;
        std::uint64_t first_row;
        bool up, down;
    };
    // Fifteen of the 40 rows fit. From row 25 the last one shown is 39, so nothing is left below
    // and only the upper mark appears. From row 24 the last is 38, and both marks appear.
    const Case cases[] = {
        {"from the start", 0, false, true}, {"at 25", 25, true, false}, {"at 24", 24, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ScreenPage page;
        page.frame = 9;
        page.lines.assign(40, "r");
        page.first_row = c.first_row;
        const Canvas canvas = drawn(menus, page, 800, 600);
        // Rows at tops 118 to 482, each "  r" from x 62.
        for (std::uint32_t v = 0; v < 15; ++v)
            EXPECT_TRUE(inked(canvas, 62, 118 + 26 * v, 90, 126 + 26 * v)) << v;
        // A sixteenth row would have its top at 118 + 26 * 15 = 508, so this strip has to stay
        // black.
        EXPECT_FALSE(inked(canvas, 62, 508, 90, 520));
        EXPECT_EQ(inked(canvas, 450, 118, 520, 126), c.up);
        EXPECT_EQ(inked(canvas, 450, 494, 520, 502), c.down);
    }
    // A row height leaves only the darkening.
    ScreenPage rows;
    rows.frame = 9;
    rows.lines.assign(3, "r");
    // With a row height set, the rows are not written in the main list's place. The page has no
    // background, and darkening black leaves black, so the whole canvas is expected to be empty.
    rows.row_height = 27.0f;
    EXPECT_FALSE(inked(drawn(menus, rows, 800, 600), 0, 0, 800, 600));
}

TEST(MenuDrawing, SelectionMarkersAndFrame) {
    const Menus& menus = world_menus();
    ScreenPage page;
    page.frame = 9;
    page.lines = {"a", "b", "c"};
    page.selection = 1;
    // The pointer on the selected row: "> " still; on row 2: "- ".
    const Canvas canvas = drawn(menus, page, 800, 600, std::nullopt, Point{60, 150});
    // Draws marker and text as one string at the origin of an empty canvas, to be compared with a
    // row of the page.
    const auto marker_of = [&](std::string_view marker, std::string_view text) {
        Canvas want = make_canvas(800, 600);
        draw_text(menus.body_font, want, 0, 0, 1, std::string{marker} + std::string{text},
                  no_right_limit);
        return want;
    };
    // Compares a block 60 wide and one row height of 26 tall, taken at x 62 on the page and at the
    // origin in the expected canvas.
    const auto row_equals = [&](std::uint32_t top, const Canvas& want) {
        for (std::uint32_t y = 0; y < 26; ++y)
            for (std::uint32_t x = 0; x < 60; ++x)
                if (canvas.pixels[(top + y) * 800 + 62 + x] != want.pixels[y * 800 + x])
                    return false;
        return true;
    };
    EXPECT_TRUE(row_equals(118, marker_of("  ", "a")));
    EXPECT_TRUE(row_equals(144, marker_of("> ", "b")));
    // With no selection, the same pointer position now changes the row under it, so the frame has
    // to differ from the one where that row was selected.
    page.selection.reset();
    const Canvas hovered = drawn(menus, page, 800, 600, std::nullopt, Point{60, 150});
    EXPECT_NE(hovered.pixels, canvas.pixels);

    // With a list rectangle: the frame in 0x9C4231 around the selected row.
    page.selection = 0;
    page.list_rect = PageRect{8, 245, 155, 297};
    const Canvas framed = drawn(menus, page, 800, 600);
    const auto at = [&](std::uint32_t x, std::uint32_t y) { return framed.pixels[y * 800 + x]; };
    // x0 10, x1 161, y0 251, y1 275, one pixel thick.
    EXPECT_EQ(at(10, 251), 0x9C4231u);
    // The right and bottom bounds are exclusive, so the frame's last corner is at 160, 274.
    EXPECT_EQ(at(160, 274), 0x9C4231u);
    EXPECT_EQ(at(80, 251), 0x9C4231u);
    EXPECT_EQ(at(10, 263), 0x9C4231u);
    // One step inward from the corner must not have the frame's colour, which holds the thickness
    // at one pixel. The next two points lie on the exclusive bounds, just outside the frame.
    EXPECT_NE(at(11, 252), 0x9C4231u);
    EXPECT_NE(at(161, 263), 0x9C4231u);
    EXPECT_NE(at(80, 275), 0x9C4231u);
}

TEST(MenuDrawing, WrapKeyedText) {
    const Menus& menus = world_menus();
    const std::optional<RowStyle> style = RowStyle{{"MH", 1, 1}, 18};
    struct Case {
        const char* label;
        float width;
        std::vector<std::string> paragraphs;
        std::vector<std::string> lines;
    };
    // A line is measured with its trailing space.
    const float fit = style_text_width(menus.fonts, style->style, "ab cd ");
    // Words are added to a line while it still fits, trailing space included: "ab cd " needs
    // exactly `fit`, so one pixel less moves "cd" to the next line. A word too wide for any line
    // gets one to itself and is not cut, which is also why a negative width yields one word a line
    // instead of looping. Empty paragraphs survive as empty lines only when text follows them.
    const Case cases[] = {
        {"fits with its trailing space", fit, {"ab cd"}, {"ab cd"}},
        {"one pixel short", fit - 1, {"ab cd"}, {"ab", "cd"}},
        {"a long word alone", 10, {"a abcdefgh b"}, {"a", "abcdefgh", "b"}},
        {"blank paragraphs dropped at the end", 500, {"a b", "", " "}, {"a b"}},
        {"an empty paragraph before text", 500, {"", "x"}, {"", "x"}},
        {"two spaces give an empty word", 500, {"a  b"}, {"a  b"}},
        {"leading space joins the next word", 8, {" ab"}, {" ab"}},
        {"no paragraphs", 500, {}, {}},
        {"negative width", -5, {"a b"}, {"a", "b"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wrap_keyed_text(menus, style, c.width, c.paragraphs), c.lines) << c.label;
    // Without a font for the style the default font measures.
    EXPECT_EQ(&font_for_key(menus, RowStyle{{"XX", 0, 0}, 30}).font, &menus.default_font);
    // Unstyled text advances 19 pixels a line, the step the tops in TextBlockLines are built on. A
    // style brings its own line height, here 18.
    EXPECT_EQ(font_for_key(menus, std::nullopt).line_height, 19.0f);
    EXPECT_EQ(font_for_key(menus, style).line_height, 18.0f);
}

TEST(MenuDrawing, TextBlockLines) {
    const Menus& menus = world_menus();
    struct Case {
        const char* label;
        float height;
        std::optional<RowStyle> style;
        std::uint64_t first;
        std::vector<std::uint32_t> tops;
    };
    const Case cases[] = {
        {"40 high, 19 a line: one line at 19", 40, std::nullopt, 0, {119}},
        {"from the second line", 80, std::nullopt, 1, {119, 138}},
        {"first line past the end", 80, std::nullopt, 3, {}},
        {"a zero line height shows nothing", 80, RowStyle{{"MH", 1, 1}, 0}, 0, {}},
        {"a negative line height shows nothing", 80, RowStyle{{"MH", 1, 1}, -18}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ScreenPage page;
        page.frame = 9;
        page.text_block = TextBlock{20, 100, 8, c.height, {"aa bb cc"}};
        page.row_style = c.style;
        page.block_first_line = c.first;
        const Canvas canvas = drawn(menus, page, 800, 600);
        std::uint32_t rows = 0;
        // Counts the places where an inked scan line follows a blank one, one for each line of
        // text. At y 0 the row above wraps to the largest unsigned value; `inked` then has an
        // empty range and returns false, so text touching the top edge would still be counted.
        for (std::uint32_t y = 0; y < 600; y += 1)
            rows += inked(canvas, 0, y, 800, y + 1) && !inked(canvas, 0, y - 1, 800, y);
        EXPECT_EQ(rows, c.tops.size());
        // A line's ink lies within its font's height below its top.
        for (const std::uint32_t top : c.tops)
            EXPECT_TRUE(inked(canvas, 20, top, 60, top + menus.default_font.height));
    }
}

TEST(MenuDrawing, StatusPanelStopsAtItsBottom) {
    const Menus& menus = world_menus();
    ScreenPage page;
    page.frame = 9;
    std::string words;
    for (int i = 0; i < 2000; ++i)
        words += "word ";
    // The first paragraph alone overfills the panel, so neither its remaining lines nor the second
    // paragraph may appear below the bottom edge.
    page.status_lines = {words, "later"};
    const Canvas canvas = drawn(menus, page, 800, 600);
    const float d = static_cast<float>(menus.body_font.height);
    // The last line drawn starts at the last top whose line ends by 502.
    float top = 102;
    // Steps on only while the following line would still end by 502. With a font height of 20, for
    // example, a top of 462 may advance because 462 + 40 is 502, and 482 is then the last top.
    while (top + 2 * d <= 502)
        top += d;

    EXPECT_TRUE(inked(canvas, 52, static_cast<std::uint32_t>(top), 560,
                      static_cast<std::uint32_t>(top + d)));
    EXPECT_FALSE(inked(canvas, 40, static_cast<std::uint32_t>(top + d), 560, 510));
}

// A picture name or a font that the menus do not hold is passed over without a mark on the canvas,
// and without stopping the rest of the page.
TEST(MenuDrawing, MissingPicturesAndFontsAreSkipped) {
    const Menus& menus = world_menus();
    ScreenPage page;
    page.frame = 9;
    page.images = {{"NO_SUCH", 10, 10}};
    page.texts = {{"abc", std::nullopt, {"ZZ", 0, 0}, 10, 10}};
    EXPECT_FALSE(inked(drawn(menus, page, 800, 600), 0, 0, 800, 600));
    // The second value is the text's width limit: 5 pixels from x 10, so ink may reach up to but
    // not include x 15.
    page.texts = {{"abc", 5.0f, {"MH", 1, 1}, 10, 10}};
    const Canvas clipped = drawn(menus, page, 800, 600);
    EXPECT_TRUE(inked(clipped, 10, 10, 15, 20));
    EXPECT_FALSE(inked(clipped, 15, 0, 800, 600));
    // Only the keyed fonts are removed and the named ones stay. The text still vanishes, so a page
    // text does not fall back to the default font as `font_for_key` does.
    Menus fontless = menus;
    fontless.fonts.clear();
    EXPECT_FALSE(inked(drawn(fontless, page, 800, 600), 0, 0, 800, 600));
}

} // namespace
} // namespace saltmarch
