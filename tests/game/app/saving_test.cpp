// Saving and loading the running game inside the world's own data folder,
// the dialog's answers, and the campaign report read back by python3.

#include "game/app/app.hpp"
#include "game/app/campaign_report.hpp"
#include "game/app/game_start.hpp"
#include "game/app/saving.hpp"
#include "game/net/session.hpp"
#include "game/saved/report_body.hpp"
#include "game/scene/carry.hpp"
#include "game/scene/scene.hpp"
#include "game/ui/settings_panel.hpp"
#include "tests/game/app/app_world.hpp"
#include "tests/support/run_tool.hpp"
#include "tests/support/tools.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

namespace saltmarch {
namespace {

// The nine characters stand between the letters a to j, so a missing letter would show too. Dots
// stay, which means that cleaning alone does not stop a name such as "..".
TEST(CleanSaveName, RemovesOnlyTheNineCharacters) {
    EXPECT_EQ(clean_save_name("a\"b*c/d:e<f>g?h\\i|j"), "abcdefghij");
    EXPECT_EQ(clean_save_name("x.y\tz"), "x.y\tz");
    EXPECT_EQ(clean_save_name("*?|"), "");
}

// The two saves differ in the clock, so the 55 read back proves that the second replaced the
// first.
TEST(QuickSave, TwiceReplacesTheFileAndLoadsBack) {
    test::AppWorld world;
    auto app = world.make();
    app->game.game_id = 4242;
    quick_save(app->game, app->win, app->saves_folder());
    EXPECT_EQ(app->game.status, "Game saved");
    app->game.scene->tick.clock = 55.0F;
    quick_save(app->game, app->win, app->saves_folder());
    EXPECT_EQ(app->game.status, "Game saved");
    const auto path = world.data / "saves" / "quick.json";
    ASSERT_TRUE(std::filesystem::exists(path));
    // The clock and the game id are changed after saving so that the load has something to put
    // back. The selection is not restored but cleared, since it belonged to the game being
    // replaced.
    app->game.scene->tick.clock = 1.0F;
    app->game.game_id = 1;
    app->game.selected = ObjectId{3};
    quick_load(*app);
    EXPECT_EQ(app->game.status, "Game loaded");
    EXPECT_EQ(app->game.scene->tick.clock, 55.0F);
    EXPECT_EQ(app->game.game_id, 4242U);
    EXPECT_FALSE(app->game.selected);
}

// The message must hold a reason after its prefix, and the clock of 7 shows that the running scene
// was not touched by the failed load.
TEST(QuickSave, LoadWithoutAFileSaysWhyAndKeepsTheGame) {
    test::AppWorld world;
    auto app = world.make();
    app->game.scene->tick.clock = 7.0F;
    quick_load(*app);
    ASSERT_TRUE(app->game.status);
    EXPECT_TRUE(app->game.status->starts_with("Could not load: ")) << *app->game.status;
    EXPECT_GT(app->game.status->size(), std::string("Could not load: ").size());
    EXPECT_EQ(app->game.scene->tick.clock, 7.0F);
}

// The session's presence alone decides; this one is new and was never connected. The quick save
// and the file panel must both refuse, as they are separate ways to the same write.
TEST(QuickSave, AMultiplayerGameIsNeitherSavedNorLoaded) {
    test::AppWorld world;
    auto app = world.make();
    app->game.session = std::make_unique<NetSession>();
    quick_save(app->game, app->win, app->saves_folder());
    EXPECT_EQ(app->game.status, "Multiplayer games cannot be saved");
    EXPECT_FALSE(std::filesystem::exists(world.data / "saves" / "quick.json"));
    quick_load(*app);
    EXPECT_EQ(app->game.status, "Not in a multiplayer game");
    file_panel_action(app->front, app->game, app->win, app->game_data.get(), app->saves_folder(),
                      FileMode::Save, "slot");
    EXPECT_EQ(app->game.status, "Multiplayer games cannot be saved");
}

// Cleaning comes before the questions: "  a:b?c " becomes "abc", and "*?" becomes empty and so
// counts as no name.
TEST(FileTab, TheTypedNameIsCleanedAndAskedAbout) {
    test::AppWorld world;
    auto app = world.make();
    struct Row {
        const char* typed;
        ConfirmBox dialog;
    };
    // The question about overwriting is decided from this list and not from the disk: no abc.json
    // has been written yet.
    app->front.save_names = {"abc"};
    for (const Row row : {Row{"   ", ConfirmBox::NoName}, Row{"  a:b?c ", ConfirmBox::Overwrite},
                          Row{"*?", ConfirmBox::NoName}}) {
        // Reset for each row, so that a dialog left by the row before cannot pass for this one's.
        app->game.pending_confirm = ConfirmBox::None;
        file_panel_action(app->front, app->game, app->win, app->game_data.get(),
                          app->saves_folder(), FileMode::Save, row.typed);
        EXPECT_EQ(app->game.pending_confirm, row.dialog) << row.typed;
    }
    // The last row left the question about a missing name open, so it is answered before the next
    // save.
    answer_dialog(*app, true);
    app->game.pending_confirm = ConfirmBox::None;
    // With the list empty the same typed text is saved at once, under its cleaned name.
    app->front.save_names.clear();
    file_panel_action(app->front, app->game, app->win, app->game_data.get(), app->saves_folder(),
                      FileMode::Save, "  a:b?c ");
    EXPECT_EQ(app->game.pending_confirm, ConfirmBox::None);
    EXPECT_TRUE(std::filesystem::exists(world.data / "saves" / "abc.json"));
    EXPECT_EQ(app->game.status, "Game saved");
    // A name that could step out of the saves folder is refused, and says so.
    for (const char* typed : {"../up", "a..b", ".."}) {
        // The save above left its own message here; without the reset a refusal that said nothing
        // would go unnoticed until the prefix is compared.
        app->game.status.reset();
        file_panel_action(app->front, app->game, app->win, app->game_data.get(),
                          app->saves_folder(), FileMode::Save, typed);
        EXPECT_EQ(app->game.pending_confirm, ConfirmBox::None) << typed;
        ASSERT_TRUE(app->game.status) << typed;
        EXPECT_TRUE(app->game.status->starts_with("Could not save: ")) << *app->game.status;
    }
    // One entry means that abc.json is the only thing in the folder, so the refused names left
    // nothing behind in it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(world.data / "saves"),
                            std::filesystem::directory_iterator()),
              1);
}

