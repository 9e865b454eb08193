/*
 * Supplies saved games for tests in two sizes, with the list of their JSON keys. The small one
 * exists twice, as JSON text and as a struct written by hand, so that reading and writing can be
 * checked against each other. The full one sets every field named in the key list, in the list's
 * order, and takes many nested records from the other sample headers.
 */
#include "tests/support/save_game_samples.hpp"

#include "tests/support/computer_samples.hpp"
#include "tests/support/group_samples.hpp"
#include "tests/support/order_samples.hpp"
#include "tests/support/ship_samples.hpp"
#include "tests/support/world_samples.hpp"

#include <limits>

namespace saltmarch::test {

// The count is part of the type: a key added without raising it does not compile, while a count
// raised without a key leaves an empty name at the end.
const std::array<std::string_view, 94> save_game_keys{
    "version",
    "mission",
    "amber",
    "fish",
    "objects",
    "ship_orders",
    "yard_clocks",
    "rnd_init",
    "building_lcgs",
    "constructions",
    "standing_frames",
    "ruins",
    "trainings",
    "garrisons",
    "purses",
    "summons",
    "magic",
    "wind",
    "outcome",
    "clock",
    "ai_timer",
    "rng",
    "hazards",
    "leviathans",
    "shoals_gone",
    "shoals_shown",
    "shoals_up",
    "default_arming",
    "research_levels",
    "research",
    "sight",
    "mending",
    "unit_mends",
    "stock_conditions",
    "stock_repairs",
    "refit_batches",
    "town_fish",
    "tick_orders",
    "outbox",
    "gather_zones",
    "human_attacks",
    "fleet_attacks",
    "waypoint_moves",
    "human_guards",
    "human_founds",
    "human_groups",
    "zone_serial",
    "navy_lcg",
    "ticks",
    "start_sites",
    "delivered",
    "joined",
    "had_argo",
    "woken",
    "taken_houses",
    "house_fades",
    "dug",
    "strait_struck",
    "sold",
    "selling",
    "strait_checked",
    "winning",
    "losing",
    "held",
    "fittings",
    "towns",
    "loads",
    "occupants",
    "site_heroes",
    "brain",
    "computers",
    "human",
    "permits",
    "stats",
    "flyers",
    "nests",
    "walkers",
    "jams",
    "lairs",
    "planks",
    "fires",
    "building_fires",
    "refits",
    "flame",
    "mend_steps",
    "creature_clock",
    "gull_rng",
    "last_attack",
    "brain_flames",
    "brain_brews",
    "volcanoes",
    "battle",
    "game_id",
    "ambient",
};

// Each of these also stands in save_game_keys and in minimal_save_json. The minimal text has seven
// keys more, such as ship_orders, rnd_init and outcome.
const std::array<std::string_view, 15> required_save_game_keys{
    "version", "mission", "amber", "fish", "objects", "constructions", "trainings", "garrisons",
    "purses",  "summons", "magic", "wind", "clock",   "ai_timer",      "rng",
};

// Each value is JSON source, so a string carries its own quotes. The keys are the first 22 of
// save_game_keys, in the same order. Purses are a list of pairs because their key, [3,1], is
// itself a list and cannot name a JSON member; garrisons, keyed by a single id, are an object.
JsonText minimal_save_json() {
    return {
        {"version", "1"},
        {"mission", "\"Ithaca\""},
        {"amber", "120"},
        {"fish", "45"},
        {"objects", "[]"},
        {"ship_orders", "[]"},
        {"yard_clocks", "[]"},
        {"rnd_init", "null"},
        {"building_lcgs", "[]"},
        {"constructions", "[]"},
        {"standing_frames", "[]"},
        {"ruins", "[]"},
        {"trainings", "[]"},
        {"garrisons", "{\"7\":[1,2,3,4,5,6,7,8,9]}"},
        {"purses", "[[[3,1],[10,20]]]"},
        {"summons", "[[4,0.5]]"},
        {"magic", "{\"known\":[3,0],\"learning\":[null,1.5]}"},
        {"wind", "{\"strength\":2,\"direction\":4,\"next_strength\":0,\"next_direction\":0,"
                 "\"elapsed\":0.5,\"period\":10.0,\"rng\":7,\"forced\":null}"},
        {"outcome", "null"},
        {"clock", "12.5"},
        {"ai_timer", "0.25"},
        {"rng", "99"},
    };
}

// Must match minimal_save_json value for value, so a change in one needs the same change in the
// other. Fields not set here, such as wind.next_strength and outcome, rely on the struct's
// defaults. The fractions used, such as 0.5 and 12.5, are exact in binary and compare equal
// without a tolerance.
SaveGame minimal_save_game() {
    SaveGame save;
    save.version = 1;
    save.mission = "Ithaca";
    save.amber = 120;
    save.fish = 45;
    save.garrisons[ObjectId{7}] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    save.purses = {{{3, 1}, {10, 20}}};
    save.summons = {{ObjectId{4}, 0.5F}};
    save.magic.known = {3, 0};
    save.magic.learning = {std::nullopt, 1.5F};
    save.wind.strength = 2;
    save.wind.direction = 4;
    save.wind.elapsed = 0.5F;
    save.wind.period = 10.0F;
    save.wind.rng = RngState{7};
    save.clock = 12.5F;
    save.ai_timer = 0.25F;
    save.rng = RngState{99};
    return save;
}

// Many ids and counts come from one rising run, from 11 in yard_clocks to 76 in sheep_steps, so
// that a value read into the wrong field shows up as a difference.
SaveGame full_save_game() {
    SaveGame s;
    s.version = 1;
    // The quotes and the newline must be escaped in JSON, and the last two bytes are a single
    // UTF-8 letter that must stay together.
    s.mission = "Salamis \"the narrows\"\n\xce\xb1";
    // Above 2147483647, so it survives only if handled as unsigned or wider.
    s.amber = 4000000000U;
    s.fish = 17;
    SavedObject other = sample_saved_object();
    // The copy gets an id of its own, and dropping its ship gives the list an object without one.
    other.id = id_after(other.id);
    other.ship.reset();
    s.objects = {sample_saved_object(), other};
    s.ship_orders = {sample_ship_order()};
    s.yard_clocks = {{ObjectId{11}, 12}, {ObjectId{13}, 14}};
    s.rnd_init = 0xDEADBEEF;
    s.building_lcgs = {{ObjectId{15}, RngState{16}}};
    s.constructions = {sample_construction(), Construction{}};
    s.standing_frames = {{ObjectId{17}, sample_construction()}};
    s.ruins = {{ObjectId{18}, sample_construction()}};
    s.trainings = {sample_training()};
    // The larger id comes first, so the order given differs from the order by id; shoals_gone does
    // the same with 23 and 2.
    s.garrisons = {{ObjectId{40}, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
                   {ObjectId{3}, {9, 8, 7, 6, 5, 4, 3, 2, 1}}};
    s.purses = {{{1, 2}, {300, 400}}, {{3, 0}, {0, 4294967295U}}};
    // 0.1 has no exact float, and -3.75e-7 is negative and small enough to call for an exponent,
    // so both test how the text keeps digits.
    s.summons = {{ObjectId{19}, 0.1F}, {ObjectId{20}, -3.75e-7F}};
    s.magic = sample_magic();
    s.wind = sample_wind();
    s.outcome = Outcome::Defeat;
    s.clock = 1234.5678F;
    s.ai_timer = 0.333333F;
    s.rng = RngState{0x12345678};
    s.hazards = {{ObjectId{21}, sample_hazard()}};
    s.leviathans = {{ObjectId{22}, sample_leviathan()}};
    s.shoals_gone = {{ObjectId{23}, 1.5F}, {ObjectId{2}, 2.5F}};
    s.shoals_shown = {{ObjectId{24}, 3.25F}};
    s.shoals_up = {{ObjectId{25}, 1e20F}};
    s.default_arming = false;
    s.research_levels = {{{1, 0}, sample_levels()}};
    // The list must hold at least five kinds: at(4) is used for refits below and throws if it is
    // shorter.
    const auto kinds = sample_upgrade_kinds();
    s.research = {{ObjectId{26}, kinds.at(0), 2, 5.5F}, {ObjectId{27}, kinds.back(), 3, 0.0F}};
    s.sight = {0, 1, 2, 2, 1, 0};
    s.mending = {ObjectId{28}, ObjectId{29}};
    s.unit_mends = {sample_unit_mend()};
    // Nine inner lists of different lengths, the second empty, so a shifted or dropped slot is
    // noticed.
    s.stock_conditions[ObjectId{30}] = {{{100, 50}, {}, {1}, {2}, {3}, {4}, {5}, {6}, {7, 8, 9}}};
    s.stock_repairs = {sample_stock_repair()};
    s.refit_batches = {{ObjectId{31}, sample_batch()}};
    s.town_fish = {{ObjectId{32}, {3, 4}}};
    s.tick_orders = {{ObjectId{33}, TickOrder{TickOrder::Ran{2, Boxed<Ship>(sample_ship())}}},
                     {ObjectId{34}, TickOrder{TickOrder::Stopped{}}}};
    s.outbox = sample_orders();
    s.gather_zones = {sample_gather_zone()};
    s.human_attacks = {sample_human_attack()};
    s.fleet_attacks = {sample_fleet_attack()};
    s.waypoint_moves = {sample_waypoint_move()};
    s.human_guards = {sample_human_guard()};
    s.human_founds = {sample_human_found()};
    s.human_groups = {sample_human_group()};
    s.zone_serial = 35;
    s.navy_lcg = RngState{0};
    s.ticks = 36;
    s.start_sites = {ObjectId{37}, ObjectId{38}};
    s.delivered = {1, 4};
    s.joined = {2};
    s.had_argo = true;
    s.woken = true;
    s.taken_houses = {{ObjectId{39}, 40}};
    s.house_fades = {{ObjectId{41}, sample_house_fade()}};
    s.dug = {{42, 43, 44, 45, 46}};
    s.strait_struck = true;
    s.sold = {ObjectId{47}};
    s.selling = {{ObjectId{48}, 49}};
    s.strait_checked = true;
    s.winning = 50;
    s.losing = 51;
    s.held = {{ObjectId{52}, sample_treasure()}};
    s.fittings = {{ObjectId{53}, {{1, 2}, {3}}}};
    s.towns = sample_towns();
    s.loads = {sample_load_link()};
    s.occupants = {{ObjectId{54}, ObjectId{55}}};
    s.site_heroes = {{ObjectId{56}, {1, 2, 3}}};
    s.brain = sample_brain();
    s.computers = sample_computers();
    s.human = Side{1, 0};
    // 2^128 - 1 has 39 digits and is lost if it passes through a double or a 64-bit integer on the
    // way.
    s.permits = std::numeric_limits<uint128>::max();
    s.stats = sample_stats();
    s.flyers = {sample_flyer()};
    s.nests = {sample_nest()};
    s.walkers = {sample_walker()};
    s.jams = {sample_jam()};
    s.lairs = {{ObjectId{57}, sample_lair()}};
    s.planks = {sample_plank()};
    s.fires = {sample_saved_fire()};
    s.building_fires = {sample_building_fire()};
    s.refits = {{ObjectId{58}, kinds.at(4), 1, 2.0F}};
    // Negative zero equals 0.0F under ==, so a lost sign shows only when the written text or the
    // bits are compared.
    s.flame = -0.0F;
    s.mend_steps = {{ObjectId{59}, {60, 61}}};
    s.creature_clock = 7.125F;
    s.gull_rng = RngState{62};
    s.last_attack = Point{100.5F, -64.0F};
    s.brain_flames = {{{63, 64}, {1.5F, 2.5F}}};
    s.brain_brews = {{ObjectId{65}, {66, 67}, 8.5F}};
    s.volcanoes = {{ObjectId{68}, sample_volcano()}};
    s.battle = sample_battle();
    s.game_id = 69;
    FlockSheep sheep{.col = 1,
                     .row = 2,
                     .target_col = 2,
                     .target_row = 2,
                     .heading = 3,
                     .frame = 4,
                     .x = 72.5F,
                     .y = 40.0F,
                     .last = 70,
                     .idle_at = 71,
                     .move_at = 72,
                     .moving = true};
    Flock flock{.sheep = {sheep}, .pen = {}};
    // One set cell in an otherwise zero pen, away from the start, shows whether positions are
    // kept.
    flock.pen[9] = 1;
    s.ambient = SavedAmbient{.gulls = {Gull{.flying = true,
                                            .heading = 5,
                                            .steps = 73,
                                            .wait = -0.5F,
                                            .x = 10.0F,
                                            .y = 11.0F,
                                            .flight_time = 0.0625F}},
                             .glints = {{ObjectId{74}, Glint{.active = true,
                                                             .elapsed = 0.125F,
                                                             .frame_time = 0.08F,
                                                             .x = 3.0F,
                                                             .y = 4.0F,
                                                             .wait = 1.5F}}},
                             .flocks = {{ObjectId{75}, flock}},
                             .wake_accumulator = 0.03125F,
                             .wake_switch = true,
                             .sheep_accumulator = 0.015625F,
                             .sheep_steps = 76};
    return s;
}

} // namespace saltmarch::test
