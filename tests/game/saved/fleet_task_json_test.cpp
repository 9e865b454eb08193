// The fleet-task blocks: round trips of fully populated blocks, what the
// readers let go missing in each form, and the refusals of their values.

#include <gtest/gtest.h>

#include <string>

#include "game/saved/fleet_task_json.hpp"
#include "tests/support/computer_samples.hpp"
#include "tests/support/json_text.hpp"
#include "tests/support/read_cases.hpp"

namespace saltmarch {
namespace {

using test::expect_reads;
using test::expect_round_trip;
using test::JsonText;
using test::read_ok;

TEST(FleetTaskJson, FullyPopulatedBlocksRoundTrip) {
    expect_round_trip(test::sample_move_order());
    expect_round_trip(test::sample_guard_block());
    expect_round_trip(test::sample_found_block());
    expect_round_trip(test::sample_dock_block());
    expect_round_trip(test::sample_treasure_block());
    expect_round_trip(test::sample_attack_block());
    expect_round_trip(GuardBlock{});
    expect_round_trip(TreasureBlock{});
}

const JsonText guard_text{
    {"made", "900"},     {"rect", "[-2,3,10,12]"}, {"mask", "[-1,5]"},
    {"flags", "1"},      {"mode", "3"},            {"corner", "2"},
    {"pull_back", "false"}, {"engaged_at", "4"},   {"rect2", "[0,0,0,0]"},
    {"spots", "[[1,2]]"}, {"posts", "[{\"ship\":5,\"x\":1,\"y\":2,\"tick\":3}]"},
    {"engaged", "[[6,7,8,9]]"}, {"patrol", "[]"},
};

TEST(GuardBlockJson, ListsAreNullWhenAbsentAndStayDistinctFromEmpty) {
    EXPECT_EQ(to_json(GuardBlock{}),
              R"({"made":0,"rect":[0,0,0,0],"mask":null,"flags":0,"mode":0,"corner":0,"pull_back":false,)"
              R"("engaged_at":0,"rect2":[0,0,0,0],"spots":null,"posts":null,"engaged":null,"patrol":null})");
    const auto without = read_ok<GuardBlock>(guard_text.object_without({"mask", "spots", "posts", "engaged", "patrol"}));
    EXPECT_FALSE(without.mask || without.spots || without.posts || without.engaged || without.patrol);
    const auto full = read_ok<GuardBlock>(guard_text.object_reversed());
    ASSERT_TRUE(full.patrol);
    EXPECT_TRUE(full.patrol->empty());
    EXPECT_EQ(full.engaged, (std::vector<Engaged>{{6, 7, 8, 9}}));
    const auto nulls = read_ok<GuardBlock>(
        guard_text.with("mask", "null").with("spots", "null").with("posts", "null").with("engaged", "null")
            .with("patrol", "null").array());
    EXPECT_FALSE(nulls.mask || nulls.spots || nulls.posts || nulls.engaged || nulls.patrol);
}

TEST(GuardBlockJson, Refusals) {
    expect_reads<GuardBlock>({
        {"without rect2", guard_text.object_without({"rect2"}), "missing field `rect2`"},
        {"without made and rect2", guard_text.object_without({"made", "rect2"}), "missing field `made`"},
        {"twelve values", guard_text.array(12), "invalid length 12, expected struct GuardBlock with 13 elements"},
        {"fourteen values", guard_text.with_extra("x", "1").array(), "trailing"},
        {"a string", "\"x\"", "expected struct GuardBlock"},
        {"duplicate", guard_text.with_extra("mode", "3").object(), "duplicate field `mode`"},
        {"unknown key skipped", guard_text.with_extra("other", "{\"a\":[1,{}]}").object(), ""},
        {"mode 65536", guard_text.with("mode", "65536").object(), "invalid value"},
        {"corner 256", guard_text.with("corner", "256").object(), "invalid value"},
        {"corner 200 kept", guard_text.with("corner", "200").object(), ""},
        {"negative made", guard_text.with("made", "-1").object(), "invalid value"},
        {"rect of three", guard_text.with("rect", "[1,2,3]").object(), "invalid length 3"},
        {"rect of five", guard_text.with("rect", "[1,2,3,4,5]").object(), "trailing"},
        {"mask 32768", guard_text.with("mask", "[32768]").object(), "invalid value"},
        {"spot of three", guard_text.with("spots", "[[1,2,3]]").object(), "trailing"},
        {"post without tick", guard_text.with("posts", R"([{"ship":5,"x":1,"y":2}])").object(),
         "missing field `tick`"},
        {"post of three", guard_text.with("posts", "[[5,1,2]]").object(),
         "invalid length 3, expected struct Post with 4 elements"},
        {"engaged without target", guard_text.with("engaged", R"([{"y":9,"x":8,"ship":6}])").object(),
         "missing field `target`"},
        {"post a number", guard_text.with("patrol", "[7]").object(), "expected struct Post"},
    });
    EXPECT_EQ(read_ok<GuardBlock>(guard_text.with("mask", "[-1]").object()).mask, std::vector<std::int16_t>{-1});
}

const JsonText found_text{
    {"class", "256"}, {"area", "[1,2,3,4]"}, {"third", "-1"}, {"done", "false"},
    {"sites", R"([{"area":[1,2,3,4],"third":-1,"class":7}])"}, {"waiting", "[]"},
};

TEST(FoundBlockJson, WaitingMayBeLeftOutAndClassesDifferInWidth) {
    const auto without = read_ok<FoundBlock>(found_text.object_without({"waiting"}));
    EXPECT_TRUE(without.waiting.empty());
    EXPECT_EQ(without.building_class, 256u);
    EXPECT_EQ(read_ok<FoundBlock>(found_text.array(5)), without);
    EXPECT_EQ(to_json(without),
              R"({"class":256,"area":[1,2,3,4],"third":-1,"done":false,"sites":[{"area":[1,2,3,4],"third":-1,"class":7}],"waiting":[]})");
    EXPECT_EQ(read_ok<FoundSite>("[[1,2,3,4],-1,7]"), (FoundSite{{1, 2, 3, 4}, -1, 7}));
    expect_reads<FoundBlock>({
        {"four values", found_text.array(4), "invalid length 4, expected struct FoundBlock with 6 elements"},
        {"without sites", found_text.object_without({"sites"}), "missing field `sites`"},
        {"sites null", found_text.with("sites", "null").object(), "expected a sequence"},
        {"waiting null", found_text.with("waiting", "null").object(), "expected a sequence"},
        {"site class 256", found_text.with("sites", "[[[1,2,3,4],-1,256]]").object(), "invalid value"},
        {"site without third", found_text.with("sites", R"([{"area":[1,2,3,4],"class":7}])").object(),
         "missing field `third`"},
        {"site of two", found_text.with("sites", "[[[1,2,3,4],-1]]").object(),
         "invalid length 2, expected struct FoundSite with 3 elements"},
        {"unknown key skipped", found_text.with_extra("x", "[[[]]]").object(), ""},
        {"a number", "5", "expected struct FoundBlock"},
    });
}

const JsonText dock_text{
    {"dock", "0"}, {"berth", "0"}, {"hand", "-7"}, {"area", "[1,2,3,4]"}, {"mode", "2"},
    {"ships", R"([{"ship":5,"dock":0,"cell":-5,"x":0,"y":0,"state":1}])"}, {"docks", "[]"},
};

TEST(DockBlockJson, AllSevenKeysAreRequired) {
    const auto block = read_ok<DockBlock>(dock_text.object_reversed());
    EXPECT_EQ(block.hand, -7);
    EXPECT_EQ(block.ships, (std::vector<DockRec>{{5, 0, -5, 0, 0, 1}}));
    EXPECT_EQ(read_ok<DockBlock>(dock_text.array()), block);
    EXPECT_EQ(to_json(block), dock_text.object());
    std::vector<test::ReadCase> cases;
    for (const auto& f : dock_text.fields())
        cases.push_back({"without " + f.key, dock_text.object_without({f.key}), "missing field `" + f.key + "`"});
    cases.push_back({"six values", dock_text.array(6), "invalid length 6, expected struct DockBlock with 7 elements"});
    cases.push_back({"dock -1", dock_text.with("dock", "-1").object(), "invalid value"});
    cases.push_back({"area of three", dock_text.with("area", "[1,2,3]").object(), "expected a tuple of size 4"});
    cases.push_back({"area an object", dock_text.with("area", R"({"x":1})").object(), "expected a tuple of size 4"});
    cases.push_back({"ships null", dock_text.with("ships", "null").object(), "expected a sequence"});
    cases.push_back({"docks null", dock_text.with("docks", "null").object(), "expected a sequence"});
    cases.push_back({"rec without state", dock_text.with("ships", R"([{"ship":5,"dock":0,"cell":-5,"x":0,"y":0}])").object(),
                     "missing field `state`"});
    cases.push_back({"rec of five", dock_text.with("ships", "[[1,2,3,4,5]]").object(),
                     "invalid length 5, expected struct DockRec with 6 elements"});
    cases.push_back({"null", "null", "expected struct DockBlock"});
    expect_reads<DockBlock>(cases);
}

const JsonText treasure_text{
    {"area", "[-3,4,20,21]"}, {"kinds", "4294967295"}, {"status", "0"},
    {"ships", "[[5,-1,-1,57,-1,2,0]]"}, {"targets", R"([{"id":7,"kind":0,"cell":9}])"},
    {"ports", "[[57,-9]]"}, {"manager", "0"},
};

TEST(TreasureBlockJson, PortsAndManagerTakeDefaults) {
    const auto short_object = read_ok<TreasureBlock>(treasure_text.object_without({"ports", "manager"}));
    EXPECT_TRUE(short_object.ports.empty());
    EXPECT_FALSE(short_object.manager);
    EXPECT_NE(to_json(short_object).find(R"("ports":[],"manager":null)"), std::string::npos);
    EXPECT_EQ(read_ok<TreasureBlock>(treasure_text.array(5)), short_object);
    EXPECT_EQ(read_ok<TreasureBlock>(treasure_text.array(6)).ports.size(), 1u);
    EXPECT_EQ(read_ok<TreasureBlock>(treasure_text.object()).manager, std::uint64_t{0});
    EXPECT_EQ(read_ok<TreasureBlock>(treasure_text.with("manager", "18446744073709551615").object()).manager,
              std::uint64_t{18446744073709551615u});
    expect_reads<TreasureBlock>({
        {"four values", treasure_text.array(4), "invalid length 4, expected struct TreasureBlock with 7 elements"},
        {"without targets", treasure_text.object_without({"targets"}), "missing field `targets`"},
        {"port of three", treasure_text.with("ports", "[[1,2,3]]").object(), "trailing"},
        {"port an object", treasure_text.with("ports", R"([{"id":1}])").object(), "expected a tuple of size 2"},
        {"port negative id", treasure_text.with("ports", "[[-1,2]]").object(), "invalid value"},
        {"ports null", treasure_text.with("ports", "null").object(), "expected a sequence"},
        {"kinds negative", treasure_text.with("kinds", "-1").object(), "invalid value"},
        {"rec of six", treasure_text.with("ships", "[[5,-1,-1,57,-1,2]]").object(),
         "invalid length 6, expected struct TreasureRec with 7 elements"},
        {"target of two", treasure_text.with("targets", "[[7,0]]").object(),
         "invalid length 2, expected struct TreasureTarget with 3 elements"},
        {"unknown key skipped", treasure_text.with_extra("z", "null").object_reversed(), ""},
    });
}

TEST(AttackBlockJson, TheExamplesReadAndWriteAsGiven) {
    const AttackBlock block{{-3, 0, 5, 5}, 0, 0, true};
    EXPECT_EQ(to_json(block), R"({"area":[-3,0,5,5],"target":0,"flags":0,"freed":true})");
    expect_round_trip(block);
    EXPECT_EQ(read_ok<AttackBlock>("[[1,2,3,4],9,131072,false]"), (AttackBlock{{1, 2, 3, 4}, 9, 131072, false}));
    const JsonText text{{"area", "[1,2,3,4]"}, {"target", "9"}, {"flags", "4294967295"}, {"freed", "false"}};
    expect_reads<AttackBlock>({
        {"flags at most", text.object(), ""},
        {"without freed", text.object_without({"freed"}), "missing field `freed`"},
        {"three values", text.array(3), "invalid length 3, expected struct AttackBlock with 4 elements"},
        {"target -1", text.with("target", "-1").object(), "invalid value"},
        {"target 2^32", text.with("target", "4294967296").object(), "invalid value"},
        {"area of three", text.with("area", "[1,2,3]").object(), "invalid length 3"},
        {"unknown key skipped", text.with_extra("w", R"({"q":[1]})").object(), ""},
    });
}

TEST(MoveOrderJson, TolIsZeroWhenLeftOut) {
    const JsonText text{{"to", "[3,4]"}, {"slots", "[[7,[-1,2]]]"}, {"tol", "-2"}};
    EXPECT_EQ(read_ok<MoveOrder>(text.object_without({"tol"})), (MoveOrder{{3, 4}, {{7, {-1, 2}}}, 0}));
    EXPECT_EQ(read_ok<MoveOrder>("[[3,4],[]]"), (MoveOrder{{3, 4}, {}, 0}));
    EXPECT_EQ(read_ok<MoveOrder>(text.array()).tol, -2);
    EXPECT_EQ(to_json(test::sample_move_order()), R"({"to":[-3,44],"slots":[[501,[-1,2]],[502,[3,4]]],"tol":-2})");
    expect_reads<MoveOrder>({
        {"one value", "[[3,4]]", "invalid length 1, expected struct MoveOrder with 3 elements"},
        {"no value", "[]", "invalid length 0, expected struct MoveOrder with 3 elements"},
        {"without slots", text.object_without({"slots"}), "missing field `slots`"},
        {"without to and slots", text.object_only({"tol"}), "missing field `to`"},
        {"flat slot", text.with("slots", "[[7,-1,2]]").object(), "expected a tuple of size 2"},
        {"a string", "\"m\"", "expected struct MoveOrder"},
    });
}

TEST(FleetTaskJson, TheNamedEntryPointsReadWhatTheyWrite) {
    JsonWriter out;
    write_guard_block(out, test::sample_guard_block());
    write_found_block(out, test::sample_found_block());
    write_move_order(out, test::sample_move_order());
    const std::string text = out.take();
    JsonReader in(text);
    EXPECT_EQ(read_guard_block_fields(in).value(), test::sample_guard_block());
    EXPECT_EQ(read_found_block_fields(in).value(), test::sample_found_block());
    EXPECT_EQ(read_move_order_fields(in).value(), test::sample_move_order());
}

} // namespace
} // namespace saltmarch
