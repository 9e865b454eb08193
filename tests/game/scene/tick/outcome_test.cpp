/*
 * Checks how a mission is judged won or lost, from single goal tests up to the countdown that
 * delays the verdict. goal_test_holds answers one test on a scene, and check_outcome combines
 * standing forces with either the flagged standard goals or the scene's own goal_tests. For
 * campaign names, mission_goals supplies the check period and the defeat tests, which
 * outcome_countdown weighs against goal_tests. The countdown keeps its state in scene.tick
 * (ai_timer, winning, losing, outcome), so the later tests depend on the number of calls and on
 * the seconds passed in each.
 */
#include "game/scene/object.hpp"
#include "game/scene/tick/outcome.hpp"
#include "tests/game/scene/small_scene.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace saltmarch {
namespace {

using G = GoalTest;
// All four bounds belong to the area: a settlement at {2, 4} and an Argo at {4, 2} both count as
// inside, while {6, 3} lies outside because 6 is past x1.
constexpr GoalRect area{.x0 = 2, .x1 = 4, .y0 = 2, .y1 = 4};

// One case of the table: setup changes a new scene, test is then asked of it, and holds is the
// expected answer. The label is what identifies the row when it fails.
struct Row {
    std::string label;
    std::function<void(Small&)> setup;
    GoalTest test;
    bool holds;
};

// Neighbouring rows mostly differ in one fact, so a failure points at the rule that moved. What
// counts as present depends on the test: a Persian ship without combat part is no enemy left, but
// a castle without one still blocks CastlesCleared. For dragons, no owner and the unowned side
// both count, a real side does not. RivalsBeaten takes (3, 2) as a rival but not (3, 0), and its
// flag widens the search from settlements to any building, so a lone port gives false with the
// flag set and true without it.
TEST(GoalTests, EveryKindOnSmallScenes) {
    const std::vector<Row> rows = {
        {"enemies: a Persian ship", [](Small& s) { s.ship(persian); }, {G::Standard{0}}, false},
        {"enemies: an unowned castle does not count",
         [](Small& s) { s.building(52, unowned); },
         {G::Standard{0}},
         true},
        {"enemies: a Persian ship without combat part",
         [](Small& s) { s.ship(persian).combat.reset(); },
         {G::Standard{0}},
         true},
        {"enemies: only our own", [](Small& s) { s.ship(greek); }, {G::Standard{0}}, true},
        {"enemies: a Persian sheep",
         [](Small& s) { s.creature(702, persian); },
         {G::Standard{0}},
         true},
        {"dragons: an unowned one",
         [](Small& s) { s.creature(68, std::nullopt); },
         {G::Standard{1}},
         false},
        {"dragons: one of (99, 0)",
         [](Small& s) { s.creature(68, unowned); },
         {G::Standard{1}},
         false},
        {"dragons: a real side's",
         [](Small& s) { s.creature(68, persian); },
         {G::Standard{1}},
         true},
        {"cyclops: a dead lair without combat",
         [](Small& s) { s.creature(70, {}).combat.reset(); },
         {G::Standard{10}},
         true},
        {"standard index out of the table", [](Small&) {}, {G::Standard{11}}, false},
        {"joined", [](Small& s) { s.scene.script.joined = {3}; }, {G::HeroJoined{3}}, true},
        {"not joined", [](Small&) {}, {G::HeroJoined{3}}, false},
        {"held aboard", [](Small& s) { s.ship(greek).ship->heroes = {4}; }, {G::HeroHeld{4}}, true},
        {"held by an enemy ship",
         [](Small& s) { s.ship(persian).ship->heroes = {4}; },
         {G::HeroHeld{4}},
         false},
        {"held in a settlement",
         [](Small& s) { s.scene.script.site_heroes[s.building(51, greek).id] = {4}; },
         {G::HeroHeld{4}},
         true},
        {"kept: never joined", [](Small&) {}, {G::HeroKept{2}}, true},
        {"kept: joined and lost",
         [](Small& s) { s.scene.script.joined = {2}; },
         {G::HeroKept{2}},
         false},
        {"kept: joined and aboard",
         [](Small& s) {
             // Both lines are needed: a hero who joined but is nowhere on the human side counts as
             // lost, as the row before shows, and one who never joined counts as kept.
             s.scene.script.joined = {2};
             s.ship(greek).ship->heroes = {2};
         },
         {G::HeroKept{2}},
         true},
        {"aboard a class 9 ship",
         [](Small& s) { s.ship(greek, {0, 0}, 9).ship->treasures = {{.kind = 27}}; },
         {G::TreasureAboard{27}},
         true},
        {"aboard a class 10 ship",
         [](Small& s) { s.ship(greek, {0, 0}, 10).ship->treasures = {{.kind = 27}}; },
         {G::TreasureAboard{27}},
         false},
        {"at a settlement in the area",
         [](Small& s) { s.scene.script.held = {{s.building(50, greek, {3, 3}).id, {.kind = 16}}}; },
         {G::TreasureAtSettlement{.in_rect = true, .rect = area, .kind = 16}},
         true},
        {"at a settlement outside the area",
         [](Small& s) { s.scene.script.held = {{s.building(50, greek, {6, 3}).id, {.kind = 16}}}; },
         {G::TreasureAtSettlement{.in_rect = true, .rect = area, .kind = 16}},
         false},
        {"at a settlement anywhere",
         [](Small& s) { s.scene.script.held = {{s.building(50, greek, {6, 3}).id, {.kind = 16}}}; },
         {G::TreasureAtSettlement{.in_rect = false, .rect = area, .kind = 16}},
         true},
        {"at a missing holder",
         [](Small& s) { s.scene.script.held = {{ObjectId{77}, {.kind = 16}}}; },
         {G::TreasureAtSettlement{.in_rect = false, .rect = area, .kind = 16}},
         false},
        {"at a Persian settlement",
         [](Small& s) {
             // Same cell and same treasure as the row that holds; the owner alone turns the
             // answer.
             s.scene.script.held = {{s.building(50, persian, {3, 3}).id, {.kind = 16}}};
         },
         {G::TreasureAtSettlement{.in_rect = true, .rect = area, .kind = 16}},
         false},
        {"kept: delivered",
         [](Small& s) { s.scene.script.delivered = {27}; },
         {G::TreasureKept{27}},
         true},
        {"kept: in a workshop",
         [](Small& s) { s.scene.script.held = {{s.building(58, greek).id, {.kind = 27}}}; },
         {G::TreasureKept{27}},
         true},
        {"kept: on a class 11 ship",
         [](Small& s) { s.ship(greek, {0, 0}, 11).ship->treasures = {{.kind = 27}}; },
         {G::TreasureKept{27}},
         true},
        {"kept: nowhere", [](Small& s) { s.ship(greek); }, {G::TreasureKept{27}}, false},
        {"delivered",
         [](Small& s) { s.scene.script.delivered = {5, 27}; },
         {G::TreasureDelivered{27}},
         true},
        {"settlement in the area",
         [](Small& s) { s.building(51, greek, {2, 4}); },
         {G::SettlementIn{area}},
         true},
        {"settlement not built",
         [](Small& s) { s.building(51, greek, {2, 4}).built = false; },
         {G::SettlementIn{area}},
         false},
        {"a port is no settlement",
         [](Small& s) { s.building(57, greek, {2, 4}); },
         {G::SettlementIn{area}},
         false},
        {"gathered: no settlement, no heroes", [](Small&) {}, {G::HeroesGathered{area}}, false},
        {"gathered: settlement, no heroes",
         [](Small& s) { s.building(50, greek, {3, 3}); },
         {G::HeroesGathered{area}},
         true},
        {"gathered: a hero still at sea",
         [](Small& s) {
             // The settlement satisfies the place, so the hero on the ship is what makes the test
             // fail. Heroes staying in the settlement itself pass in the next row.
             s.building(50, greek, {3, 3});
             s.ship(greek).ship->heroes = {1};
         },
         {G::HeroesGathered{area}},
         false},
        {"gathered: every hero staying there",
         [](Small& s) { s.scene.script.site_heroes[s.building(50, greek, {3, 3}).id] = {1, 6}; },
         {G::HeroesGathered{area}},
         true},
        {"has the Argo", [](Small& s) { s.ship(greek).ship->argo = true; }, {G::HasArgo{}}, true},
        {"the enemy has the Argo",
         [](Small& s) { s.ship(persian).ship->argo = true; },
         {G::HasArgo{}},
         false},
        {"keeps an Argo it never had", [](Small&) {}, {G::KeepsArgo{}}, true},
        {"lost the Argo", [](Small& s) { s.scene.tick.had_argo = true; }, {G::KeepsArgo{}}, false},
        {"Argo in the area",
         [](Small& s) { s.ship(greek, {4, 2}).ship->argo = true; },
         {G::ArgoIn{area}},
         true},
        // -10 / 64 truncates to 0, where a floored cell would be -1.
        {"Argo just west of column 0",
         [](Small& s) {
             Object& argo = s.ship(greek, {0, 0});
             argo.ship->argo = true;
             argo.x = -10.0F;
         },
         {G::ArgoIn{{.x0 = 0, .x1 = 1, .y0 = 0, .y1 = 1}}},
         true},
        {"only the first Argo counts",
         [](Small& s) {
             // Creation order matters here: the Argo made first lies outside the area and decides
             // the answer, although the second one at {3, 3} would pass. Swapping these lines
             // would turn the result.
             s.ship(greek, {9, 9}).ship->argo = true;
             s.ship(greek, {3, 3}).ship->argo = true;
         },
         {G::ArgoIn{area}},
         false},
        {"Argo with heroes 0 and 5",
         [](Small& s) {
             // The heroes are listed as 5 before 0 to show that their order aboard does not
             // matter, just that both are there.
             Object& argo = s.ship(greek);
             argo.ship->argo = true;
             argo.ship->heroes = {5, 0};
         },
         {G::ArgoCarriesHeroes{}},
         true},
        {"Argo with hero 0 only",
         [](Small& s) {
             // Hero 5 is missing, and one of the two is not enough.
             Object& argo = s.ship(greek);
             argo.ship->argo = true;
             argo.ship->heroes = {0};
         },
         {G::ArgoCarriesHeroes{}},
         false},
        {"rivals: a ship of (3, 2)",
         [](Small& s) { s.ship(Side{3, 2}); },
         {G::RivalsBeaten{false}},
         false},
        {"rivals: a sunk ship of (3, 3)",
         [](Small& s) { s.ship(Side{3, 3}).combat->hull = 0.0F; },
         {G::RivalsBeaten{false}},
         true},
        {"rivals: a port counts for any building",
         [](Small& s) { s.building(57, Side{3, 2}); },
         {G::RivalsBeaten{true}},
         false},
        {"rivals: a port does not count for settlements",
         [](Small& s) { s.building(57, Side{3, 2}); },
         {G::RivalsBeaten{false}},
         true},
        {"rivals: (3, 0) is no rival",
         [](Small& s) { s.ship(persian); },
         {G::RivalsBeaten{true}},
         true},
        {"castle standing in the area",
         [](Small& s) { s.add(ObjectKind{ObjectKind::Castle{66}}, 66, unowned, {3, 3}); },
         {G::CastlesCleared{area}},
         false},
        {"castle without combat part in the area",
         [](Small& s) { s.add(ObjectKind{ObjectKind::Castle{66}}, 66, unowned, {3, 3}, false); },
         {G::CastlesCleared{area}},
         false},
        {"castle destroyed",
         [](Small& s) {
             // A hull of 0 is what clears a castle. The part has to be there to say so, since the
             // row before has no combat part and still counts as standing.
             s.add(ObjectKind{ObjectKind::Castle{66}}, 66, unowned, {3, 3}).combat->hull = 0.0F;
         },
         {G::CastlesCleared{area}},
         true},
        {"war castle is not counted",
         [](Small& s) { s.add(ObjectKind{ObjectKind::Castle{67}}, 67, unowned, {3, 3}); },
         {G::CastlesCleared{area}},
         true},
        {"no ship before waking",
         [](Small& s) { s.building(50, greek); },
         {G::ShipUntilWoken{}},
         false},
        {"a ship before waking", [](Small& s) { s.ship(greek); }, {G::ShipUntilWoken{}}, true},
        {"woken", [](Small& s) { s.scene.tick.woken = true; }, {G::ShipUntilWoken{}}, true},
        {"settlement not needed before waking",
         [](Small&) {},
         {G::SettlementOnceWoken{area}},
         true},
        {"settlement needed once woken",
         [](Small& s) { s.scene.tick.woken = true; },
         {G::SettlementOnceWoken{area}},
         false},
        {"strait never struck", [](Small&) {}, {G::StraitOpen{}}, true},
        {"strait already checked",
         [](Small& s) {
             // A strike alone would leave the strait in question; the checked mark beside it makes
             // the test hold without a known sea route.
             s.scene.tick.strait_struck = true;
             s.scene.tick.strait_checked = true;
         },
         {G::StraitOpen{}},
         true},
    };
    // Every row gets its own scene, because the setups add objects and set script state that would
    // otherwise leak into the next row.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        Small small;
        row.setup(small);
        EXPECT_EQ(goal_test_holds(small.scene, row.test), row.holds);
    }
}

