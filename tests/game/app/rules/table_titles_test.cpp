/*
 * Writes small id_cd.dsk files into temporary folders and checks what read_table_titles makes of
 * their bytes. A file starts with four bytes, the first being a mask that is kept whole in the
 * result. The text after them goes into one of four titles, chosen by the lowest set bit among
 * bits 0 to 3. A file that is missing or too short gives the same empty result as a default
 * TableTitles, not an error.
 */
#include "game/app/rules/table_titles.hpp"
#include "tests/support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace saltmarch {
namespace {

// The stream is a temporary, so it is closed at the end of the statement and the bytes are in the
// file before anything reads it.
void write_file(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Only the first byte varies. The other three are filler that must not show up in a title.
std::string header(std::uint8_t mask) {
    return std::string(1, static_cast<char>(mask)) + std::string(3, '\x7f');
}

TEST(TableTitles, TheTextFillsTheSlotOfTheLowestMaskBit) {
    struct Case {
        const char* label;
        std::string bytes;
        TableTitles titles;
    };
    // The mask 0x05 has bits 0 and 2, and only title 0 is filled. Its text ends at the zero byte;
    // the length 11 is given because a plain literal would already stop there. 0xF2 has bit 1 and
    // bits 4 to 7, so the text goes to title 1, while 0x10 has no bit for a title and the text is
    // lost.
    const Case cases[] = {
        {"three bytes", "\x05\x00\x00", {}},
        {"header only", header(0x01), {{"", "", "", ""}, 0x01}},
        {"bits 0 and 2",
         header(0x05) + std::string("Aegean\0tail", 11),
         {{"Aegean", "", "", ""}, 0x05}},
        {"bit 3", header(0x08) + "Ionian", {{"", "", "", "Ionian"}, 0x08}},
        {"bit 1 and high bits", header(0xF2) + "Pontus", {{"", "Pontus", "", ""}, 0xF2}},
        {"no slot bit", header(0x10) + "dropped", {{"", "", "", ""}, 0x10}},
        {"latin-1", header(0x01) + "Caf\xe9", {{"Caf\xc3\xa9", "", "", ""}, 0x01}},
        {"260 at most",
         header(0x01) + std::string(300, 'x'),
         {{std::string(260, 'x'), "", "", ""}, 0x01}},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        write_file(dir / "id_cd.dsk", c.bytes);
        EXPECT_EQ(read_table_titles(dir.path()), c.titles) << c.label;
    }
}

TEST(TableTitles, TheNameIsFoundInAnyCaseAndAMissingFileGivesNoTitles) {
    test::TempDir dir;
    EXPECT_EQ(read_table_titles(dir.path()), TableTitles{});
    EXPECT_EQ(read_table_titles(dir / "no such folder"), TableTitles{});
    write_file(dir / "ID_CD.DSK", header(0x04) + "Thrace");
    EXPECT_EQ(read_table_titles(dir.path()).titles[2], "Thrace");

    // A folder that bears the file's name must count as a missing file.
    test::TempDir other;
    std::filesystem::create_directory(other / "id_cd.dsk");
    EXPECT_EQ(read_table_titles(other.path()), TableTitles{});
}

} // namespace
} // namespace saltmarch
