// Ship work end to end on a mission of the synthetic world: orders through
// apply_order, the tick running the take tasks, landings and hunting. Ships
// do not sail by themselves yet, so a test puts a ship where its route led,
// and takes a treasure at sea as the arrival will.

#include "game/scene/arms.hpp"
#include "game/scene/movement/delivery.hpp"
#include "game/scene/movement/hunting.hpp"
#include "game/scene/movement/treasure_hunt.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/orders/order_entry.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene_tick.hpp"
#include "tests/game/scene/movement/ship_work_scene.hpp"
#include "tests/support/determinism.hpp"

#include <gtest/gtest.h>

namespace saltmarch {
namespace {

// Plays whole ship jobs on one small coast and checks what each leaves behind in the ships, purse,
// parties and script. The drawn mission becomes a game that is built once, and each Coast makes
// its own scene from it, so tests share no mutable state. A test gives an order or sets a task,
// puts the ship at its goal with arrive, ticks until the task is done or gone, and then reads the
// scene. The object ids in Coast depend on the reading order of the map letters, so adding or
// moving a letter can shift them.
test::MissionText coast_mission() {
    test::MissionText text;
    text.map = {
        "~~~~~~~~~~~~~~", //
        "~~~~~~~~~~~~~~", //
        "~~~~~.....~~~~", //
        "~~~~~..T.H~~~~", //
        "~~~~~.....~~~~", //
        "~~~~~~~~~~~F~~", //
        "~~S~~~~W~~~~~~", //
        "~~~~~~~~~~~B~~", //
        "~~~~~~~~~~~~~~", //
        "~~~~~~~~~~~~~~", //
    };
    text.things['T'] = test::treasure(20);
    text.things['T'].ground = '.';
    text.things['H'] = test::thing(73, {{22, 2}}, 23);
    text.things['S'] = test::ship(2, {1, 0});
    text.things['B'] = test::ship(0, {1, 0});
    text.things['F'] = test::fish(1000);
    test::Thing amber_chest = test::treasure(0, 0, 40);
    amber_chest.ground = '~';
    text.things['W'] = amber_chest;
    text.sides = {test::human_side({1, 0}, 100, 10)};
    text.views = {{{{4, 4}, {0, 0}, {0, 0}, {0, 0}}}};
    return text;
}

// The static local is built on the first call and handed out as const, so every Coast, including
// two in the same test, starts from the same data.
const test::SyntheticGame& coast_game() {
    static const test::SyntheticGame g(coast_mission());
    return g;
}

struct Coast {
    SpriteTables sprites{};
    // Must stay declared after sprites: members are initialised in declaration order, and this
    // initialiser passes sprites on.
    Scene scene = test::world_scene(coast_game(), sprites, coast_game().mission);
    // Ids follow the letters in reading order.
    static constexpr ObjectId treasure = ObjectId{1};
    static constexpr ObjectId house = ObjectId{2};
    static constexpr ObjectId fish = ObjectId{3};
    static constexpr ObjectId royal = ObjectId{4};
    static constexpr ObjectId chest = ObjectId{5};
    static constexpr ObjectId boat = ObjectId{6};

