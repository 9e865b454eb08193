/*
 * Checks how a game data folder is opened, how files are found in it whatever the case of their
 * ASCII letters, and how missions, terrain maps, videos and tunes are reached from it. The tests
 * write a synthetic world or a few files into a temporary folder, remove, rename or damage parts
 * of it, and compare the result or the exact error text. The opening cases form a table that one
 * loop runs. The mission tests share a fixture that adds its own archives before it opens the data
 * set.
 */
#include "formats/files.hpp"
#include "game/assets/game_data.hpp"
#include "tests/support/anim_writer.hpp"
#include "tests/support/archive_writer.hpp"
#include "tests/support/mingw_pe.hpp"
#include "tests/support/synthetic_world.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/world/synthetic_game.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace saltmarch {
namespace {

namespace fs = std::filesystem;

// A file of the world may be a link to the shared world's: it is replaced,
// never written through.
void write_text(const fs::path& path, const std::string& text) {
    // Lets a test name a file in a folder that does not exist yet, such as Video/INTRO.AVI.
    fs::create_directories(path.parent_path());
    // Removing a path that does not exist is no error, so new files take the same way.
    fs::remove(path);
    std::ofstream(path, std::ios::binary) << text;
}

// An archive is two files with one base name, the .dkx index and the .dkd data, so both have to
// go. concat() appends to the path in place, hence the fresh copy for each.
void remove_pair(const fs::path& base) {
    fs::remove(fs::path(base).concat(".dkx"));
    fs::remove(fs::path(base).concat(".dkd"));
}

// The new extensions are passed separately so that a case can change their letters too, as in
// MAPLIB.DKX.
void rename_pair(const fs::path& from, const fs::path& to, const char* dkx, const char* dkd) {
    fs::rename(fs::path(from).concat(".dkx"), fs::path(to).concat(dkx));
    fs::rename(fs::path(from).concat(".dkd"), fs::path(to).concat(dkd));
}

// Every case starts from a complete world without missions and changes it.
struct OpenCase {
    const char* label;
    // Runs on the written world just before it is opened.
    std::function<void(const fs::path&)> arrange;
    // Empty: the data set opens. "{dir}" stands for the data folder.
    std::string error;
    // Called only when the data set opens; a case without further demands leaves it empty.
    std::function<void(const GameData&)> check = {};
    // Used to leave single entries out while the world is written, which removing files afterwards
    // could not do for an entry inside an archive.
    test::WorldOptions world = {.missions = false};
};

// Puts the real folder in for each "{dir}"; the message for a missing maplib has two. The search
// starts again from the front after a replacement, so the folder's path must not contain the
// placeholder itself, or the loop would not end.
std::string with_dir(const std::string& text, const fs::path& dir) {
    std::string out = text;
    for (std::size_t at = out.find("{dir}"); at != std::string::npos; at = out.find("{dir}"))
        out.replace(at, 5, dir.string());
    return out;
}

TEST(OpenGameData, StepsFailuresAndOptionalParts) {
    // A missing maplib, objects or controlg, or a missing palette, palette animation or tile set
    // entry, stops the opening. controlm, the sounds and the executable may be absent. An optional
    // archive that is present but damaged is still an error, while an unreadable executable only
    // leaves the strings empty.
    const std::vector<OpenCase> cases = {
        {"complete", [](const fs::path&) {}, "",
         [](const GameData& data) {
             EXPECT_TRUE(data.controlm.has_value());
             EXPECT_TRUE(data.sounds.has_value());
             EXPECT_EQ(data.palette[5], test::world_colour(5));
             EXPECT_EQ(data.palette[255], test::world_colour(255));
             EXPECT_EQ(data.cycles.size(), std::size(test::kAnimatedEntries));
             // The animated entries checked are the two ends of the range 240 to 247, and the next
             // line takes the neighbours just outside it.
             EXPECT_TRUE(data.animated[240] && data.animated[247]);
             EXPECT_FALSE(data.animated[239] || data.animated[248] || data.animated[0]);
             EXPECT_EQ(data.tile_sets.size(), std::size(test::kWorldTileSets));
             // The world's executable: its string table as written.
             EXPECT_EQ(data.strings, test::world_strings());
         }},
        {"no executable leaves the strings empty",
         [](const fs::path&) {},
         "",
         [](const GameData& data) { EXPECT_TRUE(data.strings.empty()); },
         {.left_out = {"harrow.exe"}, .missions = false}},
        {"no maplib", [](const fs::path& d) { remove_pair(d / "maplib"); },
         "no game data in {dir}? (expected maplib.dkx); run `saltmarch-extract install <cd> {dir}` "
         "first"},
        {"maplib in capitals",
         [](const fs::path& d) { rename_pair(d / "maplib", d / "MAPLIB", ".DKX", ".DKD"); }, ""},
        {"the folder is a file",
         [](const fs::path& d) {
             // The folder has to go first, because a file is then written at the same path.
             fs::remove_all(d);
             write_text(d, "not a folder");
         },
         "{dir} is not a directory"},
        {"no objects", [](const fs::path& d) { remove_pair(d / "data" / "objects"); },
         "data/objects.dkx missing from the game data"},
        {"no data folder", [](const fs::path& d) { fs::remove_all(d / "data"); },
         "data/objects.dkx missing from the game data"},
        {"no controlg", [](const fs::path& d) { remove_pair(d / "data" / "controlg"); },
         "data/controlg.dkx missing from the game data"},
        {"damaged maplib is reported before objects is looked at",
         [](const fs::path& d) {
             // Two things are wrong at once, and the one error that comes back shows which is
             // checked first.
             write_text(d / "maplib.dkx", "garbage, not an index");
             remove_pair(d / "data" / "objects");
         },
         "{dir}/maplib.dkx: invalid DKX index: bad magic"},
        {"folders in capitals",
         [](const fs::path& d) {
             // The folder is renamed before its files, so the following line has to use the new
             // name DATA.
             fs::rename(d / "data", d / "DATA");
             rename_pair(d / "DATA" / "objects", d / "DATA" / "OBJECTS", ".DKX", ".DKD");
             fs::rename(d / "sound", d / "Sound");
         },
         "", [](const GameData& data) { EXPECT_TRUE(data.sounds.has_value()); }},
        {"controlm only in data",
         [](const fs::path& d) {
             // controlm is looked for beside maplib only. A copy in the data folder is not picked
             // up, and the opening still succeeds.
             rename_pair(d / "controlm", d / "data" / "controlm", ".dkx", ".dkd");
         },
         "", [](const GameData& data) { EXPECT_FALSE(data.controlm.has_value()); }},
        {"damaged controlm",
         [](const fs::path& d) { write_text(d / "controlm.dkx", "garbage, not an index"); },
         "{dir}/controlm.dkx: invalid DKX index: bad magic"},
        {"no sound folder", [](const fs::path& d) { fs::remove_all(d / "sound"); }, "",
         [](const GameData& data) {
             EXPECT_FALSE(data.sounds.has_value());
             EXPECT_TRUE(data.controlm.has_value());
         }},
        {"damaged sounds",
         [](const fs::path& d) { write_text(d / "sound" / "sounds.dkd", "garbage"); },
         "{dir}/sound/sounds.dkx: invalid DKD file: bad magic"},
        {"no palette",
         [](const fs::path&) {},
         "resource not found: PALETTE (Bitmap) in {dir}/maplib.dkd",
         {},
         {.left_out = {"PALETTE"}, .missions = false}},
        {"no palette animation",
         [](const fs::path&) {},
         "ANIM_PALETTE missing from maplib",
         {},
         {.left_out = {"ANIM_PALETTE"}, .missions = false}},
        {"no tile sets",
         [](const fs::path&) {},
         "resource not found: b_ALIB (TileSetLibrary) in {dir}/maplib.dkd",
         {},
         {.left_out = {"b_ALIB"}, .missions = false}},
        {"an unreadable executable leaves the strings empty",
         [](const fs::path& d) { write_text(d / "harrow.exe", "MZ but nothing else"); }, "",
         [](const GameData& data) { EXPECT_TRUE(data.strings.empty()); }},
    };
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.label);
        test::TempDir root;
        // The world goes one level below the temporary folder, so a case can replace the whole
        // data folder by a file without touching the folder that TempDir owns.
        const fs::path dir = root / "game";
        test::world_to_write_in(dir, c.world);
        c.arrange(dir);
        const DataExpected<GameData> data = open_game_data(dir);
        if (c.error.empty()) {
            ASSERT_TRUE(data) << data.error().display();
            EXPECT_EQ(data->dir, dir);
            if (c.check) c.check(*data);
        } else {
            ASSERT_FALSE(data);
            EXPECT_EQ(data.error().display(), with_dir(c.error, dir));
        }
    }
}

