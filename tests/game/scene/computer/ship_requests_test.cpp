// The computer's ship requests, raid sizes, enemy strength in a window and
// the temple spell check.

#include "game/scene/computer/ship_requests.hpp"
#include "game/scene/computer/town_checks.hpp"
#include "game/scene/computer/upkeep.hpp"
#include "game/scene/computer/valuation.hpp"
#include "tests/game/scene/economy/coast_scene.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace saltmarch {
namespace {

// A Greek computer with town 1 (type given) at (4, 4) and a gatherer
// flotilla 0 of base 0, the reserve flotilla 1.
struct Harbour {
    Scene scene;
    Computer computer;
};

// All objects take the computer's owner, the town included, so a test for another side changes
// only the argument. Base 0 reaches the town through id 1, and two flotillas must exist because
// the reserve is an index into that list.
Harbour harbour(std::uint32_t town_type, Side owner = test::greek) {
    Harbour h{test::settlement_with({57, 58, 55, 56}, town_type), {}};
    for (Object& o : h.scene.objects)
        o.owner = owner;
    h.computer.owner = owner;
    h.computer.bases.resize(1);
    h.computer.bases[0].site = ObjectId{1};
    h.computer.flotillas.resize(2);
    h.computer.flotillas[0].role = 2;
    h.computer.reserve = 1;
    return h;
}

// A turn of flotilla 0 alone, the reserve counted afresh.
void request_missing(Harbour& h, std::uint32_t tick) {
    // A new tally per call keeps a count from an earlier call out of the result. Tests of the kept
    // count pass their own tally instead of using this helper.
    ShipClassTally reserve;
    request_missing_ships(h.scene, h.computer, 0, tick, reserve);
}

// Keeps the order of posting, so comparisons check the sequence of classes as well as their
// number.
std::vector<std::uint8_t> kinds(const Computer& computer) {
    std::vector<std::uint8_t> out;
    for (const ComputerRequest& r : computer.requests)
        out.push_back(r.kind);
    return out;
}

TEST(ShipRequests, AGatherersWishes) {
    // Merchants need a Town.
    Harbour h = harbour(51);
    h.computer.rng = RngState{9};
    request_missing(h, 400);
    ASSERT_EQ(kinds(h.computer), (std::vector<std::uint8_t>{1, 0, 1}));
    // A second generator with the same seed replays the computer's draws. The first one sets the
    // delay of the first request, from 12 (remainder 0) to 50 (remainder 38).
    RngState rng{9};
    const ComputerRequest& first = h.computer.requests[0];
    EXPECT_EQ(first.count, 1);
    EXPECT_EQ(first.prio, 45);
    // The key is the priority shifted by 22767, here 22812. The second merchant below stands 2500
    // lower, at 20312, so the two merchant wishes differ in key although they share a class.
    EXPECT_EQ(first.key, 45 + 22767);
    EXPECT_EQ(first.delay, 12 + draw(rng) % 39);
    EXPECT_EQ(first.at, 400U);
    EXPECT_EQ(first.state, RequestState::New);
    EXPECT_EQ(h.computer.requests[2].key, 45 - 2500 + 22767);
    // Nothing changed: nothing more.
    request_missing(h, 450);
    EXPECT_EQ(h.computer.requests.size(), 3U);
    // The requests taken back, the next turn asks for the same again.
    h.computer.requests.clear();
    request_missing(h, 500);
    EXPECT_EQ(kinds(h.computer), (std::vector<std::uint8_t>{1, 0, 1}));
}

// A wish counts as asked for only by a request of its own flotilla and
// base, of its class and count.
TEST(ShipRequests, OnlyTheFlotillasOwnRequestsAskForAWish) {
    struct Row {
        std::string name;
        std::uint64_t fleet;
        std::uint64_t base;
        std::int32_t count;
        std::size_t posted;
    };
    // An empty flotilla has three wishes: merchant, boat, merchant. Only the first row covers one
    // of them, which leaves two to post. In the other rows one field differs, so the earlier
    // request covers nothing and all three are posted beside it.
    const std::vector<Row> rows = {
        {"its own request", 0, 0, 1, 2},
        {"another flotilla's", 1, 0, 1, 3},
        {"another base's", 0, 4, 1, 3},
        {"another count", 0, 0, 7, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Harbour h = harbour(51);
        ComputerRequest earlier;
        earlier.kind = 1;
        earlier.count = row.count;
        earlier.fleet = row.fleet;
        earlier.base = row.base;
        h.computer.requests.push_back(earlier);
        request_missing(h, 400);
        EXPECT_EQ(h.computer.requests.size(), 1 + row.posted);
    }
}

TEST(ShipRequests, ATownGoingUpStillRequestsASettlementDoesNot) {
    for (const std::uint32_t type : {50U, 51U}) {
        SCOPED_TRACE(type);
        Harbour h = harbour(type);
        h.scene.economy.constructions.push_back(test::going_up_at(ObjectId{1}));
        // Another finished settlement of the side keeps the classes open.
        test::add_building(h.scene, ObjectId{30}, 50, {20, 20}, test::greek);
        request_missing(h, 0);
        // Both towns are under construction and differ only in type: 50 must post nothing, 51 must
        // still post something.
        EXPECT_EQ(h.computer.requests.empty(), type == 50);
    }
}

TEST(ShipRequests, OwnShipsAndTheReserveSatisfy) {
    Harbour h = harbour(51);
    test::add_ship(h.scene, ObjectId{20}, 1, {10, 10});
    test::add_ship(h.scene, ObjectId{21}, 0, {10, 11});
    // Id 99 belongs to no ship added here. It must not pass for the second merchant, or the
    // request expected below would vanish.
    h.computer.flotillas[0].ships = {ObjectId{20}, ObjectId{99}};
    h.computer.flotillas[1].ships = {ObjectId{21}};
    request_missing(h, 0);
    // One merchant of two and the reserve's boat: only the second merchant.
    ASSERT_EQ(kinds(h.computer), (std::vector<std::uint8_t>{1}));
    // The count names which merchant is wanted, not how many are missing: one is there, so the
    // request for the next carries 2.
    EXPECT_EQ(h.computer.requests[0].count, 2);
}

// The reserve counted once serves the turns after it while its ships stay
// the same, and is counted again when the reserve or the objects change.
TEST(ShipRequests, TheReserveKeptForATickFollowsItsShips) {
    struct Row {
        std::string name;
        std::function<void(Harbour&)> change;
        std::vector<std::uint8_t> second;
    };
    // Ship 21 is a merchant and ship 22 a boat. Adding 22 fills the last open wish, so nothing is
    // asked. Losing 21 opens both merchant wishes again, so all three classes return in their
    // usual order.
    const std::vector<Row> rows = {
        {"nothing changed", [](Harbour&) {}, {0}},
        {"a boat joins the reserve",
         [](Harbour& h) { h.computer.flotillas[1].ships.push_back(ObjectId{22}); },
         {}},
        {"the merchant leaves the reserve",
         [](Harbour& h) { h.computer.flotillas[1].ships.clear(); },
         {1, 0, 1}},
        {"the merchant is gone from the scene",
         [](Harbour& h) {
             // Here the reserve's list still names ship 21 and only the scene has changed, so
             // comparing the list alone would not reveal that the count is stale.
             auto& objects = h.scene.objects;
             objects.erase(std::find_if(objects.begin(), objects.end(),
                                        [](const Object& o) { return o.id == ObjectId{21}; }));
         },
         {1, 0, 1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Harbour h = harbour(51);
        test::add_ship(h.scene, ObjectId{21}, 1, {10, 11});
        test::add_ship(h.scene, ObjectId{22}, 0, {10, 12});
        h.computer.flotillas[1].ships = {ObjectId{21}};
        // This one tally goes into both calls below, which is what lets the second call reuse or
        // renew the first count.
        ShipClassTally reserve;
        // The reserve's merchant fills both merchant wishes: only the boat.
        request_missing_ships(h.scene, h.computer, 0, 0, reserve);
        ASSERT_EQ(kinds(h.computer), (std::vector<std::uint8_t>{0}));
        // Requests still pending would count as asked for and hide the wishes of the second turn.
        h.computer.requests.clear();
        row.change(h);
        // Copied after the change and before the second call, so both computers start from the
        // same state, generator included, and can be compared whole at the end.
        Computer fresh = h.computer;
        request_missing_ships(h.scene, h.computer, 0, 0, reserve);
        EXPECT_EQ(kinds(h.computer), row.second);
        // The same as a reserve counted afresh.
        ShipClassTally afresh;
        request_missing_ships(h.scene, fresh, 0, 0, afresh);
        EXPECT_EQ(fresh, h.computer);
    }
}

TEST(ShipRequests, SpecialClassesByNation) {
    struct Row {
        std::uint32_t nation;
        std::vector<std::uint32_t> classes;
    };
    // Class 12 is in no row, so the loop expects it to be refused to all three nations. Nation 4
    // gets none of the classes 8 to 12, yet class 7, below that range, is open to it.
    const std::vector<Row> rows = {{1, {8, 9, 10, 11}}, {3, {10, 11}}, {4, {}}};
    for (const Row& row : rows)
        for (std::uint32_t c = 8; c < 13; ++c) {
            const bool has =
                std::find(row.classes.begin(), row.classes.end(), c) != row.classes.end();
            EXPECT_EQ(special_class_of(row.nation, c), has) << row.nation << " " << c;
        }
    EXPECT_TRUE(special_class_of(4, 7));
    // A Persian raider's slots of fire and lime ships alone ask for neither.
    Harbour h = harbour(51, test::persian);
    h.computer.flotillas[0].role = 8;
    request_missing(h, 0);
    for (const ComputerRequest& r : h.computer.requests)
        EXPECT_TRUE(r.kind != 8 && r.kind != 9);
}

// Without a site the size is a base of 5, or 6 with the flag set, plus a draw of 0 to 2. At
// difficulty 3 it is a flat 5 even with the flag.
TEST(ShipRequests, RaidSizeWithoutATown) {
    Harbour h = harbour(50);
    h.computer.bases[0].site.reset();
    h.computer.rng = RngState{3};
    RngState rng{3};
    EXPECT_EQ(raid_size(h.scene, h.computer, 0, false), 5 + draw(rng) % 3);
    EXPECT_EQ(raid_size(h.scene, h.computer, 0, true), 6 + draw(rng) % 3);
    h.computer.difficulty = 3;
    EXPECT_EQ(raid_size(h.scene, h.computer, 0, true), 5U);
    // Equal generators show that exactly two draws were taken: the size at difficulty 3 uses none.
    // An extra draw there would shift all later random choices.
    EXPECT_EQ(h.computer.rng, rng);
}

TEST(ShipRequests, EnemyThreatIn) {
    Scene scene = test::coast_scene(std::vector<std::string>(6, "~~~~~~"));
    test::add_ship(scene, ObjectId{1}, 4, {3, 3}, test::persian).ship->armour = 2;
    test::add_ship(scene, ObjectId{2}, 4, {1, 1}); // own
    const std::int32_t threat = threat_value(scene, 0);
    ASSERT_EQ(threat, 70);
    // The window covers columns and rows 2 to 3 and so holds the Persian ship at (3, 3). The
    // result is one below its threat, 70 - 1 = 69, which leaves -1 to mean that no enemy was
    // found.
    EXPECT_EQ(enemy_threat_in(scene, 1, 0, CellRect::from_size(2, 2, 2, 2)), threat - 1);
    // Cells 0 to 2 hold only the own ship at (1, 1), which adds nothing. The next window, from (4,
    // 4), holds no ship and gives the same -1.
    EXPECT_EQ(enemy_threat_in(scene, 1, 0, CellRect::from_size(0, 0, 3, 3)), -1);
    EXPECT_EQ(enemy_threat_in(scene, 1, 0, CellRect::from_size(4, 4, 2, 2)), -1);
}

TEST(TownSpells, CheckTownSpell) {
    Scene scene = test::settlement_with({62});
    Magic magic;
    // For spell 9 a second entry of 2 is not enough and gives -7, while 3 passes.
    magic.known = {0, 2};
    EXPECT_EQ(check_town_spell(scene, ObjectId{1}, 9, &magic, std::nullopt), -7);
    magic.known = {0, 3};
    EXPECT_EQ(check_town_spell(scene, ObjectId{1}, 9, &magic, std::nullopt), 0);
    EXPECT_EQ(check_town_spell(scene, ObjectId{1}, 4, &magic, std::nullopt),
              -5); // not a town spell
    EXPECT_EQ(check_town_spell(scene, ObjectId{1}, 6, &magic, std::nullopt), -5);  // no sea temple
    EXPECT_EQ(check_town_spell(scene, ObjectId{77}, 9, &magic, std::nullopt), -5); // no town
    scene.sides.amber = 0;
    // With no amber left, the second figure of the payment decides: 0 fails with -2, 100 passes.
    // The calls above give no payment and so never reach this case.
    EXPECT_EQ(check_town_spell(scene, ObjectId{1}, 9, &magic, SpellPayment{1, 0}), -2);
    EXPECT_EQ(check_town_spell(scene, ObjectId{1}, 9, &magic, SpellPayment{1, 100}), 0);
    // The temple brews for the record given.
    magic.flame_brew = 3.0F;
    magic.flame_at = ObjectId{2};
    // The same payment passed just before, so -1 can only come from the brew.
    EXPECT_EQ(check_town_spell(scene, ObjectId{1}, 9, &magic, SpellPayment{1, 100}), -1);
}

TEST(TownSpells, QueueSpellCast) {
    Harbour h = harbour(51);
    test::add_building(h.scene, ObjectId{5}, 62, {8, 4}, test::greek, Cell{4, 4});
    h.computer.magic.known = {0, 6};
    h.computer.difficulty = 1;
    h.computer.rng = RngState{11};
    // The two priorities bracket the new casts. The first cast ties with 32757 and must go behind
    // the entry already there; the second follows it, and both stay ahead of priority 3.
    h.computer.land.queue = {AgendaEntry{32757, computer::Job{computer::Job::Ask{}}},
                             AgendaEntry{3, computer::Job{computer::Job::Ask{}}}};
    ASSERT_TRUE(queue_spell_cast(h.scene, h.computer, 0, 12, Cell{5, 6}, std::nullopt, true, 1));
    ASSERT_TRUE(queue_spell_cast(h.scene, h.computer, 0, 9, Cell{5, 6}, std::nullopt, true, 1));
    // Neither refusal may leave an entry behind, which the size of 4 confirms. Index 3 in the next
    // call lies past the end of both the bases and the flotillas.
    EXPECT_FALSE(queue_spell_cast(h.scene, h.computer, 0, 6, Cell{5, 6}, std::nullopt, false, 0));
    EXPECT_FALSE(queue_spell_cast(h.scene, h.computer, 3, 12, Cell{5, 6}, std::nullopt, false, 0));
    ASSERT_EQ(h.computer.land.queue.size(), 4U);
    RngState rng{11};
    const auto& phantom = std::get<computer::Job::Cast>(h.computer.land.queue[1].job.value);
    EXPECT_EQ(h.computer.land.queue[1].prio, 32757);
    EXPECT_EQ(phantom.fleet, std::optional<std::uint64_t>{1});
    // The cell passed in was (5, 6), but this cast does not keep it. It keeps the fleet, whereas
    // the cast of spell 9 was given the same fleet and drops it.
    EXPECT_EQ(phantom.ask.cell, (Cell{0, 0}));
    EXPECT_EQ(phantom.ask.town, std::optional<ObjectId>{1});
    // The discount runs from 10 to 30 and takes the first draw after the seed, so a draw made
    // earlier in queueing would break this line.
    EXPECT_EQ(phantom.ask.discount, draw(rng) % 21 + 10);
    EXPECT_EQ(phantom.tries, 10U);
    const auto& flame = std::get<computer::Job::Cast>(h.computer.land.queue[2].job.value);
    EXPECT_FALSE(flame.fleet);
}

} // namespace
} // namespace saltmarch
