/*
 * Builds fixed sample values of the ship and object records, with no arguments, randomness or
 * shared state, so repeated calls give equal values. Small samples are nested in larger ones: the
 * fort masks go into the fort fire, that into the combatant, the net into the hunt, and the ship
 * gathers most of the rest. The saved object then holds the ship, the deposit and the combatant,
 * while the fire, load link and shot stand alone. Changing a small sample therefore changes each
 * record that contains it.
 */
#include "tests/support/ship_samples.hpp"

namespace saltmarch::test {

Crew sample_crew() {
    // Designated initialisers must follow the order in which the struct declares its fields, here
    // and below, and a field left out takes its default. The middle squad is the largest unsigned
    // 32-bit value, which a signed 32-bit integer cannot hold and a float would round.
    return {.class_ = 7, .squads = {3, 0xFFFFFFFFU, 1}};
}

HealSlot sample_heal_slot() {
    return {.count = 999, .mends = true};
}

ShipMagic sample_ship_magic() {
    // Each count differs from the others, so a list that comes back shifted or reordered compares
    // unequal.
    return {.counts = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 4294967295U},
            .owner = Side{3, 2}};
}

Gathered sample_gathered() {
    // The cell is the midpoint of the two corners: (10 + 14) / 2 = 12 and (-5 - 1) / 2 = -3.
    return {
        .class_ = Resource::Fish, .cell = {12, -3}, .rect = CellRect::from_corners(10, -5, 14, -1)};
}

Sale sample_sale() {
    // The negative step and turn would come back as large positive numbers if they were read as
    // unsigned.
    return {.state = SaleState::Sliding,
            .from = {796.5F, 478.25F},
            .to = {800.0F, 480.0F},
            .count = 6,
            .at = -2,
            .face = 6,
            .turn = -1,
            .frame = 39};
}

Build sample_build() {
    // Four hits are filled in but the count says 3, so the last entry and the count have to be
    // carried separately; neither can be worked out from the other. The second price is above
    // 2147483647, the signed 32-bit limit.
    return {.yard = ObjectId{41},
            .since = 8,
            .frame = -3,
            .cancelled = true,
            .price = {250, 4000000000U},
            .hits = {BuildHit{3, 15}, BuildHit{255, 4294967295U}, BuildHit{9, 0}, BuildHit{1, 2}},
            .hit_count = 3,
            .pending_move = PendingMove{Cell{-4, 19}, 100},
            .pictures_ready = false};
}

FortMasks sample_fort_masks() {
    return {.players = 1, .classes = 0x0FFFF000U, .kinds = 4};
}

FortFire sample_fort_fire() {
    FortFire fire;
    fire.at_will = false;
    fire.aggressor = true;
    fire.masks = sample_fort_masks();
    fire.seed = RngState{0xDEADBEEFU};
    // Gives each weapon kind its own values, so entries that change places are noticed. For k = 2
    // the target is 102, the draw 65533, the pick 4294967293, the cell (-3, 2) and the last 70002.
    for (std::uint32_t k = 0; k < weapon_kind_count; ++k) {
        fire.targets[k] = ObjectId{100 + k};
        fire.draws[k] = 65535 - k;
        fire.picks[k] = ObjectId{4294967295U - k};
        // k is made signed before it is negated; negating the unsigned value would wrap.
        fire.pick_cells[k] = {-static_cast<std::int32_t>(k) - 1, static_cast<std::int32_t>(k)};
        fire.last[k] = 70000 + k;
    }
    return fire;
}