// The string table of an executable made by Debian's mingw-w64 tools.
TEST(OpenGameData, StringsSayPortForMoorage) {
    test::TempDir root;
    const fs::path dir = root / "game";
    // The world's own executable is left out so that Harrow.EXE, written below, is the only file
    // whose name matches.
    test::world_to_write_in(dir, {.left_out = {"harrow.exe"}, .missions = false});
    // A resource script, which the helper builds into a real executable holding just this string
    // table.
    const auto exe = test::build_pe_from_rc(root.path(), R"(
STRINGTABLE
BEGIN
  1 "Moorage built"
  2 "MOORAGES"
  3 "Nothing changes here"
  4 "moorage, Moorage and MOORAGE"
  5 "Moor the ships"
END
)");
    ASSERT_TRUE(exe) << exe.error();
    ASSERT_TRUE(write_file(dir / "Harrow.EXE", *exe));
    const DataExpected<GameData> data = open_game_data(dir);
    ASSERT_TRUE(data) << data.error().display();
    const ExeStrings want = {{1, "Port built"},
                             {2, "PORTS"},
                             {3, "Nothing changes here"},
                             {4, "port, Port and PORT"},
                             {5, "Moor the ships"}};
    EXPECT_EQ(data->strings, want);
}

// files are created in an empty folder, name is what is asked for, and found is the stored name
// expected back, which may differ from the one asked in its capitals.
struct FindCase {
    const char* label;
    std::vector<std::string> files;
    std::string name;
    std::string found; // empty: none
};

