#include "game/app/controls/controls.hpp"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace saltmarch {
namespace {

constexpr std::uint8_t kEnter = 0x1C;
constexpr std::uint8_t kEscape = 0x01;
constexpr std::uint8_t kLeftShift = 0x2A;
constexpr std::uint8_t kRightAlt = 0xB8;
constexpr std::uint8_t kKeyS = 0x1F;

KeyState keys_down(std::initializer_list<std::uint8_t> down) {
    KeyState keys{};
    for (std::uint8_t k : down)
        keys[k] = 1;
    return keys;
}

// Every action one frame gives, walking the table once.
std::vector<ControlAction> frame(ControlTable& table, const KeyState& keys,
                                 std::vector<std::uint8_t> repeats = {}) {
    std::vector<ControlAction> fired;
    std::size_t cursor = 0;
    for (;;) {
        ControlAction a = next_fired_action(table, keys, repeats, cursor);
        if (a.none()) break;
        fired.push_back(a);
    }
    EXPECT_EQ(cursor, table.controls.size());
    return fired;
}

const ControlAction kPress = ControlAction::text(0, "press");
const ControlAction kRelease = ControlAction::text(1, "release");

TEST(ControlAction, EqualityReadsThePayloadOnlyWhereTheTagHasOne) {
    EXPECT_EQ(ControlAction::text(2, "a"), ControlAction::text(2, "a"));
    EXPECT_NE(ControlAction::text(2, "a"), ControlAction::text(2, "b"));
    EXPECT_NE(ControlAction::text(1, "a"), ControlAction::text(2, "a"));
    EXPECT_EQ(ControlAction::command(7), ControlAction::command(7));
    EXPECT_NE(ControlAction::command(7), ControlAction::command(8));
    EXPECT_NE(ControlAction::number(-1), ControlAction::number(1));
    EXPECT_EQ((ControlAction{4, std::int32_t{5}}), ControlAction::plain(4));
    EXPECT_TRUE(ControlAction{}.none());
}

TEST(Controls, AKeyFiresOnceOnPressAgainOnRepeatsAndReleasesOnce) {
    ControlTable table;
    add_control(table, kControlRepeat, kEnter, 0, 5, kPress, kRelease, {});
    EXPECT_TRUE(table.changed);
    struct Step {
        KeyState keys;
        std::vector<std::uint8_t> repeats;
        std::vector<ControlAction> fired;
    };
    const Step steps[] = {
        {{}, {}, {}},
        {keys_down({kEnter}), {}, {kPress}},
        {keys_down({kEnter}), {}, {}},
        {keys_down({kEnter}), {kEnter}, {kPress}},
        {keys_down({kEnter}), {kEscape}, {}},
        {{}, {}, {kRelease}},
        {{}, {}, {}},
    };
    int n = 0;
    for (const Step& s : steps)
        EXPECT_EQ(frame(table, s.keys, s.repeats), s.fired) << n++;

    // Without the repeat flag a repetition gives nothing.
    ControlTable plain;
    add_control(plain, 0, kEnter, 0, 5, kPress, kRelease, {});
    EXPECT_EQ(frame(plain, keys_down({kEnter})), std::vector{kPress});
    EXPECT_TRUE(frame(plain, keys_down({kEnter}), {kEnter}).empty());
}

TEST(Controls, AControlAddedWhileItsKeyIsHeldWaitsForTheNextPress) {
    ControlTable table;
    add_control(table, 0, kEnter, 0, 0, kPress, kRelease, keys_down({kEnter}));
    EXPECT_TRUE(table.controls[0].down_at_start);
    EXPECT_TRUE(frame(table, keys_down({kEnter})).empty());
    // Coming up gives no release: it never fired.
    EXPECT_TRUE(frame(table, {}).empty());
    EXPECT_EQ(frame(table, keys_down({kEnter})), std::vector{kPress});
}

TEST(Controls, ModifiersSilenceControlsWithoutOneButNotTheModifierKeyItself) {
    ControlTable table;
    const ControlAction save = ControlAction::command(9);
    const ControlAction shift = ControlAction::number(1);
    const ControlAction shifted_s = ControlAction::number(2);
    add_control(table, 0, kKeyS, 0, 0, save, {}, {});
    add_control(table, 0, kLeftShift, 0, 0, shift, {}, {});
    add_control(table, 0, kKeyS, kLeftShift, 0, shifted_s, {}, {});
    EXPECT_EQ(frame(table, keys_down({kKeyS, kLeftShift})), (std::vector{shift, shifted_s}));
    EXPECT_TRUE(frame(table, {}).empty());
    EXPECT_TRUE(frame(table, keys_down({kKeyS, kRightAlt})).empty());
    EXPECT_EQ(frame(table, keys_down({kKeyS})), std::vector{save});
}

TEST(Controls, AnExclusiveControlTakesTheKeyAndGivesItBack) {
    ControlTable table;
    const ControlAction low = ControlAction::number(1);
    const ControlAction high = ControlAction::number(2);
    const ControlAction plain = ControlAction::number(0);
    add_control(table, 0, kEscape, 0, 0, plain, {}, {});
    add_control(table, kControlExclusive, kEscape, 0, 1, low, {}, {});
    add_control(table, kControlExclusive, kEscape, 0, 2, high, {}, {});
    // The walk down stopped at the layer-1 control: the plain one was
    // silenced by that control already.
    EXPECT_FALSE(table.controls[0].enabled);
    EXPECT_FALSE(table.controls[1].enabled);
    EXPECT_TRUE(table.controls[2].enabled);
    EXPECT_EQ(frame(table, keys_down({kEscape})), std::vector{high});
    EXPECT_TRUE(frame(table, {}).empty());

    table.changed = false;
    remove_control(table, kEscape, 0, high, keys_down({kEscape}));
    EXPECT_TRUE(table.changed);
    ASSERT_EQ(table.controls.size(), 2u);
    EXPECT_FALSE(table.controls[0].enabled);
    EXPECT_TRUE(table.controls[1].enabled);
    // Given back while the key is down: it waits for the next press.
    EXPECT_TRUE(frame(table, keys_down({kEscape})).empty());
    EXPECT_TRUE(frame(table, {}).empty());
    EXPECT_EQ(frame(table, keys_down({kEscape})), std::vector{low});

    // A control added below an exclusive one on its key starts silenced.
    add_control(table, 0, kEscape, 0, 0, ControlAction::number(5), {}, {});
    EXPECT_FALSE(table.controls[1].enabled);
}

TEST(Controls, RemovingNeedsTheSameKeyModifierAndPressAction) {
    ControlTable table;
    add_control(table, 0, kEnter, 0, 0, kPress, {}, {});
    table.changed = false;
    remove_control(table, kEnter, 0, ControlAction::text(0, "other"), {});
    remove_control(table, kEnter, kLeftShift, kPress, {});
    remove_control(table, kEnter, 0, ControlAction{}, {});
    EXPECT_FALSE(table.changed);
    EXPECT_EQ(table.controls.size(), 1u);
    remove_control(table, kEnter, 0, kPress, {});
    EXPECT_TRUE(table.controls.empty());
}

TEST(Controls, NewControlsGoAfterTheirLayerAndTakeItsSuspendCount) {
    ControlTable table;
    add_control(table, 0, 0x02, 0, 3, ControlAction::number(3), {}, {});
    add_control(table, 0, 0x03, 0, 1, ControlAction::number(1), {}, {});
    add_control(table, 0, 0x04, 0, 3, ControlAction::number(4), {}, {});
    suspend_controls(table);
    add_control(table, 0, 0x05, 0, 3, ControlAction::number(5), {}, {});
    add_control(table, 0, 0x06, 0, 0, ControlAction::number(0), {}, {});
    std::vector<std::uint8_t> keys;
    std::vector<std::uint32_t> suspended;
    for (const Control& c : table.controls) {
        keys.push_back(c.key);
        suspended.push_back(c.suspended);
    }
    EXPECT_EQ(keys, (std::vector<std::uint8_t>{0x06, 0x03, 0x02, 0x04, 0x05}));
    EXPECT_EQ(suspended, (std::vector<std::uint32_t>{0, 1, 1, 1, 1}));
    // The new layer-0 control reacts at once; the suspended ones do not.
    EXPECT_EQ(frame(table, keys_down({0x06, 0x05, 0x03})), std::vector{ControlAction::number(0)});
    resume_controls(table);
    resume_controls(table);
    EXPECT_EQ(table.controls[0].suspended, 0u);
    EXPECT_EQ(frame(table, keys_down({0x06, 0x05, 0x03})),
              (std::vector{ControlAction::number(1), ControlAction::number(5)}));
}

TEST(Controls, NoneActionsAreNeverGivenAndTheWalkGoesOn) {
    ControlTable table;
    add_control(table, 0, kEnter, 0, 0, ControlAction{}, ControlAction{}, {});
    add_control(table, 0, kEscape, 0, 0, kPress, {}, {});
    EXPECT_EQ(frame(table, keys_down({kEnter, kEscape})), std::vector{kPress});
    EXPECT_TRUE(table.controls[0].fired);
    EXPECT_TRUE(frame(table, {}).empty());
    EXPECT_FALSE(table.controls[0].fired);
}

TEST(Controls, AnEmptyTableOrACursorAtTheEndGivesNothing) {
    ControlTable table;
    std::size_t cursor = 0;
    EXPECT_TRUE(next_fired_action(table, keys_down({kEnter}), {}, cursor).none());
    EXPECT_EQ(cursor, 0u);
    add_control(table, 0, kEnter, 0, 0, kPress, {}, {});
    cursor = 1;
    EXPECT_TRUE(next_fired_action(table, keys_down({kEnter}), {}, cursor).none());
    cursor = 7;
    EXPECT_TRUE(next_fired_action(table, keys_down({kEnter}), {}, cursor).none());
    EXPECT_EQ(cursor, 7u);
    EXPECT_FALSE(table.controls[0].fired);
}

} // namespace
} // namespace saltmarch
