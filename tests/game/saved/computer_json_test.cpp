// The computer players' saved records: round trips of fully populated
// players, the keys each form may leave out, the joined-entry widening and
// the refusals of their values.

#include "game/saved/computer_json.hpp"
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

// Reads and writes the computer players' records as JSON and compares values, exact text and
// refusal messages. Most records have a sample JsonText, a list of keys and value texts in
// declared order, from which a test derives an object with keys dropped, changed or repeated, or
// an array cut after n values. A cut array is refused at the position of the first required field
// it doesn't reach. Some samples are built from earlier ones at startup, a part into a town order
// and that into a land fleet, so they must stay in that order.
TEST(ComputerJson, FullyPopulatedRecordsRoundTrip) {
    check_record(test::sample_computers());
    check_record(test::sample_flotilla());
    check_record(test::sample_land_fleet());
    check_record(Computers{});
    check_record(ComputerBase{});
}

// An independent reader sees the keys each record writes, in order.
TEST(ComputerJson, Python3SeesTheWrittenKeysInOrder) {
    // Python's json module keeps keys in the order they were read. The script takes entry 0 of
    // each list, so the sample's first player needs at least one base, request, flotilla and ask,
    // or it ends in an IndexError.
    const std::string script = R"(import json, sys
d = json.load(sys.stdin)
p = d["players"][0]
for r in (d, p, p["bases"][0], p["requests"][0], p["flotillas"][0], p["land"], p["asks"][0], p["magic"]):
    print(",".join(r.keys()))
)";
    // One line for each printed record, in the script's order; a line ends at its \n, not at the
    // end of a literal. The player's line has 24 keys, without orders and next_order, which the
    // reader accepts.
    const std::string want =
        "on,level,levels,off,tick,started,players\n"
        "owner,difficulty,rng,bases,flotillas,requests,helps,enemy,hits,hitter,spared,helped_at,"
        "manager,"
        "forts,reserve,commander,by_role,building,land,known,attacks,magic,flame,asks\n"
        "site,state,started,at,step,rounds,order,progress,ended,ask,rect,cell,zones\n"
        "kind,count,flag,prio,fleet,base,key,state,delay,at,ended,ask\n"
        "role,base,ships,period,last,started,task,p,state,stack,sp,step,len,since,wants,worn,worn_"
        "at,"
        "count,area,zone,home,mail,order,clocks,behaviour,block,joined,move_order,elapsed,target,"
        "no_notices,dock_block,guard,treasure,founding\n"
        "last,started,woken,queue,orders,next_order,members,listed\n"
        "letter,urgent,base,cell,rect,flotilla,enemies,kind\n"
        "known,learning,flame_brew,flames,at,flame_at\n";
    EXPECT_EQ(test::run_python_on(script, to_json(test::sample_computers())), want);
}

// A levels entry pairs a side with a number, so [[3,1],7] is side {3,1} with 7, while off is a
// plain list of sides.
const JsonText computers_text{
    {"on", "true"}, {"level", "1"},      {"levels", "[[[3,1],7]]"}, {"off", "[[1,0]]"},
    {"tick", "40"}, {"started", "true"}, {"players", "[]"},
};

TEST(ComputersJson, LevelsAndOffAreTheOnlyDefaults) {
    const auto without = read_ok<Computers>(computers_text.object_without({"levels", "off"}));
    EXPECT_TRUE(without.levels.empty() && without.off.empty());
    EXPECT_EQ(read_ok<Computers>(computers_text.object()).levels,
              (std::vector<std::pair<Side, std::uint64_t>>{{{3, 1}, 7}}));
    // Two values end at level; levels and off, positions 2 and 3, have defaults, so tick at 4 is
    // reported. A level entry must nest its side: in [3,1,7] the first element is a number where a
    // pair is expected.
    test::expect_read_cases({
        {"without tick", test::read_message<Computers>, computers_text.object_without({"tick"}),
         "missing field `tick`"},
        {"ends after level", test::read_message<Computers>, computers_text.array(2),
         "invalid length 4, expected struct Computers with 7 elements"},
        {"six values", test::read_message<Computers>, computers_text.array(6),
         "invalid length 6, expected struct Computers with 7 elements"},
        {"level entry of three", test::read_message<Computers>,
         computers_text.with("levels", "[[3,1,7]]").object(),
         "invalid type: integer `3`, expected a tuple of size 2"},
        {"side of three", test::read_message<Computers>,
         computers_text.with("off", "[[1,0,0]]").object(), "trailing characters"},
        {"a string", test::read_message<Computers>, "\"c\"",
         "invalid type: string \"c\", expected struct Computers"},
    });
}

