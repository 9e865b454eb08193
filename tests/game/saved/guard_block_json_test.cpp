// The guarding task's block, as the computer players' flotillas and the human
// player's guard command carry it.

#include "game/saved/guard_block_json.hpp"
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

// Checks the saved JSON of GuardBlock and its Post and Engaged entries: the text of fresh records,
// round trips, lists left out, and refusals. The block has thirteen keys, five of which (mask,
// spots, posts, engaged and patrol) are optional lists, and much of the testing is about telling
// an absent list from an empty one. An object may drop those five keys, while an array must hold
// all thirteen values, with null standing for an absent list.
TEST(GuardBlockJson, AFreshBlockWritesItsListsAsNull) {
    // A list that was never set is written as null and its key stays in the text, so the array
    // form made from this text keeps every value at its position.
    EXPECT_EQ(to_json(GuardBlock{}),
              R"({"made":0,"rect":[0,0,0,0],"mask":null,"flags":0,"mode":0,"corner":0,)"
              R"("pull_back":false,"engaged_at":0,"rect2":[0,0,0,0],"spots":null,"posts":null,)"
              R"("engaged":null,"patrol":null})");
    EXPECT_EQ(to_json(GuardBlock::Post{.ship = ObjectId{12}, .x = -1, .y = 2, .tick = 3}),
              R"({"ship":12,"x":-1,"y":2,"tick":3})");
    EXPECT_EQ(
        to_json(GuardBlock::Engaged{.ship = ObjectId{12}, .target = ObjectId{57}, .x = -4, .y = 9}),
        R"({"ship":12,"target":57,"x":-4,"y":9})");
}

TEST(GuardBlockJson, ReadsBackEqualWithListsAbsentEmptyOrFull) {
    GuardBlock empty_lists;
    // emplace() with no arguments puts an empty list into the optional. That is written as [] and
    // must not come back as null, since an absent list and an empty one compare unequal.
    empty_lists.mask.emplace();
    empty_lists.spots.emplace();
    empty_lists.posts.emplace();
    empty_lists.engaged.emplace();
    empty_lists.patrol.emplace();
    for (const GuardBlock& block : {GuardBlock{}, empty_lists, test::sample_guard_block()})
        EXPECT_TRUE(test::round_trips(block)) << to_json(block);
    // front() needs the sample block to hold at least one post, and the next line at least one
    // engaged entry. A sample without them would make these lines undefined rather than failing.
    EXPECT_TRUE(test::round_trips(test::sample_guard_block().posts->front()));
    EXPECT_TRUE(test::round_trips(test::sample_guard_block().engaged->front()));
}

TEST(GuardBlockJson, ListsLeftOutOfAnObjectAreAbsent) {
    const JsonText block = JsonText::of_object(to_json(test::sample_guard_block()));
    GuardBlock want = test::sample_guard_block();
    // The expected block has its lists reset to absent, not cleared to empty; an empty list here
    // would fail the comparison.
    want.mask.reset();
    want.spots.reset();
    want.posts.reset();
    want.engaged.reset();
    want.patrol.reset();
    EXPECT_TRUE(test::reads_back(
        "object", block.object_without({"mask", "spots", "posts", "engaged", "patrol"}), want));
    // Position is all an array has to go by: mask is the third value and spots the tenth, so
    // dropping either would shift what follows. Even patrol, the last, has to be given as null,
    // unlike numbers at the end of a Route, which may be left off.
    EXPECT_TRUE(test::reads_back("array with nulls",
                                 block.with("mask", "null")
                                     .with("spots", "null")
                                     .with("posts", "null")
                                     .with("engaged", "null")
                                     .with("patrol", "null")
                                     .array(),
                                 want));
}

TEST(GuardBlockJson, RefusesWhatDoesNotFit) {
    // The sample's own text is the starting point, so a refusal comes from what the row changes
    // and not from the rest of the block.
    const JsonText block = JsonText::of_object(to_json(test::sample_guard_block()));
    const JsonText post = JsonText::of_object(to_json(test::sample_guard_block().posts->front()));
    const JsonText engaged =
        JsonText::of_object(to_json(test::sample_guard_block().engaged->front()));
    // Only the type of a value is checked, not its sense: corner is a u8, so 256 is refused but 4
    // is kept as read. In the mask -1 passes and 32768 fails, one above the i16 limit of 32767. A
    // list key may be missing, but giving it twice is refused even when the second value is null.
    // rect2 is not a list and has no default, so it must be there. Object keys may come in any
    // order, as the reversed post shows.
    const test::ReadCase rows[] = {
        {"twelve values, patrol left off", read_message<GuardBlock>, block.array(12),
         "invalid length 12, expected struct GuardBlock with 13 elements"},
        {"fourteen values", read_message<GuardBlock>, block.with_extra("x", "0").array(),
         "trailing characters"},
        {"without rect2", read_message<GuardBlock>, block.object_without({"rect2"}),
         "missing field `rect2`"},
        {"without made and rect2", read_message<GuardBlock>,
         block.object_without({"made", "rect2"}), "missing field `made`"},
        {"posts twice", read_message<GuardBlock>, block.with_extra("posts", "null").object(),
         "duplicate field `posts`"},
        {"mode 65536", read_message<GuardBlock>, block.with("mode", "65536").object(),
         "invalid value: integer `65536`, expected u16"},
        {"corner 256", read_message<GuardBlock>, block.with("corner", "256").object(),
         "invalid value: integer `256`, expected u8"},
        {"corner 4 is kept", read_message<GuardBlock>, block.with("corner", "4").object(), "ok"},
        {"a negative made", read_message<GuardBlock>, block.with("made", "-1").object(),
         "invalid value: integer `-1`, expected u32"},
        {"rect of three", read_message<GuardBlock>, block.with("rect", "[1,2,3]").object(),
         "invalid length 3, expected a tuple of size 4"},
        {"rect of five", read_message<GuardBlock>, block.with("rect", "[1,2,3,4,5]").object(),
         "trailing characters"},
        {"mask entry 32768", read_message<GuardBlock>, block.with("mask", "[-1,32768]").object(),
         "invalid value: integer `32768`, expected i16"},
        {"a spot of three", read_message<GuardBlock>, block.with("spots", "[[1,2,3]]").object(),
         "trailing characters"},
        {"posts not a list", read_message<GuardBlock>, block.with("posts", "{}").object(),
         "invalid type: map, expected a sequence"},
        {"a number", read_message<GuardBlock>, "7",
         "invalid type: integer `7`, expected struct GuardBlock"},
        {"post without tick", read_message<GuardBlock::Post>, post.object_without({"tick"}),
         "missing field `tick`"},
        {"post of three values", read_message<GuardBlock::Post>, post.array(3),
         "invalid length 3, expected struct Post with 4 elements"},
        {"post keys in another order", read_message<GuardBlock::Post>, post.object_reversed(),
         "ok"},
        {"engaged without target", read_message<GuardBlock::Engaged>,
         engaged.object_without({"target"}), "missing field `target`"},
        {"engaged of three values", read_message<GuardBlock::Engaged>, engaged.array(3),
         "invalid length 3, expected struct Engaged with 4 elements"},
        {"engaged as a string", read_message<GuardBlock::Engaged>, R"("e")",
         "invalid type: string \"e\", expected struct Engaged"},
    };
    test::expect_read_cases(rows);
}

} // namespace
} // namespace saltmarch
