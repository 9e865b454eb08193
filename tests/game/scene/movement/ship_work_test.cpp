// Treasure hunts, heroes' houses, ship spells, hunting, fishing and the
// delivery of what ships bring, each on a small drawn scene.

#include "game/scene/arms.hpp"
#include "game/scene/movement/delivery.hpp"
#include "game/scene/movement/fishing.hpp"
#include "game/scene/movement/hero_house.hpp"
#include "game/scene/movement/hunting.hpp"
#include "game/scene/movement/ship_cast.hpp"
#include "game/scene/movement/treasure_hunt.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/purse.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/rng.hpp"
#include "tests/game/scene/movement/ship_work_scene.hpp"

#include <gtest/gtest.h>

namespace saltmarch {
namespace {

using test::mid;

// Calls the ship work functions one at a time on a ten by seven map with a small island, mostly
// without the full scene tick, so a failure points at one function. Tests add objects by hand in a
// known order, because many of the called functions take an index into scene.objects while orders
// take ids. Hunters and Port are fixtures for gathering and for unloading. Where chance plays a
// part, the test repeats the expected draws on copies of the generators and compares the states,
// so an extra or missing draw fails even if the outcome looks right.
const std::vector<std::string> island_rows = {
    "~~~~~~~~~~", "~~~~~~~~~~", "~~~~....~~", "~~~~=...~~",
    "~~~~....~~", "~~~~~~~~~~", "~~~~~~~~~~",
};

// Makes the side the human player. The default matches the default owner in add_ship_at, so such a
// ship's gains show up in scene.sides and its sounds can be read from the tick; tests that check
// either call this first.
void make_human(Scene& scene, Side side = {1, 0}) {
    scene.sides.human.state = 0;
    scene.sides.human.nation = side.nation;
    scene.sides.human.player = side.player;
}

// Returns the index, not the id. Braced treasures in these tests give the kind first, then a
// detail such as the spell number, then an amount: {1, 0, 50} is worth 50 amber.
std::size_t add_treasure(Scene& scene, ObjectId id, Cell cell, Treasure t) {
    const std::size_t i = test::place(scene, id, 700, ObjectKind{ObjectKind::Treasure{}, 700},
                                      mid(cell.x), mid(cell.y));
    scene.objects[i].treasure = t;
    return i;
}

// The hero's number sits in word 22, so the record needs at least 23 words for that index to
// exist. The other words stay 0.
std::size_t add_house(Scene& scene, ObjectId id, Cell cell, std::uint32_t hero) {
    const std::size_t i = test::place(scene, id, 73, ObjectKind{ObjectKind::HeroHouse{}, 73},
                                      mid(cell.x), mid(cell.y));
    scene.objects[i].record.fields.assign(23, 0);
    scene.objects[i].record.fields[22] = hero;
    return i;
}

std::vector<std::string> sound_names(const Scene& scene) {
    std::vector<std::string> names;
    for (const SoundEvent& e : scene.tick.sound_events)
        names.push_back(e.name);
    return names;
}

// ---- Treasure hunts ----

TEST(OrderTake, RefusesWhatItCannotTake) {
    // The four objects get indexes 0 to 3 in the order added, so objects[1] below is the warship
    // with id 2, while objects[0] is a ship of kind 0 that may not carry heroes.
    Scene scene = test::text_scene(island_rows);
    test::add_ship_at(scene, ObjectId{1}, 0, {1, 1});
    test::add_ship_at(scene, ObjectId{2}, 2, {1, 5});
    add_house(scene, ObjectId{3}, {6, 3}, 2);
    test::place(scene, ObjectId{4}, 400, ObjectKind{ObjectKind::Amber{}, 400}, mid(2), mid(2));
    EXPECT_EQ(order_take(scene, ObjectId{99}, ObjectId{3}), "No such ship");
    EXPECT_EQ(order_take(scene, ObjectId{1}, ObjectId{99}), "Choose a treasure or a hero's house");
    // Id 4 exists but is amber, so this separates an object that is no ship from an id that is not
    // found at all.
    EXPECT_EQ(order_take(scene, ObjectId{4}, ObjectId{3}), "Not a ship");
    EXPECT_EQ(order_take(scene, ObjectId{1}, ObjectId{4}), "Choose a treasure or a hero's house");
    EXPECT_EQ(order_take(scene, ObjectId{1}, ObjectId{3}),
              "Only warships with room for heroes can take them");
    scene.objects[1].ship->heroes = {4};
    // Room for a second hero: past the room check (the house's landing
    // cell is not known yet, so the way there is not).
    EXPECT_EQ(order_take(scene, ObjectId{2}, ObjectId{3}), "The ship cannot sail there");
    // Two heroes fill the ship, and the refusal becomes the same as for a ship that is no warship.
    scene.objects[1].ship->heroes = {4, 5};
    EXPECT_EQ(order_take(scene, ObjectId{2}, ObjectId{3}),
              "Only warships with room for heroes can take them");
    // A refused order must leave the ship as it was, without a half-made task.
    EXPECT_FALSE(scene.objects[1].ship->task);
}

// Orders the same ship twice. A treasure on water fills only the cell to sail onto; one on land
// fills the landing pair and the site and leaves that cell empty.
TEST(OrderTake, SailsOntoATreasureAtSeaAndLandsForOneAshore) {
    Scene scene = test::text_scene(island_rows);
    test::add_ship_at(scene, ObjectId{1}, 2, {1, 3});
    add_treasure(scene, ObjectId{2}, {2, 5}, {20, 0, 0});
    add_treasure(scene, ObjectId{3}, {6, 3}, {20, 0, 0});
    ASSERT_EQ(order_take(scene, ObjectId{1}, ObjectId{2}), std::nullopt);
    const auto sea = std::get<Task::Take>(scene.objects[0].ship->task->value);
    EXPECT_EQ(sea.at, (Cell{2, 5}));
    EXPECT_FALSE(sea.land);
    EXPECT_FALSE(sea.hero);
    // Set to a nonzero value so that the check further down can tell that a new order starts the
    // wait again from 0.
    scene.objects[0].ship->waited = 5.0F;
    ASSERT_EQ(order_take(scene, ObjectId{1}, ObjectId{3}), std::nullopt);
    const auto ashore = std::get<Task::Take>(scene.objects[0].ship->task->value);
    EXPECT_FALSE(ashore.at);
    ASSERT_TRUE(ashore.land);
    EXPECT_EQ(ashore.site, (Cell{6, 3}));
    // West of the treasure and north of it both key 25 (water 5 + 4 x 5,
    // water 13 + 4 x 3): the shorter walk ashore wins the tie.
    EXPECT_EQ((*ashore.land)[0], (Cell{6, 1}));
    EXPECT_EQ((*ashore.land)[1], (Cell{6, 2}));
    EXPECT_EQ(scene.objects[0].ship->waited, 0.0F);
    // Already on the landing cell: it stops there.
    scene.objects[0].x = mid(6);
    scene.objects[0].y = mid(1);
    // A leftover route point. Since the ship already stands on the landing cell, the order has to
    // clear it, or the ship would sail off again.
    scene.objects[0].ship->path = {{1.0F, 1.0F}};
    ASSERT_EQ(order_take(scene, ObjectId{1}, ObjectId{3}), std::nullopt);
    EXPECT_TRUE(scene.objects[0].ship->path.empty());
}

// Impatience needs two things: a wait of at least 51 ticks, and that wait being more than 50 plus
// a draw of 0 to 29. A wait of 2.41 is 60 ticks, so a draw is made and remainders 0 to 9 make the
// ship impatient. A wait of 1.5 is 37 ticks, so nothing is drawn.
TEST(PlanTreasureWay, ImpatienceIsOneDrawAgainstTheWait) {
    for (const float waited : {2.41F, 1.5F}) {
        Scene scene = test::text_scene(island_rows);
        test::add_ship_at(scene, ObjectId{1}, 2, {1, 3});
        // Another ship under way, stalled a second, next to it.
        const std::size_t other = test::add_ship_at(scene, ObjectId{2}, 1, {2, 3});
        scene.objects[other].ship->path = {{mid(2), mid(6)}};
        scene.objects[other].ship->stalled = 1.0F;
        scene.objects[0].ship->waited = waited;
        RngState copy = scene.tick.rng;
        const std::uint32_t w = saturating_cast<std::uint32_t>(waited / 0.04F);
        // The order of the two conditions matters: the copy is advanced only if the wait has
        // reached 51, just as the planner draws. That leaves the copy as the expected generator
        // state for the check below.
        const bool impatient = w >= 51 && w > 50 + draw(copy) % 30;
        plan_treasure_way(scene, 0, {6, 3});
        EXPECT_EQ(scene.tick.rng, w >= 51 ? copy : initial_scene_rng) << waited;
        const auto& remembered = scene.objects[0].ship->remembered;
        // An impatient ship remembers the cell of the stalled ship in its way, here {2, 3}; a
        // patient one does not.
        EXPECT_EQ(std::find(remembered.begin(), remembered.end(), Cell{2, 3}) != remembered.end(),
                  impatient)
            << waited;
    }
}

// One ship takes six treasures in turn. Each leaves the object list when taken, so the next one
// added lands at index 1 again and every call can use the same two indexes.
TEST(TreasureStep, TakesEachKindOfTreasure) {
    Scene scene = test::text_scene(island_rows);
    make_human(scene);
    test::add_ship_at(scene, ObjectId{1}, 2, {2, 5});
    add_treasure(scene, ObjectId{2}, {2, 5}, {1, 0, 50});
    treasure_step(scene, 0, 1, test::no_data(), test::no_images());
    EXPECT_EQ(scene.sides.amber, 50U);
    EXPECT_EQ(scene.sides.stats.treasures_found, 1U);
    EXPECT_EQ(scene.objects.size(), 1U);
    EXPECT_EQ(sound_names(scene), (std::vector<std::string>{"pit3", "trea2"}));
    // A Wind spell does nothing but go.
    add_treasure(scene, ObjectId{3}, {2, 5}, {8, 0, 0});
    treasure_step(scene, 0, 1, test::no_data(), test::no_images());
    EXPECT_EQ(scene.objects.size(), 1U);
    // A running protect-magic effect lasts 3000 ticks longer.
    Combatant& c = *scene.objects[0].combat;
    c.protect_magic = 40.0F;
    // The span is a start and a length. Taking the spell keeps the start at 0 and makes the length
    // 1000 + 3000 = 4000. The strength grows by 3000 x 0.04 = 120, from 40 to 160.
    c.magic_span = TickSpan{0, 1000};
    add_treasure(scene, ObjectId{4}, {2, 5}, {8, 11, 0});
    treasure_step(scene, 0, 1, test::no_data(), test::no_images());
    // Read through scene.objects again, because adding the treasure may have moved the objects and
    // left the earlier reference behind.
    EXPECT_EQ(scene.objects[0].combat->magic_span, (TickSpan{0, 4000}));
    EXPECT_EQ(scene.objects[0].combat->protect_magic, 160.0F);
    // A phantom not running starts now.
    scene.tick.ticks = 77;
    add_treasure(scene, ObjectId{5}, {2, 5}, {8, 9, 0});
    treasure_step(scene, 0, 1, test::no_data(), test::no_images());
    // With no effect running, the span starts at the current tick, 77, and lasts the plain 3000.
    EXPECT_EQ(scene.objects[0].combat->phantom_span, (TickSpan{77, 3000}));
    // A monster draws twice from the ship's own generator.
    add_treasure(scene, ObjectId{6}, {2, 5}, {8, 4, 0});
    treasure_step(scene, 0, 1, test::no_data(), test::no_images());
    // Rebuilds the expected draws from an unused ship generator and the scene's initial one. The
    // match also shows that none of the treasures taken before the monster drew anything.
    std::optional<std::uint32_t> rnd = std::nullopt;
    RngState rng = initial_scene_rng;
    std::optional<RngState> lcg;
    ship_random(lcg, ObjectId{1}, rnd, rng);
    ship_random(lcg, ObjectId{1}, rnd, rng);
    EXPECT_EQ(scene.objects[0].ship->lcg, lcg);
    EXPECT_EQ(scene.tick.rng, rng);
    // Any other item goes aboard.
    add_treasure(scene, ObjectId{7}, {2, 5}, {20, 0, 0});
    treasure_step(scene, 0, 1, test::no_data(), test::no_images());
    ASSERT_EQ(scene.objects[0].ship->treasures.size(), 1U);
    EXPECT_EQ(scene.objects[0].ship->treasures[0].kind, 20);
    // All six count as found, including the Wind spell that had no effect.
    EXPECT_EQ(scene.sides.stats.treasures_found, 6U);
}

// ---- Heroes' houses ----

TEST(HeroHouse, TheHouseHeroComesAboardWithItsToken) {
    Scene scene = test::text_scene(island_rows);
    make_human(scene);
    test::add_ship_at(scene, ObjectId{1}, 2, {3, 3});
    const std::size_t house = add_house(scene, ObjectId{2}, {4, 3}, 2);
    // The number of frames is copied into the fade record: four here, so frames = 4 is expected
    // below.
    scene.objects[house].frames.assign(4, Frame{});
    // An entry for the inhabited house's picture, there so that its removal can be seen once the
    // hero has left.
    scene.economy.standing_frames[ObjectId{2}].frame = 6;
    Ship& s = *scene.objects[0].ship;
    // Two tokens, so the test can tell that one hero costs one token and not the whole stock.
    s.treasures = {{20, 0, 0}, {20, 0, 0}};
    s.argus_count = 7;
    s.task = Task{Task::Take{.target = ObjectId{2},
                             .at = std::nullopt,
                             .land = std::array{Cell{3, 3}, Cell{4, 3}},
                             .site = {4, 3},
                             .step = TakeStep::Sailing,
                             .hero = 255}};
    EXPECT_TRUE(takes_hero(scene.objects, 0));
    // Writes the house's hero into the task in place of 255. It has to come before hero_voice and
    // take_hero, which go by the number in the task.
    EXPECT_TRUE(house_hero(scene, 0));
    EXPECT_EQ(std::get<Task::Take>(s.task->value).hero, 2);
    hero_voice(scene, 0, true);
    take_hero(scene, 0, test::no_data(), test::no_images());
    EXPECT_EQ(sound_names(scene), std::vector<std::string>{"or3"});
    const Ship& after = *scene.objects[0].ship;
    EXPECT_EQ(after.heroes, std::vector<std::uint8_t>{2});
    EXPECT_EQ(after.treasures.size(), 1U);
    // Stays at 7 because hero 2 is not the one that resets this count; the next test shows hero 5
    // doing so.
    EXPECT_EQ(after.argus_count, 7U);
    ASSERT_EQ(scene.script.taken_houses.size(), 1U);
    EXPECT_EQ(scene.script.taken_houses[0].first, ObjectId{2});
    EXPECT_FALSE(scene.economy.standing_frames.contains(ObjectId{2}));
    EXPECT_EQ(scene.script.house_fades.at(ObjectId{2}), (HouseFade{.state = HousePhase::HeroGone,
                                                                   .frame = 0,
                                                                   .frames = 4,
                                                                   .shown = 0,
                                                                   .started = false,
                                                                   .wait = 0}));
    // The house is empty now: hero 255, no token, no voice.
    scene.tick.sound_events.clear();
    // The house is now in taken_houses, so the same question gives false and puts 255 back into
    // the task.
    EXPECT_FALSE(house_hero(scene, 0));
    EXPECT_EQ(std::get<Task::Take>(scene.objects[0].ship->task->value).hero, 255);
    hero_voice(scene, 0, false);
    EXPECT_TRUE(scene.tick.sound_events.empty());
}

TEST(HeroHouse, NumbersBeyondTheHeroesAndArgus) {
    Scene scene = test::text_scene(island_rows);
    make_human(scene);
    test::add_ship_at(scene, ObjectId{1}, 2, {3, 3});
    add_house(scene, ObjectId{2}, {4, 3}, 12);
    Ship& s = *scene.objects[0].ship;
    s.task = Task{Task::Take{.target = ObjectId{2},
                             .at = std::nullopt,
                             .land = std::array{Cell{3, 3}, Cell{4, 3}},
                             .site = {},
                             .step = TakeStep::Sailing,
                             .hero = 255}};
    // A number beyond the heroes gives false but is still written into the task, so 12 alone does
    // not mean that a hero is there. The voice has to cope with such a number and stay silent.
    EXPECT_FALSE(house_hero(scene, 0));
    EXPECT_EQ(std::get<Task::Take>(s.task->value).hero, 12);
    hero_voice(scene, 0, true);
    EXPECT_TRUE(scene.tick.sound_events.empty());
    // Set by hand, skipping the house, to reach the one case in which taking a hero sets the Argus
    // count back to 0.
    std::get<Task::Take>(s.task->value).hero = 5;
    s.argus_count = 3;
    take_hero(scene, 0, test::no_data(), test::no_images());
    EXPECT_EQ(scene.objects[0].ship->argus_count, 0U);
    EXPECT_EQ(hero_voices[7][0], "od5");
    EXPECT_EQ(hero_voices[8][1], "pe1");
}

// ---- Ship spells ----

TEST(ShipCast, GorgonHeadAndRefusals) {
    // Four ships for four kinds of target: the caster, one of its own side, one of a side numbered
    // 99 and one without an owner. Of these, the gorgon's head works here on the ownerless one.
    Scene scene = test::text_scene(island_rows);
    test::add_ship_at(scene, ObjectId{1}, 2, {1, 1});
    test::add_ship_at(scene, ObjectId{2}, 2, {2, 1});
    test::add_ship_at(scene, ObjectId{3}, 2, {3, 1}, Side{99, 0});
    test::add_ship_at(scene, ObjectId{4}, 2, {5, 1}, std::nullopt);
    EXPECT_EQ(order_ship_cast(scene, ObjectId{9}, 13, 0, 0, ObjectId{2}, test::no_data(),
                              test::no_images()),
              "No such ship");
    EXPECT_EQ(order_ship_cast(scene, ObjectId{1}, 13, 0, 0, ObjectId{2}, test::no_data(),
                              test::no_images()),
              "The ship holds no such spell");
    // An item of kind 17 gives spell 13 and nothing else, so the neighbouring numbers 12 and 14
    // are still refused below.
    add_cargo(*scene.objects[0].ship, {17, 0, 0}, Side{1, 0});
    EXPECT_EQ(order_ship_cast(scene, ObjectId{1}, 12, 0, 0, ObjectId{2}, test::no_data(),
                              test::no_images()),
              "The ship holds no such spell");
    EXPECT_EQ(order_ship_cast(scene, ObjectId{1}, 14, 0, 0, ObjectId{2}, test::no_data(),
                              test::no_images()),
              "The ship holds no such spell");
    EXPECT_EQ(order_ship_cast(scene, ObjectId{1}, 13, 0, 0, ObjectId{2}, test::no_data(),
                              test::no_images()),
              "Choose another player's ship or building");
    EXPECT_EQ(order_ship_cast(scene, ObjectId{1}, 13, 0, 0, ObjectId{3}, test::no_data(),
                              test::no_images()),
              "Choose a ship or building");
    EXPECT_EQ(order_ship_cast(scene, ObjectId{1}, 13, 0, 0, std::nullopt, test::no_data(),
                              test::no_images()),
              "Choose a ship or building");
    // Seven refusals have gone by and the ship's own generator has still not been started: a cast
    // draws after its checks have passed.
    EXPECT_FALSE(scene.objects[0].ship->lcg);
    EXPECT_EQ(order_ship_cast(scene, ObjectId{1}, 13, 0, 0, ObjectId{4}, test::no_data(),
                              test::no_images()),
              std::nullopt);
    EXPECT_TRUE(scene.objects[0].ship->lcg) << "one draw for every cast";
    // The cast uses up the item, and with the last spell gone the whole magic record goes too, so
    // repeating the cast is refused.
    EXPECT_TRUE(scene.objects[0].ship->treasures.empty());
    EXPECT_FALSE(scene.objects[0].ship->magic);
    EXPECT_EQ(order_ship_cast(scene, ObjectId{1}, 13, 0, 0, ObjectId{4}, test::no_data(),
                              test::no_images()),
              "The ship holds no such spell");
}

// For a ship of nation 4 the item and the charge part ways: casting takes the charge but leaves
// the item aboard. Whether it can cast again therefore depends on the counts, not on the
// treasures.
TEST(ShipCast, BarbariansKeepTheirItemAndReachRefusalsNameTheShip) {
    Scene scene = test::text_scene(island_rows);
    test::add_ship_at(scene, ObjectId{1}, 2, {1, 1}, Side{4, 0});
    test::add_ship_at(scene, ObjectId{2}, 2, {2, 1}, Side{1, 0});
    add_cargo(*scene.objects[0].ship, {17, 0, 0}, Side{4, 0});
    EXPECT_EQ(order_ship_cast(scene, ObjectId{1}, 13, 0, 0, ObjectId{2}, test::no_data(),
                              test::no_images()),
              std::nullopt);
    EXPECT_EQ(scene.objects[0].ship->treasures.size(), 1U);
    EXPECT_EQ(scene.objects[0].ship->magic->counts[13], 0U);
    add_cargo(*scene.objects[0].ship, {9, 7, 0}, Side{4, 0});
    // Thirteen cells off: too far for a fireball, and nothing is spent.
    const auto lcg = scene.objects[0].ship->lcg;
    // The ship is at {1, 1} and the target at {14, 1}, one cell past the reach of 12. The reach
    // has to be checked before the charge and the draw, so both must be unchanged afterwards.
    EXPECT_EQ(order_ship_cast(scene, ObjectId{1}, 7, 14, 1, std::nullopt, test::no_data(),
                              test::no_images()),
              "Too far from the ship (reach: 12 cells)");
    EXPECT_EQ(scene.objects[0].ship->magic->counts[7], 1U);
    EXPECT_EQ(scene.objects[0].ship->lcg, lcg) << "a refused cast draws nothing";
    // Within reach the charge is spent; the barbarian keeps its items.
    EXPECT_EQ(order_ship_cast(scene, ObjectId{1}, 7, 1, 1, std::nullopt, test::no_data(),
                              test::no_images()),
              std::nullopt);
    EXPECT_EQ(scene.objects[0].ship->magic->counts[7], 0U);
    EXPECT_EQ(scene.objects[0].ship->treasures.size(), 2U);
    // Refused with two items still aboard, because the count for spell 7 is 0.
    EXPECT_EQ(order_ship_cast(scene, ObjectId{1}, 7, 1, 1, std::nullopt, test::no_data(),
                              test::no_images()),
              "The ship holds no such spell");
}

// ---- Hunting and fishing ----

TEST(Hunting, WhaleTurnsTowardTheNearerSide) {
    // A turning ship ends on heading 4 or 0, whichever is nearer among the eight headings.
    // Headings 2 and 6 are equally far from both and go to 4, and 7 goes up through the wrap to 0.
    // A ship already on 0 or 4 gets turn 0.
    struct Row {
        std::uint8_t heading;
        std::uint8_t to;
        std::int8_t turn;
    };
    for (const Row& r : {Row{2, 4, 1}, Row{6, 4, -1}, Row{7, 0, 1}, Row{1, 0, -1}, Row{0, 0, 0},
                         Row{4, 4, 0}, Row{3, 4, 1}, Row{5, 4, -1}}) {
        Ship s{};
        s.heading = r.heading;
        start_whale_turn(s);
        EXPECT_EQ(s.hunt->turn_to, r.to) << r.heading;
        EXPECT_EQ(s.hunt->turn, r.turn) << r.heading;
        // Three frames per heading from 32 on: heading 2 starts at 38. Going from 2 to 4 therefore
        // passes six frames, which the leviathan test below counts in ticks.
        EXPECT_EQ(s.hunt->frame, static_cast<std::int32_t>(3 * r.heading + 32));
    }
}

TEST(Hunting, HoldsAndStowing) {
    Ship boat{};
    boat.kind = 0;
    boat.cargo = 350.0F;
    boat.cargo_kind = Resource::Leviathan;
    const Stowed meat = stow_leviathan_meat(boat, 50);
    EXPECT_EQ(meat.taken, 50);
    EXPECT_TRUE(meat.full);
    // A portion of 0 does not report full, even right after the one that filled the boat.
    EXPECT_FALSE(stow_leviathan_meat(boat, 0).full);
    Ship fish{};
    fish.kind = 0;
    fish.cargo = 350.0F;
    fish.cargo_kind = Resource::Fish;
    // 350 fish occupy four holds, the last one half filled, which leaves 50 to reach the boat's
    // 400.
    EXPECT_EQ(holds_in_use(fish), 4);
    EXPECT_EQ(fish_room(fish), 50);
    const StowedCatch first = stow_catch(fish, 33);
    EXPECT_EQ(first.taken, 33);
    EXPECT_FALSE(first.full);
    // The first catch brings the cargo to 383, so 17 of the second 33 fit. The taken amount tells
    // the caller how much went aboard, and full is set once the load reaches 400.
    const StowedCatch second = stow_catch(fish, 33);
    EXPECT_EQ(second.taken, 17);
    EXPECT_TRUE(second.full);
    EXPECT_EQ(fish.cargo, 400.0F);
    EXPECT_EQ(fish_per_cast(1, true), 16);
    EXPECT_EQ(fish_per_cast(0, false), 33);
    EXPECT_EQ(fish_per_cast(6, true), 6);
    Ship empty{};
    empty.kind = 1;
    EXPECT_EQ(fish_room(empty), 1000);
    EXPECT_EQ(gather_chamfer(Cell{0, 0}, Cell{3, -1}), 7);
}

// A ship already collecting at a zone, with the ship at index 0 and the zone at index 1. The route
// is skipped: task and gathered are filled in directly, and both are needed because the hunt goes
// by what is gathered as well as by the phase.
struct Hunters {
    Scene scene = test::text_scene(island_rows);
    std::size_t ship = 0;

