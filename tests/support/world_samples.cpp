/*
 * Builds fixed example records of the game's world, creature, combat and economy types, one
 * function per type, returned by value. Small samples feed larger ones: a mending unit goes into
 * the unit repair, the prey into the sea monster, shots, fireballs, creatures and parties into the
 * battle, and levels, magic and carried objects through the carry into the report body. A change
 * to a small sample therefore changes every record built on it. The functions keep no state of
 * their own and can be called in any order. Fields are filled independently and need not form a
 * situation a running game could reach.
 */
#include "tests/support/world_samples.hpp"

#include "tests/support/ship_samples.hpp"

#include <stdexcept>

namespace saltmarch::test {

// The id 4000000000 lies above 2147483647, so a path that squeezes it through a signed 32-bit
// integer would turn it into -294967296. The time is 4294967295, the largest unsigned 32-bit
// value. Designated initialisers like these must keep the order in which the type declares its
// fields, and a field left out silently takes its default, so a new field has to be added here by
// hand.
Sinking sample_sinking() {
    return {.id = ObjectId{4000000000U}, .cell = {-3, 77}, .until = 4294967295U};
}

// The two treasures come from different places, one from the shared sample and one written out, so
// the list has distinct entries whose order can be checked.
SinkDrop sample_sink_drop() {
    return {.at = 91,
            .cell = {12, -1},
            .value = 650,
            .hull = 255,
            .treasures = {sample_treasure(), Treasure{3, 1, 500}}};
}

// The current and next values differ in both strength and direction, so that exchanging the pairs
// changes the record. The seed 2147483648 is 2 to the power 31, the first value a signed 32-bit
// integer cannot hold. The forced spell is present, with 0.1, which has no exact binary form.
Wind sample_wind() {
    return {.strength = 7,
            .direction = 5,
            .next_strength = 10,
            .next_direction = 4294967295U,
            .elapsed = 1234.5677F,
            .period = 11499.0F,
            .rng = RngState{2147483648U},
            .forced = WindSpell{0.1F, 3U, 6U}};
}

// The times sit close together but differ: 998, 999 and 1001 for the cast, the start of the state
// and the last step, so mixing up any two of them shows. The state is Unstarted although the
// hazard has cast, because the record tests storage and not behaviour.
Hazard sample_hazard() {
    return {.state = HazardState::Unstarted,
            .frame = 17,
            .step = 60,
            .stepped = 1001,
            .since = 999,
            .wait = 4294967295U,
            .cast = true,
            .cast_at = 998,
            .ends = 9000,
            .lcg = RngState{123456789}};
}

// The frame 18446744073709551615 is the largest unsigned 64-bit value. A path through double,
// which has 53 bits of precision, would round it up to 2 to the power 64 and lose it. The floats
// need careful digits: 0.079999998 reads back as the same float as 0.08, so comparisons must be
// made on the value and not on the text.
Volcano sample_volcano() {
    return {.erupting = true,
            .left = 6666.6665F,
            .volley = -0.04F,
            .frame = 18446744073709551615ULL,
            .clock = 0.079999998F,
            .rng = RngState{1657483717},
            .n = 9,
            .once = true};
}

// Present and empty optionals are mixed within a pair, and on opposite sides: learning is empty
// first and filled second, while at is filled first and empty second. A reader that skips empty
// entries and moves the rest up would put 3.5 in the wrong place.
Magic sample_magic() {
    return {.known = {6, 18446744073709551615ULL},
            .learning = {std::nullopt, 3.5F},
            .flame_brew = 9.96F,
            .flames = 4294967295U,
            .at = {std::optional<ObjectId>{41}, std::nullopt},
            .flame_at = ObjectId{42}};
}

HouseFade sample_house_fade() {
    return {.state = HousePhase::Emptying,
            .frame = 3,
            .frames = 8,
            .shown = 2,
            .started = true,
            .wait = 499};
}

// Fire and smoke have the same type, so they get entirely different numbers; exchanging them would
// still compile but no longer compare equal.
BuildingFire sample_building_fire() {
    return {.building = ObjectId{87},
            .size = 2,
            .fire = BurnPicture{-12, 340, 18446744073709551615ULL, 77},
            .smoke = BurnPicture{5, -6, 0, 4294967295U}};
}

Plank sample_plank() {
    return {.ship = ObjectId{12},
            .activity = PlankActivity::Amber,
            .target = ObjectId{4294967295U},
            .age_ms = 1500.25F};
}

// Covers both signs and both ends of the range: to runs from the largest 32-bit integer to the
// smallest. The smallest is written as -2147483647 - 1 because 2147483648 does not fit a 32-bit
// int before the minus is applied. The entry is far larger than the two steps of the route, so the
// record is for storing and comparing, not for walking.
Party sample_party() {
    return {.owner = {3, 1},
            .class_id = 50,
            .site = {-2, 9},
            .point = {-100, 2047},
            .route = {PathStep{10, 20, 0}, PathStep{-42, 20, 255}},
            .entry = 18446744073709551615ULL,
            .from = {-1, -2},
            .to = {2147483647, -2147483647 - 1},
            .dir = 7,
            .frame = -5,
            .walking = true,
            .started = true,
            .arrived = true,
            .take = ObjectId{4294967295U}};
}

// Apart from weapons at 255, the numbers count up from 1 to 22 across the fields and through the
// arrays: arms hold 4 to 6, rate 7 to 9, and so on to ram_kinds with 20 to 22. A wrong number
// after a round trip thus tells which field and position it came from.
Levels sample_levels() {
    return {.weapons = 255,
            .ram = 1,
            .armour = 2,
            .speed = 3,
            .arms = {4, 5, 6},
            .rate = {7, 8, 9},
            .reach = {10, 11, 12},
            .special = {13, 14, 15, 16},
            .armour_kinds = {17, 18, 19},
            .ram_kinds = {20, 21, 22}};
}

// The arrays mark their ends: ships_boarded has 12 first and 13 last with zeros between, so a
// shift, a reversal or a dropped last entry shows. The fish count 4294967296 is one more than 32
// bits can hold and would become 0 if cut to them; earlier, 2 to the power 40, would be cut to 0
// as well.
Stats sample_stats() {
    return {.ships_destroyed = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 4294967295U},
            .ships_boarded = {12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 13},
            .buildings_destroyed = 14,
            .monsters_killed = {15, 0, 0, 0, 0, 0, 0, 0, 0, 16},
            .lairs_destroyed = 17,
            .ships_lost = {18, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 19},
            .buildings_lost = 20,
            .fish_caught = 4294967296ULL,
            .amber_earned = 18446744073709551615ULL,
            .treasures_found = 21,
            .earlier = 1ULL << 40};
}

