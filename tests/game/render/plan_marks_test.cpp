// The plan marks the map shows for the selected group, read from the group's
// plan in the scene and from what the orders reported to the view.

#include "game/assets/game_data.hpp"
#include "game/assets/image.hpp"
#include "game/render/plan_marks.hpp"
#include "game/render/view.hpp"
#include "game/scene/fleet/human_commands.hpp"
#include "game/scene/movement/group_commands.hpp"
#include "game/scene/movement/group_orders.hpp"
#include "tests/game/scene/movement/sea_scene.hpp"

#include <gtest/gtest.h>

#include <utility>

namespace saltmarch {
namespace {

using test::centre;

struct MarksWorld {
    Scene scene = test::text_scene(std::vector<std::string>(24, std::string(32, '~')));
    GameData data{};
    SpriteTables sprites{};
    SceneView view{};

    MarksWorld() { scene.tick.ticks = 50; }

    void ship(ObjectId id, Cell cell, Side owner = {1, 0}) {
        const std::size_t i = test::add_ship(scene, id, 1, centre(cell.x), centre(cell.y));
        scene.objects[i].kind = object_kind_of(201);
        scene.objects[i].owner = owner;
        scene.objects[i].combat = Combatant{};
        scene.objects[i].combat->hull = 100.0F;
        scene.objects[i].combat->weapons = {6};
        scene.objects[i].frames.resize(1);
    }
    // The view takes what the orders reported, as it does after each frame.
    PlanMarks marks() {
        const std::vector<ViewEvent> events = std::exchange(scene.tick.view_events, {});
        apply_view_events(view, scene, events, data, sprites);
        return plan_marks(scene, view.plan);
    }
};

using Marks = std::map<ObjectId, TargetMark>;

TEST(PlanMarks, TheWholePlanOfTheSelectedGroupWithThePlansShown) {
    MarksWorld w;
    w.ship(ObjectId{1}, {3, 3});
    for (std::uint32_t id = 10; id < 10 + 257; ++id)
        w.ship(ObjectId{id}, {static_cast<std::int32_t>(id % 30), 20}, {3, 0});
    FleetAttack f{.serial = 5, .ships = {ObjectId{1}}};
    for (std::uint32_t id = 10; id < 10 + 257; ++id)
        f.queue.push_back({ObjectId{id}, 21, 0});
    f.queue[2].command = 24;
    f.route = Route{};
    insert_route_cell(*f.route, {4, 4});
    w.scene.groups.fleet_attacks.push_back(f);
    // The second queued target is gone, its sinking over.
    w.scene.objects.erase(w.scene.objects.begin() + 2);
    w.scene.combat.sinkings.push_back({ObjectId{11}, {0, 0}, 10});

    note_selection(w.view.plan, {ObjectId{1}});
    EXPECT_EQ(w.marks(), PlanMarks{}) << "the plans are off and nothing was given";
    show_group_plan(w.view.plan, true);
    PlanMarks shown = w.marks();
    EXPECT_EQ(shown.targets.at(ObjectId{10}), (TargetMark{8, 1}));
    EXPECT_FALSE(shown.targets.contains(ObjectId{11}));
    EXPECT_EQ(shown.targets.at(ObjectId{12}), (TargetMark{7, 3}));
    // Numbers wrap in 8 bits: the 256th target gets 0.
    EXPECT_EQ(shown.targets.at(ObjectId{10 + 255}), (TargetMark{8, 0}));
    EXPECT_EQ(shown.waypoints, (std::vector<Cell>{{4, 4}}));

    // Another selection shows its own group's plan, here none.
    note_selection(w.view.plan, {ObjectId{1}, ObjectId{10}});
    EXPECT_EQ(w.marks(), PlanMarks{});
    note_selection(w.view.plan, {ObjectId{1}});
    EXPECT_EQ(w.marks(), shown);

    // A gather zone of the same ships without a route hides the attack's
    // route; a computer player's zone is never marked.
    GatherZone zone{};
    zone.ships = {ObjectId{1}};
    zone.group.value = ZoneGroup::Computer{7, 0};
    zone.deposits = {ObjectId{10}};
    w.scene.groups.gather_zones.push_back(zone);
    EXPECT_EQ(group_route(w.scene, {ObjectId{1}}), nullptr);
    const PlanMarks zoned = w.marks();
    EXPECT_TRUE(zoned.waypoints.empty());
    EXPECT_EQ(zoned.targets, shown.targets);
}

// With the plans off, the selected group shows what its player gave it since
// selecting it: targets queued with the queue key and shift-move waypoints.
TEST(PlanMarks, WhatTheSelectedGroupWasGivenShowsAtOnce) {
    MarksWorld w;
    w.ship(ObjectId{1}, {3, 3});
    w.ship(ObjectId{2}, {4, 3});
    w.ship(ObjectId{5}, {6, 6});
    w.ship(ObjectId{8}, {20, 3}, {3, 0});
    w.ship(ObjectId{9}, {22, 3}, {3, 0});
    note_selection(w.view.plan, {ObjectId{1}, ObjectId{2}});

    EXPECT_EQ(order_fleet_attack(w.scene, {ObjectId{1}, ObjectId{2}}, ObjectId{8}, 21, 0),
              std::nullopt);
    EXPECT_EQ(w.marks(), PlanMarks{}) << "a target given without the queue key";
    // Queued by the same ships in another order: marked with its place.
    EXPECT_EQ(order_fleet_attack(w.scene, {ObjectId{2}, ObjectId{1}}, ObjectId{9}, 24, 4),
              std::nullopt);
    EXPECT_EQ(w.marks().targets, (Marks{{ObjectId{9}, {7, 2}}}));
    // Another group's orders, another seat's player's too, are not the
    // selection's: ship 5's target is not marked.
    EXPECT_EQ(order_fleet_attack(w.scene, {ObjectId{5}}, ObjectId{9}, 21, 4), std::nullopt);
    EXPECT_EQ(order_fleet_attack(w.scene, {ObjectId{5}}, ObjectId{8}, 21, 4), std::nullopt);
    EXPECT_EQ(w.marks().targets, (Marks{{ObjectId{9}, {7, 2}}}));
    // The plans show the rest of the queue.
    show_group_plan(w.view.plan, true);
    EXPECT_EQ(w.marks().targets, (Marks{{ObjectId{8}, {8, 1}}, {ObjectId{9}, {7, 2}}}));
    show_group_plan(w.view.plan, false);

    // A sunk target shows no mark.
    w.scene.objects.erase(w.scene.objects.begin() + 4);
    EXPECT_EQ(w.marks(), PlanMarks{});

    // A new selection starts afresh; the same ids in another order are a new
    // selection too.
    note_selection(w.view.plan, {ObjectId{8}});
    note_selection(w.view.plan, {ObjectId{2}, ObjectId{1}});
    EXPECT_EQ(w.view.plan.queued, std::vector<ObjectId>{});
    EXPECT_EQ(order_shift_move(w.scene, {ObjectId{1}, ObjectId{2}}, 10, 10), std::nullopt);
    EXPECT_EQ(order_shift_move(w.scene, {ObjectId{1}, ObjectId{2}}, 10, 10), std::nullopt);
    EXPECT_EQ(w.marks().waypoints, (std::vector<Cell>{{10, 10}}));
    note_selection(w.view.plan, {ObjectId{1}, ObjectId{2}});
    EXPECT_EQ(w.marks(), PlanMarks{});
}

// A patrol's points show only with the plans on.
TEST(PlanMarks, PatrolPointsShowWithThePlans) {
    MarksWorld w;
    w.ship(ObjectId{1}, {10, 10});
    note_selection(w.view.plan, {ObjectId{1}});
    EXPECT_EQ(order_patrol(w.scene, {ObjectId{1}}, 20, 5), std::nullopt);
    EXPECT_TRUE(w.marks().waypoints.empty());
    show_group_plan(w.view.plan, true);
    EXPECT_EQ(w.marks().waypoints, (std::vector<Cell>{{20, 5}, {10, 10}}));
}

// A creature under the sea or dying stands as a target but shows no mark.
TEST(PlanMarks, CreaturesOutOfReachShowNone) {
    const struct {
        const char* label;
        void (*set)(CombatState&, ObjectId);
        bool marked;
    } rows[] = {
        {"no creature record", [](CombatState&, ObjectId) {}, true},
        {"a singing siren",
         [](CombatState& c, ObjectId id) { c.sirens[id].state = SirenState::Singing; }, true},
        {"a siren waiting below",
         [](CombatState& c, ObjectId id) { c.sirens[id].state = SirenState::Waiting; }, false},
        {"a dying siren",
         [](CombatState& c, ObjectId id) { c.sirens[id].state = SirenState::Dying; }, false},
        {"a gazing gorgon",
         [](CombatState& c, ObjectId id) { c.gorgons[id].state = GorgonState::Gazing; }, true},
        {"a gorgon waiting",
         [](CombatState& c, ObjectId id) { c.gorgons[id].state = GorgonState::Waiting; }, false},
        {"a dying gorgon",
         [](CombatState& c, ObjectId id) { c.gorgons[id].state = GorgonState::Dying; }, false},
        {"a moving sea monster",
         [](CombatState& c, ObjectId id) {
             c.sea_monster_states[id].state = SeaMonsterState::Moving;
         },
         true},
        {"a dying sea monster",
         [](CombatState& c, ObjectId id) {
             c.sea_monster_states[id].state = SeaMonsterState::Dying;
         },
         false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        MarksWorld w;
        w.ship(ObjectId{1}, {3, 3});
        Object creature{};
        creature.id = ObjectId{40};
        creature.kind = object_kind_of(500);
        w.scene.objects.push_back(creature);
        w.scene.groups.fleet_attacks.push_back(
            FleetAttack{.serial = 2, .ships = {ObjectId{1}}, .queue = {{ObjectId{40}, 21, 0}}});
        row.set(w.scene.combat, ObjectId{40});
        note_selection(w.view.plan, {ObjectId{1}});
        show_group_plan(w.view.plan, true);
        EXPECT_EQ(w.marks().targets, (row.marked ? Marks{{ObjectId{40}, {8, 1}}} : Marks{}));
    }
}

TEST(PlanMarks, WhichKindsTakeAMark) {
    MarksWorld w;
    w.ship(ObjectId{1}, {3, 3});
    const Object& ship = w.scene.objects.back();
    EXPECT_EQ(target_mark(ship, 0, fleet_attack), (TargetMark{8, 1}));
    EXPECT_EQ(target_mark(ship, 1, fleet_board), (TargetMark{6, 2}));
    EXPECT_EQ(target_mark(ship, 2, fleet_ram), (TargetMark{7, 3}));
    EXPECT_EQ(target_mark(ship, 0, 30), (TargetMark{5, 1}));
    EXPECT_EQ(target_mark(ship, 0, 50), (TargetMark{10, 1}));
    EXPECT_EQ(target_mark(ship, 0, 29), std::nullopt);
    Object bare = ship;
    bare.frames.clear();
    EXPECT_EQ(target_mark(bare, 0, fleet_attack), std::nullopt) << "a ship without pictures";

    // Deposits and the raised monsters take their own mark whatever the
    // command; the monsters that only hide take none.
    const struct {
        std::uint32_t class_id;
        std::optional<TargetMark> mark;
    } rows[] = {
        {57, TargetMark{6, 1}},  {64, TargetMark{6, 1}},  {66, TargetMark{6, 1}},
        {70, TargetMark{6, 1}},  {73, TargetMark{6, 1}},  {68, std::nullopt},
        {400, TargetMark{2, 1}}, {401, TargetMark{3, 1}}, {402, TargetMark{4, 1}},
        {506, TargetMark{8, 1}}, {507, TargetMark{8, 1}}, {509, TargetMark{8, 1}},
        {503, std::nullopt},     {508, std::nullopt},     {500, TargetMark{6, 1}},
        {600, std::nullopt},     {700, std::nullopt},
    };
    for (const auto& row : rows) {
        Object object{};
        object.kind = object_kind_of(row.class_id);
        EXPECT_EQ(target_mark(object, 0, fleet_board), row.mark) << row.class_id;
    }
}

} // namespace
} // namespace saltmarch
