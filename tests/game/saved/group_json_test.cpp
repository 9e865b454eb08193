// The human player's group commands as saved records: their written forms,
// what each read form may leave out and what it then holds, and what the
// readers refuse.

#include "game/saved/group_json.hpp"
#include "tests/support/group_samples.hpp"
#include "tests/support/json_checks.hpp"
#include "tests/support/json_text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace saltmarch {
namespace {

using test::JsonText;
using test::read_message;

// The records as the saved game puts them out, each with nothing optional set.
HumanAttack plain_attack() {
    // What is not named here keeps its default, and the written-forms test spells those out:
    // `owner` and `route` null, the lists empty, `phase`, `elapsed` and `replan_at` 0, and `kind`
    // -1. `AttackMode::Approaching` is written as 1. A changed default in `HumanAttack` therefore
    // shows up in that test.
    return HumanAttack{.serial = 3,
                       .ships = {ObjectId{40}},
                       .players = 6,
                       .classes = 255,
                       .third = 7,
                       .made = 120,
                       .rect = CellRect::from_size(10, 6, 5, 4),
                       .mode = AttackMode::Approaching,
                       .area_players = 6,
                       .area_classes = 255,
                       .armed = 1,
                       .strength = 25};
}

// `sub` is not set, yet it is written as 7, so its default is not zero like that of `extra`.
// `Held` has a `sub` too, and there the written-forms test sets it by hand.
FleetAttack plain_fleet_attack() {
    return FleetAttack{.serial = 4,
                       .ships = {ObjectId{40}, ObjectId{41}},
                       .made = 300,
                       .target = ObjectId{57},
                       .cell = 1294,
                       .command = 21};
}

GatherZone plain_gather_zone() {
    // The group is written under the name of its kind, as `{"Human":12}`. The resource goes out by
    // name, as `"Fish"`, while the flags go out as a plain number, 65536.
    return GatherZone{.group = {ZoneGroup::Human{.serial = 12}},
                      .rect = CellRect::from_size(1, 2, 3, 4),
                      .class_ = Resource::Fish,
                      .flags = human_gather_flags};
}

HumanGuard plain_guard() {
    // The owner is given because a guard has to have one: the readers refuse a guard whose `owner`
    // is null or missing, whereas an attack may go without.
    return HumanGuard{.serial = 7, .owner = {1, 0}, .ships = {ObjectId{12}, ObjectId{15}}};
}

HumanFound plain_found() {
    return HumanFound{.serial = 8, .ships = {ObjectId{42}}};
}

HumanGroup moving_group() {
    // The group's `elapsed` is 12, and the move keeps its own `made` of 480. `tol` and `notices`
    // of the move are left to their defaults, 0 and an empty list, and are still written.
    return HumanGroup{.serial = 3,
                      .ships = {ObjectId{8}, ObjectId{9}},
                      .elapsed = 12,
                      .plain_move =
                          PlainMove{.made = 480,
                                    .to = {20, 14},
                                    .flags = 1,
                                    .slots = {{ObjectId{8}, {20, 14}}, {ObjectId{9}, {21, 14}}}}};
}

WaypointMove patrol() {
    // `cell` and `route` are left at their defaults. The route is no optional value in this
    // record, so it is written as an object with a zero count and empty lists, and not as null.
    return WaypointMove{.serial = 9, .ships = {ObjectId{60}}, .made = 2000, .way = 2};
}

template <typename T>
JsonText text_of(const T& record) {
    // The tables get their field order from `to_json`, so cutting an array to a given length
    // depends on the writer's order, which the written-forms test pins down with literal text.
    return JsonText::of_object(to_json(record));
}

// The fully populated records as written, for the tables to cut down.
struct SampleTexts {
    // The inner records are taken from the front of the samples' lists, so a sample that lost its
    // last target, slot, queued order, held ship, deferred entry or escort would break this
    // set-up: `front()` of an empty list is undefined.
    const JsonText attack = text_of(test::sample_human_attack());
    const JsonText target = text_of(test::sample_human_attack().targets.front());
    const JsonText slot = text_of(test::sample_human_attack().slots.front());
    const JsonText fleet = text_of(test::sample_fleet_attack());
    const JsonText queued = text_of(test::sample_fleet_attack().queue.front());
    const JsonText held = text_of(test::sample_fleet_attack().held.front());
    const JsonText zone = text_of(test::sample_gather_zone());
    const JsonText deferred = text_of(test::sample_gather_zone().deferred.front());
    const JsonText escort = text_of(test::sample_gather_zone().escorts.front());
    const JsonText guard = text_of(test::sample_human_guard());
    const JsonText found = text_of(test::sample_human_found());
    const JsonText group = text_of(test::sample_human_group());
    const JsonText move = text_of(test::sample_plain_move());
    const JsonText waypoint = text_of(test::sample_waypoint_move());
};

TEST(GroupJson, WritesTheSavedFormsByteForByte) {
    // `written` owns its string because it is filled from a call made for the row, while the label
    // and the expected text can be views of literals, which last for the whole program.
    struct Row {
        std::string_view label;
        std::string written;
        std::string_view expected;
    };
    // The expected texts are literals and not the writer's own output, so a renamed key, a changed
    // order or a new default shows as a difference. The inner records leave fields out on purpose:
    // an unset `target` or `target_id` in a `Slot`, or `extra` in a `Queued`, must still appear,
    // as 0. Absent optional values are likewise written as null and not dropped.
    const Row rows[] = {
        {"Target",
         to_json(HumanAttack::Target{
             .id = ObjectId{57}, .class_ = 203, .strength = 12, .cell = {14, 9}, .value = 30}),
         R"({"id":57,"class":203,"strength":12,"cell":[14,9],"value":30})"},
        {"Slot", to_json(HumanAttack::Slot{.ship = ObjectId{40}, .cell = {12, 8}}),
         R"({"ship":40,"target":0,"target_id":0,"cell":[12,8]})"},
        {"HumanAttack without owner and route", to_json(plain_attack()),
         R"({"serial":3,"owner":null,"ships":[40],"notices":[],"elapsed":0,"players":6,)"
         R"("classes":255,"third":7,"made":120,"rect":[10,6,5,4],"mode":1,"phase":0,)"
         R"("goal":[0,0],"formation":[0,0],"targets":[],"slots":[],"replan_at":0,"flag":0,)"
         R"("kind":-1,"area_players":6,"area_classes":255,"armed":1,"strength":25,"route":null})"},
        {"Queued", to_json(FleetAttack::Queued{.target = ObjectId{57}, .command = 21}),
         R"({"target":57,"command":21,"extra":0})"},
        {"Held",
         to_json(FleetAttack::Held{
             .ship = ObjectId{40}, .target = ObjectId{57}, .cell = 1294, .command = 21, .sub = 7}),
         R"({"ship":40,"target":57,"cell":1294,"command":21,"extra":0,"sub":7})"},
        {"FleetAttack", to_json(plain_fleet_attack()),
         R"({"serial":4,"ships":[40,41],"notices":[],"elapsed":0,"made":300,"target":57,)"
         R"("cell":1294,"command":21,"sub":7,"extra":0,"queue":[],"held":[],"route":null,)"
         R"("behaviour":null})"},
        {"GatherZone with nothing optional", to_json(plain_gather_zone()),
         R"({"group":{"Human":12},"owner":null,"rect":[1,2,3,4],"class":"Fish","flags":65536,)"
         R"("first_only":false,"deposits":[],"ports":null,"ships":[],"notices":[],"escorts":[],)"
         R"("wrecks":[],"route":null,"deferred":[],"elapsed":0,"done":false,"behaviour":null})"},
        {"Deferred",
         to_json(GatherZone::Deferred{.ship = ObjectId{40},
                                      .a = ObjectId{400},
                                      .class_ = 400,
                                      .b = ObjectId{90},
                                      .code = 31}),
         R"({"ship":40,"a":400,"class":400,"b":90,"code":31})"},
        {"Escort",
         to_json(GatherZone::Escort{
             .ship = ObjectId{50}, .ward = ObjectId{40}, .state = EscortState::Following}),
         R"({"ship":50,"ward":40,"state":10,"target":0})"},
        {"HumanGuard with no optional value", to_json(plain_guard()),
         R"({"serial":7,"owner":[1,0],"ships":[12,15],"notices":[],"elapsed":0,)"
         R"("behaviour":null,"block":null,"route":null})"},
        {"HumanFound with no optional value", to_json(plain_found()),
         R"({"serial":8,"ships":[42],"notices":[],"elapsed":0,"route":null,"behaviour":null,)"
         R"("block":null})"},
        {"HumanGroup with a move under way", to_json(moving_group()),
         R"({"serial":3,"ships":[8,9],"elapsed":12,"behaviour":null,"plain_move":{"made":480,)"
         R"("to":[20,14],"flags":1,"tol":0,"slots":[[8,[20,14]],[9,[21,14]]],"notices":[]}})"},
        {"WaypointMove of a patrol", to_json(patrol()),
         R"({"serial":9,"ships":[60],"notices":[],"elapsed":0,"made":2000,"cell":[0,0],"way":2,)"
         R"("route":{"count":0,"waypoints":[],"progress":[],"numbers":[]},"behaviour":null})"},
    };
    // The label goes into the failure message, and since `EXPECT_EQ` does not stop the test, one
    // run reports each row that differs.
    for (const Row& row : rows)
        EXPECT_EQ(row.written, row.expected) << row.label;
}

// Filled samples and plain records are both used here, so that the set and the empty state of the
// optional values go round. The inner records are tried alone as well, since each has a reader of
// its own.
TEST(GroupJson, RecordsReadBackEqualInEveryForm) {
    EXPECT_TRUE(test::round_trips(test::sample_human_attack()));
    EXPECT_TRUE(test::round_trips(test::sample_human_attack().targets.back()));
    EXPECT_TRUE(test::round_trips(test::sample_human_attack().slots.front()));
    EXPECT_TRUE(test::round_trips(plain_attack()));
    EXPECT_TRUE(test::round_trips(test::sample_fleet_attack()));
    EXPECT_TRUE(test::round_trips(test::sample_fleet_attack().queue.front()));
    EXPECT_TRUE(test::round_trips(test::sample_fleet_attack().held.back()));
    EXPECT_TRUE(test::round_trips(plain_fleet_attack()));
    EXPECT_TRUE(test::round_trips(test::sample_gather_zone()));
    EXPECT_TRUE(test::round_trips(test::sample_gather_zone().deferred.front()));
    EXPECT_TRUE(test::round_trips(test::sample_gather_zone().escorts.front()));
    EXPECT_TRUE(test::round_trips(plain_gather_zone()));
    // The zone carries the group's kind, so both kinds go through it. A fresh plain zone is built
    // in the loop, which leaves the group as the one difference between the two runs.
    for (const ZoneGroup& group :
         {ZoneGroup{ZoneGroup::Human{12}}, ZoneGroup{ZoneGroup::Brain{3}}}) {
        GatherZone zone = plain_gather_zone();
        zone.group = group;
        EXPECT_TRUE(test::round_trips(zone));
    }
    EXPECT_TRUE(test::round_trips(test::sample_human_guard()));
    EXPECT_TRUE(test::round_trips(plain_guard()));
    EXPECT_TRUE(test::round_trips(test::sample_human_found()));
    EXPECT_TRUE(test::round_trips(plain_found()));
    EXPECT_TRUE(test::round_trips(test::sample_human_group()));
    EXPECT_TRUE(test::round_trips(test::sample_plain_move()));
    EXPECT_TRUE(test::round_trips(moving_group()));
    // A group with neither behaviour nor move, as the counterpart to the group with a move under
    // way.
    EXPECT_TRUE(test::round_trips(HumanGroup{.serial = 1, .ships = {ObjectId{4}}}));
    EXPECT_TRUE(test::round_trips(test::sample_waypoint_move()));
    EXPECT_TRUE(test::round_trips(patrol()));
}

// Python's own JSON reader, given each written record, must find the same
// values in the same key order and put them out as the same compact text.
TEST(GroupJson, PythonReadsTheWrittenRecordsAsTheyStand) {
    // One record to a line: the script splits its input at line ends, which works as long as the
    // writer puts no line break inside a record.
    const std::string lines =
        to_json(test::sample_human_attack()) + "\n" + to_json(test::sample_fleet_attack()) + "\n" +
        to_json(test::sample_gather_zone()) + "\n" + to_json(test::sample_human_guard()) + "\n" +
        to_json(test::sample_human_found()) + "\n" + to_json(test::sample_human_group()) + "\n" +
        to_json(test::sample_waypoint_move()) + "\n" + to_json(plain_attack()) + "\n";
    // `json.loads` keeps the keys in the order it meets them, and the separators are given because
    // `json.dumps` otherwise puts a space after commas and colons. Equal text therefore means
    // equal order, values and spacing. On a difference the first such line is printed, so the
    // failed comparison shows it; `end=''` leaves out the newline that would spoil the match with
    // `ok`.
    const std::string script = R"(import json, sys
bad = [l for l in sys.stdin.read().splitlines()
       if json.dumps(json.loads(l), separators=(',', ':')) != l]
print('ok' if not bad else bad[0], end='')
)";
    EXPECT_EQ(test::run_python_on(script, lines), "ok");
}