Combatant sample_combatant() {
    // The floats are chosen across the range: 3.4028235e38 is the largest finite one, 1e-7 is
    // tiny, and 0.1 has no exact binary form, so it survives as text only if enough digits are
    // written (nine significant ones suffice for a float).
    return {.hull = -12.75F,
            .max_hull = 150.0F,
            .weapons = {0, 0, 3, 11},
            .reload = 0.1F,
            .reloads = {0.0F, 1.5F, -0.3F, 3.4028235e38F},
            .burning = 2.25F,
            .wounds = 1e-7F,
            .stone = 0.5F,
            .stone_since = 5000,
            .stone_len = 250,
            .phantom = 120.0F,
            .lime = 4.8F,
            .lime_total = 9.6F,
            .protect_weapons = 120.0F,
            .protect_magic = 0.04F,
            .phantom_span = TickSpan{1, 3000},
            .weapon_span = TickSpan{5000, 3000},
            .magic_span = TickSpan{4294967295U, 1},
            .lime_span = TickSpan{7, 120},
            .conditions = {100, 80, 0, 255},
            .healing = 0.25F,
            .fire = sample_fort_fire()};
}

Aim sample_aim() {
    return {.target = ObjectId{12}, .state = AimState::Committed, .player = -1};
}

Behaviour sample_behaviour() {
    // The aims' players include -128 and 127, the ends of a signed byte, and one state is made
    // from the number 255 instead of a name. The classes mask sets the highest and lowest of 32
    // bits, so it too exceeds the signed range.
    return {.guard = true,
            .ram = true,
            .board = true,
            .aggressor = true,
            .positions = 255,
            .players = 4294967295U,
            .classes = 0x80000001U,
            .fire_state = FireState::AimedOnSwitch,
            .aims = {sample_aim(), Aim{ObjectId{1}, AimState::Released, 127},
                     Aim{ObjectId{2}, AimState{255}, -128},
                     Aim{ObjectId{4294967295U}, AimState::Committed, 13}}};
}

Closing sample_closing() {
    // Shares its planning fields with sample_route_plan() but uses other cells, (12, 30) against
    // (5, 9), so a ship whose closing and attack plans were exchanged would not compare equal.
    return {.target = ObjectId{17},
            .near = true,
            .from = Cell{-1, 2},
            .contact = -1,
            .planned = 640,
            .plan_from = {12, 30},
            .plan_goal = {-12, -30},
            .first_plan = true,
            .contact_wait = true,
            .by_id = true,
            .thrown = 4294967295U,
            .hook_cell = {3, -4},
            .called_off = true};
}

RoutePlan sample_route_plan() {
    return {.planned = 640, .plan_from = {5, 9}, .plan_goal = {14, -9}, .first_plan = true};
}

CloseIn sample_close_in() {
    // Five different numbers, so no two fields can be swapped unnoticed.
    return {.dir = 2, .group = 5, .face = 6, .turn = -1, .count = -3};
}

Grapple sample_grapple() {
    return {.with = ObjectId{33},
            .boarder = true,
            .stage = GrappleStage::Retract,
            .at = {810.0F, 480.0F},
            .home = {800.0F, 480.0F},
            .from = {796.5F, 478.25F},
            .face = 2,
            .facing = 7,
            .ticks = 12,
            .clock = 0.04F,
            .fight = 25,
            .won = true,
            .rope = true};
}

RamRun sample_ram_run() {
    // The home point mixes signs and has a half, so a lost sign or a cut to whole numbers shows.
    return {.target = ObjectId{33},
            .stage = RamStage::Impact,
            .home = {800.0F, -480.5F},
            .ticks = 512,
            .clock = 0.03F,
            .frames = 14};
}

RamHit sample_ram_hit() {
    return {.rock = -1,
            .frame = std::uint8_t{255},
            .step = RockStep{3},
            .from = {871.5F, 480.0F},
            .to = Point{864.0F, 480.0F},
            .ticks = 9,
            .clock = 0.01F};
}

LoadRun sample_load_run() {
    // The points use eighths and sixteenths, such as -3.125 and 6.0625, which a float holds
    // exactly; the whole-number fields all differ from each other.
    return {.target = ObjectId{90},
            .building = true,
            .stage = LoadRunStage::PlankUp,
            .contact = HookFlight::Taken,
            .released = true,
            .thrown = 100,
            .flight = 12,
            .at = {1.5F, 2.25F},
            .home = {-3.125F, 4.0F},
            .from = {5.0F, 6.0625F},
            .face = 3,
            .facing = 5,
            .point = 4,
            .count = 9,
            .ticks = 17,
            .plank = -2,
            .sail = -1,
            .rope = true,
            .hook_at = {7.75F, 8.5F}};
}

