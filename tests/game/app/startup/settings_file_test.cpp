// The settings file in a temporary configuration folder: where it is read
// from, what a saving leaves, and that neither a cut-short write nor a broken
// file loses settings.

#include "game/app/startup/settings_file.hpp"
#include "game/settings/config_json.hpp"
#include "tests/support/run_tool.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/text.hpp"
#include "tests/support/tools.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <fstream>
#include <sstream>

namespace saltmarch {
namespace {

namespace fs = std::filesystem;

// An output stream creates no folders, so the parents are made first. The stream closes within its
// statement, so the text is on disk when put returns.
void put(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Expected files are built with config_json itself, so the comparisons check which settings were
// stored and don't depend on the JSON layout.
std::string text_of(const Config& config) {
    return config_json(config).value();
}

// Members are initialised in declaration order, so home has to stay first: place, file and older
// are all built from it. The warnings stream collects over all load() calls of one test, which
// lets a test count the messages of several loads.
class SettingsFile : public ::testing::Test {
protected:
    test::TempDir home;
    SettingsPlace place{home.path()};
    fs::path file = home / "Saltmarch/config.json";
    fs::path older = home / "Quorle/config.json";
    std::ostringstream warnings;

    Config load() { return load_config(place, warnings); }
};

// The speed marks where a configuration came from: a test puts a different number in each file and
// sees from the loaded one which was used.
Config with_speed(std::uint8_t speed) {
    Config config;
    config.panels.game_speed = speed;
    return config;
}

TEST_F(SettingsFile, Paths) {
    EXPECT_EQ(place.config_path(), file);
    EXPECT_EQ(place.older_path(), older);
    EXPECT_EQ(SettingsPlace{}.config_path(), std::nullopt);
}

// Loading must not create the settings folder as a side effect; only a saving may.
TEST_F(SettingsFile, NothingThereGivesTheDefaultsAndCreatesNothing) {
    EXPECT_EQ(load(), default_config());
    EXPECT_FALSE(fs::exists(home / "Saltmarch"));
    EXPECT_EQ(warnings.str(), "");
}

TEST_F(SettingsFile, NoConfigurationFolder) {
    EXPECT_EQ(load_config(SettingsPlace{}, warnings), default_config());
    save_config(SettingsPlace{}, with_speed(3)); // nowhere to go, and no failure
}

// The older file serves as a source only. A saving starts from its settings, so speed 8 is carried
// into the new file together with the changed mouse entry, while the older file keeps its exact
// text.
TEST_F(SettingsFile, OnlyTheOlderFile) {
    put(older, text_of(with_speed(8)));
    EXPECT_EQ(load().panels.game_speed, 8);
    save_modern_mouse(place, true);
    Config expected = with_speed(8);
    expected.modern_mouse = true;
    EXPECT_EQ(test::file_text(file), text_of(expected));
    EXPECT_EQ(test::file_text(older), text_of(with_speed(8)));
}

TEST_F(SettingsFile, BothFilesReadOnlyTheNewOne) {
    put(older, text_of(with_speed(8)));
    put(file, text_of(with_speed(2)));
    EXPECT_EQ(load().panels.game_speed, 2);
}

// A new file with broken JSON still counts as the one in use: the result is the defaults, not the
// older file's speed 8. Text that is not UTF-8 is treated differently, as the next test shows.
TEST_F(SettingsFile, BrokenJsonUsesTheDefaultsNotTheOlderFile) {
    put(older, text_of(with_speed(8)));
    put(file, "{\"panels\":");
    EXPECT_EQ(load(), default_config());
    EXPECT_NE(warnings.str().find("settings: " + file.string() + " could not be read ("),
              std::string::npos);
    EXPECT_TRUE(warnings.str().ends_with("); using the defaults\n")) << warnings.str();
}

TEST_F(SettingsFile, TextThatIsNotUtf8FallsBackToTheOlderFile) {
    put(older, text_of(with_speed(8)));
    put(file, "{\"player_name\":\"\xff\"}");
    EXPECT_EQ(load().panels.game_speed, 8);
    EXPECT_NE(warnings.str().find("not UTF-8"), std::string::npos);
}

TEST_F(SettingsFile, AFileOverOneMebibyteIsNotRead) {
    // Trailing spaces leave the JSON valid, so the size alone, two bytes over the limit, can be
    // the reason for refusing it.
    put(file, "{}" + std::string(settings_file_limit, ' '));
    EXPECT_EQ(load(), default_config());
    EXPECT_NE(warnings.str().find("larger than 1 MiB"), std::string::npos);
}

TEST_F(SettingsFile, ABrokenFileIsKeptAsideWithOneWarning) {
    Config broken_best;
    broken_best.best.types[0][0] = Row{"Kept", 900, 7};
    // A complete settings text with one brace too many. The row "Kept" is readable before the
    // error, yet it must not show up in the loaded settings.
    const std::string broken = text_of(broken_best) + "}";
    put(file, broken);
    EXPECT_EQ(load(), default_config());
    EXPECT_EQ(load(), default_config());
    // Both loads above wrote to the same stream, so a single newline means the second one added no
    // further warning.
    const std::string once = warnings.str();
    EXPECT_EQ(std::count(once.begin(), once.end(), '\n'), 1) << once;

    PanelSettings panels;
    panels.lighting = false;
    save_panel_settings(place, panels);
    // The new file holds the defaults plus the saved panels and nothing from the broken text,
    // whose bytes survive unchanged in the .broken copy.
    Config expected;
    expected.panels = panels;
    EXPECT_EQ(test::file_text(file), text_of(expected));
    EXPECT_EQ(test::file_text(home / "Saltmarch/config.json.broken"), broken);
    EXPECT_EQ(load(), expected);
}

// Each saving function changes its own part of the file and has to carry the rest along. Three
// different ones run in turn here, so an entry dropped by any of them would be missing from the
// final load.
TEST_F(SettingsFile, HotkeysWrittenByHandSurviveEverySaving) {
    put(file, R"({"hotkeys":{"attack":"KeyQ"},"player_name":"Io"})");
    save_modern_mouse(place, true);
    PanelSettings panels;
    panels.game_speed = 9;
    save_panel_settings(place, panels);
    Table best;
    best.types[3][6] = Row{"Io", 12, 99};
    // Without a name the stored "Io" stays; the later call passes "Ajax" and replaces it.
    save_config_at_exit(place, best, std::nullopt);
    const Config config = load();
    EXPECT_EQ(config.hotkeys.at("attack"), "KeyQ");
    EXPECT_TRUE(config.modern_mouse);
    EXPECT_EQ(config.panels.game_speed, 9);
    EXPECT_EQ(config.best, best);
    EXPECT_EQ(config.player_name, "Io");
    save_config_at_exit(place, best, std::string("Ajax"));
    EXPECT_EQ(load().player_name, "Ajax");
    std::ostringstream table_warnings;
    EXPECT_EQ(load_best_table(place, table_warnings), best);
    EXPECT_EQ(table_warnings.str(), "");
}

TEST_F(SettingsFile, AWriteCutShortKeepsTheOldFile) {
    save_config(place, with_speed(4));
    const std::string before = test::file_text(file);
    // A file-size limit below the new text: the write fails part way.
    Config bigger = with_speed(6);
    bigger.player_name = std::string(4000, 'n');
    struct rlimit old_limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    // Writing past the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write returns an error that save_config can report.
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old_limit;
    // Only the soft limit is lowered. The hard limit keeps its value, so the process may raise the
    // soft one again afterwards. The 4000-character name alone exceeds 1000 bytes.
    small.rlim_cur = 1000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved = save_config(place, bigger, warnings);
    // The limit applies to the whole process, so it is lifted before the result is checked or any
    // other file is written.
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &old_limit), 0);
    EXPECT_FALSE(saved);
    EXPECT_TRUE(warnings.str().starts_with("could not save the settings: ")) << warnings.str();
    std::signal(SIGXFSZ, old_handler);