// Cut-down arrays: where they may end, and what the first field that must
// stand reports when they end before it.
TEST(GroupJson, ShortArraysReportTheFirstFieldThatMustStand) {
    // An array has to reach the last field that must stand, and a refusal gives the position of
    // the first such field that is missing. That can be more than the number of values present.
    // `HumanGuard` ends with `elapsed`, `behaviour`, `block` and `route` at positions 4 to 7,
    // counted from 0. Five values end before `behaviour`, which may be missing, so the reader
    // passes it and stops at `block`, hence `invalid length 6`.
    const SampleTexts t;
    // `GatherZone` cut to 12 lacks `route` (12) and `deferred` (13), which may be missing, and so
    // reports 14, the place of `elapsed`. `HumanFound` cut to 4 passes `route` and `behaviour` and
    // reports 6 for `block`. Fields that an object may leave out can still be needed in an array:
    // `block` is one, and so is `behaviour` in `HumanGroup`, where three values are refused and
    // four pass. Too many values fail as `trailing characters`, but a comma with nothing after it
    // as `trailing comma`.
    test::expect_read_cases({
        {"HumanAttack of 0", read_message<HumanAttack>, "[]",
         "invalid length 0, expected struct HumanAttack with 24 elements"},
        {"HumanAttack of 22", read_message<HumanAttack>, t.attack.array(22),
         "invalid length 22, expected struct HumanAttack with 24 elements"},
        {"HumanAttack of 23", read_message<HumanAttack>, t.attack.array(23), "ok"},
        {"HumanAttack of 25", read_message<HumanAttack>, t.attack.with_extra("x", "0").array(),
         "trailing characters"},
        {"HumanAttack with a trailing comma", read_message<HumanAttack>,
         t.attack.array().substr(0, t.attack.array().size() - 1) + ",]", "trailing comma"},
        {"Target of 4", read_message<HumanAttack::Target>, t.target.array(4),
         "invalid length 4, expected struct Target with 5 elements"},
        {"Target of 6", read_message<HumanAttack::Target>, t.target.with_extra("x", "0").array(),
         "trailing characters"},
        {"Slot of 3", read_message<HumanAttack::Slot>, t.slot.array(3),
         "invalid length 3, expected struct Slot with 4 elements"},
        {"FleetAttack of 10", read_message<FleetAttack>, t.fleet.array(10),
         "invalid length 10, expected struct FleetAttack with 14 elements"},
        {"FleetAttack of 11", read_message<FleetAttack>, t.fleet.array(11), "ok"},
        {"FleetAttack of 12", read_message<FleetAttack>, t.fleet.array(12), "ok"},
        {"FleetAttack of 13", read_message<FleetAttack>, t.fleet.array(13), "ok"},
        {"FleetAttack of 15", read_message<FleetAttack>, t.fleet.with_extra("x", "0").array(),
         "trailing characters"},
        {"Queued of 2", read_message<FleetAttack::Queued>, t.queued.array(2),
         "invalid length 2, expected struct Queued with 3 elements"},
        {"Held of 5", read_message<FleetAttack::Held>, t.held.array(5),
         "invalid length 5, expected struct Held with 6 elements"},
        {"GatherZone of 9", read_message<GatherZone>, t.zone.array(9),
         "invalid length 9, expected struct GatherZone with 17 elements"},
        {"GatherZone of 12 stops at elapsed", read_message<GatherZone>, t.zone.array(12),
         "invalid length 14, expected struct GatherZone with 17 elements"},
        {"GatherZone of 15", read_message<GatherZone>, t.zone.array(15),
         "invalid length 15, expected struct GatherZone with 17 elements"},
        {"GatherZone of 16", read_message<GatherZone>, t.zone.array(16), "ok"},
        {"Deferred of 4", read_message<GatherZone::Deferred>, t.deferred.array(4),
         "invalid length 4, expected struct Deferred with 5 elements"},
        {"Escort of 2", read_message<GatherZone::Escort>, t.escort.array(2),
         "invalid length 2, expected struct Escort with 4 elements"},
        {"Escort of 3", read_message<GatherZone::Escort>, t.escort.array(3), "ok"},
        {"HumanGuard of 4", read_message<HumanGuard>, t.guard.array(4),
         "invalid length 4, expected struct HumanGuard with 8 elements"},
        {"HumanGuard of 5 stops at block", read_message<HumanGuard>, t.guard.array(5),
         "invalid length 6, expected struct HumanGuard with 8 elements"},
        {"HumanGuard of 6", read_message<HumanGuard>, t.guard.array(6),
         "invalid length 6, expected struct HumanGuard with 8 elements"},
        {"HumanGuard of 7", read_message<HumanGuard>, t.guard.array(7), "ok"},
        {"HumanGuard of 9", read_message<HumanGuard>, t.guard.with_extra("x", "0").array(),
         "trailing characters"},
        {"HumanFound of 3", read_message<HumanFound>, t.found.array(3),
         "invalid length 3, expected struct HumanFound with 7 elements"},
        {"HumanFound of 4 stops at block", read_message<HumanFound>, t.found.array(4),
         "invalid length 6, expected struct HumanFound with 7 elements"},
        {"HumanFound of 6", read_message<HumanFound>, t.found.array(6),
         "invalid length 6, expected struct HumanFound with 7 elements"},
        {"HumanFound of 8", read_message<HumanFound>, t.found.with_extra("x", "0").array(),
         "trailing characters"},
        {"HumanGroup of 3", read_message<HumanGroup>, t.group.array(3),
         "invalid length 3, expected struct HumanGroup with 5 elements"},
        {"HumanGroup of 4", read_message<HumanGroup>, t.group.array(4), "ok"},
        {"PlainMove of 5", read_message<PlainMove>, t.move.array(5),
         "invalid length 5, expected struct PlainMove with 6 elements"},
        {"WaypointMove of 7", read_message<WaypointMove>, t.waypoint.array(7),
         "invalid length 7, expected struct WaypointMove with 9 elements"},
        {"WaypointMove of 8", read_message<WaypointMove>, t.waypoint.array(8), "ok"},
        {"WaypointMove of 10", read_message<WaypointMove>, t.waypoint.with_extra("x", "0").array(),
         "trailing characters"},
    });
}