Landing sample_landing() {
    return {.state = LandingState::Berthed,
            .abort = true,
            .dir = 7,
            .group = std::uint8_t{2},
            .walk_dir = 5,
            .line = false,
            .from = {100.5F, 200.25F},
            .to = {132.0F, 232.0F},
            .count = 33,
            .at = -2,
            .back = 31,
            .face = 6,
            .turn = -1,
            .furl = -1,
            .hull_ticks = 2,
            .plank = -4,
            .porters = 12,
            .plank_at = {140.0F, 240.5F},
            .clock = 0.36F,
            .dock = ObjectId{55U},
            .load = -7};
}

Net sample_net() {
    // The frame and the shown frame differ by one, so neither can stand in for the other.
    return {.frame = 9, .shown = 8, .facing = 3, .at = {-2, 40}};
}

Hunt sample_hunt() {
    return {.step = HuntStep::CastingLine,
            .planned = 99,
            .plan_from = {-1, -1},
            .plan_goal = {20, 21},
            .first_plan = true,
            .catch_ = -5,
            .turn_to = 7,
            .turn = -1,
            .frame = 55,
            .line = -3,
            .haul = 4,
            .gear = {1200, -64},
            .called_off = true,
            .held = true,
            .net = sample_net()};
}

Treasure sample_treasure() {
    return {.kind = 15, .param = 300, .amount = 4294967295U};
}

Deposit sample_deposit() {
    return {.resource = Resource::Leviathan, .remaining = 0.5F, .regrows = 7, .refill = 1.25F};
}

Ship sample_ship() {
    // Starts from the defaults and assigns field by field. No assignment reads another, so their
    // order is free, but a field added to Ship keeps its default here until a line is written for
    // it, and the compiler will not point that out.
    Ship ship;
    ship.kind = 11;
    ship.heading = 7;
    ship.speed = 1.7F;
    // 3e-5 is small enough that a writer may choose exponent notation, which the reader must then
    // accept.
    ship.path = {{100.5F, 200.25F}, {-64.0F, 3e-5F}};
    ship.rotation = 23;
    ship.turn_clock = 0.11F;
    ship.blocked = 0.5F;
    ship.priority = 100;
    ship.patience = 6;
    ship.order_tag = 9;
    ship.waited = 0.2F;
    ship.stalled = 1.9F;
    ship.remembered = {{1, 2}, {-3, 4}};
    ship.planned = 3.5F;
    ship.pending = Point{12.0F, -13.5F};
    ship.way = -40;
    ship.way_rest = 7;
    ship.brake = -3;
    // The smallest signed 32-bit value, written as a subtraction because 2147483648 does not fit
    // an int and would become a wider literal before the minus is applied.
    ship.accel = -2147483647 - 1;
    ship.ahead = Cell{5, 6};
    ship.move_state = MoveState::Entering;
    ship.between = true;
    ship.entering = {-7, 8};
    ship.goal = Cell{9, -10};
    ship.face = 255;
    ship.furl = 4.5F;
    ship.rock = 3;
    ship.rock_back = true;
    ship.rock_ticks = 11;
    ship.rock_clock = 0.02F;
    ship.cargo = 250.5F;
    ship.cargo_kind = Resource::Leviathan;
    ship.task = Task{Task::Sell{sample_sale()}};
    ship.crew = sample_crew();
    ship.armour = 2;
    ship.ram = 1;
    ship.behaviour = sample_behaviour();
    ship.home_port = ObjectId{71};
    ship.last_deposit = ObjectId{72};
    ship.gathered = sample_gathered();
    ship.berth_wait = 73;
    ship.blow = 74U;
    ship.treasures = {sample_treasure(), Treasure{16, 0, 1}};
    ship.magic = sample_ship_magic();
    ship.heroes = {5, 0, 255};
    ship.argo = true;
    ship.attack_step = true;
    ship.experience = -10000;
    for (std::size_t k = 0; k < arms_category_count; ++k) {
        // Lengths cycle through 0, 1 and 2: category 0 is empty, 1 holds one 10, 2 holds two 20s
        // and 3 is empty again. The parentheses select the count-and-value constructor; braces
        // would mean a list of elements.
        ship.conditions[k] = std::vector<std::uint8_t>(k % 3, static_cast<std::uint8_t>(k * 10));
    }
    ship.heal_slots = {sample_heal_slot(), HealSlot{0, false}};
    ship.argus_count = 999;
    ship.grapple = sample_grapple();
    ship.ram_run = sample_ram_run();
    ship.ram_hit = sample_ram_hit();
    ship.load_run = sample_load_run();
    ship.landing = sample_landing();
    ship.close_in = sample_close_in();
    ship.build = sample_build();
    ship.dock_step = 4294967295U;
    ship.slide_end = true;
    ship.caps = 0x400U;
    ship.lcg = RngState{0U};
    ship.hunt = sample_hunt();
    ship.net_busy = true;
    ship.hook_busy = true;
    ship.closing = sample_closing();
    ship.attack_plan = sample_route_plan();
    ship.ram_wait = 151;
    ship.board_wait = 152;
    ship.firing = true;
    for (std::uint32_t k = 0; k < 12; ++k)
        ship.fire_times[k] = 1000 * k + 1;
    // Not the same read backwards, so a reversed list is noticed.
    ship.items_ready = {true, false, true, true,  false, false,
                        true, false, true, false, true,  true};
    ship.positions_ready = {true, false, false, true};
    return ship;
}

