// Sirens: the hurt they take, the song that charms the ships around them and
// their cycle of rest, rising, singing and hiding; the sheep's steps in
// their pen; the scorch marks a destroyed building leaves.

#include "game/scene/ambient/sheep.hpp"
#include "game/scene/combat/burning.hpp"
#include "game/scene/combat/shots.hpp"
#include "game/scene/creatures/sirens.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/rng.hpp"
#include "tests/game/scene/owners.hpp"
#include "tests/game/scene/small_scene.hpp"
#include "tests/support/determinism.hpp"
#include "tests/support/mission_world.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace saltmarch {
namespace {

using test::greek_owner;

using SirenWorld = test::MissionWorld;

// Drives the siren, sheep and burning rules directly on small hand-made worlds and compares the
// results with worked values. Each siren test builds this sea, writes the siren's record by hand,
// then calls the hit or step function itself, raising the tick count before the repeated steps.
// Where chance decides, a copy of the generator taken beforehand is advanced alongside, so both
// the outcome and the number of draws are checked. The burning tests work the same way on land and
// sea maps of their own and need the six-layer grid set up before the ground is burnt.
test::MissionText siren_sea() {
    test::Thing siren = test::thing(509, {}, 8);
    siren.ground = '~';
    return {.map = {"~~~~~~~~~", "~~~~~~~~~", "~~~~Z~~~~", "~~A~~~B~~", "~~~~~~~~~"},
            .things = {{'Z', siren},
                       {'A', test::ship(1, greek_owner)},
                       {'B', test::ship(2, greek_owner)}},
            .sides = {test::human_side(greek_owner)}};
}

TEST(SirenHits, OnlyWhileUpAndNeverHealing) {
    SirenWorld w(siren_sea());
    const ObjectId id = w.id_of(509);
    // Indexing makes the record if the world holds none for this id yet, so the test sets the
    // fields it relies on by hand.
    Siren& s = w.scene.combat.sirens[id];
    s.hp = 150;
    // In both of these states a hit of 5 must leave the 150 points untouched. Singing, set after
    // the loop, is a state in which hits count.
    for (SirenState state : {SirenState::Waiting, SirenState::Dying}) {
        s.state = state;
        hit_siren(w.scene, id, 5.0F, greek);
        EXPECT_EQ(s.hp, 150);
    }
    s.state = SirenState::Singing;
    // Hurt is scaled by 15 and ends up whole: 3.34 × 15 = 50.1, which takes 50 from 150. The
    // object's hull mirrors the points divided by 15, so it must be updated with them.
    hit_siren(w.scene, id, 3.34F, greek);
    EXPECT_EQ(s.hp, 100);
    ASSERT_TRUE(w.get(id).combat);
    EXPECT_FLOAT_EQ(w.get(id).combat->hull, 100.0F / 15.0F);
    // A negative hurt would add points if it were simply subtracted; it has to change nothing.
    hit_siren(w.scene, id, -7.0F, greek);
    EXPECT_EQ(s.hp, 100);
    // 1000 × 15 is far more than the 100 points left, so the result stops at 0 and does not go
    // negative.
    hit_siren(w.scene, id, 1000.0F, greek);
    EXPECT_EQ(s.hp, 0);
    EXPECT_FLOAT_EQ(w.get(id).combat->hull, 0.0F);
}

TEST(SirenSong, SharesAndTargets) {
    EXPECT_EQ(song_share(1), 88U);
    EXPECT_EQ(song_share(4), 22U);
    // The share shrinks as the count grows, 88, 44, 22, but goes no lower than for four: 88 / 6
    // would give 14, yet six still get 22.
    EXPECT_EQ(song_share(6), 22U);
    EXPECT_EQ(song_share(2), 44U);
    std::vector<Object> objects(3);
    objects[0].id = ObjectId{7};
    objects[1].id = ObjectId{8};
    objects[2].id = ObjectId{9};
    // The order is part of the result: id 8 comes before id 7 although the objects and the entries
    // hold them the other way round, and id 9 is left out.
    EXPECT_EQ(siren_targets({{0, 0, 1}, {1, 0, 0}, {2, 0, 1}, {3, 0, 5}}, objects),
              (std::vector<ObjectId>{ObjectId{8}, ObjectId{7}}));
}

TEST(SirenCycle, RisesSingsAtFrame45AndHidesThenRests) {
    SirenWorld w(siren_sea());
    const ObjectId id = w.id_of(509);
    const ObjectId a = w.id_of(201);
    const ObjectId b = w.id_of(202);
    // Both ships lie two columns and one row from the siren, so distance cannot explain why only
    // one of them is charmed.
    w.get(b).ship->heroes = {7};
    // A picture long enough for every window.
    w.get(id).frames.assign(163, Frame{});
    Siren& s = w.scene.combat.sirens[id];
    s.hp = 150;
    s.cell = position_cell(w.get(id));
    // With an area of a single cell the siren cannot come up elsewhere, so the later checks
    // against its cell hold whatever is drawn.
    s.area = CellRect::from_corners(s.cell.x, s.cell.y, s.cell.x, s.cell.y);
    s.rng = RngState{1234};
    s.state = SirenState::Waiting;
    s.rest = 0;
    w.scene.tick.ticks = 10;
    siren_step(w.scene, id, w.game->data, w.sprites);
    // Its one cell of area: a draw below 2 picks it either way.
    RngState rng{1234};
    (void)draw(rng);
    EXPECT_EQ(s.rng, rng);
    EXPECT_EQ(s.state, SirenState::Rising);
    EXPECT_EQ(s.clock.frame, 1);
    EXPECT_EQ(s.clock.end, 10);
    EXPECT_EQ(w.heard("app3"), 1U);
    std::vector<SirenState> states;
    // The state is Rising on entry, so the loop runs until the siren is back at Waiting; the bound
    // of 1000 ticks only keeps a stuck cycle from hanging the test.
    for (int k = 0; k < 1000 && s.state != SirenState::Waiting; ++k) {
        w.scene.tick.ticks += 1;
        const SirenState before = s.state;
        siren_step(w.scene, id, w.game->data, w.sprites);
        if (s.state != before) states.push_back(s.state);
    }
    EXPECT_EQ(states, (std::vector<SirenState>{SirenState::Singing, SirenState::SinkingBack,
                                               SirenState::Waiting}));
    EXPECT_EQ(w.heard("sir1"), 1U);
    // The song charmed the ship within reach but not the one with hero 7.
    ASSERT_TRUE(w.scene.combat.charmed.contains(a));
    EXPECT_FALSE(w.scene.combat.charmed.contains(b));
    const Charm& charm = w.scene.combat.charmed.at(a);
    // Around the siren at (4, 2) this rectangle runs from (-3, -5) to (12, 10) and so covers the
    // whole 9 × 5 map. It is searched after the cycle has ended, so the count matches the song's
    // only while nothing enters or leaves in between.
    std::vector<RectTarget> entries =
        targets_in_rect(w.scene, s.cell.x - 7, s.cell.y - 7, s.cell.x + 8, s.cell.y + 8);
    EXPECT_EQ(charm.share, song_share(entries.size()));
    EXPECT_EQ(charm.len, 750U);
    EXPECT_EQ(charm.cell, s.cell);
    EXPECT_EQ(charm.sent, s.cell);
    // Rest drawn anew: 250 to 1000 ticks.
    EXPECT_GE(s.rest, 250U);
    EXPECT_LE(s.rest, 1000U);
}

TEST(SirenCycle, ADeadSirenDiesAndLeavesAtTheEndOfItsRest) {
    SirenWorld w(siren_sea());
    const ObjectId id = w.id_of(509);
    w.get(id).frames.assign(163, Frame{});
    Siren& s = w.scene.combat.sirens[id];
    s.cell = position_cell(w.get(id));
    s.area = CellRect::from_corners(s.cell.x, s.cell.y, s.cell.x, s.cell.y);
    // Sinking finished with no points left is the fork in the cycle: the next step leads to Dying,
    // where a living siren would go back to Waiting.
    s.state = SirenState::SinkingBack;
    s.done = true;
    s.hp = 0;
    // The siren's entry in the held list must go as soon as it starts dying, not when its object
    // is removed.
    w.scene.script.held = {{id, Treasure{1, 0, 0}}};
    siren_step(w.scene, id, w.game->data, w.sprites);
    EXPECT_EQ(s.state, SirenState::Dying);
    EXPECT_EQ(w.heard("deamons"), 1U);
    EXPECT_TRUE(w.scene.script.held.empty());
    // The loop and the checks after it look the siren up by id, because the reference s no longer
    // refers to anything once the record is erased.
    for (int k = 0; k < 2000 && w.scene.combat.sirens.contains(id); ++k) {
        w.scene.tick.ticks += 1;
        siren_step(w.scene, id, w.game->data, w.sprites);
    }
    EXPECT_FALSE(w.scene.combat.sirens.contains(id));
    EXPECT_EQ(object_by_id(w.scene.objects, id), nullptr);
}

TEST(SheepSteps, FreeNeighboursInsideThePen) {
    std::array<std::uint8_t, 16> pen{};
    EXPECT_EQ(sheep_step(pen, 0, 0), (std::vector<std::uint32_t>{0, 6, 7}));
    EXPECT_EQ(sheep_step(pen, 3, 3), (std::vector<std::uint32_t>{2, 3, 4}));
    // The pen is 4 × 4, stored row by row as x + 4 * y, so this takes cell (1, 1). From (0, 0)
    // that is the diagonal neighbour, and direction 7 drops out.
    pen[1 + 4 * 1] = 1;
    EXPECT_EQ(sheep_step(pen, 0, 0), (std::vector<std::uint32_t>{0, 6}));
    // All neighbours of (2, 2) lie inside the pen, and only direction 3, towards (1, 1), is taken.
    // The last two arguments limit the search to directions 2 to 4, which leaves 2 and 4.
    EXPECT_EQ(sheep_step(pen, 2, 2, 2, 4), (std::vector<std::uint32_t>{2, 4}));
    pen.fill(1);
    EXPECT_TRUE(sheep_step(pen, 1, 1).empty());
}

// ---- Scorch marks ----

TEST(BurnShapes, ClassesOfTheGroundTiles) {
    EXPECT_EQ(burn_shape(0), 0);
    EXPECT_EQ(burn_shape(1), 1);
    EXPECT_EQ(burn_shape(5), 2);
    // Tiles 5 and 6 fall on either side of a class border, so an off-by-one in the ranges shows
    // here.
    EXPECT_EQ(burn_shape(6), 3);
    EXPECT_EQ(burn_shape(10), 4);
    EXPECT_EQ(burn_shape(23), 10);
    EXPECT_EQ(burn_shape(36), 16);
    EXPECT_EQ(burn_shape(41), 17);
    EXPECT_EQ(burn_shape(43), 19);
    // The classes end at tile 43; 44 falls back to 0, the same result as tile 0.
    EXPECT_EQ(burn_shape(44), 0);
}

// The world's map with six layers, so layer 5 can take overlays.
void six_layers(Scene& scene) {
    CellGrid& grid = scene.map.map_grid;
    if (grid.layers >= 6) return;
    const std::size_t per = std::size_t{grid.width} * grid.height;
    // Layers lie one after another, so growing the vector adds zeroed layers at the end and moves
    // no existing cell. On a 6 × 4 map a layer has 24 cells and layer 5 starts at index 120.
    grid.cells.resize(per * 6, 0);
    grid.layers = 6;
}

TEST(BurnGround, ATownScorchesItsLandCellsEachWithItsOwnDraws) {
    SirenWorld w({.map = {"~~~~~~", "~.T..~", "~....~", "~~~~~~"},
                  .things = {{'T', test::building(51, greek_owner)}},
                  .sides = {test::human_side(greek_owner)}});
    six_layers(w.scene);
    const ObjectId town = w.id_of(51);
    const std::size_t index = *find_object(w.scene.objects, town);
    const Cell at = w.scene.objects[index].cell;
    // One cell of the footprint already has an overlay: it keeps it.
    CellGrid& grid = w.scene.map.map_grid;
    const std::size_t per = std::size_t{grid.width} * grid.height;
    const std::size_t right =
        static_cast<std::size_t>(at.x + 1) + static_cast<std::size_t>(at.y) * grid.width;
    // The town stands at (2, 1), so the cell to its right is 3 + 1 * 6 = 9 within a layer and 129
    // in layer 5.
    const std::size_t kept = per * 5 + right;
    grid.cells[kept] = 0x0801;
    w.scene.map.terrain.words[right] |= 0x800000;
    // Copied before the burning, which advances the object's own generator; the expected draws are
    // replayed from this copy.
    const RngState before = object_random(w.scene, index);
    burn_ground(w.scene, index, w.game->data, w.sprites);
    RngState lcg = before;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> draws;
    // Two draws for each of the four footprint cells, row by row. The kept cell uses up its pair
    // as well, otherwise the cells after it would get different marks.
    for (int k = 0; k < 4; ++k) {
        const std::uint32_t a = draw(lcg);
        const std::uint32_t b = draw(lcg);
        draws.emplace_back(a, b);
    }
    EXPECT_EQ(object_random(w.scene, index), lcg);
    // Cells (0,0), (0,1), (1,1) are land with no overlay; (1,0) is kept.
    ASSERT_EQ(w.scene.map.dug.size(), 3U);
    // Positions in the footprint, with x = k % 2 and y = k / 2; position 1 is the kept cell and is
    // skipped.
    const std::array<std::size_t, 3> which{0, 2, 3};
    for (std::size_t k = 0; k < 3; ++k) {
        const DugCell& d = w.scene.map.dug[k];
        const auto [a, b] = draws[which[k]];
        EXPECT_EQ(d.layer, 5U);
        EXPECT_EQ(d.x, static_cast<std::uint32_t>(at.x) + which[k] % 2);
        EXPECT_EQ(d.y, static_cast<std::uint32_t>(at.y) + which[k] / 2);
        // The set lies between 38 and 46: with a % 3 = 2 and b % 3 = 1 it is 38 + 6 + 1 = 45.
        EXPECT_EQ(std::uint32_t{d.set}, 38 + 3 * (a % 3) + b % 3);
        EXPECT_EQ(d.tile, burn_shape(static_cast<std::uint8_t>(
                              grid.cells[d.x + std::size_t{d.y} * grid.width] & 0xFF)));
        // The overlay word holds the tile in its low byte and the set in its high byte, so tile 1
        // of set 45 is stored as 0x2D01.
        EXPECT_EQ(grid.cells[per * 5 + d.x + std::size_t{d.y} * grid.width],
                  static_cast<std::uint16_t>(d.tile | (d.set << 8)));
    }
    EXPECT_EQ(grid.cells[kept], std::uint16_t{0x0801});
}

TEST(BurnGround, OffTheLandNothingIsMarkedButTheDrawsAreTaken) {
    SirenWorld sea({.map = {"~~~~", "~P~~", "~~~~"},
                    .things = {{'P',
                                [] {
                                    test::Thing t = test::building(57, greek_owner);
                                    t.ground = '~';
                                    return t;
                                }()}},
                    .sides = {test::human_side(greek_owner)}});
    six_layers(sea.scene);
    const std::size_t index = *find_object(sea.scene.objects, sea.id_of(57));
    const std::uint32_t before = object_random(sea.scene, index).value;
    burn_ground(sea.scene, index, sea.game->data, sea.sprites);
    EXPECT_TRUE(sea.scene.map.dug.empty());
    // The generator ends two steps on although nothing was marked, so the ground under a building
    // does not change what the object draws later.
    EXPECT_EQ(object_random(sea.scene, index).value, lcg_step(lcg_step(before)));
}

} // namespace
} // namespace saltmarch
