// Which names have scripts, the set-up tables keyed by mission, the tags of
// the script records and the checks every script must pass.

#include "game/scene/script/registry.hpp"
#include "tests/game/scene/script/brain_scene.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace saltmarch {
namespace {

// The mission's own script as the registry lists it; none when it holds none.
const MissionScript* registered(std::uint32_t number) {
    for (const auto& [n, script] : registered_scripts())
        if (n == number) return script;
    // Null is a valid expectation: the tests compare it with mission_script(), so they hold
    // whether or not a mission is registered.
    return nullptr;
}

StepAction current{};
// A step holds a plain function, so the action under test is passed through the variable above and
// has to be set before the script is checked. The state is ignored, so it makes no difference
// which states the validator asks for.
StepAction current_answer(std::uint32_t) {
    return current;
}

TEST(ScriptRegistry, OnlyTheFourteenCampaignNamesAreCampaigns) {
    struct Row {
        const char* name;
        std::optional<std::uint32_t> number;
    };
    // The name must match exactly: lower case, three digits and at most 13. The near misses try
    // one number too high, capitals, a digit too few or too many and a blank in place of a digit.
    const Row rows[] = {{"miss000", 0},
                        {"miss013", 13},
                        {"miss014", std::nullopt},
                        {"Miss004", std::nullopt},
                        {"MISS004", std::nullopt},
                        {"miss04", std::nullopt},
                        {"miss0040", std::nullopt},
                        {"miss 04", std::nullopt},
                        {"", std::nullopt},
                        {"two_sides", std::nullopt}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(campaign_number(row.name), row.number);
        // A campaign name answers its own script when the program holds one.
        EXPECT_EQ(mission_script(row.name), row.number ? registered(*row.number) : nullptr);
    }
}

TEST(ScriptRegistry, AnOverrideHoldsForItsScopeOnly) {
    // The two scripts are equal in content and told apart by address alone, since mission_script()
    // hands back the very object given to the override. They are declared first so that they
    // outlive the overrides.
    MissionScript outer{};
    MissionScript inner{};
    {
        ScriptOverride a("miss003", outer);
        EXPECT_EQ(mission_script("miss003"), &outer);
        {
            ScriptOverride b("miss003", inner);
            EXPECT_EQ(mission_script("miss003"), &inner);
            // An override touches its own name and no other mission.
            EXPECT_EQ(mission_script("miss002"), registered(2));
        }
        // The end of the inner scope brings back the outer override, not the registered script.
        EXPECT_EQ(mission_script("miss003"), &outer);
        // Overriding a name that is no campaign name has no effect; the lookup turns the name down
        // all the same.
        ScriptOverride wrong("miss3", inner);
        EXPECT_EQ(mission_script("miss3"), nullptr) << "not a campaign name";
    }
    EXPECT_EQ(mission_script("miss003"), registered(3));
}

TEST(ScriptRegistry, GroupSides) {
    struct Row {
        const char* mission;
        std::uint32_t group;
        std::optional<Side> side;
    };
    // No side is a proper answer: for a group without one, as group 1 of miss001, and for a name
    // that is no campaign mission, as "test".
    const Row rows[] = {
        {"miss000", 0, Side{4, 0}}, {"miss001", 1, std::nullopt}, {"miss002", 1, Side{3, 3}},
        {"miss003", 0, Side{3, 3}}, {"miss004", 2, Side{3, 2}},   {"miss005", 2, std::nullopt},
        {"miss006", 2, Side{3, 2}}, {"miss009", 1, Side{3, 2}},   {"miss011", 1, Side{3, 2}},
        {"miss013", 2, Side{3, 2}}, {"miss010", 3, std::nullopt}, {"miss012", 3, std::nullopt},
        {"test", 0, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.mission) + " " + std::to_string(row.group));
        EXPECT_EQ(mission_group_side(row.mission, row.group), row.side);
    }
}

TEST(ScriptRegistry, StepAreaKinds) {
    struct Row {
        const char* mission;
        std::uint8_t group;
        std::uint8_t order;
        bool buildings;
        std::uint32_t mask;
    };
    // The answer depends on mission, group and order together: in miss003 order 3 of group 0 has
    // buildings while order 1 has none. The masks 0xE000 and 0x1FFF share no bit, so one cannot
    // pass for the other.
    const Row rows[] = {
        {"miss000", 0, 0, false, 0},     {"miss001", 0, 0, true, 0xE000},
        {"miss002", 1, 7, true, 0x1FFF}, {"miss003", 0, 3, true, 0x1FFF},
        {"miss003", 0, 1, false, 0},     {"miss007", 0, 5, true, 0xE000},
        {"miss007", 0, 6, false, 0},     {"miss010", 1, 0, true, 0x001C},
        {"miss010", 1, 1, true, 0x1FFF}, {"miss010", 1, 2, true, 0x1FFF},
        {"miss011", 0, 4, true, 0xE000}, {"miss011", 0, 2, false, 0},
        {"miss013", 2, 0, true, 0x1FFF}, {"test", 0, 0, false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.mission) + " " + std::to_string(row.group) + " " +
                     std::to_string(row.order));
        const StepAreaKinds kinds = step_area_kinds(row.mission, row.group, row.order);
        EXPECT_EQ(kinds.buildings, row.buildings);
        // Without buildings the mask is not compared, so callers should look at the flag first.
        if (row.buildings) {
            EXPECT_EQ(kinds.mask, row.mask);
        }
    }
}

