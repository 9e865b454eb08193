/*
 * Checks that a view built from a scene stays in step with it while the scene never depends on the
 * view. Scene changes are queued as view events on the scene's tick; follow_scene turns them into
 * repainted pictures or a screen shake and leaves the queue empty. Fog edges and smoke puffs are
 * also tested alone, through the functions that refresh and age them. The last scene test plays
 * one script on two copies of a scene, one of them followed by a view, and compares the check
 * values turn by turn.
 */
#include "game/render/view.hpp"
#include "game/scene/combat/burning.hpp"
#include "game/scene/combat/shot_flight.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/sight.hpp"
#include "game/scene/terrain.hpp"
#include "tests/support/build_kind.hpp"
#include "tests/support/determinism.hpp"
#include "tests/support/world/synthetic_game.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <limits>
#include <variant>

namespace saltmarch {
namespace {

// Packs a colour as 0xRRGGBB with the top byte clear, the form the view's colours are compared in:
// red 1, green 2, blue 3 gives 0x010203.
std::uint32_t rgb(Rgb c) {
    return (std::uint32_t{c.red} << 16) | (std::uint32_t{c.green} << 8) | c.blue;
}

TEST(SceneView, MadeFromTheScenesMapAndPalette) {
    static const test::SyntheticGame game;
    for (const char* name : {"empty_sea", "two_sides", "miss004"}) {
        SCOPED_TRACE(name);
        // Fresh tables for each map, so sprites loaded for one cannot hide a failed load for the
        // next.
        SpriteTables sprites;
        Scene scene = test::world_scene(game, sprites, name);
        auto view = make_view(scene, game.data, sprites);
        ASSERT_TRUE(view) << view.error().display();
        // A cell is 64 pixels wide in the terrain picture and 8 in the small one, so the two stay
        // at 8 to 1.
        EXPECT_EQ(view->terrain_picture.width, scene.width() * 64);
        EXPECT_EQ(view->terrain_picture.height, scene.height() * 64);
        EXPECT_EQ(view->small_picture.width, scene.width() * 8);
        EXPECT_EQ(view->small_picture.height, scene.height() * 8);
        // Entry 240 is expected as 0x10000F0: bit 24 lies above any packed RGB value, so the entry
        // cannot be mistaken for a colour. Entry 7 is an ordinary palette colour.
        EXPECT_EQ(view->colours[240], 0x1000000U + 240);
        EXPECT_EQ(view->colours[7], rgb(test::world_colour(7)));
        // The set-up's sight is drawn around at once.
        EXPECT_EQ(view->fog_edges.seen.size(), std::size_t{scene.width()} * scene.height());
    }
}

// A changed cell reaches the view only through the tick's report, and the
// view it gives is the one a view made afresh from the changed grid shows.
TEST(SceneView, ChangedCellsRepaintThePictures) {
    static const test::SyntheticGame game;
    SpriteTables sprites;
    Scene scene = test::world_scene(game, sprites, "two_sides");
    auto view = make_view(scene, game.data, sprites);
    ASSERT_TRUE(view);
    // Both are copied now because follow_scene changes the view in place.
    const TerrainPicture before = view->terrain_picture;
    const std::uint64_t version = view->small_picture_version;
    // The last two fields are one cell value split into its low byte and the bits above it.
    const std::vector<DugCell> changes{{0, 1, 1, test::kLandCell & 0xFF, test::kLandCell >> 8},
                                       {0, 3, 2, test::kShoreCell & 0xFF, test::kShoreCell >> 8}};
    // The grid has to change before the view follows: the event names cells, and the repainted
    // view is compared with one made from the grid as it then stands.
    const std::vector<DugCell> kept = apply_dug_cells(scene.map.map_grid, changes);
    ASSERT_EQ(kept, changes);
    refresh_cell_terrain(scene, kept, game.data);
    ASSERT_EQ(scene.tick.view_events, (std::vector<ViewEvent>{{ViewEvent::CellsChanged{changes}}}));

    follow_scene(*view, scene, game.data, sprites);
    EXPECT_TRUE(scene.tick.view_events.empty());
    auto fresh = make_view(scene, game.data, sprites);
    ASSERT_TRUE(fresh);
    // Guards the comparisons below: if the new cells looked like the old ones, an unpainted view
    // would equal the fresh one too.
    EXPECT_NE(view->terrain_picture, before);
    EXPECT_EQ(view->terrain_picture, fresh->terrain_picture);
    EXPECT_EQ(view->small_picture.pixels, fresh->small_picture.pixels);
    // The overview's shrunk copy is made again.
    EXPECT_EQ(view->small_picture_version, version + 1);
}

TEST(SceneView, FogEdgesFollowTheSight) {
    Scene scene{};
    scene.map.masks.width = 10;
    scene.map.masks.height = 10;
    // One sight entry a cell, 10 × 10, indexed by x + y * 10. The ship's owner below matches the
    // human side set here, so what it sees counts for the player.
    scene.map.sight.assign(100, 0);
    scene.sides.human = MissionDescriptor{.nation = 1, .player = 0, .state = 0};
    Object ship{};
    ship.id = ObjectId{1};
    ship.kind = object_kind_of(200);
    ship.x = cell_centre(2);
    ship.y = cell_centre(2);
    ship.owner = Side{1, 0};
    ship.ship = Ship{};
    ship.combat = Combatant{};
    scene.objects.push_back(ship);
    // Sight is updated at both places: cell (2, 2), index 22, is then seen but no longer in sight,
    // while (8, 8), index 88, is in sight now. One update after the move would leave the first
    // cell unexplored.
    update_sight(scene);
    scene.objects[0].x = cell_centre(8);
    scene.objects[0].y = cell_centre(8);
    update_sight(scene);
    FogEdges edges;
    refresh_fog_edges(edges, scene);
    EXPECT_EQ(edges.now[8 + 8 * 10], 15);
    EXPECT_EQ(edges.seen[2 + 2 * 10], 15);
    EXPECT_EQ(edges.now[2 + 2 * 10], 0);
    // Without fog there is no sight to draw around: the edges stay.
    scene.map.fog = false;
    // A new, empty object is used because the filled one could not show whether the refresh had
    // left it alone.
    FogEdges none;
    refresh_fog_edges(none, scene);
    EXPECT_TRUE(none.now.empty());
}

TEST(SceneView, ABoltShakesTheViewNotTheScene) {
    GameData data;
    SpriteTables sprites;
    Scene scene;
    SceneView view;
    follow_scene(view, scene, data, sprites);
    EXPECT_FALSE(view.screen_shake);
    // The scene only carries the request; the shake itself is kept in the view, and following the
    // scene takes the event off the queue.
    scene.tick.view_events.push_back({ViewEvent::ScreenShake{}});
    follow_scene(view, scene, data, sprites);
    EXPECT_EQ(view.screen_shake, 0.0F);
    EXPECT_TRUE(scene.tick.view_events.empty());
}

TEST(SceneView, TrailsMakeNoPuffsWithoutPictures) {
    const struct {
        bool trails;
    } rows[] = {{false}, {true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.trails);
        GameData data;
        SpriteTables sprites;
        Scene scene;
        SceneView view;
        // The switch reaches the scene as well as the view: the scene's flag decides whether the
        // shot clock queues trail events at all.
        set_graphic_trails(view, scene, row.trails);
        EXPECT_EQ(scene.combat.graphic_trails, row.trails);
        Shot pot{};
        pot.letter = 12;
        pot.to = {100.0F, 0.0F};
        pot.flight = 1.0F;
        scene.combat.shots = {pot};
        advance_shot_clock(scene, 0.1F);
        EXPECT_EQ(scene.tick.view_events.size(), row.trails ? 2U : 0U);
        // The game data is empty, so the queued events find no pictures. They must still be
        // consumed, and leave neither a puff nor an empty sprite entry behind.
        follow_scene(view, scene, data, sprites);
        EXPECT_TRUE(view.trail_puffs.empty());
        EXPECT_TRUE(view.trail_sprites.empty());
    }
}

// The large mission's ships of both seats sent about and at each other.
std::vector<test::ScriptedOrder> large_script(const Scene& scene, std::uint32_t turns) {
    // Ids are kept rather than pointers, since the script is played on two separate copies of the
    // scene. Index 0 holds nation 1's ships, index 1 those of every other owner.
    std::array<std::vector<ObjectId>, 2> own;
    for (const Object& o : scene.objects)
        if (o.ship && o.owner) own[o.owner->nation == 1 ? 0 : 1].push_back(o.id);
    // The fixed seed gives the same script on each run, as long as the draws below keep their
    // number and order.
    RngState state{0x51EA};
    std::vector<test::ScriptedOrder> script;
    // Without ships on both sides there is nobody to draw from, so the script stays empty and the
    // caller's assertion stops the test.
    if (own[0].empty() || own[1].empty()) return script;
    for (std::uint32_t turn = 0; turn < turns; turn += 10) {
        for (std::uint64_t seat = 0; seat < 2; ++seat) {
            const auto& mine = own[seat];
            const auto& theirs = own[1 - seat];
            const ObjectId ship = mine[draw_below(state, static_cast<std::uint32_t>(mine.size()))];
            const ObjectId enemy =
                theirs[draw_below(state, static_cast<std::uint32_t>(theirs.size()))];
            // Whole map positions from 0 to 8191. They are drawn even when the order becomes an
            // attack, so the choice of order does not alter which draws are made.
            const auto x = static_cast<float>(draw_below(state, 128 * 64));
            const auto y = static_cast<float>(draw_below(state, 128 * 64));
            Order order = draw_below(state, 3) == 0
                              ? Order{Order::Attack{.ship = ship, .target = enemy}}
                              : Order{Order::Move{.ship = ship, .x = x, .y = y}};
            // The second seat acts three turns after the first: the pass for turn 20 gives orders
            // at turns 20 and 23.
            script.push_back({turn + static_cast<std::uint32_t>(seat) * 3, seat, order});
        }
    }
    return script;
}

// A view, with trails on, following the scene turn after turn changes
// nothing the check value sees: the same turns give the same values as the
// headless scene's. A sanitizer build plays a fifth of the run: the whole
// of it took minutes of a parallel test run there.
TEST(SceneView, AViewChangesNoCheckValueOverALongRun) {
    static const test::SyntheticGame game;
    constexpr std::uint32_t turns = test::optimised_build ? 1000 : 200;
    SpriteTables sprites;
    Scene headless = test::world_scene(game, sprites, "large");
    // Copied before any turn is played, so both runs start from the same state; run_turns advances
    // the headless scene itself.
    Scene viewed = headless;
    const auto script = large_script(headless, turns);
    ASSERT_FALSE(script.empty());
    const test::TurnRun alone = test::run_turns(headless, script, turns, 0, game.data, sprites);

    auto view = make_view(viewed, game.data, sprites);
    ASSERT_TRUE(view);
    set_graphic_trails(*view, viewed, true);
    std::vector<std::uint64_t> checks;
    for (std::uint32_t turn = 0; turn < turns; ++turn) {
        std::vector<TurnItem> items;
        for (const test::ScriptedOrder& scripted : script)
            if (scripted.turn == turn) items.push_back({scripted.seat, scripted.order});
        // The check is taken before the view follows, so anything the view changed in the scene
        // would show from the next turn's value on. The step arguments have to agree with those of
        // run_turns, or the values differ without any fault of the view.
        checks.push_back(advance_turn(viewed, items, 0, 5, 0.02F, game.data, sprites).check);
        follow_scene(*view, viewed, game.data, sprites);
    }
    EXPECT_EQ(checks, alone.checks);
    EXPECT_EQ(viewed.tick.ticks, headless.tick.ticks);
    // The ships went their ways: the values compared mean something.
    const Scene start = test::world_scene(game, sprites, "large");
    // Both scenes have been played on, so the start is loaded again. A ship that is gone counts as
    // moved, like one whose position changed.
    std::size_t moved = 0;
    for (const Object& before : start.objects) {
        const Object* now = object_by_id(viewed.objects, before.id);
        if (before.ship && (now == nullptr || now->x != before.x || now->y != before.y)) ++moved;
    }
    EXPECT_GE(moved, 4U);
}

TEST(SceneView, SmokePuffsAgeAFrameEachStepAndGoWhenPlayed) {
    SceneView view;
    // The tick count up to which the puffs have been aged; each call ages them by the difference
    // from it.
    view.puff_ticks = 100;
    // Sprite 7 has six frames, counters 0 to 5; sprite 8 has an entry without frames, and sprite 9
    // has no entry.
    view.trail_sprites[7] = std::vector<Frame>(6);
    view.trail_sprites[8] = {};
    view.trail_puffs = {TrailPuff{.x = 1.0F, .sprite = 7}, TrailPuff{.x = 2.0F, .sprite = 8},
                        TrailPuff{.x = 3.0F, .sprite = 9}, TrailPuff{.x = 4.0F, .sprite = 7}};
    view.trail_puffs[3].counter = 3;
    // A puff whose pictures are missing or empty goes at once.
    age_trail_puffs(view, 102);
    // Two steps, 100 to 102, take the counters from 0 to 2 and from 3 to 5. Counter 5 is the last
    // of six frames, so that puff is still there.
    ASSERT_EQ(view.trail_puffs.size(), 2U);
    EXPECT_EQ(view.trail_puffs[0].counter, 2U);
    EXPECT_EQ(view.trail_puffs[1].counter, 5U);
    // No step, or a count that went back, ages nothing.
    age_trail_puffs(view, 102);
    age_trail_puffs(view, 50);
    ASSERT_EQ(view.trail_puffs.size(), 2U);
    EXPECT_EQ(view.trail_puffs[0].counter, 2U);
    // The call with 50 made 50 the new base, so this is one step: 5 becomes 6, past the last
    // frame, and that puff goes, while 2 becomes 3.
    age_trail_puffs(view, 51);
    ASSERT_EQ(view.trail_puffs.size(), 1U);
    EXPECT_EQ(view.trail_puffs[0].x, 1.0F);
    EXPECT_EQ(view.trail_puffs[0].counter, 3U);
    // A huge jump must end the last puff as well, not wrap its counter back to a valid frame.
    age_trail_puffs(view, UINT32_MAX);
    EXPECT_TRUE(view.trail_puffs.empty());
}

} // namespace
} // namespace saltmarch