TEST(FindFile, FoldsOnlyAsciiLettersAndKeepsTheStoredName) {
    // In UTF-8 É is C3 89 and é is C3 A9. These bytes are outside ASCII and are compared as they
    // are, so the two letters do not match. In the row after that the É is the same on both sides,
    // and only the t and the extension are folded.
    const std::vector<FindCase> cases = {
        {"exact", {"maplib.dkx"}, "maplib.dkx", "maplib.dkx"},
        {"capitals on disk", {"MAPLIB.DKX"}, "maplib.dkx", "MAPLIB.DKX"},
        {"capitals asked", {"maplib.dkx"}, "MapLib.Dkx", "maplib.dkx"},
        {"first in listing order", {"b.txt", "A.txt", "a.txt"}, "a.TXT", "A.txt"},
        {"longer name", {"maplib.dkx2"}, "maplib.dkx", ""},
        {"shorter name", {"maplib.dk"}, "maplib.dkx", ""},
        {"accented capital differs", {"\xC3\x89t\xC3\xA9.txt"}, "\xC3\xA9t\xC3\xA9.txt", ""},
        {"accented letters as stored",
         {"\xC3\x89t\xC3\xA9.txt"},
         "\xC3\x89T\xC3\xA9.TXT",
         "\xC3\x89t\xC3\xA9.txt"},
        {"a folder counts too", {"video/x"}, "VIDEO", "video"},
        {"nothing there", {"other"}, "maplib.dkx", ""},
    };
    for (const FindCase& c : cases) {
        SCOPED_TRACE(c.label);
        test::TempDir dir;
        // For "video/x" the helper first makes the folder video, which is the entry that case
        // looks for.
        for (const std::string& f : c.files)
            write_text(dir / f, "x");
        const auto found = find_file(dir.path(), c.name);
        // The result has two layers: an error when the folder cannot be listed, and an empty
        // optional when it was listed without a match. That is why the path below is reached
        // through two dereferences.
        ASSERT_TRUE(found) << found.error().display();
        if (c.found.empty()) {
            EXPECT_FALSE(found->has_value());
        } else {
            ASSERT_TRUE(found->has_value());
            EXPECT_EQ(**found, dir.path() / c.found);
        }
    }
}

