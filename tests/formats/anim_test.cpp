/*
 * Checks how sequence and composite entries are decoded, using archives built by the test writers
 * or bare bytes paired with a hand-made ArchiveEntry. A sequence holds a name prefix, and
 * sequence_frames turns it into sprite names by looking at which sprites the archive contains. A
 * composite is a grid of cells whose columns and rows come from the entry's param_a and param_b,
 * not from its bytes; group_frames then picks one row of it. The bytes must therefore be decoded
 * with the entry they belong to.
 */
#include "formats/anim.hpp"
#include "formats/archive.hpp"
#include "tests/support/anim_writer.hpp"
#include "tests/support/temp_dir.hpp"

#include <gtest/gtest.h>

namespace saltmarch {
namespace {

using Names = std::vector<std::string>;

// Writes the pair under the folder and opens it by its index name. Entries keep the order given,
// so callers find the first one at entries()[0].
Archive archive_of(const test::TempDir& dir, const std::vector<test::EntryData>& entries) {
    test::write_archive(dir / "objects", entries);
    auto archive = open_archive(dir / "objects.dkx");
    EXPECT_TRUE(archive) << archive.error().display();
    return std::move(*archive);
}

TEST(Sequence, FramesByDigitWidth) {
    struct Case {
        const char* label;
        Names sprites;
        Names want;
    };
    // The sprites present decide the number of digits, and the frame count decides how many names
    // are listed, so MOST0_2 appears although no such sprite exists. Names are matched without
    // regard to case but built from the prefix: most0_00 selects width 2 and yields MOST0_00. If
    // only a sprite named like the prefix exists, it is the single frame.
    const std::vector<Case> cases = {
        {"width 2", {"MOST0_00", "MOST0_01", "MOST0_02"}, {"MOST0_00", "MOST0_01", "MOST0_02"}},
        {"width 1 lists a missing frame",
         {"MOST0_0", "MOST0_1"},
         {"MOST0_0", "MOST0_1", "MOST0_2"}},
        {"width 2 wins over 1", {"MOST0_0", "most0_00"}, {"MOST0_00", "MOST0_01", "MOST0_02"}},
        {"width 3", {"MOST0_000"}, {"MOST0_000", "MOST0_001", "MOST0_002"}},
        {"width 4", {"MOST0_0000"}, {"MOST0_0000", "MOST0_0001", "MOST0_0002"}},
        {"the prefix itself", {"MOST0_"}, {"MOST0_"}},
        {"nothing", {"OTHER00"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        test::TempDir dir;
        std::vector<test::EntryData> entries = {test::sequence_entry("SEQ", "MOST0_", 3)};
        for (const auto& name : c.sprites)
            entries.push_back(test::placeholder_sprite(name));
        // A frame of another kind must not count.
        entries.push_back(test::EntryData{.name = "MOST0_00000", .type_code = 1});
        const Archive archive = archive_of(dir, entries);
        auto bytes = load_entry(archive, "SEQ", EntryKind::Sequence);
        ASSERT_TRUE(bytes);
        auto sequence = read_sequence(*bytes, archive.entries()[0]);
        ASSERT_TRUE(sequence) << sequence.error().display();
        EXPECT_EQ(sequence->frame_count, 3);
        EXPECT_EQ(sequence_frames(*sequence, archive), c.want);
    }
}

TEST(Sequence, PrefixEndsAtNulOrEntryEnd) {
    ArchiveEntry entry{.name = "S", .param_a = 4};
    const std::uint8_t no_nul[] = {'A', 'B'};
    // Without a NUL the prefix takes all the bytes. A leading NUL and an empty entry both leave no
    // prefix, which is an error that names the entry.
    EXPECT_EQ(read_sequence(no_nul, entry)->prefix, "AB");
    const std::uint8_t nul[] = {0};
    EXPECT_EQ(read_sequence(nul, entry).error(),
              FormatError::invalid("sequence", "S: empty prefix"));
    EXPECT_EQ(read_sequence({}, entry).error(),
              FormatError::invalid("sequence", "S: empty prefix"));
}

TEST(Composite, CellsGroupsAndSignedValues) {
    std::vector<test::CellSpec> cells;
    for (int i = 0; i < 6; ++i) {
        // Each value differs from cell to cell, and some are negative, so a swapped field or a
        // lost sign shows. Cell 4 gets -4, 8 and 3.
        cells.push_back({"PART" + std::to_string(i), -i, 2 * i, i % 2 ? -1 : 3});
    }
    cells[5].sprite = "SIXTEEN_CHARS_XX"; // fills its 16 bytes without a NUL
    auto entry = test::composite_entry("SHIP_A1100", 3, 2, cells, 0x00070005);
    entry.bytes.insert(entry.bytes.end(), 10, 0xEE); // ignored
    test::TempDir dir;
    const Archive archive = archive_of(dir, {entry});
    auto bytes = read_entry(archive, archive.entries()[0]);
    ASSERT_TRUE(bytes);
    auto composite = decode_composite(*bytes, archive.entries()[0]);
    ASSERT_TRUE(composite) << composite.error().display();
    EXPECT_EQ(composite->columns, 3u);
    EXPECT_EQ(composite->rows, 2u);
    // The last argument of composite_entry, 0x00070005, is split into its low half, 5, and its
    // high half, 7.
    EXPECT_EQ(composite->extra_low, 5u);
    EXPECT_EQ(composite->extra_high, 7u);
    ASSERT_EQ(composite->cells.size(), 6u);
    EXPECT_EQ(composite->cells[4].dx(), -4);
    // The raw field keeps the unsigned bits, and dx() reads the same bits as signed: 0xFFFFFFFC is
    // -4.
    EXPECT_EQ(composite->cells[4].value_a, 0xFFFFFFFCu);
    EXPECT_EQ(composite->cells[4].dy(), 8);
    EXPECT_EQ(composite->cells[3].depth(), -1);
    EXPECT_EQ(composite->cells[5].sprite_name, "SIXTEEN_CHARS_XX");

    // Group 5 lies past the two rows and still selects one, row 1. Its cells start at 1 * 3 = 3,
    // hence PART3.
    auto row1 = group_frames(*composite, 5);
    ASSERT_EQ(row1.size(), 3u);
    EXPECT_EQ(row1[0].sprite_name, "PART3");
    EXPECT_EQ(group_frames(*composite, 0)[0].sprite_name, "PART0");
}

TEST(Composite, SizeChecks) {
    struct Case {
        const char* label;
        std::uint16_t columns, rows;
        std::size_t bytes;
        const char* why; // null: decodes
    };
    // A cell takes 44 bytes, so 3x2 needs 6 * 44 = 264. Too few bytes are an error, while the test
    // above accepts extra ones. Zero columns are refused even when the size fits, but zero rows
    // decode to an empty grid.
    const std::vector<Case> cases = {
        {"3x2 exactly", 3, 2, 264, nullptr},
        {"3x2 one short", 3, 2, 263, "C: 263 bytes for 3x2 cells"},
        {"no columns", 0, 0, 0, "C: 0 bytes for 0x0 cells"},
        {"no columns but bytes", 0, 2, 88, "C: 88 bytes for 0x2 cells"},
        {"no rows", 4, 0, 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const ArchiveEntry entry{.name = "C", .param_a = c.columns, .param_b = c.rows};
        const std::vector<std::uint8_t> bytes(c.bytes);
        auto got = decode_composite(bytes, entry);
        if (c.why) {
            ASSERT_FALSE(got);
            EXPECT_EQ(got.error(), FormatError::invalid("composite", c.why));
        } else {
            ASSERT_TRUE(got);
            EXPECT_EQ(got->cells.size(), std::size_t{c.columns} * c.rows);
        }
    }
    const ArchiveEntry empty{.name = "C", .param_a = 4, .param_b = 0};
    auto no_rows = decode_composite({}, empty);
    ASSERT_TRUE(no_rows);
    // With no rows there is nothing to select from, so any group must come back empty rather than
    // index into the cells.
    EXPECT_TRUE(group_frames(*no_rows, 3).empty());
}

} // namespace
} // namespace saltmarch