    // The picture counts set how many frames planks, porters, line, haul and net have, so they
    // decide how many ticks the work takes. Two ticks then run, which means a test's first order
    // meets a scene that is already going.
    Coast() {
        test::set_pictures(scene, 5, 6, 4, 3, 3);
        for (int i = 0; i < 2; ++i)
            tick();
    }
    // Looks the object up anew on every call. The reference holds only until scene.objects grows
    // or shrinks, and the id must still exist because the pointer is dereferenced unchecked. For
    // an object that should be gone, tests call object_by_id and compare with nullptr.
    Object& obj(ObjectId id) { return *object_by_id(scene.objects, id); }
    std::size_t index(ObjectId id) { return *find_object(scene.objects, id); }
    Refusal order(const Order& o) { return apply_order(scene, o, coast_game().data, sprites); }
    void tick() { scene_tick(scene, 0.04F, coast_game().data, sprites); }
    // Stands in for the voyage. Besides the position, the path and the move state have to be
    // reset, or the ship would still hold its old route while standing at the goal. Cell {7, 6}
    // gives x = 480 and y = 416.
    void arrive(ObjectId id, Cell cell) {
        obj(id).x = test::mid(cell.x);
        obj(id).y = test::mid(cell.y);
        obj(id).ship->path.clear();
        obj(id).ship->move_state = MoveState::Still;
    }
    std::vector<std::string> sounds() const {
        std::vector<std::string> names;
        for (const SoundEvent& e : scene.tick.sound_events)
            names.push_back(e.name);
        return names;
    }
};

TEST(ShipWorkScenarios, LandingPartyGoesAshoreAndTheShipComesBack) {
    Coast c;
    // The control scene: it gets no order but is ticked in step with the first one. Equal
    // generators after the same number of ticks show that the landing itself took no draw.
    Coast twin;
    ASSERT_TRUE(c.obj(Coast::treasure).treasure);
    ASSERT_EQ(c.order(Order{Order::Take{Coast::royal, Coast::treasure}}), std::nullopt);
    // A copy, not a reference, so the planned cells stay readable while the ticks below change or
    // drop the ship's task.
    const auto take = std::get<Task::Take>(c.obj(Coast::royal).ship->task->value);
    ASSERT_TRUE(take.land);
    // The pair is ordered: first the water cell where the ship stops, then the land cell where the
    // party steps off.
    const Cell landing = (*take.land)[0];
    const Cell shore = (*take.land)[1];
    EXPECT_EQ(take.site, (Cell{7, 3}));
    // The shore cell is a beach the ship can land on.
    c.scene.map.map_grid.cells[static_cast<std::size_t>(shore.x) +
                               static_cast<std::size_t>(shore.y) * c.scene.map.map_grid.width] =
        test::kBeachCell;
    c.arrive(Coast::royal, landing);
    // The porters take 40 frames a leg: the ship is back on its cell before
    // they reach the treasure.
    for (auto& set : c.scene.sprites.landing)
        set[2] = test::frames(40);
    std::vector<LandingState> states;
    bool stepped_to_one = false;
    int ticks = 0;
    // The limit of 200 turns a stuck landing into failed expectations instead of an endless loop.
    // The Done test comes last in the body so that the states of the final tick are still
    // recorded.
    for (; ticks < 200; ++ticks) {
        c.tick();
        twin.tick();
        const Ship& s = *c.obj(Coast::royal).ship;
        if (s.task && std::get<Task::Take>(s.task->value).step == TakeStep::Landing)
            stepped_to_one = true;
        // Adds a state only when it differs from the last one noted, so a state that lasts 40
        // ticks appears once and the list shows the order of states, not their length.
        if (s.landing && (states.empty() || states.back() != s.landing->state))
            states.push_back(s.landing->state);
        if (s.task && std::get<Task::Take>(s.task->value).step == TakeStep::Done) break;
    }
    EXPECT_TRUE(stepped_to_one);
    using enum LandingState;
    EXPECT_EQ(states, (std::vector<LandingState>{SlidingOn, ShoreFurling, ShorePlankOut, Porters,
                                                 ShorePlankIn, SlidingBack}));
    const Object& ship = c.obj(Coast::royal);
    EXPECT_FALSE(ship.ship->landing);
    EXPECT_EQ(position_cell(ship), landing);
    EXPECT_EQ(ship.x, test::mid(landing.x)) << "back on its cell's centre";
    ASSERT_EQ(c.scene.combat.parties.size(), 1U);
    // Refers into the parties list, which the walk further down empties, so everything about the
    // party has to be checked before that loop.
    const Party& party = c.scene.combat.parties[0];
    EXPECT_EQ(party.owner, (Side{1, 0}));
    EXPECT_EQ(party.take, Coast::royal);
    EXPECT_EQ(party.site, (Cell{7, 3}));
    // Route points are in pixels, 64 to a cell: an x from 448 to 511 divides down to column 7.
    EXPECT_EQ(party.route.back().x / 64, 7);
    EXPECT_EQ(party.route.back().y / 64, 3);
    // A landing draws nothing from the scene's generator.
    EXPECT_EQ(c.scene.tick.rng, twin.scene.tick.rng);
    // The party walks on to the treasure, which comes aboard.
    for (int t = 0; t < 2000 && !c.scene.combat.parties.empty(); ++t)
        c.tick();
    EXPECT_TRUE(c.scene.combat.parties.empty());
    EXPECT_EQ(object_by_id(c.scene.objects, Coast::treasure), nullptr);
    const auto& items = c.obj(Coast::royal).ship->treasures;
    EXPECT_NE(
        std::find_if(items.begin(), items.end(), [](const Treasure& t) { return t.kind == 20; }),
        items.end());
}

TEST(ShipWorkScenarios, TreasureAtSeaIsTakenOnArrival) {
    Coast c;
    // Read before the take because the side does not start from an empty purse; the chest's 40 is
    // checked as a difference.
    const std::uint32_t amber = c.scene.sides.amber;
    ASSERT_EQ(c.order(Order{Order::Take{Coast::royal, Coast::chest}}), std::nullopt);
    const auto take = std::get<Task::Take>(c.obj(Coast::royal).ship->task->value);
    EXPECT_EQ(take.at, (Cell{7, 6}));
    c.tick();
    EXPECT_TRUE(c.obj(Coast::royal).ship->task) << "still on its way";
    c.arrive(Coast::royal, {7, 6});
    // Takes positions in scene.objects rather than ids, so both are looked up right at the call.
    // The chest leaves the list during it, and an index kept from before could then point at
    // another object.
    treasure_step(c.scene, c.index(Coast::royal), c.index(Coast::chest), coast_game().data,
                  c.sprites);
    EXPECT_EQ(object_by_id(c.scene.objects, Coast::chest), nullptr);
    EXPECT_EQ(c.scene.sides.amber, amber + 40);
    EXPECT_EQ(c.scene.sides.stats.treasures_found, 1U);
    const auto sounds = c.sounds();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "trea2"), sounds.end());
    // The emptied task is checked after one more tick, since that tick is what runs the take task
    // again.
    c.tick();
    EXPECT_FALSE(c.obj(Coast::royal).ship->task);
}