// All 26 fields in declared order, which the array form depends on. It includes orders and
// next_order, which to_json doesn't write, so this is more than a written player holds.
const JsonText computer_text{
    {"owner", "[3,1]"},
    {"difficulty", "2"},
    {"rng", "5"},
    {"bases", "[]"},
    {"flotillas", "[]"},
    {"requests", "[]"},
    {"helps", "[[0,1],[1,1]]"},
    {"enemy", "4"},
    {"hits", "3"},
    {"hitter", "5"},
    {"spared", "48"},
    {"helped_at", "9"},
    {"manager", "0"},
    {"forts", "1"},
    {"reserve", "2"},
    {"commander", "3"},
    {"by_role", json_repeat("1", 12)},
    {"building", "[[612,11,3]]"},
    {"orders", R"([{"id":4,"prio":0,"base":0,"fleet":null,"parts":[]}])"},
    {"next_order", "5"},
    {"land", R"({"last":1,"started":false,"woken":false,"queue":[]})"},
    {"known", "[501]"},
    {"attacks", "[[501,990]]"},
    {"magic", R"({"known":[1,2],"learning":[null,3.5]})"},
    {"flame", "2.5"},
    {"asks", "[[6,true,0,[1,2],null,null,-1,null]]"},
};

TEST(ComputerJson, OnlySeventeenKeysAreRequired) {
    // Nine of the 26 keys are dropped, which leaves seventeen.
    const auto only = read_ok<Computer>(computer_text.object_without(
        {"enemy", "hitter", "spared", "orders", "next_order", "land", "magic", "flame", "asks"}));
    EXPECT_FALSE(only.enemy || only.hitter);
    EXPECT_EQ(only.spared, 0u);
    EXPECT_TRUE(only.orders.empty());
    EXPECT_EQ(only.next_order, 0u);
    EXPECT_EQ(only.land, LandFleet{});
    EXPECT_EQ(only.magic, Magic{});
    EXPECT_EQ(only.flame, 0.0F);
    EXPECT_TRUE(only.asks.empty());

    // Keys may come in any order: the object with its fields reversed must equal the array, whose
    // values are matched by position.
    const auto full = read_ok<Computer>(computer_text.object_reversed());
    EXPECT_EQ(full.orders.size(), 1u);
    EXPECT_EQ(full.next_order, 5u);
    EXPECT_EQ(full.magic.learning[1], 3.5F);
    EXPECT_EQ(read_ok<Computer>(computer_text.array()), full);

    // The two never-written fields come back empty.
    const std::string written = to_json(full);
    // In declared order, orders and next_order stand between building and land. Finding land
    // straight after building shows that neither was written.
    EXPECT_NE(written.find(R"("building":[[612,11,3]],"land":)"), std::string::npos) << written;
    // The order and the counter of 5 taken from the sample are lost here, so a player that holds
    // them doesn't compare equal after saving and reading.
    const auto back = read_ok<Computer>(written);
    EXPECT_TRUE(back.orders.empty());
    EXPECT_EQ(back.next_order, 0u);
    EXPECT_EQ(back.land, full.land);
}

