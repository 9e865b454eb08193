// The phases that load pictures or make objects, on scenes of the synthetic
// world: ruins and fading houses, standing loops, wrecks and chests, fires
// on buildings, deposits growing back, and the queued orders of the outbox.

#include "game/scene/arms.hpp"
#include "game/scene/combat/burning.hpp"
#include "game/scene/combat/phases.hpp"
#include "game/scene/combat/wrecks.hpp"
#include "game/scene/movement/moorings.hpp"
#include "game/scene/orders/phases.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/rng.hpp"
#include "game/scene/tick/phases.hpp"
#include "game/scene/tick/take_down.hpp"
#include "tests/support/determinism.hpp"
#include "tests/support/lcg.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <variant>

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace saltmarch {
namespace {

const test::Owner greek_side{1, 0};

test::MissionText open_sea() {
    std::vector<std::string> rows(10, std::string(10, '~'));
    rows[9] = "~~~~~~...."; // a shore for a land cell
    rows[2][2] = 'S';
    return test::MissionText{
        .map = rows,
        .things = {{'S', test::ship(2, greek_side)}},
        .sides = {test::human_side(greek_side, 100, 10)},
    };
}

class WorldPhases : public ::testing::Test {
protected:
    static void SetUpTestSuite() { game = new test::SyntheticGame(open_sea()); }
    static void TearDownTestSuite() {
        delete game;
        game = nullptr;
    }
    void SetUp() override { scene = test::world_scene(*game, sprites, game->mission); }
    const GameData& data() const { return game->data; }
    Object& building(ObjectId id, std::uint32_t type, Cell cell) {
        Object o;
        o.id = id;
        o.kind.value = ObjectKind::Building{type};
        o.kind.class_id = type;
        o.record = {.fields = std::vector<std::uint32_t>(30, 0), .id = id.value, .class_id = type};
        o.cell = cell;
        o.x = static_cast<float>(cell.x * 64 + 32);
        o.y = static_cast<float>(cell.y * 64 + 32);
        o.owner = Side{1, 0};
        o.combat = Combatant{.hull = 10.0F, .max_hull = 10.0F};
        scene.objects.push_back(o);
        return scene.objects.back();
    }
    void step() { scene.tick.ticks += 1; }

    static test::SyntheticGame* game;
    SpriteTables sprites;
    Scene scene;
};

test::SyntheticGame* WorldPhases::game = nullptr;

TEST_F(WorldPhases, ARuinOfThreeFramesShowsEachForTwentyFiveStepsAndGoes) {
    building(ObjectId{500}, 55, {5, 5});
    scene.economy.ruins[ObjectId{500}] = Construction{.site = ObjectId{500}, .frames = 3};
    scene.economy.ruins[ObjectId{501}] =
        Construction{.site = ObjectId{501}, .frames = 0}; // no object: stays
    std::vector<std::pair<int, float>> shown;
    for (int t = 0; t <= 50; ++t) {
        step_ruins(scene, data(), sprites);
        const Object* ruin = object_by_id(scene.objects, ObjectId{500});
        ASSERT_NE(ruin, nullptr);
        if (shown.empty() || shown.back().second != *ruin->fixed_frame)
            shown.push_back({t, *ruin->fixed_frame});
        if (t < 50) {
            EXPECT_TRUE(scene.tick.finished.empty()) << t;
        }
    }
    EXPECT_EQ(shown, (std::vector<std::pair<int, float>>{
                         {0, 0.5F / 3.0F}, {25, 1.5F / 3.0F}, {50, 2.5F / 3.0F}}));
    EXPECT_EQ(scene.tick.finished, (std::vector<ObjectId>{ObjectId{500}}));
    remove_finished_ruins(scene, data(), sprites);
    EXPECT_EQ(object_by_id(scene.objects, ObjectId{500}), nullptr);
    EXPECT_FALSE(scene.economy.ruins.contains(ObjectId{500}));
    EXPECT_TRUE(scene.economy.ruins.contains(ObjectId{501}));
    EXPECT_TRUE(scene.tick.finished.empty());

    // No frames count as one: finished at the first step.
    building(ObjectId{502}, 55, {6, 6});
    scene.economy.ruins[ObjectId{502}] = Construction{.site = ObjectId{502}, .frames = 0};
    step_ruins(scene, data(), sprites);
    EXPECT_EQ(scene.tick.finished, (std::vector<ObjectId>{ObjectId{502}}));
}

TEST_F(WorldPhases, AHouseFadeOfKindFourRunsOnAsFiveAndTwoWithTheirPictures) {
    Object& house = building(ObjectId{600}, 73, {4, 4});
    house.kind.value = ObjectKind::HeroHouse{};
    house.record.fields[22] = 12; // beyond the last hero: hero 8's pictures
    scene.script.house_fades[ObjectId{600}] = HouseFade{.state = HousePhase::HeroGone, .frames = 1};
    scene.script.house_fades[ObjectId{601}] =
        HouseFade{.state = HousePhase{0}, .frames = 1}; // its house is gone
    std::vector<HousePhase> kinds;
    std::vector<std::size_t> pictures;
    for (int t = 0; t < 2000 && scene.tick.finished.empty(); ++t) {
        step_house_fades(scene, data(), sprites);
        const HouseFade& fade = scene.script.house_fades[ObjectId{600}];
        if (kinds.empty() || kinds.back() != fade.state) {
            kinds.push_back(fade.state);
            pictures.push_back(object_by_id(scene.objects, ObjectId{600})->frames.size());
        }
    }
    EXPECT_FALSE(scene.script.house_fades.contains(ObjectId{601}));
    EXPECT_EQ(kinds, (std::vector<HousePhase>{HousePhase::Emptying, HousePhase::Empty}));
    // "HHOUSE8SPR_053" has three frames, "HHOUSE8SPR_023" two.
    EXPECT_EQ(pictures, (std::vector<std::size_t>{3, 2}));
    EXPECT_EQ(scene.tick.finished, (std::vector<ObjectId>{ObjectId{600}}));
    remove_finished_ruins(scene, data(), sprites);
    EXPECT_FALSE(scene.script.house_fades.contains(ObjectId{600}));
    EXPECT_EQ(object_by_id(scene.objects, ObjectId{600}), nullptr);
}

TEST_F(WorldPhases, StandingLoopsOfOwnedSettlementsAndYards) {
    Object& town = building(ObjectId{700}, 50, {3, 3});
    town.frames.assign(5, Frame{});
    building(ObjectId{701}, 58, {6, 3}).frames.assign(80, Frame{});
    building(ObjectId{702}, 58, {6, 6}); // no frames: stays at 0
    Object& bare = building(ObjectId{703}, 50, {1, 6});
    bare.owner.reset();
    building(ObjectId{704}, 58, {8, 8}).frames.assign(5, Frame{});
    scene.economy.constructions.push_back(Construction{.site = ObjectId{704}});
    scene.economy.standing_frames[ObjectId{703}] = Construction{.frame = 2, .frames = 9};
    scene.economy.standing_frames[ObjectId{999}] = Construction{.frame = 1};

    step_standing_animations(scene, data(), sprites);
    auto& table = scene.economy.standing_frames;
    EXPECT_EQ(table[ObjectId{700}].frame, 1U); // the first visit moves it at once
    EXPECT_EQ(table[ObjectId{702}].frame, 0U);
    EXPECT_FALSE(table.contains(ObjectId{999}));
    EXPECT_FALSE(table.contains(ObjectId{704}));
    std::vector<int> changes;
    for (int t = 1; t <= 31; ++t) {
        const std::uint32_t before = table[ObjectId{700}].frame;
        step_standing_animations(scene, data(), sprites);
        if (table[ObjectId{700}].frame != before) changes.push_back(t);
        EXPECT_EQ(table[ObjectId{701}].frame, static_cast<std::uint32_t>((1 + t) % 80));
    }
    EXPECT_EQ(changes, (std::vector<int>{15, 30}));
    EXPECT_EQ(table[ObjectId{703}], (Construction{.frame = 2, .frames = 9})); // unowned: unchanged
}

TEST_F(WorldPhases, ASinkDropSurfacesAsAChestAndCastsItsTreasuresAdrift) {
    scene.tick.ticks = 10;
    scene.combat.sinkings = {{.id = ObjectId{1}, .until = 10}, {.id = ObjectId{2}, .until = 11}};
    const Treasure gold{.kind = 1, .param = 0, .amount = 50};
    scene.combat.sink_drops = {
        {.at = 10, .cell = {5, 5}, .value = 40, .hull = 2, .treasures = {gold, gold, gold}},
        {.at = 9, .cell = {5, 5}, .value = 40, .hull = 0, .treasures = {gold}},
        {.at = 10, .cell = {8, 9}, .value = 40, .hull = 1, .treasures = {}}, // land: no chest
        {.at = 10, .cell = {3, 3}, .value = 40, .hull = 8, .treasures = {gold}},
        {.at = 12, .cell = {1, 1}, .value = 7, .hull = 0},
    };
    const std::size_t before = scene.objects.size();
    const std::uint32_t rng = scene.tick.rng.value;
    ASSERT_FALSE(scene.tick.rnd_init);
    step_sinkings(scene, data(), sprites);

    EXPECT_EQ(scene.combat.sinkings.size(), 1U);
    ASSERT_EQ(scene.combat.sink_drops.size(), 1U);
    EXPECT_EQ(scene.combat.sink_drops[0].value, 7U);
    // Chests on (5, 5) and (3, 3); the second drop on (5, 5) finds the first.
    ASSERT_EQ(scene.combat.chests.size(), 2U);
    const auto& [first_id, first] = *scene.combat.chests.begin();
    EXPECT_EQ(first.cell, (Cell{5, 5}));
    EXPECT_EQ(first.kind, 2U); // a royal ship's big chest
    // rnd_init made once from two steps of the scene generator.
    const std::uint32_t seed = test::lcg_seed_base(rng);
    EXPECT_EQ(scene.tick.rnd_init, seed);
    EXPECT_EQ(scene.tick.rng.value, test::lcg_after(rng, 2));
    for (const auto& [id, chest] : scene.combat.chests)
        EXPECT_EQ(chest.rng.value, id_seed(id, seed));
    // Two treasures of the royal ship, one of the boat, none of class 8.
    std::size_t treasures = 0;
    for (const Object& o : scene.objects)
        treasures += std::holds_alternative<ObjectKind::Treasure>(o.kind.value) ? 1 : 0;
    EXPECT_EQ(treasures, 3U);
    EXPECT_EQ(scene.objects.size(), before + 2 + 3);
    EXPECT_EQ(std::count_if(scene.tick.sound_events.begin(), scene.tick.sound_events.end(),
                            [](const SoundEvent& e) { return e.name == "wreck1"; }),
              2);
    EXPECT_EQ(first.state, ChestState::Rising);
}

TEST_F(WorldPhases, AChestRisesFloatsForItsDrawnLoopsSinksAndGoes) {
    scene.tick.ticks = 5;
    scene.combat.sink_drops = {{.at = 5, .cell = {4, 6}, .value = 1, .hull = 0}};
    step_sinkings(scene, data(), sprites);
    ASSERT_EQ(scene.combat.chests.size(), 1U);
    const ObjectId id = scene.combat.chests.begin()->first;
    const std::uint32_t chest_rng = scene.combat.chests.begin()->second.rng.value;
    std::vector<ChestState> states{ChestState::Rising};
    std::uint32_t target = 0;
    int ticks = 0;
    while (scene.combat.chests.contains(id) && ticks < 2000) {
        step();
        ++ticks;
        step_sinkings(scene, data(), sprites);
        auto it = scene.combat.chests.find(id);
        if (it == scene.combat.chests.end()) break;
        if (it->second.state != states.back()) {
            states.push_back(it->second.state);
            if (it->second.state == ChestState::Afloat) target = it->second.target;
            const Object* o = object_by_id(scene.objects, id);
            ASSERT_NE(o, nullptr);
            EXPECT_EQ(o->word(7), it->second.state == ChestState::Afloat ? 1U : 0U);
        }
    }
    EXPECT_EQ(states, (std::vector<ChestState>{ChestState::Rising, ChestState::Afloat,
                                               ChestState::Sinking}));
    EXPECT_EQ(target, 5 + test::lcg_value(chest_rng) % 16);
    EXPECT_FALSE(scene.combat.chests.contains(id));
    EXPECT_EQ(object_by_id(scene.objects, id), nullptr);
    // Four frames a loop, a frame every two ticks: about 8 ticks a loop.
    EXPECT_GT(ticks, static_cast<int>(target) * 8);
}

TEST_F(WorldPhases, AHurriedChestSkipsItsFloatingLoops) {
    Chest chest{.cell = {1, 1},
                .kind = 0,
                .rng = RngState{3},
                .state = ChestState::Afloat,
                .hurried = true};
    scene.tick.ticks = 1; // too early for the third-tick rule, but hurried
    chest_set_state(scene, no_object, chest, ChestState::Afloat, data(), sprites);
    EXPECT_EQ(chest.state, ChestState::Sinking);
    EXPECT_EQ(chest.target, 1U);
    EXPECT_EQ(chest.rng.value, 3U); // no draw
    EXPECT_EQ(chest.stepped, 1U);
    EXPECT_EQ(chest.frame, chest.first + 1);
}

TEST_F(WorldPhases, ABuildingFireStartsItsSmokeAndBothPlayOnce) {
    building(ObjectId{800}, 55, {5, 5});
    building(ObjectId{801}, 55, {6, 5}).combat.reset(); // can no longer burn
    // "FIRE1" has six frames of 24 × 32, "SMOKE1" five of 32 × 48.
    scene.combat.building_fires = {
        {.building = ObjectId{800}, .size = 1, .fire = BurnPicture{.x = 100, .y = 200, .tick = 0}},
        {.building = ObjectId{801}, .size = 1, .fire = BurnPicture{}},
        {.building = ObjectId{999}, .size = 1, .fire = BurnPicture{}},
    };
    scene.tick.ticks = 1;
    step_building_fires(scene, data(), sprites);
    ASSERT_EQ(scene.combat.building_fires.size(), 1U);
    BuildingFire& entry = scene.combat.building_fires[0];
    ASSERT_TRUE(entry.fire && entry.smoke);
    EXPECT_EQ(entry.fire->frame, 1U);
    // The smoke started on the fire's first step and took its own first step.
    EXPECT_EQ(entry.smoke->x, 100 + 24 / 2 - 32 / 2);
    EXPECT_EQ(entry.smoke->y, 200 + 3 * 32 / 4 - 48);
    EXPECT_EQ(entry.smoke->frame, 1U);
    // The same tick does not step again.
    step_building_fires(scene, data(), sprites);
    EXPECT_EQ(entry.fire->frame, 1U);
    for (std::uint32_t t = 2; t <= 4; ++t) {
        scene.tick.ticks = t;
        step_building_fires(scene, data(), sprites);
    }
    EXPECT_EQ(entry.fire->frame, 4U);
    ASSERT_TRUE(entry.smoke);
    EXPECT_EQ(entry.smoke->frame, 4U);
    scene.tick.ticks = 5;
    step_building_fires(scene, data(), sprites);
    ASSERT_EQ(scene.combat.building_fires.size(), 1U);
    EXPECT_FALSE(scene.combat.building_fires[0].smoke); // its five frames played
    EXPECT_EQ(scene.combat.building_fires[0].fire->frame, 5U);
    scene.tick.ticks = 6;
    step_building_fires(scene, data(), sprites);
    EXPECT_TRUE(scene.combat.building_fires.empty());
}

// "FIRE3" has forty frames and "SMOKE3" twenty.
TEST_F(WorldPhases, AFortyFrameFireStartsItsSmokeOnFrame26AndEndsAfterFrame39) {
    building(ObjectId{800}, 55, {5, 5});
    scene.combat.building_fires = {
        {.building = ObjectId{800}, .size = 3, .fire = BurnPicture{.x = 100, .y = 200, .tick = 0}}};
    std::optional<std::uint32_t> smoke_from;
    std::optional<std::uint32_t> fire_gone;
    std::uint32_t t = 0;
    while (!scene.combat.building_fires.empty() && t < 100) {
        scene.tick.ticks = ++t;
        step_building_fires(scene, data(), sprites);
        if (scene.combat.building_fires.empty()) break;
        const BuildingFire& entry = scene.combat.building_fires[0];
        if (entry.fire) {
            EXPECT_EQ(entry.fire->frame, t);
        }
        if (entry.smoke && !smoke_from) {
            smoke_from = t;
            ASSERT_TRUE(entry.fire);
            EXPECT_EQ(entry.smoke->frame, 1U) << "its first step in the same tick";
        }
        if (!entry.fire && !fire_gone) fire_gone = t;
        if (entry.smoke) {
            EXPECT_EQ(entry.smoke->frame, t - *smoke_from + 1);
        }
    }
    EXPECT_EQ(smoke_from, 26U);
    EXPECT_EQ(fire_gone, 40U) << "frame 39 was its last";
    // The smoke alone until its twentieth frame.
    EXPECT_EQ(t, 26U + 19U);
}

TEST_F(WorldPhases, ADormantDepositComesBackAfterFourSeconds) {
    Object& bank = building(ObjectId{900}, 55, {7, 7});
    bank.kind.value = ObjectKind::Amber{};
    bank.dormant =
        std::pair{Deposit{.resource = Resource::Amber, .regrows = 2, .refill = 500.0F}, 0.0F};
    Object& spent = building(ObjectId{901}, 55, {7, 8});
    spent.kind.value = ObjectKind::Amber{};
    spent.dormant = std::pair{Deposit{.regrows = 0, .refill = 500.0F}, 0.0F};
    for (int i = 0; i < 3; ++i)
        step_moorings(scene, 1.0F, data(), sprites);
    EXPECT_TRUE(object_by_id(scene.objects, ObjectId{900})->dormant);
    step_moorings(scene, 1.0F, data(), sprites);
    const Object& back = *object_by_id(scene.objects, ObjectId{900});
    ASSERT_FALSE(back.dormant);
    ASSERT_TRUE(back.deposit);
    EXPECT_EQ(back.deposit->remaining, 500.0F);
    EXPECT_EQ(back.deposit->regrows, 1U);
    EXPECT_TRUE(object_by_id(scene.objects, ObjectId{901})->dormant); // waits for ever
}

TEST_F(WorldPhases, QueuedHazardsAreTakenWholeAndArmsListsFitTheArms) {
    scene.tick.hazard_wakes = {ObjectId{12345}, ObjectId{12345}};
    wake_queued_hazards(scene);
    EXPECT_TRUE(scene.tick.hazard_wakes.empty());
    Object* ship = nullptr;
    for (Object& o : scene.objects)
        if (o.ship) ship = &o;
    ASSERT_NE(ship, nullptr);
    const ArmsConditions expected = ship_arms_conditions(*ship);
    for (auto& list : ship->ship->conditions)
        list.clear();
    fit_arms_condition_lists(scene, 0.0F, data(), sprites);
    EXPECT_EQ(ship->ship->conditions, expected);
}

TEST_F(WorldPhases, QueuedOrdersRunFromTheSecondStepAndRefusalsVanish) {
    ObjectId ship = no_object;
    for (const Object& o : scene.objects)
        if (o.ship) ship = o.id;
    scene.orders.outbox = {
        Order{Order::Move{.ship = ObjectId{4242}, .x = 100.0F, .y = 100.0F}},
        Order{Order::Move{.ship = ship, .x = 7 * 64 + 32.0F, .y = 2 * 64 + 32.0F}}};
    scene.tick.ticks = 1;
    run_queued_orders(scene, data(), sprites);
    EXPECT_EQ(scene.orders.outbox.size(), 2U); // the first step leaves them
    scene.orders.tick_orders[ObjectId{77}] = TickOrder{};
    scene.tick.ticks = 2;
    run_queued_orders(scene, data(), sprites);
    EXPECT_TRUE(scene.orders.outbox.empty());
    EXPECT_FALSE(scene.orders.tick_orders.contains(ObjectId{77}));
    // The ship's order passed its checks and stands in the step's record.
    EXPECT_TRUE(scene.orders.tick_orders.contains(ship));
    EXPECT_FALSE(scene.orders.tick_orders.contains(ObjectId{4242}));
    EXPECT_TRUE(scene.tick.messages.empty());
    // With an empty outbox the record of the step is still emptied.
    scene.orders.tick_orders[ObjectId{77}] = TickOrder{};
    scene.tick.ticks = 3;
    run_queued_orders(scene, data(), sprites);
    EXPECT_TRUE(scene.orders.tick_orders.empty());
}

} // namespace
} // namespace saltmarch
