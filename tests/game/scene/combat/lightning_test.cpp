/*
 * Checks the pieces behind a Lightning strike: counting bolts down and handing over the due ones,
 * turning a world point into a cell, and searching for what lies within one cell of the strike.
 * The first test counts down before it collects, since a bolt is due only once its time has run
 * out. The second fills one scene with objects that should match and near misses that should not,
 * then runs the searches on it, mostly around cell (5, 5).
 */
#include "game/scene/combat/lightning.hpp"
#include "tests/game/scene/small_scene.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

// The records' optional members are meant to start empty; the rows name only
// the fields a case is about.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace saltmarch {
namespace {

using K = ObjectKind;

TEST(Lightning, DueBoltsLeaveTheListWithTheirCasters) {
    CombatState combat{};
    // After 0.04 s the first bolt stands at exactly zero and is due, while the second keeps 0.46 s
    // and stays. The NaN bolt is neither handed over nor kept, so it cannot linger in the list.
    combat.lightning = {{10.0F, 20.0F, 0.04F},
                        {30.0F, 40.0F, 0.5F},
                        {50.0F, 60.0F, std::numeric_limits<float>::quiet_NaN()},
                        {70.0F, 80.0F, -1.0F}};
    // Bolts and casters pair up by index. The fourth bolt has no entry, so it must come out
    // without a caster, and removal must drop the same indices from both lists.
    combat.lightning_by = {greek, persian, std::nullopt}; // one short
    count_down_lightning(combat, 0.04F);
    auto due = due_lightning(combat);
    EXPECT_EQ(due, (std::vector<DueBolt>{{{10.0F, 20.0F}, greek}, {{70.0F, 80.0F}, std::nullopt}}));
    ASSERT_EQ(combat.lightning.size(), 1U);
    EXPECT_EQ(std::get<0>(combat.lightning[0]), 30.0F);
    EXPECT_EQ(combat.lightning_by, (std::vector<std::optional<Side>>{persian}));
}

TEST(Lightning, StrikeArea) {
    // Cells are 64 units wide and the division rounds down: -1 / 64 gives -1, where truncation
    // would give 0.
    EXPECT_EQ(strike_cell({-1.0F, 64.0F}), (Cell{-1, 1}));
    EXPECT_EQ(strike_cell({std::numeric_limits<float>::quiet_NaN(), 1e30F}),
              (Cell{0, std::numeric_limits<std::int32_t>::max()}));
    const Cell c{5, 5};

    std::vector<Jam> jams = {
        {.id = ObjectId{1}, .cell = {6, 6}, .members = {ObjectId{20}, ObjectId{21}}},
        {.id = ObjectId{2}, .cell = {7, 5}, .members = {ObjectId{22}}},
        {.id = ObjectId{3}, .cell = {5, 4}, .members = {ObjectId{21}}}};
    // Walker 21 belongs to both matching jams and is listed twice: the search does not remove
    // duplicates.
    EXPECT_EQ(jammed_walkers_near(jams, c),
              (std::vector<ObjectId>{ObjectId{20}, ObjectId{21}, ObjectId{21}}));

    Small s;
    auto with = [&](ObjectKind kind, std::uint32_t class_id, std::vector<std::uint32_t> fields,
                    Cell cell) -> Object& {
        Object& o = s.add(kind, class_id, {}, cell, false);
        o.record.fields = std::move(fields);
        return o;
    };
    // Words 4 and 5 of the record put the sheep at (4, 6), although the object is added at (0, 0).
    const ObjectId sheep = with(K{K::Sheep{}}, 702, {702, 0, 0, 0, 4, 6}, {0, 0}).id;
    with(K{K::Sheep{}}, 702, {702, 0, 0, 0}, {5, 5}); // 4 words: cell (0, 0)
    const ObjectId whirl = with(K{K::Whirlpool{}}, 600, {600, 0, 0, 0, 0, 6, 5}, {0, 0}).id;
    const ObjectId idle_reef = with(K{K::Reef{601}}, 601, {601, 0, 0, 0, 0, 5, 5}, {0, 0}).id;
    s.scene.combat.hazards[idle_reef] = Hazard{.state = HazardState::Gone};
    Object& amber = with(K{K::Amber{}}, 400, {400, 0, 0, 0, 0, 0, 4, 4}, {0, 0});
    amber.deposit = Deposit{};
    const ObjectId amber_id = amber.id;
    with(K{K::Amber{}}, 400, {400, 0, 0, 0, 0, 0, 4, 4}, {0, 0}); // no deposit
    const ObjectId fish = with(K{K::FishZone{}}, 401, {401}, {5, 5}).id;
    const ObjectId gone = with(K{K::FishZone{}}, 401, {401}, {5, 5}).id;
    // An entry here takes the zone out of the search, though it lies on the struck cell.
    s.scene.tick.shoals_gone[gone] = 3.0F;
    const ObjectId on = s.creature(507, unowned).id; // at (5, 5)
    Object& beside = s.creature(507, unowned);
    beside.x += 64.0F;
    const ObjectId beside_id = beside.id;
    s.creature(509, unowned);

    const auto& objects = s.scene.objects;
    EXPECT_EQ(sheep_near(objects, c), (std::vector<ObjectId>{sheep}));
    // One hit, not two: the short record falls back to (0, 0), and the first sheep is not found
    // where it was added.
    EXPECT_TRUE(sheep_near(objects, {0, 0}).size() == 1U);
    EXPECT_EQ(hazards_near(objects, s.scene.combat.hazards, c), (std::vector<ObjectId>{whirl}));
    EXPECT_EQ(amber_near(objects, c), (std::vector<ObjectId>{amber_id}));
    EXPECT_EQ(fish_zones_near(objects, s.scene.tick.shoals_gone, c), (std::vector<ObjectId>{fish}));
    EXPECT_EQ(summoned_monsters_near(objects, c),
              (std::vector<std::pair<ObjectId, bool>>{{on, true}, {beside_id, false}}));
}

} // namespace
} // namespace saltmarch