TEST(ComputerJson, ArrayLengthsAndRefusals) {
    // attacks is the 23rd field and the last required one, so 23 values are enough. magic is the
    // 24th: 23 values leave it default and 24 fill it. asks is the 26th and stays empty at all
    // three lengths.
    for (std::size_t n : {23u, 24u, 25u}) {
        const auto got = read_ok<Computer>(computer_text.array(n));
        EXPECT_EQ(got.asks.empty(), n < 26) << n;
        EXPECT_EQ(got.magic == Magic{}, n < 24) << n;
    }
    // A field that may be left out of an object can still need its place in an array. Ten values
    // end at hitter; spared at 10 has a default, so helped_at at 11 is reported. Nine values end
    // at hits and fail at hitter itself. A repeated key is refused even when its first value was
    // null, so an empty value must not be taken for a key not yet seen.
    test::expect_read_cases({
        {"ends after hitter", test::read_message<Computer>, computer_text.array(10),
         "invalid length 11, expected struct Computer with 26 elements"},
        {"ends after hits", test::read_message<Computer>, computer_text.array(9),
         "invalid length 9, expected struct Computer with 26 elements"},
        {"by_role of 11", test::read_message<Computer>,
         computer_text.with("by_role", json_repeat("1", 11)).object(),
         "invalid length 11, expected an array of length 12"},
        {"by_role of 13", test::read_message<Computer>,
         computer_text.with("by_role", json_repeat("1", 13)).object(), "trailing characters"},
        {"owner of three", test::read_message<Computer>,
         computer_text.with("owner", "[3,1,0]").object(), "trailing characters"},
        {"enemy twice, once null", test::read_message<Computer>,
         computer_text.with("enemy", "null").with_extra("enemy", "4").object(),
         "duplicate field `enemy`"},
        {"building class 256", test::read_message<Computer>,
         computer_text.with("building", "[[612,256,3]]").object(),
         "invalid value: integer `256`, expected u8"},
        {"without helped_at", test::read_message<Computer>,
         computer_text.object_without({"helped_at"}), "missing field `helped_at`"},
        {"unknown key skipped", test::read_message<Computer>,
         computer_text.with_extra("mood", R"({"a":[[1]]})").object(), "ok"},
    });
    const auto nulls =
        read_ok<Computer>(computer_text.with("enemy", "null").with("hitter", "null").object());
    EXPECT_FALSE(nulls.enemy || nulls.hitter);
}

TEST(SpellAskJson, OptionalsAreAbsentOnlyInTheObjectForm) {
    const JsonText text{{"letter", "6"},    {"urgent", "true"},    {"base", "1"},
                        {"cell", "[-3,4]"}, {"rect", "[1,2,3,4]"}, {"flotilla", "0"},
                        {"enemies", "-2"},  {"kind", "15"}};
    const auto without = read_ok<SpellAsk>(text.object_without({"rect", "flotilla", "kind"}));
    EXPECT_FALSE(without.rect || without.flotilla || without.kind);
    // The four numbers of rect are the arguments of CellRect::from_size in order, not two corners.
    // A flotilla of 0 is a value, distinct from none.
    EXPECT_EQ(read_ok<SpellAsk>(text.array()),
              (SpellAsk{6, true, 1, {-3, 4}, CellRect::from_size(1, 2, 3, 4), 0, -2, 15}));
    // kind is the eighth value, and an array can't stop before it though an object may leave it
    // out.
    test::expect_read_cases({
        {"seven values", test::read_message<SpellAsk>, text.array(7),
         "invalid length 7, expected struct SpellAsk with 8 elements"},
        {"letter 256", test::read_message<SpellAsk>, text.with("letter", "256").object(),
         "invalid value: integer `256`, expected u8"},
        {"rect of two", test::read_message<SpellAsk>, text.with("rect", "[1,2]").object(),
         "invalid length 2, expected a tuple of size 4"},
    });
}

// The ask's last value is null: it may be empty, but its place may not be missing, so an ask of
// three values is refused.
const JsonText base_text{
    {"site", "812"},
    {"state", "1"},
    {"started", "true"},
    {"at", "2"},
    {"step", "3"},
    {"rounds", "4"},
    {"order", "5"},
    {"progress", "6"},
    {"ended", "7"},
    {"ask", "[92,-3,1,null]"},
    {"rect", "[1,2,3,4]"},
    {"cell", "[5,6]"},
    {"zones", "[[1,[1,2,3,4]],[2,[0,0,0,0]],[3,[0,0,0,0]],[4,[-1,-1,2,2]]]"},
};
// ask comes last, so an array can be cut just before it. count and key are negative here and must
// be read as signed.
const JsonText request_text{
    {"kind", "3"},   {"count", "-1"}, {"flag", "0"},   {"prio", "2"},
    {"fleet", "4"},  {"base", "1"},   {"key", "-5"},   {"state", "3"},
    {"delay", "50"}, {"at", "60"},    {"ended", "70"}, {"ask", "[83,-5,1,4]"},
};

