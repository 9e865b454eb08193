// The numbers of the window-event handling: sliders, wheel, pinch, the
// 5-pixel rules and the typed lines' limits.

#include "game/app/rules/input_rules.hpp"

#include <gtest/gtest.h>

#include <string>

namespace saltmarch {
namespace {

// The pointer's x for a bar at 100 with zoom 2 and r pixels into the track.
double at(std::int64_t r) {
    return 100.0 + 2.0 * static_cast<double>(r + 33);
}

TEST(InputRules, SliderEndsAndSteps) {
    // A track of 141 and a knob of 20: ends at r ≤ 10 and r ≥ 131.
    EXPECT_EQ(slider_position_at(at(-500), 100, 2, 141, 20, 4001), 0);
    EXPECT_EQ(slider_position_at(at(10), 100, 2, 141, 20, 4001), 0);
    EXPECT_EQ(slider_position_at(at(11), 100, 2, 141, 20, 4001), 33);    // 4001 × 1 / 121
    EXPECT_EQ(slider_position_at(at(70), 100, 2, 141, 20, 9), 4);        // 9 × 60 / 121
    EXPECT_EQ(slider_position_at(at(130), 100, 2, 141, 20, 4001), 3967); // 4001 × 120 / 121
    EXPECT_EQ(slider_position_at(at(131), 100, 2, 141, 20, 4001), 4000);
    EXPECT_EQ(slider_position_at(1e300, 100, 2, 141, 20, 4001), 4000);
    // A knob wider than the track still has a span of one pixel.
    EXPECT_EQ(slider_position_at(at(16), 100, 2, 10, 30, 10), 9);
    EXPECT_EQ(slider_position_at(at(15), 100, 2, 10, 30, 10), 0);
    EXPECT_EQ(slider_position_at(at(50), 100, 2, 141, 20, 0), 0);
}

TEST(InputRules, TheNineSlidersPositions) {
    const std::int64_t positions[] = {9, 10, 10, 13, 23, 4001, 4001, 4001, 4001};
    for (std::uint8_t kind = 0; kind < 9; ++kind)
        EXPECT_EQ(slider_positions(kind), positions[kind]) << int(kind);
    EXPECT_EQ(slider_positions(9), 0);
}

TEST(InputRules, WheelCarry) {
    float carry = 0;
    // A notch reported as 120 pixels scrolls two rows up.
    EXPECT_EQ(wheel_list_steps(carry, 120.0F / wheel_pixels_a_line), -2);
    EXPECT_EQ(carry, 0.0F);
    // 30 pixels twice: one row.
    EXPECT_EQ(wheel_list_steps(carry, 30.0F / wheel_pixels_a_line), 0);
    EXPECT_EQ(wheel_list_steps(carry, 30.0F / wheel_pixels_a_line), -1);
    EXPECT_EQ(carry, 0.0F);
    // Toward the user, down; fractions either way are carried toward zero.
    EXPECT_EQ(wheel_list_steps(carry, -1.0F), 1);
    EXPECT_EQ(wheel_list_steps(carry, -0.75F), 0);
    EXPECT_EQ(carry, -0.75F);
    EXPECT_EQ(wheel_list_steps(carry, 1.0F), 0);
    EXPECT_EQ(carry, 0.25F);
}

TEST(InputRules, PinchAndClicks) {
    EXPECT_DOUBLE_EQ(pinch_zoom(0.25), 1.25);
    EXPECT_DOUBLE_EQ(pinch_zoom(-0.5), 0.5);
    EXPECT_DOUBLE_EQ(pinch_zoom(-3.0), 0.1);
    EXPECT_FALSE(moved_past_click(10, 10, 13, 14));
    EXPECT_TRUE(moved_past_click(10, 10, 13, 14.01));
    EXPECT_TRUE(moved_past_click(10, 10, 4, 10));
}

TEST(InputRules, TypedLines) {
    // Forty characters take no more; a two-byte character counts once.
    std::string name;
    for (int i = 0; i < 45; ++i)
        if (save_name_takes(name)) name += i % 2 ? "a" : "\xc3\xa9";
    EXPECT_EQ(name.size(), 60u);
    EXPECT_FALSE(save_name_takes(name));
    EXPECT_TRUE(chat_line_takes(std::string(199, 'x')));
    EXPECT_FALSE(chat_line_takes(std::string(200, 'x')));
    EXPECT_EQ(chat_prompt(""), "Say: _");
    EXPECT_EQ(chat_prompt("ahoy"), "Say: ahoy_");
    std::string line = "a\xc3\xa9\xe2\x82\xac";
    remove_last_character(line);
    EXPECT_EQ(line, "a\xc3\xa9");
    remove_last_character(line);
    EXPECT_EQ(line, "a");
    remove_last_character(line);
    remove_last_character(line);
    EXPECT_EQ(line, "");
}

} // namespace
} // namespace saltmarch
