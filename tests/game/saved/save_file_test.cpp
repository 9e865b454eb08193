// Saved-game files: both forms, the packing checked by python3's gzip and
// json modules, the refusals of what is no saved game, and saves that fail
// or are cut short leaving the previous save readable.

#include "formats/files.hpp"
#include "game/saved/save_file.hpp"
#include "tests/support/run_tool.hpp"
#include "tests/support/save_game_samples.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/text.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>

namespace saltmarch {
namespace {

namespace fs = std::filesystem;

void put_file(const fs::path& path, std::string_view text) {
    std::ofstream(path, std::ios::binary) << text;
}

Bytes bytes_of(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::string load_error(const fs::path& path) {
    auto read = read_save_file(path);
    return read ? std::string("ok") : read.error().text();
}

const std::string python = "/usr/bin/python3";

TEST(SaveFile, BothFormsLoadBackExactly) {
    test::TempDir dir;
    const SaveGame full = test::full_save_game();
    for (const bool pack : {true, false}) {
        const auto path = dir / (pack ? "packed.json" : "plain.json");
        ASSERT_TRUE(write_save_file(full, path, pack));
        auto read = read_save_file(path);
        ASSERT_TRUE(read) << read.error().text();
        EXPECT_EQ(*read, full) << pack;
    }
    EXPECT_EQ(test::file_text(dir / "plain.json"), write_checked_save_game(full).value());
    const std::string packed = test::file_text(dir / "packed.json");
    EXPECT_EQ(packed.substr(0, 10), std::string("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\xff", 10));
}

TEST(SaveFile, Python3ReadsThePackedFileAsGzipAndJsonWithKeysInOrder) {
    test::TempDir dir;
    const SaveGame full = test::full_save_game();
    ASSERT_TRUE(write_save_file(full, dir / "game.json", true));
    // gzip.decompress checks the CRC and the length; the hook keeps the key
    // order that a dict would also keep, and the text must be what the plain
    // form holds.
    const std::string script =
        "import sys, gzip, json\n"
        "raw = gzip.decompress(sys.stdin.buffer.read())\n"
        "keys = json.loads(raw, object_pairs_hook=lambda p: [k for k, _ in p])\n"
        "print(' '.join(keys))\n"
        "sys.stdout.write(raw.decode('utf-8'))\n";
    auto out =
        test::run_tool(python + " -c \"" + script + "\"", test::file_text(dir / "game.json"));
    ASSERT_TRUE(out);
    std::string keys;
    for (auto key : test::save_game_keys)
        keys += (keys.empty() ? "" : " ") + std::string(key);
    EXPECT_EQ(*out, keys + "\n" + write_checked_save_game(full).value());
}

TEST(SaveFile, FilesPackedByPython3AreRead) {
    test::TempDir dir;
    const std::string json = write_checked_save_game(test::full_save_game()).value();
    put_file(dir / "plain.json", json);
    // One with the modification time and the file name in its header, one
    // at the best compression.
    const std::string script =
        "import sys, gzip\n"
        "data = open(sys.argv[1], 'rb').read()\n"
        "with gzip.GzipFile(sys.argv[2], 'wb', mtime=1234567) as f: f.write(data)\n"
        "open(sys.argv[3], 'wb').write(gzip.compress(data, 9))\n";
    put_file(dir / "make.py", script);
    ASSERT_TRUE(test::run_tool(
        python + " '" + (dir / "make.py").string() + "' '" + (dir / "plain.json").string() + "' '" +
            (dir / "named.json").string() + "' '" + (dir / "best.json").string() + "'",
        ""));
    for (const char* name : {"named.json", "best.json"}) {
        auto read = read_save_file(dir / name);
        ASSERT_TRUE(read) << name << ": " << read.error().text();
        EXPECT_EQ(write_checked_save_game(*read).value(), json) << name;
    }
}

TEST(SaveFile, WhatIsNoSavedGameIsRefusedWithItsCause) {
    const std::string json = write_checked_save_game(test::minimal_save_game()).value();
    auto packed = gzip_pack(bytes_of(json));
    ASSERT_TRUE(packed);
    const std::string gz(packed->begin(), packed->end());
    std::string bad_crc = gz;
    bad_crc[bad_crc.size() - 6] = static_cast<char>(bad_crc[bad_crc.size() - 6] ^ 1);
    SaveGame v2 = test::minimal_save_game();
    v2.version = 2;
    SaveGame v0 = test::minimal_save_game();
    v0.version = 0;
    struct Row {
        std::string_view label;
        std::string content;
        std::string error;
    };
    const Row rows[] = {
        {"empty", "", "not a saved game: EOF while parsing a value at line 1 column 0"},
        {"1F without 8B", "\x1f{}", "not a saved game: expected value at line 1 column 1"},
        {"trailing text", json + "\nx", "not a saved game: trailing characters at line 2 column 1"},
        {"cut short", gz.substr(0, gz.size() - 5), "not a saved game: unexpected end of file"},
        {"header only", gz.substr(0, 10), "not a saved game: unexpected end of file"},
        {"damaged crc", bad_crc, "not a saved game: incorrect data check"},
        {"version 2", write_checked_save_game(v2).value(), "saved by an incompatible version (2)"},
        {"version 0", write_checked_save_game(v0).value(), "saved by an incompatible version (0)"},
        {"version 2 of another shape", "{\"version\":2,\"mission\":[]}",
         "not a saved game: invalid type: sequence, expected a string at line 1 column 24"},
    };
    for (const Row& row : rows) {
        auto read = read_save_bytes(bytes_of(row.content));
        ASSERT_FALSE(read) << row.label;
        EXPECT_EQ(read.error().text(), row.error) << row.label;
    }
    EXPECT_TRUE(read_save_bytes(bytes_of(json + " \r\n\t")));
}

TEST(SaveFile, UnpackingStopsAtItsLimit) {
    const std::string content(100000, 'a');
    auto packed = gzip_pack(bytes_of(content));
    ASSERT_TRUE(packed);
    auto whole = gzip_unpack(*packed, content.size());
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->size(), content.size());
    auto over = gzip_unpack(*packed, content.size() - 1);
    ASSERT_FALSE(over);
    EXPECT_EQ(over.error(), "the unpacked content is larger than 99999 bytes");
}

TEST(SaveFile, FileErrorsNameThePath) {
    test::TempDir dir;
    const auto missing = dir / "missing.json";
    EXPECT_EQ(load_error(missing), "reading " + missing.string() + ": No such file or directory");
    // Bytes that are no saved game: the file, then the reader's words.
    put_file(dir / "broken.json", "{");
    const std::string broken = load_error(dir / "broken.json");
    EXPECT_TRUE(broken.starts_with((dir / "broken.json").string() + ": not a saved game: EOF"))
        << broken;

    // A folder that cannot be made gives the system's text alone.
    put_file(dir / "file", "x");
    auto blocked =
        write_save_file(test::minimal_save_game(), dir / "file" / "sub" / "a.json", true);
    ASSERT_FALSE(blocked);
    ASSERT_EQ(blocked.error().messages.size(), 1U);
    EXPECT_EQ(blocked.error().text().find("writing"), std::string::npos);

    // A folder that does not exist yet is made.
    const auto deep = dir / "saves" / "one" / "a.json";
    ASSERT_TRUE(write_save_file(test::minimal_save_game(), deep, false));
    EXPECT_EQ(load_error(deep), "ok");

    // The file name itself is a folder: the write fails with the path.
    fs::create_directory(dir / "taken.json");
    auto taken = write_save_file(test::minimal_save_game(), dir / "taken.json", false);
    ASSERT_FALSE(taken);
    EXPECT_EQ(taken.error().messages.at(0), "writing " + (dir / "taken.json").string());

    // As the program's error: one entry a message, the report naming the cause.
    const ErrorChain chain = to_error_chain(taken.error());
    EXPECT_EQ(chain.entries().size(), taken.error().messages.size());
    EXPECT_EQ(chain.joined(), taken.error().text());
    EXPECT_EQ(chain.report(), "writing " + (dir / "taken.json").string() + "\n\nCaused by:\n    " +
                                  taken.error().messages.at(1));
}

// Refused or failed saves leave what was there before whole.
class SaveOverAnOldOne : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(write_save_file(test::minimal_save_game(), path, true));
        before = test::file_text(path);
    }
    void expect_old_save_intact() {
        EXPECT_EQ(test::file_text(path), before);
        auto read = read_save_file(path);
        ASSERT_TRUE(read) << read.error().text();
        EXPECT_EQ(*read, test::minimal_save_game());
    }