// The town is made before the ship, yet the ship's heroes come first, so the result follows the
// kind of holder and not the order of creation. Hero 1 is in both places and stays listed twice;
// heroes 3 and 4 are with the Persian side and are left out.
TEST(GoalTests, HumanHeroesShipsFirstThenSettlementsWithDuplicates) {
    Small s;
    Object& town = s.building(51, greek);
    s.scene.script.site_heroes[town.id] = {7, 1};
    s.ship(greek).ship->heroes = {1, 2};
    s.ship(persian).ship->heroes = {3};
    s.scene.script.site_heroes[s.building(50, persian).id] = {4};
    EXPECT_EQ(human_heroes(s.scene), (std::vector<std::uint8_t>{1, 2, 7, 1}));
}

// Each block builds its own scene. Within a block the steps build on each other, so their order
// matters.
TEST(CheckOutcome, DecidesFromTheHumanSidesPointOfView) {
    {
        Small s;
        // Nothing stands for the human side in this scene, yet with state 2 no verdict is given,
        // not even a defeat.
        s.scene.sides.human.state = 2;
        EXPECT_EQ(check_outcome(s.scene), std::nullopt);
    }
    {
        // A settlement without combat part is not standing.
        Small s;
        s.building(50, greek).combat.reset();
        // The ship loses its combat part too, so neither object keeps the side alive.
        s.ship(greek).combat.reset();
        EXPECT_EQ(check_outcome(s.scene), Outcome::Defeat);
    }
    {
        Small s;
        s.building(50, greek);
        s.ship(persian);
        EXPECT_EQ(check_outcome(s.scene), std::nullopt) << "no standard goal set";
        // The flag's index is the number of the standard goal, so flag 0 asks for the same thing
        // as G::Standard{0} above. With no flag set there is nothing to win by, which is why the
        // call before gave no verdict.
        s.scene.mission.standard_goals.flags[0] = true;
        EXPECT_EQ(check_outcome(s.scene), std::nullopt) << "an enemy is left";
        // The Persian ship was made last, so pop_back removes it and leaves the settlement
        // standing. An object added after the ship would break this step.
        s.scene.objects.pop_back();
        EXPECT_EQ(check_outcome(s.scene), Outcome::Victory);
        // Goal 0 still holds; adding a second flag withdraws the victory because every flagged
        // goal has to hold.
        s.scene.mission.standard_goals.flags[4] = true;
        s.creature(509, std::nullopt);
        EXPECT_EQ(check_outcome(s.scene), std::nullopt) << "a siren is left";
    }
    {
        // A victory list replaces the standard goals.
        Small s;
        s.ship(greek);
        s.scene.mission.standard_goals.flags[0] = true;
        // No enemy is in the scene, so standard goal 0 would already give the victory. That the
        // next call still returns nothing shows the flags are passed over once goal_tests has an
        // entry.
        s.scene.tick.goal_tests = {{G::HeroJoined{0}}};
        EXPECT_EQ(check_outcome(s.scene), std::nullopt);
        s.scene.script.joined = {0};
        EXPECT_EQ(check_outcome(s.scene), Outcome::Victory);
    }
}