TEST(BaseJson, SiteAndAskMayBeLeftOut) {
    // An empty base is still written in full, with all four zones as zeros and with site and ask
    // as null.
    EXPECT_EQ(
        to_json(ComputerBase{}),
        R"({"site":null,"state":0,"started":false,"at":0,"step":0,"rounds":0,"order":0,"progress":0,"ended":0,)"
        R"("ask":null,"rect":[0,0,0,0],"cell":[0,0],"zones":[[0,[0,0,0,0]],[0,[0,0,0,0]],[0,[0,0,0,0]],[0,[0,0,0,0]]]})");
    const auto without = read_ok<ComputerBase>(base_text.object_without({"site", "ask"}));
    EXPECT_FALSE(without.site || without.ask);
    EXPECT_EQ(read_ok<ComputerBase>(base_text.object()).ask, (AskRef{92, -3, 1, std::nullopt}));
    // Nine values end at ended. ask at position 9 has a default, unlike a spell ask's kind, so the
    // failure comes at rect, position 10. The rect inside a zone is refused as an array of length
    // 4, where a spell ask's rect is refused as a tuple of size 4. Messages call the record Base,
    // not ComputerBase.
    test::expect_read_cases({
        {"nine values", test::read_message<ComputerBase>, base_text.array(9),
         "invalid length 10, expected struct Base with 13 elements"},
        {"ask twice, once null", test::read_message<ComputerBase>,
         base_text.with("ask", "null").with_extra("ask", "[1,2,3,4]").object(),
         "duplicate field `ask`"},
        {"ask of three", test::read_message<ComputerBase>,
         base_text.with("ask", "[92,-3,1]").object(),
         "invalid length 3, expected a tuple of size 4"},
        {"ask an object", test::read_message<ComputerBase>,
         base_text.with("ask", R"({"code":92})").object(),
         "invalid type: map, expected a tuple of size 4"},
        {"state -1", test::read_message<ComputerBase>, base_text.with("state", "-1").object(),
         "invalid value: integer `-1`, expected u32"},
        {"three zones", test::read_message<ComputerBase>,
         base_text.with("zones", "[[1,[1,2,3,4]],[2,[0,0,0,0]],[3,[0,0,0,0]]]").object(),
         "invalid length 3, expected an array of length 4"},
        {"zone of three", test::read_message<ComputerBase>,
         base_text.with("zones", "[[1,[1,2,3]],[2,[0,0,0,0]],[3,[0,0,0,0]],[4,[0,0,0,0]]]")
             .object(),
         "invalid length 3, expected an array of length 4"},
        {"without cell", test::read_message<ComputerBase>, base_text.object_without({"cell"}),
         "missing field `cell`"},
        {"unknown key skipped", test::read_message<ComputerBase>,
         base_text.with_extra("x", "[{}]").object(), "ok"},
    });
}

// ask has a default in both forms, so eleven values are enough, while ten fail at ended, position
// 10.
TEST(RequestJson, AskIsAbsentWhenLeftOutOfEitherForm) {
    EXPECT_FALSE(read_ok<ComputerRequest>(request_text.array(11)).ask);
    EXPECT_FALSE(read_ok<ComputerRequest>(request_text.object_without({"ask"})).ask);
    EXPECT_EQ(read_ok<ComputerRequest>(request_text.array()).ask, (AskRef{83, -5, 1, 4}));
    test::expect_read_cases({
        {"kind 256", test::read_message<ComputerRequest>, request_text.with("kind", "256").object(),
         "invalid value: integer `256`, expected u8"},
        {"ten values", test::read_message<ComputerRequest>, request_text.array(10),
         "invalid length 10, expected struct Request with 12 elements"},
        {"without key", test::read_message<ComputerRequest>, request_text.object_without({"key"}),
         "missing field `key`"},
    });
}