    EXPECT_EQ(test::file_text(file), before);
    EXPECT_EQ(load(), with_speed(4));
    // The failed attempt must not leave a partial or temporary file beside the settings.
    for (const auto& entry : fs::directory_iterator(home / "Saltmarch"))
        EXPECT_EQ(entry.path().filename(), "config.json") << "left behind: " << entry.path();
}

TEST_F(SettingsFile, ADataPathThatIsNotUnicodeIsNotWritten) {
    save_config(place, with_speed(4));
    Config config = with_speed(5);
    // The byte FF never occurs in UTF-8, so this path has no form as JSON text. The saving fails
    // as a whole and the file with speed 4 stays.
    config.data = fs::path("/media/\xff");
    EXPECT_FALSE(save_config(place, config, warnings));
    EXPECT_TRUE(warnings.str().starts_with("could not save the settings: ")) << warnings.str();
    EXPECT_EQ(load(), with_speed(4));
}

TEST_F(SettingsFile, AFolderThatCannotBeMadeIsNamedAndNothingIsWritten) {
    // A plain file where the settings folder belongs.
    put(home / "Saltmarch", "");
    EXPECT_FALSE(save_config(place, with_speed(4), warnings));
    const std::string said = warnings.str();
    EXPECT_TRUE(said.starts_with("could not save the settings: ")) << said;
    // One newline means one message, even though the folder could not be made and the file could
    // not be written.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(test::file_text(home / "Saltmarch"), "");
}

TEST_F(SettingsFile, ABrokenFileKeptAsideLeavesTheSavedEntriesReadableByPython) {
    put(file, "{\"player_name\":");
    save_modern_mouse(place, true);
    EXPECT_EQ(test::file_text(home / "Saltmarch/config.json.broken"), "{\"player_name\":");
    // A second saving keeps what the first wrote and the broken copy.
    PanelSettings panels;
    panels.game_speed = 9;
    save_panel_settings(place, panels);
    EXPECT_EQ(test::file_text(home / "Saltmarch/config.json.broken"), "{\"player_name\":");
    SALTMARCH_NEED_ORACLE(test::run_tool("python3 -c 'import sys'", ""), "python3");
    // A separate JSON reader checks the file, so a mistake shared by the program's own writer and
    // reader would still show. Python prints the JSON value true as True.
    const auto python = test::run_tool("python3 -c 'import json,sys; c=json.load(sys.stdin); "
                                       "print(c[\"modern_mouse\"], c[\"panels\"][\"game_speed\"])'",
                                       test::file_text(file));
    ASSERT_TRUE(python);
    EXPECT_EQ(*python, "True 9\n");
}

} // namespace
} // namespace saltmarch
