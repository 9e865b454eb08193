// What each kind of fleet answers to the founding and guard tasks.

#include "game/scene/computer/fleet_views.hpp"
#include "game/scene/movement/human_found.hpp"
#include "game/scene/movement/human_guard.hpp"
#include "game/scene/scene.hpp"
#include "tests/game/scene/economy/coast_scene.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace saltmarch {
namespace {

// Builds views for founding, guarding and treasure hunting over hand-filled fleets and compares
// what they answer. A view reads and changes the fleet behind it, so the order of the checks
// matters: taking the notices empties the fleet's own list. A flotilla's notices carry the mode
// they were posted in and are filtered by it; those of a script fleet and of the human player's
// groups carry none. The treasure test also needs a scene, because its views leave out ships and
// sites that are gone from it.
TEST(FoundingViews, EachKindTakesItsOwnNotices) {
    Computer computer;
    computer.flotillas.emplace_back();
    Flotilla& f = computer.flotillas[0];
    // Each entry is ship, mode, notice code and argument. Founding is mode 140, so ships 1 and 3
    // are handed over without the mode, while ship 2's entry of mode 190 is thrown away with them
    // and the list ends up empty.
    f.joined = {{ObjectId{1}, 140, 300, 0}, {ObjectId{2}, 190, 321, 0}, {ObjectId{3}, 140, 304, 7}};
    FlotillaFounding flotilla{FlotillaRef{computer, 0}};
    EXPECT_TRUE(flotilla.has_notices());
    EXPECT_EQ(flotilla.take_notices(),
              (std::vector<TaskNotice>{{ObjectId{1}, 300, 0}, {ObjectId{3}, 304, 7}}));
    EXPECT_TRUE(f.joined.empty());
    EXPECT_FALSE(flotilla.route());
    EXPECT_FALSE(flotilla.is_player_group());

    Fleet fleet;
    fleet.notices = {{ObjectId{5}, 310, 12}};
    fleet.behaviour = std::array<std::uint32_t, 3>{1, 2, 3};
    BrainFounding brain{fleet};
    EXPECT_EQ(brain.behaviour(), (BehaviourValue{1, 2, 3}));
    EXPECT_EQ(brain.take_notices(), (std::vector<TaskNotice>{{ObjectId{5}, 310, 12}}));
    EXPECT_FALSE(brain.has_notices());

    HumanFound found;
    // Code, tick, ship, argument: the view reorders them and drops the tick, so this comes out as
    // {6, 304, 77}.
    found.notices = {{304, 9, ObjectId{6}, 77}};
    HumanFounding human{found};
    EXPECT_EQ(human.behaviour(), (BehaviourValue{}));
    EXPECT_EQ(human.take_notices(), (std::vector<TaskNotice>{{ObjectId{6}, 304, 77}}));
    human.post_notice({310, 1, ObjectId{6}, 5});
    EXPECT_EQ(found.notices.size(), 1U);
    EXPECT_TRUE(human.is_player_group());
}

TEST(GuardingViews, PeriodsOwnersAndNotices) {
    Computer computer;
    computer.owner = {3, 0};
    computer.difficulty = 5;
    Flotilla& f = computer.flotillas.emplace_back();
    f.block = 110;
    f.joined = {{ObjectId{1}, 110, 300, 0}, {ObjectId{2}, 140, 304, 0}, {ObjectId{3}, 110, 314, 9}};
    FlotillaGuarding flotilla{FlotillaRef{computer, 0}};
    EXPECT_EQ(flotilla.period(), 60U);
    EXPECT_EQ(flotilla.owner(), (Side{3, 0}));
    // With this flag set the view answers nothing and leaves the list of three alone, so the same
    // notices can be taken once the flag is cleared.
    f.no_notices = true;
    EXPECT_TRUE(flotilla.take_notices().empty());
    EXPECT_EQ(f.joined.size(), 3U);
    f.no_notices = false;
    EXPECT_EQ(flotilla.take_notices(),
              (std::vector<GuardNotice>{{ObjectId{1}, 300}, {ObjectId{3}, 314}}));
    EXPECT_TRUE(f.joined.empty());
    computer.difficulty = 0;
    EXPECT_EQ(flotilla.period(), 105U);

    HumanGuard guard;
    guard.owner = {1, 0};
    guard.behaviour = TargetFilter{7, 8, 9};
    guard.notices = {{314, 4, ObjectId{5}, 12}};
    HumanGuarding human{guard};
    EXPECT_EQ(human.period(), 75U);
    EXPECT_EQ(human.behaviour(), (BehaviourValue{7, 8, 9}));
    EXPECT_EQ(human.take_notices(), (std::vector<GuardNotice>{{ObjectId{5}, 314}}));
    EXPECT_TRUE(guard.notices.empty());
}

TEST(TreasureViews, LivingShipsHomeSitesAndNotices) {
    Scene scene = test::economy_scene();
    test::add_ship(scene, ObjectId{1}, 1, {2, 2});
    test::add_ship(scene, ObjectId{2}, 1, {3, 2});
    test::add_building(scene, ObjectId{5}, 50, {6, 6});
    scene.economy.sold = {ObjectId{2}};
    Computer computer;
    computer.owner = {3, 0};
    computer.bases.resize(3);
    computer.bases[0].site = ObjectId{5};
    computer.bases[2].site = ObjectId{9}; // gone
    Flotilla& f = computer.flotillas.emplace_back();
    // Only ship 1 is left: the second slot is empty, ship 2 is in the sold list although it was
    // added to the scene, and ship 7 was never added.
    f.ships = {ObjectId{1}, no_object, ObjectId{2}, ObjectId{7}};
    f.joined = {{ObjectId{1}, 190, 321, 0}, {ObjectId{1}, 112, 314, 4}};
    FlotillaTreasure flotilla{FlotillaRef{computer, 0}};
    EXPECT_EQ(flotilla.ships(scene), (std::vector<ObjectId>{ObjectId{1}}));
    EXPECT_EQ(flotilla.home_sites(scene), (std::vector<ObjectId>{ObjectId{5}}));
    EXPECT_EQ(flotilla.take_notices(), (std::vector<TaskNotice>{{ObjectId{1}, 321, 0}}));
    EXPECT_TRUE(f.joined.empty());

    scene.script.brain.emplace();
    auto& fleets = scene.script.brain->fleets;
    // Sized before the view is made: the view sees changes made to fleet 0 later, and a resize
    // after that could move the fleets from under it.
    fleets.resize(2);
    fleets[1].ships = {ObjectId{5}, ObjectId{2}, ObjectId{8}};
    fleets[0].treasure.emplace();
    BrainTreasure brain{fleets[0]};
    EXPECT_EQ(brain.owner(), (Side{0xFFFFFFFFU, 0xFFFFFFFFU}));
    EXPECT_TRUE(brain.home_sites(scene).empty());
    fleets[0].treasure->manager = 1;
    // Asking also prunes the managing fleet's own list: ship 2 is sold and 8 does not exist, so
    // fleet 1 keeps only building 5.
    EXPECT_EQ(brain.home_sites(scene), (std::vector<ObjectId>{ObjectId{5}}));
    EXPECT_EQ(fleets[1].ships, (std::vector<ObjectId>{ObjectId{5}}));
    fleets[0].treasure->manager = 4;
    EXPECT_TRUE(brain.home_sites(scene).empty());
}

} // namespace
} // namespace saltmarch