SavedObject sample_saved_object() {
    // The label holds a quote, a newline and a backslash, which JSON must escape, and the two
    // UTF-8 bytes of an accented letter, which must stay together. The dormant deposit has no
    // remaining amount while the live one has 0.5, so both the empty and the filled form of that
    // field occur in one record.
    return {.id = ObjectId{4294967295U},
            .class_id = 211,
            .fields = {211, 0, 4294967295U},
            .x = 871.5F,
            .y = -0.125F,
            .label = "Argo \"the swift\"\n\\ \xC3\xA9",
            .owner = Side{1, 3},
            .ship = sample_ship(),
            .deposit = sample_deposit(),
            .dormant = std::pair{Deposit{Resource::Fish, std::nullopt, 0, 0.0F}, 2.5F},
            .combat = sample_combatant(),
            .asleep = 0.56F,
            .made_depth = -3};
}

ShipFire sample_saved_fire() {
    // The frame is the largest unsigned 64-bit value. A double is exact for whole numbers only up
    // to 2 to the power 53, so a number parsed through one would come back changed.
    return {.ship = ObjectId{12}, .size = 2, .frame = 18446744073709551615ULL, .time = 4294967295U};
}

LoadLink sample_load_link() {
    return {.ship = ObjectId{3}, .other = ObjectId{9}};
}

Shot sample_saved_shot() {
    // Target, rope and shooter carry three different ids, so a mix-up between them shows.
    return {.letter = 18,
            .variant = 1,
            .from = {10.5F, -20.25F},
            .to = {300.0F, 400.125F},
            .target = ObjectId{77},
            .strikes = true,
            .damage = 12.5F,
            .wounds = 0.3F,
            .wear = 0.7F,
            .item = 254,
            .flaming = true,
            .age = 0.16F,
            .flight = 1.0F,
            .apex = 48.0F,
            .rope = ObjectId{5U},
            .shooter = ObjectId{6U},
            .by = Side{3, 1},
            .volcanic = true,
            .trail = false};
}

} // namespace saltmarch::test