// Objects are looser than arrays on `block`, which a guard or a founding command may leave out by
// key. With several required keys gone, the first in field order is named: `serial` before `kind`,
// and `group` before `done`.
TEST(GroupJson, MissingKeysReportTheFirstRequiredInOrder) {
    const SampleTexts t;
    // Keys are matched by exact case. `ID` counts as an unknown key and is skipped, so `id` is
    // still reported missing. Optional values and some lists may be gone, such as `held`,
    // `escorts`, `wrecks` and `deferred`, but `queue` and `notices` may not. `PlainMove` requires
    // its `tol`, unlike `MoveOrder` in the fleet-task blocks, where it falls back to 0.
    test::expect_read_cases({
        {"HumanAttack without strength", read_message<HumanAttack>,
         t.attack.object_without({"strength"}), "missing field `strength`"},
        {"HumanAttack without serial and kind", read_message<HumanAttack>,
         t.attack.object_without({"serial", "kind"}), "missing field `serial`"},
        {"HumanAttack without owner and route", read_message<HumanAttack>,
         t.attack.object_without({"owner", "route"}), "ok"},
        {"Target with ID in capitals", read_message<HumanAttack::Target>,
         t.target.with_extra("ID", "57").object_without({"id"}), "missing field `id`"},
        {"Target without value", read_message<HumanAttack::Target>,
         t.target.object_without({"value"}), "missing field `value`"},
        {"FleetAttack without queue", read_message<FleetAttack>, t.fleet.object_without({"queue"}),
         "missing field `queue`"},
        {"FleetAttack without held, route and behaviour", read_message<FleetAttack>,
         t.fleet.object_without({"held", "route", "behaviour"}), "ok"},
        {"Held without sub", read_message<FleetAttack::Held>, t.held.object_without({"sub"}),
         "missing field `sub`"},
        {"GatherZone without done", read_message<GatherZone>, t.zone.object_without({"done"}),
         "missing field `done`"},
        {"GatherZone without group and done", read_message<GatherZone>,
         t.zone.object_without({"group", "done"}), "missing field `group`"},
        {"GatherZone without the optional and defaulted", read_message<GatherZone>,
         t.zone.object_without(
             {"owner", "ports", "escorts", "wrecks", "route", "deferred", "behaviour"}),
         "ok"},
        {"Deferred without code", read_message<GatherZone::Deferred>,
         t.deferred.object_without({"code"}), "missing field `code`"},
        {"HumanGuard without owner", read_message<HumanGuard>, t.guard.object_without({"owner"}),
         "missing field `owner`"},
        {"HumanGuard without serial and elapsed", read_message<HumanGuard>,
         t.guard.object_without({"serial", "elapsed"}), "missing field `serial`"},
        {"HumanGuard without behaviour, block and route", read_message<HumanGuard>,
         t.guard.object_without({"behaviour", "block", "route"}), "ok"},
        {"HumanFound without notices", read_message<HumanFound>,
         t.found.object_without({"notices"}), "missing field `notices`"},
        {"HumanFound without route, behaviour and block", read_message<HumanFound>,
         t.found.object_without({"route", "behaviour", "block"}), "ok"},
        {"HumanGroup without elapsed", read_message<HumanGroup>,
         t.group.object_without({"elapsed"}), "missing field `elapsed`"},
        {"PlainMove without tol", read_message<PlainMove>, t.move.object_without({"tol"}),
         "missing field `tol`"},
        {"WaypointMove without route", read_message<WaypointMove>,
         t.waypoint.object_without({"route"}), "missing field `route`"},
        {"WaypointMove without behaviour", read_message<WaypointMove>,
         t.waypoint.object_without({"behaviour"}), "ok"},
    });
}