// The first seven fields, op to before, are required and the last four are not. In op and after, a
// variant with a value is an object with one key, and a variant without one can be a bare string
// such as All.
const JsonText part_text{
    {"op", R"({"Ship":11})"}, {"once", "true"}, {"free", "true"}, {"after", "\"All\""},
    {"state", "2"},           {"tries", "3"},   {"before", "4"},  {"berths", "5"},
    {"refused", "true"},      {"at", "6"},      {"town", "7"},
};
// The part is in its shortest array form inside an order that is itself used as an object, so the
// two forms are mixed at different depths.
const JsonText town_order_text{
    {"id", "4"},    {"prio", "-2"}, {"flags", "128"},
    {"base", "1"},  {"fleet", "2"}, {"parts", "[" + part_text.array(7) + "]"},
    {"state", "3"},
};
// The queue's priorities rise from 1 to 5, so a reader that sorted them in falling order would be
// noticed. A job is an object with one key, its variant's name.
const JsonText land_text{
    {"last", "50"},
    {"started", "true"},
    {"woken", "false"},
    {"queue",
     R"([{"prio":1,"job":{"Ask":[[96,1,0,null],0,0,null,null]}},{"prio":5,"job":{"Cast":{"ask":[5,null,[3,4],null,null,0],"fleet":null,"state":0,"tries":2,"keep":true}}}])"},
    {"orders", "[" + town_order_text.object() + "]"},
    {"next_order", "9"},
    {"members", "[812]"},
    {"listed", "true"},
};

TEST(LandFleetJson, DefaultsAndShortestArrays) {
    // queue is the last required field, so four values are enough. The object with the same four
    // keys must give an equal record.
    const auto four = read_ok<LandFleet>(land_text.array(4));
    EXPECT_TRUE(four.orders.empty() && four.members.empty());
    EXPECT_EQ(four.next_order, 0u);
    EXPECT_FALSE(four.listed);
    EXPECT_EQ(read_ok<LandFleet>(land_text.object_only({"last", "started", "woken", "queue"})),
              four);
    // The queue keeps the order it was saved in, falling priorities or not.
    ASSERT_EQ(four.queue.size(), 2u);
    EXPECT_EQ(four.queue[0].prio, 1);
    EXPECT_EQ(four.queue[1].prio, 5);
    EXPECT_EQ(std::get<computer::Job::Cast>(four.queue[1].job.value).ask,
              (CastAsk{5, std::nullopt, {3, 4}, std::nullopt, std::nullopt, 0}));
    EXPECT_EQ(
        to_json(LandFleet{}),
        R"({"last":0,"started":false,"woken":false,"queue":[],"orders":[],"next_order":0,"members":[],"listed":false})");

    // fleet, flags and state may be missing from an object. In an array state alone can be cut
    // off, as the seventh and last value.
    const auto order =
        read_ok<TownOrder>(town_order_text.object_without({"fleet", "flags", "state"}));
    EXPECT_FALSE(order.fleet);
    EXPECT_EQ(order.flags, 0u);
    EXPECT_EQ(order.state, TownOrderState::New);
    EXPECT_EQ(read_ok<TownOrder>(town_order_text.array(6)).state, TownOrderState::New);
    // Seven values end at before, so berths, refused, at and town come from their defaults.
    const auto part = read_ok<OrderStep>(part_text.array(7));
    EXPECT_EQ(part.berths, 0u);
    EXPECT_FALSE(part.refused || part.at || part.town);
    EXPECT_EQ(read_ok<OrderStep>(part_text.object()).op, PartOp{PartOp::Ship{11}});
}

