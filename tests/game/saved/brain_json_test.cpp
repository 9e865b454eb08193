// The mission script's saved records: the brain, its fleets and their
// orders, the spell queues of older saves, and what becomes of an older
// brain once it is read.

#include "game/saved/brain_json.hpp"
#include "game/saved/brain_upgrade.hpp"
#include "tests/support/computer_samples.hpp"
#include "tests/support/json_checks.hpp"
#include "tests/support/json_text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace saltmarch {
namespace {

using test::check_record;
using test::json_repeat;
using test::JsonText;
using test::read_ok;

Brain brain_of(std::string mission, std::uint32_t tick = 0) {
    Brain brain;
    brain.mission = std::move(mission);
    brain.tick = tick;
    return brain;
}

TEST(BrainJson, FullyPopulatedRecordsRoundTrip) {
    check_record(test::sample_fleet());
    check_record(Fleet{});
    // The array form of a written brain has no places for `jobs` and
    // `casts`, so only the object form reads it back.
    for (const Brain& brain : {test::sample_brain(), Brain{}}) {
        const std::string text = to_json(brain);
        EXPECT_EQ(read_ok<Brain>(text), brain);
        EXPECT_EQ(to_json(read_ok<Brain>(text)), text);
    }
}

TEST(BrainJson, Python3SeesNineteenBrainKeysAndTwentyFiveFleetKeys) {
    Brain brain = test::sample_brain();
    brain.jobs = {brain::Job{brain::Job::Repair{1, 2}}};
    brain.casts = {{0, test::sample_cast_queue()}};
    const std::string script = R"(import json, sys
d = json.load(sys.stdin)
print(",".join(d.keys()))
print(",".join(d["fleets"][0].keys()))
print(",".join(d["lands"].keys()))
)";
    EXPECT_EQ(
        test::run_python_on(script, to_json(brain)),
        "mission,tick,fleets,requests,building,served,difficulty,lands,side,watch,joined,argus_"
        "came,"
        "gone,landed,yards,rng,fleet_rng,layout,fields\n"
        "ships,state,previous,started,since,area,point,paused_at,attacked_by,last_area,vars,repair,"
        "joined,move_order,elapsed,span,behaviour,block,founding,treasure,notices,attack,ordered,"
        "build,"
        "player\n"
        "2,10\n");
    auto back = read_ok<Brain>(to_json(brain));
    EXPECT_TRUE(back.jobs.empty() && back.casts.empty());
    brain.jobs.clear();
    brain.casts.clear();
    EXPECT_EQ(back, brain);
}

const JsonText brain_text{
    {"mission", "\"miss004\""},
    {"tick", "0"},
    {"fleets", "[]"},
    {"requests", "[[1,255]]"},
    {"building", "[[501,7,1]]"},
    {"served", "3"},
    {"difficulty", "2"},
    {"jobs", R"([{"Repair":{"fleet":1,"idle":2}}])"},
    {"casts", R"({"1":{"last":5,"started":true,"woken":true,"entries":[]}})"},
    {"lands", R"({"10":{"last":0,"started":false,"woken":false,"queue":[]},"2":[1,true,true,[]]})"},
    {"side", "[0]"},
    {"watch", "[1,0,0]"},
    {"joined", "true"},
    {"argus_came", "true"},
    {"gone", "[true,false]"},
    {"landed", "[false,true]"},
    {"yards", "[false,false]"},
    {"rng", "7"},
    {"fleet_rng", "8"},
    {"layout", "1"},
    {"fields", json_repeat("2", 8)},
};

TEST(BrainJson, FiveKeysAreRequiredAndTheRestTakeDefaults) {
    const auto five = read_ok<Brain>(
        brain_text.object_only({"mission", "tick", "fleets", "requests", "building"}));
    Brain want;
    want.mission = "miss004";
    want.requests = {{1, 255}};
    want.building = {{ObjectId{501}, 7, 1}};
    EXPECT_EQ(five, want);
    EXPECT_EQ(five.difficulty, 1u);
    EXPECT_EQ(five.yards, (std::array<bool, 2>{true, true}));
    EXPECT_EQ(five.layout, 0u);
    EXPECT_EQ(read_ok<Brain>(R"(["miss004",0,[],[],[]])"), brain_of("miss004"));
    EXPECT_EQ(read_ok<Brain>(brain_text.array(5)), five);

    const auto full = read_ok<Brain>(brain_text.object_reversed());
    EXPECT_EQ(read_ok<Brain>(brain_text.array()), full);
    EXPECT_EQ(full.jobs.size(), 1u);
    EXPECT_EQ(full.casts.at(1).last, 5u);
    EXPECT_EQ(full.lands.at(2).last, 1u);
    EXPECT_EQ(full.served, std::uint64_t{3});
}