    Hunters(std::uint8_t kind, Resource resource, ObjectId zone, Cell zone_cell) {
        test::set_pictures(scene, 5, 6, 4, 3, 3);
        ship = test::add_ship_at(scene, ObjectId{1}, kind, {1, 1});
        const ObjectKind k = resource == Resource::Fish ? ObjectKind{ObjectKind::FishZone{}, 401}
                                                        : ObjectKind{ObjectKind::WhaleZone{}, 402};
        const std::size_t z = test::place(scene, zone, 401, k, mid(zone_cell.x), mid(zone_cell.y));
        scene.objects[z].deposit = Deposit{.resource = resource};
        Ship& s = *scene.objects[ship].ship;
        s.task = Task{Task::Gather{zone, GatherPhase{GatherPhase::Collecting{}}}};
        s.gathered = Gathered{
            .class_ = resource, .cell = zone_cell, .rect = CellRect::from_corners(0, 0, 10, 7)};
    }
    Ship& s() { return *scene.objects[ship].ship; }
    Object& zone(ObjectId id) { return *object_by_id(scene.objects, id); }
    // Runs the hunters' step alone. The tick count has to be advanced here, since scene_tick,
    // which does not run, would otherwise do it, and reloading is measured against it.
    void tick() {
        scene.tick.ticks += 1;
        hunt_step(scene, test::no_data(), test::no_images());
    }
};

// Which ships keep their hunt record through the hunters' walk, by task,
// phase and what they gather, each case a ship of its own in one scene: a
// hunt is kept only by a ship gathering fish or a leviathan, and one on its
// way to a shoal or at it is given one.
TEST(Hunting, TheWalkKeepsTheHuntOnlyOfFishAndLeviathanGatherers) {
    enum class Phase { None, Scout, ToDeposit, Collecting, ToPort, Unloading };
    // The field hunt says whether the ship starts with a record, and after whether it should have
    // one when the step is over.
    struct Case {
        const char* label;
        Phase phase;
        std::optional<Resource> gathered;
        bool hunt;
        bool after;
    };
    const Case cases[] = {
        {"no task", Phase::None, std::nullopt, true, false},
        {"scouting, fish", Phase::Scout, Resource::Fish, true, false},
        {"to port, fish", Phase::ToPort, Resource::Fish, true, true},
        {"to port, amber", Phase::ToPort, Resource::Amber, true, false},
        {"to port, nothing gathered", Phase::ToPort, std::nullopt, true, false},
        {"unloading, leviathan", Phase::Unloading, Resource::Leviathan, true, true},
        {"unloading, amber", Phase::Unloading, Resource::Amber, true, false},
        {"to port, fish, no hunt", Phase::ToPort, Resource::Fish, false, false},
        {"collecting amber", Phase::Collecting, Resource::Amber, true, false},
        {"collecting amber, no hunt", Phase::Collecting, Resource::Amber, false, false},
        {"collecting fish, no hunt", Phase::Collecting, Resource::Fish, false, true},
        {"to a shoal, no hunt", Phase::ToDeposit, Resource::Fish, false, true},
        {"to a shoal, nothing gathered", Phase::ToDeposit, std::nullopt, true, false},
    };
    Scene scene = test::text_scene(island_rows);
    test::set_pictures(scene, 5, 6, 4, 3, 3);
    // Ships take ids 1 to 13 from the list, so 90 cannot clash with them.
    const ObjectId zone{90};
    const std::size_t z =
        test::place(scene, zone, 401, ObjectKind{ObjectKind::FishZone{}, 401}, mid(8), mid(6));
    scene.objects[z].deposit = Deposit{.resource = Resource::Fish};
    std::uint32_t id = 1;
    for (const Case& c : cases) {
        // Ids 1 to 9 go to row 0 and 10 to 13 to row 5, with the last digit as the column, so each
        // ship has a water cell of its own: id 12 stands at {2, 5}.
        const std::size_t at = test::add_ship_at(
            scene, ObjectId{id}, 0, {static_cast<std::int32_t>(id % 10), id < 10 ? 0 : 5});
        ++id;
        // Good for this round only, as the next ship added may move the objects. The checks after
        // the step look each ship up by id.
        Ship& s = *scene.objects[at].ship;
        const auto gather = [&](GatherPhase phase) { return Task{Task::Gather{zone, phase}}; };
        switch (c.phase) {
        case Phase::None:
            break;
        case Phase::Scout:
            s.task = Task{Task::Scout{}};
            break;
        case Phase::ToDeposit:
            s.task = gather(GatherPhase{GatherPhase::ToDeposit{}});
            break;
        case Phase::Collecting:
            s.task = gather(GatherPhase{GatherPhase::Collecting{}});
            break;
        case Phase::ToPort:
            // Port 77 is in no object list here; whether the hunt is kept depends on the phase and
            // the gathered resource alone.
            s.task = gather(GatherPhase{GatherPhase::ToPort{ObjectId{77}}});
            break;
        case Phase::Unloading:
            s.task = gather(GatherPhase{GatherPhase::Unloading{ObjectId{77}}});
            break;
        }
        if (c.gathered)
            s.gathered = Gathered{
                .class_ = *c.gathered, .cell = {8, 6}, .rect = CellRect::from_corners(0, 0, 10, 7)};
        if (c.hunt) {
            // A record in the middle of a turn, with a rotation set, makes it visible whether both
            // go together.
            s.hunt = Hunt{.step = HuntStep::TurningBeside};
            s.rotation = 5;
        }
    }
    scene.tick.ticks += 1;
    // One call walks all thirteen ships, so the cases also show that dropping one ship's hunt
    // leaves the others alone.
    hunt_step(scene, test::no_data(), test::no_images());
    id = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const Ship& s = *object_by_id(scene.objects, ObjectId{id++})->ship;
        EXPECT_EQ(s.hunt.has_value(), c.after);
        // A hunt dropped while turning beside its catch drops the turn too.
        if (c.hunt) {
            EXPECT_EQ(s.rotation.has_value(), c.after);
        }
    }
}

// The boat starts with 350 of 400, so two casts settle it: 350 + 33 = 383, then 17 more. The loop
// stops when the task ends, on the ninth tick.
TEST(Fishing, CastsHaulsAndStowsTickByTick) {
    Hunters h(0, Resource::Fish, ObjectId{5}, {1, 1});
    h.s().cargo = 350.0F;
    h.s().cargo_kind = Resource::Fish;
    std::vector<std::optional<HuntStep>> steps;
    for (int t = 0; t < 12 && h.s().task; ++t) {
        h.tick();
        // Written as an optional so that a missing hunt record would show up in the list instead
        // of being dereferenced.
        steps.push_back(h.s().hunt ? std::optional{h.s().hunt->step} : std::nullopt);
        if (t == 0) {
            ASSERT_TRUE(h.s().hunt->net);
            EXPECT_EQ(h.s().hunt->net->facing, 0);
        }
    }
    // Cast, catch 33, three net frames, stow 33; catch 33, three frames,
    // stow 17: full, the fishing ends.
    using enum HuntStep;
    EXPECT_EQ(steps, (std::vector<std::optional<HuntStep>>{TakingCatch, NetOut, NetOut, NetOut,
                                                           TakingCatch, NetOut, NetOut, NetOut,
                                                           Approach}));
    EXPECT_FALSE(h.s().task);
    EXPECT_EQ(h.s().cargo, 400.0F);
    EXPECT_EQ(h.s().last_deposit, ObjectId{5U});
    EXPECT_FALSE(h.s().hunt->net);
}

TEST(Fishing, ShoalLimitAndTheHuntRecordsLife) {
    Hunters h(1, Resource::Fish, ObjectId{5}, {1, 1});
    h.zone(ObjectId{5}).deposit->remaining = 10.0F;
    h.tick();
    // The first tick casts and the second takes the catch, which is cut down to the 10 fish left
    // in the shoal.
    h.tick();
    EXPECT_EQ(h.s().hunt->catch_, 10);
    EXPECT_EQ(h.zone(ObjectId{5}).deposit->remaining, 0.0F);
    // Back to the catch: 0 still counts as a catch.
    h.s().hunt->step = HuntStep::TakingCatch;
    h.tick();
    // An empty shoal that still exists gives a catch of 0 and the net goes out as usual. What
    // sends the ship on is the entry in shoals_gone, tried next.
    EXPECT_EQ(h.s().hunt->catch_, 0);
    EXPECT_EQ(h.s().hunt->step, HuntStep::NetOut);
    // A gone shoal gives no catch.
    h.s().hunt->step = HuntStep::TakingCatch;
    h.scene.tick.shoals_gone[ObjectId{5}] = 1.0F;
    h.tick();
    EXPECT_EQ(h.s().hunt->step, HuntStep::MovingOn);
    EXPECT_FALSE(h.s().net_busy);
    // Another task: the hunt record goes.
    h.s().task = Task{Task::Scout{}};
    // The hunt belongs to the gathering: once the ship has another task, the next step drops the
    // record.
    h.tick();
    EXPECT_FALSE(h.s().hunt);
}

// Follows a boat from the turn beside the leviathan to its last portion. 120 of meat come aboard
// as 50, 50 and 20, after which the boat goes on hauling portions of 0 until it is called off.
TEST(LeviathanHunt, TurnsCastsCutsAndHaulsPortions) {
    Hunters h(0, Resource::Leviathan, ObjectId{5}, {1, 1});
    h.zone(ObjectId{5}).deposit->remaining = 120.0F;
    // The index operator creates the entry under the zone's id, and that shared id is how the hunt
    // finds the leviathan for its deposit.
    Leviathan& lev = h.scene.combat.leviathans[ObjectId{5}];
    lev.state = LeviathanState::Under;
    lev.in_slot = true;
    lev.cell = {1, 1};
    lev.picture = true;
    h.s().heading = 2;
    std::vector<HuntStep> steps;
    std::vector<std::int32_t> catches;
    using enum HuntStep;
    for (int t = 0; t < 40; ++t) {
        h.tick();
        steps.push_back(h.s().hunt->step);
        // Notes the catch just on entering Hauling, so three hauling ticks give one entry. The
        // test for an empty list has to come first: it keeps size() - 2 from being reached while
        // there may be a single step.
        if (h.s().hunt->step == Hauling && (catches.empty() || steps[steps.size() - 2] != Hauling))
            catches.push_back(h.s().hunt->catch_);
    }
    // Turn 2 -> 4: six frames; the line has 4 frames, the haul 3.
    const std::vector<HuntStep> head{TurningBeside, TurningBeside, TurningBeside, TurningBeside,
                                     TurningBeside, TurningBeside, TurningBeside, CastingLine,
                                     CastingLine,   CastingLine,   CastingLine,   CuttingMeat,
                                     Hauling,       Hauling,       Hauling,       CuttingMeat};
    EXPECT_EQ(std::vector<HuntStep>(steps.begin(), steps.begin() + 16), head);
    // Stops the test here if there are fewer than four portions, as the next check reads up to
    // begin() + 4.
    ASSERT_GE(catches.size(), 4U);
    EXPECT_EQ(std::vector<std::int32_t>(catches.begin(), catches.begin() + 4),
              (std::vector<std::int32_t>{50, 50, 20, 0}));
    EXPECT_EQ(h.s().cargo, 120.0F);
    EXPECT_EQ(h.s().heading, 4U);
    EXPECT_TRUE(h.s().hunt->held);
    // Called off while hauling: reel in and end.
    h.s().hunt->called_off = true;
    for (int t = 0; t < 10 && h.s().task; ++t)
        h.tick();
    EXPECT_FALSE(h.s().task);
}

TEST(LeviathanHunt, WarshipLeavesItsKill) {
    Hunters h(2, Resource::Leviathan, ObjectId{5}, {1, 1});
    Leviathan& lev = h.scene.combat.leviathans[ObjectId{5}];
    lev.state = LeviathanState::Under;
    lev.in_slot = true;
    lev.cell = {1, 1};
    lev.picture = true;
    // The same start as for the boat, but a ship of kind 2 cuts no meat: a single tick ends its
    // task.
    h.tick();
    EXPECT_FALSE(h.s().task);
    EXPECT_TRUE(h.s().lcg) << "the neighbour cell drawn";
}

TEST(LeviathanHunt, GoneLeviathansAndRouteRequests) {
    Hunters h(0, Resource::Leviathan, ObjectId{5}, {6, 5});
    h.s().task = Task{Task::Gather{ObjectId{5}, GatherPhase{GatherPhase::ToDeposit{}}}};
    // No leviathan: the gathering ends (a notice to the group), nothing else.
    h.tick();
    EXPECT_TRUE(h.s().task);
    h.scene.combat.leviathans[ObjectId{5}] =
        Leviathan{.state = LeviathanState::Surface, .cell = {6, 5}, .in_slot = true};
    h.scene.tick.ticks = 100;
    // A granted request stores its tick and its goal, and later requests are judged by both.
    EXPECT_TRUE(hunt_route_request(h.scene, 0, {6, 5}, nullptr));
    EXPECT_EQ(h.s().hunt->planned, 100U);
    EXPECT_EQ(h.s().hunt->plan_goal, (Cell{6, 5}));
    // Same goal while moving: nothing; a new goal within 25 ticks: nothing.
    h.s().move_state = MoveState::Halting;
    // Forty ticks have passed, more than the 25 a new plan needs, so it is the unchanged goal of a
    // moving ship that refuses this one.
    h.scene.tick.ticks = 140;
    EXPECT_FALSE(hunt_route_request(h.scene, 0, {6, 5}, nullptr));
    h.s().move_state = MoveState::Still;
    h.scene.tick.ticks = 110;
    EXPECT_FALSE(hunt_route_request(h.scene, 0, {5, 5}, nullptr));
    // A refused request must not touch the stored tick, or repeated asking would keep putting off
    // the next plan.
    EXPECT_EQ(h.s().hunt->planned, 100U);
    // 125 - 100 is exactly 25, which is already enough.
    h.scene.tick.ticks = 125;
    EXPECT_TRUE(hunt_route_request(h.scene, 0, {5, 5}, nullptr));
    // Close enough: collecting.
    h.scene.objects[0].x = mid(5);
    h.scene.objects[0].y = mid(5);
    // Put back to the approach so that the next tick judges the distance: the ship at {5, 5} is
    // one cell from the leviathan at {6, 5}.
    h.s().hunt->step = HuntStep::Approach;
    h.tick();
    EXPECT_TRUE(std::holds_alternative<GatherPhase::Collecting>(
        std::get<Task::Gather>(h.s().task->value).phase.value));
}

// Runs the same attack twice, from a distance and from too near. Both ships aim and gain
// experience, but only the distant one fires and starts to reload.
TEST(LeviathanHunt, ShootsWithinReachAndLearnsEvenWhenTooClose) {
    for (const bool close : {false, true}) {
        Hunters h(2, Resource::Leviathan, ObjectId{5}, {3, 1});
        h.scene.objects[0].combat->weapons = {3};
        Leviathan& lev = h.scene.combat.leviathans[ObjectId{5}];
        lev.state = LeviathanState::Surface;
        lev.in_slot = true;
        // The next cell east, within the firing mask (a ship never fires at
        // its own cell).
        lev.cell = {2, 1};
        lev.picture = true;
        lev.heading = close ? 4 : 0;
        // The distance counts the longer side twice and the shorter once: 2 x 37 + 2 = 76, and
        // half of it, 38, is below half of 80.
        if (close) {
            // Its aim point (151, 116) is 37 and 2 pixels off: 76 / 2 is
            // within half the royal ship's 80.
            h.scene.objects[0].x = 1 * 64 + 50;
            h.scene.objects[0].y = 1 * 64 + 50;
        }
        // Foretells the ship's first draw on copies, leaving the scene's generators alone. A roll
        // below 68 is worth 50 experience, any other 10.
        std::optional<RngState> lcg;
        std::optional<std::uint32_t> rnd;
        RngState rng = h.scene.tick.rng;
        const std::uint32_t roll = ship_random(lcg, ObjectId{1}, rnd, rng) % 100;
        const std::size_t shots = h.scene.combat.shots.size();
        h.tick();
        EXPECT_EQ(h.s().experience, roll < 68 ? 50 : 10) << close;
        EXPECT_EQ(h.s().behaviour.aims[0].target, ObjectId{5U});
        EXPECT_EQ(h.s().behaviour.fire_state, FireState::Aimed);
        if (close) {
            // No shot means no reload time for weapon 3, and the ship's generator stands exactly
            // one draw on, the one for experience.
            EXPECT_EQ(h.s().fire_times[3], 0U);
            EXPECT_EQ(h.s().lcg, lcg);
            EXPECT_EQ(h.scene.combat.shots.size(), shots);
        } else {
            // The time stored for the weapon lies ahead of the current tick, which is why the next
            // tick neither fires nor draws.
            EXPECT_GT(h.s().fire_times[3], h.scene.tick.ticks);
            EXPECT_EQ(h.scene.combat.shots.size(), shots + 1);
            // Reloading: the next tick draws nothing.
            const auto after = h.s().lcg;
            h.tick();
            EXPECT_EQ(h.s().lcg, after);
        }
    }
}

// ---- Delivery ----

struct Port {
    // A loaded ship beside a building of the given type. The ship is object 0, the building 1 and
    // its settlement 2, and the constructor relies on that order when it sets the owners. The
    // towns entry ties building 2 to settlement 3, so that delivered items find their way there.
    Scene scene = test::text_scene(island_rows);
    std::size_t ship = 0;
    Port(std::uint32_t type, std::uint8_t kind, Resource cargo, float amount) {
        make_human(scene);
        ship = test::add_ship_at(scene, ObjectId{1}, kind, {3, 3});
        test::place(scene, ObjectId{2}, type, ObjectKind{ObjectKind::Building{type}, type}, mid(4),
                    mid(3));
        scene.objects[1].owner = Side{1, 0};
        test::place(scene, ObjectId{3}, 50, ObjectKind{ObjectKind::Building{50}, 50}, mid(5),
                    mid(2));
        scene.objects[2].owner = Side{1, 0};
        scene.economy.towns.of[ObjectId{2}] = ObjectId{3};
        Ship& s = *scene.objects[ship].ship;
        s.cargo = amount;
        s.cargo_kind = cargo;
    }
    Ship& s() { return *scene.objects[ship].ship; }
};

// Each block is a fresh port with one kind of load. Amber is credited with a fifth on top, 1000
// becoming 1200. Leviathan meat pays in both goods: 400 of it gives 400 x 50 = 20000 amber and
// 2500 fish.
TEST(Delivery, BulkGoods) {
    {
        Port p(57, 1, Resource::Amber, 1000.0F);
        deliver_at_building(p.scene, 0, ObjectId{2});
        EXPECT_EQ(p.scene.sides.amber, 1200U);
        EXPECT_EQ(p.s().experience, 100);
        EXPECT_EQ(p.s().cargo, 0.0F);
        EXPECT_FALSE(p.s().cargo_kind);
    }
    {
        Port p(57, 0, Resource::Leviathan, 400.0F);
        deliver_at_building(p.scene, 0, ObjectId{2});
        EXPECT_EQ(p.scene.sides.amber, 20000U);
        EXPECT_EQ(p.scene.sides.fish, 2500U);
        EXPECT_EQ(p.s().experience, 400);
    }
    {
        Port p(57, 0, Resource::Fish, 37.9F);
        deliver_at_building(p.scene, 0, ObjectId{2});
        // The purse holds whole numbers, so the fraction of 37.9 is dropped, not rounded up.
        EXPECT_EQ(p.scene.sides.fish, 37U);
    }
    {
        Port p(53, 0, Resource::Fish, 300.0F);
        deliver_at_building(p.scene, 0, ObjectId{2});
        EXPECT_EQ(p.scene.sides.fish, 0U);
        EXPECT_EQ(p.s().cargo, 300.0F) << "fish stays aboard at a fortress";
        // The fish refused at building 53 is relabelled as amber, and the same 300 is now
        // accepted: 300 x 1.2 = 360.
        p.s().cargo_kind = Resource::Amber;
        // Close enough to the top that the award runs into the limit; experience stops at 10000.
        p.s().experience = 9950;
        deliver_at_building(p.scene, 0, ObjectId{2});
        EXPECT_EQ(p.scene.sides.amber, 360U);
        EXPECT_EQ(p.s().experience, 10000);
    }
}

// Of the three priorities just 7 is drawn anew, ending between 91 and 100. With 0 and 235 the
// value stays and the ship's generator is not even started.
TEST(Delivery, PriorityDrawAndResourceLoads) {
    for (const std::uint8_t priority : {std::uint8_t{0}, std::uint8_t{7}, std::uint8_t{235}}) {
        Port p(57, 1, Resource::Amber, 10.0F);
        p.s().priority = priority;
        p.s().treasures = {{6, 1, 300}, {6, 0, 300}};
        deliver_at_building(p.scene, 0, ObjectId{2});
        EXPECT_TRUE(p.s().treasures.empty());
        EXPECT_EQ(p.scene.sides.fish, 300U);
        // The 10 amber in the holds and the 300 in the treasure each gain a fifth, 12 and 360,
        // while the 300 fish are credited as they are.
        EXPECT_EQ(p.scene.sides.amber, 12U + 360U);
        if (priority == 7) {
            EXPECT_GE(p.s().priority, 91);
            EXPECT_LE(p.s().priority, 100);
            EXPECT_TRUE(p.s().lcg);
        } else {
            EXPECT_EQ(p.s().priority, priority);
            EXPECT_FALSE(p.s().lcg);
        }
    }
    Scene scene = test::text_scene(island_rows);
    // No human side is set here, so the result is read through purse_of. 1001 x 1.2 is 1201.2,
    // credited as 1201, and the two loads of 3 add 150 amber between them and no fish.
    credit_cargo_delivery(scene, {2, 0}, 400, 1001);
    credit_cargo_delivery(scene, {2, 0}, 402, 3);
    credit_cargo_delivery(scene, {2, 0}, 403, 3);
    EXPECT_EQ(purse_of(scene, Side{2, 0}), (Purse{1201 + 150, 0}));
}

TEST(Delivery, ItemsToTheSettlementOfAPort) {
    Port p(57, 1, Resource::Amber, 0.0F);
    // Without cargo or a cargo kind no bulk goods are credited, so the delivery comes down to the
    // items.
    p.s().cargo_kind.reset();
    // Armour of level 2, rams of level 1, a story item and one that stays.
    p.s().treasures = {{7, (2U << 16) | 2U, 3}, {7, (4U << 16) | 4U, 2}, {27, 5, 1}, {20, 0, 0}};
    // The ship calls at building 2, but fittings and story item are stored under its settlement,
    // 3. The amount of an item becomes that many entries: three pieces of level 2 armour give {2,
    // 2, 2}, two rams give {1, 1}. The item of kind 20 is not delivered.
    deliver_at_building(p.scene, 0, ObjectId{2});
    EXPECT_EQ(p.s().treasures.size(), 1U);
    EXPECT_EQ(p.scene.economy.fittings[ObjectId{3}].first, (std::vector<std::uint8_t>{2, 2, 2}));
    EXPECT_EQ(p.scene.economy.fittings[ObjectId{3}].second, (std::vector<std::uint8_t>{1, 1}));
    ASSERT_EQ(p.scene.script.held.size(), 1U);
    EXPECT_EQ(p.scene.script.held[0].first, ObjectId{3});
}

} // namespace
} // namespace saltmarch
