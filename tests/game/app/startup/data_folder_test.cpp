// The data-folder choice with scripted dialogs: every branch, every text, and
// a fake CD copied into the data home.

#include "game/app/startup/data_folder.hpp"
#include "game/app/startup/settings_file.hpp"
#include "tests/support/cd_writer.hpp"
#include "tests/support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace saltmarch {
namespace {

namespace fs = std::filesystem;

// Each test of the choice runs choose_data_folder against a temporary root that stands in for the
// config, data and program folders, with dialogs whose answers are set beforehand. A given path
// comes first, then a remembered folder that holds the data, then one near the program; only after
// these does the welcome appear, followed by the picker. From there an installed folder is taken
// and remembered, an unsuitable one brings a warning and the picker again, and a CD is copied
// after a confirmation. The dialogs record what they were asked, so tests check both the result
// and the questions.
const std::string welcome =
    "Welcome to Saltmarch.\n\nIt plays Harrowmere with the original game's data. Choose the "
    "Harrowmere CD (or a mounted image of it), or the folder the game is installed in.";
const std::string picker = "Choose the Harrowmere CD or install folder";
// Expected for a folder that has the map library file but not the objects file; a folder with
// neither gets the next text.
const std::string left_on_cd =
    "This installation keeps the game's data on the CD. Please choose the CD instead.";
const std::string no_data = "This folder does not hold Harrowmere. Please choose the CD (or a "
                            "mounted image of it), or the folder the game is installed in.";

// Makes the parent folders and a file with one letter in it, replacing a file that is already
// there. The tests rely on names and not on contents.
void touch(const fs::path& path) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "x";
}

// Writes the two files that make a folder count as holding the data. The names can be passed in
// other letter case, and the folder is returned so that a call can stand where a path is needed.
fs::path game_folder(const fs::path& at, const char* maplib = "maplib.dkx",
                     const char* objects = "data/objects.dkx") {
    touch(at / maplib);
    touch(at / objects);
    return at;
}

using Shown = ScriptedDialogs::Shown;
// This must stay below the welcome text: constants in one file are initialised from top to bottom,
// and this one reads it.
const Shown welcome_box{"Saltmarch", welcome, DialogKind::Information, DialogButtons::OkCancel};

class DataFolder : public ::testing::Test {
protected:
    // The root is declared before places, whose initialiser uses it. In the other order the paths
    // would be built from a folder that does not exist yet.
    test::TempDir root;
    PlatformPlaces places{root / "config", root / "share", root / "bin/saltmarch"};
    // The answers and folders are used up in order, one for each question, while shown and
    // picker_titles collect what was asked.
    ScriptedDialogs dialogs;
    std::ostringstream progress;

    std::expected<DataFolderChoice, ErrorChain> choose(std::optional<fs::path> given = {}) {
        return choose_data_folder(given, dialogs, places, progress);
    }
    // Reads the settings file back through the normal loader, so the tests see what was really
    // saved and not a value held in memory.
    std::optional<fs::path> remembered() {
        std::ostringstream warnings;
        return load_config(SettingsPlace{places.config_home}, warnings).data;
    }
    void remember(const fs::path& folder) { remember_data_folder(places, folder); }
    fs::path settings_file() { return root / "config/Saltmarch/config.json"; }
};

TEST_F(DataFolder, AGivenPathIsUsedUntested) {
    EXPECT_EQ(choose(fs::path("/no/such/folder")), DataFolderChoice(fs::path("/no/such/folder")));
    EXPECT_TRUE(dialogs.shown.empty());
    // A path given by the caller is used for this run only and is not written to the settings.
    EXPECT_FALSE(fs::exists(settings_file()));
}