TEST(BrainJson, Refusals) {
    test::expect_read_cases({
        {"without building", test::read_message<Brain>, brain_text.object_without({"building"}),
         "missing field `building`"},
        {"without mission and tick", test::read_message<Brain>,
         brain_text.object_without({"mission", "tick"}), "missing field `mission`"},
        {"four values", test::read_message<Brain>, brain_text.array(4),
         "invalid length 4, expected struct Brain with 21 elements"},
        {"22 values", test::read_message<Brain>, brain_text.with_extra("x", "1").array(),
         "trailing characters"},
        {"duplicate jobs", test::read_message<Brain>, brain_text.with_extra("jobs", "[]").object(),
         "duplicate field `jobs`"},
        {"a string", test::read_message<Brain>, "\"b\"",
         "invalid type: string \"b\", expected struct Brain"},
        {"request code 256", test::read_message<Brain>,
         brain_text.with("requests", "[[1,256]]").object(),
         "invalid value: integer `256`, expected u8"},
        {"request of three", test::read_message<Brain>,
         brain_text.with("requests", "[[1,2,3]]").object(), "trailing characters"},
        {"building of two", test::read_message<Brain>,
         brain_text.with("building", "[[1,2]]").object(),
         "invalid length 2, expected a tuple of size 3"},
        {"lands key a word", test::read_message<Brain>,
         brain_text.with("lands", R"({"two":[1,true,true,[]]})").object(),
         "invalid value: expected key to be a number in quotes"},
        {"lands key without quotes", test::read_message<Brain>,
         brain_text.with("lands", "{2:[1,true,true,[]]}").object(), "key must be a string"},
        {"lands null", test::read_message<Brain>, brain_text.with("lands", "null").object(),
         "invalid type: null, expected a map"},
        {"casts null", test::read_message<Brain>, brain_text.with("casts", "null").object(),
         "invalid type: null, expected a map"},
        {"side null", test::read_message<Brain>, brain_text.with("side", "null").object(),
         "invalid type: null, expected a sequence"},
        {"watch of two", test::read_message<Brain>, brain_text.with("watch", "[1,2]").object(),
         "invalid length 2, expected an array of length 3"},
        {"fields of nine", test::read_message<Brain>,
         brain_text.with("fields", json_repeat("0", 9)).object(), "trailing characters"},
        {"job a bare name", test::read_message<Brain>,
         brain_text.with("jobs", R"(["Repair"])").object(),
         "invalid type: unit variant, expected struct variant"},
        {"unknown key skipped", test::read_message<Brain>,
         brain_text.with_extra("notes", R"({"a":[1,2]})").object(), "ok"},
    });
}

TEST(BrainJson, LandsAreWrittenInNumericKeyOrder) {
    Brain brain = brain_of("miss001");
    brain.lands = {{10, LandFleet{}}, {2, LandFleet{50, false, false, {}, {}, 0, {}, false}}};
    brain.served = 3;
    const std::string text = to_json(brain);
    EXPECT_NE(text.find(R"("served":3,)"), std::string::npos);
    EXPECT_NE(text.find(R"("lands":{"2":{"last":50,)"), std::string::npos) << text;
    EXPECT_LT(text.find("\"2\":"), text.find("\"10\":"));
    const auto repeated = read_ok<Brain>(
        brain_text.with("lands", R"({"2":[1,false,false,[]],"2":[9,false,false,[]]})").object());
    EXPECT_EQ(repeated.lands.at(2).last, 9u);
    EXPECT_TRUE(read_ok<Brain>(brain_text.with("lands", "{}").object()).lands.empty());
    EXPECT_FALSE(read_ok<Brain>(brain_text.with("served", "null").object()).served);
}

