// The main-menu actions' decisions from names and numbers.

#include "game/app/rules/menu_rules.hpp"

#include <gtest/gtest.h>

#include <string>

namespace saltmarch {
namespace {

// The test is on the leading bytes alone and is case sensitive. "missile" counts as Campaign
// although no number follows, so a Campaign category does not promise that a campaign number can
// be read. "mis" is one byte short of the prefix and "Battle01" has the wrong case, so both give
// no category.
TEST(MenuRules, CategoriesByTheNamesFirstBytes) {
    const struct {
        const char* name;
        std::optional<MissionCategory> category;
    } cases[] = {
        {"miss004", MissionCategory::Campaign},
        {"missile", MissionCategory::Campaign},
        {"single1", MissionCategory::Scenario},
        {"battle01", MissionCategory::Battle},
        {"Battle01", std::nullopt},
        {"two_sides", std::nullopt},
        {"mis", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mission_category(c.name), c.category) << c.name;
}

// The last two digits are the number and the digit before them is the chapter: "miss213" is number
// 13 of chapter 2.
TEST(MenuRules, CampaignNumbersAndChapters) {
    EXPECT_EQ(menu_campaign_number("miss004"), 4);
    EXPECT_EQ(menu_campaign_chapter("miss004"), 0);
    EXPECT_EQ(menu_campaign_number("miss213"), 13);
    EXPECT_EQ(menu_campaign_chapter("miss213"), 2);
    // Both functions want exactly "miss" and three digits. A digit too few or too many, a letter
    // among the digits or another prefix gives nullopt from both, so a caller never gets a chapter
    // without a number.
    for (const char* name : {"miss04", "miss0040", "missabc", "mist004", "miss0x4"}) {
        EXPECT_EQ(menu_campaign_number(name), std::nullopt) << name;
        EXPECT_EQ(menu_campaign_chapter(name), std::nullopt) << name;
    }
}

// Only the two-digit number is raised and the chapter digit stays: 109 is chapter 1, number 9, and
// becomes 110. The zeros are kept, so the result is again a name that reads as a campaign mission.
TEST(MenuRules, TheCampaignGoesOnUpToNumberThirteen) {
    EXPECT_EQ(next_campaign_name("miss004"), "miss005");
    EXPECT_EQ(next_campaign_name("miss109"), "miss110");
    EXPECT_EQ(next_campaign_name("miss012"), "miss013");
    // After number 13 no next mission is looked up.
    EXPECT_EQ(next_campaign_name("miss013"), std::nullopt);
    EXPECT_EQ(next_campaign_name("battle01"), std::nullopt);
}

// The chapter comes from the argument and the two digits from the mission's name, so chapter 2
// with "miss210" gives MIS210.AVI.
TEST(MenuRules, FilmNames) {
    EXPECT_EQ(campaign_film(0, "miss005"), "MIS005.AVI");
    EXPECT_EQ(campaign_film(2, "miss210"), "MIS210.AVI");
    // A number that does not read counts as 0.
    EXPECT_EQ(campaign_film(1, "miss1"), "MIS100.AVI");
    EXPECT_EQ(campaign_film(1, "miss1x2"), "MIS100.AVI");
    EXPECT_EQ(outro_film(0), "OUTRO0.AVI");
    EXPECT_EQ(outro_film(3), "OUTRO3.AVI");
    EXPECT_EQ(opening_film, "mis000.avi");
    // The number is padded to three digits, which puts it in chapter 0: 12 becomes "miss012".
    EXPECT_EQ(start_report_mission(0), "miss000");
    EXPECT_EQ(start_report_mission(12), "miss012");
}

// Going down stops at two players and going up stops at the limit given.
TEST(MenuRules, PlayerCounts) {
    EXPECT_EQ(fewer_players(3), 2u);
    EXPECT_EQ(fewer_players(2), 2u);
    EXPECT_EQ(more_players(2, most_players), 3u);
    EXPECT_EQ(more_players(8, most_players), 8u);
    // A chosen map of four seats lowers six players to four.
    EXPECT_EQ(more_players(6, 4), 4u);
    // A count already at the largest value must stay there; adding one before comparing with the
    // limit would wrap to 0.
    EXPECT_EQ(more_players(UINT64_MAX, UINT64_MAX), UINT64_MAX);
}

// Which change resets the scroll depends on the screen. A new screen resets it; on the same
// screen, 2 looks at the selection, 4 at the flag but not the selection, and 7 at whether there is
// a selection but not at the flag. The rows for 0, 5, 8 and 255 stay as they are whatever differs.
// No selection and selection 0 are different states, as the row for screen 2 shows.
TEST(MenuRules, ScrollResets) {
    const auto S = [](int screen, std::uint8_t flag, std::optional<std::uint64_t> selection) {
        return ScreenState{
            .screen = static_cast<MenuScreen>(screen), .flag = flag, .selection = selection};
    };
    const struct {
        ScreenState before, after;
        bool resets;
    } cases[] = {
        {S(0, 0, std::nullopt), S(1, 1, std::nullopt), true},
        {S(3, 0, std::nullopt), S(255, 0, std::nullopt), true},
        {S(1, 1, 2), S(1, 1, 2), false},
        {S(1, 1, 2), S(1, 0, 2), true},
        {S(2, 0, std::nullopt), S(2, 0, 0), true},
        {S(2, 0, 1), S(2, 0, 3), true},
        {S(4, 0, std::nullopt), S(4, 1, std::nullopt), true},
        {S(4, 0, 1), S(4, 0, 2), false},
        {S(7, 0, 1), S(7, 3, 1), false},
        {S(7, 0, 1), S(7, 0, std::nullopt), true},
        {S(0, 0, 1), S(0, 2, 4), false},
        {S(8, 0, std::nullopt), S(8, 1, 2), false},
        {S(255, 0, std::nullopt), S(255, 0, 1), false},
        {S(5, 0, std::nullopt), S(5, 1, std::nullopt), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(scroll_resets(c.before, c.after), c.resets)
            << int(c.before.screen) << " -> " << int(c.after.screen);
}

// Trimming has to work on whole characters: the no-break space is two bytes in UTF-8 and the
// ideographic space three.
TEST(MenuRules, TheAddressIsTrimmedOfUnicodeWhiteSpace) {
    EXPECT_EQ(trim_white_space(" 10.0.0.5 "), "10.0.0.5");
    EXPECT_EQ(trim_white_space("\t127.0.0.1:18000\n"), "127.0.0.1:18000");
    // No-break space and ideographic space on either side.
    EXPECT_EQ(trim_white_space("\xc2\xa0host\xe3\x80\x80"), "host");
    EXPECT_EQ(trim_white_space("   "), "");
    EXPECT_EQ(trim_white_space(""), "");
    // Inside, and a broken sequence at the end, stay.
    EXPECT_EQ(trim_white_space(" a b "), "a b");
    // The byte C2 also begins a no-break space, so a trim that looked at single bytes would
    // wrongly eat it here.
    EXPECT_EQ(trim_white_space("host\xc2"), "host\xc2");
}

// Each typed piece is offered by itself and appended only when taken, so the address so far is
// what the length limit is measured on. An empty piece is refused as well.
TEST(MenuRules, TheAddressTakesHostCharactersOnly) {
    std::string address;
    for (const char* typed : {"1", "2", "7", ".", "0", ".", "0", ".", "1", ":", "1", "7"})
        if (address_takes(address, typed)) address += typed;
    EXPECT_EQ(address, "127.0.0.1:17");
    for (const char* refused : {" ", "/", "", "a b", "\xc3\xa9"})
        EXPECT_FALSE(address_takes("host", refused)) << refused;
    EXPECT_TRUE(address_takes("my-host.Example", "Z"));
    // The limit is 60 characters: 59 take one more, 60 take none.
    EXPECT_TRUE(address_takes(std::string(59, 'a'), "b"));
    EXPECT_FALSE(address_takes(std::string(60, 'a'), "b"));
}

} // namespace
} // namespace saltmarch
