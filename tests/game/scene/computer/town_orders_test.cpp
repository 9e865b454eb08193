// A script fleet's town orders: its towns, strongholds and forts asked in
// turn, the answer its last refusal gives, and a ship asked through its land
// agenda that a stronghold builds.

#include "game/scene/computer/land_agenda.hpp"
#include "game/scene/computer/town_orders.hpp"
#include "game/scene/economy/repair_orders.hpp"
#include "game/scene/script/brain.hpp"
#include "game/scene/script/jobs.hpp"
#include "tests/game/scene/script/brain_scene.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace saltmarch {
namespace {

// Puts one ask at a time to a script fleet in a small scene and compares the answer code, the
// building it names, the orders left in the outbox and the brain's notes of ships being built. The
// building helpers also list what they add in fleet 0, so the order of the set-up calls fixes both
// the ids and the turn in which buildings are asked. The table calls brain_town_orders directly,
// while the last two tests go through brain_ask_cast and repeated runs of the land queue. The step
// returned here gives the brains a script that just waits.
StepAction idle(std::uint32_t) {
    return {StepAction::Wait{0, 1000}};
}

// A barbarian stronghold of the type in fleet 0, launching to the east of
// its cell.
ObjectId stronghold(BrainScene& b, Cell cell, std::uint32_t type = 64) {
    Object& o = b.add(ObjectKind{ObjectKind::Barbarian{type}}, type, barbarian, cell);
    // Index 10 needs at least 11 entries, so the resize has to come before the write.
    o.record.fields.resize(11);
    o.record.fields[10] = 0;
    o.frames.resize(11);
    o.built = true;
    b.fleet().ships.push_back(o.id);
    // The id is handed back rather than the reference, since a reference into the scene's objects
    // might not outlive the next object added.
    return o.id;
}

// A barbarian fort in fleet 0 at that hull (of 100).
ObjectId fort(BrainScene& b, Cell cell, float hull) {
    // The hull is written through combat, so b.building has to give class 52 a combat part.
    Object& o = b.building(52, barbarian, cell);
    o.combat->hull = hull;
    b.fleet().ships.push_back(o.id);
    return o.id;
}

// Something holding the cell, so a stronghold west of it cannot launch.
void block(BrainScene& b, Cell cell) {
    // Unlike the building helpers, this does not list the new object in the fleet itself, but it
    // still uses up an id, which the expected answers have to count.
    b.ship(barbarian, cell);
}

OrderStep ship_ask(std::uint8_t ship_class) {
    OrderStep ask;
    ask.op.value = PartOp::Ship{ship_class};
    return ask;
}

// Without a place this is a fresh ask for any building of the fleet. With one it is a part already
// under way there, which is judged at that building alone: id 9 outside the fleet is invalid, id 1
// inside it is done or goes on.
OrderStep repair_ask(std::optional<ObjectId> at = std::nullopt) {
    OrderStep ask;
    ask.op.value = PartOp::Repair{};
    ask.at = at;
    return ask;
}

// The rows where the building already stands set once and expect Done; the row without it leaves
// once false and expects TooPoor.
OrderStep build_ask(std::uint32_t building, bool once = false) {
    OrderStep ask;
    ask.op.value = PartOp::Build{building};
    ask.once = once;
    return ask;
}

TEST(BrainTownOrders, EachOfTheFleetsBuildingsIsAskedInTurn) {
    // One ask and everything it may leave behind. The outbox and the notes are compared whole, so
    // an order too many fails a row just as a missing one does.
    struct Row {
        std::string label;
        // A plain function pointer, so a set-up lambda cannot capture anything and has to write
        // its ids out as numbers.
        void (*set_up)(BrainScene&);
        OrderStep ask;
        bool record;
        TownAnswer answer;
        std::vector<Order> outbox;
        std::vector<FleetShipBuild> building;
    };
    // Objects are numbered from 1 in the order a set-up makes them.
    const std::vector<Row> rows = {
        {"a free stronghold builds the ship and notes it for the fleet",
         [](BrainScene& b) { stronghold(b, {4, 4}); },
         ship_ask(4),
         true,
         {TownCode::ShipOrdered, ObjectId{1}},
         {Order{Order::StructureShip{ObjectId{1}, 4}}},
         {{ObjectId{1}, 4, 0}}},
        {"without the record flag nothing is noted",
         [](BrainScene& b) { stronghold(b, {4, 4}); },
         ship_ask(4),
         false,
         {TownCode::ShipOrdered, ObjectId{1}},
         {Order{Order::StructureShip{ObjectId{1}, 4}}},
         {}},
        {"a blocked stronghold is passed over for the next one",
         [](BrainScene& b) {
             // The stronghold is object 1 and the ship in its way object 2, so the free stronghold
             // that gets the order is object 3.
             stronghold(b, {4, 4});
             block(b, {5, 4});
             stronghold(b, {8, 8});
         },
         ship_ask(2),
         true,
         {TownCode::ShipOrdered, ObjectId{3}},
         {Order{Order::StructureShip{ObjectId{3}, 2}}},
         {{ObjectId{3}, 2, 0}}},
        {"a blocked launch cell under a ship ask is no refusal",
         [](BrainScene& b) {
             // The same blocked cell counts differently by ask: here the answer is NotNow, while a
             // damaged stronghold under a repair ask gives NoBerth.
             stronghold(b, {4, 4});
             block(b, {5, 4});
         },
         ship_ask(2),
         true,
         {TownCode::NotNow},
         {},
         {}},
        {"only type 64 builds ships, and never a fort",
         [](BrainScene& b) {
             // The cell east of this stronghold is free, so its type 63 is what keeps it from
             // building. The fort is whole and still gets no ship order.
             stronghold(b, {4, 4}, 63);
             fort(b, {8, 8}, 100.0F);
         },
         ship_ask(2),
         true,
         {TownCode::NotNow},
         {},
         {}},
        {"a damaged fort mends itself",
         [](BrainScene& b) { fort(b, {4, 4}, 40.0F); },
         repair_ask(),
         false,
         {TownCode::UnderWayAt, ObjectId{1}},
         {Order{Order::SelfMend{ObjectId{1}}}},
         {}},
        {"forts already mending or whole are skipped",
         [](BrainScene& b) {
             // Objects 1 and 2 are equally damaged but are held back by different lists, mending
             // and unit_mends; object 3 has nothing to mend. With no building left to act, the
             // answer is NotNow.
             fort(b, {2, 2}, 40.0F);
             fort(b, {4, 4}, 40.0F);
             fort(b, {6, 6}, 100.0F);
             b.scene.orders.mending.push_back(ObjectId{1});
             UnitMend mend;
             mend.site = ObjectId{2};
             b.scene.orders.unit_mends.push_back(mend);
         },
         repair_ask(),
         false,
         {TownCode::NotNow},
         {},
         {}},
        {"a damaged stronghold that cannot launch is a lack of berths",
         [](BrainScene& b) {
             // The hull has to be lowered before the blocker is added, because objects.back() is
             // the stronghold only until then.
             stronghold(b, {4, 4});
             b.scene.objects.back().combat->hull = 10.0F;
             block(b, {5, 4});
         },
         repair_ask(),
         false,
         {TownCode::NoBerth},
         {},
         {}},
        {"a stronghold going up is skipped, the fort after it mends",
         [](BrainScene& b) {
             // The helper marks the stronghold as built, so the construction entry naming its id
             // is what makes it count as going up. The fort is object 2 and gets the order.
             stronghold(b, {4, 4});
             b.scene.objects.back().combat->hull = 10.0F;
             Construction going_up;
             going_up.site = ObjectId{1};
             b.scene.economy.constructions.push_back(going_up);
             fort(b, {8, 8}, 30.0F);
         },
         repair_ask(),
         false,
         {TownCode::UnderWayAt, ObjectId{2}},
         {Order{Order::SelfMend{ObjectId{2}}}},
         {}},
        {"the last refusal decides: a whole fort after a blocked stronghold",
         [](BrainScene& b) {
             // This row and the next hold the same two buildings in opposite order. With the fort
             // last the answer is TooPoor, with the stronghold last it is NoBerth, so a later
             // refusal replaces an earlier one.
             stronghold(b, {4, 4});
             b.scene.objects.back().combat->hull = 10.0F;
             block(b, {5, 4});
             fort(b, {8, 8}, 100.0F);
         },
         repair_ask(),
         false,
         {TownCode::TooPoor},
         {},
         {}},
        {"the last refusal decides: a blocked stronghold after a whole fort",
         [](BrainScene& b) {
             fort(b, {8, 8}, 100.0F);
             stronghold(b, {4, 4});
             b.scene.objects.back().combat->hull = 10.0F;
             block(b, {5, 4});
         },
         repair_ask(),
         false,
         {TownCode::NoBerth},
         {},
         {}},
        {"a town too poor: not yet",
         [](BrainScene& b) { b.fleet().ships.push_back(b.building(50, barbarian, {4, 4}).id); },
         build_ask(57),
         false,
         {TownCode::TooPoor},
         {},
         {}},
        {"a town that has the building is done",
         [](BrainScene& b) {
             // Only the town is put in the fleet. Building 57 stands on the next cell and is found
             // through the town, not as a member.
             b.fleet().ships.push_back(b.building(50, barbarian, {4, 4}).id);
             b.building(57, barbarian, {5, 4});
         },
         build_ask(57, true),
         false,
         {TownCode::Done},
         {},
         {}},
        {"a town too poor is passed over for one that has the building",
         [](BrainScene& b) {
             // The town at (1, 1) is far from building 57 at (13, 12) and the town at (12, 12) is
             // beside it. The first town's refusal must not end the search, or the answer would be
             // TooPoor.
             b.fleet().ships.push_back(b.building(50, barbarian, {1, 1}).id);
             b.fleet().ships.push_back(b.building(50, barbarian, {12, 12}).id);
             b.building(57, barbarian, {13, 12});
         },
         build_ask(57, true),
         false,
         {TownCode::Done},
         {},
         {}},
        {"a town mending a building of its side is under way there",
         [](BrainScene& b) { b.fleet().ships.push_back(b.building(50, barbarian, {4, 4}).id); },
         repair_ask(),
         false,
         {TownCode::UnderWayAt, ObjectId{1}},
         {Order{Order::TownMend{ObjectId{1}, ObjectId{1}}}},
         {}},
        {"a sunk or unknown member is not asked",
         [](BrainScene& b) { b.fleet().ships = {no_object, ObjectId{77}}; },
         repair_ask(),
         false,
         {TownCode::NotNow},
         {},
         {}},
        {"a part under way outside the fleet is invalid",
         [](BrainScene& b) { fort(b, {4, 4}, 40.0F); },
         repair_ask(ObjectId{9}),
         false,
         {TownCode::Invalid},
         {},
         {}},
        {"a part under way at a mended fort ends it",
         [](BrainScene& b) { fort(b, {4, 4}, 100.0F); },
         repair_ask(ObjectId{1}),
         false,
         {TownCode::Done},
         {Order{Order::Halt{ObjectId{1}}}},
         {}},
        {"a part under way at a damaged fort goes on",
         [](BrainScene& b) { fort(b, {4, 4}, 60.0F); },
         repair_ask(ObjectId{1}),
         false,
         {TownCode::TooPoor},
         {},
         {}},
    };
    // Each row gets a new scene, so ids start from 1 again and no order or note carries over from
    // the row before.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        BrainScene b({ScriptStep{{}, idle, {}, 0, 0}});
        row.set_up(b);
        const TownAnswer answer =
            brain_town_orders(b.scene, LandOwner{LandOwner::Brain{0}}, {}, 0, row.record,
                              std::optional<std::uint64_t>{0}, row.ask);
        EXPECT_EQ(answer.code, row.answer.code);
        // Rows that give only a code also expect the answer's default building, so a refusal that
        // names a place fails here.
        EXPECT_EQ(answer.building, row.answer.building);
        EXPECT_EQ(b.scene.orders.outbox, row.outbox);
        EXPECT_EQ(b.brain().building, row.building);
    }
}