const JsonText fleet_text{
    {"ships", "[501]"},
    {"state", "4"},
    {"previous", "3"},
    {"started", "true"},
    {"since", "10"},
    {"area", "[-1,2,3,4]"},
    {"point", "4294967296"},
    {"paused_at", "12"},
    {"attacked_by", "990"},
    {"last_area", "[0,1,5,5]"},
    {"vars", "[1,2,3,4]"},
    {"repair", R"({"dock":612,"yard":3,"elapsed":1,"mended":[]})"},
    {"joined", "[503]"},
    {"move_order", "[[3,4],[]]"},
    {"elapsed", "5"},
    {"span", "6"},
    {"behaviour", "[1,2,3]"},
    {"block", "130"},
    {"founding", "null"},
    {"treasure", "null"},
    {"notices", "[[501,308,0]]"},
    {"attack", "[[1,2,3,4],9,131072,false]"},
    {"ordered", "true"},
    {"build", "[7,255]"},
    {"player", "[3,2]"},
};

TEST(FleetJson, OptionalFieldsAndDefaults) {
    const auto seven = read_ok<Fleet>(fleet_text.object_only(
        {"ships", "state", "previous", "started", "since", "point", "vars"}));
    EXPECT_FALSE(seven.area || seven.paused_at || seven.attacked_by || seven.repair ||
                 seven.move_order || seven.behaviour || seven.founding || seven.treasure ||
                 seven.attack || seven.build || seven.player);
    EXPECT_EQ(seven.last_area, (CellRect::from_size(0, 0, 0, 0)));
    EXPECT_TRUE(seven.joined.empty() && seven.notices.empty());
    EXPECT_EQ(seven.elapsed + seven.span + seven.block, 0u);
    EXPECT_FALSE(seven.ordered);
    EXPECT_EQ(seven.point, 4294967296u);

    const auto eleven = read_ok<Fleet>(fleet_text.array(11));
    EXPECT_EQ(eleven.attacked_by, ObjectId{std::uint32_t{990}});
    EXPECT_FALSE(eleven.repair || eleven.player);
    EXPECT_EQ(read_ok<Fleet>(fleet_text.object_reversed()), read_ok<Fleet>(fleet_text.array()));

    const std::string written = to_json(Fleet{});
    for (const char* key : {"area", "paused_at", "attacked_by", "repair", "move_order", "behaviour",
                            "founding", "treasure", "attack", "build", "player"})
        EXPECT_NE(written.find(std::string("\"") + key + "\":null"), std::string::npos) << key;
}

TEST(FleetJson, LengthsAndRefusals) {
    std::vector<test::ReadCase> cases{
        {"empty array", test::read_message<Fleet>, "[]",
         "invalid length 0, expected struct Fleet with 25 elements"},
        {"five values", test::read_message<Fleet>, fleet_text.array(5),
         "invalid length 5, expected struct Fleet with 25 elements"},
        {"without vars", test::read_message<Fleet>, fleet_text.object_without({"vars"}),
         "missing field `vars`"},
        {"without since and point", test::read_message<Fleet>,
         fleet_text.object_without({"since", "point"}), "missing field `since`"},
        {"state 2^32", test::read_message<Fleet>, fleet_text.with("state", "4294967296").object(),
         "invalid value: integer `4294967296`, expected u32"},
        {"ship -1", test::read_message<Fleet>, fleet_text.with("ships", "[-1]").object(),
         "invalid value: integer `-1`, expected u32"},
        {"build code 256", test::read_message<Fleet>, fleet_text.with("build", "[7,256]").object(),
         "invalid value: integer `256`, expected u8"},
        {"player of one", test::read_message<Fleet>, fleet_text.with("player", "[3]").object(),
         "invalid length 1, expected a tuple of size 2"},
        {"notice of two", test::read_message<Fleet>, fleet_text.with("notices", "[[1,2]]").object(),
         "invalid length 2, expected a tuple of size 3"},
        {"behaviour of two", test::read_message<Fleet>,
         fleet_text.with("behaviour", "[1,2]").object(),
         "invalid length 2, expected a tuple of size 3"},
        {"notice of four", test::read_message<Fleet>,
         fleet_text.with("notices", "[[1,2,3,4]]").object(), "trailing characters"},
        {"null ships", test::read_message<Fleet>, fleet_text.with("ships", "null").object(),
         "invalid type: null, expected a sequence"},
        {"repair of three", test::read_message<Fleet>,
         fleet_text.with("repair", "[612,3,1]").object(),
         "invalid length 3, expected struct RepairOrder with 4 elements"},
        {"repair without mended", test::read_message<Fleet>,
         fleet_text.with("repair", R"({"dock":612,"yard":3,"elapsed":1})").object(),
         "missing field `mended`"},
        {"repair a string", test::read_message<Fleet>, fleet_text.with("repair", "\"r\"").object(),
         "invalid type: string \"r\", expected struct RepairOrder"},
        {"a number", test::read_message<Fleet>, "1",
         "invalid type: integer `1`, expected struct Fleet"},
        {"unknown keys skipped", test::read_message<Fleet>,
         fleet_text.with_extra("x", "[[{}]]")
             .with("repair", R"({"q":1,"dock":1,"yard":3,"elapsed":1,"mended":[]})")
             .object(),
         "ok"},
    };
    for (std::size_t n : {8u, 9u, 10u})
        cases.push_back({std::to_string(n) + " values", test::read_message<Fleet>,
                         fleet_text.array(n),
                         "invalid length 10, expected struct Fleet with 25 elements"});
    test::expect_read_cases(cases);
}