TEST_F(DataFolder, ARememberedFolderThatHoldsTheDataWinsOverOneBesideTheProgram) {
    // The upper and mixed case names show that the data files are found whatever their letter
    // case. The folder near the program is complete too, so only the order of preference decides.
    const fs::path installed = game_folder(root / "installed", "MAPLIB.DKX", "Data/Objects.DKX");
    game_folder(root / "bin/gamedata");
    remember(installed);
    EXPECT_EQ(choose(), DataFolderChoice(installed));
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(DataFolder, AStaleRememberedFolderIsSkippedForOneBesideTheProgram) {
    remember(root / "cd-gone");
    // The file's text is read before the run so that it can be compared afterwards. The stale
    // entry has to stay as it was, so the folder is used again once it comes back, such as when
    // the CD is put in.
    const std::string before = [&] {
        std::ifstream in(settings_file());
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    const fs::path beside = game_folder(root / "bin/gamedata");
    EXPECT_EQ(choose(), DataFolderChoice(beside));
    EXPECT_EQ(remembered(), root / "cd-gone");
    EXPECT_TRUE(dialogs.shown.empty());
    std::ifstream in(settings_file());
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), before);
}

TEST_F(DataFolder, TheBundleResourcesAreACandidate) {
    const fs::path bundled = game_folder(root / "Resources/gamedata");
    // The candidate path goes through bin and back up, and the file system can follow it only if
    // bin exists. No other step in this test creates it.
    fs::create_directories(root / "bin");
    // The result keeps the path as it was put together, with the two dots in it; the next check
    // shows that it leads to the same folder.
    EXPECT_EQ(choose(), DataFolderChoice(root / "bin/../Resources/gamedata"));
    EXPECT_TRUE(fs::equivalent(bundled, root / "bin/../Resources/gamedata"));
}

TEST_F(DataFolder, CancelInTheWelcome) {
    dialogs.answers = {DialogAnswer::Cancel};
    EXPECT_EQ(choose(), DataFolderChoice(DataFolderCancelled{}));
    EXPECT_EQ(dialogs.shown, std::vector<Shown>{welcome_box});
    EXPECT_TRUE(dialogs.picker_titles.empty());
}

TEST_F(DataFolder, CancelInThePicker) {
    dialogs.answers = {DialogAnswer::Ok};
    // An empty entry stands for a picker that was closed without a choice.
    dialogs.folders = {std::nullopt};
    EXPECT_EQ(choose(), DataFolderChoice(DataFolderCancelled{}));
    EXPECT_EQ(dialogs.picker_titles, std::vector<std::string>{picker});
    EXPECT_FALSE(fs::exists(settings_file()));
}

TEST_F(DataFolder, WarningsLeadBackToThePickerAndAGameFolderIsRemembered) {
    touch(root / "left/MAPLIB.DKX");
    fs::create_directories(root / "empty");
    const fs::path installed = game_folder(root / "installed");
    // One answer is for the welcome and two are for the warnings. The welcome is not shown again
    // when the picker returns.
    dialogs.answers = {DialogAnswer::Ok, DialogAnswer::Ok, DialogAnswer::Ok};
    dialogs.folders = {root / "left", root / "empty", installed};
    EXPECT_EQ(choose(), DataFolderChoice(installed));
    EXPECT_EQ(dialogs.shown,
              (std::vector<Shown>{welcome_box,
                                  {"Saltmarch", left_on_cd, DialogKind::Warning, DialogButtons::Ok},
                                  {"Saltmarch", no_data, DialogKind::Warning, DialogButtons::Ok}}));
    EXPECT_EQ(dialogs.picker_titles.size(), 3u);
    EXPECT_EQ(remembered(), installed);

    // This script has no answers at all, so the second run must succeed from the remembered folder
    // without asking.
    ScriptedDialogs again;
    EXPECT_EQ(choose_data_folder({}, again, places, progress), DataFolderChoice(installed));
    EXPECT_TRUE(again.shown.empty());
}

std::string confirm_text(const fs::path& target) {
    return "Saltmarch will copy the game's data (about 250 MB) from the CD to\n" + target.string() +
           "\n\nThis takes a minute or two; the game starts when it is done.";
}

TEST_F(DataFolder, CancelInTheCopyConfirmation) {
    test::build_fake_cd(root / "cd");
    dialogs.answers = {DialogAnswer::Ok, DialogAnswer::Cancel};
    dialogs.folders = {root / "cd"};
    EXPECT_EQ(choose(), DataFolderChoice(DataFolderCancelled{}));
    const fs::path target = root / "share/Saltmarch/gamedata";
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[1], (Shown{"Saltmarch", confirm_text(target), DialogKind::Information,
                                       DialogButtons::OkCancel}));
    // Nothing is created at the target before the copy is confirmed, so a cancelled run leaves no
    // half-made folder to be found later.
    EXPECT_FALSE(fs::exists(target));
    EXPECT_FALSE(fs::exists(settings_file()));
}

