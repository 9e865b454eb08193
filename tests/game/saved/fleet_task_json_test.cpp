// The fleet-task blocks: round trips of fully populated blocks, what the
// readers let go missing in each form, and the refusals of their values.

#include "game/saved/fleet_task_json.hpp"
#include "tests/support/computer_samples.hpp"
#include "tests/support/json_checks.hpp"
#include "tests/support/json_text.hpp"

#include <gtest/gtest.h>

#include <string>

namespace saltmarch {
namespace {

using test::check_record;
using test::JsonText;
using test::read_ok;

TEST(FleetTaskJson, FullyPopulatedBlocksRoundTrip) {
    check_record(test::sample_move_order());
    check_record(test::sample_guard_block());
    check_record(test::sample_found_block());
    check_record(test::sample_dock_block());
    check_record(test::sample_treasure_block());
    check_record(test::sample_attack_block());
    // Default-constructed blocks are legal records too: what they hold must survive the trip just
    // as the filled values do.
    check_record(GuardBlock{});
    check_record(TreasureBlock{});
}

// The values are raw JSON text, and the order of the pairs matters: it is the order in which the
// writer puts the keys out and that of the values in the array form. The ship record is spelled as
// an object because the whole text is later compared with what `to_json` returns.
const JsonText dock_text{
    {"dock", "0"},   {"berth", "0"},
    {"hand", "-7"},  {"area", "[1,2,3,4]"},
    {"mode", "2"},   {"ships", R"([{"ship":5,"dock":0,"cell":-5,"x":0,"y":0,"state":1}])"},
    {"docks", "[]"},
};

TEST(DockBlockJson, AllSevenKeysAreRequired) {
    // The keys come in reverse here, so the reader has to match them by name and not by position.
    const auto block = read_ok<DockBlock>(dock_text.object_reversed());
    EXPECT_EQ(block.hand, -7);
    // Id 0 in the text stands for no object, so `dock` reads as `no_object`, and state 1 reads as
    // `DockShipState::Lost`. The cell is signed and may be -5.
    EXPECT_EQ(block.ships,
              (std::vector<DockRec>{{ObjectId{5}, no_object, -5, 0, 0, DockShipState::Lost}}));
    EXPECT_EQ(read_ok<DockBlock>(dock_text.array()), block);
    EXPECT_EQ(to_json(block), dock_text.object());
    std::vector<test::ReadCase> cases;
    // One case per key is built from the table itself, and the refusal has to name the very key
    // that was taken out. A key added to `dock_text` gets its case with no further work.
    for (const auto& f : dock_text.fields())
        cases.push_back({"without " + f.key, test::read_message<DockBlock>,
                         dock_text.object_without({f.key}), "missing field `" + f.key + "`"});
    // The first six values end before `docks`. An array has no key names to report, so the message
    // gives the number of values found and the number wanted.
    cases.push_back({"six values", test::read_message<DockBlock>, dock_text.array(6),
                     "invalid length 6, expected struct DockBlock with 7 elements"});
    cases.push_back({"dock -1", test::read_message<DockBlock>,
                     dock_text.with("dock", "-1").object(),
                     "invalid value: integer `-1`, expected u32"});
    cases.push_back({"area of three", test::read_message<DockBlock>,
                     dock_text.with("area", "[1,2,3]").object(),
                     "invalid length 3, expected a tuple of size 4"});
    cases.push_back({"area an object", test::read_message<DockBlock>,
                     dock_text.with("area", R"({"x":1})").object(),
                     "invalid type: map, expected a tuple of size 4"});
    cases.push_back({"ships null", test::read_message<DockBlock>,
                     dock_text.with("ships", "null").object(),
                     "invalid type: null, expected a sequence"});
    cases.push_back({"docks null", test::read_message<DockBlock>,
                     dock_text.with("docks", "null").object(),
                     "invalid type: null, expected a sequence"});
    cases.push_back(
        {"rec without state", test::read_message<DockBlock>,
         dock_text.with("ships", R"([{"ship":5,"dock":0,"cell":-5,"x":0,"y":0}])").object(),
         "missing field `state`"});
    // A record inside the list may itself take the array form and is then held to its own length:
    // five values leave `state` without one.
    cases.push_back({"rec of five", test::read_message<DockBlock>,
                     dock_text.with("ships", "[[1,2,3,4,5]]").object(),
                     "invalid length 5, expected struct DockRec with 6 elements"});
    cases.push_back({"null", test::read_message<DockBlock>, "null",
                     "invalid type: null, expected struct DockBlock"});
    test::expect_read_cases(cases);
}

// `ports` and `manager` stand last, so an array cut to five or six values drops just what has a
// default. `kinds` is 4294967295, the largest u32, and `manager` is 0 to tell a stored zero from a
// missing value.
const JsonText treasure_text{
    {"area", "[-3,4,20,21]"},
    {"kinds", "4294967295"},
    {"status", "0"},
    {"ships", "[[5,-1,-1,57,-1,2,0]]"},
    {"targets", R"([{"id":7,"kind":0,"cell":9}])"},
    {"ports", "[[57,-9]]"},
    {"manager", "0"},
};

TEST(TreasureBlockJson, PortsAndManagerTakeDefaults) {
    const auto short_object =
        read_ok<TreasureBlock>(treasure_text.object_without({"ports", "manager"}));
    EXPECT_TRUE(short_object.ports.empty());
    EXPECT_FALSE(short_object.manager);
    // Defaults are written out in full: the keys left out on reading come back as `[]` and null.
    EXPECT_NE(to_json(short_object).find(R"("ports":[],"manager":null)"), std::string::npos);
    EXPECT_EQ(read_ok<TreasureBlock>(treasure_text.array(5)), short_object);
    EXPECT_EQ(read_ok<TreasureBlock>(treasure_text.array(6)).ports.size(), 1u);
    // A manager of 0 is a value and not an absence, so it must compare equal to zero.
    EXPECT_EQ(read_ok<TreasureBlock>(treasure_text.object()).manager, std::uint64_t{0});
    // This is 2^64 - 1, which a reader that went through a signed integer or a double would not
    // keep.
    EXPECT_EQ(read_ok<TreasureBlock>(treasure_text.with("manager", "18446744073709551615").object())
                  .manager,
              std::uint64_t{18446744073709551615u});
    // A port is a bare pair. One value too many is met after the pair is complete, hence `trailing
    // characters`, while the ship and target records with too few values report a length. `ok` is
    // what the message reads when nothing was refused.
    test::expect_read_cases({
        {"four values", test::read_message<TreasureBlock>, treasure_text.array(4),
         "invalid length 4, expected struct TreasureBlock with 7 elements"},
        {"without targets", test::read_message<TreasureBlock>,
         treasure_text.object_without({"targets"}), "missing field `targets`"},
        {"port of three", test::read_message<TreasureBlock>,
         treasure_text.with("ports", "[[1,2,3]]").object(), "trailing characters"},
        {"port an object", test::read_message<TreasureBlock>,
         treasure_text.with("ports", R"([{"id":1}])").object(),
         "invalid type: map, expected a tuple of size 2"},
        {"port negative id", test::read_message<TreasureBlock>,
         treasure_text.with("ports", "[[-1,2]]").object(),
         "invalid value: integer `-1`, expected u32"},
        {"ports null", test::read_message<TreasureBlock>,
         treasure_text.with("ports", "null").object(), "invalid type: null, expected a sequence"},
        {"kinds negative", test::read_message<TreasureBlock>,
         treasure_text.with("kinds", "-1").object(), "invalid value: integer `-1`, expected u32"},
        {"rec of six", test::read_message<TreasureBlock>,
         treasure_text.with("ships", "[[5,-1,-1,57,-1,2]]").object(),
         "invalid length 6, expected struct TreasureRec with 7 elements"},
        {"target of two", test::read_message<TreasureBlock>,
         treasure_text.with("targets", "[[7,0]]").object(),
         "invalid length 2, expected struct TreasureTarget with 3 elements"},
        {"unknown key skipped", test::read_message<TreasureBlock>,
         treasure_text.with_extra("z", "null").object_reversed(), "ok"},
    });
}

TEST(AttackBlockJson, TheExamplesReadAndWriteAsGiven) {
    // `no_object` goes out as 0, and the area as the four numbers given to `from_size`, in that
    // order.
    const AttackBlock block{CellRect::from_size(-3, 0, 5, 5), no_object, 0, true};
    EXPECT_EQ(to_json(block), R"({"area":[-3,0,5,5],"target":0,"flags":0,"freed":true})");
    check_record(block);
    EXPECT_EQ(read_ok<AttackBlock>("[[1,2,3,4],9,131072,false]"),
              (AttackBlock{CellRect::from_size(1, 2, 3, 4), ObjectId{9}, 131072, false}));
    const JsonText text{
        {"area", "[1,2,3,4]"}, {"target", "9"}, {"flags", "4294967295"}, {"freed", "false"}};
    // 4294967295 still fits `flags`, while 4294967296, one more, is refused for `target`. The
    // unknown key `w` holds a nested object, which has to be skipped whole before `ok` can come
    // back.
    test::expect_read_cases({
        {"flags at most", test::read_message<AttackBlock>, text.object(), "ok"},
        {"without freed", test::read_message<AttackBlock>, text.object_without({"freed"}),
         "missing field `freed`"},
        {"three values", test::read_message<AttackBlock>, text.array(3),
         "invalid length 3, expected struct AttackBlock with 4 elements"},
        {"target -1", test::read_message<AttackBlock>, text.with("target", "-1").object(),
         "invalid value: integer `-1`, expected u32"},
        {"target 2^32", test::read_message<AttackBlock>, text.with("target", "4294967296").object(),
         "invalid value: integer `4294967296`, expected u32"},
        {"area of three", test::read_message<AttackBlock>, text.with("area", "[1,2,3]").object(),
         "invalid length 3, expected a tuple of size 4"},
        {"unknown key skipped", test::read_message<AttackBlock>,
         text.with_extra("w", R"({"q":[1]})").object(), "ok"},
    });
}

TEST(MoveOrderJson, TolIsZeroWhenLeftOut) {
    // A slot is a pair of an id and a cell that is itself a pair, so this one is id 7 at (-1, 2).
    const JsonText text{{"to", "[3,4]"}, {"slots", "[[7,[-1,2]]]"}, {"tol", "-2"}};
    EXPECT_EQ(read_ok<MoveOrder>(text.object_without({"tol"})),
              (MoveOrder{{3, 4}, {{ObjectId{7}, {-1, 2}}}, 0}));
    EXPECT_EQ(read_ok<MoveOrder>("[[3,4],[]]"), (MoveOrder{{3, 4}, {}, 0}));
    EXPECT_EQ(read_ok<MoveOrder>(text.array()).tol, -2);
    EXPECT_EQ(to_json(test::sample_move_order()),
              R"({"to":[-3,44],"slots":[[501,[-1,2]],[502,[3,4]]],"tol":-2})");
    // `tol` has a default, so the shortest array has two values, and one value stops at `slots`.
    // With both `to` and `slots` gone the earlier field is named. In the flat slot, 7 is taken as
    // the id and -1 then stands where the cell's pair should open.
    test::expect_read_cases({
        {"one value", test::read_message<MoveOrder>, "[[3,4]]",
         "invalid length 1, expected struct MoveOrder with 3 elements"},
        {"no value", test::read_message<MoveOrder>, "[]",
         "invalid length 0, expected struct MoveOrder with 3 elements"},
        {"without slots", test::read_message<MoveOrder>, text.object_without({"slots"}),
         "missing field `slots`"},
        {"without to and slots", test::read_message<MoveOrder>, text.object_only({"tol"}),
         "missing field `to`"},
        {"flat slot", test::read_message<MoveOrder>, text.with("slots", "[[7,-1,2]]").object(),
         "invalid type: integer `-1`, expected a tuple of size 2"},
        {"a string", test::read_message<MoveOrder>, "\"m\"",
         "invalid type: string \"m\", expected struct MoveOrder"},
    });
}

} // namespace
} // namespace saltmarch
