/*
 * Checks the questions asked of a scene: which commands an object may take, what stands on a cell,
 * which settlement it belongs to, how far its hull is mended and whether it is free or hidden. It
 * also covers the random value kept for one call, the tally made when an object is destroyed, and
 * the items and flags gathered for a restore. The scenes are built by hand from a ship, a building
 * and a small map. Many tests go on changing one scene, so a later check rests on the state the
 * earlier steps left.
 */
#include "game/scene/destruction.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/spawn.hpp"
#include "tests/support/lcg.hpp"

#include <gtest/gtest.h>

namespace saltmarch {
namespace {

// Only x and y say where the ship is; its cell field keeps the default. The tests that find it on
// a cell therefore rely on the position. All 16 low command bits are on unless a test narrows
// them.
Object ship(ObjectId id, Cell cell, std::uint32_t caps = 0xFFFF) {
    Object o{};
    o.id = id;
    o.kind = object_kind_of(202);
    o.x = cell_centre(cell.x);
    o.y = cell_centre(cell.y);
    o.ship = Ship{};
    o.ship->caps = caps;
    o.combat = Combatant{};
    return o;
}

// The cell and the position agree, and the side matches the human's in small_scene. With 100 for
// both combat values, a hull of 30 reads directly as 30 percent.
Object building_on(ObjectId id, std::uint32_t type, Cell cell) {
    Object o{};
    o.id = id;
    o.kind = object_kind_of(type);
    o.record.fields = {type};
    o.cell = cell;
    o.x = cell_centre(cell.x);
    o.y = cell_centre(cell.y);
    o.owner = Side{1, 0};
    o.combat = Combatant{100.0F, 100.0F};
    o.built = true;
    return o;
}

Scene small_scene() {
    Scene scene{};
    scene.map.masks.width = 10;
    scene.map.masks.height = 10;
    scene.sides.human = MissionDescriptor{.nation = 1, .player = 0, .state = 0};
    return scene;
}

TEST(Queries, CommandBits) {
    struct Row {
        const char* label;
        std::uint32_t caps;
        void (*setup)(Scene&, Object&);
        std::uint32_t bits;
    };
    // The expected bits show which states cut the commands down to 0x2000, which to nothing, and
    // which take away one bit: being rammed at turns 0xFFFF into 0xEFFF, losing only 0x1000. Under
    // stone, 0x2000 stays only if the ship also had 0x4000, so 0x2C00 gives 0 although it contains
    // 0x2000. A ram impact has no such condition, as 0x3FFF shows.
    const Row rows[] = {
        {"plain", 0x6C00, [](Scene&, Object&) {}, 0x6C00},
        {"stone with 0x4000", 0x6C00, [](Scene&, Object& o) { o.combat->stone_len = 5; }, 0x2000},
        {"stone without 0x4000", 0x2C00, [](Scene&, Object& o) { o.combat->stone_len = 5; }, 0},
        {"landing", 0xFFFF, [](Scene&, Object& o) { o.ship->landing = Landing{}; }, 0x2000},
        {"held hunt", 0xFFFF, [](Scene&, Object& o) { o.ship->hunt = Hunt{.held = true}; }, 0x2000},
        {"loading run past its hook", 0xFFFF,
         [](Scene&, Object& o) { o.ship->load_run = LoadRun{.stage = LoadRunStage::Pull}; },
         0x2000},
        {"ram impact", 0x3FFF,
         [](Scene&, Object& o) { o.ship->ram_run = RamRun{.stage = RamStage::Impact}; }, 0x2000},
        {"grappled, not boarder", 0xFFFF, [](Scene&, Object& o) { o.ship->grapple = Grapple{}; },
         0},
        {"boarder before the fight", 0xFFFF,
         [](Scene&, Object& o) { o.ship->grapple = Grapple{.boarder = true}; }, 0x2000},
        {"charmed", 0xFFFF, [](Scene& s, Object& o) { s.combat.charmed[o.id] = Charm{}; }, 0},
        {"rammed at", 0xFFFF,
         [](Scene& s, Object&) {
             Object other = ship(ObjectId{9}, {5, 5});
             other.ship->ram_run = RamRun{.target = ObjectId{1}, .stage = RamStage::Charge};
             s.objects.push_back(other);
         },
         0xEFFF},
        {"ram hit", 0xFFFF, [](Scene&, Object& o) { o.ship->ram_hit = RamHit{}; }, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        Scene scene = small_scene();
        Object o = ship(ObjectId{1}, {1, 1}, row.caps);
        row.setup(scene, o);
        // The object joins the list only after the setup has run. A setup may add another ship,
        // and growing the list could leave a reference to one of its elements dangling. Inserting
        // at the front makes the object index 0, whatever the setup added.
        scene.objects.insert(scene.objects.begin(), o);
        EXPECT_EQ(command_bits(scene, 0), row.bits);
    }
    Scene scene = small_scene();
    scene.objects.push_back(building_on(ObjectId{1}, 57, {1, 1}));
    EXPECT_EQ(command_bits(scene, 0), 0U);
}

TEST(Queries, ObjectAtCellAndSettlements) {
    Scene scene = small_scene();
    scene.objects.push_back(building_on(ObjectId{1}, 51, {2, 2}));
    scene.objects.push_back(ship(ObjectId{2}, {3, 3}));
    scene.objects.push_back(building_on(ObjectId{3}, 57, {6, 6}));
    // Type 51 covers 2 × 2 cells from (2, 2), so (3, 3) belongs to it too, but the ship standing
    // there is the one found. Type 57 covers its own cell alone.
    EXPECT_EQ(object_at_cell(scene, 3, 3), 1U);
    EXPECT_EQ(object_at_cell(scene, 2, 3), 0U);
    EXPECT_EQ(object_at_cell(scene, 4, 4), std::nullopt);
    EXPECT_EQ(object_at_cell(scene, 6, 6), 2U);
    EXPECT_EQ(object_at_cell(scene, 7, 6), std::nullopt);

    EXPECT_EQ(settlement_of(scene, 0), ObjectId{1U});
    EXPECT_EQ(settlement_of(scene, 2), std::nullopt);
    scene.economy.towns.of[ObjectId{3}] = ObjectId{1};
    EXPECT_EQ(settlement_of(scene, 2), ObjectId{1U});
    // The link from object 3 to the settlement is still in the map; losing its owner is enough for
    // the settlement to count no longer.
    scene.objects[0].owner.reset();
    EXPECT_EQ(settlement_of(scene, 2), std::nullopt);
}

TEST(Queries, ObjectsAtCellsAnswerEachCellOfTheBlockInOneWalk) {
    Scene scene = small_scene();
    scene.objects.push_back(building_on(ObjectId{1}, 51, {2, 2})); // 0: a settlement, 2 × 2
    scene.objects.push_back(ship(ObjectId{2}, {3, 3}));            // 1
    scene.objects.push_back(ship(ObjectId{3}, {3, 3}));            // 2: second on its cell
    scene.objects.push_back(ship(ObjectId{4}, {4, 2}));            // 3: repairing ashore
    scene.objects.back().ship->landing = Landing{};
    scene.objects.back().ship->task = Task{Task::Repair{}};
    scene.objects.push_back(building_on(ObjectId{5}, 57, {4, 2})); // 4: beneath it
    scene.objects.push_back(building_on(ObjectId{6}, 57, {4, 4})); // 5
    scene.objects.back().built = false;
    scene.objects.push_back(ship(ObjectId{7}, {1, 4})); // 6
    using Found = std::vector<std::optional<std::size_t>>;
    const auto none = std::optional<std::size_t>{};
    struct Row {
        const char* label;
        CellBlock block;
        Found expected;
    };
    // Results run row by row. In the first row the ship repairing ashore at (4, 2) gives way to
    // building 4 beneath it, the first of the two ships at (3, 3) is taken, and the unbuilt
    // building at (4, 4) counts as nothing. The column starts at y = -1, so its sixth slot is (1,
    // 4), where ship 6 stands.
    const std::vector<Row> rows{
        {"around the settlement's far corner",
         {.first = {2, 2}, .width = 3, .height = 3},
         {0U, 0U, 4U, 0U, 1U, none, none, none, none}},
        {"a column across the map's edge",
         {.first = {1, -1}, .width = 1, .height = 6},
         {none, none, none, none, none, 6U}},
        {"one cell", {.first = {3, 2}, .width = 1, .height = 1}, {0U}},
        {"far off", {.first = {-9, 40}, .width = 2, .height = 1}, {none, none}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // The slots start at 99, which is no index in this scene, so a cell left unwritten would
        // not pass for an empty one.
        Found found(row.expected.size(), 99U);
        objects_at_cells(scene, row.block, found);
        EXPECT_EQ(found, row.expected);
        for (std::int32_t dy = 0; dy < row.block.height; ++dy)
            for (std::int32_t dx = 0; dx < row.block.width; ++dx)
                EXPECT_EQ(object_at_cell(scene, row.block.first.x + dx, row.block.first.y + dy),
                          found[static_cast<std::size_t>(dy * row.block.width + dx)]);
    }
    // Too few slots for the block: nothing is written.
    Found short_list(8, 99U);
    objects_at_cells(scene, {.first = {2, 2}, .width = 3, .height = 3}, short_list);
    EXPECT_EQ(short_list, Found(8, 99U));
}

TEST(Queries, HullPercentAndFreedom) {
    Scene scene = small_scene();
    scene.objects.push_back(building_on(ObjectId{4}, 57, {1, 1}));
    scene.objects[0].combat->hull = 30.0F;
    EXPECT_EQ(hull_percent(scene, ObjectId{4}), std::nullopt);
    scene.orders.mending.push_back(ObjectId{4});
    EXPECT_EQ(hull_percent(scene, ObjectId{4}), 30U);
    scene.orders.unit_mends.push_back(UnitMend{.site = ObjectId{4}, .start = 20, .units = {}});
    // The mend started at 20, so the share done is (30 - 20) / (100 - 20) = 12.5 percent, cut to
    // 12.
    EXPECT_EQ(hull_percent(scene, ObjectId{4}), 12U);

    scene.orders.mending.clear();
    EXPECT_TRUE(object_free(scene, ObjectId{4}));
    Construction rising{};
    rising.site = ObjectId{4};
    scene.economy.constructions.push_back(rising);
    EXPECT_FALSE(object_free(scene, ObjectId{4}));
    scene.economy.constructions.clear();
    // The construction is cleared first, so that sleep alone accounts for the object not being
    // free.
    scene.objects[0].asleep = 2.0F;
    EXPECT_FALSE(object_free(scene, ObjectId{4}));
    EXPECT_FALSE(object_free(scene, ObjectId{99}));

    EXPECT_FALSE(yard_busy(scene, ObjectId{4}));
    Object builder = ship(ObjectId{5}, {2, 2});
    builder.ship->build = Build{.yard = ObjectId{4}};
    scene.objects.push_back(builder);
    EXPECT_TRUE(yard_busy(scene, ObjectId{4}));
}

TEST(Queries, HiddenCreatures) {
    Scene scene = small_scene();
    EXPECT_FALSE(is_hidden_creature(scene, ObjectId{8}));
    scene.combat.sirens[ObjectId{8}].clock.drawn = 0;
    EXPECT_TRUE(is_hidden_creature(scene, ObjectId{8}));
    scene.combat.sirens[ObjectId{8}].clock.drawn = 1;
    scene.combat.gorgons[ObjectId{8}].clock.drawn = 0;
    // The id is now in both maps, and the siren's drawn 1 settles the answer even though the
    // gorgon's is 0.
    EXPECT_FALSE(is_hidden_creature(scene, ObjectId{8}));
    scene.combat.sea_monster_states[ObjectId{9}].state = SeaMonsterState::Gone;
    EXPECT_TRUE(is_hidden_creature(scene, ObjectId{9}));
    EXPECT_TRUE(creature_down(scene, ObjectId{9}));
    scene.combat.sea_monster_states[ObjectId{9}].state = SeaMonsterState::Rising;
    EXPECT_FALSE(creature_down(scene, ObjectId{9}));
}

TEST(Queries, IdsAndRemovalDuringAWalk) {
    Scene scene = small_scene();
    EXPECT_EQ(next_object_id(scene.objects), ObjectId{1U});
    for (std::uint32_t id : {3U, 9U, 4U})
        scene.objects.push_back(ship(ObjectId{id}, {static_cast<std::int32_t>(id), 1}));
    // The next id is one more than the largest, 9, not than the last in the list, 4.
    EXPECT_EQ(next_object_id(scene.objects), ObjectId{10U});

    // Two objects of equal y keep their order of addition.
    Object a = ship(ObjectId{20}, {0, 5});
    Object b = ship(ObjectId{21}, {1, 5});
    insert_object(scene, a);
    insert_object(scene, b);
    auto ia = find_object(scene.objects, ObjectId{20});
    auto ib = find_object(scene.objects, ObjectId{21});
    ASSERT_TRUE(ia && ib);
    EXPECT_LT(*ia, *ib);

    // Removing the hazard with the largest id hands its id to the next
    // object; a walk by ids collected first passes over the gone one.
    scene.combat.hazards[ObjectId{21}] = Hazard{};
    // The removed id stands in the list twice, and both entries have to go while the one for
    // object 3 stays.
    scene.combat.summons = {{ObjectId{21}, 1.0F}, {ObjectId{3}, 2.0F}, {ObjectId{21}, 3.0F}};
    std::vector<ObjectId> ids;
    for (const Object& o : scene.objects)
        ids.push_back(o.id);
    std::vector<ObjectId> walked;
    for (ObjectId id : ids) {
        // The removal falls in the middle of the walk and shortens the object list. Ids collected
        // beforehand stay usable where indices or iterators might not, and the lookup by id is
        // what skips 21.
        if (id == ObjectId{9}) remove_hazard(scene, ObjectId{21});
        if (object_by_id(scene.objects, id)) walked.push_back(id);
    }
    EXPECT_EQ(walked, (std::vector<ObjectId>{ObjectId{3}, ObjectId{9}, ObjectId{4}, ObjectId{20}}));
    EXPECT_FALSE(scene.combat.hazards.contains(ObjectId{21}));
    EXPECT_EQ(scene.combat.summons, (std::vector<std::pair<ObjectId, float>>{{ObjectId{3}, 2.0F}}));
    EXPECT_EQ(next_object_id(scene.objects), ObjectId{21U});
}

// Two steps of the scene generator the first time a call asks, the high
// halves of both states mixed, and the same value for the rest of that call.
TEST(Queries, TickRandomIsDrawnOncePerCall) {
    Scene scene = small_scene();
    scene.tick.rng = RngState{1};
    const std::uint32_t want = test::lcg_seed_base(1);
    EXPECT_EQ(tick_random(scene), want);
    EXPECT_EQ(tick_random(scene), want);
    // After two calls the state has moved two steps, not four, so the second call drew nothing.
    const std::uint32_t s2 = test::lcg_after(1, 2);
    EXPECT_EQ(scene.tick.rng.value, s2);
    // A new call draws again.
    scene.tick.tick_random.reset();
    EXPECT_EQ(tick_random(scene), test::lcg_seed_base(s2));
    EXPECT_EQ(scene.tick.rng.value, test::lcg_after(s2, 2));
}

TEST(Destruction, Counts) {
    struct Row {
        const char* label;
        std::uint32_t class_id;
        std::optional<Side> owner;
        std::optional<Side> by;
        bool human;
        std::uint32_t Stats::* field;
        std::uint32_t expected;
    };
    const Row rows[] = {
        {"own ship by itself", 202, Side{1, 0}, Side{1, 0}, true, nullptr, 0},
        {"lost town", 51, Side{1, 0}, Side{3, 0}, true, &Stats::buildings_lost, 1},
        {"lost nest", 68, Side{1, 0}, Side{3, 0}, true, &Stats::buildings_lost, 0},
        {"destroyed nest", 68, Side{99, 0}, Side{1, 0}, true, &Stats::lairs_destroyed, 1},
        {"destroyed fort", 53, Side{3, 0}, Side{1, 0}, true, &Stats::buildings_destroyed, 1},
        {"no human side", 53, Side{3, 0}, Side{1, 0}, false, &Stats::buildings_destroyed, 0},
        {"class 74", 74, Side{3, 0}, Side{1, 0}, true, &Stats::lairs_destroyed, 0},
    };
    // A row with a field checks that counter alone; a null field means that no counter at all may
    // have changed.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        Scene scene = small_scene();
        if (!row.human) scene.sides.human.state = 2;
        Object o = row.class_id >= 200 ? ship(ObjectId{1}, {1, 1})
                                       : building_on(ObjectId{1}, row.class_id, {1, 1});
        // The ship helper sets class 202, so the kind is set again from the row, and the owner
        // replaces the helper's, which may be none.
        o.kind = object_kind_of(row.class_id);
        o.owner = row.owner;
        scene.objects.push_back(o);
        record_destruction(scene, 0, row.by);
        if (row.field) {
            EXPECT_EQ(scene.sides.stats.*row.field, row.expected);
        } else {
            EXPECT_EQ(scene.sides.stats, Stats{});
        }
    }
    Scene scene = small_scene();
    Object dragon{};
    dragon.kind = object_kind_of(505);
    scene.objects.push_back(dragon);
    record_destruction(scene, 0, Side{1, 0});
    EXPECT_EQ(scene.sides.stats.monsters_killed[5], 1U);
    Object enemy = ship(ObjectId{2}, {1, 1});
    enemy.ship->kind = 3;
    enemy.owner = Side{3, 0};
    scene.objects.push_back(enemy);
    // The count leaves the object in the list: the dragon is still at index 0 and the enemy ship
    // is at 1. Its kind, 3, picks the counter, as class 505 picked slot 5 for the dragon.
    record_destruction(scene, 1, Side{1, 0});
    EXPECT_EQ(scene.sides.stats.ships_destroyed[3], 1U);
}

} // namespace
} // namespace saltmarch

#include "game/scene/restore_items.hpp"

namespace saltmarch {
namespace {

TEST(Restore, HazardMarksAndBuildingFlags) {
    Scene scene{};
    scene.map.masks.width = scene.map.terrain.width = 4;
    scene.map.masks.height = scene.map.terrain.height = 3;
    scene.map.terrain.words.assign(12, 0x8);
    auto hazard = [](ObjectId id, std::uint32_t class_id, std::uint32_t x, std::uint32_t y) {
        Object o{};
        o.id = id;
        o.kind = object_kind_of(class_id);
        // The cell is the object's own; the record no longer holds it.
        o.record.fields = {class_id};
        o.cell = {static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
        return o;
    };
    // Only some of these may come back: object 3 is marked Gone below, object 6 is of class 57,
    // and the hazard 9 has no object at all. Objects 4 and 5 lie off the map but are still
    // collected; the cell -1 of object 5 comes back as 0xFFFFFFFF.
    scene.objects = {hazard(ObjectId{1}, 600, 1, 1),          hazard(ObjectId{2}, 601, 2, 1),
                     hazard(ObjectId{3}, 602, 3, 2),          hazard(ObjectId{4}, 601, 5, 0),
                     hazard(ObjectId{5}, 601, 0xFFFFFFFF, 1), hazard(ObjectId{6}, 57, 0, 0)};
    std::map<ObjectId, Hazard> hazards;
    for (ObjectId id : {ObjectId{1U}, ObjectId{2U}, ObjectId{3U}, ObjectId{4U}, ObjectId{5U},
                        ObjectId{6U}, ObjectId{9U}})
        hazards[id] = Hazard{};
    hazards[ObjectId{3}].state = HazardState::Gone;
    auto items = collect_restored_items(hazards, scene);
    EXPECT_EQ(items, (std::vector<RestoredItem>{{1, 1, ObjectId{1}, 0},
                                                {2, 1, ObjectId{2}, 1},
                                                {5, 0, ObjectId{4}, 1},
                                                {0xFFFFFFFF, 1, ObjectId{5}, 1}}));
    // (5, 0) would be index 5 of the grid, the cell (1, 1); it lies outside
    // the map and changes nothing.
    mark_restored_items(scene, items);
    // The index is x + y × 4, so the two marked cells are 5 and 6. Class 600 adds 0x40 to the word
    // and class 601 adds 0x50, with the 0x8 already there kept. The other 10 of the 12 words must
    // be untouched, including index 3, where 0xFFFFFFFF + 4 would wrap in 32 bits.
    EXPECT_EQ(scene.map.terrain.words[1 + 4], 0x48U);
    EXPECT_EQ(scene.map.terrain.words[2 + 4], 0x58U);
    EXPECT_EQ(std::count(scene.map.terrain.words.begin(), scene.map.terrain.words.end(), 0x8U), 10);

    Object bare{};
    bare.id = ObjectId{7};
    bare.kind = object_kind_of(55);
    Object owned = bare;
    owned.id = ObjectId{8};
    owned.owner = Side{1, 0};
    Construction rising{};
    rising.site = ObjectId{8};
    scene.economy.constructions.push_back(rising);
    // The first flag is set for the building without an owner and the second for the one under
    // construction. The hazard in the list gets no entry.
    auto flags = object_flags_for_restore({bare, owned, hazard(ObjectId{1}, 600, 0, 0)}, scene);
    EXPECT_EQ(flags,
              (std::vector<RestoreFlags>{{ObjectId{7}, true, false}, {ObjectId{8}, false, true}}));
}

} // namespace
} // namespace saltmarch
