/*
 * Checks the functions that pick objects out of a scene, as ids, cells or flocks, always against
 * small scenes built by hand. Id selections follow the order of the object list and are plain
 * lists of ids, so a step can keep working through one while objects come and go. The cell and
 * flock readers take their numbers from words of an object's record, which may be too short or
 * hold extreme values. State kept in maps beside the objects, such as hazards and charms, is
 * joined to them by id.
 */
#include "game/scene/queries.hpp"
#include "game/scene/selections.hpp"
#include "tests/game/scene/small_scene.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// The records' optional members are meant to start empty; the rows name only
// the fields a case is about.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace saltmarch {
namespace {

using K = ObjectKind;

// Phases 0 to 2 are picked by number and anything higher gives Unloading.
Task gather(std::size_t phase) {
    Task::Gather task{};
    switch (phase) {
    case 0:
        task.phase.value = GatherPhase::ToDeposit{};
        break;
    case 1:
        task.phase.value = GatherPhase::Collecting{};
        break;
    case 2:
        task.phase.value = GatherPhase::ToPort{};
        break;
    default:
        task.phase.value = GatherPhase::Unloading{};
        break;
    }
    return {task};
}

// One scene holding something for every id selection; the ids are noted.
struct Everything : Small {
    // Many of these are expected in no selection at all; they are there to be wrongly picked up if
    // a condition is too loose.
    ObjectId idle, selling, repairing, founding, to_deposit, to_port, unloading, building_ship,
        loading, whirl, reef, spout, whale, sea_monster, siren_monster, limed, limed_ship,
        nan_limed, zero_limed, fort, walker_fort, armed_ship;