// The steps build on one another: the two files made first are deleted, looked up and kept by the
// later parts, and the clock of 9 marks the running game to the end.
TEST(Dialog, NoChangesNothingAndLoadOrDeleteUseTheEntryChosenWhenAsked) {
    test::AppWorld world;
    auto app = world.make();
    // Calling save_game directly skips the panel's questions; it takes the name from save_name.
    app->front.save_name = "first";
    save_game(app->front, app->game, app->win, app->game_data.get(), app->saves_folder());
    app->front.save_name = "second";
    save_game(app->front, app->game, app->win, app->game_data.get(), app->saves_folder());
    const auto first = world.data / "saves" / "first.json";
    const auto second = world.data / "saves" / "second.json";
    // The panel looks entries up in this list, which the test fills itself so that it controls
    // their order.
    app->front.saved_games = {{.path = first, .mission = {}, .label = "first"},
                              {.path = second, .mission = {}, .label = "second"}};

    app->game.pending_confirm = ConfirmBox::Restart;
    // Set after both saves, so a clock that is still 9 later on shows that neither a restart nor a
    // load took place.
    app->game.scene->tick.clock = 9.0F;
    answer_dialog(*app, false);
    EXPECT_EQ(app->game.pending_confirm, ConfirmBox::None);
    // An answer of no is recorded as button 2.
    EXPECT_EQ(app->game.dialog_button, 2);
    EXPECT_EQ(app->game.scene->tick.clock, 9.0F);

    // A name that is not in the list, or could leave the folder, asks nothing.
    for (const char* name : {"third", "../first", "x/first"}) {
        file_panel_action(app->front, app->game, app->win, app->game_data.get(),
                          app->saves_folder(), FileMode::Delete, name);
        EXPECT_EQ(app->game.pending_confirm, ConfirmBox::None) << name;
    }
    // Index 1 is "second" in the list as it stands now.
    app->front.chosen_save = 1;
    file_panel_action(app->front, app->game, app->win, app->game_data.get(), app->saves_folder(),
                      FileMode::Delete, "second");
    ASSERT_EQ(app->game.pending_confirm, ConfirmBox::Delete);
    // The lists are read again while the question shows.
    app->front.saved_games = {{.path = second, .mission = {}, .label = "second"},
                              {.path = first, .mission = {}, .label = "first"}};
    // Index 1 now means "first". The answer must go by the entry fixed when the question was
    // asked, or the wrong file would be deleted.
    answer_dialog(*app, true);
    EXPECT_FALSE(std::filesystem::exists(second));
    EXPECT_TRUE(std::filesystem::exists(first));
    // The choice is dropped after the deletion, as its index no longer stands for the entry the
    // player picked.
    EXPECT_FALSE(app->front.chosen_save);

    // The choice is past the end of a list of one, and "second" is no longer listed. Nothing may
    // be asked, and a yes with no question open must do nothing.
    app->front.chosen_save = 5;
    app->front.saved_games = {{.path = first, .mission = {}, .label = "first"}};
    file_panel_action(app->front, app->game, app->win, app->game_data.get(), app->saves_folder(),
                      FileMode::Load, "second");
    EXPECT_EQ(app->game.pending_confirm, ConfirmBox::None);
    answer_dialog(*app, true);
    EXPECT_EQ(app->game.scene->tick.clock, 9.0F);

    // A file that does not read leaves the game as it was and says why; a
    // file that cannot be deleted says so too.
    const auto broken = world.data / "saves" / "broken.json";
    std::ofstream(broken) << "{ not a saved game";
    // This file is never created, so the list names something that is not on the disk and deleting
    // it fails.
    const auto gone = world.data / "saves" / "gone.json";
    app->front.saved_games = {{.path = broken, .mission = {}, .label = "broken"},
                              {.path = gone, .mission = {}, .label = "gone"}};
    // With no row chosen, the typed name alone has to find the entry.
    app->front.chosen_save.reset();
    file_panel_action(app->front, app->game, app->win, app->game_data.get(), app->saves_folder(),
                      FileMode::Load, "broken");
    answer_dialog(*app, true);
    ASSERT_TRUE(app->game.status);
    EXPECT_TRUE(app->game.status->starts_with("Could not load: ")) << *app->game.status;
    // The unreadable file must be turned down before any of the running scene is replaced.
    EXPECT_EQ(app->game.scene->tick.clock, 9.0F);
    file_panel_action(app->front, app->game, app->win, app->game_data.get(), app->saves_folder(),
                      FileMode::Delete, "gone");
    answer_dialog(*app, true);
    ASSERT_TRUE(app->game.status);
    EXPECT_TRUE(app->game.status->starts_with("Could not delete ")) << *app->game.status;

    // A yes to Quit only sets a flag, which the test can read afterwards.
    app->game.pending_confirm = ConfirmBox::Quit;
    app->win.snapshot_screen.reset();
    answer_dialog(*app, true);
    EXPECT_TRUE(app->win.quit_requested);
}