Construction sample_construction() {
    return {.site = ObjectId{412},
            .upgrade = true,
            .frame = 3,
            .frames = 12,
            .started = true,
            .wait = 5,
            .owner = Side{4, 0}};
}

// Kind and queued stay empty here, so the absent form of an optional is covered too. The queue
// begins with 0, which must be kept as an entry and not taken for an end or a gap.
Training sample_training() {
    return {.site = ObjectId{87},
            .queue = {0, 8, 255},
            .head = 18446744073709551615ULL,
            .elapsed = 6.25F,
            .kind = std::nullopt,
            .queued = std::nullopt};
}

// The zeros before the 3 in the items and after the 100 in the conditions must survive, since the
// position of an entry counts.
Arming sample_arming() {
    return {.items = {0, 0, 3}, .armour = 1, .ram = 255, .conditions = {100, 0}};
}

ShipOrder sample_ship_order() {
    return {.site = ObjectId{52},
            .ship = 11,
            .argo = true,
            .default_arming = true,
            .arming = std::nullopt,
            .paid = {1300, 4294967295U}};
}

Batch sample_batch() {
    return {.paid = 55, .ticks = 350, .elapsed = 2.5F};
}

MendingUnit sample_mending_unit() {
    return {.item = 4, .index = 255, .from = 35, .last = 60};
}

// The second unit is mostly zeros next to the filled first one, so a reader that carries values
// over from one list entry to the next is caught.
UnitMend sample_unit_mend() {
    return {.site = ObjectId{130},
            .start = 4294967295U,
            .units = {sample_mending_unit(), MendingUnit{8, 0, 0, 1}}};
}

StockRepair sample_stock_repair() {
    return {.site = ObjectId{17}, .elapsed = 1.5F, .seconds = 12.04F, .paid = 80, .progress = 12};
}

