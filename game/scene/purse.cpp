/*
 * Moves amber and fish in and out of the sides' purses and answers what a side holds and what the
 * mission permits. Functions given an optional side settle the case of no side first. The two that
 * change a purse, and purse_of, then split on is_human between the scene's own two fields and the
 * purse map. The writers reach the map with operator[], which makes a missing entry, while the
 * readers use find and so leave a const scene as it is.
 */
#include "game/scene/purse.hpp"

#include <algorithm>
#include <limits>
#include <variant>

namespace saltmarch {

namespace {

std::uint32_t add_saturated(std::uint32_t value, std::int64_t amount) {
    // Beyond 2^33 either way the result is already one of the bounds, so the
    // amount is cut there first and the sum cannot overflow.
    constexpr std::int64_t reach = std::int64_t{1} << 33;
    std::int64_t sum = std::int64_t{value} + std::clamp(amount, -reach, reach);
    return static_cast<std::uint32_t>(
        std::clamp<std::int64_t>(sum, 0, std::numeric_limits<std::uint32_t>::max()));
}

void count_gain(std::uint64_t& counter, std::int64_t amount) {
    if (amount <= 0) return;
    auto gain = static_cast<std::uint64_t>(amount);
    // Comparing with the room left above the counter finds an overflow before the addition could
    // wrap.
    counter = counter > std::numeric_limits<std::uint64_t>::max() - gain
                  ? std::numeric_limits<std::uint64_t>::max()
                  : counter + gain;
}

} // namespace

void credit_purse(Scene& scene, std::optional<Side> side, std::int64_t amber, std::int64_t fish) {
    if (!side) return;
    if (scene.is_human(side)) {
        // The amount asked for is counted, not what the purse had room for: a purse at 4294967290
        // credited with 10 stops at 4294967295, yet the counter rises by 10.
        count_gain(scene.sides.stats.amber_earned, amber);
        count_gain(scene.sides.stats.fish_caught, fish);
        scene.sides.amber = add_saturated(scene.sides.amber, amber);
        scene.sides.fish = add_saturated(scene.sides.fish, fish);
        return;
    }
    Purse& purse = scene.sides.purses[*side];
    purse.amber = add_saturated(purse.amber, amber);
    purse.fish = add_saturated(purse.fish, fish);
}

void pay_directly(Scene& scene, std::optional<Side> side, std::uint32_t amber, std::uint32_t fish) {
    if (!side) return;
    auto lower = [](std::uint32_t& value, std::uint32_t price) {
        value = value > price ? value - price : 0;
    };
    if (scene.is_human(side)) {
        lower(scene.sides.amber, amber);
        lower(scene.sides.fish, fish);
        return;
    }
    Purse& purse = scene.sides.purses[*side];
    lower(purse.amber, amber);
    lower(purse.fish, fish);
}

// For the acting side too this is the map's entry, which purse_of does not read for that side.
Purse& side_purse_entry(Scene& scene, Side side) {
    return scene.sides.purses[side];
}

Purse purse_of(const Scene& scene, std::optional<Side> side) {
    if (!side) return {0, 0};
    if (scene.is_human(side)) return {scene.sides.amber, scene.sides.fish};
    auto found = scene.sides.purses.find(*side);
    return found == scene.sides.purses.end() ? Purse{0, 0} : found->second;
}

// Ask this before pay_directly, which lowers a purse of 30 to 0 for a price of 50 and reports
// nothing.
bool purse_holds(const Scene& scene, std::optional<Side> side, std::uint32_t amber,
                 std::uint32_t fish) {
    Purse purse = purse_of(scene, side);
    return purse.amber >= amber && purse.fish >= fish;
}

Levels research_levels_of(const Scene& scene, std::optional<Side> side) {
    if (!side) return {};
    auto found = scene.sides.research_levels.find(*side);
    return found == scene.sides.research_levels.end() ? Levels{} : found->second;
}

bool permitted(const Scene& scene, std::uint32_t bit) {
    if (bit >= 128) return false;
    return ((scene.mission.permits >> bit) & 1U) != 0;
}

void clear_permit(Scene& scene, std::uint32_t bit) {
    if (bit >= 128) return;
    // The one must be 128 bits wide before the shift, or the upper bits could not be reached.
    scene.mission.permits &= ~(uint128{1} << bit);
}

} // namespace saltmarch