    // The order of creation matters twice: expected lists follow it, and objects.back() means the
    // object made on the line before, so nothing may be added between the two.
    Everything() {
        idle = ship(greek).id;
        selling = with_task(Task{Task::Sell{}});
        repairing = with_task(Task{Task::Repair{}});
        founding = with_task(Task{Task::Found{}});
        to_deposit = with_task(gather(0));
        to_port = with_task(gather(2));
        unloading = with_task(gather(3));
        building_ship = ship(greek).id;
        scene.objects.back().ship->build = Build{};
        loading = ship(greek).id;
        scene.objects.back().ship->load_run = LoadRun{};
        whirl = add(K{K::Whirlpool{}}, 600, {}, {1, 1}, false).id;
        reef = add(K{K::Reef{601}}, 601, {}, {2, 1}, false).id;
        spout = add(K{K::Reef{602}}, 602, {}, {3, 1}, false).id;
        whale = add(K{K::WhaleZone{}}, 402, {}, {4, 1}, false).id;
        sea_monster = creature(507, unowned).id;
        // Also a creature without an owner, but of class 509: it must stay out of the summoned
        // monsters and is found only through the sirens map.
        siren_monster = creature(509, unowned).id;
        limed = building(55, greek).id;
        scene.objects.back().combat->lime = 2.0F;
        // Lime on a ship does not make it a limed building.
        limed_ship = ship(greek).id;
        scene.objects.back().combat->lime = 2.0F;
        nan_limed = building(55, greek).id;
        // Comparisons such as greater-than are false for NaN, so this building must count as not
        // limed, like the one below whose lime was left alone.
        scene.objects.back().combat->lime = std::numeric_limits<float>::quiet_NaN();
        zero_limed = building(55, greek).id;
        fort = building(52, greek).id;
        scene.objects.back().combat->weapons = {3, 4};
        walker_fort = building(53, greek).id;
        scene.objects.back().combat->weapons = {3};
        // Being listed as a walker is what keeps this armed building out of the shooters; the fort
        // above has arms and no such entry.
        scene.combat.walkers.push_back(Walker{.id = walker_fort});
        // A ship's arms make it no shooting building.
        armed_ship = ship(greek).id;
        scene.objects.back().combat->weapons = {3};
        scene.combat.charmed[loading] = Charm{};
        // No object has this id, so the charmed selection must drop it: a map entry alone is not
        // enough.
        scene.combat.charmed[ObjectId{999}] = Charm{};
        scene.combat.sirens[siren_monster] = Siren{};
        // A whale zone is no gorgon by kind; it is selected because the map holds its id. Since it
        // was added before the siren, it also shows that the two maps are merged in object order,
        // not one after the other.
        scene.combat.gorgons[whale] = Gorgon{};
    }
    ObjectId with_task(Task task) {
        Object& o = ship(greek);
        o.ship->task = std::move(task);
        return o.id;
    }
};

TEST(Selections, EveryIdSelectionInObjectOrder) {
    Everything e;
    const auto& objects = e.scene.objects;
    struct Row {
        const char* label;
        Selection selection;
        Selection expected;
    };
    const std::vector<Row> rows = {
        {"on a load run", ships_on_load_run(objects), {e.loading}},
        {"hazards", hazard_object_ids(objects), {e.whirl, e.reef, e.spout}},
        {"whale zones", whale_zone_ids(objects), {e.whale}},
        {"summoned monsters", summoned_monster_ids(objects), {e.sea_monster}},
        {"limed buildings", limed_building_ids(objects), {e.limed}},
        {"charmed", charmed_object_ids(objects, e.scene.combat.charmed), {e.loading}},
        {"sirens and gorgons",
         siren_gorgon_ids(objects, e.scene.combat.sirens, e.scene.combat.gorgons),
         {e.whale, e.siren_monster}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(row.selection, row.expected);
    }
    // The shooters other than walkers, written over what the lists held
    // before, each one's place beside its id.
    Selection shooters{e.whale, e.fort};
    // The old lists hold two ids and three places, so any leftover or appended entry would break
    // the comparisons below.
    std::vector<std::size_t> places{7, 3, 1};
    shooting_non_walker_ids(objects, e.scene.combat.walkers, shooters, places);
    EXPECT_EQ(shooters, Selection{e.fort});
    // A place is the object's index in the object list, the same one find_object gives for the id.
    EXPECT_EQ(places, std::vector<std::size_t>{*find_object(objects, e.fort)});
}

TEST(Selections, EmptyListsAndCutMaps) {
    Scene empty{};
    Selection shooters{ObjectId{4}};
    std::vector<std::size_t> places{2};
    shooting_non_walker_ids(empty.objects, empty.combat.walkers, shooters, places);
    EXPECT_TRUE(shooters.empty());
    EXPECT_TRUE(places.empty());
    std::map<ObjectId, Hazard> hazards{{ObjectId{1}, {}}, {ObjectId{2}, {}}};
    // An empty selection empties the map, whatever it held.
    cut_to(hazards, hazard_object_ids(empty.objects));
    EXPECT_TRUE(hazards.empty());

    Everything e;
    // The entry for 77 has no object and goes. The spout is selected but has no entry, and the
    // size of 2 shows that none is made for it. The whirl's Gone state must survive, so kept
    // entries are left as they were.
    e.scene.combat.hazards = {
        {e.reef, {}}, {ObjectId{77}, {}}, {e.whirl, {.state = HazardState::Gone}}};
    cut_to(e.scene.combat.hazards, hazard_object_ids(e.scene.objects));
    EXPECT_EQ(e.scene.combat.hazards.size(), 2U);
    EXPECT_EQ(e.scene.combat.hazards.at(e.whirl).state, HazardState::Gone);
}

// A step works through its selection while it removes and adds objects: a
// removed object is skipped, an added one waits for the next step.
TEST(Selections, ObjectsRemovedOrAddedDuringTheStep) {
    Small s;
    for (int i = 0; i < 4; ++i)
        s.add(K{K::Whirlpool{}}, 600, {}, {i, 0}, false);
    // Taken once before the loop. It holds ids rather than pointers or places, so changes to the
    // object list cannot disturb the iteration.
    const Selection selection = hazard_object_ids(s.scene.objects);
    std::vector<ObjectId> stepped;
    for (ObjectId id : selection) {
        // Id 3 is removed while id 1 is stepped, so its lookup gives null here and it is skipped.
        if (object_by_id(s.scene.objects, id) == nullptr) continue;
        stepped.push_back(id);
        if (id == ObjectId{1}) {
            std::erase_if(s.scene.objects, [](const Object& o) { return o.id == ObjectId{3}; });
            // The new object gets id 5, not the freed 3; otherwise the old selection would step it
            // in the same pass.
            s.add(K{K::Whirlpool{}}, 600, {}, {9, 9}, false);
        }
    }
    EXPECT_EQ(stepped, (std::vector<ObjectId>{ObjectId{1}, ObjectId{2}, ObjectId{4}}));
    EXPECT_EQ(hazard_object_ids(s.scene.objects),
              (Selection{ObjectId{1}, ObjectId{2}, ObjectId{4}, ObjectId{5}}));
}

// Returns a copy, which stays usable after more objects are added; changing it does not change the
// scene.
Object with_fields(Small& s, ObjectKind kind, std::uint32_t class_id,
                   std::vector<std::uint32_t> fields) {
    Object& o = s.add(kind, class_id, {}, {0, 0}, false);
    o.record.fields = std::move(fields);
    return o;
}

// Words 4 and 5 are the cell and word 7 is the size, held between 1 and 16. A record that ends
// before word 7 gives no flock, so the first object is missing from the result and the ids begin
// at 2. The size 9 lies within the range and passes unchanged.
TEST(Selections, SheepFlocksBySizeWord) {
    Small s;
    with_fields(s, K{K::Sheep{}}, 702, {702, 0, 0, 0, 4, 5, 0});             // 7 words: none
    with_fields(s, K{K::Sheep{}}, 702, {702, 0, 0, 0, 4, 5, 0, 0});          // size 0 gives 1
    with_fields(s, K{K::Sheep{}}, 702, {702, 0, 0, 0, 1, 2, 0, 40});         // 16
    with_fields(s, K{K::Sheep{}}, 702, {702, 0, 0, 0, 1, 2, 0, 0xFFFFFFFD}); // -3: 16
    with_fields(s, K{K::Sheep{}}, 702, {702, 0, 0, 0, 7, 8, 0, 9});
    EXPECT_EQ(sheep_flocks(s.scene.objects), (std::vector<SheepFlock>{{{4, 5}, ObjectId{2}, 1},
                                                                      {{1, 2}, ObjectId{3}, 16},
                                                                      {{1, 2}, ObjectId{4}, 16},
                                                                      {{7, 8}, ObjectId{5}, 9}}));
}

// Words 5 and 6 are the cell, and a missing word reads as 0: id 3 lands on {7, 0} and id 4 on {0,
// 0}.
TEST(Selections, HazardCellsAndWhirls) {
    Small s;
    with_fields(s, K{K::Whirlpool{}}, 600, {600, 0, 0, 0, 0, 3, 4}); // id 1, no record
    with_fields(s, K{K::Whirlpool{}}, 600, {600, 0, 0, 0, 0, 5, 6}); // id 2, state 3
    with_fields(s, K{K::Reef{601}}, 601, {601, 0, 0, 0, 0, 7});      // id 3, word 6 missing
    with_fields(s, K{K::Reef{602}}, 602, {602, 0, 0});               // id 4, short
    s.scene.combat.hazards[ObjectId{2}] = Hazard{.state = HazardState::Gone};
    s.scene.combat.hazards[ObjectId{3}] = Hazard{.state = HazardState::Vanishing};
    const auto& objects = s.scene.objects;
    // Only the Gone hazard, id 2, is left out; having no record counts as present and Vanishing
    // still counts. The flag is false for the whirlpool and true for both reefs.
    EXPECT_EQ(hazard_cells_with_flag(objects, s.scene.combat.hazards),
              (std::vector<HazardCell>{{{3, 4}, false}, {{7, 0}, true}, {{0, 0}, true}}));
    EXPECT_EQ(active_hazard_cells(objects, s.scene.combat.hazards),
              (std::vector<Cell>{{3, 4}, {7, 0}, {0, 0}}));
    // The hazard records are not consulted here, so the Gone whirlpool at {5, 6} is included. The
    // {0, 0} comes from the reef of class 602, while the 601 reef at {7, 0} is not a whirl.
    EXPECT_EQ(whirl_cells(objects), (std::vector<Cell>{{3, 4}, {5, 6}, {0, 0}}));

    // Hero ships: move state 0 and hero 0 aboard, on a whirl's cell.
    Object& on = s.ship(greek, {5, 6});
    on.ship->heroes = {3, 0};
    Object& moving = s.ship(greek, {3, 4});
    moving.ship->heroes = {0};
    moving.ship->move_state = MoveState::Halting;
    Object& no_hero = s.ship(greek, {0, 0});
    no_hero.ship->heroes = {1};
    const auto whirls = whirl_cells(s.scene.objects);
    EXPECT_EQ(hero_ships_on_whirls(s.scene.objects, whirls), (std::vector<Cell>{{5, 6}}));
}

// Words 6 and 7 are the corner cell of a 2 by 2 block and word 9 is the reach of the ring around
// it. Reach 0 leaves no ring.
TEST(Selections, VolcanoRing) {
    Small s;
    Object r0 = with_fields(s, K{K::Lava{}}, 606, {606, 0, 0, 0, 0, 0, 10, 20, 0, 0});
    Object r1 = with_fields(s, K{K::Lava{}}, 606, {606, 0, 0, 0, 0, 0, 10, 20, 5, 1});
    Object huge = with_fields(s, K{K::Lava{}}, 606, {606, 0, 0, 0, 0, 0, 1, 1, 0, 0x7FFFFFFF});
    EXPECT_TRUE(volcano_ring_cells(r0, 64, 64).empty());
    auto ring = volcano_ring_cells(r1, 64, 64);
    // Reach 1 turns the block at 10..11, 20..21 into 9..12, 19..22, which is 16 cells less the 4
    // inside, so 12. Cells run row by row: four for row 19, then only the two ends of row 20,
    // which is why index 5 jumps to x 12. The assertion stops the test before a shorter list is
    // indexed.
    ASSERT_EQ(ring.size(), 12U);
    EXPECT_EQ(ring.front(), (Cell{9, 19}));
    EXPECT_EQ(ring[4], (Cell{9, 20}));
    EXPECT_EQ(ring[5], (Cell{12, 20}));
    EXPECT_EQ(ring.back(), (Cell{12, 22}));
    // A reach from a hostile file is held to the map's size.
    EXPECT_EQ(volcano_ring_cells(huge, 4, 3).size(), 10U * 10U - 4U);
    // The number beside each id is word 8 of its record, 5 for the second object.
    EXPECT_EQ(lava_objects(s.scene.objects),
              (std::vector<std::pair<ObjectId, std::int32_t>>{
                  {ObjectId{1}, 0}, {ObjectId{2}, 5}, {ObjectId{3}, 0}}));
}

} // namespace
} // namespace saltmarch