TEST(ShipWorkScenarios, HeroJoinsFromItsHouse) {
    Coast c;
    // The item of kind 20 is the token that the hero costs; the ship has to hold it before it
    // lands.
    add_cargo(*c.obj(Coast::royal).ship, {20, 0, 0}, Side{1, 0});
    // The house faces east (its word 10 is 0): the ship lands from the water
    // east of it.
    ASSERT_EQ(c.order(Order{Order::Take{Coast::royal, Coast::house}}), std::nullopt);
    const Cell house = c.obj(Coast::house).cell;
    ASSERT_EQ(house, (Cell{9, 3}));
    const Cell landing{10, 3};
    const auto take = std::get<Task::Take>(c.obj(Coast::royal).ship->task->value);
    ASSERT_TRUE(take.land);
    // For a house the shore cell is the house's own cell, whereas a treasure ashore is reached on
    // foot from a separate shore cell.
    EXPECT_EQ(*take.land, (std::array{landing, house}));
    EXPECT_EQ(take.site, house);
    // The house stands on a beach.
    c.scene.map.map_grid.cells[static_cast<std::size_t>(house.x) +
                               static_cast<std::size_t>(house.y) * c.scene.map.map_grid.width] =
        test::kBeachCell;
    c.arrive(Coast::royal, landing);
    for (int t = 0; t < 200; ++t) {
        c.tick();
        const Ship& s = *c.obj(Coast::royal).ship;
        if (s.task && std::get<Task::Take>(s.task->value).step == TakeStep::Done) break;
    }
    const Ship& s = *c.obj(Coast::royal).ship;
    EXPECT_EQ(s.heroes, std::vector<std::uint8_t>{2});
    EXPECT_TRUE(s.treasures.empty()) << "the token was given up";
    ASSERT_EQ(c.scene.script.taken_houses.size(), 1U);
    EXPECT_EQ(c.scene.script.house_fades.at(Coast::house).state, HousePhase::HeroGone);
    const auto sounds = c.sounds();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "or3"), sounds.end());
    EXPECT_TRUE(c.scene.combat.parties.empty()) << "a hero landing sends no party";
}