TEST(LandFleetJson, Refusals) {
    // Ask needs its data, so the bare name is refused as a unit variant. A queue entry may also be
    // an array, and one value stops before its job.
    test::expect_read_cases({
        {"without queue", test::read_message<LandFleet>, land_text.object_without({"queue"}),
         "missing field `queue`"},
        {"three values", test::read_message<LandFleet>, land_text.array(3),
         "invalid length 3, expected struct LandFleet with 8 elements"},
        {"job a bare string", test::read_message<LandFleet>,
         land_text.with("queue", R"([{"prio":1,"job":"Ask"}])").object(),
         "invalid type: unit variant, expected struct variant"},
        {"job unknown", test::read_message<LandFleet>,
         land_text.with("queue", R"([{"prio":1,"job":{"Sail":{}}}])").object(),
         "unknown variant `Sail`, expected one of `Ask`, `Part`, `Cast`"},
        {"entry of one", test::read_message<LandFleet>, land_text.with("queue", "[[1]]").object(),
         "invalid length 1, expected struct Entry with 2 elements"},
    });
    // Two values end at prio; flags at 2 has a default, so base at 3 is reported. Four values end
    // at base and fail at fleet, which needs its place in an array though an object may leave it
    // out.
    test::expect_read_cases({
        {"ends after prio", test::read_message<TownOrder>, town_order_text.array(2),
         "invalid length 3, expected struct TownOrder with 7 elements"},
        {"fleet required in the array", test::read_message<TownOrder>, town_order_text.array(4),
         "invalid length 4, expected struct TownOrder with 7 elements"},
    });
    // Ship and Part carry a value and are refused as bare strings, while Repair carries none and
    // passes both as a string and with null. The object around a variant must close after its one
    // key, so a second key is refused.
    test::expect_read_cases({
        {"six values", test::read_message<OrderStep>, part_text.array(6),
         "invalid length 6, expected struct Part with 11 elements"},
        {"op bare Ship", test::read_message<OrderStep>, part_text.with("op", "\"Ship\"").object(),
         "invalid type: unit variant, expected newtype variant"},
        {"op Repair null", test::read_message<OrderStep>,
         part_text.with("op", R"({"Repair":null})").object(), "ok"},
        {"op Repair string", test::read_message<OrderStep>,
         part_text.with("op", "\"Repair\"").object(), "ok"},
        {"op Ship 256", test::read_message<OrderStep>,
         part_text.with("op", R"({"Ship":256})").object(),
         "invalid value: integer `256`, expected u8"},
        {"op two keys", test::read_message<OrderStep>,
         part_text.with("op", R"({"Ship":1,"Build":2})").object(), "expected value"},
        {"op unknown", test::read_message<OrderStep>, part_text.with("op", "\"Sail\"").object(),
         "unknown variant `Sail`, expected one of `Build`, `Ship`, `Upgrade`, `Study`, `Repair`, "
         "`Other`"},
        {"op a number", test::read_message<OrderStep>, part_text.with("op", "3").object(),
         "expected value"},
        {"after bare Part", test::read_message<OrderStep>,
         part_text.with("after", "\"Part\"").object(),
         "invalid type: unit variant, expected newtype variant"},
        {"after Part above 2^32", test::read_message<OrderStep>,
         part_text.with("after", R"({"Part":4294967297})").object(), "ok"},
    });
    // 4294967297 is 2^32 + 1 and would become 1 if cut to 32 bits. The ok above would not show
    // that, so the value is compared as well.
    EXPECT_EQ(read_ok<OrderStep>(part_text.with("after", R"({"Part":4294967297})").object()).after,
              PartAfter{PartAfter::Part{4294967297}});
}

// All 35 fields in declared order; the tests count positions here, so a new field must go in at
// its declared place. The first 24, role to clocks, are required, and behaviour to founding are
// not. joined has one entry of each accepted shape.
const JsonText flotilla_text{
    {"role", "3"},
    {"base", "0"},
    {"ships", "[501]"},
    {"period", "30"},
    {"last", "1"},
    {"started", "true"},
    {"task", "7"},
    {"p", json_repeat("-1", 12)},
    {"state", "2"},
    {"stack", json_repeat("0", 10)},
    {"sp", "9"},
    {"step", "false"},
    {"len", "0"},
    {"since", "0"},
    {"wants", "false"},
    {"worn", "false"},
    {"worn_at", "0"},
    {"count", "-3"},
    {"area", "[1,2,3,4]"},
    {"zone", "[5,6,7,8]"},
    {"home", "[9,10,11,12]"},
    {"mail", "[]"},
    {"order", R"({"Attack":[1,2,3,4]})"},
    {"clocks", "[1,2,3,4]"},
    {"behaviour", "[1,2,3]"},
    {"block", "140"},
    {"joined", "[[7,140],[8,140,305,2]]"},
    {"move_order", R"({"to":[1,2],"slots":[]})"},
    {"elapsed", "3"},
    {"target", "4"},
    {"no_notices", "true"},
    {"dock_block", "null"},
    {"guard", "null"},
    {"treasure", "null"},
    {"founding", "null"},
};

