/*
 * Runs run_list on archives written for the purpose and checks the table on the output stream, the
 * entry count on the error stream and the message for a file that isn't there. The table is
 * compared by exact column positions, so a change to a width or a heading has to be made here too.
 * Only the stored size of a compressed entry is taken from the archive itself.
 */
#include "extract/list_command.hpp"
#include "formats/archive.hpp"
#include "tests/support/archive_writer.hpp"
#include "tests/support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace saltmarch::extract {
namespace {

// The entries cover a plain row, a compressed one, a type without a name of its own, and values
// too long for their columns.
TEST(ListCommand, TableColumnByColumn) {
    test::TempDir dir;
    std::vector<test::EntryData> entries = {
        {.name = "PALETTE", .type_code = 1, .bytes = std::vector<std::uint8_t>(1078)},
        {.name = "MASK1",
         .type_code = 18,
         .bytes = std::vector<std::uint8_t>(40, 0xFF),
         .compressed = true,
         .param_a = 9,
         .param_b = 20},
        {.name = "X", .type_code = 42, .bytes = {1, 2, 3}},
        {.name = "A_NAME_LONGER_THAN_THIRTY_TWO_CHARS",
         .type_code = 13,
         .bytes = {},
         .param_a = 65535,
         .param_b = 7},
    };
    test::write_archive(dir / "objects", entries);
    std::ostringstream out, err;
    ASSERT_TRUE(run_list({dir / "objects.dkx"}, out, err));

    // The lines come in the order of the entries, after the heading. The name takes 32 characters
    // and a space, so the kind starts at offset 33 and is right-aligned over 18.
    std::istringstream lines(out.str());
    std::string header, palette, mask, other, longer;
    std::getline(lines, header), std::getline(lines, palette), std::getline(lines, mask);
    std::getline(lines, other), std::getline(lines, longer);
    EXPECT_EQ(header, "name" + std::string(28, ' ') + " " + std::string(14, ' ') + "kind" +
                          "      size    stored    w           h");
    EXPECT_EQ(palette.substr(0, 33), "PALETTE" + std::string(26, ' '));
    EXPECT_EQ(palette.substr(33), "            Bitmap      1078         -    0           0");
    // Read field by field because the stored size depends on the compressor, and with it the
    // number of spaces before it.
    std::istringstream mask_fields(mask);
    std::string name, kind, size, packed, w, h;
    mask_fields >> name >> kind >> size >> packed >> w >> h;
    EXPECT_EQ(name, "MASK1");
    EXPECT_EQ(kind, "Mask");
    EXPECT_EQ(size, "40");
    auto archive = open_archive(dir / "objects.dkx");
    ASSERT_TRUE(archive);
    // MASK1 was written second, so it is entry 1. A size in this column marks a compressed entry;
    // the others show "-".
    EXPECT_EQ(packed, std::to_string(archive->entries()[1].stored_size));
    EXPECT_EQ(w, "9");
    EXPECT_EQ(h, "20");
    EXPECT_EQ(other.substr(33), "         Other(42)         3         -    0           0");
    // Long values are not cut but push the rest of the row to the right: the name has 35
    // characters, three over its width, and 65535 has five digits in a column of four.
    EXPECT_EQ(longer, "A_NAME_LONGER_THAN_THIRTY_TWO_CHARS   PaletteAnimation         0         - "
                      "65535           7");
    EXPECT_EQ(err.str(), "4 entries\n");
}

TEST(ListCommand, EmptyArchiveAndMissingFile) {
    test::TempDir dir;
    test::write_archive(dir / "empty", {});
    std::ostringstream out, err;
    ASSERT_TRUE(run_list({dir / "empty.dkx"}, out, err));
    EXPECT_EQ(out.str(),
              "name                                           kind      size    stored    w"
              "           h\n");
    // The count goes to the error stream even when it is zero, and the heading is still printed.
    EXPECT_EQ(err.str(), "0 entries\n");

    test::write_archive(dir / "one", {{.name = "A", .type_code = 0, .bytes = {1}}});
    std::ostringstream out1, err1;
    ASSERT_TRUE(run_list({dir / "one.dkx"}, out1, err1));
    // One entry takes the singular.
    EXPECT_EQ(err1.str(), "1 entry\n");

    std::ostringstream out2, err2;
    auto missing = run_list({dir / "nothing.dkx"}, out2, err2);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message,
              (dir / "nothing.dkx").string() + ": No such file or directory");
    // The heading must wait until the archive is open, or a failed listing would leave half a
    // table.
    EXPECT_TRUE(out2.str().empty());
}

} // namespace
} // namespace saltmarch::extract