// The tables are filled separately and are not derived from one another. The list for 87 holds 413
// before 412, the reverse of their order in of, so sorting it or rebuilding it from of would
// change the record. The list for 1 is empty but present, and has to come back as an empty list
// and not vanish.
Towns sample_towns() {
    return {.of = {{ObjectId{412}, ObjectId{87}},
                   {ObjectId{413}, ObjectId{87}},
                   {ObjectId{4294967295U}, ObjectId{1}}},
            .pending = {ObjectId{415}, ObjectId{420}},
            .lists = {{ObjectId{87}, {ObjectId{413}, ObjectId{412}}}, {ObjectId{1}, {}}},
            .going_up = {{ObjectId{87}, {1, 0, 4294967295U}}}};
}

Walker sample_walker() {
    Walker w;
    w.id = ObjectId{7};
    w.lair = no_lair;
    w.grid = CellRect::from_size(-6, 0, 13, 40);
    // The last two numbers are the limits of a signed 16-bit integer.
    w.halves = {-1, 0, 32767, -32768};
    w.state = WalkerState::Hurt;
    w.back = WalkerState::Walking;
    w.half = {3, -4};
    w.heading = 7;
    w.turn_to = 255;
    w.rng = RngState{4294967295U};
    w.clock.frame = -1;
    w.clock.first = 8;
    w.clock.end = 16;
    w.clock.count = 24;
    w.clock.delay = 25;
    w.clock.last = 1000;
    w.clock.drawn = true;
    w.pos = {112, -48};
    w.from = {80, 48};
    w.to = {144, 48};
    w.path = {PathStep{1, 2, 0}, PathStep{2, 2, 255}};
    w.step = 18446744073709551615ULL;
    w.moving = true;
    w.blocked = true;
    w.target = true;
    w.crowded = true;
    w.pursue = true;
    w.pursue_to = {65535, 0};
    w.dest = {9, 10};
    w.wake = 40;
    w.scan = 5;
    w.sound_at = 375;
    w.jam = ObjectId{90};
    w.life = -2147483647 - 1;
    w.pct = 100;
    w.hit = true;
    // The queue holds the three forms a strike takes here: a death without data, a blow without a
    // side, and a blow with a negative amount and a side. The order is part of the value.
    w.queue = {Struck{Struck::Death{}}, Struck{Struck::Blow{5, std::nullopt}},
               Struck{Struck::Blow{-3, Side{1, 2}}}};
    w.target_cell = {11, 12};
    w.prio = 9;
    w.target_id = ObjectId{300};
    w.throwing = true;
    w.throw_at = 44;
    w.thrown = true;
    w.gone = true;
    return w;
}

Jam sample_jam() {
    return {.id = ObjectId{5},
            .cell = {3, -4},
            .members = {ObjectId{7}, ObjectId{9}, ObjectId{4294967295U}}};
}

Lair sample_lair() {
    return {.creatures = {ObjectId{1}, ObjectId{2}}, .last = 300};
}

// State and back name different states, and from and to share x but differ in y (352 against 288),
// so a swap within either pair is visible. The position puts a negative number beside the largest
// 32-bit integer.
Flyer sample_flyer() {
    Flyer f;
    f.id = ObjectId{7};
    f.nest = ObjectId{3};
    f.has_nest = true;
    f.rng = RngState{4294967295U};
    f.state = FlyerState::Dying;
    f.heading = 255;
    f.cell = {-1, 2};
    f.home = {3, 4};
    f.range = {5, 6};
    f.rest = 11;
    f.pos = {-64, 2147483647};
    f.orphan_at = 12;
    f.orphan_hp = 13;
    f.homing = true;
    f.hit = true;
    f.forced = ObjectId{12};
    f.forced_done = true;
    f.turn_to = 6;
    f.turned = true;
    f.back = FlyerState::Attacking;
    f.sub = 3;
    f.stepped = true;
    f.e4 = 4;
    f.fired = true;
    f.struck = true;
    f.idle_at = 50;
    f.rest_end = 1100;
    f.route = {PathStep{4, 5, 2}, PathStep{-3, 4, 2}};
    f.index = 1;
    f.from = {288, 352};
    f.to = {288, 288};
    f.flap = 375;
    f.clock.frame = -1;
    f.clock.first = 8;
    f.clock.end = 48;
    f.clock.count = 64;
    f.clock.delay = 2;
    f.clock.last = 1001;
    f.clock.drawn = true;
    f.gone = true;
    return f;
}