// The stronghold is free and of the type that builds, so Invalid can only come from the owner
// asked for, not from a lack of builders.
TEST(BrainTownOrders, AFleetTheBrainDoesNotHaveIsInvalid) {
    BrainScene b({ScriptStep{{}, idle, {}, 0, 0}});
    stronghold(b, {4, 4});
    EXPECT_EQ(
        brain_town_orders(b.scene, LandOwner{LandOwner::Brain{1}}, {}, 0, true, 0, ship_ask(2))
            .code,
        TownCode::Invalid);
    // Fleet 0 was there a moment ago; with the whole brain gone the same index has to be refused
    // rather than looked up.
    b.scene.script.brain.reset();
    EXPECT_EQ(
        brain_town_orders(b.scene, LandOwner{LandOwner::Brain{0}}, {}, 0, true, 0, ship_ask(2))
            .code,
        TownCode::Invalid);
}

// The fleet's agenda is lent out for a run, as the fleet tick does.
void run_agenda(BrainScene& b, std::uint32_t tick) {
    // The agenda lives inside the scene that run_land_queue also takes, so it is moved out to keep
    // the two arguments from overlapping. It has to be moved back afterwards or the queue is lost,
    // and at() throws if fleet 0 has no agenda.
    LandFleet agenda = std::move(b.brain().lands.at(0));
    run_land_queue(b.scene, agenda, LandOwner{LandOwner::Brain{0}}, tick);
    b.brain().lands.at(0) = std::move(agenda);
}

