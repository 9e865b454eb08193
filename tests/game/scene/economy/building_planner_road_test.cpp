// The building planner on the order road: a mission script's request at a
// computer side's town becomes a PlaceBuilding in the outbox, the tick
// applies it, and the building rises where the planner chose.

#include "game/scene/economy/building_planner.hpp"
#include "game/scene/economy/requests.hpp"
#include "game/scene/economy/site_rules.hpp"
#include "game/scene/economy/tables.hpp"
#include "game/scene/purse.hpp"
#include "tests/game/scene/economy/world_road.hpp"
#include "tests/game/scene/owners.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace saltmarch {
namespace {

using test::greek_owner;
using test::persian_owner;

test::MissionText bay_mission() {
    return test::MissionText{
        .map = {"~~~~~~~~~~~~", "~~~~~~~~~~~~", "~..........~", "~...T......~", "~..........~",
                "~..........~", "~~~~~~~~~~~~", "~~~~~~~~~~~~"},
        .things = {{'T', test::building(51, persian_owner)}},
        .sides = {test::human_side(greek_owner, 100, 0),
                  test::computer_side(persian_owner, 5000, 900)},
    };
}

class PlannerRoad : public test::WorldRoad<bay_mission> {
protected:
    void prepare(Scene& made) override { coast_tiles(made); }
    void SetUp() override {
        test::WorldRoad<bay_mission>::SetUp();
        town = id_of(51);
    }
    // The world's land is one plain tile; the planner reads the coast from
    // the tiles, so land beside water takes the coast tile that faces it.
    static void coast_tiles(Scene& scene) {
        CellGrid& grid = scene.map.map_grid;
        const auto w = static_cast<std::int32_t>(grid.width);
        const auto h = static_cast<std::int32_t>(grid.height);
        for (std::int32_t y = 0; y < h; ++y)
            for (std::int32_t x = 0; x < w; ++x) {
                if (open_water(scene, x, y)) continue;
                std::uint16_t tile = 0;
                if (open_water(scene, x, y - 1))
                    tile = 34;
                else if (open_water(scene, x, y + 1))
                    tile = 37;
                else if (open_water(scene, x - 1, y))
                    tile = 30;
                else if (open_water(scene, x + 1, y))
                    tile = 32;
                if (tile == 0) continue;
                std::uint16_t& cell = grid.cells[static_cast<std::size_t>(x + y * w)];
                cell = static_cast<std::uint16_t>((cell & 0xFF00U) | tile);
            }
    }
    RequestResult request(std::uint32_t type) {
        OrderStep part;
        part.op = PartOp{PartOp::Build{type}};
        return economy_request_order(scene, town, Side{3, 0}, nullptr, part);
    }
    const Object* building_at(std::uint32_t type, Cell cell) const {
        for (const Object& o : scene.objects)
            if (o.kind.class_id == type && o.cell == cell) return &o;
        return nullptr;
    }

    ObjectId town = no_object;
};

TEST_F(PlannerRoad, APortGoesWhereThePlannerChoseFacingTheWater) {
    ASSERT_NE(town, no_object);
    const auto planned = plan_building(scene, town, 57);
    ASSERT_TRUE(planned);
    EXPECT_EQ(planned->facing, 2U) << "the port faces the sea to the north";
    const std::uint32_t amber = purse_of(scene, Side{3, 0}).amber;
    ASSERT_GE(amber, building_price(57));
    const RngState rng = scene.tick.rng;
    const RngState gulls = scene.tick.gull_rng;

    EXPECT_EQ(request(57), (RequestResult{RequestCode::Queued, no_object, 0}));
    ASSERT_EQ(scene.orders.outbox.size(), 1U);
    EXPECT_EQ(scene.orders.outbox[0],
              (Order{Order::PlaceBuilding{town, 57, planned->x, planned->y, 2U}}));

    // The outbox is applied in the next tick: the port stands, going up,
    // paid from the computer side's purse.
    tick();
    EXPECT_TRUE(scene.orders.outbox.empty());
    const Object* port = building_at(57, {planned->x, planned->y});
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(port->owner, (std::optional<Side>{{3, 0}}));
    EXPECT_EQ(port->word(10), 2U);
    EXPECT_EQ(purse_of(scene, Side{3, 0}).amber, amber - building_price(57));
    EXPECT_TRUE(std::any_of(scene.economy.constructions.begin(), scene.economy.constructions.end(),
                            [&](const Construction& c) { return c.site == port->id; }));
    // A computer side's order speaks no acknowledgement: neither generator
    // moved for it beyond what the ticks draw anyway.
    Scene twin = fresh_scene();
    coast_tiles(twin);
    for (int t = 0; t < 3; ++t)
        scene_tick(twin, 0.04F, game->data, sprites);
    EXPECT_EQ(scene.tick.rng, twin.tick.rng) << "from " << rng.value;
    EXPECT_EQ(scene.tick.gull_rng, twin.tick.gull_rng) << "from " << gulls.value;

    // A second port goes beside the first, not onto it.
    const auto second = plan_building(scene, town, 57);
    ASSERT_TRUE(second);
    EXPECT_NE((Cell{second->x, second->y}), (Cell{planned->x, planned->y}));
}

TEST_F(PlannerRoad, AnInlandBuildingIsTestedByTheSiteRulesAndFacesEast) {
    ASSERT_NE(town, no_object);
    const auto planned = plan_building(scene, town, 55);
    ASSERT_TRUE(planned);
    EXPECT_EQ(planned->facing, 255U);
    ASSERT_TRUE(check_found_site(scene, town, 55, planned->x, planned->y));

    EXPECT_EQ(request(55), (RequestResult{RequestCode::Queued, no_object, 0}));
    ASSERT_EQ(scene.orders.outbox.size(), 1U);
    EXPECT_EQ(scene.orders.outbox[0],
              (Order{Order::PlaceBuilding{town, 55, planned->x, planned->y, std::nullopt}}));
    tick();
    const Object* shop = building_at(55, {planned->x, planned->y});
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->word(10), 0U);
    // The next Workshop goes elsewhere: the first one's cell is taken.
    const auto next = plan_building(scene, town, 55);
    ASSERT_TRUE(next);
    EXPECT_NE((Cell{next->x, next->y}), (Cell{planned->x, planned->y}));
}

TEST_F(PlannerRoad, WithoutAmberOrPlaceNothingIsQueued) {
    ASSERT_NE(town, no_object);
    scene.sides.purses[{3, 0}] = {10, 0};
    EXPECT_EQ(request(57).code, RequestCode::TooPoor);
    scene.sides.purses[{3, 0}] = {5000, 0};
    // A Big Fortress needs a Town; a Settlement is refused it.
    for (Object& o : scene.objects)
        if (o.id == town) o.kind.value = ObjectKind::Building{50};
    EXPECT_EQ(request(54).code, RequestCode::NotNow);
    EXPECT_TRUE(scene.orders.outbox.empty());
}

} // namespace
} // namespace saltmarch
