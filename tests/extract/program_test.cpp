// The installer program run as a process, as a user would run it.

#include "formats/install.hpp"
#include "tests/support/archive_writer.hpp"
#include "tests/support/cd_writer.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/text.hpp"
#include "tests/support/tools.hpp"

#include <fcntl.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>
#include <utility>
#include <vector>

namespace saltmarch {
namespace {

namespace fs = std::filesystem;

// What one finished run left behind. `out` stays empty when the caller sent the output elsewhere.
struct Run {
    int code;
    std::string out, err;
};

// The path comes from the build as a macro, so the tests run the program just built and not an
// installed one.
const fs::path kProgram = SALTMARCH_EXTRACT_PROGRAM;

// The program run through the shell; `before` runs in that shell first.
Run run_program(const test::TempDir& dir, const std::string& arguments,
                const std::string& before = "", const std::string& output = "") {
    // Without `output` the text goes to a file in `dir`, which each run overwrites; a caller that
    // needs it later has to keep the returned Run. With `output`, for instance /dev/full, there is
    // nothing to read back.
    const std::string out = output.empty() ? (dir / "stdout").string() : output;
    // `before` is pasted directly in front of the program, so it must bring its own separator, as
    // "cd x && " does. The arguments aren't quoted either: the shell splits them at spaces. Input
    // comes from /dev/null, so the program can't wait for a keyboard.
    const int code =
        test::run_command(fmt::format("{}{} {} >{} 2>{} </dev/null", before, kProgram.string(),
                                      arguments, out, (dir / "stderr").string()));
    return {code, output.empty() ? test::file_text(dir / "stdout") : "",
            test::file_text(dir / "stderr")};
}

// A child process killed when the value goes, unless it has been waited for.
struct Child {
    // -1 stands for no process. The destructor tests for a positive number because kill with -1
    // would signal every process the user is allowed to signal.
    pid_t pid = -1;
    ~Child() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
    // Returns the raw status, to be taken apart with WIFSIGNALED and WTERMSIG. The pid is cleared
    // as it is handed to waitpid, so the destructor can't kill a process number that the system
    // has since given to another process. Call it once only.
    int wait() {
        int status = 0;
        ::waitpid(std::exchange(pid, -1), &status, 0);
        return status;
    }
};

// The program started directly, its stop signals at their default actions.
Child start_program(const test::TempDir& dir, const std::vector<std::string>& arguments) {
    // The first word is the program's own path, which doubles as argv[0].
    std::vector<std::string> words = {kProgram.string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // These pointers lead into the strings of `words`, so all words have to be in place before the
    // first pointer is taken, and `words` has to outlive the spawn call.
    std::vector<char*> argv;
    for (auto& word : words)
        argv.push_back(word.data());
    // The system finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    // Redirections done in the child before the program starts, the same three as in run_program
    // but without a shell between. A signal sent to the pid therefore reaches the program itself.
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, (dir / "stdout").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, (dir / "stderr").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Ignored and blocked signals are passed on to a new program. A test runner started with
    // SIGINT ignored, as shells do for background jobs, would otherwise hand that on and change
    // what the stop signal test sees.
    sigset_t stops, none;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &stops);
    posix_spawnattr_setsigmask(&attributes, &none);
    // The two sets above take effect only with these flags.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    Child child;
    // The call returns its error number directly. After a failure the pid can't be relied on, so
    // it goes back to "no process" and the caller's check for a positive pid catches it.
    if (posix_spawn(&child.pid, argv[0], &files, &attributes, argv.data(), environ) != 0) {
        child.pid = -1;
    }
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&files);
    return child;
}

// Polls `done` every 10 ms for up to 30 seconds (a sanitized program starts slowly).
bool within_time(const std::function<bool()>& done) {
    // 3000 rounds of 10 ms make the 30 seconds, not counting the time `done` takes. The condition
    // is tried before the first sleep, so one that already holds costs no wait.
    for (int i = 0; i < 3000; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Running out of time is only reported here; the caller has to assert on it.
    return false;
}

// Exit code 2 is for a command line that can't be used, 0 for information that was asked for.
// Without arguments the help goes to the error stream, so a script reading the output gets
// nothing.
TEST(ExtractProgram, UsageHelpAndVersion) {
    test::TempDir dir;
    auto bare = run_program(dir, "");
    EXPECT_EQ(bare.code, 2);
    EXPECT_TRUE(bare.out.empty());
    EXPECT_NE(bare.err.find("Installs and inspects Harrowmere game data"), std::string::npos);

    auto version = run_program(dir, "--version");
    EXPECT_EQ(version.code, 0);
    EXPECT_NE(version.out.find("0.1.0"), std::string::npos);

    // The option counts only in front of a command; after one it is a usage error.
    auto late_version = run_program(dir, "list x.dkx --version");
    EXPECT_EQ(late_version.code, 2);
}

TEST(ExtractProgram, InstallsAFakeCd) {
    test::TempDir dir;
    // The builder returns the files a correct installation should give, which the comparison of
    // the whole tree below relies on.
    const auto expected = test::build_fake_cd(dir / "cd");
    auto run = run_program(
        dir, fmt::format("install {} {}", (dir / "cd").string(), (dir / "dest").string()));
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_TRUE(run.err.empty()) << run.err;
    // Searching backwards from position 0 can match only at the start, so this says that the
    // output begins with a file from data/.
    EXPECT_EQ(run.out.rfind("copy    data/", 0), 0u) << run.out;
    EXPECT_NE(run.out.find("copy    video/intro.avi\n"), std::string::npos);
    EXPECT_NE(run.out.find("copy    id_cd.dsk\n"), std::string::npos);
    EXPECT_NE(run.out.find("unpack  maplib.dkx ("), std::string::npos);
    // The closing line must be the very last text, so it is compared with the tail of the output;
    // the size check before it keeps the subtraction from wrapping around.
    const std::string last = fmt::format("Game data installed to {}\n", (dir / "dest").string());
    ASSERT_GE(run.out.size(), last.size());
    EXPECT_EQ(run.out.substr(run.out.size() - last.size()), last);
    // The comparison takes in the complete tree, so a file too many fails as well as one missing.
    EXPECT_EQ(test::files_under(dir / "dest"), expected);
    EXPECT_TRUE(has_game_data(dir / "dest"));

    // The listing works on what was installed.
    auto list = run_program(dir, "list " + (dir / "dest" / "data" / "objects.dkx").string());
    EXPECT_EQ(list.code, 0) << list.err;
    EXPECT_EQ(list.out.rfind("name ", 0), 0u);
}

TEST(ExtractProgram, InstallWithoutVideos) {
    test::TempDir dir;
    test::build_fake_cd(dir / "cd");
    auto run = run_program(dir, fmt::format("install --no-video {} {}", (dir / "cd").string(),
                                            (dir / "dest").string()));
    ASSERT_EQ(run.code, 0) << run.err;
    // No line may mention a video at all, not even as skipped.
    EXPECT_EQ(run.out.find("video"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "dest" / "video"));
}

// One failure each of install, dump and video. They exit with 1, unlike the 2 of a wrong command
// line, and give their reason on the error stream.
TEST(ExtractProgram, FailuresReportAndExitWithOne) {
    test::TempDir dir;
    fs::create_directories(dir / "not_a_cd");
    auto run = run_program(
        dir, fmt::format("install {} {}", (dir / "not_a_cd").string(), (dir / "dest").string()));
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.err,
              fmt::format("Error: {}: does not look like the Harrowmere CD (no SETUP.DAT)\n",
                          (dir / "not_a_cd").string()));
    // The folder is recognised as no CD before anything is created.
    EXPECT_FALSE(fs::exists(dir / "dest"));

    // The archive is sound but has no maplib near it, so the dump stops at the palette.
    test::write_archive(dir / "objects", {});
    auto dump = run_program(
        dir, fmt::format("dump {} {}", (dir / "objects.dkx").string(), (dir / "out").string()));
    EXPECT_EQ(dump.code, 1);
    EXPECT_EQ(dump.err,
              "Error: could not find maplib.dkx for the default palette; pass --palette\n");

    auto missing = run_program(
        dir, fmt::format("video {} {}", (dir / "none.avi").string(), (dir / "out").string()));
    EXPECT_EQ(missing.code, 1);
    EXPECT_EQ(missing.err, fmt::format("Error: I/O error: {}: No such file or directory\n",
                                       (dir / "none.avi").string()));
}

// A SETUP.DAT cut short or blanked may still read as an empty archive: no
// installation may pass with nothing unpacked.
TEST(ExtractProgram, ADamagedSetupDatFailsTheInstallation) {
    test::TempDir dir;
    test::build_fake_cd(dir / "cd");
    const fs::path setup = dir / "cd" / "SETUP.DAT";
    std::ifstream in(setup, std::ios::binary);
    // Read in full before the loop overwrites the file, so each damaged version is cut from the
    // good one and not from the version before. With 3257 bytes the cuts come to 1986, 2507 and
    // 2996.
    const std::string whole(std::istreambuf_iterator<char>(in), {});
    // Near 2000, 2500 and 3000 of 3257 bytes, and a file of zeros.
    const std::vector<std::string> damaged = {
        whole.substr(0, whole.size() * 61 / 100), whole.substr(0, whole.size() * 77 / 100),
        whole.substr(0, whole.size() * 92 / 100), std::string(4096, '\0')};
    for (std::size_t i = 0; i < damaged.size(); ++i) {
        SCOPED_TRACE(damaged[i].size());
        // A destination for each case, so nothing left by one can satisfy or spoil the checks of
        // the next.
        const fs::path dest = dir / fmt::format("dest{}", i);
        std::ofstream(setup, std::ios::binary | std::ios::trunc) << damaged[i];
        auto run =
            run_program(dir, fmt::format("install {} {}", (dir / "cd").string(), dest.string()));
        EXPECT_EQ(run.code, 1);
        // The message has to start with the path of SETUP.DAT; the rest differs with the kind of
        // damage and is left open.
        EXPECT_EQ(run.err.rfind("Error: " + setup.string(), 0), 0u) << run.err;
        // One line break means one message of one line.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_EQ(run.out.find("Game data installed"), std::string::npos);
        EXPECT_FALSE(fs::exists(dest / "maplib.dkx"));
        EXPECT_FALSE(has_game_data(dest));
        // The iterator throws if the folder doesn't exist, so this also relies on the copying
        // having begun before the damage was met. No temporary file may be left among what was
        // copied.
        for (const auto& entry : fs::recursive_directory_iterator(dest)) {
            EXPECT_FALSE(entry.path().filename().string().ends_with(".partial")) << entry.path();
        }
    }
    // The file of zeros once more, now for its exact message: it reads as an archive with 0
    // members, so the installation must fail over the missing maplib.dkx and not over the format.
    std::ofstream(setup, std::ios::binary | std::ios::trunc) << std::string(4096, '\0');
    auto zeros = run_program(
        dir, fmt::format("install {} {}", (dir / "cd").string(), (dir / "zeros").string()));
    EXPECT_EQ(zeros.err, fmt::format("Error: {} holds no game data (no maplib.dkx among its 0 "
                                     "members)\n",
                                     setup.string()));
}

// Every message names the file it is about and the cause that is true.
TEST(ExtractProgram, BadInputsNameTheirFileAndTheirCause) {
    // Prepares one damaged or misplaced input for each cause, then runs the table of command lines
    // over them. All rows share one folder, so the checks after the loop cover every row.
    test::TempDir dir;
    const fs::path d = dir.path();
    // Sound as an archive, so the palette rows below get as far as looking up the name. The
    // sprite's single byte is no picture, but its type is refused before that could matter.
    test::write_archive(d / "good", {{.name = "SPRITE", .type_code = 6, .bytes = {1}},
                                     {.name = "A", .type_code = 0, .bytes = {1}}});
    // Index cut inside its first page; data file without its magic.
    test::write_archive(d / "cut", {{.name = "A", .type_code = 0, .bytes = {1}}});
    fs::resize_file(d / "cut.dkx", 60); // the header, a page header and 4 bytes of an entry
    test::write_archive(d / "nomagic", {{.name = "A", .type_code = 0, .bytes = {1}}});
    {
        // Opened for reading and writing so that the four bytes replace the start and the rest
        // stays; a plain output stream would empty the file. The block closes the stream, so the
        // change is on disk before the program runs.
        std::fstream data(d / "nomagic.dkd", std::ios::in | std::ios::out | std::ios::binary);
        data.write("XXXX", 4);
    }
    // An .avi by name only: the list command goes by the name to say it is a video, while the
    // video command looks inside and finds no RIFF header.
    std::ofstream(d / "film.avi") << std::string(64, 'x');
    fs::create_directories(d / "folder");
    test::build_fake_cd(d / "cd");
    // Eight bytes: a directory offset of 100 in a file of 8.
    std::ofstream(d / "cd" / "SETUP.DAT", std::ios::binary | std::ios::trunc)
        << std::string("\x64\0\0\0\0\0\0\0", 8);

    // `err` is the complete text if it ends with a line break, and otherwise only its beginning.
    struct Row {
        std::string label;
        std::string arguments;
        int code;
        std::string err;
    };
    const auto p = [&](const char* name) { return (d / name).string(); };
    // Failures at work start with "Error:" and exit with 1; mistakes in the command line start
    // with "error:", exit with 2 and point to the help. Two rows show that the file named need not
    // be the one given: nomagic.dkx is asked for, but the fault is in nomagic.dkd.
    const std::vector<Row> rows = {
        {"damaged index", "list " + p("cut.dkx"), 1,
         fmt::format("Error: {}: invalid DKX page: truncated at offset 0x", p("cut.dkx"))},
        {"damaged data file", "list " + p("nomagic"), 1,
         fmt::format("Error: {}: invalid DKD file: bad magic\n", p("nomagic.dkd"))},
        {"a video for an archive", "list " + p("film.avi"), 1,
         fmt::format("Error: {}: a video, not a .DKX/.DKD archive (the video command reads it)\n",
                     p("film.avi"))},
        {"a folder for an archive", "list " + p("folder"), 1,
         fmt::format("Error: {}: a directory, not a .DKX/.DKD archive\n", p("folder"))},
        {"a missing archive", "list " + p("none.dkx"), 1,
         fmt::format("Error: {}: No such file or directory\n", p("none.dkx"))},
        {"a damaged video", fmt::format("video {} {}", p("film.avi"), p("frames")), 1,
         fmt::format("Error: {}: invalid AVI: not a RIFF AVI file\n", p("film.avi"))},
        {"a damaged palette archive",
         fmt::format("dump {} {} --palette {}:PALETTE", p("good.dkx"), p("o"), p("nomagic.dkx")), 1,
         fmt::format("Error: {}: invalid DKD file: bad magic\n", p("nomagic.dkd"))},
        {"a palette of another kind",
         fmt::format("dump {} {} --palette {}:sprite", p("good.dkx"), p("o"), p("good.dkx")), 1,
         fmt::format("Error: {}: the entry \"SPRITE\" is a Sprite, not a Bitmap\n", p("good.dkx"))},
        {"a palette that is not there",
         fmt::format("dump {} {} --palette {}:PALETTE", p("good.dkx"), p("o"), p("good.dkx")), 1,
         fmt::format("Error: {}: no Bitmap entry named \"PALETTE\"\n", p("good.dkx"))},
        {"a CD that is not there", fmt::format("install {} {}", p("nocd"), p("dest")), 1,
         fmt::format("Error: {}: No such file or directory\n", p("nocd"))},
        {"a damaged SETUP.DAT", fmt::format("install {} {}", p("cd"), p("dest")), 1,
         fmt::format("Error: {}: invalid installer: directory offset out of range\n",
                     (d / "cd" / "SETUP.DAT").string())},
        {"an unknown command", "unpack x", 2,
         "error: unknown command 'unpack' (the commands are install, list, dump, video and "
         "help)\nFor more information, try 'saltmarch-extract --help'.\n"},
        {"an unknown option", "--bogus", 2,
         "error: unknown option '--bogus'\nFor more information, try 'saltmarch-extract "
         "--help'.\n"},
        {"an unknown option of a command", "list --bogus x.dkx", 2,
         "error: The following argument was not expected: --bogus\nFor more information, try "
         "'saltmarch-extract list --help'.\n"},
        {"a missing argument", "install " + p("cd"), 2,
         "error: DEST is required\nFor more information, try 'saltmarch-extract install "
         "--help'.\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        auto run = run_program(dir, row.arguments);
        EXPECT_EQ(run.code, row.code);
        if (row.err.ends_with('\n')) {
            EXPECT_EQ(run.err, row.err);
        } else {
            // Only the damaged index comes here: its expected text stops at "0x" and leaves the
            // offset open.
            EXPECT_EQ(run.err.rfind(row.err, 0), 0u) << run.err;
        }
        // Only an installation says what it copied before it failed.
        if (!row.arguments.starts_with("install")) {
            EXPECT_TRUE(run.out.empty()) << run.out;
        }
        EXPECT_EQ(run.out.find("Game data installed"), std::string::npos);
    }
    // None of the failed dump and video rows may have created its output folder.
    EXPECT_FALSE(fs::exists(d / "o"));
    EXPECT_FALSE(fs::exists(d / "frames"));
    // The row with the damaged SETUP.DAT may have copied plain files into dest, but maplib.dkx has
    // to come out of SETUP.DAT and so must be missing.
    EXPECT_FALSE(fs::exists(d / "dest" / "maplib.dkx"));
}

// From the installed folder, with the paths the README gives.
TEST(ExtractProgram, DumpFindsThePaletteOfTheInstalledFolder) {
    test::TempDir dir;
    test::build_fake_cd(dir / "cd");
    const fs::path dest = dir / "harrowmere";
    ASSERT_EQ(
        run_program(dir, fmt::format("install {} {}", (dir / "cd").string(), dest.string())).code,
        0);
    // The program runs only if the cd works, and its relative paths then start from the installed
    // folder. The program's own path has to be absolute for this.
    const std::string here = fmt::format("cd {} && ", dest.string());
    // The archive is in data/ and maplib.dkx one level up, so the palette is found by the second
    // step of the default search.
    auto beside = run_program(dir, "dump data/objects.dkx out/", here);
    EXPECT_EQ(beside.code, 0) << beside.err;
    EXPECT_EQ(beside.out, "dumped 2 entries to out/\n");
    // The palette's path is taken from the current folder, not from that of the archive. The
    // filter in small letters matches SAIL alone, one of the two entries dumped above.
    auto given = run_program(
        dir, "dump data/objects.dkx out2/ --palette maplib.dkx:PALETTE --filter sail", here);
    EXPECT_EQ(given.code, 0) << given.err;
    EXPECT_EQ(given.out, "dumped 1 entry to out2/\n");
    EXPECT_TRUE(fs::is_regular_file(dest / "out2" / "SAIL.0.bin"));

    // Nothing matches: said so, and no folder made.
    auto nothing = run_program(dir, "dump data/objects.dkx out3/ --filter oar", here);
    EXPECT_EQ(nothing.code, 1);
    EXPECT_EQ(nothing.err, "Error: no entry of data/objects.dkx matches --filter \"oar\"\n");
    EXPECT_TRUE(nothing.out.empty());
    EXPECT_FALSE(fs::exists(dest / "out3"));
}

// On a terminal a long copy shows how far it has got, on one line rewritten
// in place and cleared when the file is whole.
TEST(ExtractProgram, ALongCopyShowsItsProgressOnATerminal) {
    test::TempDir dir;
    test::build_fake_cd(dir / "cd");
    // 3 << 20 is 3145728 bytes, shown as 3.1 MB in units of a million. The two stages looked for
    // below fit one and two mebibytes: 1048576 is 1.0 MB and 33%, 2097152 is 2.1 MB and 66%.
    std::ofstream(dir / "cd" / "VIDEO" / "OUTRO.AVI") << std::string(3 << 20, 'v');
    // script (util-linux, in every Debian) runs the program on a terminal of
    // its own and copies what the terminal shows to its standard output.
    const int code = test::run_command(
        fmt::format("script -qec '{} install {} {}' /dev/null >{} </dev/null", kProgram.string(),
                    (dir / "cd").string(), (dir / "dest").string(), (dir / "typescript").string()));
    // The -e option makes script pass on the exit code of the program it ran, so a failed
    // installation shows here.
    EXPECT_EQ(code, 0);
    const std::string shown = test::file_text(dir / "typescript");
    // The carriage return goes back to the start of the line, and the escape sequence clears what
    // is left of older, longer text.
    EXPECT_NE(shown.find("\r  1.0 of 3.1 MB (33%)\x1b[K"), std::string::npos) << shown;
    EXPECT_NE(shown.find("\r  2.1 of 3.1 MB (66%)\x1b[K"), std::string::npos) << shown;
    // Cleared before the next file's line.
    EXPECT_NE(shown.find("\r\x1b[Kcopy    id_cd.dsk"), std::string::npos) << shown;
    // The progress display must not disturb the copy: the file has its full length.
    EXPECT_EQ(test::files_under(dir / "dest").at("video/outro.avi").size(), std::size_t{3} << 20);

    // Not on a terminal: the lines alone, as a log wants them.
    auto logged = run_program(
        dir, fmt::format("install {} {}", (dir / "cd").string(), (dir / "dest2").string()));
    // The same installation with its output in a file: no progress on the error stream, and the
    // plain line for the large video.
    EXPECT_EQ(logged.code, 0);
    EXPECT_TRUE(logged.err.empty()) << logged.err;
    EXPECT_NE(logged.out.find("copy    video/outro.avi\n"), std::string::npos);
}

// Opening /dev/full works and only writing to it fails, possibly not before the buffer is flushed
// at the end. The program therefore has to check its output once more before it exits with
// success, for help and version texts too.
TEST(ExtractProgram, AStandardOutputThatCannotBeWrittenFails) {
    test::TempDir dir;
    test::write_archive(dir / "objects", {{.name = "A", .type_code = 0, .bytes = {1}}});
    const std::vector<std::string> commands = {"--help", "--version", "help list",
                                               "list " + (dir / "objects.dkx").string()};
    for (const auto& arguments : commands) {
        SCOPED_TRACE(arguments);
        auto run = run_program(dir, arguments, "", "/dev/full");
        EXPECT_EQ(run.code, 1);
        // Searched for and not compared whole, because the list command also writes its entry
        // count to the error stream.
        EXPECT_NE(run.err.find("Error: writing to standard output: No space left on device\n"),
                  std::string::npos)
            << run.err;
    }
}

TEST(ExtractProgram, AFullDiskNamesTheDestinationWithTheSystemsText) {
    // The limit of 32 counts blocks of 512 or 1024 bytes, depending on the shell: 16384 or 32768
    // bytes, both less than the 65536 of BIG.DKX. The exec puts the program in the place of the
    // shell that set the limit.
    test::TempDir dir;
    test::build_fake_cd(dir / "cd");
    // First in the listing, and larger than the file size limit below.
    std::ofstream(dir / "cd" / "DATA" / "BIG.DKX") << std::string(64 << 10, 'x');
    // The limit stands for a full disk. The program ignores SIGXFSZ itself, so
    // the write fails with the system's text instead of ending the program,
    // and the partial file goes like any other.
    auto run = run_program(
        dir, fmt::format("install {} {}", (dir / "cd").string(), (dir / "dest").string()),
        "ulimit -f 32; exec ");
    EXPECT_EQ(run.code, 1);
    // The message gives both ends of the copy, the source as spelled on the CD and the destination
    // in small letters.
    EXPECT_EQ(run.err, fmt::format("Error: copying {}: {}: File too large\n",
                                   (dir / "cd" / "DATA" / "BIG.DKX").string(),
                                   (dir / "dest" / "data" / "big.dkx").string()));
    // The very first file failed, so no complete file can be there either.
    EXPECT_EQ(test::files_under(dir / "dest"), test::InstalledFiles{});
}

TEST(ExtractProgram, AStopSignalRemovesThePartialFileAndEndsTheProgramByIt) {
    // Each signal gets its own folder, CD and process, since the first run ends with a killed
    // program.
    for (const int stop : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(stop);
        test::TempDir dir;
        test::build_fake_cd(dir / "cd");
        // A pipe first in the listing holds the copy open until this test writes.
        const fs::path pipe = dir / "cd" / "DATA" / "BIG.DKX";
        // The program blocks when it opens or reads a pipe without data, so the copy stays
        // unfinished for as long as the test wants, without depending on timing.
        ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
        Child child =
            start_program(dir, {"install", (dir / "cd").string(), (dir / "dest").string()});
        ASSERT_GT(child.pid, 0);
        int writer = -1;
        // A nonblocking open for writing fails as long as nobody reads the pipe. Its success
        // therefore proves that the program has started and reached this file.
        ASSERT_TRUE(within_time([&] {
            writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            return writer >= 0;
        })) << test::file_text(dir / "stderr");
        // Four bytes are few enough to go into the pipe in one piece. The writing end stays open
        // afterwards, so the program waits for more instead of taking the file as complete.
        ASSERT_EQ(::write(writer, "half", 4), 4);
        const fs::path partial = dir / "dest" / "data" / ".big.dkx.partial";
        // Waits until the bytes are in the partial file, so that there is something to remove when
        // the signal arrives.
        EXPECT_TRUE(within_time([&] {
            // With an error code, file_size returns the largest value for a missing file instead
            // of throwing, and the polling simply goes on.
            std::error_code ec;
            return fs::file_size(partial, ec) == 4;
        }));
        ::kill(child.pid, stop);
        // The pipe is closed only after this wait. Closed earlier, it would signal the end of the
        // file, and the program might finish the copy before the signal took effect.
        const int status = child.wait();
        ::close(writer);
        // True only if the signal itself ended the process. A program that cleaned up and then
        // called exit with a code would fail here, and a calling shell couldn't tell that it had
        // been interrupted.
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        EXPECT_EQ(WTERMSIG(status), stop);
        EXPECT_EQ(test::files_under(dir / "dest"), test::InstalledFiles{});
        // The line for the file in progress has reached the output although the program was
        // killed, and no later line follows it.
        EXPECT_EQ(test::file_text(dir / "stdout"), "copy    data/big.dkx\n");
    }
}

} // namespace
} // namespace saltmarch