TEST(ScriptRegistry, ActionAndTriggerTags) {
    // Static, since a Branch holds pointers to its two answers. The tag depends on the Branch
    // itself, so its closure may be null and both answers the same.
    static const StepAction go{StepAction::Goto{0}};
    // Tags are fixed numbers that the mission tables also use, so renumbering a kind breaks both
    // tests. Attack is the one kind listed with two tags, 0 for its own area and 5 for a computed
    // zone. Tags 1 to 4 and 19 are not asked here.
    const std::vector<std::pair<StepAction, std::uint32_t>> actions{
        {{StepAction::Attack{ZoneTarget::OwnArea, {}, nullptr, {}, 0, 0, 0}}, 0},
        {{StepAction::Attack{ZoneTarget::Computed, {}, nullptr, {}, 0, 0, 0}}, 5},
        {{StepAction::TargetAll{}}, 6},
        {{StepAction::TargetOnly{}}, 7},
        {{StepAction::Goto{}}, 8},
        {{StepAction::Found{}}, 9},
        {{StepAction::Treasure{}}, 10},
        {{StepAction::Wait{}}, 11},
        {{StepAction::WaitVar{}}, 12},
        {{StepAction::WaitTimer{}}, 13},
        {{StepAction::Watch{}}, 14},
        {{StepAction::WatchSpan{}}, 15},
        {{StepAction::MoveTo{}}, 16},
        {{StepAction::Gather{}}, 17},
        {{StepAction::Patrol{}}, 18},
        {{StepAction::ServeRequests{}}, 20},
        {{StepAction::ServeRequestsAfter{}}, 21},
        {{StepAction::ClearBuild{}}, 22},
        {{StepAction::Decide{}}, 23},
        {{StepAction::Branch{nullptr, &go, &go}}, 24},
    };
    for (const auto& [action, tag] : actions)
        EXPECT_EQ(action_tag(action), tag);
    // One kind with two tags: a ship count without a clock is 0, and one with a clock is 1.
    EXPECT_EQ(trigger_tag({StepTrigger::ShipCount{std::nullopt, 0, 0, false}}), 0U);
    EXPECT_EQ(trigger_tag({StepTrigger::ShipCount{1, 0, 0, false}}), 1U);
    EXPECT_EQ(trigger_tag({StepTrigger::HumanIn{}}), 2U);
    EXPECT_EQ(trigger_tag({StepTrigger::AttackedByHuman{}}), 3U);
    EXPECT_EQ(trigger_tag({StepTrigger::ObjectAt{}}), 5U);
}

TEST(ScriptRegistry, TheValidatorFindsWhatAScriptMustNotHold) {
    static std::vector<StepAction> chain;
    chain.clear();
    // Reserved before the first pointer is taken: the links point into the vector itself, and
    // growing it would leave them dangling. It ends with 18 entries, below the 20 reserved.
    chain.reserve(20);
    chain.push_back({StepAction::Goto{0}});
    // Each pass wraps the entry before it, so chain[k] is k branches deep and ends in the Goto at
    // the front.
    for (int k = 0; k < 17; ++k)
        chain.push_back({StepAction::Branch{nullptr, &chain.back(), &chain.front()}});
    struct Row {
        std::string what;
        StepAction action;
        std::vector<ShipNeed> needs;
        std::size_t faults;
    };
    // The limits are tried at the edge: ship class 11 passes and 12 does not, sixteen branches
    // pass and seventeen do not. Counter 4 is the first one refused.
    const std::vector<Row> rows{
        {"sound", {StepAction::Wait{1, 10}}, {{11, {1, 2, 3}}}, 0},
        {"a counter above 3", {StepAction::WaitVar{4, 0}}, {}, 1},
        {"a trigger's clock above 3",
         {StepAction::Watch{{{StepTrigger::ShipCount{4, 0, 0, false}}}, 0, 10}},
         {},
         1},
        {"an empty patrol", {StepAction::Patrol{}}, {}, 1},
        {"a ship class above 11", {StepAction::Goto{0}}, {{12, {0, 0, 0}}}, 1},
        {"sixteen branches", chain[16], {}, 0},
        {"seventeen branches", chain[17], {}, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Set before script_faults() runs, as the validator gets the action by calling the step
        // function.
        current = row.action;
        MissionScript script{};
        script.steps = {ScriptStep{{}, current_answer, row.needs, 0, 0}};
        EXPECT_EQ(script_faults(script).size(), row.faults);
    }
    MissionScript empty{};
    empty.steps = {ScriptStep{{}, nullptr, {}, 0, 0}};
    // A missing function has to be reported as one fault instead of being called.
    EXPECT_EQ(script_faults(empty).size(), 1U) << "a step without a function";
}

TEST(ScriptRegistry, EveryRegisteredScriptIsSound) {
    for (const auto& [number, script] : registered_scripts()) {
        SCOPED_TRACE(number);
        // Compared with an empty list rather than tested with empty(), so that a failure prints
        // the faults found.
        EXPECT_EQ(script_faults(*script), std::vector<std::string>{});
        EXPECT_GE(script->steps.size(), 3U);
        EXPECT_LE(script->steps.size(), 21U);
        EXPECT_NE(script->setup, nullptr);
    }
}

} // namespace
} // namespace saltmarch