TEST(FindFile, AFileIsNotAFolder) {
    test::TempDir dir;
    write_text(dir / "plain", "x");
    const auto found = find_file(dir / "plain", "x");
    ASSERT_FALSE(found);
    EXPECT_EQ(found.error().display(),
              fmt::format("{} is not a directory", (dir / "plain").string()));
    // A folder that does not exist is reported in the same words as a path that is a file.
    const auto missing = find_file(dir / "absent", "x");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().display(),
              fmt::format("{} is not a directory", (dir / "absent").string()));
}

// The smallest useful terrain map: one layer of 2 by 2 cells under the name missions are searched
// for.
test::EntryData map_entry() {
    return test::map_grid_entry("b_MAPA", 2, 2, {1, 1, 1, 1});
}

// A world whose folder holds the shipped missions and these archives.
class MissionFolder : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = root_ / "game";
        // Without the world's tune and video folder: the tests add their own.
        test::WorldOptions options;
        options.media = false;
        test::world_to_write_in(dir_, options);
        // The world's own miss001 and miss003 give way to ones named in
        // capitals.
        for (const char* name : {"miss001", "miss003"}) {
            // Names are matched without regard to case, so a leftover miss001 would compete with
            // the MISS001 written below.
            fs::remove(dir_ / (std::string(name) + ".dkx"));
            fs::remove(dir_ / (std::string(name) + ".dkd"));
        }
        test::write_archive(dir_ / "MISS001", {map_entry()});
        test::write_archive(dir_ / "miss010", {map_entry()});
        test::write_archive(dir_ / "MISS003", {map_entry()});
        test::write_archive(dir_ / "Demo", {map_entry()});
        test::write_archive(dir_ / "user", {map_entry()});
        // The name is right but the entry is a sprite, so this archive must not count as having a
        // terrain map.
        test::write_archive(dir_ / "nomap", {test::placeholder_sprite("b_MAPA")});
        // Two cells for a grid that needs four. At two bytes a cell that makes the 4 bytes named
        // in the error LoadsTheTerrainMap expects.
        test::write_archive(dir_ / "badmap", {test::map_grid_entry("b_MAPA", 2, 2, {1, 1})});
        write_text(dir_ / "broken.dkx", "garbage");
        write_text(dir_ / "broken.dkd", "garbage");
        write_text(dir_ / "readme.txt", "not an archive");
        // The extension with nothing before it, which must not show up as a mission with an empty
        // name.
        write_text(dir_ / ".dkx", "no base name");
        // Beside the data folder, where no mission name may lead.
        test::write_archive(root_ / "outside", {map_entry()});
        // Opened after the archives are in place. A failed assertion in SetUp makes GoogleTest
        // skip the test body, so the tests can use data_ without checking it.
        auto data = open_game_data(dir_);
        ASSERT_TRUE(data) << data.error().display();
        data_ = std::move(*data);
    }

    // Declared first and so destroyed last: the folder outlives the archives held in data_.
    test::TempDir root_;
    fs::path dir_;
    GameData data_;
};

// The names come back in lower case, also for MISS001 and MISS003. Archives without a map grid are
// left out, and so is Demo, although it holds one.
TEST_F(MissionFolder, ListsArchivesWithATerrainMapSorted) {
    const auto names = list_missions(data_);
    ASSERT_TRUE(names) << names.error().display();
    // badmap is listed: its map is looked for, not read.
    std::vector<std::string> want = {"badmap", "battle01", "empty_sea", "large"};
    // Fourteen names, miss000 to miss013; the three digits make the order by text and the order by
    // number agree.
    for (int n = 0; n <= 13; ++n)
        want.push_back(fmt::format("miss{:03}", n));
    want.insert(want.end(), {"single01", "two_sides", "user"});
    EXPECT_EQ(*names, want);
}