// The same asking as in the table, but spread over ticks: the first cast only puts the ask in the
// queue and returns false, later runs carry it out, and a repeated cast then reports true.
TEST(BrainTownOrders, AShipAskedByAFleetIsBuiltByItsFreeStronghold) {
    BrainScene b({ScriptStep{{}, idle, {}, 0, 0}});
    stronghold(b, {4, 4});
    block(b, {5, 4});
    const ObjectId free = stronghold(b, {8, 8});
    EXPECT_FALSE(brain_ask_cast(b.scene, 0, 84, order_records_ship, 0));
    // The outbox is never cleared between these three runs, so the single order expected below
    // also shows that no run gives it twice.
    for (const std::uint32_t tick : {50U, 53U, 56U})
        run_agenda(b, tick);
    EXPECT_EQ(b.scene.orders.outbox, (std::vector<Order>{Order{Order::StructureShip{free, 4}}}));
    EXPECT_EQ(b.brain().building, (std::vector<FleetShipBuild>{{free, 4, 0}}));
    // The second cast collects the finished ask; the empty queue after it shows that it did not
    // ask for another ship.
    EXPECT_TRUE(brain_ask_cast(b.scene, 0, 84, order_records_ship, 0));
    EXPECT_TRUE(b.brain().lands.at(0).queue.empty());
}