// A campaign name matches as a whole: lower case and exactly three digits, with 013 the highest
// number accepted here.
TEST(MissionGoals, CampaignNamesOnly) {
    for (const char* name : {"miss000", "miss007", "miss013"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(mission_goals(name).has_value());
    }
    // The near misses are a number past the last mission, capitals, a digit too few and a digit
    // too many.
    for (const char* name : {"miss014", "MISS001", "miss01", "miss0011", "battle01", ""}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(mission_goals(name).has_value());
    }
    auto nine = mission_goals("miss009");
    ASSERT_TRUE(nine);
    // Periods are counted in ticks of 0.04 s: 75 × 0.04 = 3 s here and 125 × 0.04 = 5 s for
    // miss004, the values that ai_timer shows in the countdown tests.
    EXPECT_EQ(nine->period, 75U);
    EXPECT_EQ(nine->victory.size(), 2U);
    EXPECT_EQ(nine->defeat.back(), GoalTest{G::StraitOpen{}});
    // The right bound is the largest 32-bit integer, so the area is open to the east from column
    // 60 on.
    EXPECT_EQ(nine->victory.front(),
              (GoalTest{G::ArgoIn{{.x0 = 60, .x1 = 2147483647, .y0 = 0, .y1 = 4}}}));
    EXPECT_EQ(mission_goals("miss004")->period, 125U);
    // The index must agree with G::Standard{10}, used for the cyclops row above; index 11 is
    // already outside the table.
    EXPECT_EQ(standard_goal_table()[10].text, "Kill all cyclops");
    EXPECT_EQ(standard_goal_table()[7].class_ids[0], 507U);
}

// A campaign scene: the human side has the Argo; a check runs at every call
// of 5 s (the longer period).
struct Campaign : Small {
    // hero_aboard decides whether the defeat test HeroHeld 0 holds: without hero 0 on the Argo,
    // the first check starts the losing countdown.
    explicit Campaign(const char* mission, bool hero_aboard) {
        scene.mission.mission = mission;
        Object& argo = ship(greek);
        argo.ship->argo = true;
        if (hero_aboard) argo.ship->heroes = {0};
        // A single victory test that the Argo meets from the start. Tests that need the victory to
        // fail push a second one, HeroJoined 9, which nobody fulfils.
        scene.tick.goal_tests = {{G::HasArgo{}}};
    }
    void check() { outcome_countdown(scene, 5.0F); }
};

// Each check that finds the victory tests holding adds the period: 125, 250, 375. Reaching 250 is
// not enough, it has to be passed, so the third check wins.
TEST(OutcomeCountdown, VictoryAfterThreeChecksOfTheLongPeriod) {
    Campaign c("miss005", true);
    c.check();
    EXPECT_EQ(c.scene.tick.winning, 125U);
    // The check itself records that the Argo was there; KeepsArgo relies on this mark to tell a
    // lost Argo from one never owned.
    EXPECT_TRUE(c.scene.tick.had_argo);
    EXPECT_EQ(c.scene.tick.ai_timer, 5.0F);
    c.check();
    EXPECT_EQ(c.scene.tick.outcome, std::nullopt);
    c.check();
    EXPECT_EQ(c.scene.tick.outcome, Outcome::Victory);
    EXPECT_EQ(c.scene.tick.losing, std::nullopt);
}

TEST(OutcomeCountdown, DefeatCountdownComesFirstAtTheSameCheck) {
    // The victory test holds, the defeat test HeroHeld 0 fails: the countdown
    // starts at once and ends at the second check after, just when winning
    // would pass 250.
    Campaign c("miss005", false);
    c.check();
    // The check that finds the failure sets 250 and takes nothing off yet; each later one
    // subtracts the period, giving 125 and then 0.
    EXPECT_EQ(c.scene.tick.losing, 250U);
    c.check();
    EXPECT_EQ(c.scene.tick.losing, 125U);
    EXPECT_EQ(c.scene.tick.outcome, std::nullopt);
    // Taking the hero back changes nothing: a started countdown runs on.
    c.scene.objects.front().ship->heroes = {0};
    c.check();
    // Reaching 0 is enough for the defeat. Winning would come to 375 at this same check, so the
    // order of the two decides the mission.
    EXPECT_EQ(c.scene.tick.losing, 0U);
    EXPECT_EQ(c.scene.tick.outcome, Outcome::Defeat);
}

// One failed check throws away all progress: 250 falls to 0 instead of pausing, and a later
// victory would have to be earned from the start.
TEST(OutcomeCountdown, FailedVictoryResetsWinning) {
    Campaign c("miss005", true);
    c.check();
    c.check();
    EXPECT_EQ(c.scene.tick.winning, 250U);
    c.scene.tick.goal_tests.push_back({G::HeroJoined{9}});
    c.check();
    EXPECT_EQ(c.scene.tick.winning, 0U);
    // Failing to win is not losing: the Argo and hero 0 are still held, so no defeat countdown
    // starts.
    EXPECT_EQ(c.scene.tick.losing, std::nullopt);
}

TEST(OutcomeCountdown, StraitTestIsSkippedOnlyWhileTheVictoryTestsHold) {
    // miss009 defeats: HasArgo, HeroHeld 0, StraitOpen. The strait was struck
    // and (the sea route being unknown) is not open.
    Campaign holding("miss009", true);
    holding.scene.tick.strait_struck = true;
    holding.check();
    // The call passed 5 s, but the timer is set to the full 3 s period afterwards; the 2 s left
    // over are not carried on.
    EXPECT_EQ(holding.scene.tick.ai_timer, 3.0F);
    EXPECT_EQ(holding.scene.tick.winning, 75U);
    EXPECT_EQ(holding.scene.tick.losing, std::nullopt);

    Campaign failing("miss009", true);
    failing.scene.tick.strait_struck = true;
    failing.scene.tick.goal_tests.push_back({G::HeroJoined{9}});
    failing.check();
    // The Argo and hero 0 are both there, so the strait test alone can have started this
    // countdown.
    EXPECT_EQ(failing.scene.tick.losing, 250U);
    EXPECT_FALSE(failing.scene.tick.strait_checked);
}

TEST(OutcomeCountdown, ShortPeriodNeedsFourChecksAndTheDefeatTheFourthAfter) {
    // Exactly one miss009 period per call: the timer goes from 3 to 0, and reaching 0 already
    // counts as run out.
    auto step = [](Campaign& c) { outcome_countdown(c.scene, 3.0F); };
    Campaign win("miss009", true);
    // Winning stands at 75, 150 and 225 after these calls; the fourth brings 300 and passes 250.
    for (int i = 0; i < 3; ++i)
        step(win);
    EXPECT_EQ(win.scene.tick.outcome, std::nullopt);
    step(win);
    EXPECT_EQ(win.scene.tick.outcome, Outcome::Victory);

    // With the victory tests failing, nothing comes before the defeat.
    Campaign lose("miss009", false);
    lose.scene.tick.goal_tests.push_back({G::HeroJoined{9}});
    // Losing goes 250, 175, 100, 25 over these four checks. The 25 left is less than a period, so
    // the fifth check uses it up.
    for (int i = 0; i < 4; ++i) {
        step(lose);
        EXPECT_EQ(lose.scene.tick.outcome, std::nullopt) << i;
    }
    step(lose);
    EXPECT_EQ(lose.scene.tick.outcome, Outcome::Defeat);
}

// 1000 s would cover 200 periods, yet winning grows by one period and the timer restarts at 5. The
// 4 s that follow leave 1 s, so no second check runs.
TEST(OutcomeCountdown, OneCheckPerCallAndNoneBeforeTheTimerRunsOut) {
    Campaign c("miss005", true);
    outcome_countdown(c.scene, 1000.0F);
    EXPECT_EQ(c.scene.tick.winning, 125U);
    outcome_countdown(c.scene, 4.0F);
    EXPECT_EQ(c.scene.tick.winning, 125U);
    EXPECT_EQ(c.scene.tick.ai_timer, 1.0F);
}

// Without hero 0 a check would set losing to 250. It stays empty, so a decided mission is not
// judged again.
TEST(OutcomeCountdown, DecidedOutcomeStays) {
    Campaign c("miss005", false);
    c.scene.tick.outcome = Outcome::Victory;
    c.check();
    EXPECT_EQ(c.scene.tick.outcome, Outcome::Victory);
    EXPECT_EQ(c.scene.tick.losing, std::nullopt);
}

TEST(OutcomeCountdown, OtherMissionsCheckEveryTenSeconds) {
    Small s;
    s.scene.mission.mission = "two_sides";
    s.building(50, greek).combat.reset();
    // Even a step of 0.02 s brings the first check, since a new scene has no wait on its timer.
    // The defeat then falls at once, with no countdown as in the campaign.
    outcome_countdown(s.scene, 0.02F);
    EXPECT_EQ(s.scene.tick.ai_timer, 10.0F);
    EXPECT_EQ(s.scene.tick.outcome, Outcome::Defeat);

    // A campaign mission does not lose by having nothing; only its defeat
    // tests decide.
    Small campaign;
    campaign.scene.mission.mission = "miss005";
    outcome_countdown(campaign.scene, 0.02F);
    EXPECT_EQ(campaign.scene.tick.outcome, std::nullopt);
    // The empty scene fails the defeat test for hero 0, so the usual countdown begins where the
    // mission before was lost outright.
    EXPECT_EQ(campaign.scene.tick.losing, 250U);
}

} // namespace
} // namespace saltmarch
