/*
 * Steps the magic phases of a tick by hand on small order worlds and checks what each leaves in
 * the scene: bolts that are announced and then land, charms that steer and hurt a ship until they
 * lapse, and queued casts, flames and brews that run down. The tests set timers, owners and
 * protection directly, call one phase function, then read hulls, events and the remaining lists.
 * The charm phase works from the scene's tick counter, so its test moves that counter before
 * stepping, while the other two phases are given the elapsed seconds.
 */
#include "game/scene/combat/charms.hpp"
#include "game/scene/combat/lightning.hpp"
#include "game/scene/combat/phases.hpp"
#include "game/scene/queries.hpp"
#include "tests/game/scene/movement/sea_scene.hpp"
#include "tests/game/scene/orders/order_scene.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <variant>

namespace saltmarch {
namespace {

using test::human;
using test::OrderWorld;
using test::rival;

using test::centre;

// Nothing in these tests clears the events between steps, so the count is a running total, and a
// steady 1 means the sound was raised once and not repeated.
std::size_t heard(const Scene& scene, std::string_view name) {
    return static_cast<std::size_t>(
        std::count_if(scene.tick.sound_events.begin(), scene.tick.sound_events.end(),
                      [&](const SoundEvent& e) { return e.name == name; }));
}

std::size_t shakes(const Scene& scene) {
    return static_cast<std::size_t>(std::count_if(
        scene.tick.view_events.begin(), scene.tick.view_events.end(), [](const ViewEvent& e) {
            return std::holds_alternative<ViewEvent::ScreenShake>(e.value);
        }));
}

TEST(LightningPhase, ShownBeforeItLandsThenStrikes) {
    OrderWorld w;
    Scene& scene = w.scene;
    w.ship(ObjectId{1}, 4, rival, centre(5), centre(5)).combat->protect_magic = 5.0F;
    // Protected and outside the square, but sailing into it: caught.
    Object& moving = w.ship(ObjectId{2}, 4, rival, centre(7) + 10.0F, centre(5));
    moving.combat->protect_magic = 5.0F;
    moving.ship->path = {Point{centre(6), centre(5)}};
    // This ship belongs to the side that cast the bolt, so its loss shows that a caster's own
    // ships are not spared.
    w.ship(ObjectId{3}, 4, human, centre(6), centre(6));
    w.ship(ObjectId{4}, 4, rival, centre(6), centre(4)).combat->protect_magic = 5.0F;
    w.ship(ObjectId{5}, 4, rival, centre(9), centre(9));
    scene.combat.lightning = {Bolt{centre(5), centre(5), 1.0F}};
    scene.combat.lightning_by = {human};

    // On the sea a bolt of 1.0 s shows in its 14th step (time 0.48 passes
    // 0.44; numpy float32) and lands in its 25th.
    for (int step = 1; step <= 25; ++step) {
        step_lightning_bolts(scene, 0.04F, w.data, w.images);
        EXPECT_EQ(heard(scene, "molniya2"), step >= 14 ? 1U : 0U) << step;
        EXPECT_EQ(shakes(scene), step >= 14 ? 1U : 0U) << step;
        EXPECT_EQ(scene.combat.lightning.size(), step < 25 ? 1U : 0U) << step;
    }
    auto hull = [&](ObjectId id) {
        // A sunk ship may already be gone from the object list, so a missing object reads as hull
        // 0 and both outcomes pass alike.
        const Object* o = object_by_id(scene.objects, id);
        return o == nullptr ? 0.0F : o->combat->hull;
    };
    EXPECT_EQ(hull(ObjectId{1}), 0.0F) << "caught on its cell";
    EXPECT_EQ(hull(ObjectId{2}), 0.0F) << "caught sailing in, protected or not";
    EXPECT_EQ(hull(ObjectId{3}), 0.0F) << "in the square, unprotected";
    EXPECT_EQ(hull(ObjectId{4}), 0.0F)
        << "the scan catches every ship of the square, protected or not";
    EXPECT_EQ(hull(ObjectId{5}), 100.0F) << "outside";
}

TEST(LightningPhase, LateBoltsAndTheProtectedBuilding) {
    // A land bolt with less than the lead time left is never shown; a step
    // longer than its time lands it at once.
    OrderWorld w;
    Scene& scene = w.scene;
    // Clearing the sea mask turns the whole 32 × 32 map into land, which selects the longer lead
    // time of land bolts.
    scene.map.masks.sea.assign(32 * 32, 0);
    scene.combat.lightning = {Bolt{centre(5), centre(5), 1.0F}};
    scene.combat.lightning_by = {std::nullopt};
    Object& fort = w.building(ObjectId{9}, 52, rival, {5, 5});
    // Words 5 and 6 repeat the building's cell (5, 5), the one the bolt strikes.
    fort.record.fields = {52, 0, 0, 0, 0, 5, 5, 0, 0, 0, 0};
    fort.combat->protect_magic = 3.0F;
    fort.combat->max_hull = 200.0F;
    // One step of 2.0 s overshoots the 1.0 s left, so the bolt goes straight from waiting to
    // landed, with no sound on the way.
    step_lightning_bolts(scene, 2.0F, w.data, w.images);
    EXPECT_EQ(heard(scene, "molniya2"), 0U);
    EXPECT_TRUE(scene.combat.lightning.empty());
    // Its site lost (no settlement beside it), the fort takes its whole hull.
    const Object* o = object_by_id(scene.objects, ObjectId{9});
    EXPECT_TRUE(o == nullptr || !(o->combat->hull > 0.0F));
}

TEST(CharmPhase, BlowsByTheShareAndTheLapse) {
    struct Row {
        const char* label;
        std::uint32_t share;
        int first_blow;
    };
    // Both rows fit a share added up on each tick until the sum passes a mark near 1000: 22 × 45 =
    // 990 gives no blow and 22 × 46 = 1012 does; 88 × 11 = 968 gives none and 88 × 12 = 1056 does.
    const Row rows[] = {{"share 22", 22, 46}, {"share 88", 88, 12}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        OrderWorld w;
        Scene& scene = w.scene;
        w.ship(ObjectId{1}, 4, rival);
        scene.tick.ticks = 0;
        // The charm ends at tick 1000, far beyond the 60 ticks tried, so it cannot lapse before
        // the first blow.
        scene.combat.charmed[ObjectId{1}] = Charm{{2, 2}, row.share, 0, 0, 1000, std::nullopt};
        int first = 0;
        // The loop stops at the first blow; if none comes within 60 ticks, first stays 0 and the
        // row fails.
        for (int t = 1; t <= 60 && first == 0; ++t) {
            scene.tick.ticks = static_cast<std::uint32_t>(t);
            step_charms(scene, w.data, w.images);
            if (w.get(ObjectId{1}).combat->hull < 100.0F) first = t;
        }
        EXPECT_EQ(first, row.first_blow);
        EXPECT_EQ(scene.combat.charmed.at(ObjectId{1}).sent, (std::optional<Cell>{Cell{2, 2}}));
    }

    // A stoned ship is not steered and takes no blow; a lapsed charm gives
    // back its pace: half hull, no armour, 8 × v × 3 / 4.
    OrderWorld w;
    Scene& scene = w.scene;
    Object& ship = w.ship(ObjectId{1}, 4, rival);
    ship.combat->stone_len = 100;
    ship.combat->hull = 50.0F;
    // Share and running sum both start at 999, so a blow would be due on the very next step if the
    // stone did not hold it back. The end is tick 10.
    scene.combat.charmed[ObjectId{1}] = Charm{{2, 2}, 999, 999, 0, 10, std::nullopt};
    scene.tick.ticks = 5;
    step_charms(scene, w.data, w.images);
    EXPECT_FLOAT_EQ(w.get(ObjectId{1}).combat->hull, 50.0F);
    EXPECT_FALSE(scene.combat.charmed.at(ObjectId{1}).sent.has_value());
    // The end tick itself already counts as lapsed: the charm is still there at tick 5 and gone at
    // 10.
    scene.tick.ticks = 10;
    step_charms(scene, w.data, w.images);
    EXPECT_FALSE(scene.combat.charmed.contains(ObjectId{1}));
    // In whole numbers 8 × 90 × 3 / 4 is 540.
    EXPECT_EQ(w.get(ObjectId{1}).ship->accel, std::optional<std::int32_t>{8 * 90 * 3 / 4});
    // A charm of a ship that is gone goes with it.
    scene.combat.charmed[ObjectId{77}] = Charm{};
    step_charms(scene, w.data, w.images);
    EXPECT_TRUE(scene.combat.charmed.empty());
}

TEST(QueuedPhase, CastsFlamesAndBrews) {
    OrderWorld w;
    Scene& scene = w.scene;
    // Lime on this temple holds its brew back. Temple 21 has none and serves as the contrast.
    w.building(ObjectId{20}, 62, rival).combat->lime = 3.0F;
    w.building(ObjectId{21}, 62, rival);
    scene.tick.queued_casts = {QueuedCast{3, 4, 6, std::nullopt}, QueuedCast{3, 4, 5, 9}};
    // The first number of a pair is time still running, the second a wait that follows it. Here
    // 0.03 s ends within the 0.04 s step and starts a wait of 60 s; a pair of zeros stays as it
    // is, and a wait of 5 s drops to 4.96 s.
    scene.script.brain_flames[Side{4, 0}] = {0.03F, 0.0F};
    scene.script.brain_flames[Side{4, 1}] = {0.0F, 0.0F};
    scene.script.brain_flames[Side{4, 2}] = {0.0F, 5.0F};
    // The limed brew has the shorter time, 0.01 s, and would end in this step if it were counted
    // down. The other reaches exactly zero, which is enough to end it.
    scene.script.brain_brews = {{ObjectId{20}, rival, 0.01F}, {ObjectId{21}, Side{2, 2}, 0.04F}};
    step_queued_reefs_and_casts(scene, 0.04F, w.data, w.images);
    EXPECT_TRUE(scene.tick.queued_casts.empty());
    EXPECT_EQ(scene.combat.lightning.size(), 1U) << "Lightning cast, ViewMap nothing";
    EXPECT_EQ(scene.script.brain_flames.at({4, 0}), (std::pair{0.0F, 60.0F}));
    EXPECT_EQ(scene.script.brain_flames.at({4, 1}), (std::pair{0.0F, 0.0F}));
    EXPECT_FLOAT_EQ(scene.script.brain_flames.at({4, 2}).second, 4.96F);
    // The limed temple's brew waits; the other ended and gave its side a
    // fresh minute.
    ASSERT_EQ(scene.script.brain_brews.size(), 1U);
    EXPECT_EQ(std::get<0>(scene.script.brain_brews[0]), ObjectId{20U});
    // Side {2, 2} had no entry before the step, so the finished brew must create one.
    EXPECT_EQ(scene.script.brain_flames.at({2, 2}), (std::pair{0.0F, 60.0F}));
}

} // namespace
} // namespace saltmarch
