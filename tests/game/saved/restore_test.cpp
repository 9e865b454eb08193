/*
 * Checks that a running scene turned into a SaveGame record by snapshot_scene, and built up again
 * by restore_scene, comes back as the same game. Most tests take a scene from the synthetic game,
 * snapshot it, change some fields of the record, restore it and compare either the new scene or a
 * second snapshot. restore_scene rebuilds the mission from the game data first and then lays the
 * record over it, so much of what is checked is which side wins: the saved value, the set-up's
 * value, or an error naming the field. The helpers for old records, computed_caps,
 * convert_constructions and convert_trainings, are also called directly.
 */
#include "game/saved/restore.hpp"
#include "game/saved/save_file.hpp"
#include "game/saved/snapshot.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/setup/build_scene.hpp"
#include "game/scene/sprites.hpp"
#include "tests/game/saved/built_scene.hpp"
#include "tests/support/save_game_samples.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/world/synthetic_game.hpp"
#include "tests/support/world_table.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <sstream>

namespace saltmarch {
namespace {

using ::testing::StartsWith;

using test::built;

// Each call fills its own sprite tables from the game, so no restore depends on an earlier one.
// The result is an expected value: callers assert on it before they look inside, and the corrupt
// cases read its error instead.
DataExpected<Scene> restored(const test::SyntheticGame& game, const SaveGame& save) {
    SpriteTables sprites;
    test::share_table(game, sprites);
    return restore_scene(game.data, sprites, save);
}

// The record through a file, packed or plain, and back.
SaveGame through_file(const SaveGame& save, bool pack) {
    // Nothing here creates the `saves` directory, so the write is relied on to make the missing
    // parent.
    test::TempDir dir;
    auto path = dir.path() / "saves" / "game.json";
    auto written = write_save_file(save, path, pack);
    // Google Test's ASSERT macros need a function returning void, so a failure here is thrown; the
    // framework reports the exception as a failure of the running test.
    if (!written) throw std::runtime_error(written.error().text());
    // The read is not told whether the file was packed, so it has to find that out from the file
    // itself.
    auto read = read_save_file(path);
    if (!read) throw std::runtime_error(read.error().text());
    return std::move(*read);
}

// The pointer goes into scene.objects and is good only until that list changes. It is null when
// the scene has no ship.
Object* first_ship(Scene& scene) {
    for (Object& object : scene.objects)
        if (object.ship) return &object;
    return nullptr;
}

TEST(Snapshot, CopiesTheSceneWithoutChangingIt) {
    test::SyntheticGame game;
    Scene scene = built(game, "two_sides");
    // The charms go in as 9 and then 3, and the record is expected to start with 3, so the written
    // list follows the ids and not the order of insertion.
    scene.combat.charmed[ObjectId{9}] = Charm{};
    scene.combat.charmed[ObjectId{3}] = Charm{};
    scene.combat.lightning = {{1.0F, 2.0F, 3.0F}, {4.0F, 5.0F, 6.0F}};
    // One caster for two bolts: the snapshot has to fill the list up to the number of bolts,
    // giving side (1, 0) and then an empty entry. A record whose two lists differ in length is
    // refused on restore, as the \"bolts\" case below shows.
    scene.combat.lightning_by = {Side{1, 0}};
    SaveGame first = snapshot_scene(scene);
    // The second snapshot equals the first only if taking the first left the scene as it was.
    EXPECT_EQ(first, snapshot_scene(scene));
    EXPECT_EQ(first.version, 1U);
    EXPECT_EQ(first.mission, "two_sides");
    EXPECT_FALSE(first.game_id);
    // These parts are optional in the record; a snapshot fills them in, and only a record from
    // elsewhere may lack them.
    ASSERT_TRUE(first.towns && first.computers && first.permits && first.gull_rng);
    EXPECT_EQ(first.human, (Side{1, 0}));
    EXPECT_EQ(first.objects.size(), scene.objects.size());
    EXPECT_EQ(first.sight, scene.map.sight);
    ASSERT_EQ(first.battle.charmed.size(), 2U);
    EXPECT_EQ(first.battle.charmed[0].first, ObjectId{3U});
    EXPECT_EQ(first.battle.lightning_by,
              (std::vector<std::optional<Side>>{Side{1, 0}, std::nullopt}));
    EXPECT_TRUE(first.battle.sea_monsters.empty());
    EXPECT_TRUE(first.battle.wizards.empty());
    EXPECT_EQ(first.amber, scene.sides.amber);
    // The human side's own purse must not appear among the purses.
    for (const auto& [side, purse] : first.purses)
        EXPECT_NE(side, scene.human_side());
}

// snapshot, file, restore, snapshot: the same record, on every shipped
// mission, and on a record with every table filled once the restore has
// dropped what the mission cannot hold.
TEST(RestoreScene, RoundTripsEveryShippedMission) {
    test::SyntheticGame game;
    for (const char* name : {"two_sides", "miss004", "empty_sea", "large"}) {
        // Both file forms go through the same checks, so a value lost in just one of them shows up
        // under its own trace.
        for (bool pack : {false, true}) {
            SCOPED_TRACE(testing::Message() << name << (pack ? " packed" : " plain"));
            Scene scene = built(game, name);
            SaveGame save = snapshot_scene(scene);
            auto back = restored(game, through_file(save, pack));
            ASSERT_TRUE(back) << back.error().display();
            // Comparing two snapshots covers what the record holds. The checks below look at the
            // scenes themselves, because something snapshot_scene does not write would be missing
            // from both records and pass unnoticed.
            EXPECT_EQ(snapshot_scene(*back), save);
            // The loop below indexes both lists with one counter, so equal sizes are asserted and
            // not merely expected.
            ASSERT_EQ(back->objects.size(), scene.objects.size());
            for (std::size_t i = 0; i < scene.objects.size(); ++i) {
                EXPECT_EQ(back->objects[i].id, scene.objects[i].id);
                EXPECT_EQ(back->objects[i].kind.value.index(), scene.objects[i].kind.value.index());
                EXPECT_EQ(back->objects[i].frames.empty(), scene.objects[i].frames.empty());
            }
            // Terrain and the sea mask are compared directly on the two maps, which shows that the
            // rebuilt map matches cell for cell.
            EXPECT_EQ(back->map.terrain.words, scene.map.terrain.words);
            EXPECT_EQ(back->map.masks.sea, scene.map.masks.sea);
        }
    }
}

// The sample record has every table filled, but its numbers do not fit together. The test first
// bends them until the restore's checks accept them, then restores twice: once from memory to
// compare with the input, once through a file to show that the result no longer changes.
TEST(RestoreScene, RoundTripsAFullRecord) {
    test::SyntheticGame game;
    Scene scene = built(game, "two_sides");
    SaveGame full = test::full_save_game();
    full.mission = "two_sides";
    // The sample's own objects are replaced by those of the mission, since the restore drops a
    // saved object the mission does not have.
    full.objects = snapshot_scene(scene).objects;
    // Layer 0, cell (1, 2), with the bytes 5 and 3. The cell must lie inside the map of the
    // mission or the whole restore fails.
    full.dug = {{0, 1, 2, 5, 3}};
    // The sample's counters are only away from their defaults; these must
    // also point into their lists.
    for (Training& t : full.trainings)
        t.head = t.queue.size();
    // A step equal to the length of the path is the largest one accepted and stands for a path
    // walked to its end; one more is refused. The flyers and parties below follow the same rule.
    for (Walker& walker : full.walkers)
        walker.step = walker.path.size();
    for (Flyer& flyer : full.flyers)
        flyer.index = flyer.route.size();
    for (Party& party : full.battle.parties)
        party.entry = party.route.size();
    // A negative radius is refused, so only its sign is changed here.
    for (auto& [x, y, radius, time] : full.battle.sight_points)
        radius = std::abs(radius);
    // The set-up makes the map's own number of gulls.
    full.ambient->gulls.resize(scene.tick.gulls.size(), full.ambient->gulls.front());
    if (full.brain) {
        Brain& brain = *full.brain;
        // A brain is only ever of the game's own mission.
        brain.mission = full.mission;
        // The highest fleet number that names an existing fleet, or 0 with no fleets. Every fleet
        // reference of the brain is brought to it or below, because a number equal to the count is
        // already refused: with 2 fleets, 1 passes and 2 does not.
        std::uint64_t last = brain.fleets.empty() ? 0 : brain.fleets.size() - 1;
        for (Fleet& fleet : brain.fleets) {
            if (fleet.build) fleet.build->fleet = last;
            if (fleet.repair) fleet.repair->yard = last;
            if (fleet.treasure && fleet.treasure->manager) fleet.treasure->manager = last;
        }
        // These are only lowered where too high, so references that were already good keep their
        // different values.
        for (std::uint64_t& fleet : brain.side)
            fleet = std::min(fleet, last);
        for (auto& [fleet, code] : brain.requests)
            fleet = last;
        for (auto& [ship, code, fleet] : brain.building)
            fleet = last;
        if (brain.served) brain.served = last;
        // The keys of a map cannot be changed in place, so the table is built anew. Keys that fall
        // together leave one entry, the last in key order: with 2 fleets, the keys 1 and 4 both
        // become 1 and the land of 4 stays.
        std::map<std::uint64_t, LandFleet> lands;
        for (auto& [fleet, land] : brain.lands)
            lands[std::min(fleet, last)] = land;
        brain.lands = lands;
    }
    for (Computer& player : full.computers->players) {
        const std::size_t bases = player.bases.size();
        const std::size_t flotillas = player.flotillas.size();
        // Wraps an index into a list of the given size: 7 in a list of 3 becomes 1. For an empty
        // list it gives 0, the value that a player without bases and flotillas is allowed to hold.
        auto into = [](std::uint64_t& index, std::size_t size) {
            index = size == 0 ? 0 : index % size;
        };
        // An ask key carries a base and, optionally, a flotilla. Both index the lists of the same
        // player, so the sizes must be captured from the player the key belongs to.
        auto key_into = [&](computer::AskKey& key) {
            into(key.base, bases);
            if (key.flotilla) into(*key.flotilla, flotillas);
        };
        for (Flotilla& flotilla : player.flotillas) {
            // The stack is used as a ring, and sp must be a position inside it: with 10 places, 0
            // to 9 are good and 10 wraps to 0.
            flotilla.sp %= flotilla.stack.size();
            into(flotilla.base, bases);
        }
        for (SpellAsk& ask : player.asks)
            if (ask.flotilla) ask.flotilla = player.flotillas.size() - 1;
        // Looping over the addresses lets the four separate fields be changed by one statement.
        for (std::uint64_t* index :
             {&player.manager, &player.forts, &player.reserve, &player.commander})
            into(*index, flotillas);
        for (std::uint64_t& index : player.by_role)
            into(index, flotillas);
        for (ComputerBase& base : player.bases)
            if (base.ask) key_into(*base.ask);
        for (ComputerRequest& request : player.requests) {
            into(request.fleet, flotillas);
            into(request.base, bases);
            if (request.ask) key_into(*request.ask);
        }
        // A job is a variant, and the three kinds handled here carry indices. get_if gives null
        // for the other kinds, so at most one of the branches changes an entry.
        for (AgendaEntry& entry : player.land.queue) {
            if (auto* ask = std::get_if<computer::Job::Ask>(&entry.job.value)) key_into(ask->ask);
            if (auto* part = std::get_if<computer::Job::Part>(&entry.job.value)) {
                into(part->base, bases);
                if (part->fleet) into(*part->fleet, flotillas);
            }
            if (auto* cast = std::get_if<computer::Job::Cast>(&entry.job.value))
                if (cast->fleet) into(*cast->fleet, flotillas);
        }
        for (TownOrder& order : player.land.orders) {
            into(order.base, bases);
            if (order.fleet) into(*order.fleet, flotillas);
        }
    }
    // This first restore comes straight from memory, so a failure here lies in the restore and not
    // in the file format.
    auto first = restored(game, full);
    ASSERT_TRUE(first) << first.error().display();
    SaveGame once = snapshot_scene(*first);
    // The record comes back as it went in, but for what the restore remakes
    // from the scene's own objects and map, the lists always written empty,
    // and the sample's battle tables whose keys come out of order or twice
    // and its caster list of another length than its bolts.
    SaveGame kept = once;
    // The fields listed here are copied over from the input so that the comparison below passes
    // over them. Adding a line here takes that field out of the check, so a new one needs a reason
    // like those given above.
    kept.objects = full.objects;
    kept.sight = full.sight;
    kept.planks = full.planks;
    kept.battle.sea_monsters = full.battle.sea_monsters;
    kept.battle.wizards = full.battle.wizards;
    kept.battle.charmed = full.battle.charmed;
    kept.battle.sirens = full.battle.sirens;
    kept.battle.lightning_by = full.battle.lightning_by;
    kept.game_id = full.game_id;
    EXPECT_EQ(kept, full);
    // These parts are already covered by the whole comparison; checking them again separately
    // shows which one differs when it fails.
    EXPECT_EQ(once.ticks, full.ticks);
    EXPECT_EQ(once.brain, first->script.brain);
    EXPECT_EQ(once.computers, full.computers);
    EXPECT_EQ(once.towns, full.towns);
    // The second pass starts from a record the restore itself has settled. Nothing is excused this
    // time: the fields skipped above must also come back unchanged, now through a packed file.
    auto second = restored(game, through_file(once, true));
    ASSERT_TRUE(second) << second.error().display();
    EXPECT_EQ(snapshot_scene(*second), once);
}

// The restore builds the mission at Normal whatever it was played at; a
// saved brain keeps its own difficulty.
TEST(RestoreScene, BuildsAtNormalDifficultyAndKeepsTheSavedBrain) {
    test::SyntheticGame game;
    // The last argument is the difficulty: the scene is built at 2, so a restore that took over
    // the played difficulty would not give the level 1 expected below.
    Scene hard = built(game, "two_sides", 2);
    SaveGame save = snapshot_scene(hard);
    // Without saved computers the restore keeps the players its own set-up made, and their level
    // shows the difficulty the mission was built at.
    save.computers.reset();
    save.brain = Brain{};
    // The brain must name the mission of the record, or the restore refuses it.
    save.brain->mission = save.mission;
    save.brain->difficulty = 2;
    save.brain->layout = 1;
    auto back = restored(game, save);
    ASSERT_TRUE(back) << back.error().display();
    ASSERT_TRUE(back->computer.computers);
    EXPECT_EQ(back->computer.computers->level, 1U);
    ASSERT_TRUE(back->script.brain);
    EXPECT_EQ(back->script.brain->difficulty, 2U);
    // The scripts index their triples with it: a larger one is held to Hard.
    save.brain->difficulty = 7;
    // A difficulty of 7 is not an error: the restore succeeds and the brain comes back with 2.
    back = restored(game, save);
    ASSERT_TRUE(back) << back.error().display();
    EXPECT_EQ(back->script.brain->difficulty, 2U);
}

TEST(RestoreScene, MissionMissingFromTheGameData) {
    test::SyntheticGame game;
    // The record is sound but for its mission name, so the failure can only come from looking the
    // mission up.
    SaveGame save = snapshot_scene(built(game, "two_sides"));
    save.mission = "miss099";
    auto back = restored(game, save);
    ASSERT_FALSE(back);
    EXPECT_THAT(back.error().display(), StartsWith("mission miss099 not found in "));
}

TEST(RestoreScene, FieldsAbsentOrEmptyKeepTheSetUp) {
    test::SyntheticGame game;
    Scene scene = built(game, "two_sides");
    SaveGame save = snapshot_scene(scene);
    save.towns.reset();
    save.permits.reset();
    save.gull_rng.reset();
    save.start_sites.clear();
    // Three cells cannot cover the map. A sight list of the wrong length is passed over as a
    // whole, with no error and without taking the three cells.
    save.sight.assign(3, 2);
    // Side (2, 0) is listed twice with different purses; the later one, 30 and 40, is the one that
    // must remain.
    save.purses = {{{2, 0}, {1, 2}}, {{2, 0}, {30, 40}}};
    scene.economy.towns.of[ObjectId{1}] = ObjectId{2};
    auto back = restored(game, save);
    ASSERT_TRUE(back) << back.error().display();
    // For the towns, an absent field gives the default value, whereas the permits and the gull
    // generator below keep what the set-up gave them.
    EXPECT_EQ(back->economy.towns, Towns{});
    EXPECT_EQ(back->mission.permits, scene.mission.permits);
    EXPECT_EQ(back->tick.gull_rng.value, scene.tick.gull_rng.value);
    EXPECT_EQ(back->script.start_sites, scene.script.start_sites);
    EXPECT_EQ(back->map.sight, scene.map.sight);
    EXPECT_EQ(back->sides.purses.at({2, 0}), (Purse{30, 40}));
    // Two entries for one side leave one purse, and the set-up adds none of its own beside it.
    EXPECT_EQ(back->sides.purses.size(), 1U);
}

// Ambient values a phase would loop on without end or index past its pen
// with are left as the set-up made them; the rest is taken.
TEST(RestoreScene, AmbientStateKeepsTheSetUpsWhereItCouldNotRun) {
    test::SyntheticGame game;
    const Scene scene = built(game, "two_sides");
    ASSERT_FALSE(scene.tick.gulls.empty());
    const float huge = 1e30F;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each row spoils one value. The three flags tell which of the independent parts, gulls,
    // flocks and sheep clock, must still come from the record; a bad value in one part must not
    // cost the others.
    struct Row {
        const char* name;
        std::function<void(SavedAmbient&)> change;
        bool gulls_kept;
        bool flock_kept;
        bool clocks_kept;
    };
    const Row rows[] = {
        {"as saved", [](SavedAmbient&) {}, true, true, true},
        {"gull flight time past a step", [&](SavedAmbient& a) { a.gulls[0].flight_time = huge; },
         false, true, true},
        {"gull wait not a number", [&](SavedAmbient& a) { a.gulls[0].wait = nan; }, false, true,
         true},
        {"gull heading 8", [](SavedAmbient& a) { a.gulls[0].heading = 8; }, false, true, true},
        {"one gull more", [](SavedAmbient& a) { a.gulls.push_back(a.gulls[0]); }, false, true,
         true},
        {"sheep off the pen", [](SavedAmbient& a) { a.flocks.begin()->second.sheep[0].col = 4; },
         true, false, true},
        {"seventeen sheep", [](SavedAmbient& a) { a.flocks.begin()->second.sheep.resize(17); },
         true, false, true},
        {"sheep clock of a whole step", [](SavedAmbient& a) { a.sheep_accumulator = 0.04F; }, true,
         true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SaveGame save = snapshot_scene(scene);
        SavedAmbient& ambient = *save.ambient;
        // All gulls get the same plausible flight first, which differs from the set-up's state and
        // is accepted as it stands. A row that loses its gulls has therefore lost them through its
        // own change.
        for (Gull& gull : ambient.gulls) {
            gull.flying = true;
            gull.heading = 3;
            gull.flight_time = 0.05F;
        }
        // A sheep at (1, 1) heading for (2, 1), both inside the pen. The row that moves it to
        // column 4 puts it outside.
        FlockSheep sheep{.col = 1, .row = 1, .target_col = 2, .target_row = 1, .heading = 2};
        ambient.flocks = {{ObjectId{7}, Flock{.sheep = {sheep}, .pen = {}}}};
        // Half of a step of 0.04. A clock holding a whole step or more is not taken over.
        ambient.sheep_accumulator = 0.02F;
        ambient.sheep_steps = 9;
        row.change(ambient);
        auto back = restored(game, save);
        ASSERT_TRUE(back) << back.error().display();
        // One bad gull costs the whole saved list, not just that gull.
        EXPECT_EQ(back->tick.gulls == ambient.gulls, row.gulls_kept);
        if (!row.gulls_kept) {
            // A NaN is unequal even to itself, so the check above would pass for that row even if
            // the gull had been taken. Comparing with the set-up's gulls shows that it was not.
            EXPECT_EQ(back->tick.gulls, scene.tick.gulls);
        }
        EXPECT_EQ(back->tick.flocks.contains(ObjectId{7}), row.flock_kept);
        // A refused clock starts again at 0, while the step count is taken in every row.
        EXPECT_EQ(back->tick.sheep_accumulator, row.clocks_kept ? 0.02F : 0.0F);
        EXPECT_EQ(back->tick.sheep_steps, 9U);
    }
}

TEST(RestoreScene, SightTakesTheSavedCells) {
    test::SyntheticGame game;
    Scene scene = built(game, "empty_sea");
    scene.map.fog = true;
    SaveGame save = snapshot_scene(scene);
    // All cells are marked as seen before, except the first, which gets 3. The list keeps its
    // length, since one of another length would be ignored.
    save.sight.assign(save.sight.size(), 1);
    save.sight[0] = 3;
    auto back = restored(game, save);
    ASSERT_TRUE(back);
    // Nothing sees in this sea, so what was seen (3 counts as seen now) is
    // seen before.
    EXPECT_EQ(back->map.sight, std::vector<std::uint8_t>(save.sight.size(), 1));
    // Shows that the saved cells were really used, as the set-up's own sight is different.
    EXPECT_NE(back->map.sight, scene.map.sight);
}

// make turns a plain ship of class 5 into the case to be tested; caps is the full mask expected
// from computed_caps.
struct CapsCase {
    const char* name;
    std::function<void(Ship&)> make;
    std::uint32_t caps;
};

TEST(RestoreScene, ShipsWithoutCapsGetThemComputed) {
    // The yard and the sale decide the mask alone, giving 0x2000 and 0. Otherwise the class
    // decides: 0 and 1 lack the bit 0x800, 2 and 11 lack 0x100, and 12 has every bit. Classes 2
    // and 11 stand next to a class with another mask, so an off-by-one in the range shows.
    const std::vector<CapsCase> cases{
        {"at the yard", [](Ship& s) { s.build = Build{}; }, 0x2000U},
        {"being sold", [](Ship& s) { s.task = Task{Task::Sell{}}; }, 0U},
        {"a boat", [](Ship& s) { s.kind = 0; }, 0xFFFFF7FFU},
        {"a merchant", [](Ship& s) { s.kind = 1; }, 0xFFFFF7FFU},
        {"class 2", [](Ship& s) { s.kind = 2; }, 0xFFFFFEFFU},
        {"class 11", [](Ship& s) { s.kind = 11; }, 0xFFFFFEFFU},
        {"class 12", [](Ship& s) { s.kind = 12; }, 0xFFFFFFFFU},
    };
    for (const CapsCase& c : cases) {
        SCOPED_TRACE(c.name);
        Ship ship{};
        ship.kind = 5;
        c.make(ship);
        EXPECT_EQ(computed_caps(ship), c.caps);
    }
    test::SyntheticGame game;
    Scene scene = built(game, "two_sides");
    SaveGame save = snapshot_scene(scene);
    SavedObject* saved = nullptr;
    SavedObject* kept = nullptr;
    for (SavedObject& object : save.objects)
        if (object.ship) (saved == nullptr ? saved : kept) = &object;
    ASSERT_TRUE(saved != nullptr && kept != nullptr);
    // A mask with all bits set means that no caps were stored and has the restore compute them.
    // Any other value, such as 0x1234, is taken as it is.
    saved->ship->caps = 0xFFFFFFFFU;
    kept->ship->caps = 0x1234U;
    auto back = restored(game, save);
    ASSERT_TRUE(back);
    const Object* ship = object_by_id(back->objects, saved->id);
    ASSERT_TRUE(ship && ship->ship);
    EXPECT_EQ(ship->ship->caps, computed_caps(*saved->ship));
    // Without this the check above could pass with nothing computed, if the ship were of a class
    // whose computed mask has every bit set.
    EXPECT_NE(ship->ship->caps, 0xFFFFFFFFU);
    EXPECT_EQ(object_by_id(back->objects, kept->id)->ship->caps, 0x1234U);
}

// An old construction measures its progress in time, elapsed of total; the conversion turns this
// into a frame of the site's own animation. With 12 frames, 5 of 10 gives frame 6.
TEST(RestoreScene, OldConstructionsCountFrames) {
    Object site{};
    site.id = ObjectId{7};
    site.frames.resize(12);
    auto old = [](float elapsed) {
        Construction c{};
        c.site = ObjectId{7};
        c.elapsed = elapsed;
        c.total = 10.0F;
        return c;
    };
    // Its site, 8, is not among the objects passed in, so there is no frame count to convert with
    // and the entry must stay untouched.
    Construction elsewhere = old(5.0F);
    elsewhere.site = ObjectId{8};
    Construction started = old(5.0F);
    // An entry already marked as started is in the new form. Converting it again would lose its
    // progress, so it too must come back unchanged.
    started.started = true;
    std::vector<Construction> list{old(5.0F), old(0.0F), elsewhere, started, old(50.0F)};
    convert_constructions(list, {site});
    EXPECT_EQ(list[0].frame, 6U);
    EXPECT_EQ(list[0].frames, 12U);
    EXPECT_TRUE(list[0].started);
    // The total is cleared once the time has become frames.
    EXPECT_EQ(list[0].total, 0.0F);
    EXPECT_EQ(list[1].frame, 0U);
    EXPECT_EQ(list[1].frames, 12U);
    // Nothing has elapsed, so the entry gets its frame count but does not count as started.
    EXPECT_FALSE(list[1].started);
    EXPECT_EQ(list[2], elsewhere);
    EXPECT_EQ(list[3], started);
    // 50 of 10 would be frame 60; the result is held to the 12 frames there are.
    EXPECT_EQ(list[4].frame, 12U);
}

// An old training holds one kind and a count; the new form lists each piece. Kind 3 queued twice
// becomes the queue 3, 3, and the head goes back to 0 because it belonged to no list.
TEST(RestoreScene, OldTrainingsQueueTheirKind) {
    Training fresh{};
    fresh.kind = 3;
    fresh.queued = 2;
    fresh.head = 1;
    Training queued = fresh;
    // An entry that already has a queue keeps both the queue and its head, even though the old
    // fields are still set.
    queued.queue = {1};
    std::vector<Training> list{fresh, queued};
    convert_trainings(list);
    EXPECT_EQ(list[0].queue, (std::vector<std::uint8_t>{3, 3}));
    EXPECT_EQ(list[0].head, 0U);
    EXPECT_EQ(list[1].queue, (std::vector<std::uint8_t>{1}));
    EXPECT_EQ(list[1].head, 1U);
    // The old fields are cleared in both cases, so a converted entry has just one description of
    // its queue.
    for (const Training& t : list) {
        EXPECT_FALSE(t.kind);
        EXPECT_FALSE(t.queued);
    }
}

TEST(RestoreScene, ObjectsTakeTheirSavedState) {
    test::SyntheticGame game;
    Scene scene = built(game, "two_sides");
    SaveGame save = snapshot_scene(scene);
    // A copy of a real object under an id the mission does not have. It must be dropped quietly
    // and not fail the restore.
    SavedObject gone = save.objects.front();
    gone.id = ObjectId{900};
    gone.class_id = 703;
    gone.fields[0] = 703;
    save.objects.push_back(gone);
    save.objects.front().label = "moved";
    save.objects.front().x += 64.0F;
    // Every object that was awake gets a sleep time, to show below that the record cannot put to
    // sleep an object which the set-up made without one.
    for (SavedObject& object : save.objects)
        if (!object.asleep) object.asleep = 5.0F;
    auto back = restored(game, save);
    ASSERT_TRUE(back) << back.error().display();
    EXPECT_EQ(object_by_id(back->objects, ObjectId{900}), nullptr);
    const Object* first = object_by_id(back->objects, save.objects.front().id);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->label, "moved");
    EXPECT_EQ(first->x, save.objects.front().x);
    for (const Object& object : back->objects) {
        // The original scene serves as the picture of a fresh set-up. Finding each id in it also
        // shows that the restore added no objects.
        const Object* fresh = object_by_id(scene.objects, object.id);
        ASSERT_NE(fresh, nullptr);
        EXPECT_EQ(object.asleep.has_value(), fresh->asleep.has_value());
    }
}

TEST(RestoreScene, PlanksFiresAndRuins) {
    test::SyntheticGame game;
    Scene scene = built(game, "two_sides");
    SaveGame save = snapshot_scene(scene);
    ObjectId ship = first_ship(scene)->id;
    ObjectId target = no_object;
    for (const Object& object : scene.objects)
        if (kind_index(object) == 1) target = object.id;
    ASSERT_NE(target, no_object);
    // The first two planks belong to the same ship, and the later one, with 20, replaces the
    // earlier. The third leads to object 5000, which does not exist, and is dropped.
    save.planks = {{ship, PlankActivity::Amber, target, 10.0F},
                   {ship, PlankActivity::Amber, target, 20.0F},
                   {target, PlankActivity::Amber, ObjectId{5000}, 1.0F}};
    save.fires = {{ship, 1, 4, 30}, {ship, 2, 9, 31}};
    auto back = restored(game, save);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->combat.planks,
              (std::vector<Plank>{{ship, PlankActivity::Amber, target, 20.0F}}));
    // The second fire of a burning ship only refreshes the first: its size
    // stays, the counters are the last saved.
    EXPECT_EQ(back->combat.fires, (std::vector<ShipFire>{{ship, 1, 9, 31}}));

