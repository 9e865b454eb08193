// Whirlpools, reefs and waterspouts on the synthetic world, tick by tick:
// their cycles with pictures of several frames, the timers drawn from their
// own generators, the ships that hold them back, and what they do to ships
// and leviathans.

#include "game/scene/combat/hazards.hpp"
#include "game/scene/combat/spells.hpp"
#include "game/scene/combat/waterspouts.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/objects.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/rng.hpp"
#include "game/scene/scene_tick.hpp"
#include "game/scene/sprites.hpp"
#include "tests/game/scene/small_scene.hpp"
#include "tests/support/determinism.hpp"
#include "tests/support/mission_world.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace saltmarch {
namespace {

constexpr test::Owner greek_owner{1, 0};

test::MissionText sea_with(std::vector<std::string> rows, std::map<char, test::Thing> things) {
    return {.map = std::move(rows),
            .things = std::move(things),
            .sides = {test::human_side(greek_owner)}};
}

test::Thing whirlpool() {
    test::Thing t = test::thing(600, {}, 8);
    t.ground = '~';
    return t;
}

struct World : test::MissionWorld {
    using MissionWorld::MissionWorld;

    // One tick of the hazard phase alone.
    void phase() {
        scene.tick.ticks += 1;
        step_hazard_records(scene);
    }
    std::uint32_t layer1(Cell c) const {
        return (scene.map.terrain.words[c.x + c.y * scene.map.terrain.width] >> 4) & 15U;
    }
};

const std::vector<std::string> open_rows{
    "~~~~~~~~", "~~~~~~~~", "~~~W~~~~", "~~~~~~~~", "~~~~~~~~",
};
const std::vector<std::string> empty_rows{
    "~~~~~~~~", "~~~~~~~~", "~~~~~~~~", "~~~~~~~~", "~~~~~~~~",
};

TEST(HazardCycle, AMapWhirlpoolRunsItsFourStatesOnItsOwnTimers) {
    World w(sea_with(open_rows, {{'W', whirlpool()}}));
    const ObjectId id = w.id_of(600);
    const Cell cell{3, 2};
    w.phase();
    ASSERT_TRUE(w.scene.combat.hazards.contains(id));
    // Started up, with no sound: one draw of its generator for the wait.
    RngState lcg{id_seed(id, *w.scene.tick.rnd_init)};
    std::uint32_t wait = 125 + draw(lcg) % 126;
    {
        const Hazard& h = w.scene.combat.hazards.at(id);
        EXPECT_EQ(h.state, HazardState::Active);
        EXPECT_EQ(h.wait, wait);
        EXPECT_EQ(h.lcg, lcg);
        EXPECT_EQ(h.step, 10U); // 60 ticks over the 6 frames of the up picture
        EXPECT_FALSE(h.cast);
    }
    EXPECT_EQ(w.heard("spider") + w.heard("whirl3"), 0U);
    EXPECT_EQ(w.layer1(cell), 4U);

    // Tick by tick: each change of state comes when its Part of the cycle
    // says, and each draw is the generator's next.
    HazardState state = HazardState::Active;
    std::uint32_t since = w.scene.tick.ticks;
    std::vector<HazardState> seen;
    for (int k = 0; k < 2000 && seen.size() < 4; ++k) {
        const std::size_t whirls = w.heard("whirl3");
        const std::size_t spiders = w.heard("spider");
        w.phase();
        const Hazard& h = w.scene.combat.hazards.at(id);
        const std::uint32_t now = w.scene.tick.ticks;
        if (h.state == state) continue;
        seen.push_back(h.state);
        switch (h.state) {
        case HazardState::Vanishing: // the up picture ended on its last frame after the wait
            EXPECT_GE(now, since + wait);
            EXPECT_EQ(w.get(id).frames.size(), 5U);
            EXPECT_EQ(h.step, 12U);
            break;
        case HazardState::Gone: // vanished after its 5 frames of 12 ticks
            wait = 150 + draw(lcg) % 101;
            EXPECT_EQ(h.wait, wait);
            EXPECT_EQ(h.since, now);
            EXPECT_EQ(w.layer1(cell), 0U);
            break;
        case HazardState::Appearing: // back when the wait is over, with its sound
            EXPECT_EQ(now, since + wait);
            EXPECT_EQ(w.heard("whirl3"), whirls + 1);
            EXPECT_EQ(w.get(id).frames.size(), 10U);
            EXPECT_EQ(h.step, 6U);
            EXPECT_EQ(w.layer1(cell), 4U);
            break;
        case HazardState::Active: // up again after the 10 appearing frames of 6 ticks
            EXPECT_EQ(now, since + 60);
            EXPECT_EQ(w.heard("spider"), spiders + 1);
            wait = 125 + draw(lcg) % 126;
            EXPECT_EQ(h.wait, wait);
            break;
        default:
            ADD_FAILURE() << "a state the cycle never takes";
            break;
        }
        EXPECT_EQ(h.lcg, lcg);
        state = h.state;
        since = now;
    }
    EXPECT_EQ(seen, (std::vector<HazardState>{HazardState::Vanishing, HazardState::Gone,
                                              HazardState::Appearing, HazardState::Active}));
}

TEST(HazardCycle, AHeroShipKeepsAWhirlpoolDownWhileItStays) {
    World w(sea_with({"~~~~~~~~", "~S~~~~~~", "~~~W~~~~", "~~~~~~~~"},
                     {{'W', whirlpool()}, {'S', test::ship(1, greek_owner)}}));
    const ObjectId id = w.id_of(600);
    const ObjectId argo = w.id_of(201);
    w.phase();
    // A still ship with hero 0 aboard comes onto the cell: the whirlpool is
    // woken into vanishing at once.
    Object& ship = w.get(argo);
    ship.x = 3 * 64 + 32.0F;
    ship.y = 2 * 64 + 32.0F;
    ship.ship->heroes = {0};
    ship.ship->path.clear();
    ship.ship->move_state = MoveState::Still;
    w.phase();
    EXPECT_EQ(w.scene.combat.hazards.at(id).state, HazardState::Vanishing);
    for (int k = 0; k < 100 && w.scene.combat.hazards.at(id).state == HazardState::Vanishing; ++k)
        w.phase();
    ASSERT_EQ(w.scene.combat.hazards.at(id).state, HazardState::Gone);
    // Gone, it does not come back while the ship lies there.
    for (int k = 0; k < 400; ++k)
        w.phase();
    EXPECT_EQ(w.scene.combat.hazards.at(id).state, HazardState::Gone);
    EXPECT_EQ(w.heard("whirl3"), 0U);
    std::erase_if(w.scene.objects, [argo](const Object& o) { return o.id == argo; });
    w.phase();
    EXPECT_EQ(w.scene.combat.hazards.at(id).state, HazardState::Appearing);
    EXPECT_EQ(w.heard("whirl3"), 1U);
}

TEST(HazardCycle, SummonedHazardsStartAsTheirKindSays) {
    World w(sea_with(empty_rows, {}));
    Scene& s = w.scene;
    s.tick.ticks = 100;
    // A small reef waits 75 ticks for the tick to raise it.
    ASSERT_EQ(summon_hazard(s, 1, {1, 1}, greek, 4, w.game->data, w.sprites), std::nullopt);
    // A whirlpool starts gone, and comes up after its wait with its sound.
    ASSERT_EQ(summon_hazard(s, 2, {5, 3}, greek, 4, w.game->data, w.sprites), std::nullopt);
    const ObjectId reef = w.id_of(602);
    const ObjectId pool = w.id_of(600);
    const Hazard& r = s.combat.hazards.at(reef);
    const Hazard& p = s.combat.hazards.at(pool);
    EXPECT_EQ(r.state, HazardState::Unstarted);
    EXPECT_TRUE(r.cast);
    EXPECT_GE(r.ends, 100U + 7500);
    EXPECT_LE(r.ends, 100U + 15000);
    EXPECT_EQ(p.state, HazardState::Gone);
    EXPECT_GE(p.wait, 150U);
    EXPECT_LE(p.wait, 250U);
    const std::uint32_t pool_up = p.since + p.wait;
    for (int k = 0; k < 74; ++k)
        w.phase();
    EXPECT_EQ(r.state, HazardState::Unstarted);
    EXPECT_EQ(w.heard("riff1wav"), 0U);
    w.phase();
    EXPECT_EQ(s.tick.ticks, 175U);
    EXPECT_EQ(r.state, HazardState::Appearing);
    EXPECT_EQ(w.heard("riff1wav"), 1U);
    while (s.tick.ticks < pool_up)
        w.phase();
    EXPECT_EQ(p.state, HazardState::Appearing);
    EXPECT_EQ(w.heard("whirl3"), 1U);
}

TEST(HazardCycle, ABigReefOfASpellGoesAtItsEndWhateverItsState) {
    World w(sea_with(empty_rows, {}));
    Scene& s = w.scene;
    std::vector<std::uint32_t> words(12, 0);
    words[0] = 601;
    words[1] = 1;
    words[4] = 1;
    words[5] = 2;
    words[6] = 3;
    words[7] = 1;
    ObjectRecord record{words, 50, 601};
    auto made = new_object(w.game->data, w.sprites, record);
    ASSERT_TRUE(made && *made);
    s.objects.push_back(std::move(**made));
    s.combat.summons.emplace_back(50, 1000.0F);
    start_hazard(s, ObjectId{50});
    const Hazard h = s.combat.hazards.at(ObjectId{50});
    EXPECT_EQ(h.state, HazardState::Appearing);
    EXPECT_EQ(w.heard("riff1wav"), 1U);
    EXPECT_EQ(h.step, 3U); // 30 ticks over its 10 appearing frames
    EXPECT_EQ(w.layer1({2, 3}), 5U);
    s.tick.ticks = h.ends - 1;
    step_hazard_records(s);
    ASSERT_TRUE(s.combat.hazards.contains(ObjectId{50}));
    w.phase();
    EXPECT_FALSE(s.combat.hazards.contains(ObjectId{50}));
    EXPECT_EQ(object_by_id(s.objects, ObjectId{50}), nullptr);
    EXPECT_TRUE(s.combat.summons.empty());
    EXPECT_EQ(w.layer1({2, 3}), 0U);
}

TEST(HazardNames, SpritesAndLengthsByFormAndState) {
    EXPECT_EQ(hazard_sprite_name(0, 0, HazardState::Vanishing), "WHIRLSPR_2");
    EXPECT_EQ(hazard_sprite_name(1, 0, HazardState::Appearing), "BREEF1SPR_0");
    EXPECT_EQ(hazard_sprite_name(2, 7, HazardState::Active), "MREEF3SPR_1");
    EXPECT_EQ(hazard_animation_ticks(0, HazardState::Appearing), 60U);
    EXPECT_EQ(hazard_animation_ticks(2, HazardState::Appearing), 30U);
    EXPECT_EQ(hazard_animation_ticks(1, HazardState::Active), 60U);
}

// ---- Waterspouts ----

// A waterspout of the spell's 125 frames, run in 0.04 s steps to its end.
std::vector<SpoutStrike> run_spout(World& w, Cell cell) {
    add_waterspout(w.scene, *load_animation(w.game->data, w.sprites, "TRNDSPR"), cell, greek);
    std::vector<SpoutStrike> strikes;
    for (int k = 0; k < 1000 && !w.scene.combat.one_shots.empty(); ++k) {
        for (const SpoutStrike& s : step_waterspouts(w.scene, 0.04F))
            strikes.push_back(s);
        std::erase_if(w.scene.combat.one_shots,
                      [](const OneShot& o) { return o.stage == SpoutStage::Finished; });
    }
    return strikes;
}

TEST(Waterspout, StrikesEightTimesAndDrawsOncePerLeg) {
    World w(sea_with(empty_rows, {}));
    const RngState rng = w.scene.tick.rng;
    const auto strikes = run_spout(w, {3, 2});
    ASSERT_EQ(strikes.size(), 8U);
    EXPECT_EQ(strikes.front().cell, (Cell{3, 2}));
    EXPECT_EQ(strikes.front().side, greek);
    // One target draw after the rise and one at each of the 7 striking
    // arrivals; the last arrival vanishes without one.
    RngState expect = rng;
    for (int k = 0; k < 8; ++k)
        draw(expect);
    EXPECT_EQ(w.scene.tick.rng, expect);
    for (std::size_t k = 1; k < strikes.size(); ++k) {
        const Cell a = strikes[k - 1].cell;
        const Cell b = strikes[k].cell;
        EXPECT_LE(std::max(std::abs(a.x - b.x), std::abs(a.y - b.y)), 1);
    }
}

TEST(Waterspout, WithNoSeaAroundItStaysAndStrikesItsCell) {
    World w(sea_with({".....", ".....", "..~..", ".....", "....."}, {}));
    const RngState rng = w.scene.tick.rng;
    const auto strikes = run_spout(w, {2, 2});
    ASSERT_EQ(strikes.size(), 8U);
    for (const SpoutStrike& s : strikes)
        EXPECT_EQ(s.cell, (Cell{2, 2}));
    EXPECT_EQ(w.scene.tick.rng, rng);
}

TEST(Waterspout, TheWindWeighsTheNeighbours) {
    World w(sea_with(empty_rows, {}));
    const RngState before = w.scene.tick.rng;
    w.scene.combat.wind.direction = 0;
    add_waterspout(w.scene, *load_animation(w.game->data, w.sprites, "TRNDSPR"), {3, 2}, greek);
    // 41 rising steps of 0.08 s, then the step that ends the rise.
    const auto strikes = step_waterspouts(w.scene, 0.04F + 0.08F * 41.0F + 0.001F);
    ASSERT_EQ(strikes.size(), 1U);
    // Weights 3, 3, 2, 2, 2, 2, 2, 2 for east, north-east, then the others.
    RngState rng = before;
    const std::uint32_t r = draw(rng) % 18;
    const std::array<Cell, 8> order{
        {{4, 2}, {4, 1}, {3, 1}, {2, 1}, {2, 2}, {2, 3}, {3, 3}, {4, 3}}};
    const std::array<std::uint32_t, 8> weights{3, 3, 2, 2, 2, 2, 2, 2};
    std::uint32_t sum = 0;
    std::size_t pick = 0;
    for (; pick < 8; ++pick) {
        sum += weights[pick];
        if (sum > r) break;
    }
    const OneShot& spout = w.scene.combat.one_shots.back();
    EXPECT_EQ(spout.to, (Point{cell_centre(order[pick].x), cell_centre(order[pick].y)}));
    EXPECT_EQ(spout.stage, SpoutStage::Wandering);
    EXPECT_EQ(spout.frame, 42U);
    EXPECT_EQ(spout.steps, 1U);
}

TEST(Waterspout, StrikesHurtAndHurryALeviathanOnTheSurface) {
    World w(sea_with({"~~~~~~~~", "~~~~~~~~", "~~~L~~~~", "~~~~~~~~"}, {{'L', test::whales(5)}}));
    const ObjectId zone = w.id_of(402);
    Leviathan whale;
    whale.in_slot = true;
    whale.picture = true;
    whale.life = 50000;
    whale.cell = position_cell(w.get(zone));
    w.scene.combat.leviathans[zone] = whale;
    ASSERT_TRUE(w.get(zone).deposit);
    w.get(zone).deposit->remaining = 5.0F;
    const std::vector<SpoutStrike> one{{whale.cell, greek}};
    strike_leviathans(w.scene, one);
    EXPECT_EQ(w.scene.combat.leviathans.at(zone).life, 20000);
    EXPECT_TRUE(w.scene.combat.leviathans.at(zone).hurried);
    strike_leviathans(w.scene, one);
    EXPECT_EQ(w.scene.combat.leviathans.at(zone).life, -10000);
    EXPECT_EQ(w.get(zone).deposit->remaining, 5.0F);
    strike_leviathans(w.scene, one);
    EXPECT_EQ(w.get(zone).deposit->remaining, 0.0F);
    // Under water it is out of reach.
    w.scene.combat.leviathans.at(zone).picture = false;
    w.scene.combat.leviathans.at(zone).life = 100;
    strike_leviathans(w.scene, one);
    EXPECT_EQ(w.scene.combat.leviathans.at(zone).life, 100);
}

TEST(Summons, ExpireWithTheirObjects) {
    World w(sea_with(open_rows, {{'W', whirlpool()}}));
    const ObjectId id = w.id_of(600);
    w.scene.combat.summons = {{id, 0.03F}, {ObjectId{12345}, 5.0F}};
    expire_summons(w.scene, 0.04F);
    EXPECT_EQ(object_by_id(w.scene.objects, id), nullptr);
    ASSERT_EQ(w.scene.combat.summons.size(), 1U);
    EXPECT_FLOAT_EQ(w.scene.combat.summons[0].second, 4.96F);
}

// ---- Scenarios: the hazards act on ships through the tick ----

TEST(HazardScenario, AWhirlpoolWrecksAShipLyingOnItButNotJasonsShip) {
    for (bool jason : {false, true}) {
        World w(sea_with({"~~~~~~~~", "~S~~~~~~", "~~~W~~~~", "~~~~~~~~"},
                         {{'W', whirlpool()}, {'S', test::ship(1, greek_owner)}}));
        const ObjectId pool = w.id_of(600);
        const ObjectId ship = w.id_of(201);
        ASSERT_NE(ship, no_object);
        (void)pool;
        Object& s = w.get(ship);
        s.x = 3 * 64 + 32.0F;
        s.y = 2 * 64 + 32.0F;
        if (jason) s.ship->heroes = {0};
        scene_tick(w.scene, 0.04F, w.game->data, w.sprites);
        const Object* after = object_by_id(w.scene.objects, ship);
        if (jason) {
            ASSERT_NE(after, nullptr);
            EXPECT_GT(after->combat->hull, 0.0F);
        } else {
            EXPECT_TRUE(after == nullptr || after->combat->hull <= 0.0F);
        }
    }
}

TEST(HazardScenario, AWaterspoutBattersTheShipsItReaches) {
    // One sea cell walled in by land: the spout never leaves it.
    World w(
        sea_with({".....", ".....", "..S..", ".....", "....."}, {{'S', test::ship(1, {3, 0})}}));
    const ObjectId ship = w.id_of(201);
    const float hull = w.get(ship).combat->hull;
    ASSERT_EQ(summon_hazard(w.scene, 3, {2, 2}, greek, std::nullopt, w.game->data, w.sprites),
              std::nullopt);
    EXPECT_EQ(w.heard("wind8"), 1U);
    // The rise takes 42 steps of 0.08 s; the first blow lands as it ends.
    for (int k = 0; k < 90; ++k)
        scene_tick(w.scene, 0.04F, w.game->data, w.sprites);
    const Object* struck = object_by_id(w.scene.objects, ship);
    EXPECT_TRUE(struck == nullptr || struck->combat->hull < hull);
    for (int k = 0; k < 400; ++k)
        scene_tick(w.scene, 0.04F, w.game->data, w.sprites);
    EXPECT_TRUE(std::none_of(w.scene.combat.one_shots.begin(), w.scene.combat.one_shots.end(),
                             [](const OneShot& o) { return o.spout; }));
}

} // namespace
} // namespace saltmarch
