// The founding task's block, as the computer players' flotillas, the mission
// scripts' fleets and the human player's founding command carry it.

#include "game/saved/found_block_json.hpp"
#include "tests/support/computer_samples.hpp"
#include "tests/support/json_checks.hpp"
#include "tests/support/json_text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace saltmarch {
namespace {

using test::JsonText;
using test::read_message;

TEST(FoundBlockJson, WritesFieldsInOrderWithThirdNegative) {
    // `third`, `done` and `waiting` are left unset, so the text below also fixes their defaults:
    // -1, false and an empty list. Note that `class` leads in the block but comes last in a site.
    FoundBlock block{.class_ = 50,
                     .area = CellRect::from_size(20, 14, 3, 3),
                     .sites = {{.area = CellRect::from_size(20, 14, 3, 3), .class_ = 50}}};
    EXPECT_EQ(to_json(block),
              R"({"class":50,"area":[20,14,3,3],"third":-1,"done":false,)"
              R"("sites":[{"area":[20,14,3,3],"third":-1,"class":50}],"waiting":[]})");
}

TEST(FoundBlockJson, ReadsBackEqualInEveryForm) {
    EXPECT_TRUE(test::round_trips(FoundBlock{}));
    EXPECT_TRUE(test::round_trips(test::sample_found_block()));
    // A site is a record with a reader of its own, so it is also checked outside its block.
    EXPECT_TRUE(test::round_trips(test::sample_found_block().sites.back()));
}

TEST(FoundBlockJson, WaitingMayBeLeftOut) {
    // The writer's own text is taken apart into fields, so the cut-down forms follow the order in
    // which `to_json` writes them.
    const JsonText block = JsonText::of_object(to_json(test::sample_found_block()));
    FoundBlock want = test::sample_found_block();
    want.waiting.clear();
    EXPECT_TRUE(test::reads_back("object", block.object_without({"waiting"}), want));
    // `waiting` is the sixth and last field, so the first five values leave out just that one.
    EXPECT_TRUE(test::reads_back("array of five", block.array(5), want));
}

TEST(FoundBlockJson, RefusesWhatDoesNotFit) {
    const JsonText block = JsonText::of_object(to_json(test::sample_found_block()));
    // `front()` needs the sample to hold at least one site.
    const JsonText site = JsonText::of_object(to_json(test::sample_found_block().sites.front()));
    // `waiting` may be missing, but once its key is there it has to hold a list, and it may not
    // come twice. The block and its sites take different ranges for `class`: 256 is read in the
    // block and refused in a site, which holds a u8. Seven values fail after the sixth with
    // `trailing characters`, whereas four report a length because `sites`, the fifth, has no
    // default.
    const test::ReadCase rows[] = {
        {"four values", read_message<FoundBlock>, block.array(4),
         "invalid length 4, expected struct FoundBlock with 6 elements"},
        {"seven values", read_message<FoundBlock>, block.with_extra("x", "0").array(),
         "trailing characters"},
        {"without sites", read_message<FoundBlock>, block.object_without({"sites"}),
         "missing field `sites`"},
        {"sites null", read_message<FoundBlock>, block.with("sites", "null").object(),
         "invalid type: null, expected a sequence"},
        {"waiting null", read_message<FoundBlock>, block.with("waiting", "null").object(),
         "invalid type: null, expected a sequence"},
        {"waiting twice", read_message<FoundBlock>, block.with_extra("waiting", "[]").object(),
         "duplicate field `waiting`"},
        {"the block's class 256", read_message<FoundBlock>, block.with("class", "256").object(),
         "ok"},
        {"a site's class 256", read_message<FoundBlock>,
         block.with("sites", R"([{"area":[1,2,3,4],"third":-1,"class":256}])").object(),
         "invalid value: integer `256`, expected u8"},
        {"done as a number", read_message<FoundBlock>, block.with("done", "1").object(),
         "invalid type: integer `1`, expected a boolean"},
        {"a string", read_message<FoundBlock>, R"("f")",
         "invalid type: string \"f\", expected struct FoundBlock"},
        {"site as an array", read_message<FoundSite>, "[[1,2,3,4],-1,50]", "ok"},
        {"site without third", read_message<FoundSite>, site.object_without({"third"}),
         "missing field `third`"},
        {"site of two values", read_message<FoundSite>, site.array(2),
         "invalid length 2, expected struct FoundSite with 3 elements"},
        {"site area of three", read_message<FoundSite>, site.with("area", "[1,2,3]").object(),
         "invalid length 3, expected a tuple of size 4"},
    };
    test::expect_read_cases(rows);
}

} // namespace
} // namespace saltmarch
