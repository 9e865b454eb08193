/*
 * Builds small archives in temporary folders, runs run_dump on them and compares the files it
 * makes, its two output streams and its error messages with fixed expectations. The archives that
 * hold a sprite come with a maplib whose colour 5 is known, because small_sprite draws with index
 * 5 and the dumped pixels then show which palette was used. Pictures are read back through
 * Python's Pillow rather than through the project's own code, so a mistake shared by writer and
 * reader can't hide. Disk errors are provoked with a link to /dev/full, which ties these tests to
 * Linux.
 */
#include "extract/dump_command.hpp"
#include "tests/support/archive_writer.hpp"
#include "tests/support/image_writer.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/text.hpp"
#include "tests/support/tools.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

namespace saltmarch::extract {
namespace {

namespace fs = std::filesystem;

// RGBA bytes of a PNG as an independent decoder sees them, in hexadecimal.
std::string pil_rgba(const fs::path& png) {
    // The text file lands beside the PNG, so a test that lists the output folder has to do it
    // before calling this function.
    const fs::path hex = png.string() + ".hex";
    // Both paths are pasted between single quotes inside a double-quoted shell argument, so they
    // must hold no quotes, dollar signs or backslashes.
    const std::string command =
        fmt::format("/usr/bin/python3 -c \"from PIL import Image; im=Image.open('{}'); "
                    "open('{}','w').write(im.mode+' '+str(im.size[0])+'x'+str(im.size[1])+' '+"
                    "im.tobytes().hex())\"",
                    png.string(), hex.string());
    // The empty string can't equal an expected text, which starts with "RGBA", so a failed decode
    // fails the comparison.
    if (test::run_command(command) != 0) return "";
    std::ifstream in(hex);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The one pixel uses colour 0 and doesn't matter; the entry is wanted for its colour table. Six
// colours are the fewest that reach index 5, and the first five keep their default value.
test::EntryData palette_bitmap(const std::string& name, Rgb colour5) {
    test::BitmapSpec given{.width = 1, .height = 1, .colours = {}, .pixels = {0}};
    given.colours.resize(6);
    given.colours[5] = colour5;
    return test::bitmap_entry(name, given);
}

// maplib.dkx with its PALETTE in `folder`, colour 5 set to `colour5`.
void write_maplib(const fs::path& folder, Rgb colour5) {
    // An existing folder is accepted here, which the tests that pass the root of their temporary
    // folder need.
    fs::create_directories(folder);
    // The name is given in capitals, while PaletteChoice asks for maplib.dkx and expects to find
    // it.
    test::write_archive(folder / "MAPLIB", {palette_bitmap("PALETTE", colour5)});
}

// Both pixels have index 5, but the mask shows only the first. With colour 5 at 10, 20, 30 the
// dump is 0a141eff followed by 00000000, so one sprite tests the palette and the transparency
// together.
test::EntryData small_sprite(const std::string& name) {
    test::SpritePicture picture;
    picture.header = {.frame_width = 2, .frame_height = 1, .box_width = 2, .box_height = 1};
    picture.pixels = {5, 5};
    picture.mask = {1, 0};
    return test::sprite_entry(name, picture);
}

// Covers each way an entry can leave the archive: bitmap, sprite and mask as PNG, the other types
// as raw bytes, and a sprite that can't be decoded as raw bytes with a warning. That last one must
// not make the run fail.
TEST(DumpCommand, WritesPicturesAndRawFiles) {
    test::TempDir dir;
    // The maplib lies in the same folder as the archive, the nearest place the default palette is
    // looked for.
    write_maplib(dir / "data", {10, 20, 30});
    // The rows are 0 1 and 1 0, so a picture written upside down or mirrored would start with
    // 040506 instead of 010203 and be noticed.
    test::BitmapSpec bitmap{
        .width = 2, .height = 2, .colours = {{1, 2, 3}, {4, 5, 6}}, .pixels = {0, 1, 1, 0}};
    // The names exercise the file name rule as well: a space and a slash each turn into "_", while
    // "$", "_", "-" and "." stay. The mask is 9 wide so that each row spills into a second byte.
    std::vector<test::EntryData> entries = {
        test::bitmap_entry("PIC 1/a", bitmap),
        small_sprite("SHIP\xE9"), // Latin-1 é: one character, one "_"
        test::mask_entry("M", 9, 1, {1, 0, 0, 0, 0, 0, 0, 0, 1}),
        {.name = "SHOT", .type_code = 2, .bytes = {1, 2, 3}},
        {.name = "X", .type_code = 42, .bytes = {4}},
        {.name = "ANIM_PALETTE", .type_code = 13, .bytes = {}},
        {.name = "BROKEN", .type_code = 6, .bytes = {1, 2}},
        {.name = "AB$_-.9", .type_code = 0, .bytes = {7}},
    };
    test::write_archive(dir / "data" / "objects", entries);

    std::ostringstream out, err;
    // Neither folder exists yet; the dump has to make both levels.
    const fs::path target = dir / "out" / "nested";
    ASSERT_TRUE(
        run_dump({dir / "data" / "objects.dkx", target, std::nullopt, std::nullopt}, out, err));
    EXPECT_EQ(out.str(), fmt::format("dumped 8 entries to {}\n", target.string()));
    EXPECT_EQ(err.str(),
              "warning: BROKEN: invalid sprite header: truncated at offset 0x0; writing raw data\n")
        << err.str();
    // A file name is the cleaned entry name, the type code and the extension. BROKEN keeps its
    // sprite code 6 but ends in .bin, because its bytes were written as they are.
    EXPECT_EQ(
        test::files_in(target),
        (std::set<std::string>{"PIC_1_a.1.png", "SHIP_.6.png", "M.18.png", "SHOT.2.bin", "X.42.bin",
                               "ANIM_PALETTE.13.bin", "BROKEN.6.bin", "AB$_-.9.0.bin"}));
    EXPECT_EQ(pil_rgba(target / "PIC_1_a.1.png"), "RGBA 2x2 010203ff040506ff040506ff010203ff");
    // The sprite takes its colours from maplib's PALETTE; the masked-out pixel is clear.
    EXPECT_EQ(pil_rgba(target / "SHIP_.6.png"), "RGBA 2x1 0a141eff00000000");
    // Set mask bits come out white and clear ones black, all opaque: white at both ends and seven
    // black pixels between.
    EXPECT_EQ(pil_rgba(target / "M.18.png"),
              "RGBA 9x1 ffffffff000000ff000000ff000000ff000000ff000000ff000000ff000000ffffffffff");
}

// Each maplib gives colour 5 another value, so the first pixel tells which one was read: 010101
// for the parent folder, 090909 for the archive named by the option.
TEST(DumpCommand, PaletteChoice) {
    test::TempDir dir;
    write_maplib(dir / "parent", {1, 1, 1});
    // The archive sits one level below the maplib, so the default search has to go on from the
    // archive's folder to its parent.
    fs::create_directories(dir.path() / "parent" / "child");
    test::write_archive(dir / "parent" / "child" / "objects", {small_sprite("S")});
    write_maplib(dir / "elsewhere", {9, 9, 9});

    struct Case {
        const char* label;
        std::optional<std::string> palette;
        std::string want; // the sprite's first pixel, or the error message
        bool fails;
    };
    // The second case asks for "palette" in small letters and must still find the entry PALETTE.
    // An empty name gets past the option's syntax and fails later, at the lookup.
    const std::vector<Case> cases = {
        {"parent folder", std::nullopt, "RGBA 2x1 010101ff00000000", false},
        {"given archive", (dir / "elsewhere" / "maplib.dkx").string() + ":palette",
         "RGBA 2x1 090909ff00000000", false},
        {"no colon", "maplib.dkx", "--palette must be <archive>:<name>", true},
        {"empty name", (dir / "elsewhere" / "maplib.dkx").string() + ":", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        test::TempDir out_dir;
        std::ostringstream out, err;
        auto done = run_dump(
            {dir / "parent" / "child" / "objects.dkx", out_dir / "o", c.palette, std::nullopt}, out,
            err);
        if (c.fails) {
            ASSERT_FALSE(done);
            // An empty `want` leaves the message open; only the failure itself is checked.
            if (!c.want.empty()) {
                EXPECT_EQ(done.error().message, c.want);
            }
            // The palette has to be settled before the output folder is made, or a refused run
            // would leave an empty folder.
            EXPECT_FALSE(fs::exists(out_dir / "o"));
        } else {
            ASSERT_TRUE(done) << done.error().message;
            EXPECT_EQ(pil_rgba(out_dir / "o" / "S.6.png"), c.want);
        }
    }

    // Neither the archive's folder nor its parent holds maplib.
    test::TempDir lonely;
    fs::create_directories(lonely.path() / "a" / "b");
    // The archive has no entries, so nothing in it needs a palette, yet the missing maplib is
    // still an error.
    test::write_archive(lonely.path() / "a" / "b" / "objects", {});
    std::ostringstream out, err;
    auto missing = run_dump(
        {lonely / "a" / "b" / "objects.dkx", lonely / "o", std::nullopt, std::nullopt}, out, err);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message,
              "could not find maplib.dkx for the default palette; pass --palette");
}

// The filter is a plain substring match that ignores case: "pAl" takes PALETTE, ANIM_PALETTE and
// PAL but not P_AL, where the letters are apart. An empty filter takes everything.
TEST(DumpCommand, FilterAndCollidingNames) {
    test::TempDir dir;
    write_maplib(dir.path(), {1, 2, 3});
    test::write_archive(dir / "objects", {{.name = "PALETTE", .type_code = 0, .bytes = {1}},
                                          {.name = "ANIM_PALETTE", .type_code = 0, .bytes = {2}},
                                          {.name = "PAL", .type_code = 0, .bytes = {3}},
                                          {.name = "P_AL", .type_code = 0, .bytes = {4}},
                                          {.name = "A B", .type_code = 0, .bytes = {5}},
                                          {.name = "A/B", .type_code = 0, .bytes = {6}}});
    // `count` is kept apart from the size of `files` because names can collide: "A B" and "A/B"
    // both become A_B.0.bin, so six entries are reported and five files exist.
    struct Case {
        const char* label;
        std::optional<std::string> filter;
        std::set<std::string> files;
        unsigned count;
    };
    const std::vector<Case> cases = {
        {"pal", "pAl", {"PALETTE.0.bin", "ANIM_PALETTE.0.bin", "PAL.0.bin"}, 3},
        {"empty filter",
         "",
         {"PALETTE.0.bin", "ANIM_PALETTE.0.bin", "PAL.0.bin", "P_AL.0.bin", "A_B.0.bin"},
         6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        test::TempDir out_dir;
        std::ostringstream out, err;
        // The output folder exists already here, and the dump must accept that.
        ASSERT_TRUE(
            run_dump({dir / "objects.dkx", out_dir.path(), std::nullopt, c.filter}, out, err));
        EXPECT_EQ(test::files_in(out_dir.path()), c.files);
        EXPECT_EQ(out.str(),
                  fmt::format("dumped {} entries to {}\n", c.count, out_dir.path().string()));
    }
}

// Each file is written under a temporary name and renamed: one that fails
// leaves nothing under its name, and the files before it stay.
TEST(DumpCommand, AFileThatCannotBeWrittenWholeIsNotLeftBehind) {
    test::TempDir dir;
    write_maplib(dir.path(), {1, 2, 3});
    test::write_archive(dir / "objects", {{.name = "RAW", .type_code = 0, .bytes = {1, 2}},
                                          small_sprite("SHIP"),
                                          {.name = "LAST", .type_code = 0, .bytes = {3}}});
    // `left` is what the folder holds after the failure. RAW is written first, so its failure
    // leaves nothing; when SHIP fails, RAW.0.bin stays and LAST is never reached.
    struct Case {
        const char* label;
        std::string failing; // the file whose temporary lands on a full disk
        std::set<std::string> left;
    };
    const std::vector<Case> cases = {
        {"raw", "RAW.0.bin", {}},
        {"picture", "SHIP.6.png", {"RAW.0.bin"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        test::TempDir out_dir;
        // The link has the exact name the dump gives its temporary file, so the bytes go to a
        // device on which each write fails for lack of space. If that naming pattern changes, this
        // line has to follow, or the dump would simply succeed.
        fs::create_symlink("/dev/full", out_dir / ("." + c.failing + ".partial"));
        std::ostringstream out, err;
        auto failed =
            run_dump({dir / "objects.dkx", out_dir.path(), std::nullopt, std::nullopt}, out, err);
        ASSERT_FALSE(failed);
        // The message must give the final name of the file, not the temporary one the error really
        // happened on.
        const std::string why = (out_dir / c.failing).string() + ": No space left on device";
        EXPECT_NE(failed.error().message.find(why), std::string::npos) << failed.error().message;
        EXPECT_EQ(test::files_in(out_dir.path()), c.left);
    }
}

// Tests the two helpers without an archive, for inputs that are awkward to reach through a whole
// dump.
TEST(DumpCommand, NamesAndPaletteSpecs) {
    EXPECT_EQ(sanitize_file_name("SHIP_A1100$"), "SHIP_A1100$");
    EXPECT_EQ(sanitize_file_name("a b/c\\d"), "a_b_c_d");
    // A UTF-8 sequence counts as one character: two bytes for the first, three for the last, and
    // one "_" each. The same holds for the lone Latin-1 byte in WritesPicturesAndRawFiles.
    EXPECT_EQ(sanitize_file_name("\xC3\xA9t\xE2\x82\xAC"), "_t_");
    // The split is at the last colon, so the one after the drive letter stays in the path.
    auto given = parse_palette_option("D:\\data\\maplib.dkx:PALETTE");
    ASSERT_TRUE(given);
    EXPECT_EQ(given->first, "D:\\data\\maplib.dkx");
    EXPECT_EQ(given->second, "PALETTE");
    // An empty name parses; it is run_dump that turns it down, as the "empty name" case of
    // PaletteChoice shows.
    auto empty = parse_palette_option("maplib.dkx:");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->second, "");
}

} // namespace
} // namespace saltmarch::extract
