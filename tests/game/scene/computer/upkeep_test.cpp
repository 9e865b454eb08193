// A computer player's bookkeeping: mail, task ends, ships moving between
// flotillas, wish lists, the flotilla near a cell and the box of a base.

#include "game/scene/combat/capture.hpp"
#include "game/scene/computer/upkeep.hpp"
#include "tests/game/scene/economy/coast_scene.hpp"
#include "tests/game/scene/orders/order_scene.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace saltmarch {
namespace {

// Checks the bookkeeping calls one by one on computers built by hand, mostly with two empty
// flotillas of the Greek side. Ships are held by id in a flotilla's list while their owners and
// cells live in the scene, so pruning and picking need both, and mail, task ends and wish lists
// need the computer alone. Moves and prunings leave notices only in flotillas whose block is not
// 0, which is why several tests set one first. Random results are checked by drawing from a second
// generator with the same seed.
Computer two_flotillas() {
    Computer computer;
    computer.owner = test::greek;
    computer.flotillas.resize(2);
    return computer;
}

// Two mails share the newest time, 25, so the test can tell whether the earlier or the later one
// of a tie is taken.
TEST(Upkeep, TakeMailTakesTheFirstNewest) {
    Computer computer = two_flotillas();
    for (std::uint32_t at : {10U, 25U, 25U, 7U}) {
        Mail mail;
        mail.at = at;
        // Kind 9 marks the second mail of time 25: the box holds one mail when the first is posted
        // and two when the second is, so the others all get kind 3.
        mail.kind = at == 25 && computer.flotillas[0].mail.size() == 2 ? 9 : 3;
        post_mail(computer, 0, mail);
    }
    post_mail(computer, 5, Mail{}); // no such flotilla
    const std::optional<Mail> taken = take_mail(computer, 0);
    // The reads below go through the optional, so an empty one has to stop the test here.
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->at, 25U);
    EXPECT_EQ(taken->kind, 3U);
    std::vector<std::uint32_t> left;
    for (const Mail& m : computer.flotillas[0].mail)
        left.push_back(m.at);
    // Only the taken mail leaves the box, and the rest keep the order they were posted in.
    EXPECT_EQ(left, (std::vector<std::uint32_t>{10, 25, 7}));
    EXPECT_FALSE(take_mail(computer, 1));
}