const JsonText cast_text{{"kind", "5"},      {"town", "812"}, {"cell", "[3,4]"},
                         {"rect", "[1,-2]"}, {"ship", "901"}, {"discount", "0"}};

TEST(CastAskJson, OptionalsAndTheOldQueue) {
    const CastAsk bare{5, std::nullopt, {3, 4}, std::nullopt, std::nullopt, 0};
    EXPECT_EQ(read_ok<CastAsk>(cast_text.object_without({"town", "rect", "ship"})), bare);
    EXPECT_EQ(read_ok<CastAsk>("[5,null,[3,4],null,null,0]"), bare);
    EXPECT_EQ(to_json(bare),
              R"({"kind":5,"town":null,"cell":[3,4],"rect":null,"ship":null,"discount":0})");
    check_record(bare);
    test::expect_read_cases({
        {"five values", test::read_message<CastAsk>, cast_text.array(5),
         "invalid length 5, expected struct CastAsk with 6 elements"},
        {"without discount", test::read_message<CastAsk>, cast_text.object_without({"discount"}),
         "missing field `discount`"},
        {"rect of three", test::read_message<CastAsk>, cast_text.with("rect", "[1,2,3]").object(),
         "trailing characters"},
        {"rect of one", test::read_message<CastAsk>, cast_text.with("rect", "[1]").object(),
         "invalid length 1, expected a tuple of size 2"},
        {"kind -1", test::read_message<CastAsk>, cast_text.with("kind", "-1").object(),
         "invalid value: integer `-1`, expected u32"},
    });
    const JsonText queue{{"last", "250"},
                         {"started", "true"},
                         {"woken", "false"},
                         {"entries", "[[" + cast_text.object() + ",3]]"}};
    EXPECT_EQ(read_ok<CastQueue>(queue.array()).entries.front().tries, 3u);
    EXPECT_TRUE(read_ok<CastQueue>(queue.with("entries", "[]").object()).entries.empty());
    test::expect_read_cases({
        {"without entries", test::read_message<CastQueue>, queue.object_without({"entries"}),
         "missing field `entries`"},
        {"entry of three", test::read_message<CastQueue>,
         queue.with("entries", "[[[5,null,[3,4],null,null,0],3,1]]").object(),
         "trailing characters"},
        {"entries null", test::read_message<CastQueue>, queue.with("entries", "null").object(),
         "invalid type: null, expected a sequence"},
        {"three values", test::read_message<CastQueue>, queue.array(3),
         "invalid length 3, expected struct CastQueue with 4 elements"},
        {"a boolean", test::read_message<CastQueue>, "true",
         "invalid type: boolean `true`, expected struct CastQueue"},
    });
}

