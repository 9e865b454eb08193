// The cells a ship may step aside to, the pick from its own generator, and
// the growth of a waiting ship's patience.

#include "game/scene/movement/giving_way.hpp"
#include "tests/game/scene/economy/economy_world.hpp"

#include <gtest/gtest.h>

namespace saltmarch {
namespace {

Object& add_ship(Scene& scene, ObjectId id, Cell cell, std::uint8_t priority = 0) {
    Object o;
    o.id = id;
    o.kind.value = ObjectKind::Ship{};
    o.ship = Ship{};
    o.ship->priority = priority;
    o.owner = test::greek;
    o.x = static_cast<float>(cell.x * 64 + 32);
    o.y = static_cast<float>(cell.y * 64 + 32);
    scene.objects.push_back(o);
    return scene.objects.back();
}

Scene water() {
    Scene scene = test::economy_scene(8, 8);
    scene.map.terrain = {8, 8, std::vector<std::uint32_t>(64, 0)};
    return scene;
}

TEST(GivingWay, TheWindowAtTheEdgeHoldsCellsTwoAway) {
    Scene scene = water();
    add_ship(scene, ObjectId{1}, {0, 3});
    auto cells = neighbour_cells(scene, 0);
    ASSERT_EQ(cells.size(), 8U);
    EXPECT_EQ(cells[0].cell, (Cell{0, 2}));
    EXPECT_EQ(cells[0].direction, 2);
    EXPECT_EQ(cells[2].cell, (Cell{2, 2}));
    EXPECT_EQ(cells[2].direction, 255);
    EXPECT_EQ(cells[3].direction, 0); // (1, 3), then (2, 3) two away
}

TEST(GivingWay, ShipsLockedTogetherCloseTheDiagonal) {
    Scene scene = water();
    add_ship(scene, ObjectId{1}, {3, 3});
    Object& k = add_ship(scene, ObjectId{2}, {3, 2});
    k.ship->move_state = MoveState::Held;
    k.ship->grapple = Grapple{};
    k.ship->grapple->with = ObjectId{3};
    add_ship(scene, ObjectId{3}, {4, 3});
    // North-east to (4, 2): corners west (3, 2) and south (4, 3) of it.
    EXPECT_FALSE(cell_free_for_ship(scene, 0, 4, 2, 1));
    scene.objects[1].ship->move_state = MoveState::Still;
    EXPECT_TRUE(cell_free_for_ship(scene, 0, 4, 2, 1));
    EXPECT_FALSE(cell_free_for_ship(scene, 0, 3, 2, 2)); // taken
    scene.map.terrain.words[2 * 8 + 2] = 5 << 4;
    EXPECT_FALSE(cell_free_for_ship(scene, 0, 2, 2, 3));
}

TEST(GivingWay, WithNoFreeCellALowerShipOfTheSideIsChosen) {
    Scene scene = water();
    add_ship(scene, ObjectId{1}, {0, 0}, 50);
    add_ship(scene, ObjectId{2}, {1, 0}, 10);
    add_ship(scene, ObjectId{3}, {0, 1}, 90);
    add_ship(scene, ObjectId{4}, {1, 1}, 90);
    for (std::uint32_t x = 0; x < 8; ++x)
        for (std::uint32_t y = 0; y < 8; ++y)
            if (x > 1 || y > 1) scene.map.terrain.words[y * 8 + x] = 8;
    RngState rng = scene.tick.rng;
    auto cell = pick_aside_cell(scene, 0, 50);
    EXPECT_EQ(cell, (Cell{1, 0}));
    // The first draw of the ship made the scene's seed from two steps.
    EXPECT_NE(scene.tick.rng, rng);
    EXPECT_TRUE(scene.objects[0].ship->lcg.has_value());
    EXPECT_EQ(pick_aside_cell(scene, 0, 10), std::nullopt);
}

// A ship in a pocket of four water cells, its two neighbours taken by ships
// of its side and the diagonal between them.
TEST(GivingWay, SteppingAsideTakesTheFreeDiagonalOrALowerShipsCell) {
    struct Case {
        const char* label;
        bool locked;
        Cell cell;
        std::uint8_t priority;
    };
    const Case cases[] = {
        {"the diagonal is open", false, {1, 1}, 50},
        // Locked together, the neighbours close the diagonal: the lower
        // ship's cell is taken, the priority raised for each row after it.
        {"the neighbours are locked", true, {1, 0}, 53},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Scene scene = water();
        for (std::uint32_t x = 0; x < 8; ++x)
            for (std::uint32_t y = 0; y < 8; ++y)
                if (x > 1 || y > 1) scene.map.terrain.words[y * 8 + x] = 8;
        add_ship(scene, ObjectId{1}, {0, 0}, 50);
        Object& b = add_ship(scene, ObjectId{2}, {1, 0}, 10);
        if (c.locked) {
            b.ship->move_state = MoveState::Held;
            b.ship->grapple = Grapple{};
            b.ship->grapple->with = ObjectId{3};
        }
        add_ship(scene, ObjectId{3}, {0, 1}, 90);
        ASSERT_TRUE(step_aside(scene, 0, 50));
        const Ship& s = *scene.objects[0].ship;
        ASSERT_EQ(s.path.size(), 1U);
        EXPECT_EQ(s.path.front(), (Point{static_cast<float>(c.cell.x * 64 + 32),
                                         static_cast<float>(c.cell.y * 64 + 32)}));
        EXPECT_EQ(s.priority, c.priority);
    }
}

TEST(GivingWay, PatienceTriplesBelow200AndSaturates) {
    struct Case {
        std::uint8_t from, to;
    };
    for (Case c : {Case{5, 15}, Case{15, 45}, Case{45, 135}, Case{135, 255}, Case{85, 255},
                   Case{199, 255}, Case{200, 200}, Case{255, 255}})
        EXPECT_EQ(grown_patience(c.from), c.to) << int{c.from};
}

} // namespace
} // namespace saltmarch
