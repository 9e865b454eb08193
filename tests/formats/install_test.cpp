/*
 * Runs the installer on a fake CD in a temporary folder and checks the files left behind, the
 * progress text and the error. A Fixture builds the CD, keeps the files a full install should
 * leave, and calls install_from_cd. The failure tests depend on the order of its steps: check the
 * CD, copy the data, sound and video folders, copy id_cd.dsk, then unpack the members of
 * SETUP.DAT. maplib.dkx serves as the mark of a complete install, so it must be absent after a
 * failure. The last two tests cover the folder lookups on their own.
 */
#include "formats/archive.hpp"
#include "formats/install.hpp"
#include "tests/support/cd_writer.hpp"
#include "tests/support/lz_writer.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/text.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

namespace saltmarch {
namespace {

namespace fs = std::filesystem;

// A fake CD and an empty destination beside it.
struct Fixture {
    // The order of these members matters: cd and dest are built from dir, and the constructor then
    // fills cd while it sets expected. Nothing here creates dest, so the installer has to make it
    // and its parent.
    test::TempDir dir;
    fs::path cd = dir / "cd";
    fs::path dest = dir / "installed" / "harrowmere";
    test::InstalledFiles expected;
    std::ostringstream progress;

    explicit Fixture(const test::FakeCd& given = {}) : expected(test::build_fake_cd(cd, given)) {}