// What a record holds for what either form left out.
TEST(GroupJson, LeftOutFieldsTakeTheirAbsentValues) {
    // In the blocks below, `want` starts as the full sample and is cleared field by field as the
    // text loses more; only the group's is built from scratch. The checks therefore depend on
    // their order, since a field once cleared stays cleared for the rest of its block.
    const SampleTexts t;
    {
        const JsonText& text = t.attack;
        HumanAttack want = test::sample_human_attack();
        // Of 24 values the first 23 leave out `route`, so that is cleared first, while the owner
        // is still expected to come through.
        want.route.reset();
        EXPECT_TRUE(test::reads_back("attack of 23", text.array(23), want));
        want.owner.reset();
        EXPECT_TRUE(
            test::reads_back("attack object", text.object_without({"owner", "route"}), want));
        // An array cannot skip `owner`, the second value, without shifting the rest, so null
        // stands in its place. It must read the same as a missing key.
        EXPECT_TRUE(
            test::reads_back("attack with null owner", text.with("owner", "null").array(23), want));
    }
    {
        const JsonText& text = t.fleet;
        FleetAttack want = test::sample_fleet_attack();
        // Thirteen of the fourteen values end before `behaviour`. Eleven end after `queue` and so
        // lose `held`, `route` and `behaviour` together, the same three that the object form
        // leaves out next.
        want.behaviour.reset();
        EXPECT_TRUE(test::reads_back("fleet attack of 13", text.array(13), want));
        want.route.reset();
        want.held.clear();
        EXPECT_TRUE(test::reads_back("fleet attack of 11", text.array(11), want));
        EXPECT_TRUE(test::reads_back("fleet attack object",
                                     text.object_without({"held", "route", "behaviour"}), want));
    }
    {
        const JsonText& text = t.zone;
        GatherZone want = test::sample_gather_zone();
        want.behaviour.reset();
        EXPECT_TRUE(test::reads_back("zone of 16", text.array(16), want));
        want.escorts.clear();
        want.wrecks.clear();
        want.route.reset();
        want.deferred.clear();
        // `owner` and `ports` are optional values and become empty, while `escorts`, `wrecks` and
        // `deferred` are lists and come back with nothing in them. `owner` and `ports` have
        // required fields after them, so they can be left out by key but not by cutting an array
        // short.
        want.owner.reset();
        want.ports.reset();
        EXPECT_TRUE(test::reads_back("zone object",
                                     text.object_without({"owner", "ports", "escorts", "wrecks",
                                                          "route", "deferred", "behaviour"}),
                                     want));
        // Case counts: "Ports" is some other key, skipped with its value.
        EXPECT_TRUE(test::reads_back("zone with Ports",
                                     text.with_extra("Ports", "[1,2]")
                                         .object_without({"owner", "ports", "escorts", "wrecks",
                                                          "route", "deferred", "behaviour"}),
                                     want));
        const JsonText& escort = t.escort;
        GatherZone::Escort bare = test::sample_gather_zone().escorts.front();
        // A missing escort target means no object. The sample's own target is overwritten here, so
        // the reader has to supply that default.
        bare.target = no_object;
        EXPECT_TRUE(test::reads_back("escort of 3", escort.array(3), bare));
        EXPECT_TRUE(test::reads_back("escort object", escort.object_without({"target"}), bare));
    }
    {
        const JsonText& text = t.guard;
        HumanGuard want = test::sample_human_guard();
        want.route.reset();
        EXPECT_TRUE(test::reads_back("guard of 7", text.array(7), want));
        // An array of seven keeps `behaviour` and `block`, so they are cleared after that check
        // and before the object that lacks them.
        want.behaviour.reset();
        want.block.reset();
        EXPECT_TRUE(test::reads_back("guard object",
                                     text.object_without({"behaviour", "block", "route"}), want));
    }
    {
        const JsonText& text = t.found;
        HumanFound want = test::sample_human_found();
        // An array may not end before `block`, so a missing block is given as null there. `route`
        // and `behaviour` are still in the text and must be read as usual.
        want.block.reset();
        EXPECT_TRUE(
            test::reads_back("found with null block", text.with("block", "null").array(), want));
        want.route.reset();
        want.behaviour.reset();
        EXPECT_TRUE(test::reads_back("found object",
                                     text.object_without({"route", "behaviour", "block"}), want));
    }
    {
        // The expected group sets just its serial and ships, and the texts are written by hand so
        // that null and left-out keys can be compared directly. In the array of four, the null is
        // `behaviour`, and `plain_move` is cut off.
        const HumanGroup want{.serial = 1, .ships = {ObjectId{4}}};
        EXPECT_TRUE(
            test::reads_back("group object", R"({"serial":1,"ships":[4],"elapsed":0})", want));
        EXPECT_TRUE(test::reads_back("group of 4", "[1,[4],0,null]", want));
        EXPECT_TRUE(test::reads_back("group with null move",
                                     R"({"serial":1,"ships":[4],"elapsed":0,"plain_move":null})",
                                     want));
    }
    {
        const JsonText& text = t.waypoint;
        WaypointMove want = test::sample_waypoint_move();
        // The ninth value, `behaviour`, is the one that an array of eight lacks; `route`, the
        // eighth, has to be there.
        want.behaviour.reset();
        EXPECT_TRUE(test::reads_back("waypoint move of 8", text.array(8), want));
    }
}