// The continuation decides what is left of the task: 0 restarts the same one, 1 keeps it and posts
// a mail, keep_task changes nothing checked here, and other values name the next task.
TEST(Upkeep, EndFlotillaTask) {
    struct Row {
        std::string name;
        std::int32_t continuation;
        std::uint8_t task;
        std::uint32_t state;
        std::size_t mails;
    };
    // Only the low byte becomes the task: 256 is 0x100, whose low byte is 0, so the flotilla ends
    // on task 0. The value 0 itself is a different case and keeps task 9.
    const std::vector<Row> rows = {
        {"0 starts over", 0, 9, 0, 0},
        {"1 reports by mail", 1, 9, 4, 1},
        {"the largest keeps it", keep_task, 9, 4, 0},
        {"256 is task 0", 256, 0, 0, 0},
        {"another task", 12, 12, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Computer computer = two_flotillas();
        Flotilla& f = computer.flotillas[1];
        // The starting values are all different from 0, so a field that was cleared can be told
        // from one left alone.
        f.task = 9;
        f.state = 4;
        f.sp = 3;
        f.p[0] = 77;
        end_flotilla_task(computer, 1, row.continuation);
        EXPECT_EQ(f.task, row.task);
        EXPECT_EQ(f.state, row.state);
        EXPECT_EQ(f.mail.size(), row.mails);
        // Starting over also moves sp on by one, from 3 to 4.
        if (row.continuation == 0) {
            EXPECT_EQ(f.sp, 4U);
        }
        // A change of task clears the parameters, so 77 must not reach the next one. The rows that
        // keep task 9 leave p unchecked.
        if (row.task != 9) {
            EXPECT_EQ(f.p[0], 0);
        }
    }
}

TEST(Upkeep, ShipsMovingBetweenFlotillasLeaveNotices) {
    Computer computer = two_flotillas();
    // A block other than 0 lets this flotilla leave notices, and each notice carries the block
    // with it.
    computer.flotillas[0].block = 140;
    add_flotilla_ship(computer, 0, ObjectId{5});
    EXPECT_EQ(computer.flotillas[0].joined,
              (std::vector<FlotillaNotice>{{ObjectId{5}, 140, 300, 0}}));
    // Already there: no second copy, but a second notice.
    add_flotilla_ship(computer, 0, ObjectId{5});
    EXPECT_EQ(computer.flotillas[0].ships, (std::vector<ObjectId>{ObjectId{5}}));
    EXPECT_EQ(computer.flotillas[0].joined.size(), 2U);
    // Adding to one flotilla also takes the ship out of the other. The one it leaves records 311
    // where joining recorded 300, and the one it enters stays silent because its block is 0.
    add_flotilla_ship(computer, 1, ObjectId{5});
    EXPECT_TRUE(computer.flotillas[0].ships.empty());
    EXPECT_EQ(computer.flotillas[0].joined.back(), (FlotillaNotice{ObjectId{5}, 140, 311, 0}));
    EXPECT_EQ(computer.flotillas[1].ships, (std::vector<ObjectId>{ObjectId{5}}));
    EXPECT_TRUE(computer.flotillas[1].joined.empty()); // block 0
    computer.flotillas[1].block = 100;
    // The block is now 100, so the flag alone is what keeps this joining silent.
    computer.flotillas[1].no_notices = true;
    add_flotilla_ship(computer, 1, ObjectId{6});
    EXPECT_TRUE(computer.flotillas[1].joined.empty());
}

// The pruning keeps what it found in the scene's memos: after a pruning that
// lost nothing, each way a ship may go (or a list may change) before the
// next is met as a pruning with nothing kept meets it.
TEST(Upkeep, PruneAfterAKeptPruningMatchesAFreshOne) {
    const struct {
        const char* label;
        std::function<void(test::OrderWorld&, Computer&)> change;
    } rows[] = {
        {"nothing", [](test::OrderWorld&, Computer&) {}},
        {"a ship joins the scene",
         [](test::OrderWorld& w, Computer&) { w.ship(ObjectId{9}, 3, test::rival); }},
        {"the objects sorted",
         [](test::OrderWorld& w, Computer&) {
             // The reversal breaks the order and the sort restores it, so the list is rewritten
             // while its ships stay the same.
             std::reverse(w.scene.objects.begin(), w.scene.objects.end());
             sort_objects(w.scene.objects);
         }},
        {"erased by the list",
         [](test::OrderWorld& w, Computer&) { w.scene.objects.erase(w.scene.objects.begin()); }},
        {"erased past the list",
         [](test::OrderWorld& w, Computer&) {
             // Ship 2 goes through std::erase_if instead of the list's own erase, so the loss must
             // be noticed without that call.
             std::erase_if(w.scene.objects, [](const Object& o) { return o.id == ObjectId{2}; });
         }},
        {"erased past the list as another joins",
         [](test::OrderWorld& w, Computer&) {
             // One ship goes and one comes, so the scene still holds 4 objects and a check of the
             // count alone would miss the loss of ship 3.
             std::erase_if(w.scene.objects, [](const Object& o) { return o.id == ObjectId{3}; });
             w.ship(ObjectId{9}, 3, test::rival);
         }},
        {"captured",
         [](test::OrderWorld& w, Computer&) {
             // The ship stays in the scene under the same id and only its side changes, so looking
             // for missing ids would not find it.
             capture_ship(w.scene, ObjectId{1}, test::human, 0, {}, w.data, w.images);
         }},
        {"a missing ship listed",
         [](test::OrderWorld&, Computer& c) { c.flotillas[0].ships.push_back(ObjectId{7}); }},
        {"a ship moved between flotillas",
         [](test::OrderWorld&, Computer& c) { add_flotilla_ship(c, 0, ObjectId{3}); }},
        // Taken in the copy without a word to its list: only the copy's own
        // roster, new to every kept pruning, shows it.
        {"the scene copied, then a ship's owner written in place",
         [](test::OrderWorld& w, Computer&) {
             Scene copy = w.scene;
             object_by_id(copy.objects, ObjectId{2})->owner = test::human;
             w.scene = copy;
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        test::OrderWorld w;
        for (std::uint32_t id = 1; id <= 4; ++id)
            w.ship(ObjectId{id}, 3, test::rival);
        Computer computer;
        computer.owner = test::rival;
        computer.flotillas.resize(2);
        computer.flotillas[0].ships = {ObjectId{1}, ObjectId{2}};
        computer.flotillas[1].ships = {ObjectId{3}, ObjectId{4}};
        // With a block set, each ship that leaves also leaves a notice, which gives the comparison
        // below a second thing to look at.
        computer.flotillas[0].block = computer.flotillas[1].block = 210;
        // This pruning fills the memo. It must lose nothing, or the change made next would not be
        // the only difference the second pruning meets.
        prune_flotilla_ships(w.scene, computer);
        ASSERT_EQ(computer.flotillas[0].ships.size() + computer.flotillas[1].ships.size(), 4U);
        row.change(w, computer);
        // The copy is made after the change and only its memo is emptied, so both prunings see the
        // same ships and owners.
        Scene fresh = w.scene;
        fresh.memos.pruned_flotillas.clear();
        // Pruning changes the computer, so the copy has to be taken before either run.
        Computer expected = computer;
        prune_flotilla_ships(fresh, expected);
        prune_flotilla_ships(w.scene, computer);
        for (std::size_t f = 0; f < 2; ++f) {
            EXPECT_EQ(computer.flotillas[f].ships, expected.flotillas[f].ships) << f;
            // Only the number of notices is compared, not what they say.
            EXPECT_EQ(computer.flotillas[f].joined.size(), expected.flotillas[f].joined.size())
                << f;
        }
    }
}

// Flotilla 1 lists one ship of its own side, one of the Persians and one id that is not in the
// scene. Both ways of losing a ship drop it and leave a notice.
TEST(Upkeep, PruneDropsLostAndTakenShips) {
    Scene scene = test::coast_scene({"~~~~", "~~~~"});
    test::add_ship(scene, ObjectId{1}, 3, {0, 0});
    test::add_ship(scene, ObjectId{2}, 3, {1, 0}, test::persian);
    Computer computer = two_flotillas();
    // Ship 1 is listed in both flotillas on purpose: pruning asks whether a ship is still there
    // and still ours, not whether it is listed twice.
    computer.flotillas[0].ships = {ObjectId{1}};
    computer.flotillas[1].ships = {ObjectId{1}, ObjectId{2}, ObjectId{3}};
    // Flotillas under a task mode, so that leaving ships leave notices.
    computer.flotillas[0].block = computer.flotillas[1].block = 210;
    prune_flotilla_ships(scene, computer);
    EXPECT_EQ(computer.flotillas[1].ships, (std::vector<ObjectId>{ObjectId{1}}));
    EXPECT_EQ(computer.flotillas[1].joined.size(), 2U) << "a notice for each ship dropped";
    // A flotilla that lost none is left as it was.
    EXPECT_EQ(computer.flotillas[0].ships, (std::vector<ObjectId>{ObjectId{1}}));
    EXPECT_TRUE(computer.flotillas[0].joined.empty());
}

// The two calls return 0 and 1, the places of the new flotillas in the list.
TEST(Upkeep, NewFlotilla) {
    Computer computer;
    computer.spared = 0x30;
    computer.rng = RngState{5};
    // The same seed drawn once by hand gives the number behind the first flotilla's period. As r %
    // 51 runs from 0 to 50, the period lies between 25 and 75.
    RngState expected{5};
    const std::uint32_t r = draw(expected);
    EXPECT_EQ(new_flotilla(computer, 0, 0), 0U);
    EXPECT_EQ(new_flotilla(computer, 7, 2), 1U);
    EXPECT_EQ(computer.flotillas[0].period, 25 + r % 51);
    // Role 0 gets no behaviour at all, while role 7 gets three masks. The first has every bit set
    // but the spared ones: ~0x30 is 0xFFFFFFCF.
    EXPECT_FALSE(computer.flotillas[0].behaviour);
    EXPECT_EQ(computer.flotillas[1].behaviour,
              (std::array<std::uint32_t, 3>{~0x30U, 0xFFFFFFFFU, 0xFFFFFFFFU}));
    EXPECT_EQ(computer.by_role[7], 1U);
    EXPECT_EQ(computer.flotillas[1].base, 2U);
}

// The wishes come in two forms, a list of slots and one flat array, and both have to give the same
// answer.
TEST(Upkeep, WishLists) {
    struct Row {
        std::string name;
        std::uint32_t nation;
        std::uint64_t difficulty;
        std::uint8_t role;
        std::size_t slots;
        std::size_t slot;
        WishSlot expected;
    };
    // The slot index counts from 0, so slot 11 of 12 is the last and slot 9 is the tenth. A slot
    // may hold several wishes, and their order is part of what is compared.
    const std::vector<Row> rows = {
        {"gatherers", 1, 0, 2, 3, 2, {{2, 1, 1, 45}}},
        {"a saved difficulty past 2 wishes as 2",
         1,
         7,
         5,
         4,
         1,
         {{1, 0, 10, 24}, {1, 0, 8, 24}, {1, 0, 7, 24}}},
        {"Persian raiders at 1 ask 4x3 21 twice", 3, 1, 8, 12, 11, {{4, 0, 3, 21}}},
        {"the same row's tenth", 3, 1, 8, 12, 9, {{4, 0, 3, 21}}},
        {"Persian heavy raiders at 0 as written", 3, 0, 9, 16, 14, {{6, 1, 3, 10}}},
        {"Greek home guard at 2", 1, 2, 6, 14, 9, {{5, 0, 3, 34}, {4, 0, 2, 40}}},
        {"Persian heavy raiders at 2", 3, 2, 9, 20, 19, {{13, 0, 3, 10}}},
        {"the docking role wants nothing", 1, 1, 10, 0, 0, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Computer computer;
        computer.owner = {row.nation, 0};
        computer.difficulty = row.difficulty;
        const std::vector<WishSlot>& slots = ships_wanted(computer, row.role);
        ASSERT_EQ(slots.size(), row.slots);
        const WishSlots flat = wish_slots(computer, row.role);
        ASSERT_EQ(flat.size(), row.slots);
        // The docking role has no slots, so there is nothing to index.
        if (row.slots > 0) {
            EXPECT_EQ(slots[row.slot], row.expected);
            const std::span<const ShipWish> slot = flat.slot(row.slot);
            // A span has no comparison of its own, so its entries are copied into a WishSlot
            // first.
            EXPECT_EQ(WishSlot(slot.begin(), slot.end()), row.expected);
        }
    }
    // The slots in one array hold every entry of the lists, past the roles
    // and difficulties that have one too.
    for (std::uint8_t role = 0; role < 16; ++role)
        for (const std::uint32_t nation : {1U, 3U})
            for (std::uint64_t difficulty = 0; difficulty <= 3; ++difficulty) {
                // The role is turned into an int because a one-byte number would be printed as a
                // character.
                SCOPED_TRACE(testing::Message() << "role " << int{role} << " nation " << nation
                                                << " difficulty " << difficulty);
                Computer computer;
                computer.owner = {nation, 0};
                computer.difficulty = difficulty;
                const std::vector<WishSlot>& slots = ships_wanted(computer, role);
                const WishSlots flat = wish_slots(computer, role);
                // The loop below indexes both forms by one counter, so unequal sizes have to stop
                // the test first.
                ASSERT_EQ(flat.size(), slots.size());
                for (std::size_t k = 0; k < slots.size(); ++k) {
                    const std::span<const ShipWish> slot = flat.slot(k);
                    EXPECT_EQ(WishSlot(slot.begin(), slot.end()), slots[k]) << k;
                }
            }
    // These two keys are pinned as exact numbers, so a change in how wish_key works them out shows
    // here even when the lists still agree.
    EXPECT_EQ(wish_key({1, 0, 3, 35}), 22802);
    EXPECT_EQ(wish_key({1, 1, 8, 34}), 20301);
}

// Flotillas 0 and 3 must be passed over, one for its role and one for having no ships. Flotilla 0
// has a ship right on the reference cell, so counting it would change the total that the draw is
// taken from.
TEST(Upkeep, PickFlotillaNear) {
    Scene scene = test::coast_scene(std::vector<std::string>(8, "~~~~~~~~~~~~~~~~"));
    test::add_ship(scene, ObjectId{1}, 3, {2, 2});
    test::add_ship(scene, ObjectId{2}, 3, {2, 2});
    test::add_ship(scene, ObjectId{3}, 3, {12, 6});
    Computer computer = two_flotillas();
    computer.flotillas.resize(4);
    computer.flotillas[0].role = 0; // the manager is never picked
    computer.flotillas[0].ships = {ObjectId{1}};
    computer.flotillas[1].role = 6;
    computer.flotillas[1].ships = {ObjectId{1}, ObjectId{2}};
    computer.flotillas[2].role = 7;
    computer.flotillas[2].ships = {ObjectId{3}};
    // This is the only flotilla given base 1, so the first question, limited to that base, has a
    // single candidate.
    computer.flotillas[2].base = 1;
    computer.flotillas[3].role = 8; // no ships
    computer.rng = RngState{1234};
    // One candidate: no draw.
    EXPECT_EQ(pick_flotilla_near(scene, computer, true, 1, Cell{2, 2}),
              std::optional<std::size_t>{2});
    EXPECT_EQ(computer.rng, RngState{1234});
    // No flotilla belongs to base 5, so nothing is picked. The check of the generator at the end
    // shows that this question draws nothing either.
    EXPECT_FALSE(pick_flotilla_near(scene, computer, true, 5, Cell{2, 2}));
    // On the reference cell: 10000 + 200; 14 cells off: 10000 / 14 + 100.
    RngState expected{1234};
    // Flotilla 1 weighs 10000 plus 100 for each of its two ships. Flotilla 2 is 10 + 4 = 14 cells
    // away and has one ship, so it weighs 714 + 100 = 814. The draw runs from 0 to their sum,
    // 11014, both ends included.
    const std::uint32_t r = draw(expected) % (10200 + 714 + 100 + 1);
    // Draws from 0 to 10200 pick flotilla 1 and those from 10201 to 11014 pick flotilla 2. The
    // bound itself belongs to the first.
    const std::size_t want = r <= 10200 ? 1 : 2;
    EXPECT_EQ(pick_flotilla_near(scene, computer, false, 0, Cell{2, 2}),
              std::optional<std::size_t>{want});
    // Equal states show that picking between the two took exactly one draw.
    EXPECT_EQ(computer.rng, expected);
}

TEST(Upkeep, RefreshBaseRect) {
    struct Row {
        Cell site;
        CellRect rect;
    };
    // From site 10 the box runs from 8 to 13, two cells before and three after, so it is 6 wide.
    // From site 0 it would start at -2, is cut to 0 and ends at 3, so it is 4 wide.
    for (const Row& row : std::vector<Row>{{{0, 0}, CellRect::from_size(0, 0, 4, 4)},
                                           {{10, 10}, CellRect::from_size(8, 8, 6, 6)}}) {
        SCOPED_TRACE(row.site.x);
        Scene scene = test::coast_scene(std::vector<std::string>(64, std::string(64, ':')));
        test::add_building(scene, ObjectId{9}, 50, row.site);
        // Beyond 4 cells: left out.
        test::add_building(scene, ObjectId{10}, 55, {row.site.x + 5, row.site.y});
        Computer computer;
        computer.owner = test::greek;
        computer.bases.resize(1);
        computer.bases[0].site = ObjectId{9};
        refresh_base_rect(scene, computer, 0);
        EXPECT_EQ(computer.bases[0].rect, row.rect);
    }
}

// Counting 4 cells each way from (3, 3) gives -1 to 7, past both edges of a map 5 cells wide. The
// expected rectangle ends at the edges and covers the whole map.
TEST(Upkeep, BuildingTargetsStayOnTheMap) {
    Scene scene = test::coast_scene(std::vector<std::string>(5, ":::::"));
    test::add_building(scene, ObjectId{9}, 57, {1, 1});
    test::add_building(scene, ObjectId{10}, 63, {3, 3});
    EXPECT_EQ(building_targets(scene, 4, 10),
              (std::vector<BuildingTarget>{{10, CellRect::from_size(0, 0, 5, 5)}}));
    // The same scene asked with 0 as the last argument gives no target at all.
    EXPECT_TRUE(building_targets(scene, 4, 0).empty());
}

} // namespace
} // namespace saltmarch
