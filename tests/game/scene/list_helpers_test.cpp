// The short lists the scene's modules build from its lists: filters over an
// index range or a list of indices.

#include "game/scene/key_lists.hpp"
#include "game/scene/list_helpers.hpp"
#include "game/scene/spawn.hpp"
#include "game/scene/sprites.hpp"
#include "tests/support/world/synthetic_game.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

namespace saltmarch {
namespace {

Object of_class(ObjectId id, std::uint32_t class_id) {
    Object o{};
    o.id = id;
    o.kind = object_kind_of(class_id);
    o.kind.class_id = class_id;
    return o;
}

Object owned_building(ObjectId id, std::uint32_t type, std::optional<Side> owner) {
    Object o = of_class(id, type);
    o.owner = owner;
    o.record.class_id = type;
    o.record.fields = {type};
    return o;
}

TEST(ListHelpers, PlanksStayWhileTheirShipCollectsAnythingButFish) {
    ObjectList objects{of_class(ObjectId{1}, 201), of_class(ObjectId{2}, 201),
                       of_class(ObjectId{3}, 201), of_class(ObjectId{4}, 401)};
    for (std::size_t i = 0; i < 3; ++i) {
        objects[i].ship = Ship{};
        objects[i].ship->cargo_kind = Resource::Amber;
        objects[i].ship->task =
            Task{Task::Gather{ObjectId{7}, GatherPhase{GatherPhase::Collecting{}}}};
    }
    objects[1].ship->cargo_kind = Resource::Fish;
    objects[2].ship->task =
        Task{Task::Gather{ObjectId{7}, GatherPhase{GatherPhase::ToPort{ObjectId{9}}}}};
    std::vector<Plank> planks;
    for (ObjectId id : {ObjectId{1U}, ObjectId{2U}, ObjectId{3U}, ObjectId{4U}, ObjectId{5U}})
        planks.push_back(Plank{.ship = id});
    retain_gathering_planks(planks, objects);
    // The amber gatherer keeps its plank; fish, another phase, no ship part
    // and a missing ship lose theirs.
    ASSERT_EQ(planks.size(), 1U);
    EXPECT_EQ(planks[0].ship, ObjectId{1U});
}

TEST(ListHelpers, YardsAmongTheListedIndices) {
    const Side greek{1, 0};
    std::vector<Object> objects{owned_building(ObjectId{1}, 58, greek),
                                owned_building(ObjectId{2}, 59, greek),
                                owned_building(ObjectId{3}, 58, std::nullopt),
                                owned_building(ObjectId{4}, 57, greek), of_class(ObjectId{5}, 201)};
    const std::vector<std::size_t> asked{4, 3, 2, 1, 0, 0, 99};
    // In the order asked, repeats kept, unowned yards and bad indices left out.
    EXPECT_EQ(yard_indices(objects, asked), (std::vector<std::size_t>{1, 0, 0}));
}

TEST(KeyLists, StockConditionSitesAndLairsInKeyOrder) {
    Scene scene{};
    scene.economy.stock_conditions[ObjectId{9}] = {};
    scene.economy.stock_conditions[ObjectId{2}] = {};
    scene.combat.lairs[ObjectId{30}] = {};
    scene.combat.lairs[ObjectId{4}] = {};
    EXPECT_EQ(stock_condition_sites(scene), (std::vector<ObjectId>{ObjectId{2}, ObjectId{9}}));
    EXPECT_EQ(lair_ids(scene), (std::vector<ObjectId>{ObjectId{4}, ObjectId{30}}));
    EXPECT_TRUE(stock_condition_sites(Scene{}).empty());
}

TEST(NewSiteObject, ABuildingOfTheWorldAtTheCellWithItsLevel) {
    const test::SyntheticGame game;
    SpriteTables sprites;
    Scene scene{};
    // The table a built scene reads its objects' looks from.
    scene.sprites.loaded = load_tick_animations(game.data, sprites);
    scene.sides.human = MissionDescriptor{.nation = 3, .player = 1, .state = 0};
    auto port = new_site_object(scene, 57, 6, 4, 2, game.data, sprites);
    ASSERT_TRUE(port);
    EXPECT_EQ(port->kind.class_id, 57U);
    EXPECT_EQ(port->cell, (Cell{6, 4}));
    EXPECT_EQ(port->word(10), 2U);
    EXPECT_EQ(port->owner, (Side{3, 1}));
    EXPECT_FALSE(port->frames.empty());
    // Only the human side founds sites this way.
    scene.sides.human.state = 2;
    EXPECT_FALSE(new_site_object(scene, 57, 6, 4, 2, game.data, sprites));
}

} // namespace
} // namespace saltmarch
