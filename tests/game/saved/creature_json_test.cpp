// The creature records: the common contract for each, the forms of their
// paths, queues, boxes and maps, and the refusals of their own.

#include "game/saved/creature_json.hpp"
#include "tests/support/json_checks.hpp"
#include "tests/support/json_text.hpp"
#include "tests/support/world_samples.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace saltmarch {
namespace {

using test::check_record;
using test::JsonText;
using test::read_message;

// The names stand in array order, so the first two are what [7,3] fills: id 7 and lair 3. A walker
// has 44 of them, the count given with its row below. Adjacent literals join into one string, so
// each piece but the last needs its closing space; without the one after "drawn" the list would
// hold a key "drawnpos".
constexpr const char* walker_keys =
    "id lair grid halves state back half heading turn_to rng frame first end count delay last "
    "drawn "
    "pos from to path step moving blocked target crowded pursue pursue_to dest wake scan sound_at "
    "jam "
    "life pct hit queue target_cell prio target_id throwing throw_at thrown gone";
// Forty names in array order. A value deep in the array form can only be reached by giving those
// before it: route is the 28th, so the refusal test's array with a route point of four values puts
// 27 values in front of it.
constexpr const char* flyer_keys = "id nest has_nest rng state heading cell home range rest pos "
                                   "orphan_at orphan_hp homing hit forced "
                                   "forced_done turn_to turned back sub stepped e4 fired struck "
                                   "idle_at rest_end route index from to "
                                   "flap frame first end count delay last drawn gone";
// The order matters beyond the contract check: the refusal test picks fields by position, f40 at
// index 6 and weights at index 10, counting from 0. A key added or moved before either of them
// means changing those indexes too. The last key, lcg, is a plain number, which the shortened
// array at the end of that test relies on.
constexpr const char* leviathan_keys =
    "state life max_life refill_life shown shows f40 cell in_slot bounds weights heading since "
    "wait "
    "picture last delay frame first end forward drawn loops wanted comes_up hurried lcg";
constexpr const char* sea_monster_keys = "state now clock start wait last delay frame first loops "
                                         "wanted hurried must_move mode heading kind "
                                         "area scan attacker prey rng";
// The full list without last, attacker and prey, the three keys an object may leave out. The other
// 18 have no default, so a key new to the record belongs in both lists unless it may be absent.
constexpr const char* sea_monster_required =
    "state now clock start wait delay frame first loops wanted hurried must_move mode heading kind "
    "area scan rng";

// Runs one shared check over a sample of each record. A row gives the record's name, its keys in
// array order, the keys an object must have, the length of the shortest array accepted and the
// number of fields. The last two must follow the key lists: a field added to a record changes its
// count, and may change its shortest array as well.
TEST(CreatureRecords, KeepTheRecordContract) {
    // Each sample has a type of its own and so has each lambda; std::function gives them one
    // element type, so that a plain array can hold them all. Building the array checks nothing
    // yet.
    const std::function<void()> rows[] = {
        [] { check_record(test::sample_walker(), {"Walker", walker_keys, "id lair", 2, 44}); },
        [] {
            // All three keys are required, so the shortest array is also the full one. A jam
            // without members still has to write the empty list.
            check_record(test::sample_jam(), {"Jam", "id cell members", "id cell members", 3, 3});
        },
        [] { check_record(test::sample_lair(), {"Lair", "creatures last", "", 0, 2}); },
        [] { check_record(test::sample_flyer(), {"Flyer", flyer_keys, "id nest", 2, 40}); },
        [] {
            // Three keys are required but the shortest array is 4. An object may leave out wait,
            // while an array has to hold its place, if only with null: below,
            // {"id":9,"left":2,"delay":60} is read and [9,2,60.0] is refused with length 3. The
            // creature and hit_at after it may be missing in both forms.
            check_record(test::sample_nest(),
                         {"Nest", "id left delay wait creature hit_at", "id left delay", 4, 6});
        },
        [] {
            // The same list serves twice because a leviathan has no optional key; hence 27 for
            // both lengths, and {} fails at the first name, state.
            check_record(test::sample_leviathan(),
                         {"Leviathan", leviathan_keys, leviathan_keys, 27, 27});
        },
        [] {
            check_record(test::sample_prey(), {"Prey", "kind cell from", "kind cell from", 3, 3});
        },
        [] {
            // The shortest array is the full 21 although three keys are optional: rng is required
            // and stands last, so an array that reaches it has passed the places of last, attacker
            // and prey.
            check_record(test::sample_sea_monster(),
                         {"SeaMonster", sea_monster_keys, sea_monster_required, 21, 21});
        },
        [] {
            // With no required keys the shortest array is 0, and an array may stop after any
            // field. [[3,4],120] gives the cell and the value, and the other eleven fields take
            // their defaults.
            check_record(
                test::sample_chest(),
                {"Chest",
                 "cell value kind rng state frame drawn first last passes target hurried stepped",
                 "", 0, 13});
        },
        [] {
            check_record(
                test::sample_siren(),
                {"Siren",
                 "rng state hp latch area last delay since rest done cut killer cell picture frame "
                 "start end drawn",
                 "", 0, 18});
        },
        [] {
            // Close to the siren's list but not the same: there is no done or start, and loops,
            // wanted and target come in. The two orders part after rest, so an array of one longer
            // than nine values does not mean the same for the other.
            check_record(test::sample_gorgon(), {"Gorgon",
                                                 "rng state hp latch area last delay since rest "
                                                 "loops wanted cut killer target cell "
                                                 "picture frame end drawn",
                                                 "", 0, 19});
        },
        [] {
            // Unlike the nest's, these optional fields may all be cut from the array: [[1,2],22,0]
            // is enough, and sent then reads as null.
            check_record(test::sample_charm(),
                         {"Charm", "cell share acc since len sent", "cell share acc", 3, 6});
        },
        [] {
            check_record(test::sample_castle(),
                         {"Castle",
                          "state next attacker attacked sound frame drawn last stepped level", "",
                          0, 10});
        },
    };
    // The checks run only here, in the order of the rows.
    for (const auto& row : rows)
        row();
}

// Reads each text and writes it again, comparing with the full object form. Input may be an object
// or an array and may leave out optional fields; output names every key in record order, with
// defaults filled in and an empty optional written as null.
TEST(CreatureRecords, WriteBackWhatTheyRead) {
    // Several rows turn one form into another. {"Death":null} in a queue comes back as the bare
    // "Death", and a delay of 60 as 60.0. Lairs are ordered by number, not as text: "12" before
    // "9" in the input becomes 9, then 12. The gorgon's done is no key of that record and is
    // skipped without an error.
    const test::ReadCase rows[] = {
        {"walker of id and lair", test::rewrite<Walker>, R"({"id":7,"lair":4294967295})",
         R"({"id":7,"lair":4294967295,"grid":null,"halves":[],"state":0,"back":0,"half":[0,0],"heading":0,"turn_to":0,"rng":0,"frame":0,"first":0,"end":0,"count":0,"delay":0,"last":0,"drawn":false,"pos":[0,0],"from":[0,0],"to":[0,0],"path":[],"step":0,"moving":false,"blocked":false,"target":false,"crowded":false,"pursue":false,"pursue_to":[0,0],"dest":[0,0],"wake":0,"scan":0,"sound_at":0,"jam":0,"life":0,"pct":0,"hit":false,"queue":[],"target_cell":[0,0],"prio":0,"target_id":0,"throwing":false,"throw_at":0,"thrown":false,"gone":false})"},
        {"walker path and queue", test::rewrite<Walker>,
         R"({"id":7,"lair":3,"grid":[1,2,3,4],"path":[[1,2,0],[2,2,0]],"queue":["Death",{"Blow":{"points":5,"by":null}},{"Death":null}]})",
         R"({"id":7,"lair":3,"grid":[1,2,3,4],"halves":[],"state":0,"back":0,"half":[0,0],"heading":0,"turn_to":0,"rng":0,"frame":0,"first":0,"end":0,"count":0,"delay":0,"last":0,"drawn":false,"pos":[0,0],"from":[0,0],"to":[0,0],"path":[[1,2,0],[2,2,0]],"step":0,"moving":false,"blocked":false,"target":false,"crowded":false,"pursue":false,"pursue_to":[0,0],"dest":[0,0],"wake":0,"scan":0,"sound_at":0,"jam":0,"life":0,"pct":0,"hit":false,"queue":["Death",{"Blow":{"points":5,"by":null}},"Death"],"target_cell":[0,0],"prio":0,"target_id":0,"throwing":false,"throw_at":0,"thrown":false,"gone":false})"},
        {"walker key in another case is unknown",
         test::rewrite<Walker>, R"([7,3])", R"({"id":7,"lair":3,"grid":null,"halves":[],"state":0,"back":0,"half":[0,0],"heading":0,"turn_to":0,"rng":0,"frame":0,"first":0,"end":0,"count":0,"delay":0,"last":0,"drawn":false,"pos":[0,0],"from":[0,0],"to":[0,0],"path":[],"step":0,"moving":false,"blocked":false,"target":false,"crowded":false,"pursue":false,"pursue_to":[0,0],"dest":[0,0],"wake":0,"scan":0,"sound_at":0,"jam":0,"life":0,"pct":0,"hit":false,"queue":[],"target_cell":[0,0],"prio":0,"target_id":0,"throwing":false,"throw_at":0,"thrown":false,"gone":false})"},
        {"flyer of id and nest", test::rewrite<Flyer>, "[7,3]",
         R"({"id":7,"nest":3,"has_nest":false,"rng":0,"state":0,"heading":0,"cell":[0,0],"home":[0,0],"range":[0,0],"rest":0,"pos":[0,0],"orphan_at":0,"orphan_hp":0,"homing":false,"hit":false,"forced":null,"forced_done":false,"turn_to":0,"turned":false,"back":0,"sub":0,"stepped":false,"e4":0,"fired":false,"struck":false,"idle_at":0,"rest_end":0,"route":[],"index":0,"from":[0,0],"to":[0,0],"flap":0,"frame":0,"first":0,"end":0,"count":0,"delay":0,"last":0,"drawn":false,"gone":false})"},
        {"nest of three keys", test::rewrite<Nest>, R"({"id":9,"left":2,"delay":60})",
         R"({"id":9,"left":2,"delay":60.0,"wait":null,"creature":0,"hit_at":null})"},
        {"nest array with creature", test::rewrite<Nest>, "[9,2,60.0,null,14]",
         R"({"id":9,"left":2,"delay":60.0,"wait":null,"creature":14,"hit_at":null})"},
        {"lair of creatures", test::rewrite<Lair>, "[[1,2]]", R"({"creatures":[1,2],"last":0})"},
        {"lairs by id", test::rewrite<Lairs>, R"({"12":{"creatures":[1]},"9":[[2],300]})",
         R"({"9":{"creatures":[2],"last":300},"12":{"creatures":[1],"last":0}})"},
        {"lairs empty", test::rewrite<Lairs>, "{}", "{}"},
        {"leviathans by id", test::rewrite<Leviathans>,
         R"({"8":[255,0,0,0,0,0,0,[1,2],false,[0,1,0,1],[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],0,0,0,false,0,0,0,0,0,false,0,0,0,false,false,4294967295]})",
         R"({"8":{"state":255,"life":0,"max_life":0,"refill_life":0,"shown":0,"shows":0,"f40":0,"cell":[1,2],"in_slot":false,"bounds":[0,1,0,1],"weights":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],"heading":0,"since":0,"wait":0,"picture":false,"last":0,"delay":0,"frame":0,"first":0,"end":0,"forward":false,"drawn":0,"loops":0,"wanted":0,"comes_up":false,"hurried":false,"lcg":4294967295}})"},
        {"prey array", test::rewrite<Prey>, "[2,[4,5],[3,5]]",
         R"({"kind":2,"cell":[4,5],"from":[3,5]})"},
        {"chest of cell and value", test::rewrite<Chest>, "[[3,4],120]",
         R"({"cell":[3,4],"value":120,"kind":0,"rng":0,"state":0,"frame":0,"drawn":0,"first":0,"last":0,"passes":0,"target":0,"hurried":false,"stepped":0})"},
        {"siren of three values", test::rewrite<Siren>, "[5,2,100000]",
         R"({"rng":5,"state":2,"hp":100000,"latch":false,"area":[0,0,0,0],"last":0,"delay":0,"since":0,"rest":0,"done":false,"cut":false,"killer":null,"cell":[0,0],"picture":false,"frame":0,"start":0,"end":0,"drawn":0})"},
        {"gorgon skips done", test::rewrite<Gorgon>, R"({"done":true,"target":7})",
         R"({"rng":0,"state":0,"hp":0,"latch":false,"area":[0,0,0,0],"last":0,"delay":0,"since":0,"rest":0,"loops":0,"wanted":0,"cut":false,"killer":null,"target":7,"cell":[0,0],"picture":false,"frame":0,"end":0,"drawn":0})"},
        {"charm of three values", test::rewrite<Charm>, "[[1,2],22,0]",
         R"({"cell":[1,2],"share":22,"acc":0,"since":0,"len":0,"sent":null})"},
        {"castle empty", test::rewrite<Castle>, "{}",
         R"({"state":0,"next":0,"attacker":0,"attacked":0,"sound":0,"frame":0,"drawn":0,"last":0,"stepped":false,"level":0})"},
    };
    test::expect_read_cases(rows);
}

// Each text has to be refused with exactly the message given, so the rows also fix which error is
// reported when a text has more than one.
TEST(CreatureRecords, RefuseWhatTheirFieldsCannotHold) {
    const std::string levi = JsonText::of_object(to_json(test::sample_leviathan())).array(27);
    // Swaps the value at index 10, weights, for a list of 24 ones and leaves the rest of the
    // sample valid, so that the one missing weight is the only thing to refuse.
    const std::string levi_weights_24 = [&] {
        auto fields = JsonText::of_object(to_json(test::sample_leviathan())).fields();
        fields[10].value = test::json_repeat("1", 24);
        return JsonText(fields).object();
    }();
    // Renames only the key at index 6. Keys are matched by case and unknown ones are skipped, so
    // the message is that f40 is missing, not that F40 is unknown.
    const std::string levi_capital_f = [&] {
        auto fields = JsonText::of_object(to_json(test::sample_leviathan())).fields();
        fields[6].key = "F40";
        return JsonText(fields).object();
    }();
    // Numbers lie just outside their type, such as 256 for a u8 or 32768 for an i16. A list that
    // is too short reports its length, one that is too long "trailing characters". A bad value or
    // a repeated key is reported as soon as it is met, before absent keys are looked for:
    // {"last":null,"last":1} lacks all the required keys of a sea monster and still fails as a
    // duplicate.
    const test::ReadCase rows[] = {
        {"walker without id", read_message<Walker>, R"({"lair":3})", "missing field `id`"},
        {"walker halves 32768", read_message<Walker>, R"({"id":1,"lair":3,"halves":[32768]})",
         "invalid value: integer `32768`, expected i16"},
        {"walker heading 256", read_message<Walker>, R"({"id":1,"lair":3,"heading":256})",
         "invalid value: integer `256`, expected u8"},
        {"walker negative wake", read_message<Walker>, R"({"id":1,"lair":3,"wake":-1})",
         "invalid value: integer `-1`, expected u32"},
        {"walker path step of two", read_message<Walker>, R"({"id":1,"lair":3,"path":[[1,2]]})",
         "invalid length 2, expected a tuple of size 3"},
        {"walker path step as object", read_message<Walker>,
         R"({"id":1,"lair":3,"path":[{"x":1}]})", "invalid type: map, expected a tuple of size 3"},
        {"walker grid of three", read_message<Walker>, R"({"id":1,"lair":3,"grid":[1,2,3]})",
         "invalid length 3, expected a tuple of size 4"},
        {"walker queue unknown", read_message<Walker>, R"({"id":1,"lair":3,"queue":["Hit"]})",
         "unknown variant `Hit`, expected `Blow` or `Death`"},
        {"flyer without nest", read_message<Flyer>, R"({"id":7})", "missing field `nest`"},
        {"flyer route point of four", read_message<Flyer>,
         R"([7,3,false,0,0,0,[0,0],[0,0],[0,0],0,[0,0],0,0,false,false,null,false,0,false,0,0,false,0,false,false,0,0,[[4,5,2,0]]])",
         "trailing characters"},
        {"flyer route heading 256", read_message<Flyer>, R"({"id":7,"nest":3,"route":[[4,5,256]]})",
         "invalid value: integer `256`, expected u8"},
        {"flyer state 256", read_message<Flyer>, R"({"id":7,"nest":3,"state":256})",
         "invalid value: integer `256`, expected u8"},
        {"nest three values", read_message<Nest>, "[9,2,60.0]",
         "invalid length 3, expected struct Nest with 6 elements"},
        {"nest wait twice", read_message<Nest>,
         R"({"id":9,"left":2,"delay":60.0,"wait":null,"wait":3.5})", "duplicate field `wait`"},
        {"nest negative hit", read_message<Nest>, R"({"id":9,"left":2,"delay":60.0,"hit_at":-1})",
         "invalid value: integer `-1`, expected u32"},
        {"nest delay null", read_message<Nest>, R"({"id":9,"left":2,"delay":null})",
         "invalid type: null, expected f32"},
        {"leviathan empty", read_message<Leviathan>, "{}", "missing field `state`"},
        {"leviathan 24 weights", read_message<Leviathan>, levi_weights_24,
         "invalid length 24, expected an array of length 25"},
        {"leviathan key F40", read_message<Leviathan>, levi_capital_f, "missing field `f40`"},
        {"leviathan bounds of three", read_message<Leviathan>,
         R"({"state":0,"life":0,"max_life":0,"refill_life":0,"shown":0,"shows":0,"f40":0,"cell":[1,2],"in_slot":false,"bounds":[0,1,0]})",
         "invalid length 3, expected a tuple of size 4"},
        {"leviathans not a map", read_message<Leviathans>, "[]",
         "invalid type: sequence, expected a map"},
        {"jam cell of three", read_message<Jam>, "[5,[3,4,5],[]]", "trailing characters"},
        {"jam negative member", read_message<Jam>, "[5,[3,4],[-7]]",
         "invalid value: integer `-7`, expected u32"},
        {"lair longer than the record", read_message<Lair>, "[[1,2],300,7]", "trailing characters"},
        {"prey empty array", read_message<SeaMonster>,
         R"({"state":0,"now":0,"clock":0,"start":0,"wait":0,"delay":0,"frame":0,"first":0,"loops":0,"wanted":0,"hurried":false,"must_move":false,"mode":3,"heading":0,"kind":7,"area":[0,0,0,0],"scan":[0,0],"prey":[],"rng":0})",
         "invalid length 0, expected struct Prey with 3 elements"},
        {"sea monster clock null", read_message<SeaMonster>, R"({"state":0,"now":0,"clock":null})",
         "invalid type: null, expected f32"},
        {"sea monster last twice", read_message<SeaMonster>, R"({"last":null,"last":1})",
         "duplicate field `last`"},
        {"chest cell of one", read_message<Chest>, "[[3]]",
         "invalid length 1, expected a tuple of size 2"},
        {"chest negative value", read_message<Chest>, "[[3,4],-1]",
         "invalid value: integer `-1`, expected u32"},
        {"siren state 256", read_message<Siren>, "[0,256]",
         "invalid value: integer `256`, expected u8"},
        {"siren area of five", read_message<Siren>, R"({"area":[0,0,0,0,0]})",
         "trailing characters"},
        {"charm of two", read_message<Charm>, "[[1,2],22]",
         "invalid length 2, expected struct Charm with 6 elements"},
        {"castle level 256", read_message<Castle>, R"({"level":256})",
         "invalid value: integer `256`, expected u8"},
    };
    test::expect_read_cases(rows);
    // Cuts the full array at its last comma and closes it again, leaving 26 of 27 values. This
    // drops exactly one field because the last, lcg, is a single number; a list in that place
    // would be cut inside instead.
    EXPECT_EQ(read_message<Leviathan>(levi.substr(0, levi.rfind(',')) + "]"),
              "invalid length 26, expected struct Leviathan with 27 elements");
}

TEST(CreatureRecords, KeepWhatOnlyTheirWidthLimits) {
    // The readers check widths only: states and modes the game never makes
    // still read back unchanged.
    const Leviathan gone = from_json<Leviathan>(to_json(test::sample_leviathan())).value();
    EXPECT_EQ(gone.state, LeviathanState::Gone);
    Walker walker = test::sample_walker();
    // Replaces the sample's path with a single step, so front() below is this one. Its x is
    // negative to show that the sign survives and that no map bounds are applied.
    walker.path.assign(1, PathStep{-3, 5, 2});
    EXPECT_EQ(from_json<Walker>(to_json(walker)).value().path.front().x, -3);
    Jam crowd{.id = ObjectId{5}, .cell = {3, 4}, .members = {}};
    // Ids 1 to 150, to show that the reader takes a crowd of that size whole. The comparison after
    // it covers the complete record, so a member lost or out of order would fail as well.
    for (std::uint32_t id = 1; id <= 150; ++id)
        crowd.members.push_back(ObjectId{id});
    EXPECT_EQ(from_json<Jam>(to_json(crowd)).value(), crowd);
    const Flyer flyer = from_json<Flyer>(R"({"id":7,"nest":3,"forced":12,"frame":-1})").value();
    // Compared as an optional, so an id that was not read fails the test instead of being
    // dereferenced. In the text it is a bare 12, and an absent one is null.
    EXPECT_EQ(flyer.forced, std::optional<ObjectId>{12});
    // The text has frame beside the other keys, while the record keeps it inside clock. The value
    // is signed, so -1 stays -1.
    EXPECT_EQ(flyer.clock.frame, -1);
}

} // namespace
} // namespace saltmarch
