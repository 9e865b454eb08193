// The battle record, its saved-only elements and the campaign report's
// records: the common contract, the element forms and the texts quoted for
// them.

#include "game/saved/battle_json.hpp"
#include "game/saved/campaign_json.hpp"
#include "tests/support/json_checks.hpp"
#include "tests/support/json_text.hpp"
#include "tests/support/world_samples.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace saltmarch {
namespace {

using test::check_record;
using test::read_message;

constexpr const char* battle_keys =
    "shots fireballs lightning lightning_by sight_points charmed sirens gorgons sea_monsters "
    "sea_monster_states wizards castles chests sink_drops sinkings parties";

TEST(BattleRecords, KeepTheRecordContract) {
    const std::function<void()> rows[] = {
        [] { check_record(test::sample_battle(), {"Battle", battle_keys, "", 0, 16}); },
        [] {
            check_record(test::sample_fireball(),
                         {"SavedFireball", "cell owner state frame clock strikes struck",
                          "cell state frame clock strikes struck", 7, 7});
        },
        [] { check_record(test::sample_wizard(), {"Wizard", "next attacker", "next", 2, 2}); },
        [] {
            check_record(test::sample_report_body(),
                         {"ReportBody", "mission carry", "mission", 2, 2});
        },
        [] {
            const char* keys = "levels magic permits score objects heroes";
            check_record(test::sample_carry(), {"Carry", keys, keys, 6, 6});
        },
        [] {
            check_record(test::sample_carried(),
                         {"Carried", "class cell facing ship combat treasures",
                          "class cell facing treasures", 6, 6});
        },
    };
    for (const auto& row : rows)
        row();
}

TEST(BattleRecords, ReadTheirShortForms) {
    EXPECT_EQ(from_json<Battle>("{}").value(), Battle{});
    EXPECT_EQ(from_json<Battle>("[]").value(), Battle{});
    const Battle three = from_json<Battle>("[[],[],[[96.0,160.0,1.68]]]").value();
    EXPECT_EQ(three.lightning, (std::vector<Bolt>{{96.0F, 160.0F, 1.68F}}));
    EXPECT_EQ(three.sinkings.size() + three.parties.size() + three.castles.size(), 0U);

    // A later entry of the same id stays in the list; the restore lets it win.
    const Battle twice = from_json<Battle>(R"({"sirens":[[4,{"hp":1}],[4,{"hp":2}]]})").value();
    ASSERT_EQ(twice.sirens.size(), 2U);
    EXPECT_EQ(twice.sirens.back().second.hp, 2);

    // Entries of the always-empty lists are read and checked.
    const Battle odd =
        from_json<Battle>(R"({"sea_monsters":[[3,[1.5,2.0]]],"wizards":[[4,{"next":1.0}]]})")
            .value();
    EXPECT_EQ(odd.sea_monsters.size(), 1U);
    EXPECT_EQ(odd.wizards.front().second.attacker, std::nullopt);

    EXPECT_EQ(from_json<ReportBody>(R"({"mission":4})").value(), (ReportBody{4, std::nullopt}));
    EXPECT_EQ(from_json<ReportBody>("[4,null]").value(), (ReportBody{4, std::nullopt}));
    const Carried bare =
        from_json<Carried>(R"({"class":55,"cell":[-1,300],"facing":2,"treasures":[]})").value();
    EXPECT_EQ(bare.ship, std::nullopt);
    EXPECT_EQ(bare.combat, std::nullopt);
    EXPECT_EQ(bare.cell, (Cell{-1, 300}));
}

TEST(BattleRecords, WriteTheQuotedTexts) {
    Carry carry = test::sample_carry();
    carry.heroes = {{3, HeroPlace{HeroPlace::Argo{}}}, {5, HeroPlace{HeroPlace::Cell{{12, 7}}}}};
    const std::string text = to_json(carry);
    EXPECT_NE(text.find(R"("heroes":[[3,"Argo"],[5,{"Cell":[12,7]}]])"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("permits":340282366920938463463374607431768211455,)"),
              std::string::npos);

    Battle battle;
    battle.sirens = {{ObjectId{7}, Siren{}}};
    battle.lightning_by = {Side{3, 1}, std::nullopt};
    battle.sight_points = {SavedSightPoint{-1, 2, 2, 120.0F}};
    battle.sea_monsters = {{ObjectId{3}, Point{1.5F, 2.0F}}};
    EXPECT_EQ(
        to_json(battle),
        R"({"shots":[],"fireballs":[],"lightning":[],"lightning_by":[[3,1],null],"sight_points":[[-1,2,2,120.0]],"charmed":[],)"
        R"("sirens":[[7,{"rng":0,"state":0,"hp":0,"latch":false,"area":[0,0,0,0],"last":0,"delay":0,"since":0,"rest":0,"done":false,"cut":false,"killer":null,"cell":[0,0],"picture":false,"frame":0,"start":0,"end":0,"drawn":0}]],)"
        R"("gorgons":[],"sea_monsters":[[3,[1.5,2.0]]],"sea_monster_states":[],"wizards":[],"castles":[],"chests":[],"sink_drops":[],"sinkings":[],"parties":[]})");
}

TEST(BattleRecords, RefuseMalformedElements) {
    const test::ReadCase rows[] = {
        {"seventeen elements", read_message<Battle>,
         "[[],[],[],[],[],[],[],[],[],[],[],[],[],[],[],[],[]]", "trailing characters"},
        {"sirens twice", read_message<Battle>, R"({"sirens":[],"sirens":[]})",
         "duplicate field `sirens`"},
        {"bolt of two", read_message<Battle>, R"({"lightning":[[96.0,160.0]]})",
         "invalid length 2, expected a tuple of size 3"},
        {"bolt time null", read_message<Battle>, R"({"lightning":[[96.0,160.0,null]]})",
         "invalid type: null, expected f32"},
        {"caster of one", read_message<Battle>, R"({"lightning_by":[[3]]})",
         "invalid length 1, expected a tuple of size 2"},
        {"sight point of three", read_message<Battle>, R"({"sight_points":[[1,2,3]]})",
         "invalid length 3, expected a tuple of size 4"},
        {"keyed pair of one", read_message<Battle>, R"({"castles":[[412]]})",
         "invalid length 1, expected a tuple of size 2"},
        {"keyed id negative", read_message<Battle>, R"({"chests":[[-1,{}]]})",
         "invalid value: integer `-1`, expected u32"},
        {"sea monster point of one", read_message<Battle>, R"({"sea_monsters":[[3,[1.5]]]})",
         "invalid length 1, expected a tuple of size 2"},
        {"malformed wizard", read_message<Battle>, R"({"wizards":[[4,{"next":null}]]})",
         "invalid type: null, expected f32"},
        {"sinking cell of one", read_message<Battle>, R"({"sinkings":[{"cell":[4]}]})",
         "invalid length 1, expected a tuple of size 2"},
        {"sinking id twice", read_message<Sinking>, R"({"id":7,"id":7})", "duplicate field `id`"},
        {"sink drop hull 256", read_message<SinkDrop>, R"({"hull":256})",
         "invalid value: integer `256`, expected u8"},
        {"fireball of six", read_message<Fireball>, "[[1,2],null,1,0,0.0,0]",
         "invalid length 6, expected struct SavedFireball with 7 elements"},
        {"wizard of one", read_message<Wizard>, "[1.0]",
         "invalid length 1, expected struct Wizard with 2 elements"},
        {"report of one", read_message<ReportBody>, "[4]",
         "invalid length 1, expected struct ReportBody with 2 elements"},
        {"report without mission", read_message<ReportBody>, R"({"carry":null})",
         "missing field `mission`"},
        {"carry without heroes", read_message<Carry>,
         R"({"levels":[0,0,0,0],"magic":[[0,0],[null,null]],"permits":0,"score":0,"objects":[]})",
         "missing field `heroes`"},
        {"carry permits negative", read_message<Carry>,
         R"({"levels":[0,0,0,0],"magic":[[0,0],[null,null]],"permits":-1,"score":0,"objects":[],"heroes":[]})",
         "number out of range"},
        {"carry permits beyond 128 bits", read_message<Carry>,
         R"({"levels":[0,0,0,0],"magic":[[0,0],[null,null]],"permits":340282366920938463463374607431768211456,"score":0,"objects":[],"heroes":[]})",
         "number out of range"},
        {"carried without treasures", read_message<Carried>,
         R"({"class":55,"cell":[1,2],"facing":0})", "missing field `treasures`"},
        {"hero place unknown", read_message<Carry>,
         R"({"levels":[0,0,0,0],"magic":[[0,0],[null,null]],"permits":0,"score":0,"objects":[],"heroes":[[1,"Ship"]]})",
         "unknown variant `Ship`, expected `Cell` or `Argo`"},
    };
    test::expect_read_cases(rows);
}

// Python's json module writes every record back with its keys reversed, its
// nesting indented and its numbers in its own digits; our reader must take
// that text as the same record, and python must have taken ours.
TEST(WorldRecords, ReadWhatAnIndependentWriterMakes) {
    const std::function<bool(std::string_view)> reads[] = {
        [](std::string_view t) { return from_json<Battle>(t) == test::sample_battle(); },
        [](std::string_view t) { return from_json<ReportBody>(t) == test::sample_report_body(); },
        [](std::string_view t) { return from_json<Walker>(t) == test::sample_walker(); },
        [](std::string_view t) { return from_json<Flyer>(t) == test::sample_flyer(); },
        [](std::string_view t) { return from_json<Leviathan>(t) == test::sample_leviathan(); },
        [](std::string_view t) { return from_json<Nest>(t) == test::sample_nest(); },
        [](std::string_view t) { return from_json<Towns>(t) == test::sample_towns(); },
        [](std::string_view t) { return from_json<Stats>(t) == test::sample_stats(); },
        [](std::string_view t) { return from_json<Wind>(t) == test::sample_wind(); },
        [](std::string_view t) { return from_json<Volcano>(t) == test::sample_volcano(); },
        [](std::string_view t) {
            return from_json<BuildingFire>(t) == test::sample_building_fire();
        },
        [](std::string_view t) { return from_json<Party>(t) == test::sample_party(); },
        [](std::string_view t) {
            return from_json<Construction>(t) == test::sample_construction();
        },
        [](std::string_view t) { return from_json<UnitMend>(t) == test::sample_unit_mend(); },
    };
    const std::string texts[] = {
        to_json(test::sample_battle()),        to_json(test::sample_report_body()),
        to_json(test::sample_walker()),        to_json(test::sample_flyer()),
        to_json(test::sample_leviathan()),     to_json(test::sample_nest()),
        to_json(test::sample_towns()),         to_json(test::sample_stats()),
        to_json(test::sample_wind()),          to_json(test::sample_volcano()),
        to_json(test::sample_building_fire()), to_json(test::sample_party()),
        to_json(test::sample_construction()),  to_json(test::sample_unit_mend()),
    };
    std::string input;
    for (const auto& text : texts)
        input += text + "\n";
    const char* script = R"(import json, sys
def flip(v):
    if isinstance(v, dict):
        return {k: flip(v[k]) for k in reversed(list(v))}
    if isinstance(v, list):
        return [flip(x) for x in v]
    return v
for line in sys.stdin:
    print(json.dumps(flip(json.loads(line)), indent=2))
    print("\x1e")
)";
    const std::string out = test::run_python_on(script, input);
    std::size_t start = 0;
    for (std::size_t i = 0; i < std::size(reads); ++i) {
        const std::size_t end = out.find('\x1e', start);
        ASSERT_NE(end, std::string::npos) << out;
        EXPECT_TRUE(reads[i](std::string_view(out).substr(start, end - start))) << texts[i];
        start = end + 1;
    }
}

} // namespace
} // namespace saltmarch