Nest sample_nest() {
    return {.id = ObjectId{9},
            .left = 2,
            .delay = 60.0F,
            .wait = 0.1F,
            .creature = ObjectId{14},
            .hit_at = 4000};
}

Leviathan sample_leviathan() {
    Leviathan l;
    l.state = LeviathanState::Gone;
    l.life = -1;
    l.max_life = 2147483647;
    l.refill_life = 900;
    l.shown = 1;
    l.shows = 3;
    l.f40 = 9;
    l.cell = {20, -21};
    l.in_slot = true;
    l.bounds = CellRect::from_corners(-5, 0, 40, 60);
    // Gives each weight a value of its own, 1, 4, 7 and onwards in steps of three, so a moved or
    // missing weight can be told from its neighbours.
    for (std::size_t i = 0; i < l.weights.size(); ++i)
        l.weights[i] = static_cast<std::uint32_t>(i * 3 + 1);
    // Must come after the loop, which would otherwise overwrite it with 24 * 3 + 1 = 73. It needs
    // at least 25 weights, so shrinking the array means changing this index.
    l.weights[24] = 4294967295U;
    l.heading = 7;
    l.since = 100;
    l.wait = 75;
    l.picture = true;
    l.last = 101;
    l.delay = 3;
    l.frame = 12;
    l.first = 2;
    l.end = 30;
    l.forward = true;
    l.drawn = 11;
    l.loops = 40;
    l.wanted = 80;
    l.comes_up = true;
    l.hurried = true;
    l.lcg = RngState{987654321};
    return l;
}

Prey sample_prey() {
    return {.kind = PreyKind::Ship, .cell = {4, 5}, .from = {3, -5}};
}

// The nested prey comes from its own sample, so a new field in Prey reaches this record, and the
// battle that holds it, once it is set there.
SeaMonster sample_sea_monster() {
    return {.state = SeaMonsterState::Dying,
            .now = 4294967295U,
            .clock = 0.039999999F,
            .start = 10,
            .wait = 125,
            .last = 9,
            .delay = 3,
            .frame = 3,
            .first = 3,
            .loops = 1,
            .wanted = 1,
            .hurried = true,
            .must_move = true,
            .mode = SeaMonsterMode::Strong,
            .heading = 255,
            .kind = 3,
            .area = CellRect::from_corners(0, -1, 63, 63),
            .scan = {-4, 5},
            .attacker = ObjectId{77},
            .prey = sample_prey(),
            .rng = RngState{1657483717}};
}

Chest sample_chest() {
    return {.cell = {3, -4},
            .value = 120,
            .kind = 2,
            .rng = RngState{4294967295U},
            .state = ChestState{9},
            .frame = -2,
            .drawn = 6,
            .first = 1,
            .last = 15,
            .passes = 5,
            .target = 20,
            .hurried = true,
            .stepped = 1234};
}

Siren sample_siren() {
    return {.rng = RngState{5},
            .state = SirenState::Singing,
            .hp = 100000,
            .latch = true,
            .area = CellRect::from_corners(-7, 1, 8, 2),
            .clock = {.last = 30, .delay = 3, .frame = 45, .end = 100, .drawn = -1},
            .since = 29,
            .rest = 1000,
            .done = true,
            .cut = true,
            .killer = Side{1, 4294967295U},
            .cell = {4, -9},
            .picture = true,
            .start = 11};
}

Gorgon sample_gorgon() {
    return {.rng = RngState{6},
            .state = GorgonState::Gone,
            .hp = -150000,
            .latch = true,
            .area = CellRect::from_corners(0, 0, 63, 63),
            .clock = {.last = 31, .delay = 1, .frame = 13, .end = 24, .drawn = -2},
            .since = 30,
            .rest = 500,
            .loops = 2,
            .wanted = -3,
            .cut = true,
            .killer = Side{3, 0},
            .target = ObjectId{4294967295U},
            .cell = {6, 7},
            .picture = true,
            .loaded_for = std::nullopt};
}

Charm sample_charm() {
    return {
        .cell = {4, -9}, .share = 22, .acc = 999, .since = 30, .len = 1500, .sent = Cell{-1, 2}};
}