    std::expected<void, InstallError> install(bool with_video = true) {
        return install_from_cd(cd, dest, with_video, progress);
    }
};

std::string unpack_line(const char* name, const test::InstalledFiles& files) {
    return fmt::format("unpack  {} ({} bytes)", name, files.at(name).size());
}

TEST(Install, CopiesAndUnpacksAFakeCd) {
    Fixture f;
    auto done = f.install();
    ASSERT_TRUE(done) << done.error().message;
    // The lines must come in this order. Unpacking is last, and maplib.dkx is reported first among
    // the members, although the tests below require it to be gone when a later member fails.
    EXPECT_EQ(test::lines_of(f.progress.str()), (std::vector<std::string>{
                                                    "copy    data/objects.dkd",
                                                    "copy    data/objects.dkx",
                                                    "copy    sound/boom.wav",
                                                    "copy    video/intro.avi",
                                                    "copy    id_cd.dsk",
                                                    unpack_line("maplib.dkx", f.expected),
                                                    unpack_line("maplib.dkd", f.expected),
                                                    unpack_line("harrow.exe", f.expected),
                                                }));
    // Exactly these files: no subfolder, link, skipped member or temporary left.
    EXPECT_EQ(test::files_under(f.dest), f.expected);
    EXPECT_TRUE(has_game_data(f.dest));

    // What was installed opens as the archives it is.
    auto maplib = open_archive(f.dest / "maplib.dkx");
    ASSERT_TRUE(maplib) << maplib.error().debug();
    EXPECT_TRUE(load_entry(*maplib, "palette", EntryKind::Bitmap));
    auto objects = open_archive(f.dest / "data" / "objects.dkx");
    ASSERT_TRUE(objects) << objects.error().debug();
    auto sail = load_entry(*objects, "SAIL", EntryKind::Raw);
    ASSERT_TRUE(sail) << sail.error().debug();
    EXPECT_EQ(std::string(sail->begin(), sail->end()), "canvas");
}

TEST(Install, VideoAndIdCdAreOptional) {
    // build_fake_cd leaves the same parts out of expected, so the file comparison needs no
    // adjustment.
    test::FakeCd given;
    given.video = false;
    given.id_cd = false;
    {
        Fixture f(given);
        auto done = f.install(false);
        ASSERT_TRUE(done) << done.error().message;
        EXPECT_EQ(test::files_under(f.dest), f.expected);
        EXPECT_EQ(f.progress.str().find("video"), std::string::npos);
        EXPECT_EQ(f.progress.str().find("id_cd"), std::string::npos);
        EXPECT_TRUE(has_game_data(f.dest));
    }
    {
        Fixture f(given);
        // The CD lacks both parts, yet the error is about the video folder: that was asked for,
        // whereas a missing id_cd.dsk is passed over. The failure comes before unpacking, so
        // maplib.dkx is not there.
        auto failed = f.install(true);
        ASSERT_FALSE(failed);
        EXPECT_EQ(failed.error().message, "missing directory video on the CD");
        EXPECT_EQ(failed.error().code, std::errc::no_such_file_or_directory);
        EXPECT_FALSE(has_game_data(f.dest));
    }
}

TEST(Install, RunningAgainOverwritesAndLeavesOtherFiles) {
    Fixture f;
    ASSERT_TRUE(f.install());
    const auto save = f.dest / "saves" / "quick.json";
    fs::create_directories(save.parent_path());
    // The stream is a temporary, so the file is written and closed by the end of the statement.
    // The save is not the installer's and must survive the second run.
    std::ofstream(save) << "{}";
    std::ofstream(f.dest / "maplib.dkx") << "stale";
    std::ofstream(f.dest / "sound" / "boom.wav") << "stale";

    auto again = f.install();
    ASSERT_TRUE(again) << again.error().message;
    auto files = test::files_under(f.dest);
    EXPECT_EQ(files.at("saves/quick.json"), (std::vector<std::uint8_t>{'{', '}'}));
    // With the save taken out, the comparison covers the replaced stale files and also shows that
    // the second run left no temporaries.
    files.erase("saves/quick.json");
    EXPECT_EQ(files, f.expected);
}

// Member names come from the file: only plain file names are written.
TEST(Install, WritesOnlyPlainMemberNames) {
    test::FakeCd given;
    // Two kinds of refused name: those in reported give a skip line, while those in silent, with a
    // star or a path separator, give none. "../../escape" counted from the destination would land
    // at the top of the fixture's folder, where the walk below finds it.
    const std::vector<std::string> reported = {"", ".", "..", "C:AUTOEXEC.BAT", "NAME.", "NAME "};
    const std::vector<std::string> silent = {"*ANY", "../../escape", "..\\escape", "/etc/passwd",
                                             "SUB/FILE"};
    for (const auto& name : reported)
        given.extra_members.push_back({.name = name, .bytes = {1}});
    for (const auto& name : silent)
        given.extra_members.push_back({.name = name, .bytes = {1}});
    given.extra_members.push_back({.name = "Caf\xE9.TXT", .bytes = {2}});
    Fixture f(given);

    auto done = f.install();
    ASSERT_TRUE(done) << done.error().message;
    auto expected = f.expected;
    // expected does not include extra members, so the one good name is added by hand. Its byte E9
    // becomes UTF-8 and its ASCII letters become lower case.
    expected["caf\u00e9.txt"] = {2};
    EXPECT_EQ(test::files_under(f.dest), expected);
    // Walks the whole temporary folder, not just the destination, to catch a file written beside
    // it.
    for (const auto& [path, bytes] : test::files_under(f.dir.path())) {
        EXPECT_TRUE(path.starts_with("cd/") || path.starts_with("installed/harrowmere/")) << path;
    }

    auto lines = test::lines_of(f.progress.str());
    std::vector<std::string> skips;
    for (const auto& line : lines) {
        if (line.starts_with("skip")) skips.push_back(line);
    }
    std::vector<std::string> wanted;
    for (const auto& name : reported) {
        wanted.push_back(fmt::format("skip    \"{}\" (not a plain file name)", name));
    }
    // Equality also proves that the silent names left no skip line and that the reported ones keep
    // the archive's order.
    EXPECT_EQ(skips, wanted);
    EXPECT_EQ(lines.back(), "unpack  caf\u00e9.txt (1 bytes)");
}

struct FailureCase {
    std::string label;
    std::function<void(Fixture&)> spoil; // what goes wrong on the CD or in the destination
    // A function, since the paths in the message contain the temporary folder, whose name is not
    // known before the Fixture exists.
    std::function<std::string(const Fixture&)> message;
    std::errc code;
    bool data_stays = false; // data/objects.dkx was copied before the failure
};

TEST(Install, Failures) {
    // data_stays tells how far a case gets. The missing sound folder, the blocked maplib.dkd and
    // the two bad SETUP.DAT files fail after data/objects.dkx was copied; the others fail before
    // it is in place.
    const std::vector<FailureCase> cases = {
        {"no SETUP.DAT", [](Fixture& f) { fs::remove(f.cd / "SETUP.DAT"); },
         [](const Fixture& f) {
             return fmt::format("{}: does not look like the Harrowmere CD (no SETUP.DAT)",
                                f.cd.string());
         },
         std::errc::no_such_file_or_directory},
        // A mistyped path is named as such, not as a folder without SETUP.DAT.
        {"no CD at all", [](Fixture& f) { fs::remove_all(f.cd); },
         [](const Fixture& f) {
             return fmt::format("{}: No such file or directory", f.cd.string());
         },
         std::errc::no_such_file_or_directory},
        {"a file for the CD",
         [](Fixture& f) {
             fs::remove_all(f.cd);
             std::ofstream(f.cd) << "an image, not mounted";
         },
         [](const Fixture& f) { return fmt::format("{}: Not a directory", f.cd.string()); },
         std::errc::not_a_directory},
        {"no sound folder", [](Fixture& f) { fs::remove_all(f.cd / "Sound"); },
         [](const Fixture&) { return std::string("missing directory sound on the CD"); },
         std::errc::no_such_file_or_directory, true},
        {"a copy that cannot be put in place",
         [](Fixture& f) { fs::create_directories(f.dest / "data" / "objects.dkx" / "in-the-way"); },
         [](const Fixture& f) {
             return fmt::format("copying {}: {}: Is a directory",
                                (f.cd / "DATA" / "OBJECTS.DKX").string(),
                                (f.dest / "data" / "objects.dkx").string());
         },
         std::errc::is_a_directory},
        // The destination is named, with the system's own text, as cp does.
        {"a full destination disk",
         [](Fixture& f) {
             fs::create_directories(f.dest / "data");
             // Linux's /dev/full refuses writes as a full disk does. The link stands where the
             // copy makes its temporary file, so the copy runs into the error without a disk being
             // filled.
             fs::create_symlink("/dev/full", f.dest / "data" / ".objects.dkd.partial");
         },
         [](const Fixture& f) {
             return fmt::format("copying {}: {}: No space left on device",
                                (f.cd / "DATA" / "OBJECTS.DKD").string(),
                                (f.dest / "data" / "objects.dkd").string());
         },
         std::errc::no_space_on_device},
        {"a destination under a file",
         [](Fixture& f) { std::ofstream(f.dest.parent_path()) << "a file, not a folder"; },
         [](const Fixture& f) { return fmt::format("{}: Not a directory", f.dest.string()); },
         std::errc::not_a_directory},
        // maplib.dkx was unpacked before maplib.dkd failed: it is not put in place.
        {"a member written after maplib.dkx fails",
         [](Fixture& f) { fs::create_directories(f.dest / ".maplib.dkd.partial" / "in-the-way"); },
         [](const Fixture& f) {
             // The folder blocks the temporary name .maplib.dkd.partial, but the message gives the
             // final one.
             return fmt::format("{}: Is a directory", (f.dest / "maplib.dkd").string());
         },
         std::errc::is_a_directory, true},
        {"SETUP.DAT that is no installer archive",
         [](Fixture& f) { std::ofstream(f.cd / "SETUP.DAT", std::ios::trunc) << "tiny"; },
         [](const Fixture& f) {
             return fmt::format("{}: invalid installer: file too small",
                                (f.cd / "SETUP.DAT").string());
         },
         std::errc::invalid_argument, true},
        // Read as an empty archive: nothing to unpack is no installation.
        {"SETUP.DAT of zeros",
         [](Fixture& f) {
             std::ofstream(f.cd / "SETUP.DAT", std::ios::trunc) << std::string(4096, '\0');
         },
         [](const Fixture& f) {
             return fmt::format("{} holds no game data (no maplib.dkx among its 0 members)",
                                (f.cd / "SETUP.DAT").string());
         },
         std::errc::invalid_argument, true},
        {"no OBJECTS.DKX on the CD", [](Fixture& f) { fs::remove(f.cd / "DATA" / "OBJECTS.DKX"); },
         [](const Fixture&) { return std::string("missing file data/objects.dkx on the CD"); },
         std::errc::no_such_file_or_directory},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Fixture f;
        c.spoil(f);
        auto failed = f.install();
        ASSERT_FALSE(failed);
        EXPECT_EQ(failed.error().message, c.message(f));
        EXPECT_EQ(failed.error().code, c.code);
        EXPECT_FALSE(has_game_data(f.dest));
        // Asks for a regular file because in one case a folder stands at this path on purpose.
        EXPECT_EQ(fs::is_regular_file(f.dest / "data" / "objects.dkx"), c.data_stays);
        EXPECT_FALSE(fs::exists(f.dest / ".maplib.dkx.partial"));
        EXPECT_FALSE(fs::is_symlink(f.dest / "data" / ".objects.dkd.partial"));
    }
}

TEST(Install, AFailedUnpackTakesMaplibAwayAgain) {
    // A block whose stream ends one byte early, after maplib.dkx is written.
    auto bad = test::lz_compress(std::vector<std::uint8_t>{1, 2, 3});
    // Taken before the extra byte is added: the stream uses this many of the used + 1 bytes in the
    // block, and the error must report both numbers.
    const std::size_t used = bad.size();
    bad.push_back(0);
    test::FakeCd given;
    // raw_blocks puts the block in the archive as it is. The member comes after the usual ones, so
    // maplib.dkx is already unpacked when this one fails.
    given.extra_members.push_back(
        {.name = "BAD.BIN", .raw_blocks = std::vector<std::vector<std::uint8_t>>{bad}});
    Fixture f(given);

    auto failed = f.install();
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().message,
              fmt::format("{}: unpacking BAD.BIN: invalid installer: BAD.BIN: block consumed {} "
                          "of {} bytes",
                          (f.cd / "SETUP.DAT").string(), used, used + 1));
    EXPECT_EQ(failed.error().code, std::errc::invalid_argument);
    // The line was printed when the member was unpacked; taking the file away later does not take
    // it back.
    EXPECT_NE(f.progress.str().find("unpack  maplib.dkx"), std::string::npos);
    EXPECT_FALSE(has_game_data(f.dest));
    // The rest stays where it was put, and no temporary is left.
    auto expected = f.expected;
    expected.erase("maplib.dkx");
    EXPECT_EQ(test::files_under(f.dest), expected);
}

TEST(FindInDir, MatchesIgnoringAsciiCase) {
    test::TempDir dir;
    std::ofstream(dir / "SETUP.DAT") << "a";
    // The two names differ just in letter case, so the test needs a file system that tells them
    // apart.
    std::ofstream(dir / "Setup.dat") << "b";
    std::ofstream(dir / "\xC3\x89T\xC3\x89.TXT") << "c";
    fs::create_directory(dir / "Data");

    struct Row {
        const char* name;
        std::optional<std::string> found;
    } rows[] = {
        {"setup.dat", "SETUP.DAT"}, // the first in listing order
        {"data", "Data"},           // folders are entries too
        {"DATA ", std::nullopt},
        {"\xC3\xA9t\xC3\xA9.txt", std::nullopt}, // only ASCII letters fold
        {"\xC3\x89t\xC3\x89.txt", "\xC3\x89T\xC3\x89.TXT"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto got = find_in_dir(dir.path(), row.name);
        // No match is a success that holds an empty optional, apart from a real error, so both
        // levels are checked.
        ASSERT_TRUE(got) << got.error().debug();
        if (row.found) {
            EXPECT_EQ(*got, dir.path() / *row.found);
        } else {
            EXPECT_FALSE(*got);
        }
    }
    // Not a folder: a file, or nothing at all.
    EXPECT_EQ(find_in_dir(dir / "SETUP.DAT", "x").value(), std::nullopt);
    EXPECT_EQ(find_in_dir(dir / "missing", "x").value(), std::nullopt);
}

TEST(DataFolder, HasGameDataAndIsGameCd) {
    struct Row {
        std::string label;
        std::vector<std::string> files;
        bool game_data;
        bool game_cd;
    };
    // Game data needs maplib.dkx at the top and objects.dkx in data; neither counts in the other's
    // place. A CD is known by SETUP.DAT at its top.
    const std::vector<Row> rows = {
        {"installed", {"maplib.dkx", "data/objects.dkx"}, true, false},
        {"any letter case", {"MapLib.DKX", "data/OBJECTS.dkx"}, true, false},
        {"no data/objects.dkx", {"maplib.dkx", "objects.dkx"}, false, false},
        {"no maplib.dkx", {"data/objects.dkx", "data/maplib.dkx"}, false, false},
        {"a CD", {"Setup.Dat"}, false, true},
        {"nothing", {}, false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        test::TempDir dir;
        for (const auto& file : row.files) {
            fs::create_directories((dir / file).parent_path());
            // One byte of filler is enough, so both functions go by names and not by contents.
            std::ofstream(dir / file) << "x";
        }
        EXPECT_EQ(has_game_data(dir.path()), row.game_data);
        EXPECT_EQ(is_game_cd(dir.path()), row.game_cd);
    }
    // A folder that does not exist gives false, not an exception.
    EXPECT_FALSE(has_game_data("/nonexistent/saltmarch"));
    EXPECT_FALSE(is_game_cd("/nonexistent/saltmarch"));
}

} // namespace
} // namespace saltmarch
