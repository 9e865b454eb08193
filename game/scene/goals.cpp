/*
 * Turns a campaign mission's name into its victory list, its defeat list and the period of their
 * checks, and hands out the fixed table of standard goals. mission_goals checks and parses the
 * name, then campaign_goals builds the lists anew for each call through small helpers that each
 * wrap one kind of test. The standard table is constant data shared by all callers, and the
 * Standard tests in the lists refer to it by index.
 */
#include "game/scene/goals.hpp"

#include <limits>

namespace saltmarch {

namespace {

// These arrays need static storage: the table below keeps only spans that point into them.
constexpr std::uint32_t dragon_kinds[] = {68};
constexpr std::uint32_t fire_wizard_kinds[] = {67};
constexpr std::uint32_t wind_wizard_kinds[] = {66};
constexpr std::uint32_t siren_kinds[] = {509};
constexpr std::uint32_t gorgon_kinds[] = {506};
constexpr std::uint32_t harpy_kinds[] = {69};
constexpr std::uint32_t sea_creature_kinds[] = {507};
constexpr std::uint32_t amazon_kinds[] = {72};
constexpr std::uint32_t minotaur_kinds[] = {71};
constexpr std::uint32_t cyclops_kinds[] = {70};

// The position in the table is the index a Standard test carries, so entries must keep their
// order. An entry left out at the end would still compile and become a blank text with no class
// ids, which reads as a goal counting every enemy.
constexpr std::array<MissionGoal, standard_goal_count> standard_goals{{
    {"Kill all enemies", {}},
    {"Kill all dragons", dragon_kinds},
    {"Kill all wizards of fire", fire_wizard_kinds},
    {"Kill all wizards of wind", wind_wizard_kinds},
    {"Kill all sirens", siren_kinds},
    {"Kill all gorgons", gorgon_kinds},
    {"Kill all harpies", harpy_kinds},
    {"Kill all sea creatures", sea_creature_kinds},
    {"Kill all amazons", amazon_kinds},
    {"Kill all minotaurs", minotaur_kinds},
    {"Kill all cyclops", cyclops_kinds},
}};

// Used as an x1 to leave a rectangle open to the east. As bounds are inclusive, adding 1 to it
// would overflow.
constexpr std::int32_t max = std::numeric_limits<std::int32_t>::max();

// Takes both x bounds, then both y bounds: rect(19, 20, 0, 1) is the four cells in columns 19 to
// 20 and rows 0 to 1. Corners passed as x, y pairs would compile just as well and mean another
// area.
constexpr GoalRect rect(std::int32_t x0, std::int32_t x1, std::int32_t y0, std::int32_t y1) {
    return {.x0 = x0, .x1 = x1, .y0 = y0, .y1 = y1};
}

// In this and the following helpers the inner braces make the alternative and the outer ones the
// GoalTest around it.
GoalTest standard(std::uint64_t index) {
    return {GoalTest::Standard{index}};
}
GoalTest hero_held(std::uint8_t hero) {
    return {GoalTest::HeroHeld{hero}};
}
GoalTest hero_kept(std::uint8_t hero) {
    return {GoalTest::HeroKept{hero}};
}
GoalTest aboard(std::uint8_t kind) {
    return {GoalTest::TreasureAboard{kind}};
}
GoalTest at_settlement(GoalRect r, std::uint8_t kind) {
    // Ties the test to the rectangle; leaving `in_rect` at its default would mark it as having
    // none.
    return {GoalTest::TreasureAtSettlement{.in_rect = true, .rect = r, .kind = kind}};
}
GoalTest kept(std::uint8_t kind) {
    return {GoalTest::TreasureKept{kind}};
}
GoalTest delivered(std::uint8_t kind) {
    return {GoalTest::TreasureDelivered{kind}};
}
GoalTest settlement_in(GoalRect r) {
    return {GoalTest::SettlementIn{r}};
}
GoalTest gathered(GoalRect r) {
    return {GoalTest::HeroesGathered{r}};
}
GoalTest has_argo() {
    return {GoalTest::HasArgo{}};
}
GoalTest keeps_argo() {
    return {GoalTest::KeepsArgo{}};
}
GoalTest argo_in(GoalRect r) {
    return {GoalTest::ArgoIn{r}};
}
GoalTest argo_heroes() {
    return {GoalTest::ArgoCarriesHeroes{}};
}
GoalTest rivals_beaten(bool any_building) {
    return {GoalTest::RivalsBeaten{any_building}};
}
GoalTest castles_cleared(GoalRect r) {
    return {GoalTest::CastlesCleared{r}};
}
GoalTest ship_until_woken() {
    return {GoalTest::ShipUntilWoken{}};
}
GoalTest settlement_once_woken(GoalRect r) {
    return {GoalTest::SettlementOnceWoken{r}};
}
GoalTest strait_open_test() {
    return {GoalTest::StraitOpen{}};
}

// Expects 0 to 13; any larger number would end in the default and get the lists of mission 13.
// Each return gives victory list, defeat list and period, in the field order of MissionGoals.
MissionGoals campaign_goals(unsigned number) {
    switch (number) {
    case 0:
        // A period of 125 ticks of 0.04 s is a check every 5 s; 75 ticks are 3 s.
        return {{standard(0), aboard(27)}, {settlement_in(rect(19, 20, 0, 1))}, 125};
    case 1:
        return {{standard(0), gathered(rect(0, 1, 2, 3)), delivered(27), hero_held(0)},
                {kept(27), settlement_in(rect(0, 1, 2, 3)), hero_kept(0), ship_until_woken()},
                75};
    case 2:
        // The same settlement test stands in both lists, here and in other missions, so a test
        // does not itself tell which outcome it serves.
        return {{settlement_in(rect(0, 1, 2, 3)), argo_heroes()},
                {settlement_in(rect(0, 1, 2, 3)), keeps_argo(), hero_held(0), hero_kept(5)},
                75};
    case 3:
        return {{has_argo(), gathered(rect(0, 4, 40, 47)), settlement_in(rect(35, 36, 20, 21)),
                 hero_held(0)},
                {has_argo(), settlement_in(rect(35, 36, 20, 21)), hero_held(0)},
                125};
    case 4:
        // The gathering place and the settlement in the defeat list are the same rectangle; a
        // change to one has to be matched in the other to keep them together.
        return {{rivals_beaten(false), has_argo(), gathered(rect(25, 27, 5, 7)), hero_held(0)},
                {has_argo(), hero_held(0), settlement_once_woken(rect(25, 27, 5, 7))},
                125};
    case 5:
        return {{has_argo(), gathered(rect(0, 2, 0, 2)), hero_held(0)},
                {has_argo(), hero_held(0)},
                125};
    case 6:
        return {{has_argo(), gathered(rect(0, 12, 0, 8)), hero_held(0)},
                {has_argo(), hero_held(0)},
                125};
    case 7:
        return {
            {settlement_in(rect(52, 53, 1, 2)), has_argo(), castles_cleared(rect(10, 49, 65, 75))},
            {settlement_in(rect(52, 53, 1, 2)), has_argo(), hero_held(0)},
            75};
    case 8:
        return {{settlement_in(rect(0, 1, 30, 31)), argo_in(rect(57, max, 0, 7)),
                 gathered(rect(55, 59, 0, 2))},
                {settlement_in(rect(0, 1, 30, 31)), has_argo(), hero_held(0)},
                75};
    case 9:
        // The two areas overlap without being equal: the first is open to the east and ends at row
        // 4, the second stops at column 69 but reaches row 6.
        return {{argo_in(rect(60, max, 0, 4)), gathered(rect(60, 69, 0, 6))},
                {has_argo(), hero_held(0), strait_open_test()},
                75};
    case 10:
        return {{argo_in(rect(50, max, 0, 8)), gathered(rect(50, 64, 0, 8)),
                 at_settlement(rect(50, 64, 0, 8), 16)},
                {has_argo(), hero_held(0)},
                75};
    case 11:
        return {{has_argo(), gathered(rect(0, 5, 0, 5)), hero_held(0),
                 at_settlement(rect(0, 5, 0, 5), 16)},
                {has_argo(), hero_held(0)},
                125};
    case 12:
        return {{has_argo(), gathered(rect(2, 8, 48, 52)), hero_held(0),
                 at_settlement(rect(2, 8, 48, 52), 16)},
                {has_argo(), hero_held(0)},
                125};
    // Written as the default so that every path returns a value.
    default: // 13
        return {{has_argo(), gathered(rect(0, 2, 58, 60)), at_settlement(rect(0, 2, 58, 60), 16),
                 hero_held(0), rivals_beaten(true)},
                {has_argo(), hero_held(0), settlement_in(rect(0, 2, 58, 60))},
                125};
    }
}

} // namespace

// The reference is to constant data that lasts as long as the program, so callers may keep it and
// the spans inside.
const std::array<MissionGoal, standard_goal_count>& standard_goal_table() {
    return standard_goals;
}

std::optional<MissionGoals> mission_goals(std::string_view mission) {
    // Exactly "miss" and three digits, 000 to 013; the name is compared as
    // given.
    if (mission.size() != 7 || mission.substr(0, 4) != "miss") return std::nullopt;
    // "013" gives 0, then 1, then 1 * 10 + 3 = 13. With exactly three digits the number stays at
    // 999 or below and cannot overflow.
    unsigned number = 0;
    for (char c : mission.substr(4)) {
        if (c < '0' || c > '9') return std::nullopt;
        number = number * 10 + static_cast<unsigned>(c - '0');
    }
    // Has to come before the call, since campaign_goals would answer 14 with the lists of mission
    // 13.
    if (number > 13) return std::nullopt;
    return campaign_goals(number);
}

} // namespace saltmarch