// A brain with fleet numbers in every place that holds one.
Brain numbered_brain(std::string mission, std::uint32_t layout) {
    Brain b = brain_of(std::move(mission));
    b.fleets.resize(4);
    for (std::uint32_t i = 0; i < 4; ++i)
        b.fleets[i].ships = {ObjectId{100 + i}};
    b.fleets[0].build = FleetShipAsk{3, 9};
    b.served = 2;
    b.requests = {{0, 1}, {1, 2}, {3, 3}};
    b.building = {{ObjectId{501}, 1, 1}, {ObjectId{502}, 1, 2}};
    b.jobs = {brain::Job{brain::Job::FullTown{3, true}}, brain::Job{brain::Job::Repair{1, 2}},
              brain::Job{brain::Job::Mended{ObjectId{1}, 1, false}}};
    b.side = {0, 2, 3};
    b.casts = {{1, CastQueue{}}, {2, CastQueue{}}};
    b.lands = {{0, LandFleet{}}, {3, LandFleet{}}};
    b.layout = layout;
    return b;
}

TEST(BrainRenumbering, OlderCampaignBrainsGainTheirNewSteps) {
    // "miss004" gained (0, 6) and (2, 4); here they stand at steps 3 and 1.
    const std::vector<ScriptStepKey> script{{0, 1}, {2, 4}, {0, 2}, {0, 6}, {1, 1}, {1, 2}};
    Brain brain = numbered_brain("miss004", 0);
    upgrade_brain_layout(brain, script);

    ASSERT_EQ(brain.fleets.size(), 6u);
    std::vector<std::vector<ObjectId>> ships;
    for (const auto& fleet : brain.fleets)
        ships.push_back(fleet.ships);
    EXPECT_EQ(ships,
              (std::vector<std::vector<ObjectId>>{
                  {ObjectId{100}}, {}, {ObjectId{101}}, {}, {ObjectId{102}}, {ObjectId{103}}}));
    // Old numbers 0..3 become 0, 2, 4, 5.
    EXPECT_EQ(brain.served, std::uint64_t{4});
    EXPECT_EQ(brain.requests, (std::vector<FleetShipAsk>{{0, 1}, {2, 2}, {5, 3}}));
    EXPECT_EQ(brain.building[0].fleet, 2u);
    EXPECT_EQ(brain.building[1].fleet, 4u);
    EXPECT_EQ(std::get<brain::Job::FullTown>(brain.jobs[0].value).fleet, 5u);
    EXPECT_EQ(std::get<brain::Job::Repair>(brain.jobs[1].value).fleet, 2u);
    EXPECT_EQ(brain.side, (std::vector<std::uint64_t>{0, 4, 5}));
    EXPECT_EQ(brain.casts.count(2) + brain.casts.count(4), 2u);
    EXPECT_EQ(brain.lands.count(0) + brain.lands.count(5), 2u);
    EXPECT_EQ(brain.fleets[0].build->fleet, 5u);
    EXPECT_EQ(brain.layout, 1u);
}

TEST(BrainRenumbering, OnlyOlderCampaignBrainsChange) {
    const std::vector<ScriptStepKey> script{{0, 1}, {2, 4}, {0, 2}, {0, 6}, {1, 1}, {1, 5}};
    struct Case {
        const char* label;
        std::string mission;
        std::uint32_t layout;
        std::size_t fleets; // after renumbering
        std::uint32_t layout_after;
    };
    const Case cases[] = {
        {"already renumbered", "miss004", 1, 4, 1},
        {"a campaign mission without new steps", "miss007", 0, 4, 1},
        {"not a campaign mission", "custom04", 0, 4, 0},
        {"past the campaign", "miss014", 0, 4, 0},
        {"step beyond the fleet list", "miss005", 0, 4, 1},
        {"one step", "miss003", 0, 4, 1},
    };
    for (const auto& c : cases) {
        Brain brain = numbered_brain(c.mission, c.layout);
        upgrade_brain_layout(brain, script);
        EXPECT_EQ(brain.fleets.size(), c.fleets) << c.label;
        EXPECT_EQ(brain.layout, c.layout_after) << c.label;
    }
    // miss003 gains (0, 4), which this script lacks; with it at step 0
    // everything moves up.
    Brain brain = numbered_brain("miss003", 0);
    const std::vector<ScriptStepKey> with_step{{0, 4}, {0, 1}};
    upgrade_brain_layout(brain, with_step);
    EXPECT_EQ(brain.fleets.size(), 5u);
    EXPECT_TRUE(brain.fleets[0].ships.empty());
    EXPECT_EQ(brain.served, std::uint64_t{3});
}

