// The combat phases that load pictures or make objects, on scenes of the
// synthetic world: wrecks and chests, fires on buildings, queued hazards and
// the ships' arms lists.

#include "game/scene/arms.hpp"
#include "game/scene/combat/phases.hpp"
#include "game/scene/combat/wrecks.hpp"
#include "game/scene/orders/order_entry.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/rng.hpp"
#include "game/scene/scene_tick.hpp"
#include "game/scene/spawn.hpp"
#include "tests/game/scene/world_phases.hpp"
#include "tests/support/computer_match.hpp"
#include "tests/support/lcg.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace saltmarch {
namespace {

using test::WorldPhases;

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

TEST_F(WorldPhases, ArmsListsFitShipsThatJoinedOrMovedSinceTheLastFitting) {
    // A first fitting keeps the ships' places; a ship that joins after it
    // and the ships that the sort moves are fitted at the next call all the
    // same.
    fit_arms_condition_lists(scene, 0.0F, data(), sprites);
    std::optional<std::size_t> first;
    for (std::size_t i = 0; i < scene.objects.size() && !first; ++i)
        if (scene.objects[i].ship && scene.objects[i].combat) first = i;
    ASSERT_TRUE(first);
    Object joined = scene.objects[*first];
    joined.id = next_object_id(scene.objects);
    joined.ship->crew.squads = {2, 1, 3};
    joined.combat->weapons = {3, 3, 6};
    joined.y = -1.0F;
    scene.objects.push_back(joined);
    sort_objects(scene.objects);
    for (Object& o : scene.objects)
        if (o.ship)
            for (auto& list : o.ship->conditions)
                list.assign(list.size() + 1, 7);
    Object* moved = object_by_id(scene.objects, joined.id);
    ASSERT_NE(moved, nullptr);
    for (auto& list : moved->ship->conditions)
        list.clear();
    fit_arms_condition_lists(scene, 0.0F, data(), sprites);
    std::size_t ships = 0;
    for (const Object& o : scene.objects) {
        if (!o.ship) continue;
        ++ships;
        for (std::size_t k = 0; k < o.ship->conditions.size(); ++k)
            EXPECT_EQ(o.ship->conditions[k].size(), arms_count(o, k)) << o.id << " " << k;
    }
    EXPECT_GE(ships, 2U);
    const Object* found = object_by_id(scene.objects, joined.id);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->ship->conditions[2], (std::vector<std::uint8_t>{100, 100, 100}));
    EXPECT_EQ(found->ship->conditions[3], (std::vector<std::uint8_t>{100, 100}));
    EXPECT_EQ(found->ship->conditions[6], (std::vector<std::uint8_t>{100}));
}

// Each ship's lists as the uncached fitting gives them: padded with 100s or
// cut to the arms aboard.
std::vector<ArmsConditions> fitted_lists(const Scene& scene) {
    std::vector<ArmsConditions> lists;
    for (const Object& o : scene.objects)
        if (o.ship) lists.push_back(ship_arms_conditions(o));
    return lists;
}

std::vector<ArmsConditions> held_lists(const Scene& scene) {
    std::vector<ArmsConditions> lists;
    for (const Object& o : scene.objects)
        if (o.ship) lists.push_back(o.ship->conditions);
    return lists;
}

TEST_F(WorldPhases, ArmsListsFitAShipWhoseArmsChangedSinceTheLastFitting) {
    // After a first fitting only the ships whose arms may have changed are
    // fitted: each row changes the ship's arms in place, past the lists,
    // and is caught by its mark, the roster or the list's length.
    ObjectId ship_id = no_object;
    for (const Object& o : scene.objects)
        if (o.ship && o.combat) ship_id = o.id;
    ASSERT_NE(ship_id, no_object);
    auto ship = [&]() -> Object& { return *object_by_id(scene.objects, ship_id); };
    // Another object, to leave the list or change hands.
    const ObjectId fort = next_object_id(scene.objects);
    building(fort, 1, Cell{8, 9});

    // A gun is mounted after the window's first order: a second order of
    // the same rank, or a stop, puts the ship back as that order found it,
    // lists and all, while the gun stays aboard.
    auto gun_then = [&](Order second) {
        return [&, second] {
            ASSERT_FALSE(
                apply_order(scene, {Order::Move{ship_id, 200.0F, 200.0F}}, data(), sprites));
            add_arms(ship(), 6, 40);
            apply_order(scene, second, data(), sprites);
        };
    };
    struct Row {
        std::string label;
        std::function<void()> change;
    };
    const std::vector<Row> rows = {
        {"a second move", gun_then({Order::Move{ship_id, 300.0F, 100.0F}})},
        {"a stop", gun_then({Order::Stop{ship_id}})},
        {"named by its writer",
         [&] {
             ship().combat->weapons.push_back(7);
             ship().ship->crew.squads[1] += 2;
             arms_changed(scene, ship_id);
         }},
        {"another object gone",
         [&] {
             ship().combat->weapons.push_back(5);
             scene.objects.erase(scene.objects.begin() +
                                 static_cast<std::ptrdiff_t>(*scene.objects.find(fort)));
         }},
        {"another object taken",
         [&] {
             ship().ship->crew.squads[0] += 1;
             object_by_id(scene.objects, fort)->owner = Side{3, 0};
             scene.objects.owner_changed();
         }},
    };
    // From the second tick on an order runs as it is given.
    scene.tick.ticks = 2;
    const Scene start = scene;
    for (const Row& row : rows) {
        scene = start;
        fit_arms_condition_lists(scene, 0.0F, data(), sprites);
        row.change();
        const std::vector<ArmsConditions> expected = fitted_lists(scene);
        ASSERT_NE(held_lists(scene), expected) << row.label << ": the change left nothing to fit";
        fit_arms_condition_lists(scene, 0.0F, data(), sprites);
        EXPECT_EQ(held_lists(scene), expected) << row.label;
    }
}

TEST(ArmsListsInAMatch, EveryFittingOfAComputerMatchLeavesWhatAWholeFittingWould) {
    // Between the tick's fittings the players' yards launch armed ships and
    // the ships go about their work; before each fitting, the lists a
    // fitting of every ship would leave are worked out, and the kept fitting
    // must leave the same. The match's first launch comes after some 2,300
    // ticks.
    const test::SyntheticGame& game = test::computer_match_game();
    SpriteTables sprites{};
    Scene scene = test::computer_match_scene(game, sprites);
    scene_tick(scene, 0.02F, game.data, sprites);
    std::size_t unfitted = 0;
    for (std::uint32_t tick = 1; tick < 2500; ++tick) {
        const std::vector<ArmsConditions> expected = fitted_lists(scene);
        if (held_lists(scene) != expected) ++unfitted;
        fit_arms_condition_lists(scene, 0.02F, game.data, sprites);
        ASSERT_EQ(held_lists(scene), expected) << "tick " << tick;
        scene_tick(scene, 0.02F, game.data, sprites);
    }
    EXPECT_GT(unfitted, 0U);
}

} // namespace
} // namespace saltmarch