TEST(FlotillaJson, TheLastElevenFieldsTakeDefaults) {
    const Flotilla bare = read_ok<Flotilla>(flotilla_text.array(24));
    EXPECT_FALSE(bare.behaviour || bare.move_order || bare.dock_block || bare.guard ||
                 bare.treasure || bare.founding);
    EXPECT_EQ(bare.block, 0u);
    EXPECT_TRUE(bare.joined.empty());
    EXPECT_EQ(bare.elapsed, 0u);
    EXPECT_EQ(bare.target, no_object);
    EXPECT_FALSE(bare.no_notices);
    std::vector<std::string_view> last_eleven;
    for (std::size_t i = 24; i < flotilla_text.size(); ++i)
        last_eleven.push_back(flotilla_text.fields()[i].key);
    // Builds the object form by hand from the same 24 fields, to show that missing keys and
    // missing array places give the same defaults.
    std::string object = "{";
    for (std::size_t i = 0; i < 24; ++i)
        object += (i ? "," : "") +
                  ("\"" + flotilla_text.fields()[i].key + "\":" + flotilla_text.fields()[i].value);
    EXPECT_EQ(read_ok<Flotilla>(object + "}"), bare);

    // The writer puts an empty optional down as null and keeps its key, although the reader could
    // do without it.
    const std::string written = to_json(bare);
    for (const char* key :
         {"behaviour", "move_order", "dock_block", "guard", "treasure", "founding"})
        EXPECT_NE(written.find(std::string("\"") + key + "\":null"), std::string::npos) << key;
    EXPECT_EQ(read_ok<Flotilla>(flotilla_text.object()), read_ok<Flotilla>(flotilla_text.array()));
}

TEST(FlotillaJson, JoinedTwoNumberEntriesWidenToFour) {
    // [7,140] gets 300 and 0 as its third and fourth numbers, while [8,140,305,2] is taken as it
    // stands.
    const Flotilla read = read_ok<Flotilla>(flotilla_text.object());
    EXPECT_EQ(read.joined, (std::vector<FlotillaNotice>{{ObjectId{7}, 140, 300, 0},
                                                        {ObjectId{8}, 140, 305, 2}}));
    // The short shape is read but not written: saved again, both entries have four numbers.
    EXPECT_NE(to_json(read).find(R"("joined":[[7,140,300,0],[8,140,305,2]])"), std::string::npos);
    EXPECT_TRUE(read_ok<Flotilla>(flotilla_text.with("joined", "[]").object()).joined.empty());
    // An id of 0 reads as no_object and isn't refused; 4294967295 is the largest value 32 bits
    // hold.
    EXPECT_EQ(read_ok<Flotilla>(flotilla_text.with("joined", "[[0,4294967295]]").object()).joined,
              (std::vector<FlotillaNotice>{{no_object, 4294967295u, 300, 0}}));
}

TEST(FlotillaJson, JoinedEntriesOfNeitherShapeAreRefused) {
    // When an entry fits neither shape there is one message for every cause, so it doesn't tell a
    // wrong length from a wrong sign, range or type.
    const std::string untagged = "data did not match any variant of untagged enum Saved";
    std::vector<test::ReadCase> cases;
    // 4294967296 is 2^32, one more than the largest number accepted above. Three and five numbers
    // lie on either side of the longer shape.
    for (const char* entry : {"[1,2,3]", "[1,2,3,4,5]", "[-1,2]", "[4294967296,2]", "[1.5,2]",
                              "\"7\"", R"({"ship":1})", "[]", "[[1,2]]", "null"})
        cases.push_back({entry, test::read_message<Flotilla>,
                         flotilla_text.with("joined", std::string("[") + entry + "]").object(),
                         untagged});
    cases.push_back({"joined null", test::read_message<Flotilla>,
                     flotilla_text.with("joined", "null").object(),
                     "invalid type: null, expected a sequence"});
    // Broken JSON keeps its own syntax message and isn't reported as an unmatched shape.
    cases.push_back({"malformed element", test::read_message<Flotilla>,
                     flotilla_text.with("joined", "[[1,2}]").object(), "expected `,` or `]`"});
    // Deep nesting inside an element is bounded like any other value.
    cases.push_back(
        {"deep element", test::read_message<Flotilla>,
         flotilla_text.with("joined", "[" + std::string(200, '[') + std::string(200, ']') + "]")
             .object(),
         "recursion limit exceeded"});
    // A thousand times deeper must give the same message. The reader has to stop at its limit on
    // the way in, as recursing through 200000 brackets could use up the stack.
    cases.push_back(
        {"very deep element", test::read_message<Flotilla>,
         flotilla_text
             .with("joined", "[" + std::string(200000, '[') + std::string(200000, ']') + "]")
             .object(),
         "recursion limit exceeded"});
    test::expect_read_cases(cases);
}

