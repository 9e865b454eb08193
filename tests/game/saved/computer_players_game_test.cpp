// Two computer players play the large mission: the saved games at the end
// of two runs are the same bytes, and a run saved and restored half way
// gives the same check values as one that went on; in a release build also
// one saved in the middle of the whole match.

#include "game/saved/restore.hpp"
#include "game/saved/save_file.hpp"
#include "game/saved/snapshot.hpp"
#include "game/scene/sprites.hpp"
#include "tests/support/computer_match.hpp"
#include "tests/support/determinism.hpp"
#include "tests/support/no_archive.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/world/synthetic_game.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

namespace saltmarch {
namespace {

constexpr std::uint32_t half = 200;

Scene computers_game(const test::SyntheticGame& game, SpriteTables& sprites) {
    return test::computer_match_scene(game, sprites);
}

std::vector<std::uint8_t> saved_bytes(const Scene& scene, const test::TempDir& dir,
                                      const char* name) {
    const auto path = dir.path() / name;
    auto written = write_save_file(snapshot_scene(scene), path, false);
    if (!written) throw std::runtime_error(written.error().text());
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The first place two saved games differ, with some text around it.
std::string first_difference(const std::vector<std::uint8_t>& a,
                             const std::vector<std::uint8_t>& b) {
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    if (i == a.size() && i == b.size()) return "";
    const std::size_t from = i < 120 ? 0 : i - 120;
    auto around = [&](const std::vector<std::uint8_t>& v) {
        return std::string(v.begin() + static_cast<std::ptrdiff_t>(std::min(from, v.size())),
                           v.begin() + static_cast<std::ptrdiff_t>(std::min(i + 80, v.size())));
    };
    return "at byte " + std::to_string(i) + ":\n" + around(a) + "\n" + around(b);
}

TEST(ComputerPlayersGame, SavedAndRestoredHalfWayPlaysOnAlike) {
    const test::SyntheticGame& game = test::computer_match_game();
    test::TempDir dir;
    SpriteTables sprites{};
    Scene straight = computers_game(game, sprites);
    test::run_turns(straight, {}, half, 0, game.data, sprites);
    DataExpected<Scene> restored = restore_scene(game.data, sprites, snapshot_scene(straight));
    ASSERT_TRUE(restored) << restored.error().display();
    // No human side before the save, none after the load.
    EXPECT_FALSE(restored->has_human());
    const test::TurnRun on = test::run_turns(straight, {}, half, 0, game.data, sprites);
    const test::TurnRun after = test::run_turns(*restored, {}, half, 0, game.data, sprites);
    EXPECT_EQ(on.checks, after.checks);
    // The check values leave out the ambient generator; the shots, fires and
    // rocking ships drawing from it must still have drawn alike.
    EXPECT_EQ(restored->tick.gull_rng, straight.tick.gull_rng);

    SpriteTables other_sprites{};
    Scene again = computers_game(game, other_sprites);
    test::run_turns(again, {}, 2 * half, 0, game.data, other_sprites);
    EXPECT_EQ(first_difference(saved_bytes(straight, dir, "straight.json"),
                               saved_bytes(again, dir, "again.json")),
              "");
    ASSERT_TRUE(straight.computer.computers);
    EXPECT_EQ(straight.computer.computers->players.size(), 2U);
}

// A game restored half way, in caches of its own, loads the table the tick
// reads: its turns read no archive either, and play on as the game that
// went on.
TEST(ComputerPlayersGame, ARestoredGameReadsNoArchive) {
    const test::SyntheticGame& game = test::computer_match_game();
    SpriteTables sprites{};
    Scene straight = computers_game(game, sprites);
    test::run_turns(straight, {}, half, 0, game.data, sprites);
    SpriteTables restore_sprites{};
    DataExpected<Scene> restored =
        restore_scene(game.data, restore_sprites, snapshot_scene(straight));
    ASSERT_TRUE(restored) << restored.error().display();
    test::expect_turns_read_no_archive(*restored, {}, half, game.data, restore_sprites);
    const test::TurnRun on = test::run_turns(straight, {}, half, 0, game.data, sprites);
    const test::TurnRun after = test::run_turns(*restored, {}, half, 0, game.data, restore_sprites);
    EXPECT_EQ(on.checks, after.checks);
}

// The whole match's middle, step 22,500 (turn 9,000), in a release build;
// the other builds have the half-way save above, unless
// SALTMARCH_COMPUTER_TURNS gives them a match of their own.
TEST(ComputerPlayersGame, ALongMatchSavedAndRestoredInItsMiddlePlaysOnAlike) {
    if (!test::optimised_build && !test::computer_match_turns_given())
        GTEST_SKIP() << "a release build's test";
    const test::SyntheticGame& game = test::computer_match_game();
    SpriteTables sprites{};
    Scene straight = computers_game(game, sprites);
    const std::uint32_t middle = test::computer_match_long_turns() / 2;
    test::run_turns(straight, {}, middle, 0, game.data, sprites);
    ASSERT_TRUE(straight.computer.computers);
    EXPECT_EQ(std::uint64_t{straight.computer.computers->tick}, std::uint64_t{middle} * 5 / 2);
    DataExpected<Scene> restored = restore_scene(game.data, sprites, snapshot_scene(straight));
    ASSERT_TRUE(restored) << restored.error().display();
    const std::uint32_t on = std::min<std::uint32_t>(middle, 1000);
    const test::TurnRun went_on = test::run_turns(straight, {}, on, 0, game.data, sprites);
    const test::TurnRun after = test::run_turns(*restored, {}, on, 0, game.data, sprites);
    EXPECT_EQ(went_on.checks, after.checks);
    EXPECT_EQ(restored->tick.gull_rng, straight.tick.gull_rng);
}

} // namespace
} // namespace saltmarch