// The name comes from the file's name and the mission from its contents, so a file that cannot be
// read still has a name to show.
TEST(LoadPanelEntry, NamesTheFileAndItsMissionAndMarksWhatDoesNotRead) {
    test::AppWorld world;
    auto app = world.make();
    app->front.save_name = "slot one";
    save_game(app->front, app->game, app->win, app->game_data.get(), app->saves_folder());
    const auto entry = load_panel_entry(world.data / "saves" / "slot one.json");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->name, "slot one");
    EXPECT_EQ(entry->mission, "two_sides");
    EXPECT_EQ(entry->label(), "slot one");
    // This is well-formed JSON, so it is refused for its content and not for its syntax.
    std::ofstream(world.data / "saves" / "bad.json") << "{\"version\":7}";
    const auto bad = load_panel_entry(world.data / "saves" / "bad.json");
    // An unreadable file still gives an entry, with an empty mission and the reason in unreadable,
    // so it is shown in the list and does not vanish from it.
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->name, "bad");
    EXPECT_EQ(bad->mission, "");
    EXPECT_FALSE(bad->unreadable.empty());
    EXPECT_EQ(bad->label(), "bad (cannot be read: " + bad->unreadable + ")");
}

TEST(MissionSaveLabel, IsTheNameTheDateAndTheTitle) {
    // The time is written in UTC. The flag puts the month before the day, and a time before 1970
    // is shown as the start of 1970.
    EXPECT_EQ(report_date(1'709'629'620, false), "05/03/2024, 09:07");
    EXPECT_EQ(report_date(1'709'629'620, true), "03/05/2024, 09:07");
    EXPECT_EQ(report_date(-50, false), "01/01/1970, 00:00");

    test::TempDir dir;
    // The label drops "SAVE_" and the ending from this name. The mission inside counts from 0 and
    // the file's name from 1, so mission 2 belongs to 03.
    const auto path = dir / "SAVE_MISSION_03.RPM";
    const auto bytes = report_bytes(1, ReportBody{.mission = 2, .carry = std::nullopt});
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    // The file clock may count from another epoch than the system clock, so the time is converted
    // before it is set. The label's date is the file's last write time, which is why the test has
    // to fix it.
    const auto when = std::chrono::file_clock::from_sys(
        std::chrono::sys_seconds{std::chrono::seconds{1'709'629'620}});
    std::filesystem::last_write_time(path, when);
    // Mission 2 finds its title under the key 107, not under its own number.
    const auto label = mission_save_label(path, false, {{107, "The Strait"}});
    ASSERT_TRUE(label);
    EXPECT_EQ(label->label, "MISSION_03  [05/03/2024, 09:07, The Strait]");
    EXPECT_EQ(label->mission, 2U);
    // Neither the short name nor the content is that of a report, and the result is no label at
    // all.
    std::ofstream(dir / "SAVE") << "no report";
    EXPECT_FALSE(mission_save_label(dir / "SAVE", false, {}));
}

// A separate JSON reader checks the file, so a mistake shared by the game's own writer and reader
// would not go unseen.
TEST(CampaignReport, PythonReadsTheHeaderAndTheCompactBody) {
    SALTMARCH_NEED_ORACLE(std::filesystem::exists("/usr/bin/python3"), "python3");
    test::AppWorld world;
    auto app = world.make("miss004", false);
    // miss004 is campaign number 4: without a carry nothing is written.
    save_mission_report(app->game, app->win, app->saves_folder());
    EXPECT_FALSE(std::filesystem::exists(world.data / "saves" / "MISSIONS"));

    // Only the mission's name is changed in a copy of the scene, so no data for miss000 is needed.
    // Number 0 is the campaign's start and is written without a carry, unlike number 4 above.
    auto scene = *app->game.scene;
    scene.mission.mission = "miss000";
    *app->game.scene = scene;
    app->game.difficulty = Difficulty::Hard;
    save_mission_report(app->game, app->win, app->saves_folder());
    const auto path = world.data / "saves" / "MISSIONS" / "SAVE_MISSION_01.RPM";
    ASSERT_TRUE(std::filesystem::exists(path));
    // Python prints three lines: the first four bytes in hex, the keys in their order with the two
    // values, and whether encoding the data again without spaces gives the same text. The last
    // holds only if the body is compact, as Python keeps the order of the keys.
    const std::string read = test::tool_output(fmt::format(
        "/usr/bin/python3 -c \"import json,sys; b=open(sys.argv[1],'rb').read(); "
        "print(b[:4].hex(' ')); d=json.loads(b[4:]); print(list(d), d['mission'], d['carry']); "
        "print(b[4:].decode() == json.dumps(d, separators=(',', ':')))\" '{}'",
        path.string()));
    EXPECT_EQ(read, "52 50 02 00\n['mission', 'carry'] 0 None\nTrue\n");

    // With a carry present a later mission is written too. Number 6 goes to the file 07, while the
    // body keeps the 6.
    app->game.campaign_carry = std::make_unique<Carry>();
    app->game.campaign_carry->score = 77;
    scene.mission.mission = "miss006";
    *app->game.scene = scene;
    save_mission_report(app->game, app->win, app->saves_folder());
    const auto later = world.data / "saves" / "MISSIONS" / "SAVE_MISSION_07.RPM";
    const std::string carried = test::tool_output(fmt::format(
        "/usr/bin/python3 -c \"import json,sys; d=json.loads(open(sys.argv[1],'rb').read()[4:]); "
        "print(d['mission'], d['carry']['score'])\" '{}'",
        later.string()));
    EXPECT_EQ(carried, "6 77\n");
}

// The two cases fail at different points: in the first the folder cannot be made, in the second
// the folder is there but the finished report cannot take its name.
TEST(CampaignReport, AFailedWriteNamesTheReportAndLeavesNoTemporaryFile) {
    struct Case {
        const char* what;
        // Makes the reports' folder or the report unwritable.
        std::function<void(const std::filesystem::path& folder)> block;
    };
    const Case cases[] = {
        {"the folder's name taken by a file",
         [](const std::filesystem::path& folder) { std::ofstream(folder) << "not a folder"; }},
        {"the report's name taken by a folder",
         [](const std::filesystem::path& folder) {
             // The folder inside keeps the blocking one from being empty, so it could not be
             // cleared away by a plain remove.
             std::filesystem::create_directories(folder / "SAVE_MISSION_01.RPM" / "inside");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::AppWorld world;
        auto app = world.make("miss004", false);
        auto scene = *app->game.scene;
        scene.mission.mission = "miss000";
        *app->game.scene = scene;
        const auto folder = world.data / "saves" / "MISSIONS";
        // Only the parent is made here; what stands at MISSIONS itself is up to the case.
        std::filesystem::create_directories(folder.parent_path());
        c.block(folder);
        save_mission_report(app->game, app->win, app->saves_folder());
        ASSERT_TRUE(app->game.status);
        // The message names the report in both cases, even where its folder is the obstacle, and a
        // reason must follow the colon.
        const std::string named =
            "Could not write " + (folder / "SAVE_MISSION_01.RPM").string() + ": ";
        EXPECT_EQ(app->game.status->substr(0, named.size()), named);
        EXPECT_GT(app->game.status->size(), named.size());
        // The report is written under this temporary name first, and a failure must not leave it
        // lying beside the saves.
        EXPECT_FALSE(std::filesystem::exists(folder / "SAVE_MISSION_01.RPM.tmp"));
    }
}

// Permits are bits of a 128-bit number, and a mission may add its own to those carried over. The
// carried score ends up in the side's earlier total.
TEST(CampaignCarry, AddsTheMissionsOwnPermitsToTheCarriedOnes) {
    test::AppWorld world;
    auto app = world.make("miss004", false);
    Carry carry;
    // The one has to be 128 bits wide before the shift; shifting a plain int by 100 is undefined.
    // Bit 100 is not among the mission's own bits below, so both sources can be told apart.
    carry.permits = uint128{1} << 100;
    carry.score = 12;
    Scene scene = *app->game.scene;
    apply_carry(scene, carry);
    uint128 expected = carry.permits;
    // These nine are the bits that miss004 adds by itself.
    for (const int bit : {27, 29, 32, 35, 51, 52, 59, 64, 74})
        expected |= uint128{1} << bit;
    EXPECT_TRUE(scene.mission.permits == expected);
    EXPECT_EQ(scene.sides.stats.earlier, 12U);
    // miss012 adds none. The same scene is used again, so equality with the carry also shows that
    // the permits are set afresh and the nine bits from miss004 do not linger.
    scene.mission.mission = "miss012";
    apply_carry(scene, carry);
    EXPECT_TRUE(scene.mission.permits == carry.permits);
}

// The game starts on the first mission, so one step back wraps to the last and one step on from
// there returns to index 0.
TEST(GameStart, SteppingWrapsAndAMissingMissionKeepsTheGame) {
    test::AppWorld world;
    auto app = world.make(world.missions().front(), false);
    ASSERT_TRUE(start_mission_at(*app, -1));
    EXPECT_EQ(app->front.mission_pick, app->front.missions.size() - 1);
    EXPECT_TRUE(app->game.awaiting_begin);
    ASSERT_TRUE(start_mission_at(*app, 1));
    EXPECT_EQ(app->front.mission_pick, 0U);
    const std::string running = app->game.scene->mission.mission;
    // The next step would go to index 1, whose file is removed here, so the load fails after a
    // valid pick. The running scene must then stay, and the reason goes to the error stream.
    std::filesystem::remove(world.data / (app->front.missions[1] + ".dkx"));
    EXPECT_FALSE(start_mission_at(*app, 1));
    EXPECT_EQ(app->game.scene->mission.mission, running);
    EXPECT_TRUE(world.errors.str().find("failed to load " + app->front.missions[1] + ": ") !=
                std::string::npos)
        << world.errors.str();
}

// The outcome time and the selection belong to the game before; if they were kept, the new mission
// would start with an outcome already seen and an object of the old scene selected.
TEST(GameStart, AMenuStartShowsTheBriefingAndClearsTheOutcomeSeen) {
    test::AppWorld world;
    auto app = world.make("two_sides", true);
    app->game.outcome_seen_at = 4.0F;
    app->game.selected = ObjectId{2};
    start_mission(*app, world.index_of("miss004"), std::nullopt);
    EXPECT_EQ(app->front.screen.screen, MenuScreen::Briefing);
    EXPECT_EQ(app->game.scene->mission.mission, "miss004");
    // After the briefing the game waits under the begin overlay.
    EXPECT_TRUE(app->game.awaiting_begin);
    EXPECT_FALSE(app->game.outcome_seen_at);
    EXPECT_FALSE(app->game.selected);
    EXPECT_EQ(app->game.campaign_mask, 1U);
    EXPECT_EQ(campaign_number(app->game), 4U);
}

// The setup lists one seat, so seat 3 does not exist. Seat and difficulty come from a peer as
// plain 64-bit numbers and must be checked before they are used as an index or a Difficulty.
TEST(GameStart, APeersSetupWithASeatOrDifficultyOutOfRangeIsRefused) {
    test::AppWorld world;
    auto app = world.make();
    const auto session = [](std::uint64_t seat, std::uint64_t difficulty) {
        NetSession s;
        s.setup.mission = "two_sides";
        s.setup.seats = {{1, 0}};
        s.setup.difficulty = difficulty;
        s.seat = seat;
        return s;
    };
    // Each call has one value out of range, so one check cannot cover for the other.
    EXPECT_FALSE(start_network_game(*app, session(3, 1)));
    EXPECT_FALSE(start_network_game(*app, session(0, 9)));
    // A refused setup must not leave its session in the game, since a session alone is enough to
    // block saving and loading.
    EXPECT_FALSE(app->game.session);
}

} // namespace
} // namespace saltmarch
