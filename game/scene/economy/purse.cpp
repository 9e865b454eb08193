/*
 * Keeps the sides' amber and fish, and reads their research levels and the mission's permit bits.
 * The human side's purse lies in fields of its own and the others in a table by side, so each
 * purse function chooses between the two. Amounts stop at their bounds instead of wrapping.
 */
#include "game/scene/economy/purse.hpp"

#include "game/scene/economy/tables.hpp"

#include <algorithm>
#include <limits>
#include <variant>

namespace saltmarch {

namespace {

// A charge larger than the value ends at zero: 100 with -250 gives -150, which is cut to 0.
std::uint32_t add_saturated(std::uint32_t value, std::int64_t amount) {
    // Beyond 2^33 either way the result is already one of the bounds, so the
    // amount is cut there first and the sum cannot overflow.
    constexpr std::int64_t reach = std::int64_t{1} << 33;
    std::int64_t sum = std::int64_t{value} + std::clamp(amount, -reach, reach);
    return static_cast<std::uint32_t>(
        std::clamp<std::int64_t>(sum, 0, std::numeric_limits<std::uint32_t>::max()));
}

// Charges pass through without lowering the counter, so it only ever grows, and it stays at its
// maximum once there.
void count_gain(std::uint64_t& counter, std::int64_t amount) {
    if (amount <= 0) return;
    auto gain = static_cast<std::uint64_t>(amount);
    counter = counter > std::numeric_limits<std::uint64_t>::max() - gain
                  ? std::numeric_limits<std::uint64_t>::max()
                  : counter + gain;
}

} // namespace

// Negative amounts charge the purse. The human side's gains are counted in full, even where the
// purse itself is cut at its upper bound. No side means no effect.
void credit_purse(Scene& scene, std::optional<Side> side, std::int64_t amber, std::int64_t fish) {
    if (!side) return;
    if (scene.is_human(side)) {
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

// Paying cannot fail: 30 held against a price of 50 leaves 0. Callers that must not undercharge
// ask purse_holds first. Unlike a credit, this leaves the earnings counters alone.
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

// No side, or a side without an entry, reads as an empty purse, and reading adds no entry.
Purse purse_of(const Scene& scene, std::optional<Side> side) {
    if (!side) return {0, 0};
    if (scene.is_human(side)) return {scene.sides.amber, scene.sides.fish};
    auto found = scene.sides.purses.find(*side);
    return found == scene.sides.purses.end() ? Purse{0, 0} : found->second;
}

// Both amounts must be covered. A price of zero is met even without a side.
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

// The reference points into the given levels and lives no longer than they do. Too high an index
// falls on the last entry: 5 becomes 2, or 3 for the special levels. Kind numbers above 8 share
// the last case.
std::uint8_t& level_byte(Levels& levels, const UpgradeKind& kind) {
    std::size_t i = std::min<std::uint32_t>(upgrade_index(kind), 2);
    switch (upgrade_kind_number(kind)) {
    case 0:
        return levels.weapons;
    case 1:
        return levels.ram;
    case 2:
        return levels.armour;
    case 3:
        return levels.speed;
    case 4:
        return levels.arms[i];
    case 5:
        return levels.rate[i];
    case 6:
        return levels.reach[i];
    case 7:
        return levels.special[std::min<std::uint32_t>(upgrade_index(kind), 3)];
    case 8:
        return levels.armour_kinds[i];
    default:
        return levels.ram_kinds[i];
    }
}

std::uint8_t level_of(const Levels& levels, const UpgradeKind& kind) {
    // The lookup needs levels it may change, so it runs on a copy and the byte is returned by
    // value.
    Levels copy = levels;
    return level_byte(copy, kind);
}

bool permitted(const Scene& scene, std::uint32_t bit) {
    // Shifting a 128-bit value by 128 or more is undefined, so such bits count as not permitted.
    if (bit >= 128) return false;
    return ((scene.mission.permits >> bit) & 1U) != 0;
}

void clear_permit(Scene& scene, std::uint32_t bit) {
    if (bit >= 128) return;
    // Only the one bit falls: permits 1010 in binary become 1000 when bit 1 is cleared.
    scene.mission.permits &= ~(uint128{1} << bit);
}

} // namespace saltmarch
