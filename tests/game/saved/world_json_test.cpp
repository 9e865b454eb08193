// The world and economy records: the common contract for each, the texts the
// records are quoted with, and the rules of their own.

#include "game/saved/world_json.hpp"
#include "tests/support/json_checks.hpp"
#include "tests/support/ship_samples.hpp"
#include "tests/support/world_samples.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace saltmarch {
namespace {

using test::check_record;
using test::read_message;
using test::RecordRule;

// Each row gives a record's name, the keys it is written with in their order, the keys a text must
// carry, the shortest array it reads from and the length of the full array. The two lengths can
// differ from the key counts, because array places can only be left off at the end, and because a
// value that is read but not written still holds a place. A field added to a record changes its
// row here and its quoted texts below.
TEST(WorldRecords, KeepTheRecordContract) {
    // The samples are of different types, so each call is wrapped in a lambda without captures and
    // held as std::function<void()>, which lets one array carry them all. No sample is built until
    // its row is called.
    const std::function<void()> rows[] = {
        [] {
            // With no defaults, both key lists are the same and both lengths equal their count.
            check_record(test::sample_treasure(),
                         {"Treasure", "kind param amount", "kind param amount", 3, 3});
        },
        [] {
            // Only resource is required by name, yet the shortest array is 2. A missing remaining
            // key reads as null, but its array place has to be filled, if only with null. So
            // {"resource":"Fish"} and ["Amber",null] both read, and regrows and refill fall back
            // to 0.
            check_record(test::sample_deposit(),
                         {"Deposit", "resource remaining regrows refill", "resource", 2, 4});
        },
        [] { check_record(test::sample_sinking(), {"Sinking", "id cell until", "", 0, 3}); },
        [] {
            // With no required key the shortest length is 0: every field has a default to fall
            // back on.
            check_record(test::sample_sink_drop(),
                         {"SinkDrop", "at cell value hull treasures", "", 0, 5});
        },
        [] {
            // forced is the one key that may be absent, and it then reads as null. In an array its
            // place still counts, so the shortest length is the full 8 although only seven keys
            // are required.
            check_record(
                test::sample_wind(),
                {"Wind",
                 "strength direction next_strength next_direction elapsed period rng forced",
                 "strength direction next_strength next_direction elapsed period rng", 8, 8});
        },
        [] {
            // One string serves as both key lists, because no key of this record may be left out.
            // A new key goes into it once, but both lengths in the row have to grow with it.
            const char* keys = "state frame step stepped since wait cast cast_at ends lcg";
            check_record(test::sample_hazard(), {"Hazard", keys, keys, 10, 10});
        },
        [] {
            // n and once take the last two places and default to 0 and false, so six values are
            // enough, as in [true,1,2,3,4,5].
            check_record(test::sample_volcano(),
                         {"Volcano", "erupting left volley frame clock rng n once",
                          "erupting left volley frame clock rng", 6, 8});
        },
        [] {
            // Everything after learning has a default, so an array may stop after two values;
            // flames is then 0, at holds two nulls, and flame_brew and flame_at are null.
            check_record(
                test::sample_magic(),
                {"Magic", "known learning flame_brew flames at flame_at", "known learning", 2, 6});
        },
        [] {
            const char* keys = "state frame frames shown started wait";
            check_record(test::sample_house_fade(), {"HouseFade", keys, keys, 6, 6});
        },
        [] {
            // fire and smoke read as null when their keys are missing, but an array has to give
            // all four places. {"building":9,"size":1} therefore reads, while [9,1] would be too
            // short.
            check_record(test::sample_building_fire(),
                         {"SavedBuildingFire", "building size fire smoke", "building size", 4, 4});
        },
        [] {
            const char* keys = "ship activity target age_ms";
            check_record(test::sample_plank(), {"SavedPlank", keys, keys, 4, 4});
        },
        [] {
            // take stands last and may be left out in both forms, so 13 of the 14 values suffice
            // and take becomes null.
            check_record(
                test::sample_party(),
                {"Party",
                 "owner class site point route entry from to dir frame walking started arrived "
                 "take",
                 "owner class site point route entry from to dir frame walking started arrived", 13,
                 14});
        },
        [] {
            // The six lists after speed default to zeros at their fixed lengths, four for special
            // and three for the others, so [1,0,2,3] is already a whole record.
            check_record(test::sample_levels(),
                         {"Levels",
                          "weapons ram armour speed arms rate reach special armour_kinds ram_kinds",
                          "weapons ram armour speed", 4, 10});
        },
        [] {
            // None of the eleven counters has a default, so a text that lacks even one is refused
            // rather than read with a zero in its place.
            const char* keys =
                "ships_destroyed ships_boarded buildings_destroyed monsters_killed lairs_destroyed "
                "ships_lost buildings_lost fish_caught amber_earned treasures_found earlier";
            check_record(test::sample_stats(), {"Stats", keys, keys, 11, 11});
        },
        [] {
            // Seven keys are written but the full array has nine places, since elapsed and total
            // are accepted in a text and not written back. Only site is needed, so [5] reads.
            check_record(
                test::sample_construction(),
                {"Construction", "site upgrade frame frames started wait owner", "site", 1, 9});
        },
        [] {
            // queue and head may be left out by name, but elapsed is required and stands in the
            // fourth place, so no array can be shorter than 4. Two more places are read and not
            // written: [87,[1],0,2.5,3,7] loses its 3 and its 7.
            check_record(test::sample_training(),
                         {"Training", "site queue head elapsed", "site elapsed", 4, 6});
        },
        [] {
            // conditions is the only optional key and comes last, so it can be dropped from an
            // array without moving the other values.
            check_record(test::sample_arming(),
                         {"Arming", "items armour ram conditions", "items armour ram", 3, 4});
        },
        [] {
            // paid is required and comes last, so none of the places before it can be dropped and
            // the shortest array is the full 6. Only five keys are written, because arming, the
            // fifth place, is read but not written back. This is the only row to pass the trailing
            // flag.
            check_record(
                test::sample_ship_order(),
                {"ShipOrder", "site ship argo default_arming paid", "site ship paid", 6, 6, false});
        },
        [] {
            check_record(test::sample_batch(),
                         {"Batch", "paid ticks elapsed", "paid ticks elapsed", 3, 3});
        },
        [] {
            const char* keys = "item index from last";
            check_record(test::sample_mending_unit(), {"MendingUnit", keys, keys, 4, 4});
        },
        [] {
            check_record(test::sample_unit_mend(),
                         {"UnitMend", "site start units", "site start units", 3, 3});
        },
        [] {
            // paid and progress close the array and default to 0, so site, elapsed and seconds
            // make a complete repair, as in [17,1.5,12.0].
            check_record(test::sample_stock_repair(),
                         {"StockRepair", "site elapsed seconds paid progress",
                          "site elapsed seconds", 3, 5});
        },
        [] {
            // going_up may be left out in either form and then reads as an empty object. The other
            // three must be given even when they are empty.
            check_record(test::sample_towns(),
                         {"Towns", "of pending lists going_up", "of pending lists", 3, 4});
        },
    };
    for (const auto& row : rows)
        row();
}

// Each text is read and written back unchanged.
TEST(WorldRecords, WriteTheQuotedTextsByteForByte) {
    // Each literal is both the input and the expected output, so it must already be in written
    // form: keys in field order, no spaces, null spelled out, and a fraction on a whole float, as
    // in 1000.0. Lists need the exact length of their field, 12 for the ship counts and 10 for
    // monsters_killed. An UpgradeKind has two forms, a bare string when it carries nothing
    // ("Speed") and an object of one key when it carries a number ({"Reach":2}).
    const test::ReadCase rows[] = {
        test::unchanged(
            "levels", test::rewrite<Levels>,
            R"({"weapons":1,"ram":0,"armour":2,"speed":0,"arms":[1,0,0],"rate":[0,0,0],"reach":[2,1,0],"special":[1,0,0,0],"armour_kinds":[1,1,0],"ram_kinds":[0,0,0]})"),
        test::unchanged(
            "stats", test::rewrite<Stats>,
            R"({"ships_destroyed":[0,0,2,0,0,0,0,0,0,0,0,0],"ships_boarded":[0,0,0,0,0,0,0,0,0,0,0,0],"buildings_destroyed":1,"monsters_killed":[0,0,0,0,0,0,0,0,0,0],"lairs_destroyed":0,"ships_lost":[1,0,0,0,0,0,0,0,0,0,0,0],"buildings_lost":0,"fish_caught":1200,"amber_earned":5400,"treasures_found":3,"earlier":0})"),
        test::unchanged("deposit", test::rewrite<Deposit>,
                        R"({"resource":"Amber","remaining":812.5,"regrows":2,"refill":1000.0})"),
        test::unchanged("treasure", test::rewrite<Treasure>, R"({"kind":9,"param":3,"amount":1})"),
        test::unchanged(
            "construction", test::rewrite<Construction>,
            R"({"site":412,"upgrade":false,"frame":3,"frames":12,"started":true,"wait":5,"owner":null})"),
        test::unchanged("training", test::rewrite<Training>,
                        R"({"site":87,"queue":[0,0,2],"head":1,"elapsed":6.25})"),
        test::unchanged(
            "ship order", test::rewrite<ShipOrder>,
            R"({"site":52,"ship":3,"argo":false,"default_arming":true,"paid":[1300,400]})"),
        test::unchanged("refit batches", test::rewrite<RefitBatches>,
                        R"({"61":{"paid":55,"ticks":350,"elapsed":2.5}})"),
        test::unchanged(
            "unit mend", test::rewrite<UnitMend>,
            R"({"site":130,"start":40,"units":[{"item":4,"index":0,"from":35,"last":60}]})"),
        test::unchanged("stock repair", test::rewrite<StockRepair>,
                        R"({"site":17,"elapsed":1.5,"seconds":12.0,"paid":80,"progress":12})"),
        test::unchanged(
            "towns", test::rewrite<Towns>,
            R"({"of":{"412":87,"413":87},"pending":[415,420],"lists":{"87":[413,412]},"going_up":{"87":[1,0,0]}})"),
        test::unchanged("upgrade unit", test::rewrite<UpgradeKind>, R"("Speed")"),
        test::unchanged("upgrade item", test::rewrite<UpgradeKind>, R"({"Reach":2})"),
        test::unchanged("upgrade special", test::rewrite<UpgradeKind>, R"({"Special":3})"),
        test::unchanged("spell", test::rewrite<SpellKind>, R"("Fireball")"),
        test::unchanged("plank", test::rewrite<Plank>,
                        R"({"ship":3,"activity":"Amber","target":4,"age_ms":0.0})"),
    };
    test::expect_read_cases(rows);
}

// What a text reads as, written back: defaults filled in, other forms made
// canonical.
TEST(WorldRecords, WriteBackWhatTheyRead) {
    // The third column is the text read and the fourth the text written. Maps keyed by id come out
    // in number order, not text order: "12" before "9" goes in and 9 before 12 comes out, although
    // "12" sorts first as text. The pending list of Towns acts as a set, so [420,415,420] becomes
    // [415,420]. A map key given twice is no error and the later value wins, unlike a field name
    // given twice, which is refused.
    const test::ReadCase rows[] = {
        {"wind alias elapsed_ms", test::rewrite<Wind>,
         R"({"strength":1,"direction":2,"next_strength":3,"next_direction":4,"elapsed_ms":120,"period_ms":1500.5,"rng":9})",
         R"({"strength":1,"direction":2,"next_strength":3,"next_direction":4,"elapsed":120.0,"period":1500.5,"rng":9,"forced":null})"},
        {"wind forced", test::rewrite<Wind>, R"([7,0,1,2,0,1500,5,[2.5,3,6]])",
         R"({"strength":7,"direction":0,"next_strength":1,"next_direction":2,"elapsed":0.0,"period":1500.0,"rng":5,"forced":[2.5,3,6]})"},
        {"volcano short array", test::rewrite<Volcano>, "[true,1,2,3,4,5]",
         R"({"erupting":true,"left":1.0,"volley":2.0,"frame":3,"clock":4.0,"rng":5,"n":0,"once":false})"},
        {"magic two values", test::rewrite<Magic>, "[[1,2],[null,3.5]]",
         R"({"known":[1,2],"learning":[null,3.5],"flame_brew":null,"flames":0,"at":[null,null],"flame_at":null})"},
        {"building fire without pictures", test::rewrite<BuildingFire>,
         R"({"building":9,"size":1})", R"({"building":9,"size":1,"fire":null,"smoke":null})"},
        {"burn picture minus", test::rewrite<BuildingFire>,
         R"([9,1,[-4,5,18446744073709551615,7],null])",
         R"({"building":9,"size":1,"fire":[-4,5,18446744073709551615,7],"smoke":null})"},
        {"plank activity object", test::rewrite<Plank>,
         R"({"ship":3,"activity":{"Amber":null},"target":4,"age_ms":1})",
         R"({"ship":3,"activity":"Amber","target":4,"age_ms":1.0})"},
        {"party 13 values", test::rewrite<Party>,
         R"([[3,1],50,[2,3],[100,200],[],1,[0,0],[64,0],0,0,true,false,false])",
         R"({"owner":[3,1],"class":50,"site":[2,3],"point":[100,200],"route":[],"entry":1,"from":[0,0],"to":[64,0],"dir":0,"frame":0,"walking":true,"started":false,"arrived":false,"take":null})"},
        {"levels four values", test::rewrite<Levels>, "[1,0,2,3]",
         R"({"weapons":1,"ram":0,"armour":2,"speed":3,"arms":[0,0,0],"rate":[0,0,0],"reach":[0,0,0],"special":[0,0,0,0],"armour_kinds":[0,0,0],"ram_kinds":[0,0,0]})"},
        {"deposit of fish", test::rewrite<Deposit>, R"({"resource":"Fish"})",
         R"({"resource":"Fish","remaining":null,"regrows":0,"refill":0.0})"},
        {"deposit array", test::rewrite<Deposit>, R"(["Amber",null])",
         R"({"resource":"Amber","remaining":null,"regrows":0,"refill":0.0})"},
        {"construction site only", test::rewrite<Construction>, "[5]",
         R"({"site":5,"upgrade":false,"frame":0,"frames":0,"started":false,"wait":0,"owner":null})"},
        {"construction progress not written", test::rewrite<Construction>,
         R"({"site":5,"elapsed":3.0,"total":6.0})",
         R"({"site":5,"upgrade":false,"frame":0,"frames":0,"started":false,"wait":0,"owner":null})"},
        {"training kind not written", test::rewrite<Training>, "[87,[1],0,2.5,3,7]",
         R"({"site":87,"queue":[1],"head":0,"elapsed":2.5})"},
        {"ship order arming not written", test::rewrite<ShipOrder>,
         R"({"site":52,"ship":3,"arming":{"items":[0,0,3],"armour":1,"ram":0},"paid":[0,0]})",
         R"({"site":52,"ship":3,"argo":false,"default_arming":false,"paid":[0,0]})"},
        {"ship order array", test::rewrite<ShipOrder>, "[52,3,false,false,null,[1300,400]]",
         R"({"site":52,"ship":3,"argo":false,"default_arming":false,"paid":[1300,400]})"},
        {"refit batch key twice", test::rewrite<RefitBatches>,
         R"({"61":{"paid":1,"ticks":2,"elapsed":3},"61":{"paid":55,"ticks":350,"elapsed":2.5}})",
         R"({"61":{"paid":55,"ticks":350,"elapsed":2.5}})"},
        {"stock repair three values", test::rewrite<StockRepair>, "[17,1.5,12.0]",
         R"({"site":17,"elapsed":1.5,"seconds":12.0,"paid":0,"progress":0})"},
        {"towns pending as a set", test::rewrite<Towns>, R"([{"9":1,"2":1},[420,415,420],{}])",
         R"({"of":{"2":1,"9":1},"pending":[415,420],"lists":{},"going_up":{}})"},
        {"hazards by id", test::rewrite<Hazards>,
         R"({"12":[0,0,0,0,0,0,false,0,0,1],"9":[1,0,0,0,0,0,true,0,0,2]})",
         R"({"9":{"state":1,"frame":0,"step":0,"stepped":0,"since":0,"wait":0,"cast":true,"cast_at":0,"ends":0,"lcg":2},"12":{"state":0,"frame":0,"step":0,"stepped":0,"since":0,"wait":0,"cast":false,"cast_at":0,"ends":0,"lcg":1}})"},
        {"volcanoes by id", test::rewrite<Volcanoes>,
         R"({"700":[false,1,0,0,0,3],"5":[true,0,0,7,0,4,2,true]})",
         R"({"5":{"erupting":true,"left":0.0,"volley":0.0,"frame":7,"clock":0.0,"rng":4,"n":2,"once":true},"700":{"erupting":false,"left":1.0,"volley":0.0,"frame":0,"clock":0.0,"rng":3,"n":0,"once":false}})"},
        {"house fades by id", test::rewrite<HouseFades>,
         R"({"7":[0,0,1,0,false,0],"3":[4,2,8,2,true,9]})",
         R"({"3":{"state":4,"frame":2,"frames":8,"shown":2,"started":true,"wait":9},"7":{"state":0,"frame":0,"frames":1,"shown":0,"started":false,"wait":0}})"},
    };
    // Where a row is labelled as not written, the value is accepted and then dropped, so a second
    // reading cannot bring it back: an arming inside a ship order leaves no trace in the output.
    // Numbers are written by the type of the field, not as they were typed, so elapsed_ms 120
    // comes out as elapsed 120.0 while rng 9 stays 9.
    test::expect_read_cases(rows);
}

// The last column is the refusal message instead of a written record. The wording is part of the
// expectation, so a change to a message in the reader has to be made here too.
TEST(WorldRecords, RefuseWhatTheirFieldsCannotHold) {
    // For a record cut short, the length in the message is the place, counted from 0, of the first
    // required value that is missing. [87,[1]] holds two values, but head takes its default at
    // place 2 and elapsed is missing at place 3, so the message says 3; [52,3] says 5, where paid
    // belongs. Fixed lists differ by direction: too few values report their count, while too many
    // stop the reader at the surplus with "trailing characters".
    const test::ReadCase rows[] = {
        {"wind both elapsed names", read_message<Wind>,
         R"({"strength":1,"direction":2,"next_strength":3,"next_direction":4,"elapsed":1,"elapsed_ms":2,"period":1,"rng":9})",
         "duplicate field `elapsed`"},
        {"wind both period names", read_message<Wind>,
         R"({"strength":1,"direction":2,"next_strength":3,"next_direction":4,"elapsed":1,"period_ms":2,"period":1,"rng":9})",
         "duplicate field `period`"},
        {"wind forced of two", read_message<Wind>, "[7,0,1,2,0,1500,5,[2.5,3]]",
         "invalid length 2, expected a tuple of size 3"},
        {"hazard state 256", read_message<Hazard>, "[256,0,0,0,0,0,false,0,0,1]",
         "invalid value: integer `256`, expected u8"},
        {"magic known of one", read_message<Magic>, "[[1],[null,null]]",
         "invalid length 1, expected an array of length 2"},
        {"magic learning of three", read_message<Magic>, "[[1,2],[null,null,1.0]]",
         "trailing characters"},
        {"plank other activity", read_message<Plank>, R"([1,"Fish",2,0])",
         "unknown variant `Fish`, expected `Amber`"},
        {"burn picture of three", read_message<BuildingFire>, "[1,1,[1,2,3],null]",
         "invalid length 3, expected a tuple of size 4"},
        {"party route step of two", read_message<Party>,
         R"([[3,1],50,[2,3],[100,200],[[1,2]],1,[0,0],[64,0],0,0,true,false,false])",
         "invalid length 2, expected a tuple of size 3"},
        {"party heading 256", read_message<Party>,
         R"([[3,1],50,[2,3],[100,200],[[1,2,256]],1,[0,0],[64,0],0,0,true,false,false])",
         "invalid value: integer `256`, expected u8"},
        {"levels arms of two", read_message<Levels>,
         R"({"weapons":1,"ram":0,"armour":2,"speed":3,"arms":[1,2]})",
         "invalid length 2, expected an array of length 3"},
        {"levels special of three", read_message<Levels>,
         R"({"weapons":1,"ram":0,"armour":2,"speed":3,"special":[0,0,0]})",
         "invalid length 3, expected an array of length 4"},
        {"levels weapons 256", read_message<Levels>, "[256,0,0,0]",
         "invalid value: integer `256`, expected u8"},
        {"levels arms twice", read_message<Levels>,
         R"({"weapons":1,"ram":0,"armour":2,"speed":3,"arms":[0,0,0],"arms":[0,0,0]})",
         "duplicate field `arms`"},
        {"resource unknown", read_message<Deposit>, R"({"resource":"Wood"})",
         "unknown variant `Wood`, expected one of `Amber`, `Fish`, `Leviathan`"},
        {"deposit refill null", read_message<Deposit>, R"({"resource":"Fish","refill":null})",
         "invalid type: null, expected f32"},
        {"treasure kind 256", read_message<Treasure>, "[256,0,0]",
         "invalid value: integer `256`, expected u8"},
        {"treasure negative amount", read_message<Treasure>, "[1,0,-1]",
         "invalid value: integer `-1`, expected u32"},
        {"stats monsters of twelve", read_message<Stats>,
         "[[0,0,0,0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0,0,0,0],0,[0,0,0,0,0,0,0,0,0,0,0,0],0,"
         "[0,0,0,0,0,0,0,0,0,0,0,0],0,0,0,0,0]",
         "trailing characters"},
        {"stats ships of eleven", read_message<Stats>,
         "[[0,0,0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0,0,0,0],0,[0,0,0,0,0,0,0,0,0,0],0,"
         "[0,0,0,0,0,0,0,0,0,0,0,0],0,0,0,0,0]",
         "invalid length 11, expected an array of length 12"},
        {"stats buildings beyond 32 bits", read_message<Stats>,
         "[[0,0,0,0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0,0,0,0],4294967296,[0,0,0,0,0,0,0,0,0,0],0,"
         "[0,0,0,0,0,0,0,0,0,0,0,0],0,0,0,0,0]",
         "invalid value: integer `4294967296`, expected u32"},
        {"construction empty array", read_message<Construction>, "[]",
         "invalid length 0, expected struct Construction with 9 elements"},
        {"construction owner of three", read_message<Construction>, R"({"site":1,"owner":[1,2,3]})",
         "trailing characters"},
        {"training elapsed missing", read_message<Training>, R"({"site":87,"queue":[1]})",
         "missing field `elapsed`"},
        {"training short array", read_message<Training>, "[87,[1]]",
         "invalid length 3, expected struct Training with 6 elements"},
        {"training queue 256", read_message<Training>, R"({"site":87,"queue":[256],"elapsed":0})",
         "invalid value: integer `256`, expected u8"},
        {"training elapsed null", read_message<Training>, R"({"site":87,"elapsed":null})",
         "invalid type: null, expected f32"},
        {"ship order without paid", read_message<ShipOrder>, "[52,3]",
         "invalid length 5, expected struct ShipOrder with 6 elements"},
        {"ship order paid in the arming place", read_message<ShipOrder>,
         "[52,3,false,false,[1300,400]]", "invalid type: integer `1300`, expected a sequence"},
        {"ship order arming without ram", read_message<ShipOrder>,
         R"({"site":52,"ship":3,"arming":{"items":[0],"armour":1},"paid":[0,0]})",
         "missing field `ram`"},
        {"ship order paid of one", read_message<ShipOrder>, R"({"site":52,"ship":3,"paid":[0]})",
         "invalid length 1, expected a tuple of size 2"},
        {"refit batch key not a number", read_message<RefitBatches>,
         R"({"x":{"paid":1,"ticks":2,"elapsed":3}})",
         "invalid value: expected key to be a number in quotes"},
        {"mending unit from 300", read_message<MendingUnit>, "[4,0,300,60]",
         "invalid value: integer `300`, expected u8"},
        {"towns going up of two", read_message<Towns>,
         R"({"of":{},"pending":[],"lists":{},"going_up":{"87":[1,0]}})",
         "invalid length 2, expected an array of length 3"},
        {"towns id beyond 32 bits", read_message<Towns>,
         R"({"of":{"4294967296":1},"pending":[],"lists":{}})",
         "invalid value: integer `4294967296`, expected u32"},
    };
    // Array values count by place, so leaving out arming moves paid into it: in
    // [52,3,false,false,[1300,400]] the pair is read as an arming, whose first value must be a
    // list, and 1300 is refused. When a field with two names is given under both, the message uses
    // the main name, even where period_ms came first. Integers are limited by their field's width,
    // map keys included, and null is refused for a plain number such as refill though remaining
    // accepts it.
    test::expect_read_cases(rows);
}

// The accepting side of the limits above: the largest value of a field has to be read exactly, not
// refused one step early.
TEST(WorldRecords, ReadTheirBoundaryValues) {
    // The sample's amber_earned is the largest 64-bit value. It survives the trip to text and back
    // only if neither side passes it through a double, which cannot hold 2^64 - 1 and would round
    // it to 2^64.
    const Stats wide = from_json<Stats>(to_json(test::sample_stats())).value();
    EXPECT_EQ(wide.amber_earned, 18446744073709551615ULL);
    // 255 and, in the next check, 4294967295 are the last values that u8 and u32 fields take; 256
    // and 4294967296 are refused above.
    EXPECT_EQ(from_json<Levels>("[255,0,0,0]").value().weapons, 255);
    EXPECT_EQ(from_json<Treasure>("[255,4294967295,0]").value(), (Treasure{255, 4294967295U, 0}));
    // The quoted key becomes an ObjectId again. Looking it up with at makes a lost entry fail,
    // where operator[] would insert an empty one.
    EXPECT_EQ(from_json<Towns>(R"({"of":{},"pending":[],"lists":{},"going_up":{"87":[1,0,2]}})")
                  .value()
                  .going_up.at(ObjectId{87}),
              (std::array<std::uint32_t, 3>{1, 0, 2}));
    // The record goes to text and back before it is written for the check, so an error in either
    // direction would show.
    const Wind wind =
        from_json<Wind>(
            to_json(
                Wind{.elapsed = 0.1F, .period = 0.0F, .rng = RngState{0}, .forced = std::nullopt}))
            .value();
    // 0.1F is not exactly 0.1 and would print as 0.10000000149011612 if widened to a double first,
    // so this text shows that the short form of the float is written. The search string also
    // requires period to follow elapsed directly.
    EXPECT_EQ(to_json(wind).find(R"("elapsed":0.1,"period":0.0)") != std::string::npos, true);
}

} // namespace
} // namespace saltmarch
