/*
 * Checks cursor frames from archive to canvas: which entries of controlm make up a kind's series,
 * which frame the clock picks, and where it lands and is taken off again. Data writes a throwaway
 * archive whose frames differ in width, so a test reads back which ones were found. Every call
 * goes through a CursorSet, which remembers what it found for a kind and variant, so a test that
 * changes the archive needs a new set. The last test runs the same calls on the synthetic game's
 * data.
 */
#include "game/render/canvas.hpp"
#include "game/render/cursor.hpp"
#include "tests/support/archive_writer.hpp"
#include "tests/support/image_writer.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/world/synthetic_game.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace saltmarch {
namespace {

using test::EntryData;

// A frame told apart from its neighbours by its width.
EntryData opaque_frame(const std::string& name, std::uint32_t width) {
    return test::sprite_entry(name, test::opaque_picture(width, 2, 7));
}

// A data set whose controlm holds the named frames (widths 1, 2, … in the
// order given); none at all without names.
struct Data {
    // Declared before data and so destroyed after it: the directory outlives the archive opened
    // from it.
    test::TempDir dir;
    GameData data;

    // Without a list controlm stays unset; with an empty list there is an archive, but one holding
    // no cursor.
    explicit Data(std::optional<std::vector<std::string>> names) {
        if (!names) return;
        // FILLER keeps the archive from being empty when no names are given. It has the same width
        // as the first named frame, but no cursor's name.
        std::vector<EntryData> entries{opaque_frame("FILLER", 1)};
        for (std::size_t i = 0; i < names->size(); ++i)
            entries.push_back(opaque_frame((*names)[i], static_cast<std::uint32_t>(i + 1)));
        test::write_archive(dir / "controlm", entries);
        auto archive = open_archive(dir / "controlm.dkx");
        EXPECT_TRUE(archive) << archive.error().display();
        // ASSERT_TRUE can't be used in a constructor, so a failed open is recorded above and the
        // move is guarded here.
        if (archive) data.controlm = std::move(*archive);
    }
};

// Two-digit names from 00 up, without number skip; the default 99 leaves nothing out for the small
// counts used here. Widths follow the list, not the number: with 3 skipped, frame 04 is 4 wide and
// 05 is 5 wide.
std::vector<std::string> numbered(const std::string& base, unsigned count, unsigned skip = 99) {
    std::vector<std::string> names;
    for (unsigned n = 0; n < count; ++n)
        if (n != skip) names.push_back(fmt::format("{}{:02}", base, n));
    return names;
}

std::vector<std::uint32_t> widths(const CursorFrames& frames) {
    std::vector<std::uint32_t> out;
    for (const Image& image : *frames)
        out.push_back(image.width);
    return out;
}

TEST(CursorFrames, SeriesEndAtTheFirstMissingFrame) {
    struct Row {
        const char* label;
        std::optional<std::vector<std::string>> names;
        std::uint8_t kind;
        bool variant;
        std::vector<std::uint32_t> widths;
    };
    // The variant flag picks the letter, G when true and N when false; kind 19 has no letter, so
    // both flags find the same names. In the gap row frames 04 and 05 are in the archive, yet the
    // series stops at 02. A series that starts with N00 does not go on with N1, which leaves one
    // frame. A kind past the table takes kind 0's stem but keeps its own flag, so 200 with true
    // finds CUR_STD_G.
    const std::vector<Row> rows = {
        {"six frames", numbered("CUR_ATAK_G", 6), 7, true, {1, 2, 3, 4, 5, 6}},
        {"a gap at 03", numbered("CUR_ATAK_G", 6, 3), 7, true, {1, 2, 3}},
        {"the other letter", numbered("CUR_ATAK_G", 6), 7, false, {}},
        {"the N series", numbered("CUR_ATAK_N", 2), 7, false, {1, 2}},
        {"plain numbers", std::vector<std::string>{"CUR_STD_N0", "CUR_STD_N1"}, 0, false, {1, 2}},
        {"two-digit names win",
         std::vector<std::string>{"CUR_STD_N00", "CUR_STD_N1"},
         0,
         false,
         {1}},
        {"three digits go on",
         numbered("CUR_SEA_G", 12),
         6,
         true,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"no controlm", std::nullopt, 0, false, {}},
        {"kind 19 with the flag", numbered("CUR_HTEXT_", 2), 19, true, {1, 2}},
        {"kind 19 without", numbered("CUR_HTEXT_", 2), 19, false, {1, 2}},
        {"past the table: kind 0", numbered("CUR_STD_G", 3), 200, true, {1, 2, 3}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // New data and a new set for each row, since a kept answer from an earlier row would hide
        // the search.
        Data d(row.names);
        CursorSet set;
        EXPECT_EQ(widths(cursor_frames(set, d.data, row.kind, row.variant)), row.widths);
    }
}

TEST(CursorFrames, EachPairIsSearchedOnce) {
    Data d(numbered("CUR_ATAK_G", 2));
    CursorSet set;
    CursorFrames first = cursor_frames(set, d.data, 7, true);
    // Kind 8 has no entry in this archive; the empty answer must be kept like a found one.
    CursorFrames empty = cursor_frames(set, d.data, 8, true);
    // Without the archive a search would find nothing; the set still answers.
    d.data.controlm.reset();
    // Compares addresses, not contents: the same list has to come back, not an equal one.
    EXPECT_EQ(cursor_frames(set, d.data, 7, true).get(), first.get());
    EXPECT_EQ(cursor_frames(set, d.data, 8, true).get(), empty.get());
    EXPECT_TRUE(empty->empty());
    // One entry each for (7, true) and (8, true); asking again adds none.
    EXPECT_EQ(set.entries.size(), 2u);
}

TEST(CursorFrames, FrameTimingAndFallback) {
    Data d(numbered("CUR_STD_N", 2));
    CursorSet set;
    EXPECT_TRUE(has_standard_cursor(set, d.data));
    // Kind 7 has no frames: the standard cursor is shown.
    const Image* shown = shown_cursor(set, d.data, 7, true, 150);
    ASSERT_NE(shown, nullptr);
    // 150 / 100 = 1, and 1 mod 2 = 1: the second frame, 2 wide. The fallback finds the standard N
    // frames although the flag asks for G.
    EXPECT_EQ(shown->width, 2u);

    // Each width is the frame's own index, so the width names the frame picked.
    std::vector<Image> six(6);
    for (std::uint32_t i = 0; i < 6; ++i)
        six[i].width = i;
    struct Row {
        std::uint64_t t;
        std::uint32_t frame;
    };
    // A frame lasts 100 ms and six make a round of 600: 599 is still frame 5, 600 starts over, and
    // 1350 gives 13 mod 6 = 1.
    for (Row row : {Row{0, 0}, Row{99, 0}, Row{100, 1}, Row{599, 5}, Row{600, 0}, Row{1250, 0},
                    Row{1350, 1}}) {
        SCOPED_TRACE(row.t);
        EXPECT_EQ(cursor_frame_at(six, row.t)->width, row.frame);
    }
    // With no frames there is no count to wrap by, so the answer is null at any time.
    EXPECT_EQ(cursor_frame_at({}, 1250), nullptr);

    Data none(std::vector<std::string>{});
    CursorSet other;
    EXPECT_FALSE(has_standard_cursor(other, none.data));
    EXPECT_EQ(shown_cursor(other, none.data, 7, false, 0), nullptr);
    Canvas canvas = make_canvas(4, 4);
    // With neither own nor standard frames, drawing leaves the canvas as it was.
    draw_cursor(canvas, other, none.data, 7, false, 0, {2, 2}, 1.0f);
    EXPECT_EQ(canvas.pixels, std::vector<std::uint32_t>(16, 0));
}

TEST(CursorFrames, HotSpotsScaleWithTheZoom) {
    EXPECT_EQ(cursor_hot_spot(7), (Pixel{-24, -25}));
    EXPECT_EQ(cursor_hot_spot(16), (Pixel{-32, -37}));
    EXPECT_EQ(cursor_hot_spot(19), (Pixel{-10, -3}));
    EXPECT_EQ(cursor_hot_spot(21), (Pixel{0, 0}));
    EXPECT_EQ(cursor_kinds[20].stem, "CUR_SELL_");
    for (std::size_t k = 0; k < cursor_kinds.size(); ++k)
        EXPECT_EQ(cursor_kinds[k].lettered, k != 19) << k;

    // A one-pixel frame of kind 9 (hot spot (−20, −10)) at zoom 2 covers
    // 2 × 2 pixels from the pointer minus (40, 20).
    Data d(std::vector<std::string>{"CUR_RAM_N00"});
    CursorSet set;
    auto frames = cursor_frames(set, d.data, 9, false);
    ASSERT_EQ(frames->size(), 1u);
    Canvas canvas = make_canvas(8, 8);
    std::vector<Image> one{Image{.pixels = {0x123456u}, .width = 1, .height = 1}};
    // Replaces the frame just found under the key draw_cursor looks up, so the test knows its size
    // and colour without a palette.
    set.entries[{9, false}] = std::make_shared<const std::vector<Image>>(one);
    // (43, 23) minus (40, 20) puts the corner at (3, 3), and zoom 2 covers columns and rows 3 and
    // 4.
    draw_cursor(canvas, set, d.data, 9, false, 0, {43, 23}, 2.0f);
    for (std::uint32_t y = 0; y < 8; ++y)
        for (std::uint32_t x = 0; x < 8; ++x)
            EXPECT_EQ(canvas.pixels[x + y * 8],
                      (x >= 3 && x < 5 && y >= 3 && y < 5) ? 0x123456u : 0u)
                << x << "," << y;

    // What a cursor covers is put back, at the canvas edge as inside it.
    for (const Pixel pointer : {Pixel{43, 23}, Pixel{40, 20}, Pixel{47, 27}, Pixel{-100, 9}}) {
        // The four pointers put the corner at (3, 3), at (0, 0), at (7, 7), where one pixel is on
        // the canvas, and far outside it.
        Canvas under = make_canvas(8, 8);
        // Every pixel gets its own value, so one put back in the wrong place shows.
        for (std::size_t i = 0; i < under.pixels.size(); ++i)
            under.pixels[i] = static_cast<std::uint32_t>(i) * 0x010203u;
        Canvas drawn = under;
        CoveredPixels covered;
        draw_cursor(drawn, set, d.data, 9, false, 0, pointer, 2.0f, &covered);
        uncover(drawn, covered);
        EXPECT_EQ(drawn.pixels, under.pixels) << pointer.x << "," << pointer.y;
        // Once put back, a second call changes nothing.
        drawn.pixels[0] = 1;
        uncover(drawn, covered);
        EXPECT_EQ(drawn.pixels[0], 1u);
    }
}

TEST(CursorFrames, TheWorldsCursors) {
    const test::SyntheticGame game;
    CursorSet set;
    EXPECT_TRUE(has_standard_cursor(set, game.data));
    EXPECT_EQ(cursor_frames(set, game.data, 7, true)->size(), 6u);
    EXPECT_EQ(cursor_frames(set, game.data, 19, false)->size(), 2u);
    EXPECT_EQ(cursor_frames(set, game.data, 19, true)->size(), 2u);
    // The attack cursor has no N frames: the standard cursor's are shown,
    // at t = 1250 its frame 12 mod 4 = 0.
    EXPECT_TRUE(cursor_frames(set, game.data, 7, false)->empty());
    const Image* shown = shown_cursor(set, game.data, 7, false, 1250);
    ASSERT_NE(shown, nullptr);
    // The pointer leads into the list the set holds, so the same address proves the same frame.
    EXPECT_EQ(shown, &(*cursor_frames(set, game.data, 0, false))[0]);
    EXPECT_EQ(shown_cursor(set, game.data, 7, true, 1250),
              &(*cursor_frames(set, game.data, 7, true))[0]);
}

} // namespace
} // namespace saltmarch
