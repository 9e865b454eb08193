/*
 * Builds sample group-command records from constant values. `sample_route` and `sample_notices`
 * supply parts that several records share, and `sample_human_group` nests the plain move, so a
 * change to one of these changes each record built on it. The values mix signs, type limits and
 * repeated entries, which shows up a field stored too narrow, with the wrong sign or in the wrong
 * order.
 */
#include "tests/support/group_samples.hpp"

#include "tests/support/computer_samples.hpp"

namespace saltmarch::test {

// `count` is 2 beside three waypoints, so taking it from the length of that list would show,
// though it does equal the number of progress entries. Each `at` repeats a waypoint: {-3, 40} is
// the second and {7, 7} the third.
Route sample_route() {
    return Route{
        .count = 2,
        .waypoints = {{12, 9}, {-3, 40}, {7, 7}},
        .progress = {{.ship = ObjectId{40}, .dir = -2, .at = {-3, 40}},
                     {.ship = ObjectId{41}, .dir = 1, .at = {7, 7}}},
        .numbers = {0, 2, 1},
    };
}

// The two notices differ in every field, so swapping them or writing one twice changes the result.
std::vector<Notice> sample_notices() {
    return {{.code = 310, .tick = 4812, .ship = ObjectId{40}, .class_ = 1294},
            {.code = 312, .tick = 4900, .ship = ObjectId{41}, .class_ = 401}};
}

// `replan_at` is the largest unsigned 32-bit number and `kind` the lowest signed 16-bit one. The
// second slot has a `target` but `no_object` as its `target_id`, so filling either field from the
// other fails on that slot.
HumanAttack sample_human_attack() {
    return HumanAttack{
        .serial = 3,
        .owner = Side{1, 2},
        .ships = {ObjectId{40}, ObjectId{41}, ObjectId{43}},
        .notices = sample_notices(),
        .elapsed = 17,
        .players = 6,
        .classes = 255,
        .third = 7,
        .made = 120,
        .rect = CellRect::from_size(-10, 6, 5, 4),
        // Numbers no state names read and write back as they are.
        .mode = static_cast<AttackMode>(255),
        .phase = static_cast<AttackPhase>(2),
        .goal = {14, -9},
        .formation = {-12, 8},
        .targets =
            {{.id = ObjectId{57}, .class_ = 203, .strength = -12, .cell = {14, 9}, .value = 30},
             {.id = ObjectId{58}, .class_ = 53, .strength = 40, .cell = {-1, 2}, .value = -5}},
        .slots = {{.ship = ObjectId{40},
                   .target = ObjectId{57},
                   .target_id = ObjectId{57},
                   .cell = {12, -8}},
                  {.ship = ObjectId{41},
                   .target = ObjectId{58},
                   .target_id = no_object,
                   .cell = {13, 8}}},
        .replan_at = 4294967295U,
        .flag = 9,
        .kind = -32768,
        .area_players = 14,
        .area_classes = 127,
        .armed = 2,
        .strength = -25,
        .route = sample_route(),
    };
}

// `extra` needs all 32 bits unsigned, while `cell` is -1 and needs its sign. Both held orders aim
// at object 57 and differ in their other fields, so they can't be matched by target alone.
FleetAttack sample_fleet_attack() {
    return FleetAttack{
        .serial = 4,
        .ships = {ObjectId{40}, ObjectId{41}},
        .notices = sample_notices(),
        .elapsed = 33,
        .made = 300,
        .target = ObjectId{57},
        .cell = -1,
        .command = 24,
        .sub = 255,
        .extra = 4294967295U,
        .queue = {{.target = ObjectId{58}, .command = 21, .extra = 3},
                  {.target = ObjectId{59}, .command = 23, .extra = 0}},
        .held = {{.ship = ObjectId{40},
                  .target = ObjectId{57},
                  .cell = 1294,
                  .command = 21,
                  .extra = 5,
                  .sub = 7},
                 {.ship = ObjectId{41},
                  .target = ObjectId{57},
                  .cell = -7,
                  .command = 22,
                  .extra = 0,
                  .sub = 9}},
        .route = sample_route(),
        .behaviour = TargetFilter{.players = 6, .classes = 255, .third = 4294967295U},
    };
}

// Deposit 401 appears twice on purpose of the list form: a reader that gathered the ids into a set
// would lose one. `flotilla` is 2^64 - 1, which a 32-bit or signed field can't hold. The escorts
// cover both a set target and `no_object`.
GatherZone sample_gather_zone() {
    return GatherZone{
        .group = {ZoneGroup::Computer{.side = 5, .flotilla = 18446744073709551615ULL}},
        .owner = Side{3, 1},
        .rect = CellRect::from_size(-4, 10, 12, 8),
        .class_ = Resource::Leviathan,
        .flags = human_gather_flags,
        .first_only = true,
        .deposits = {ObjectId{400}, ObjectId{401}, ObjectId{401}},
        .ports = std::vector<ObjectId>{ObjectId{90}, ObjectId{91}},
        .ships = {ObjectId{40}, ObjectId{41}},
        .notices = sample_notices(),
        .escorts = {{.ship = ObjectId{50},
                     .ward = ObjectId{40},
                     .state = EscortState::Attacking,
                     .target = ObjectId{77}},
                    {.ship = ObjectId{51},
                     .ward = ObjectId{41},
                     .state = EscortState::Following,
                     .target = no_object}},
        .wrecks = {1294, 4294967295U},
        .route = sample_route(),
        .deferred =
            {{.ship = ObjectId{40},
              .a = ObjectId{400},
              .class_ = 402,
              .b = ObjectId{90},
              .code = 31},
             {.ship = ObjectId{41}, .a = no_object, .class_ = 0, .b = ObjectId{91}, .code = 7}},
        .elapsed = 86,
        .done = true,
        .behaviour = TargetFilter{.players = 1, .classes = 2, .third = 3},
    };
}

// The filter numbers run on from record to record: 8 to 10 here, 11 to 13 for founding, 14 to 16
// for the group and 17 to 19 for the waypoint move. A filter that ends up in the wrong record can
// be told by its numbers.
HumanGuard sample_human_guard() {
    return HumanGuard{
        .serial = 7,
        .owner = {1, 0},
        .ships = {ObjectId{12}, ObjectId{15}, ObjectId{16}},
        .notices = sample_notices(),
        .elapsed = 76,
        .behaviour = TargetFilter{.players = 8, .classes = 9, .third = 10},
        .block = sample_guard_block(),
        .route = sample_route(),
    };
}

HumanFound sample_human_found() {
    return HumanFound{
        .serial = 8,
        .ships = {ObjectId{42}, ObjectId{44}},
        .notices = sample_notices(),
        .elapsed = 101,
        .route = sample_route(),
        .behaviour = TargetFilter{.players = 11, .classes = 12, .third = 13},
        .block = sample_found_block(),
    };
}

// The slots are filled by position, ship first and then cell, so they depend on the order of the
// slot's members.
PlainMove sample_plain_move() {
    return PlainMove{
        .made = 480,
        .to = {-3, 7},
        .flags = 0,
        .tol = -2,
        .slots = {{ObjectId{8}, {20, 14}}, {ObjectId{9}, {-21, 14}}},
        .notices = sample_notices(),
    };
}

// Ships 8 and 9 are also the ships in the nested move's slots; keep the two lists in step when
// changing either.
HumanGroup sample_human_group() {
    return HumanGroup{
        .serial = 3,
        .ships = {ObjectId{8}, ObjectId{9}},
        .elapsed = 12,
        .behaviour = TargetFilter{.players = 14, .classes = 15, .third = 16},
        .plain_move = sample_plain_move(),
    };
}

// `way` is the lowest value of a signed byte; read back as unsigned it would come out as 128.
WaypointMove sample_waypoint_move() {
    return WaypointMove{
        .serial = 9,
        .ships = {ObjectId{60}, ObjectId{61}},
        .notices = sample_notices(),
        .elapsed = 99,
        .made = 2000,
        .cell = {-5, 18},
        .way = -128,
        .route = sample_route(),
        .behaviour = TargetFilter{.players = 17, .classes = 18, .third = 19},
    };
}

} // namespace saltmarch::test