TEST_F(DataFolder, ACdIsCopiedIntoTheDataHomeAndRemembered) {
    // The builder returns the list of files that a complete copy must contain, which is compared
    // with the target below.
    const auto expected_files = test::build_fake_cd(root / "cd");
    dialogs.answers = {DialogAnswer::Ok, DialogAnswer::Ok};
    dialogs.folders = {root / "cd"};
    const fs::path target = root / "share/Saltmarch/gamedata";
    EXPECT_EQ(choose(), DataFolderChoice(target));
    EXPECT_EQ(test::files_under(target), expected_files);
    EXPECT_NE(progress.str().find("copy    video/"), std::string::npos) << progress.str();
    EXPECT_EQ(remembered(), target);
    ScriptedDialogs again;
    EXPECT_EQ(choose_data_folder({}, again, places, progress), DataFolderChoice(target));
    EXPECT_TRUE(again.shown.empty());
}

TEST_F(DataFolder, AnOlderInstallFolderIsTheTargetWhenItExists) {
    // The folder's existence alone makes it the target; it is empty here. The CD is then copied
    // into it and no second data folder appears.
    fs::create_directories(root / "share/Quorle/gamedata");
    EXPECT_EQ(install_target(places), root / "share/Quorle/gamedata");
    test::build_fake_cd(root / "cd");
    dialogs.answers = {DialogAnswer::Ok, DialogAnswer::Ok};
    dialogs.folders = {root / "cd"};
    EXPECT_EQ(choose(), DataFolderChoice(root / "share/Quorle/gamedata"));
    EXPECT_FALSE(fs::exists(root / "share/Saltmarch"));
}

TEST_F(DataFolder, WithoutADataHomeTheTargetIsInTheWorkingFolder) {
    EXPECT_EQ(install_target(PlatformPlaces{}), fs::path(".") / "Saltmarch" / "gamedata");
}

TEST_F(DataFolder, AFailedCopyIsWrappedAndNotRemembered) {
    test::build_fake_cd(root / "cd");
    touch(root / "share/Saltmarch"); // a file where the folder must go
    dialogs.answers = {DialogAnswer::Ok, DialogAnswer::Ok};
    dialogs.folders = {root / "cd"};
    const auto result = choose();
    ASSERT_FALSE(result.has_value());
    const fs::path target = root / "share/Saltmarch/gamedata";
    // The outer entry says what was being done and where, and the second gives the cause. Here
    // plain yields just the outer one, while joined puts a colon between the two.
    EXPECT_EQ(result.error().plain(), "installing the game data to " + target.string());
    EXPECT_EQ(result.error().entries().size(), 2u);
    EXPECT_TRUE(result.error().joined().starts_with("installing the game data to " +
                                                    target.string() + ": "));
    EXPECT_EQ(remembered(), std::nullopt);
}

TEST_F(DataFolder, ARunThatCannotAskFailsAndSaysHowToGoOn) {
    // These dialogs can't ask anything, so the call has to return an error and not a cancelled
    // choice. Its text tells the user the two other ways to name the folder.
    NullDialogs none;
    const auto result = choose_data_folder({}, none, places, progress);
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().report(),
              "cannot ask for the game data folder (no dialogs in this run); start with --data "
              "FOLDER or set SALTMARCH_DATA");

    // The system's dialogs without a display fail the same way, at once.
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    SystemDialogs system;
    const auto headless = choose_data_folder({}, system, places, progress);
    ASSERT_FALSE(headless.has_value());
    // Only the start of the message is compared, as the reason in the brackets comes from the
    // system dialogs and differs from the one above.
    EXPECT_TRUE(headless.error().plain().starts_with("cannot ask for the game data folder ("));
}

} // namespace
} // namespace saltmarch