    // A building with neither combat part nor owner is a ruin.
    for (SavedObject& object : save.objects)
        if (object.id == target) {
            // Both parts have to go: it is the lack of combat and owner together that makes the
            // building a ruin.
            object.combat.reset();
            object.owner.reset();
        }
    auto ruined = restored(game, save);
    ASSERT_TRUE(ruined);
    const Object* ruin = object_by_id(ruined->objects, target);
    ASSERT_NE(ruin, nullptr);
    // The ruin is shown by a fixed frame and still has its frames loaded, so it can be drawn.
    EXPECT_EQ(ruin->fixed_frame, 1.0F);
    EXPECT_FALSE(ruin->frames.empty());
}

TEST(RestoreScene, DugCellsChangeTheMap) {
    test::SyntheticGame game;
    Scene scene = built(game, "empty_sea");
    SaveGame save = snapshot_scene(scene);
    // Land dug into the sea at (3, 4).
    save.dug = {{0, 3, 4, 0x01, 0x03}};
    auto back = restored(game, save);
    ASSERT_TRUE(back) << back.error().display();
    EXPECT_EQ(back->map.dug, (std::vector<DugCell>{{0, 3, 4, 0x01, 0x03}}));
    // The map is stored row by row, so cell (3, 4) lies at 3 plus 4 widths. The width is widened
    // first so that the product is worked out as a size.
    std::size_t i = 3 + 4 * std::size_t{back->width()};
    // The last two numbers of a dug cell are the low and the high byte of the map cell: 0x01 and
    // 0x03 make 0x0301.
    EXPECT_EQ(back->map.map_grid.cells[i], 0x0301);
    EXPECT_NE(back->map.terrain.words[i], scene.map.terrain.words[i]);
    // The neighbour to the right must keep its terrain, so the change is confined to the one cell.
    EXPECT_EQ(back->map.terrain.words[i + 1], scene.map.terrain.words[i + 1]);
    // The dug cell is also written again, so a game saved a second time does not lose it.
    EXPECT_EQ(snapshot_scene(*back).dug, save.dug);
}

// message is only the start of the expected error, so a case can leave out the parts that depend
// on the map or the mission.
struct CorruptCase {
    const char* name;
    std::function<void(SaveGame&)> spoil;
    const char* message;
};

TEST(RestoreScene, CorruptSavesFailWithTheirField) {
    test::SyntheticGame game;
    Scene running = built(game, "two_sides");
    // Each case spoils its own copy of this record. As it is otherwise sound, the error must come
    // from the one change.
    const SaveGame good = snapshot_scene(running);
    const std::vector<CorruptCase> cases{
        {"dug x", [](SaveGame& s) { s.dug = {{0, 999, 0, 1, 1}}; },
         "cannot load `dug`: cell (999, 0) of layer 0 lies outside the map of"},
        {"dug y", [](SaveGame& s) { s.dug = {{0, 0, 4000000000U, 1, 1}}; },
         "cannot load `dug`: cell (0, 4000000000) of layer 0"},
        {"dug layer", [](SaveGame& s) { s.dug = {{42, 43, 44, 45, 46}}; },
         "cannot load `dug`: cell (43, 44) of layer 42"},
        {"one id twice", [](SaveGame& s) { s.objects.push_back(s.objects.front()); },
         "cannot load `objects`: id"},
        {"bolts", [](SaveGame& s) { s.battle.lightning_by = {std::nullopt}; },
         "cannot load `battle.lightning_by`: 1 casters for 0 bolts"},
        {"sight point", [](SaveGame& s) { s.battle.sight_points = {{1, 2, -3, 1.0F}}; },
         "cannot load `battle.sight_points`: the point at (1, 2) has radius -3"},
        {"flyer",
         [](SaveGame& s) {
             Flyer flyer{};
             flyer.id = ObjectId{4};
             flyer.index = 2;
             s.flyers = {flyer};
         },
         "cannot load `flyers`: flyer 4 flies to point 2 of a route of 0"},
        {"walker",
         [](SaveGame& s) {
             Walker walker{};
             walker.step = 1;
             s.walkers = {walker};
         },
         "cannot load `walkers`: a walker is at step 1 of a path of 0"},
        {"party",
         [](SaveGame& s) {
             Party party{};
             party.entry = 7;
             s.battle.parties = {party};
         },
         "cannot load `battle.parties`: a party is at step 7 of a route of 0"},
        {"huge old queue",
         [](SaveGame& s) {
             // An old training in kind and count form. The count has to be checked before the
             // queue is written out, as it would otherwise grow to four thousand million entries.
             Training t{};
             t.kind = 1;
             t.queued = 4000000000U;
             s.trainings = {t};
         },
         "cannot load `trainings`: a queue of 4000000000 pieces"},
        {"finished beyond the queue",
         [](SaveGame& s) {
             // A head of 2 would mean that the whole queue is finished and is accepted; 3 is the
             // first value refused.
             Training t{};
             t.queue = {1, 2};
             t.head = 3;
             s.trainings = {t};
         },
         "cannot load `trainings`: 3 pieces finished of a queue of 2"},
        {"brain fleet",
         [](SaveGame& s) {
             s.brain = Brain{};
             s.brain->mission = s.mission;
             s.brain->layout = 1;
             s.brain->requests = {{5, 1}};
         },
         "cannot load `brain`: a request names fleet 5 of 0"},
        {"brain of another mission",
         [](SaveGame& s) {
             s.brain = Brain{};
             s.brain->mission = "miss004";
             s.brain->layout = 1;
         },
         "cannot load `brain`: the brain is of mission \"miss004\", the game of \"two_sides\""},
        {"brain home ask",
         [](SaveGame& s) {
             s.brain = Brain{};
             s.brain->mission = s.mission;
             s.brain->layout = 1;
             // With two fleets the first home ask, 1, is good and the second, 2, is the first
             // number past the end, which is the one the error names.
             s.brain->fleets.resize(2);
             s.brain->side = {1, 2};
         },
         "cannot load `brain`: a home ask names fleet 2 of 2"},
        {"brain treasure manager",
         [](SaveGame& s) {
             s.brain = Brain{};
             s.brain->mission = s.mission;
             s.brain->layout = 1;
             s.brain->fleets.resize(1);
             s.brain->fleets[0].treasure = TreasureBlock{};
             s.brain->fleets[0].treasure->manager = 1;
         },
         "cannot load `brain`: a treasure hunt names fleet 1 of 1"},
        {"flotilla ring",
         [](SaveGame& s) {
             // The error gives 10 places for the stack, so 10 is the first position outside the
             // ring.
             Computer player{};
             player.flotillas.resize(1);
             player.flotillas[0].sp = 10;
             s.computers->players = {player};
         },
         "cannot load `computers.players[0].flotillas[0].sp`: a flotilla's newest task state is "
         "10 of 10"},
        {"spell for a flotilla",
         [](SaveGame& s) {
             Computer player{};
             SpellAsk ask{};
             ask.flotilla = 2;
             player.asks = {ask};
             s.computers->players = {player};
         },
         "cannot load `computers.players[0].asks[0].flotilla`: a spell asks for flotilla 2 of 0"},
        // The two islands' map is 32 by 12.
        {"guard zone of negative width",
         [](SaveGame& s) {
             // A zone must have a sensible size as well as lie on the map; here the corner is fine
             // and only the width is wrong.
             HumanGuard guard{};
             guard.block = GuardBlock{};
             guard.block->rect = CellRect::from_size(0, 0, -1, 3);
             s.human_guards = {guard};
         },
         "cannot load `human_guards[0].block.rect`: (0, 0, -1, 3) is no guard zone of a map 32 "
         "by 12"},
        {"flotilla guard zone far past the map",
         [](SaveGame& s) {
             Computer player{};
             player.bases.resize(1);
             player.flotillas.resize(1);
             player.flotillas[0].guard = GuardBlock{};
             player.flotillas[0].guard->rect2 = CellRect::from_size(2147483000, 0, 4, 4);
             s.computers->players = {player};
         },
         "cannot load `computers.players[0].flotillas[0].guard.rect2`: (2147483000, 0, 4, 4)"},
    };
    // Each index of a computer player's record must point into its list.
    const auto two = [] {
        // With two bases and two flotillas, 0 and 1 are good indices and 2 is the smallest bad
        // one, which most of the rows use. The zeros of a new player are therefore valid, and each
        // row fails for its own change alone.
        Computer player{};
        player.bases.resize(2);
        player.flotillas.resize(2);
        return player;
    };
    const std::vector<std::pair<std::function<void(Computer&)>, std::string>> indices{
        {[](Computer& c) { c.manager = 2; }, "manager`: names flotilla 2 of 2"},
        {[](Computer& c) { c.forts = 5; }, "forts`: names flotilla 5 of 2"},
        {[](Computer& c) { c.reserve = 2; }, "reserve`: names flotilla 2 of 2"},
        {[](Computer& c) { c.commander = ~std::uint64_t{0}; }, "commander`: names flotilla"},
        {[](Computer& c) { c.by_role[11] = 3; }, "by_role[11]`: names flotilla 3 of 2"},
        {[](Computer& c) { c.flotillas[1].base = 2; }, "flotillas[1].base`: names base 2 of 2"},
        {[](Computer& c) { c.flotillas[0].role = 12; }, "flotillas[0].role`: role 12"},
        {[](Computer& c) { c.bases.clear(); }, "bases`: 2 flotillas without a base"},
        {[](Computer& c) { c.bases.resize(10); }, "bases`: 10 bases, more than 9"},
        {[](Computer& c) {
             // The new request has a base of 0, which is valid here, so only its fleet can be
             // refused.
             c.requests.resize(1);
             c.requests[0].fleet = 2;
         },
         "requests[0].fleet`: names flotilla 2 of 2"},
        {[](Computer& c) {
             c.requests.resize(1);
             c.requests[0].base = 7;
         },
         "requests[0].base`: names base 7 of 2"},
        {[](Computer& c) { c.helps = {{0, 1}, {1, 4}}; }, "helps[1]`: names flotilla 4 of 2"},
        {[](Computer& c) { c.bases[1].ask = computer::AskKey{1, 0, 0, 9}; },
         "bases[1].ask.flotilla`: names flotilla 9 of 2"},
        {[](Computer& c) {
             computer::Job::Ask ask;
             ask.ask.base = 3;
             c.land.queue = {AgendaEntry{0, computer::Job{ask}}};
         },
         "land.queue[0].ask.base`: names base 3 of 2"},
        {[](Computer& c) {
             computer::Job::Part part;
             part.fleet = 2;
             c.land.queue = {AgendaEntry{0, computer::Job{part}}};
         },
         "land.queue[0].fleet`: names flotilla 2 of 2"},
        {[](Computer& c) {
             computer::Job::Cast cast;
             cast.fleet = 6;
             // The empty second entry shows that the error counts from the front and names the
             // entry at fault, queue[0].
             c.land.queue = {AgendaEntry{0, computer::Job{cast}}, AgendaEntry{}};
         },
         "land.queue[0].fleet`: names flotilla 6 of 2"},
        {[](Computer& c) {
             c.land.orders.resize(1);
             c.land.orders[0].base = 2;
         },
         "land.orders[0].base`: names base 2 of 2"},
    };
    for (const auto& [spoil, message] : indices) {
        SCOPED_TRACE(message);
        SaveGame save = good;
        Computer player = two();
        spoil(player);
        // The spoiled player comes second, after an empty one that passes, so the error must carry
        // the right player number: players[1].
        save.computers->players = {Computer{}, player};
        auto back = restored(game, save);
        ASSERT_FALSE(back);
        EXPECT_THAT(back.error().display(),
                    StartsWith("cannot load `computers.players[1]." + message));
    }
    {
        // A player made before its flotillas and bases holds zeros.
        SaveGame save = good;
        // With empty lists even index 0 points at nothing, yet such a player must load. A check
        // that simply asked for an index below the size would refuse it.
        save.computers->players = {Computer{}};
        EXPECT_TRUE(restored(game, save));
    }
    for (const CorruptCase& c : cases) {
        SCOPED_TRACE(c.name);
        SaveGame save = good;
        c.spoil(save);
        auto back = restored(game, save);
        ASSERT_FALSE(back);
        EXPECT_THAT(back.error().display(), StartsWith(c.message));
    }
    // The scene the record came from is still the same after all the restores, so none of them
    // reached back into it.
    EXPECT_EQ(snapshot_scene(running), good);
}

} // namespace
} // namespace saltmarch