// Frame and drawn are -7 and 7, so a lost minus sign or a swap of the two changes the record.
Castle sample_castle() {
    return {.state = CastleState::Casting,
            .next = 1250,
            .attacker = ObjectId{4294967295U},
            .attacked = 12,
            .sound = 375,
            .frame = -7,
            .drawn = 7,
            .last = 11,
            .stepped = true,
            .level = 255,
            .loaded_for = std::nullopt};
}

Fireball sample_fireball() {
    return {.cell = {-8, 9},
            .owner = Side{1, 0},
            .state = FireballState::Striking,
            .frame = 18446744073709551615ULL,
            .clock = 0.0399F,
            .strikes = 4,
            .struck = 2};
}

// The floats are far from 1 on both sides, so a writer with a fixed number of decimals would turn
// -2.5e-7 into zero; an exponent or enough digits is needed.
Wizard sample_wizard() {
    return {.next = -2.5e-7F, .attacker = std::pair{4294967295U, 1e30F}};
}

// Joins the single samples into one record with its lists non-empty. Several lists pair a filled
// entry with a default one, such as Fireball{} and Castle{}, so both extremes are stored side by
// side.
Battle sample_battle() {
    Shot shot = sample_saved_shot();
    Shot second = shot;
    // The second shot differs from the first only in its target, which singles out how the
    // no-object value is stored.
    second.target = no_object;
    return {.shots = {shot, second},
            .fireballs = {sample_fireball(), Fireball{}},
            .lightning = {Bolt{96.0F, 160.0F, 1.68F}, Bolt{-32.5F, 0.0F, 0.52F},
                          Bolt{1e-3F, 3e38F, 0.0F}},
            .lightning_by = {Side{3, 1}, std::nullopt},
            .sight_points = {SavedSightPoint{-1, 2, 6, 120.0F}, SavedSightPoint{0, 0, -3, 0.04F}},
            .charmed = {{ObjectId{4000000000U}, sample_charm()}, {ObjectId{2}, Charm{}}},
            .sirens = {{ObjectId{31}, sample_siren()}, {ObjectId{31}, Siren{}}},
            .gorgons = {{ObjectId{32}, sample_gorgon()}},
            .sea_monsters = {{ObjectId{33}, Point{1.5F, -2.25F}}},
            .sea_monster_states = {{ObjectId{33}, sample_sea_monster()}},
            .wizards = {{ObjectId{34}, sample_wizard()}},
            .castles = {{ObjectId{35}, sample_castle()}, {ObjectId{36}, Castle{}}},
            .chests = {{ObjectId{37}, sample_chest()}},
            .sink_drops = {sample_sink_drop()},
            .sinkings = {sample_sinking(), Sinking{}},
            .parties = {sample_party()}};
}

Carried sample_carried() {
    return {.class_id = 201,
            .cell = {-1, 12},
            .facing = 4294967295U,
            .ship = sample_ship(),
            .combat = sample_combatant(),
            .treasures = {sample_treasure(), Treasure{0, 0, 0}}};
}

Carry sample_carry() {
    // Sets all 128 bits by inverting zero, since a standard integer literal does not reach that
    // width. Storing the permits as a single 64-bit number would lose the upper half.
    const uint128 all = ~uint128{0};
    // The second object has no ship, no combat record and no treasures, beside a first one that
    // has them. The heroes cover both kinds of place used here, aboard the Argo, which carries no
    // data, and on a cell, which carries its coordinates.
    return {
        .levels = sample_levels(),
        .magic = sample_magic(),
        .permits = all,
        .score = 18446744073709551615ULL,
        .objects = {sample_carried(), Carried{.class_id = 55,
                                              .cell = {},
                                              .facing = 0,
                                              .ship = std::nullopt,
                                              .combat = std::nullopt,
                                              .treasures = {}}},
        .heroes = {{3, HeroPlace{HeroPlace::Argo{}}}, {255, HeroPlace{HeroPlace::Cell{{12, -7}}}}}};
}

// The outermost record: comparing it after a round trip also checks the carry and, through it, the
// levels, magic and carried objects.
ReportBody sample_report_body() {
    return {.mission = 4, .carry = sample_carry()};
}

} // namespace saltmarch::test