TEST(ShipWorkScenarios, FishingShipFillsItsHoldsAndDelivers) {
    Coast c;
    const std::size_t b = c.index(Coast::boat);
    // Used just to set up the task, before any tick. Later checks fetch the boat again through
    // obj.
    Ship& s = *c.scene.objects[b].ship;
    const Cell shoal = position_cell(c.obj(Coast::fish));
    const float shoal_fish = *c.obj(Coast::fish).deposit->remaining;
    s.task = Task{Task::Gather{Coast::fish, GatherPhase{GatherPhase::ToDeposit{}}}};
    s.gathered = Gathered{
        .class_ = Resource::Fish, .cell = shoal, .rect = CellRect::from_corners(0, 0, 14, 10)};
    // The boat lies at {11, 7} and the shoal at {11, 5}. One tick is enough to pass from ToDeposit
    // to Collecting without the boat being moved.
    c.tick();
    EXPECT_TRUE(std::holds_alternative<GatherPhase::Collecting>(
        std::get<Task::Gather>(c.obj(Coast::boat).ship->task->value).phase.value))
        << "two cells off: close enough to collect";
    c.arrive(Coast::boat, shoal);
    std::vector<float> cargo;
    for (int t = 0; t < 400 && c.obj(Coast::boat).ship->task; ++t) {
        c.tick();
        cargo.push_back(c.obj(Coast::boat).ship->cargo);
    }
    const Ship& full = *c.obj(Coast::boat).ship;
    EXPECT_FALSE(full.task);
    EXPECT_EQ(full.cargo, 400.0F);
    EXPECT_EQ(full.cargo_kind, Resource::Fish);
    EXPECT_EQ(full.last_deposit, Coast::fish);
    // Casts of 33 until the last, which fills the holds.
    EXPECT_NE(std::find(cargo.begin(), cargo.end(), 396.0F), cargo.end());
    // Twelve casts bring 12 x 33 = 396. The thirteenth still takes a full 33 from the shoal though
    // just 4 fit aboard, so the shoal loses 429 while the boat holds 400.
    EXPECT_EQ(*c.obj(Coast::fish).deposit->remaining, shoal_fish - 13 * 33.0F);
    // Home at a port of its settlement, the catch is credited.
    Object port;
    port.id = ObjectId{50};
    port.kind = ObjectKind{ObjectKind::Building{57}, 57};
    port.owner = Side{1, 0};
    port.x = test::mid(11);
    port.y = test::mid(8);
    c.scene.objects.push_back(port);
    // Read after the push_back above, which may move all objects in memory: from there on the boat
    // is reached through obj and index again, not through the earlier references.
    const std::uint32_t fish = c.scene.sides.fish;
    deliver_at_building(c.scene, c.index(Coast::boat), ObjectId{50});
    EXPECT_EQ(c.scene.sides.fish, fish + 400);
    EXPECT_EQ(c.obj(Coast::boat).ship->cargo, 0.0F);
    EXPECT_EQ(c.obj(Coast::boat).ship->experience, 10);
}

} // namespace
} // namespace saltmarch