TEST_F(MissionFolder, OpensMissionsByNameAndRefusesPathLikeNames) {
    // The file on disk is MISS003, so the first two names show that the capitals of neither side
    // matter.
    for (const char* name : {"miss003", "MISS003", "Miss001", "two_sides"}) {
        SCOPED_TRACE(name);
        const auto archive = open_mission(data_, name);
        ASSERT_TRUE(archive) << archive.error().display();
        EXPECT_NE(find_entry(*archive, "b_MAPA", EntryKind::MapGrid), nullptr);
    }
    // "../outside" would lead to an archive that really exists beside the data folder, so its
    // refusal is not just a missing file. The last two names contain a zero character and are
    // built with an explicit length, because a string made from the literal alone would end at it.
    const std::vector<std::string> refused = {"miss099",
                                              "../outside",
                                              "..",
                                              "..outside",
                                              "data/objects",
                                              "data\\objects",
                                              "/tmp/outside",
                                              "C:miss003",
                                              "c:\\miss003",
                                              std::string("miss003\0x", 9),
                                              std::string("\0", 1)};
    for (const std::string& name : refused) {
        SCOPED_TRACE(name);
        const auto archive = open_mission(data_, name);
        ASSERT_FALSE(archive);
        // A refused name gets the same words as miss099, which is simply not there.
        EXPECT_EQ(archive.error().display(),
                  fmt::format("mission {} not found in {}", name, dir_.string()));
    }
    // Both files of this pair are garbage and the error speaks of the DKD, so the data file is
    // checked before the index.
    const auto broken = open_mission(data_, "broken");
    ASSERT_FALSE(broken);
    // The file is named before the reader's words.
    EXPECT_EQ(broken.error().display(),
              (dir_ / "broken.dkx").string() + ": invalid DKD file: bad magic");
}

TEST_F(MissionFolder, LoadsTheTerrainMap) {
    const auto user = open_mission(data_, "user");
    ASSERT_TRUE(user);
    // The second argument is the name to use in the error for a missing map; the call for nomap
    // below passes "my mission" to show that it is taken as given.
    const auto grid = load_terrain_map(*user, "user");
    ASSERT_TRUE(grid) << grid.error().display();
    EXPECT_EQ(grid->width, 2u);
    EXPECT_EQ(grid->height, 2u);
    EXPECT_EQ(grid->layers, 1u);

    const auto nomap = open_mission(data_, "nomap");
    ASSERT_TRUE(nomap);
    const auto none = load_terrain_map(*nomap, "my mission");
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error().display(), "my mission has no terrain map");

    const auto badmap = open_mission(data_, "badmap");
    ASSERT_TRUE(badmap);
    // Here the entry exists but cannot be decoded, so the error starts with the archive's path and
    // not with the name passed in.
    const auto bad = load_terrain_map(*badmap, "badmap");
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().display(),
              badmap->path().string() + ": invalid map grid: 4 bytes for a 2x2 grid");
}

TEST_F(MissionFolder, FindsVideosAndTunes) {
    // A missing video folder means no video and is no error.
    EXPECT_EQ(video_path(data_, "intro.avi"), std::nullopt); // no video folder
    // Both the folder and the file are stored with other capitals than the name asked for, so both
    // steps of the lookup have to fold case.
    write_text(dir_ / "Video" / "INTRO.AVI", "x");
    EXPECT_EQ(video_path(data_, "intro.avi"), dir_ / "Video" / "INTRO.AVI");
    EXPECT_EQ(video_path(data_, "other.avi"), std::nullopt);

    write_text(dir_ / "sound" / "HARROW2.MID", "x");
    write_text(dir_ / "sound" / "harrow12.mid", "x");
    // The number must match the whole name: 2 finds HARROW2.MID and not harrow12.mid, and 1 finds
    // nothing although harrow12.mid has a 1 after the same letters.
    EXPECT_EQ(midi_tune_path(dir_ / "sound", 2), dir_ / "sound" / "HARROW2.MID");
    EXPECT_EQ(midi_tune_path(dir_ / "sound", 12), dir_ / "sound" / "harrow12.mid");
    EXPECT_EQ(midi_tune_path(dir_ / "sound", 1), std::nullopt);
    EXPECT_EQ(midi_tune_path(dir_ / "nowhere", 2), std::nullopt);
}

} // namespace
} // namespace saltmarch