TEST(BrainTownOrders, ARepairAskedByAFleetMendsItsFortUntilWhole) {
    BrainScene b({ScriptStep{{}, idle, {}, 0, 0}});
    const ObjectId damaged = fort(b, {4, 4}, 40.0F);
    EXPECT_FALSE(brain_ask_cast(b.scene, 0, 96, 0, std::nullopt));
    run_agenda(b, 50);
    run_agenda(b, 53);
    ASSERT_EQ(b.scene.orders.outbox, (std::vector<Order>{Order{Order::SelfMend{damaged}}}));
    // The outbox is emptied so that the later check speaks only for the runs after this point. The
    // order is then carried out by hand, which puts the fort into the mending state that the part
    // under way watches.
    b.scene.orders.outbox.clear();
    EXPECT_EQ(order_self_mend(b.scene, damaged), std::nullopt);
    // While it mends, the part under way watches it and nothing more is asked.
    for (const std::uint32_t tick : {56U, 59U, 109U})
        run_agenda(b, tick);
    EXPECT_TRUE(b.scene.orders.outbox.empty());
    EXPECT_FALSE(brain_ask_cast(b.scene, 0, 96, 0, std::nullopt));
    // The mending is finished by hand: the hull is made whole and the mending list emptied. The
    // run at 159 then finds the fort mended and halts it, as the table's row for a mended fort
    // does.
    b.scene.objects[0].combat->hull = 100.0F;
    b.scene.orders.mending.clear();
    run_agenda(b, 159);
    EXPECT_EQ(b.scene.orders.outbox, (std::vector<Order>{Order{Order::Halt{damaged}}}));
}

} // namespace
} // namespace saltmarch
