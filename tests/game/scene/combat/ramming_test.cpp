// The ramming run stage by stage, the rocking of the rammed ship, and a ram
// ordered on the synthetic world that closes, strikes and backs off.

#include "game/scene/combat/boarding_pieces.hpp"
#include "game/scene/combat/capture.hpp"
#include "game/scene/combat/damage_resolution.hpp"
#include "game/scene/combat/grapple_step.hpp"
#include "game/scene/combat/phases.hpp"
#include "game/scene/combat/ramming.hpp"
#include "game/scene/orders/order_entry.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene_tick.hpp"
#include "tests/game/scene/orders/order_scene.hpp"
#include "tests/support/determinism.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string_view>

namespace saltmarch {
namespace {

using test::human;
using test::OrderWorld;
using test::rival;

// Ship 1, a human Rammer at (5, 5) heading east, has charged ship 2, a rival
// Royal Ship heading north in the next cell.
struct Ramming : OrderWorld {
    Ramming() {
        Object& a = ship(ObjectId{1}, 5, human, 352.0F, 352.0F);
        a.ship->task = Task{Task::Ram{ObjectId{2}}};
        Object& b = ship(ObjectId{2}, 2, rival, 416.0F, 352.0F);
        b.ship->heading = 2;
    }
    Ship& rammer() { return *get(ObjectId{1}).ship; }
    Ship& target() { return *get(ObjectId{2}).ship; }
    void charge(std::uint32_t began) {
        rammer().ram_run = RamRun{ObjectId{2}, RamStage::Charge, {352.0F, 352.0F}, began, 0.0F, 0};
    }
};

TEST(Ramming, RockingDirectionsByTheTwoHeadings) {
    // Rows: the rammer's heading less the target's, mod 8. Bow and stern
    // blows do not rock; a rammer sailing to the target's left of its
    // heading strikes its right side (2), to its right its left side (1).
    const std::uint8_t expect[8] = {0, 2, 2, 2, 0, 1, 1, 1};
    for (std::uint64_t target = 0; target < 8; ++target)
        for (std::uint64_t turn = 0; turn < 8; ++turn)
            EXPECT_EQ(rock_direction((target + turn) % 8, target), expect[turn])
                << target << " " << turn;
}

TEST(Ramming, BowOffsetsByClassGroup) {
    struct Row {
        std::uint32_t ship_class;
        std::uint32_t turn;
        std::pair<std::int32_t, std::int32_t> at;
    };
    const Row rows[] = {
        {0, 0, {56, 29}},  {1, 23, {63, 43}}, {2, 12, {0, 47}}, {3, 6, {41, 13}},
        {5, 18, {38, 72}}, {11, 1, {70, 35}}, {10, 6, {32, 0}}, {10, 47, {67, 47}},
    };
    for (const Row& r : rows)
        EXPECT_EQ(bow_offset(r.ship_class, r.turn), r.at) << r.ship_class << " " << r.turn;
}

TEST(Ramming, ChargeFollowsTheTargetAndStrikesOnArrival) {
    Ramming w;
    w.charge(w.scene.tick.ticks);
    step_ram_runs(w.scene, 0.04F, w.data, w.images, boarding_ships(w.scene.objects).ramming);
    ASSERT_EQ(w.rammer().path.size(), 1U);
    EXPECT_EQ(w.rammer().path.back(), (Point{416.0F, 352.0F}));
    // The target turns away: the route's end follows it.
    w.scene.tick.ticks += 1;
    w.get(ObjectId{2}).x = 420.0F;
    step_ram_runs(w.scene, 0.04F, w.data, w.images, boarding_ships(w.scene.objects).ramming);
    EXPECT_EQ(w.rammer().path.back(), (Point{420.0F, 352.0F}));
    // Arrived: the route is spent, and the blow lands.
    w.rammer().path.clear();
    w.scene.tick.ticks += 1;
    step_ram_runs(w.scene, 0.04F, w.data, w.images, boarding_ships(w.scene.objects).ramming);
    const RamRun& run = *w.rammer().ram_run;
    EXPECT_EQ(run.stage, RamStage::Impact);
    // No impact picture: 14 sub-steps.
    EXPECT_EQ(run.frames, 14U);
    EXPECT_EQ(w.rammer().move_state, MoveState::Still);
    EXPECT_EQ(w.scene.tick.sound_events.back().name, "109");
    // At right angles the target is not pushed; the blow lands on its left
    // side.
    ASSERT_TRUE(w.target().ram_hit);
    EXPECT_FALSE(w.target().ram_hit->to);
    EXPECT_EQ(w.target().ram_hit->rock, 1);
    EXPECT_EQ(command_bits(w.scene, 1), 0U);
}

// Under way, the blow lands only once the rammer's bow lies on an opaque
// pixel of the target's picture as drawn.
TEST(Ramming, TheBowStrikesOnTheTargetsPicture) {
    auto frames_of = [](std::optional<std::uint32_t> value) {
        auto image = std::make_shared<Image>();
        image->width = 160;
        image->height = 160;
        image->pixels.assign(160 * 160, value);
        // Heading 2 shows frame 8.
        std::vector<Frame> frames(9);
        frames[8] = {FramePart{.image = image, .dx = 0, .dy = 0}};
        return frames;
    };
    struct Row {
        const char* label;
        std::optional<std::uint32_t> pixel;
        RamStage stage;
    };
    const std::vector<Row> rows{
        {"opaque picture under the bow", 0x123456U, RamStage::Impact},
        {"transparent picture", std::nullopt, RamStage::Charge},
        {"shadow pixels miss", kShadow, RamStage::Charge},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        Ramming w;
        w.get(ObjectId{2}).frames = frames_of(row.pixel);
        w.charge(w.scene.tick.ticks);
        step_ram_runs(w.scene, 0.04F, w.data, w.images, boarding_ships(w.scene.objects).ramming);
        ASSERT_FALSE(w.rammer().path.empty());
        w.scene.tick.ticks += 1;
        step_ram_runs(w.scene, 0.04F, w.data, w.images, boarding_ships(w.scene.objects).ramming);
        ASSERT_TRUE(w.rammer().ram_run);
        EXPECT_EQ(w.rammer().ram_run->stage, row.stage);
    }
}

TEST(Ramming, TheRunEndsWhenTheTargetIsNoLongerAnEnemy) {
    Ramming w;
    w.charge(0);
    w.get(ObjectId{2}).owner = human;
    step_ram_runs(w.scene, 0.04F, w.data, w.images, boarding_ships(w.scene.objects).ramming);
    EXPECT_FALSE(w.rammer().ram_run);
    EXPECT_FALSE(w.rammer().task);

    // A run whose target is no longer the task's only drops the run.
    Ramming other;
    other.charge(0);
    other.rammer().task = Task{Task::Ram{ObjectId{7}}};
    step_ram_runs(other.scene, 0.04F, other.data, other.images,
                  boarding_ships(other.scene.objects).ramming);
    EXPECT_FALSE(other.rammer().ram_run);
    EXPECT_TRUE(other.rammer().task);
}

TEST(Ramming, TheBlowIsTheRamFigureAfterArmourAndHeroes) {
    struct Row {
        bool rammer_hero;
        bool target_hero;
    };
    for (const Row& row : {Row{false, false}, Row{true, false}, Row{false, true}}) {
        Ramming w;
        w.rammer().way = 3000;
        for (ObjectId id : {ObjectId{1U}, ObjectId{2U}})
            w.get(id).combat->hull = w.get(id).combat->max_hull = 1000.0F;
        w.rammer().experience = 9700;
        w.target().armour = 1;
        w.scene.sides.research_levels[rival].armour_kinds[1] = 1;
        if (row.rammer_hero) w.rammer().heroes = {5};
        if (row.target_hero) w.target().heroes = {5};
        w.rammer().ram_run = RamRun{ObjectId{2}, RamStage::Impact, {352.0F, 352.0F}, 13, 0.0F, 14};

        // What the blow should be, dealt on a copy of the scene.
        Scene expect = w.scene;
        const RamRecord r{0, 3000.0F / 6000.0F / 0.04F, 5, 0, 0, 0};
        const RamRecord t{2, 0.0F, 2, 0, 0, 0};
        auto [to_target, to_rammer] = ram_impact(r, t, 0);
        to_target *= 1.0F - 27.0F / 100.0F;
        if (row.target_hero) to_target /= 4.0F;
        if (row.rammer_hero) to_rammer /= 4.0F;
        ram_blow(expect, ObjectId{2}, to_target, human, w.data, w.images);
        ram_blow(expect, ObjectId{1}, to_rammer, rival, w.data, w.images);

        step_ram_runs(w.scene, 0.04F, w.data, w.images, boarding_ships(w.scene.objects).ramming);
        ASSERT_NE(object_by_id(expect.objects, ObjectId{2}), nullptr);
        EXPECT_EQ(w.get(ObjectId{2}).combat->hull,
                  object_by_id(expect.objects, ObjectId{2})->combat->hull);
        EXPECT_EQ(w.get(ObjectId{1}).combat->hull,
                  object_by_id(expect.objects, ObjectId{1})->combat->hull);
        EXPECT_GT(w.get(ObjectId{2}).combat->hull, 0.0F);
        EXPECT_LT(w.get(ObjectId{2}).combat->hull, 1000.0F);
        EXPECT_EQ(w.scene.tick.rng, expect.tick.rng);
        EXPECT_EQ(w.rammer().experience, 10000);
        EXPECT_FALSE(w.rammer().task);
        EXPECT_EQ(w.rammer().ram_run->stage, RamStage::Back);
    }
}

TEST(Ramming, BackingOffThirtyPixelsTakesNinetySubSteps) {
    Ramming w;
    w.get(ObjectId{1}).x = 382.0F;
    w.rammer().ram_run = RamRun{ObjectId{2}, RamStage::Back, {352.0F, 352.0F}, 0, 0.0F, 14};
    w.scene.tick.ticks = 40;
    int steps = 0;
    while (w.rammer().ram_run && steps < 200) {
        step_ram_runs(w.scene, 0.04F, w.data, w.images, boarding_ships(w.scene.objects).ramming);
        ++steps;
    }
    EXPECT_EQ(steps, 90);
    EXPECT_EQ(w.get(ObjectId{1}).x, 352.0F);
    EXPECT_EQ(w.rammer().ram_wait, 40U);
    // The task is still Ram here, so it ends with the run.
    EXPECT_FALSE(w.rammer().task);
}

TEST(Ramming, RockingPushesOrShakesTheShipAndSettles) {
    // Pushed 6 pixels, the rocked frame first.
    Ramming pushed;
    pushed.target().ram_hit =
        RamHit{2, std::nullopt, RockStep::Tilted, {410.0F, 352.0F}, Point{416.0F, 352.0F}, 0, 0.0F};
    pushed.target().hook_busy = true;
    std::vector<std::optional<std::uint8_t>> frames;
    for (int i = 0; i < 5 && pushed.target().ram_hit; ++i) {
        step_ram_hits(pushed.scene, 0.04F, boarding_ships(pushed.scene.objects).rammed);
        frames.push_back(pushed.target().ram_hit ? pushed.target().ram_hit->frame : std::nullopt);
    }
    // Heading 2: frame 38 + 2, then 38 until it arrives in the fourth.
    EXPECT_EQ(frames, (std::vector<std::optional<std::uint8_t>>{40, 38, 38, std::nullopt}));
    EXPECT_EQ(pushed.get(ObjectId{2}).x, 416.0F);
    EXPECT_FALSE(pushed.target().hook_busy);

    // Not pushed and not rocked: three sub-steps in one call of 0.12 s.
    Ramming still;
    still.target().ram_hit =
        RamHit{0, std::nullopt, RockStep::Tilted, {416.0F, 352.0F}, std::nullopt, 0, 0.0F};
    step_ram_hits(still.scene, 0.08F, boarding_ships(still.scene.objects).rammed);
    EXPECT_TRUE(still.target().ram_hit);
    step_ram_hits(still.scene, 0.04F, boarding_ships(still.scene.objects).rammed);
    EXPECT_FALSE(still.target().ram_hit);
}

// The boarding phase passes its three steps over when no ship grapples,
// rams or is rammed; with any one of the three parts on any ship it steps
// them all, as the three steps run one after another do.
TEST(Ramming, TheBoardingPhaseStepsAnyOfItsPartsAsItsStepsDo) {
    const struct {
        const char* label;
        std::function<void(Ramming&)> make;
    } rows[] = {
        {"none", [](Ramming&) {}},
        {"a ram hit",
         [](Ramming& w) {
             w.target().ram_hit =
                 RamHit{2, std::nullopt, RockStep::Tilted, {410.0F, 352.0F}, Point{416.0F, 352.0F},
                        0, 0.0F};
         }},
        {"a ram run", [](Ramming& w) { w.charge(w.scene.tick.ticks); }},
        {"a grapple", [](Ramming& w) { w.rammer().grapple = Grapple{}; }},
        // Two parts at once: each step must be handed its own part's list
        // of the one walk.
        {"a ram hit and a ram run",
         [](Ramming& w) {
             w.charge(w.scene.tick.ticks);
             w.target().ram_hit =
                 RamHit{2, std::nullopt, RockStep::Tilted, {410.0F, 352.0F}, Point{416.0F, 352.0F},
                        0, 0.0F};
         }},
        {"a grapple and a ram hit",
         [](Ramming& w) {
             w.rammer().grapple = Grapple{};
             w.target().ram_hit =
                 RamHit{2, std::nullopt, RockStep::Tilted, {410.0F, 352.0F}, Point{416.0F, 352.0F},
                        0, 0.0F};
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        Ramming phase;
        row.make(phase);
        Ramming steps;
        row.make(steps);
        const Ship rammer = phase.rammer();
        const Ship target = phase.target();
        const auto same = [&] {
            return phase.rammer() == steps.rammer() && phase.target() == steps.target() &&
                   phase.get(ObjectId{1}).x == steps.get(ObjectId{1}).x &&
                   phase.get(ObjectId{2}).x == steps.get(ObjectId{2}).x;
        };
        for (int k = 0; k < 4; ++k) {
            grapple_step(phase.scene, TickCall{.dt = 0.04F}, phase.data, phase.images);
            step_grapples(steps.scene, 0.04F, steps.data, steps.images,
                          boarding_ships(steps.scene.objects).grappling);
            step_ram_hits(steps.scene, 0.04F, boarding_ships(steps.scene.objects).rammed);
            step_ram_runs(steps.scene, 0.04F, steps.data, steps.images,
                          boarding_ships(steps.scene.objects).ramming);
            EXPECT_TRUE(same()) << k;
        }
        const bool moved = !(phase.rammer() == rammer) || !(phase.target() == target);
        EXPECT_EQ(moved, std::string_view(row.label) != "none");
    }
}

test::MissionText ram_waters() {
    return {
        .map = {"~~~~~~~~~~", "~G~~P~~~~~", "~~~~~~~~~~", "~~~~~~~~~~", "~~~~~~~~~~"},
        .things = {{'G', test::ship(5, {1, 0})}, {'P', test::ship(2, {3, 0})}},
        .sides = {test::human_side({1, 0}), test::computer_side({3, 0})},
    };
}

struct RamStory {
    bool rocked = false;
    bool struck = false;
    float target_hull = 0.0F;
    Point rammer_at{};
    bool task_left = true;
    std::uint32_t ticks = 0;
    RngState rng{};
    RngState gull_rng{};
};

RamStory ram(const test::SyntheticGame& game) {
    SpriteTables sprites;
    Scene scene = test::world_scene(game, sprites, "test");
    scene_tick(scene, 0.08F, game.data, sprites);
    const Object* p = object_by_id(scene.objects, ObjectId{2});
    EXPECT_NE(p, nullptr);
    const float hull = p->combat->hull;
    EXPECT_EQ(
        apply_order(scene, {Order::Close{ObjectId{1}, ObjectId{2}, false}}, game.data, sprites),
        std::nullopt);
    RamStory out;
    for (int i = 0; i < 1500; ++i) {
        scene_tick(scene, 0.04F, game.data, sprites);
        const Object* t = object_by_id(scene.objects, ObjectId{2});
        const Object* r = object_by_id(scene.objects, ObjectId{1});
        if (t == nullptr || r == nullptr) break;
        if (t->ship->ram_hit) out.rocked = true;
        if (t->combat->hull < hull) out.struck = true;
        if (out.struck && !r->ship->ram_run && !r->ship->task) {
            out.task_left = false;
            break;
        }
    }
    const Object* t = object_by_id(scene.objects, ObjectId{2});
    const Object* r = object_by_id(scene.objects, ObjectId{1});
    out.target_hull = t != nullptr ? t->combat->hull : 0.0F;
    if (r != nullptr) out.rammer_at = {r->x, r->y};
    out.ticks = scene.tick.ticks;
    out.rng = scene.tick.rng;
    out.gull_rng = scene.tick.gull_rng;
    return out;
}

TEST(RamScenario, AnOrderedRamClosesStrikesAndBacksOff) {
    test::SyntheticGame game(ram_waters());
    const RamStory first = ram(game);
    EXPECT_TRUE(first.rocked);
    EXPECT_TRUE(first.struck);
    EXPECT_FALSE(first.task_left);
    // Back on the centre of the cell it charged from.
    EXPECT_EQ(static_cast<std::int32_t>(first.rammer_at.x) % 64, 32);
    EXPECT_EQ(static_cast<std::int32_t>(first.rammer_at.y) % 64, 32);
    const RamStory second = ram(game);
    EXPECT_EQ(second.ticks, first.ticks);
    EXPECT_EQ(second.rng, first.rng);
    EXPECT_EQ(second.gull_rng, first.gull_rng);
    EXPECT_EQ(second.target_hull, first.target_hull);
}

} // namespace
} // namespace saltmarch