TEST(GroupJson, RefusesRepeatsValuesOutOfRangeAndWrongKinds) {
    // A repeat is refused even when the first copy left nothing behind. `owner`, `behaviour`,
    // `block` and `plain_move` come as null and then null again, and `held` as an empty list
    // twice. A reader that looked for a repeat by asking whether the field was already set would
    // let these through, so it has to remember which keys it has seen.
    const SampleTexts t;
    // Ranges belong to the single field: 40000 is past the i16 limit of 32767 for `kind`, 128 past
    // the i8 limit of 127 for `way`, and -2147483649 is one below the least i32 for `cell`. An
    // empty array for a `FoundBlock` is taken as its array form with no values, hence a length and
    // not a type error. `Brain` as a bare string lacks the value that the kind must carry. A
    // waypoint move must have a real route, although an attack may hold null there.
    test::expect_read_cases({
        {"owner null twice", read_message<HumanAttack>,
         t.attack.with("owner", "null").with_extra("owner", "null").object(),
         "duplicate field `owner`"},
        {"targets twice", read_message<HumanAttack>, t.attack.with_extra("targets", "[]").object(),
         "duplicate field `targets`"},
        {"kind -1", read_message<HumanAttack>, t.attack.with("kind", "-1").object(), "ok"},
        {"kind 40000", read_message<HumanAttack>, t.attack.with("kind", "40000").object(),
         "invalid value: integer `40000`, expected i16"},
        {"mode 256", read_message<HumanAttack>, t.attack.with("mode", "256").object(),
         "invalid value: integer `256`, expected u8"},
        {"rect of three", read_message<HumanAttack>, t.attack.with("rect", "[1,2,3]").object(),
         "invalid length 3, expected a tuple of size 4"},
        {"goal not a pair", read_message<HumanAttack>, t.attack.with("goal", "7").object(),
         "invalid type: integer `7`, expected a tuple of size 2"},
        {"owner of one", read_message<HumanAttack>, t.attack.with("owner", "[1]").object(),
         "invalid length 1, expected a tuple of size 2"},
        {"slots not a list", read_message<HumanAttack>, t.attack.with("slots", "{}").object(),
         "invalid type: map, expected a sequence"},
        {"held twice", read_message<FleetAttack>,
         t.fleet.with("held", "[]").with_extra("held", "[]").object(), "duplicate field `held`"},
        {"behaviour null twice", read_message<FleetAttack>,
         t.fleet.with("behaviour", "null").with_extra("behaviour", "null").object(),
         "duplicate field `behaviour`"},
        {"command 256", read_message<FleetAttack>, t.fleet.with("command", "256").object(),
         "invalid value: integer `256`, expected u8"},
        {"cell past i32", read_message<FleetAttack>, t.fleet.with("cell", "-2147483649").object(),
         "invalid value: integer `-2147483649`, expected i32"},
        {"behaviour of two", read_message<FleetAttack>, t.fleet.with("behaviour", "[1,2]").object(),
         "invalid length 2, expected a tuple of size 3"},
        {"route twice", read_message<GatherZone>, t.zone.with_extra("route", "null").object(),
         "duplicate field `route`"},
        {"deposits null", read_message<GatherZone>, t.zone.with("deposits", "null").object(),
         "invalid type: null, expected a sequence"},
        {"class unknown", read_message<GatherZone>, t.zone.with("class", "\"Gold\"").object(),
         "unknown variant `Gold`, expected one of `Amber`, `Fish`, `Leviathan`"},
        {"group of a brain's fleet as a string", read_message<GatherZone>,
         t.zone.with("group", "\"Brain\"").object(),
         "invalid type: unit variant, expected newtype variant"},
        {"escort state 256", read_message<GatherZone::Escort>,
         t.escort.with("state", "256").object(), "invalid value: integer `256`, expected u8"},
        {"block null twice", read_message<HumanGuard>,
         t.guard.with("block", "null").with_extra("block", "null").object(),
         "duplicate field `block`"},
        {"guard owner not a pair", read_message<HumanGuard>, t.guard.with("owner", "null").object(),
         "invalid type: null, expected a tuple of size 2"},
        {"a string for a HumanFound", read_message<HumanFound>, R"("found")",
         "invalid type: string \"found\", expected struct HumanFound"},
        {"found block not a block", read_message<HumanFound>, t.found.with("block", "[]").object(),
         "invalid length 0, expected struct FoundBlock with 6 elements"},
        {"plain_move twice after null", read_message<HumanGroup>,
         t.group.with("plain_move", "null").with_extra("plain_move", "null").object(),
         "duplicate field `plain_move`"},
        {"a slot of three", read_message<PlainMove>, t.move.with("slots", "[[8,[1,2],3]]").object(),
         "trailing characters"},
        {"a slot's cell of one", read_message<PlainMove>,
         t.move.with("slots", "[[8,[1]]]").object(),
         "invalid length 1, expected a tuple of size 2"},
        {"route null", read_message<WaypointMove>, t.waypoint.with("route", "null").object(),
         "invalid type: null, expected struct Route"},
        {"way 128", read_message<WaypointMove>, t.waypoint.with("way", "128").object(),
         "invalid value: integer `128`, expected i8"},
        {"a negative serial", read_message<WaypointMove>, t.waypoint.with("serial", "-3").object(),
         "invalid value: integer `-3`, expected u32"},
    });
}

} // namespace
} // namespace saltmarch
