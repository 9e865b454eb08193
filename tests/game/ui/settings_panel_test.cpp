// What a press on the settings panel does to the application's fields, seen
// through a table of operations that records every call.

#include "game/ui/settings_panel.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace saltmarch {
namespace {

struct Recorder {
    std::vector<std::string> calls;
    std::vector<std::string> saves{"alpha", "beta", "gamma"};
    PanelActions actions() {
        return PanelActions{
            .refresh_lists =
                [this] {
                    calls.push_back("refresh");
                    return saves;
                },
            .file_action =
                [this](std::uint8_t mode) { calls.push_back("file " + std::to_string(mode)); },
            .set_status =
                [this](std::string_view text) { calls.push_back("status " + std::string{text}); },
            .save_panel_settings = [this](const PanelSettings&) { calls.push_back("save"); },
            .save_modern_mouse =
                [this](bool on) { calls.push_back(on ? "mouse on" : "mouse off"); },
            .apply_volumes = [this](const PanelSettings&) { calls.push_back("volumes"); },
            .restart_music = [this] { calls.push_back("music"); },
        };
    }
};

PanelFields with_saves(std::size_t n) {
    PanelFields f;
    for (std::size_t i = 0; i < n; ++i)
        f.save_names.push_back("save " + std::to_string(i));
    return f;
}

TEST(SettingsPress, EachKindChangesItsFieldsAndCallsItsActions) {
    struct Row {
        const char* label;
        PanelHit hit;
        std::vector<std::string> calls;
        std::function<void(const PanelFields&)> check;
    };
    const std::vector<Row> rows{
        {"tab",
         TabHit{3},
         {"refresh"},
         [](const PanelFields& f) { EXPECT_EQ(f.panel_tab, PanelTab::Sound); }},
        {"mode", ChooserHit{2}, {}, [](const PanelFields& f) { EXPECT_EQ(f.file_mode, 2); }},
        {"row",
         SavedGameHit{1},
         {},
         [](const PanelFields& f) {
             EXPECT_EQ(f.chosen_save, 1U);
             EXPECT_EQ(f.save_name, "save 1");
         }},
        {"row past the end",
         SavedGameHit{40},
         {},
         [](const PanelFields& f) { EXPECT_FALSE(f.chosen_save); }},
        {"arrow up at the top",
         ScrollArrowHit{-1},
         {},
         [](const PanelFields& f) { EXPECT_EQ(f.save_scroll, 0U); }},
        {"arrow down",
         ScrollArrowHit{1},
         {},
         [](const PanelFields& f) { EXPECT_EQ(f.save_scroll, 1U); }},
        {"track",
         ScrollTrackHit{4},
         {},
         [](const PanelFields& f) { EXPECT_EQ(f.save_scroll, 4U); }},
        {"action", FileActionHit{}, {"file 0"}, [](const PanelFields&) {}},
        {"restart",
         RestartHit{},
         {},
         [](const PanelFields& f) { EXPECT_EQ(f.pending_confirm, 2); }},
        {"main menu",
         MainMenuHit{},
         {},
         [](const PanelFields& f) { EXPECT_EQ(f.pending_confirm, 1); }},
        {"quit", QuitHit{}, {}, [](const PanelFields& f) { EXPECT_EQ(f.pending_confirm, 0); }},
        {"slider",
         SliderHit{1, 9},
         {"save", "volumes"},
         [](const PanelFields& f) {
             EXPECT_EQ(f.active_slider, 1);
             EXPECT_EQ(f.panels.mouse_scroll, 29U);
         }},
        {"check box",
         CheckBoxHit{4},
         {"save", "volumes"},
         [](const PanelFields& f) { EXPECT_FALSE(f.panels.lighting); }},
        {"sound box",
         CheckBoxHit{9},
         {"save", "volumes"},
         [](const PanelFields& f) { EXPECT_FALSE(f.panels.ambient_sounds); }},
        {"modern mouse",
         CheckBoxHit{6},
         {"mouse on", "status Modern mouse: right click gives orders"},
         [](const PanelFields& f) { EXPECT_TRUE(f.modern_mouse); }},
        {"bar left",
         ChoiceHit{true},
         {"save", "volumes"},
         [](const PanelFields& f) { EXPECT_TRUE(f.panels.bar_left); }},
        {"same music",
         MusicHit{Music::Cd},
         {},
         [](const PanelFields& f) { EXPECT_EQ(f.panels.music, Music::Cd); }},
        {"other music",
         MusicHit{Music::Midi},
         {"save", "volumes", "music"},
         [](const PanelFields& f) { EXPECT_EQ(f.panels.music, Music::Midi); }},
        {"help up at 0",
         HelpLeftHit{},
         {},
         [](const PanelFields& f) { EXPECT_EQ(f.help_scroll, 0U); }},
        {"help down",
         HelpRightHit{},
         {},
         [](const PanelFields& f) { EXPECT_EQ(f.help_scroll, 1U); }},
        {"help mode",
         HelpBottomHit{true},
         {},
         [](const PanelFields& f) {
             EXPECT_EQ(f.help_mode, 1);
             EXPECT_EQ(f.help_page, 0U);
         }},
        {"link",
         HelpLinkHit{3},
         {},
         [](const PanelFields& f) {
             EXPECT_EQ(f.help_mode, 1);
             EXPECT_EQ(f.help_page, 3U);
         }},
        {"nothing", NoBarHit{}, {}, [](const PanelFields&) {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        Recorder recorder;
        PanelFields fields = with_saves(17);
        recorder.saves = fields.save_names;
        press_settings_panel(fields, row.hit,
                             HelpCounts{.pages = 5, .lines = 30, .lines_per_page = 22},
                             recorder.actions());
        EXPECT_EQ(fields.panel_pressed, row.hit);
        EXPECT_EQ(recorder.calls, row.calls);
        row.check(fields);
    }
}

TEST(SettingsPress, SixteenSavesDoNotScrollSeventeenScrollByOne) {
    Recorder recorder;
    PanelFields sixteen = with_saves(16);
    press_settings_panel(sixteen, ScrollArrowHit{1}, {}, recorder.actions());
    EXPECT_EQ(sixteen.save_scroll, 0U);
    PanelFields seventeen = with_saves(17);
    for (int i = 0; i < 3; ++i)
        press_settings_panel(seventeen, ScrollArrowHit{1}, {}, recorder.actions());
    EXPECT_EQ(seventeen.save_scroll, 1U);
    press_settings_panel(seventeen, ScrollArrowHit{-1}, {}, recorder.actions());
    press_settings_panel(seventeen, ScrollArrowHit{-1}, {}, recorder.actions());
    EXPECT_EQ(seventeen.save_scroll, 0U);
}

TEST(SettingsPress, ReReadingTheListsKeepsTheChosenSaveByName) {
    Recorder recorder;
    PanelFields fields = with_saves(0);
    fields.save_names = {"alpha", "beta", "gamma"};
    fields.chosen_save = 1;
    recorder.saves = {"aardvark", "alpha", "beta"};
    press_settings_panel(fields, TabHit{1}, {}, recorder.actions());
    EXPECT_EQ(fields.chosen_save, 2U);
    recorder.saves = {"delta"};
    press_settings_panel(fields, TabHit{1}, {}, recorder.actions());
    EXPECT_FALSE(fields.chosen_save);
}

TEST(SettingsPress, HelpPagesAndTaskLinesStopAtTheirEnds) {
    Recorder recorder;
    PanelFields fields;
    fields.help_mode = 1;
    const HelpCounts counts{.pages = 2, .lines = 10, .lines_per_page = 22};
    for (int i = 0; i < 4; ++i)
        press_settings_panel(fields, HelpRightHit{}, counts, recorder.actions());
    EXPECT_EQ(fields.help_page, 1U);
    press_settings_panel(fields, HelpRightHit{}, HelpCounts{}, recorder.actions());
    EXPECT_EQ(fields.help_page, 0U);
    fields.help_mode = 0;
    press_settings_panel(fields, HelpRightHit{}, counts, recorder.actions());
    EXPECT_EQ(fields.help_scroll, 0U);
}

TEST(SettingsDrag, WritesOnlyWhenTheSettingChanges) {
    Recorder recorder;
    PanelFields fields;
    press_settings_panel(fields, SliderHit{5, 100}, {}, recorder.actions());
    recorder.calls.clear();
    drag_settings_slider(fields, 100, recorder.actions());
    EXPECT_TRUE(recorder.calls.empty());
    drag_settings_slider(fields, 200, recorder.actions());
    EXPECT_EQ(fields.panels.music_volume, 200);
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"save", "volumes"}));
    fields.active_slider = 255;
    drag_settings_slider(fields, 300, recorder.actions());
    EXPECT_EQ(fields.panels.music_volume, 200);
}

} // namespace
} // namespace saltmarch