// Unknown keys are skipped with all they hold, in a flotilla and in its mail. The guard inside x
// isn't taken for the flotilla's own, so it counts neither as a duplicate nor as a wrong type.
TEST(FlotillaJson, RequiredKeysAndLengths) {
    // 23 values stop before clocks, the last required field, and a 36th value is trailing
    // characters. mail is a list and not an optional, so null is refused. order follows the same
    // rule as a part's op: Attack needs its value, Dock passes with null, and a second key after
    // Sell is refused. A mail entry needs p in both forms, as a key or as its fourth value.
    test::expect_read_cases({
        {"23 values", test::read_message<Flotilla>, flotilla_text.array(23),
         "invalid length 23, expected struct Flotilla with 35 elements"},
        {"36 values", test::read_message<Flotilla>, flotilla_text.with_extra("x", "1").array(),
         "trailing characters"},
        {"without role", test::read_message<Flotilla>, flotilla_text.object_without({"role"}),
         "missing field `role`"},
        {"without clocks", test::read_message<Flotilla>, flotilla_text.object_without({"clocks"}),
         "missing field `clocks`"},
        {"duplicate guard", test::read_message<Flotilla>,
         flotilla_text.with_extra("guard", "null").object(), "duplicate field `guard`"},
        {"role 256", test::read_message<Flotilla>, flotilla_text.with("role", "256").object(),
         "invalid value: integer `256`, expected u8"},
        {"negative base", test::read_message<Flotilla>, flotilla_text.with("base", "-1").object(),
         "invalid value: integer `-1`, expected usize"},
        {"fraction", test::read_message<Flotilla>, flotilla_text.with("period", "1.5").object(),
         "invalid type: floating point `1.5`, expected u32"},
        {"null mail", test::read_message<Flotilla>, flotilla_text.with("mail", "null").object(),
         "invalid type: null, expected a sequence"},
        {"p of eleven", test::read_message<Flotilla>,
         flotilla_text.with("p", json_repeat("0", 11)).object(),
         "invalid length 11, expected an array of length 12"},
        {"behaviour of two", test::read_message<Flotilla>,
         flotilla_text.with("behaviour", "[1,2]").object(),
         "invalid length 2, expected a tuple of size 3"},
        {"order bare Attack", test::read_message<Flotilla>,
         flotilla_text.with("order", "\"Attack\"").object(),
         "invalid type: unit variant, expected newtype variant"},
        {"order Dock null", test::read_message<Flotilla>,
         flotilla_text.with("order", R"({"Dock":null})").object(), "ok"},
        {"order Gather", test::read_message<Flotilla>,
         flotilla_text.with("order", R"({"Gather":[[1,2,3,4],"Leviathan"]})").object(), "ok"},
        {"order then a second key", test::read_message<Flotilla>,
         flotilla_text.with("order", R"({"Sell":null,"x":1})").object(), "expected value"},
        {"mail without p", test::read_message<Flotilla>,
         flotilla_text.with("mail", R"([{"kind":1,"at":2,"task":3}])").object(),
         "missing field `p`"},
        {"mail of three", test::read_message<Flotilla>,
         flotilla_text.with("mail", "[[1,2,3]]").object(),
         "invalid length 3, expected struct Mail with 4 elements"},
        {"mail unknown key skipped", test::read_message<Flotilla>,
         flotilla_text
             .with("mail", "[{\"kind\":1,\"at\":2,\"task\":3,\"q\":[[]],\"p\":" +
                               json_repeat("0", 12) + "}]")
             .object(),
         "ok"},
        {"unknown key skipped", test::read_message<Flotilla>,
         flotilla_text.with_extra("x", R"({"guard":1})").object(), "ok"},
    });
}

} // namespace
} // namespace saltmarch
