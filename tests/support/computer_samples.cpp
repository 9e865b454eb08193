/*
 * Builds fixed computer-player and script records from the bottom up, so that larger samples reuse
 * the smaller ones. The steps, asks and block records go into a land fleet, a flotilla and a
 * fleet; those go into a computer or a brain, and the computer into the set of players. The
 * functions return by value and can be called in any order, but a change to a small sample also
 * changes the larger records built from it. Object ids such as 501 and 812 recur across records,
 * while neighbouring fields mostly differ so that a swap shows.
 */
#include "tests/support/computer_samples.hpp"

#include "tests/support/world_samples.hpp"

#include <cstdint>
#include <limits>

namespace saltmarch::test {

namespace {

// Fills 64-bit fields to the top: cut to 32 bits it would come back as 4294967295, and a signed
// reading would give -1.
constexpr std::uint64_t u64_max = std::numeric_limits<std::uint64_t>::max();

// Goes into both the order and the agenda of the land fleet. Its 5000000000 needs more than 32
// bits: cut to 32 it would read back as 705032704.
OrderStep sample_part() {
    return OrderStep{PartOp{PartOp::Ship{11}},
                     true,
                     true,
                     PartAfter{PartAfter::Part{5000000000}},
                     JobState::UnderWay,
                     7,
                     9,
                     3,
                     true,
                     ObjectId{120},
                     ObjectId{4000}};
}

// Shared by the land fleet's cast job and the cast queue, so one set of values passes through both
// containers.
CastAsk sample_cast_ask() {
    return CastAsk{15, ObjectId{812}, {-4, 9}, std::array<std::int32_t, 2>{3, -2}, ObjectId{901},
                   25};
}

} // namespace

MoveOrder sample_move_order() {
    return MoveOrder{{-3, 44}, {{ObjectId{501}, {-1, 2}}, {ObjectId{502}, {3, 4}}}, -2};
}

// The values are positional, so a member added in the middle of the type shifts those after it.
// They sit at the edges of their widths: 32767 and -32768 are the 16-bit limits, and 0x10001 cut
// to 16 bits would become 1. The last list is empty on purpose of contrast with the filled ones
// before it, and one rectangle has a zero size.
GuardBlock sample_guard_block() {
    return GuardBlock{
        900,
        CellRect::from_size(-2, 3, 10, 12),
        std::vector<std::int16_t>{-1, 0, 32767, -32768},
        0x10001,
        static_cast<GuardMode>(65535), // no mode has this number
        255,
        true,
        4294967295u,
        CellRect::from_size(5, 6, 0, 7),
        std::vector<Cell>{{1, -1}, {2, 3}},
        std::vector<GuardBlock::Post>{{ObjectId{501}, 4, -5, 880}},
        std::vector<GuardBlock::Engaged>{{ObjectId{502}, ObjectId{777}, -6, 7},
                                         {ObjectId{503}, no_object, 8, 9}},
        std::vector<GuardBlock::Post>{},
    };
}

// 256 is the first number that does not fit in a byte and would come back as 0. The ids run 501,
// 503, 502, so a form that sorts them gives a different record.
FoundBlock sample_found_block() {
    return FoundBlock{
        256,
        CellRect::from_size(1, 2, 3, 4),
        -1,
        true,
        {{CellRect::from_size(1, 2, 3, 4), -1, 255}, {CellRect::from_size(-5, 6, 7, 8), 12, 0}},
        {ObjectId{501}, ObjectId{503}, ObjectId{502}}};
}

// The two ship entries differ in kind: one has a target and negative numbers, the other has
// no_object and zeros, which must come back as they are.
DockBlock sample_dock_block() {
    return DockBlock{ObjectId{612},
                     -130,
                     -7,
                     CellRect::from_size(-1, 2, 30, 40),
                     DockMode::Dock,
                     {{ObjectId{501}, ObjectId{612}, -5, 3, -1, DockShipState::Lost},
                      {ObjectId{502}, no_object, 0, 0, 0, DockShipState::Waiting}},
                     {ObjectId{612}, ObjectId{613}}};
}

TreasureBlock sample_treasure_block() {
    return TreasureBlock{CellRect::from_size(-3, 4, 20, 21),
                         4294967295u,
                         HuntStatus::TakenUndelivered,
                         {{ObjectId{501}, 5, 6, ObjectId{700}, 1234, HuntState::Seeking, 3},
                          {ObjectId{502}, -1, -1, ObjectId{57}, -1, HuntState::Carrying, 0}},
                         {{ObjectId{700}, 3, 1234}, {ObjectId{701}, 0, -8}},
                         {{ObjectId{57}, 4321}, {ObjectId{58}, -9}},
                         u64_max};
}

// 131072 is twice 65536, so a 16-bit field would turn it into 0.
AttackBlock sample_attack_block() {
    return AttackBlock{CellRect::from_size(-3, 0, 5, 5), ObjectId{999}, 131072, true};
}

LandFleet sample_land_fleet() {
    // A number no state names reads and writes back as it is.
    TownOrder order{
        31, -4, 0x180, 2, 7, {sample_part(), OrderStep{}}, static_cast<TownOrderState>(3)};
    // The agenda has one entry for each of the job forms Ask, Part and Cast, so a mix-up of their
    // tags shows. The order's second step is a default one beside the full one.
    return LandFleet{
        4950,
        true,
        true,
        {
            AgendaEntry{5, computer::Job{computer::Job::Ask{
                               {92, -3, 1, 4}, 16, JobState::UnderWay, 31, ObjectId{812}}}},
            AgendaEntry{-1, computer::Job{computer::Job::Part{31, 0, 2, 7, sample_part()}}},
            AgendaEntry{9, computer::Job{computer::Job::Cast{sample_cast_ask(), 3,
                                                             JobState::Running, 4, true}}},
        },
        {order},
        32,
        {ObjectId{812}, ObjectId{813}},
        true,
    };
}

// Members are set by name on a default Flotilla, so a member added to the type keeps its default
// here until a line sets it.
Flotilla sample_flotilla() {
    Flotilla f;
    f.role = 11;
    f.base = 2;
    f.ships = {ObjectId{501}, ObjectId{502}, ObjectId{503}};
    f.period = 75;
    f.last = 4000;
    f.started = true;
    f.task = 13;
    // Signs alternate and the magnitudes count up, so a lost sign or a shifted place shows; the
    // last is the largest signed 32-bit number.
    f.p = {-1, 2, -3, 4, -5, 6, -7, 8, -9, 10, -11, 2147483647};
    f.state = 17;
    f.stack = {1, 2, 3, 4, 5, 6, 7, 8, 9, 4294967295u};
    f.sp = 9;
    f.step = true;
    f.len = 33;
    f.since = 3900;
    f.wants = true;
    f.worn = true;
    f.worn_at = 3800;
    f.count = -12;
    f.area = CellRect::from_size(-1, -2, 3, 4);
    f.zone = CellRect::from_size(5, 6, 7, 8);
    f.home = CellRect::from_size(9, 10, 11, 12);
    // One mail carries twelve values and the other an empty list, which covers both lengths side
    // by side.
    f.mail = {Mail{3, 3990, 7, {1, -1, 2, -2, 3, -3, 4, -4, 5, -5, 6, -6}}, Mail{2, 0, 0, {}}};
    f.order = FleetOrder{FleetOrder::Found{57, {-3, 12}, 2}};
    f.clocks = {10, 20, 30, 40};
    f.behaviour = std::array<std::uint32_t, 3>{1, 2, 3};
    f.block = 140;
    f.joined = {{ObjectId{501}, 140, 300, 0}, {ObjectId{502}, 140, 305, 9}};
    f.move_order = sample_move_order();
    f.elapsed = 21;
    f.target = ObjectId{777};
    f.no_notices = true;
    f.dock_block = sample_dock_block();
    f.guard = sample_guard_block();
    f.treasure = sample_treasure_block();
    f.founding = sample_found_block();
    return f;
}

Computer sample_computer() {
    Computer c;
    c.owner = {3, 1};
    c.difficulty = 2;
    c.rng = RngState{0xDEADBEEF};
    c.bases = {ComputerBase{ObjectId{812},
                            static_cast<BaseState>(4), // no state has this number
                            true,
                            100,
                            u64_max,
                            5,
                            6,
                            static_cast<StepProgress>(7), // nor has this
                            8,
                            AskRef{92, -3, 1, std::nullopt},
                            CellRect::from_size(-1, 2, 3, 4),
                            {-7, 8},
                            {{{1, CellRect::from_size(1, 2, 3, 4)},
                              {2, CellRect::from_size(-5, 6, 7, 8)},
                              {3, {}},
                              {4, CellRect::from_size(9, 9, 9, 9)}}}},
               ComputerBase{}};
    // The sum 80 + 255 is 335, which a byte would cut to 79. This AskRef has its last value
    // present, while the one in the base above leaves it out.
    c.requests = {ComputerRequest{255, -1, -2, -3, 4, 1, -5, RequestState::Failed, 50, 60, 70,
                                  AskRef{80 + 255u, -5, 1, 4}}};
    c.flotillas = {sample_flotilla(), Flotilla{}};
    c.helps = {{0, 1}, {1, 1}};
    c.enemy = 4;
    c.hits = 7;
    c.hitter = 5;
    c.spared = 0x30;
    c.helped_at = 3000;
    c.manager = 0;
    c.forts = 1;
    c.reserve = 10;
    c.commander = u64_max;
    // Each value equals its own index, so a shift by one place is visible.
    c.by_role = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    c.building = {{ObjectId{612}, 11, 3}, {ObjectId{613}, 0, u64_max}};
    c.land = sample_land_fleet();
    c.known = {ObjectId{501}, ObjectId{502}, ObjectId{812}};
    c.attacks = {{ObjectId{501}, ObjectId{990}}, {ObjectId{502}, ObjectId{991}}};
    c.magic = sample_magic();
    // 37.5 is exact in binary floating point, so it can be compared for equality.
    c.flame = 37.5F;
    // The first ask has its optional values, one of them a 0 that must stay distinct from the
    // absent value in the second ask.
    c.asks = {SpellAsk{6, true, 1, {-3, 4}, CellRect::from_size(1, 2, 3, 4), 0, -2, 15},
              SpellAsk{7, false, 0, {5, 6}, std::nullopt, std::nullopt, 3, std::nullopt}};
    return c;
}

// The top of the computer players' tree: a full player stands beside a default one, so a record
// with little in it goes through the same path.
Computers sample_computers() {
    Computers c;
    c.on = true;
    c.level = 1;
    c.levels = {{{3, 1}, 7}, {{4, 0}, 0}};
    c.off = {{1, 0}};
    c.tick = 4000;
    c.started = true;
    c.players = {sample_computer(), Computer{}};
    return c;
}

// A default ask with 0 follows the full one, so the queue's order matters too.
CastQueue sample_cast_queue() {
    return CastQueue{250, true, false, {{sample_cast_ask(), 3}, {CastAsk{}, 0}}};
}

// Reuses the flotilla's move order, founding and treasure blocks, but gives its own numbers to
// fields such as elapsed and block.
Fleet sample_fleet() {
    Fleet f;
    f.ships = {ObjectId{501}, ObjectId{502}};
    f.state = 4294967295u;
    f.previous = 3;
    f.started = true;
    f.since = 120;
    f.area = CellRect::from_size(-2, 3, 4, 5);
    f.point = u64_max;
    f.paused_at = 130;
    f.attacked_by = ObjectId{990};
    f.last_area = CellRect::from_size(0, 1, 5, 5);
    f.vars = {1, 2, 3, 4};
    f.repair = RepairOrder{ObjectId{612}, 3, 8, {ObjectId{501}, ObjectId{502}}};
    f.joined = {ObjectId{503}};
    f.move_order = sample_move_order();
    f.elapsed = 11;
    f.span = 500;
    f.behaviour = std::array<std::uint32_t, 3>{4, 5, 6};
    f.block = 190;
    f.founding = sample_found_block();
    f.treasure = sample_treasure_block();
    f.notices = {{ObjectId{501}, 300, 0}, {ObjectId{502}, 308, 1}};
    f.attack = sample_attack_block();
    f.ordered = true;
    f.build = FleetShipAsk{7, 255};
    f.player = Side{3, 2};
    return f;
}

Brain sample_brain() {
    Brain b;
    b.mission = "miss004";
    b.tick = 5000;
    b.fleets = {sample_fleet(), Fleet{}};
    b.requests = {{1, 255}, {0, 3}};
    b.building = {{ObjectId{501}, 7, 1}};
    b.served = 3;
    b.difficulty = 2;
    // The keys 2 and 10 sort one way as numbers and the other way as text.
    b.lands = {{2, sample_land_fleet()}, {10, LandFleet{}}};
    b.side = {0, 1};
    b.watch = {1, 2, 4294967295u};
    b.joined = true;
    b.argus_came = true;
    b.gone = {true, false};
    b.landed = {false, true};
    b.yards = {false, true};
    // The two generators get different states, so exchanging them shows.
    b.rng = RngState{12345};
    b.fleet_rng = RngState{678};
    b.layout = 1;
    b.fields = {1, 2, 3, 4, 5, 6, 7, 8};
    return b;
}

} // namespace saltmarch::test
