#pragma once
// The proof that a scene's turns read no archive: every frame set, picture
// and mask the tick asks for was loaded with the scene (or its restore).

#include "game/assets/game_data.hpp"
#include "game/assets/image.hpp"
#include "game/scene/scene.hpp"
#include "tests/support/determinism.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>

namespace saltmarch::test {

// The data set with its archives taken out; the rest (palette, tile sets,
// strings) is all that a turn may still read of it.
inline GameData without_archives(const GameData& data) {
    GameData bare{};
    bare.palette = data.palette;
    bare.cycles = data.cycles;
    bare.tile_sets = data.tile_sets;
    bare.animated = data.animated;
    bare.strings = data.strings;
    return bare;
}

// Whether no loader has put anything into the caches.
inline bool untouched(const SpriteTables& sprites) {
    return sprites.tiles.entries.empty() && sprites.pictures.entries.empty() &&
           sprites.sequences.empty() && sprites.composites.empty() && sprites.sprite_sets.empty() &&
           sprites.frame_sets.empty() && !sprites.frame_sets_loaded && !sprites.tick_table;
}

// The scene's turns as usual, and on a copy against the data set without
// its archives and caches of its own: the same check values and refusals
// turn after turn, and caches left empty, show that the turns read no
// archive, only the table the scene was made with.
inline void expect_turns_read_no_archive(const Scene& scene, std::span<const ScriptedOrder> script,
                                         std::uint32_t turns, const GameData& data,
                                         SpriteTables& sprites) {
    Scene usual = scene;
    Scene blind = scene;
    const TurnRun expected = run_turns(usual, script, turns, 0, data, sprites);
    const GameData bare = without_archives(data);
    SpriteTables fresh{};
    const TurnRun run = run_turns(blind, script, turns, 0, bare, fresh);
    EXPECT_EQ(run.checks, expected.checks);
    EXPECT_EQ(run.refusals, expected.refusals);
    EXPECT_EQ(blind.objects.size(), usual.objects.size());
    EXPECT_TRUE(untouched(fresh)) << "a turn went to the archive";
}

} // namespace saltmarch::test
