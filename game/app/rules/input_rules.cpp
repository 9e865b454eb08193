/*
 * Answers questions about pointer, wheel, pinch and typing input from the numbers and text handed
 * in. The functions do not build on one another, and nothing is kept here between calls: the
 * wheel's carry and the typed line belong to the caller and are changed through references.
 */
#include "game/app/rules/input_rules.hpp"

#include "game/scene/numeric.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>

namespace saltmarch {

namespace {

// Indexed by slider kind. A count of 4001 means positions 0 to 4000.
constexpr std::array<std::int64_t, settings_slider_kinds> positions_of = {9,    10,   10,   13,  23,
                                                                          4001, 4001, 4001, 4001};

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so a two-byte letter counts
// once.
std::size_t characters(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

} // namespace

std::int64_t slider_positions(std::uint8_t kind) {
    return kind < settings_slider_kinds ? positions_of[kind] : 0;
}

std::int64_t slider_position_at(double pointer_x, double bar_x, double zoom, std::int64_t track,
                                std::int64_t knob, std::int64_t positions) {
    if (positions <= 0) return 0;
    const std::int64_t r =
        std::int64_t{saturating_cast<std::int32_t>((pointer_x - bar_x) / zoom)} - 33;
    const std::int64_t half = knob / 2;
    // At least 1, so a knob as wide as its track cannot cause a division by zero.
    const std::int64_t span = std::max<std::int64_t>(track - knob, 1);
    if (r <= half) return 0;
    if (r >= half + span) return positions - 1;
    // With track 200, knob 20 and 10 positions, half is 10 and span 180: r = 100 gives 10 * 90 /
    // 180 = 5.
    return std::min(positions - 1, positions * (r - half) / span);
}

std::int64_t wheel_list_steps(float& carry, float lines) {
    const float total = carry + lines;
    const auto whole = saturating_cast<std::int64_t>(total);
    // A carry of 0.5 and 0.75 lines make 1.25: the result is -1 and 0.25 stays for the next turn.
    carry = total - static_cast<float>(whole);
    return -whole;
}

double pinch_zoom(double delta) {
    // The floor keeps the factor above zero for a delta of -1 or less.
    return std::max(delta + 1.0, 0.1);
}

bool moved_past_click(double from_x, double from_y, double to_x, double to_y) {
    const double dx = to_x - from_x, dy = to_y - from_y;
    // Squares are compared, so no root is needed; a move of (3, 4) is exactly 25 and still a
    // click.
    return dx * dx + dy * dy > 25.0;
}

bool save_name_takes(std::string_view name) {
    return characters(name) <= 39;
}

bool chat_line_takes(std::string_view line) {
    return line.size() <= 199;
}

std::string chat_prompt(std::string_view line) {
    return fmt::format("Say: {}_", line);
}

void remove_last_character(std::string& line) {
    while (!line.empty()) {
        // Continuation bytes go until the lead byte has gone too, so no half character stays
        // behind.
        const bool continuation = (static_cast<unsigned char>(line.back()) & 0xC0) == 0x80;
        line.pop_back();
        if (!continuation) return;
    }
}

} // namespace saltmarch