TEST(BrainRenumbering, KeysFindTheFirstStepTheyName) {
    const std::vector<ScriptStepKey> script{{0, 1}, {2, 4}, {0, 1}, {0, 6}};
    struct Case {
        std::vector<ScriptStepKey> keys;
        std::vector<std::uint64_t> positions;
    };
    const Case cases[] = {
        {{{0, 6}, {2, 4}}, {3, 1}},
        {{{0, 1}}, {0}},
        {{{1, 9}, {0, 6}}, {3}},
        {{}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fleet_positions_for_keys(c.keys, script), c.positions);
}

TEST(BrainCarry, OldJobsAndSpellQueuesMoveIntoTheAgendas) {
    Brain brain = read_ok<Brain>(
        brain_text.with("tick", "120")
            .with(
                "jobs",
                R"([{"FullTown":{"fleet":1,"forts":true}},{"Repair":{"fleet":2,"idle":5}},{"Repair":{"fleet":4,"idle":5}},{"Mended":[1,2,true]}])")
            .with(
                "casts",
                R"({"4":{"last":5,"started":true,"woken":true,"entries":[[[5,null,[3,4],null,null,0],3]]},"2":[7,true,false,[]]})")
            .with(
                "lands",
                R"({"2":[1,false,false,[{"prio":3,"job":{"Ask":[[1,1,1,1],0,0,null,null]}},{"prio":0,"job":{"Ask":[[2,2,2,2],0,0,null,null]}}]]})")
            .object());
    carry_brain_jobs(brain);
    EXPECT_TRUE(brain.jobs.empty() && brain.casts.empty());
    ASSERT_EQ(brain.lands.size(), 2u); // FullTown and Mended make no agenda

    const AgendaEntry repair{
        1, computer::Job{computer::Job::Ask{{96, 1, 0, std::nullopt}, 0, JobState::New, {}, {}}}};
    const auto& two = brain.lands.at(2);
    ASSERT_EQ(two.queue.size(), 3u);
    EXPECT_EQ(two.queue[1], repair); // in front of the first entry of priority 0
    EXPECT_EQ(two.last, 1u);         // its queue was not empty when the spells came

    const auto& four = brain.lands.at(4);
    ASSERT_EQ(four.queue.size(), 2u);
    EXPECT_EQ(four.queue[0], repair);
    EXPECT_EQ(four.last, 100u); // made at tick 120; its queue held the repair when the spells came
    EXPECT_FALSE(four.started);
    const AgendaEntry cast{0, computer::Job{computer::Job::Cast{
                                  CastAsk{5, {}, {3, 4}, {}, {}, 0}, {}, JobState::New, 3, true}}};
    EXPECT_EQ(four.queue[1], cast);
}

TEST(BrainCarry, AnEmptyAgendaTakesTheQueuesCycle) {
    for (auto [tick, last] : std::vector<std::pair<std::uint32_t, std::uint32_t>>{
             {0, 0}, {49, 0}, {50, 0}, {120, 100}, {150, 100}}) {
        Brain brain = brain_of("miss001", tick);
        brain.jobs = {brain::Job{brain::Job::Repair{0, 0}}};
        carry_brain_jobs(brain);
        EXPECT_EQ(brain.lands.at(0).last, last) << tick;
    }
    Brain brain = brain_of("miss001", 120);
    brain.casts = {{6, CastQueue{77, true, true, {{CastAsk{}, 1}}}}};
    carry_brain_jobs(brain);
    const auto& land = brain.lands.at(6);
    EXPECT_EQ(land.last, 77u);
    EXPECT_TRUE(land.started && land.woken);
    EXPECT_EQ(land.queue.size(), 1u);
}

} // namespace
} // namespace saltmarch
