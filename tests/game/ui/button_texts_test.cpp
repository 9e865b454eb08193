// The command buttons' faces, captions, names and tooltips.

#include "game/ui/button_texts.hpp"

#include <gtest/gtest.h>

#include <set>

namespace saltmarch {
namespace {

// Walks through every known id. The four faceless ids still have a caption and a name, so a
// missing picture does not mean an unknown button.
TEST(ButtonTexts, EveryIdHasTextsInTheTablesRange) {
    const std::set<std::uint8_t> faceless = {19, 100, 119, 127};
    for (unsigned id = 1; id <= 128; ++id) {
        // The loop counts in unsigned so that a failure prints the id as a number; a std::uint8_t
        // would be streamed as a character.
        const auto code = static_cast<std::uint8_t>(id);
        const std::uint32_t caption = button_text_id(code);
        EXPECT_TRUE(caption >= 417 && caption <= 526) << id;
        const auto face = button_image_name(code, 1);
        EXPECT_EQ(face.has_value(), !faceless.contains(code)) << id;
        if (face) {
            EXPECT_TRUE(face->starts_with("CBUT_")) << id;
        }
        EXPECT_FALSE(button_name(code).empty()) << id;
        // With an empty string table and no costs or shortcut, just the leading "&1" mark is left.
        const std::string tooltip = button_tooltip(code, false, 0, 0, "", ExeStrings{});
        EXPECT_EQ(tooltip, "&1") << id;
    }
}

// Takes the ids on either side of the known range and the largest possible one. They fall back to
// text 40 and the name "Command". Their tooltip is the bare text, without the "&1" mark, and
// ignores the costs and the shortcut passed in; if the table lacks text 40, it is empty.
TEST(ButtonTexts, UnknownIds) {
    const ExeStrings texts = {{40, "Nothing"}, {149, "Stop"}};
    for (const std::uint8_t id : {std::uint8_t{0}, std::uint8_t{129}, std::uint8_t{255}}) {
        EXPECT_EQ(button_image_name(id, 1), std::nullopt) << int{id};
        EXPECT_EQ(button_text_id(id), 40u) << int{id};
        EXPECT_EQ(button_name(id), "Command") << int{id};
        EXPECT_EQ(button_tooltip(id, false, 400, 100, " F1", texts), "Nothing") << int{id};
    }
    EXPECT_EQ(button_tooltip(0, false, 0, 0, "", ExeStrings{}), "");
}

TEST(ButtonTexts, Faces) {
    // An empty face means that the button has no picture.
    struct Case {
        std::uint8_t id;
        std::uint8_t nation;
        std::optional<std::string> face;
    };
    // Some faces ignore the nation and others depend on it, with no single rule for the grouping:
    // for id 22 nation 4 shares the face of nation 1, but for id 99 it shares that of nation 3.
    // Keep both when changing the choice of nation.
    const std::vector<Case> cases = {
        {1, 1, "CBUT_STOP"},       {12, 1, "CBUT_FISH"},      {13, 3, "CBUT_FISH"},
        {17, 1, "CBUT_REPGRND"},   {20, 1, "CBUT_REPGRND"},   {22, 1, "CBUT_BLD1TOWN"},
        {22, 3, "CBUT_BLD3TOWN"},  {22, 4, "CBUT_BLD1TOWN"},  {22, 0, "CBUT_BLD1TOWN"},
        {41, 3, "CBUT_BLD3SPEC1"}, {43, 3, "CBUT_BLD3SPEC1"}, {44, 1, "CBUT_BLD1SPEC2"},
        {48, 3, "CBUT_BLDTRANS"},  {53, 1, "CBUT_BLDONAGR"},  {54, 1, "CBUT_UPARMORM"},
        {74, 1, "CBUT_UPARMORM"},  {57, 1, "CBUT_UPRAMS"},    {78, 3, "CBUT_UPRAMS"},
        {60, 1, "CBUT_UPARMING"},  {61, 1, "CBUT_UPARMING"},  {79, 1, "CBUT_MOVE"},
        {86, 1, "CBUT_WIND"},      {95, 3, "CBUT_WIND"},      {99, 1, "CBUT_MONSTER1"},
        {99, 3, "CBUT_MONSTER3"},  {99, 4, "CBUT_MONSTER3"},  {99, 2, "CBUT_MONSTER2"},
        {125, 3, "CBUT_BLD3ARGO"}, {128, 1, "CBUT_SELLTOWN"}, {19, 1, std::nullopt},
        {100, 3, std::nullopt},    {127, 1, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(button_image_name(c.id, c.nation), c.face) << int{c.id} << " " << int{c.nation};
}

// Captions cannot be worked out by adding an offset to the id: 1 and 2 share 417, and the pairs 35
// and 36, 46 and 47, 63 and 64 run backwards. Ids 1 and 128 hold the two ends of the range, 417
// and 526.
TEST(ButtonTexts, Captions) {
    const std::vector<std::pair<std::uint8_t, std::uint32_t>> cases = {
        {1, 417},  {2, 417},  {6, 432},  {19, 431},  {22, 434},  {25, 435},  {35, 446}, {36, 445},
        {44, 507}, {45, 451}, {46, 453}, {47, 452},  {59, 466},  {62, 468},  {63, 470}, {64, 469},
        {85, 500}, {86, 485}, {87, 486}, {107, 514}, {122, 427}, {128, 526},
    };
    for (const auto& [id, caption] : cases)
        EXPECT_EQ(button_text_id(id), caption) << int{id};
}

// "Command" is also the name of several known ids, among them 18 and 128, so it cannot be used to
// tell that an id is unknown. Id 128 has its own face and caption all the same.
TEST(ButtonTexts, Names) {
    const std::vector<std::pair<std::uint8_t, std::string>> cases = {
        {1, "Stop"},
        {2, "Break off"},
        {6, "Repair"},
        {17, "Repair"},
        {18, "Command"},
        {19, "Command"},
        {20, "Command"},
        {22, "Build Settlement"},
        {25, "Build Big Fortress"},
        {26, "Build Port"},
        {32, "Build Temple of War"},
        {33, "Build Boat"},
        {35, "Build Men Killer"},
        {36, "Build Ship Killer"},
        {39, "Build Bomber"},
        {40, "Build Royal Ship"},
        {44, "Build Ship of the Dead"},
        {45, "Train bowmen"},
        {47, "Train swordsmen"},
        {48, "Build a TRANS"},
        {53, "Build a onager"},
        {54, "Fit armour, level 1"},
        {55, "Fit armour, level 2"},
        {56, "Fit a ram, level 1"},
        {57, "Fit a ram, level 2"},
        {58, "Upgrade to town"},
        {60, "Study arming"},
        {61, "Weapon research"},
        {62, "Improve the marines' rate of fire"},
        {63, "Improve the marines' strength"},
        {67, "Improve the medium weapons' range"},
        {69, "Improve the strong weapons' strength"},
        {73, "Improve regular armour"},
        {75, "Improve golden armour"},
        {77, "Improve silver rams"},
        {79, "Study better rigging"},
        {80, "Study Greek fire ships"},
        {82, "Study fire rammers"},
        {83, "Study ships of the dead"},
        {87, "Back"},
        {88, "Wind to the east"},
        {91, "Wind to the north-west"},
        {95, "Wind to the south-east"},
        {96, "Waterspout"},
        {100, "Command"},
        {107, "Head of Gorgon"},
        {115, "Fire on aggressor"},
        {119, "Command"},
        {125, "Build the Argo"},
        {126, "Command"},
        {127, "Command"},
        {128, "Command"},
    };
    for (const auto& [id, name] : cases)
        EXPECT_EQ(button_name(id), name) << int{id};
}

TEST(ButtonTexts, ResearchLabels) {
    // The level is stored twice, in the upgrade kind and in the button itself, and the helper
    // keeps the two equal.
    const auto special = [](std::uint8_t level) {
        return std::optional<ResearchButton>{ResearchButton{{UpgradeKind::Special{level}}, level}};
    };
    EXPECT_EQ(research_label_study(special(3), "x"), "Study ships of the dead");
    // Level 7 reads the same as level 3: a special level above the named ones takes the last
    // label.
    EXPECT_EQ(research_label_study(special(7), "x"), "Study ships of the dead");
    EXPECT_EQ(research_label_study(special(2), "x"), "Study fire rammers");
    // The second argument is used only when there is no research button; with one present, the "x"
    // and "" passed in the other calls do not show up.
    EXPECT_EQ(research_label_improve(std::nullopt, "Research"), "Research");
    EXPECT_EQ(research_label_improve_the(std::nullopt, "Fallback"), "Fallback");
    const std::optional<ResearchButton> speed{ResearchButton{{UpgradeKind::Speed{}}, 0}};
    EXPECT_EQ(research_label_improve(speed, ""), "Improve rigging");
    const std::optional<ResearchButton> arms{ResearchButton{{UpgradeKind::Arms{5}}, 5}};
    // The same wording as button_name gives for id 69, so the two must be changed together.
    EXPECT_EQ(research_label_improve_the(arms, ""), "Improve the strong weapons' strength");
}

// A tooltip is built in order from the "&1" mark, the title, the costs and the shortcut. Id 33
// with 400 amber, 100 fish and " (B)" gives "&1A boat. Amber-400, Fish-100 (B)". A cost of zero is
// left out, and without amber the fish follows the title after a comma instead of a full stop.
TEST(ButtonTexts, Tooltips) {
    const ExeStrings texts = {
        {89, "Amber"},     {90, "Fish"},  {162, "Build structures"}, {164, "Close"},
        {169, "Fortress"}, {223, "Wind"}, {177, "A boat"},
    };
    struct Case {
        std::uint8_t id;
        bool cancel;
        std::uint32_t amber;
        std::uint32_t fish;
        std::string shortcut;
        std::string tooltip;
    };
    // The shortcut is appended exactly as given, so any space before it must come from the caller:
    // "Escape" yields "&1CloseEscape". For id 16 the cancel flag swaps the title from text 162 to
    // 164.
    const std::vector<Case> cases = {
        {33, false, 400, 100, " (B)", "&1A boat. Amber-400, Fish-100 (B)"},
        {33, false, 400, 0, "", "&1A boat. Amber-400"},
        {33, false, 0, 100, "", "&1A boat, Fish-100"},
        {16, true, 0, 0, "Escape", "&1CloseEscape"},
        {16, false, 0, 0, "", "&1Build structures"},
        {24, false, 600, 0, "", "&1Fortress. Amber-600"},
        {87, false, 0, 0, "", "&1Wind"},
        {92, false, 400, 100, "", "&1Wind. Amber-400, Fish-100"},
        // A title the table lacks is an empty text, still marked.
        {1, false, 0, 0, "Ctrl-1", "&1Ctrl-1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(button_tooltip(c.id, c.cancel, c.amber, c.fish, c.shortcut, texts), c.tooltip)
            << int{c.id};
}

} // namespace
} // namespace saltmarch