    test::TempDir dir;
    fs::path path = dir / "slot.json";
    fs::path temporary = dir / "slot.json.tmp";
    std::string before;
};

TEST_F(SaveOverAnOldOne, AFloatThatIsNotFiniteIsRefusedBeforeAnythingIsWritten) {
    SaveGame save = test::full_save_game();
    save.creature_clock = std::numeric_limits<float>::infinity();
    auto written = write_save_file(save, path, false);
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().text(),
              "cannot save `creature_clock`: invalid type: null, expected f32 at line 1 column 4");
    expect_old_save_intact();
    EXPECT_FALSE(path_exists(temporary));
}

TEST_F(SaveOverAnOldOne, AWriteThatFailsHalfwayLeavesTheOldSave) {
    // The system refuses to grow any file past 64 bytes: the new save fails
    // while its first bytes are being written.
    struct rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    auto written = write_save_file(test::full_save_game(), path, false);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);

    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().text(), "writing " + path.string() + ": File too large");
    expect_old_save_intact();
    EXPECT_FALSE(path_exists(temporary));
}

TEST_F(SaveOverAnOldOne, ATemporaryFileLeftByACrashChangesNothing) {
    put_file(temporary, "{\"version\":1,\"miss");
    expect_old_save_intact();
    ASSERT_TRUE(write_save_file(test::full_save_game(), path, true));
    EXPECT_FALSE(path_exists(temporary));
    auto read = read_save_file(path);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, test::full_save_game());
}

} // namespace
} // namespace saltmarch
