// The load panel's entry texts and pictures, and the hovered object's label.

#include "game/scene/object.hpp"
#include "game/scene/scene.hpp"
#include "game/ui/slot_texts.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace saltmarch {
namespace {

// Text n reads "T<n>", so that every result shows which numbers it used.
const ExeStrings& numbered_texts() {
    // Built on the first call and shared by the tests after that, which is why it is handed out as
    // const.
    static const ExeStrings texts = [] {
        ExeStrings made;
        // The range has to reach past 2112, the highest number an expected text uses; a number
        // left out would read as an empty text.
        for (std::uint32_t n = 0; n < 2200; ++n)
            made[n] = "T" + std::to_string(n);
        return made;
    }();
    return texts;
}

// cat holds one bit for the kind of entry: in the cases below 1 is a weapon, 2 armour, 4 a ram, 16
// crew, 32 a hero and 64 treasure. Cargo stays unset, which matters to slot_treasure.
load_panel::Entry barred_entry(std::uint8_t cat, std::uint8_t sub,
                               std::optional<std::uint8_t> bar = {}) {
    load_panel::Entry made;
    made.cat = cat;
    made.sub = sub;
    made.bar = bar;
    return made;
}

// The text's shape follows cat, its name follows sub, and the numbers come from the levels, the
// bar and the treasure. Parts are joined by '#', so the expected strings show the order as well as
// the values.
TEST(SlotTexts, Descriptions) {
    Levels levels;
    levels.arms = {1, 0, 0};
    levels.rate = {2, 0, 0};
    levels.reach = {5, 0, 0};
    // One level for each armour or ram kind. The armour with sub 1 reads the second, giving
    // "T961#1", and the ram with sub 5 reads the third, giving "T961#2", as rams count from sub 3.
    levels.armour_kinds = {0, 1, 0};
    levels.ram_kinds = {0, 0, 2};
    Levels high = levels;
    high.arms = {2, 2, 2};
    high.rate = {2, 2, 2};
    high.reach = {2, 2, 2};
    struct Case {
        std::string label;
        load_panel::Entry entry;
        Levels levels;
        std::optional<Treasure> treasure;
        std::string text;
    };
    // Weapon names start at text 928: sub 13 gives T941. Armour names start at 945 and stop at the
    // third, so sub 9 reads T947, yet a carried armour of kind 3 is unknown and reads T7. A
    // carried item packs its sub above bit 16 and its cat below: (14 << 16) | 1 is weapon 14,
    // T942. Counts are padded to two places, hence "T944 3" but "T94412". A cat with two bits set
    // gives no text.
    const std::vector<Case> cases = {
        {"second crew of the dead",
         barred_entry(1, 13, 50),
         levels,
         {},
         "T941#T963#1 #T960#15 / 42#T964#0 - 3#T965#150#T962#30"},
        {"no bar",
         barred_entry(1, 7),
         Levels{},
         {},
         "T935#T963#2 #T960#0 / 0#T964#1 - 3#T965#60#T962#70"},
        {"no levels above row 8",
         barred_entry(1, 10, 100),
         high,
         {},
         "T938#T963#1 #T960#80 / 200#T964#0 - 3#T965#45#T962#2"},
        {"weapon beyond 14", barred_entry(1, 15, 100), levels, {}, ""},
        {"silver armour", barred_entry(2, 1), levels, {}, "T946#T960#27#T961#1#T962#30"},
        {"armour kind capped", barred_entry(2, 9), high, {}, "T947#T960#37#T961#0#T962#60"},
        {"third ram at level 2", barred_entry(4, 5), levels, {}, "T950#T960#1224#T961#2#T962#50"},
        {"ram below 3", barred_entry(4, 0), levels, {}, "T948#T960#1124#T961#0#T962#0"},
        {"crew", barred_entry(16, 4), levels, {}, "T954#T959"},
        {"hero", barred_entry(32, 3), levels, {}, "T903"},
        {"amber treasure", barred_entry(64, 6), levels, Treasure{0, 401, 5}, "T953 T951  5 T956"},
        {"other sixth treasure", barred_entry(64, 6), levels, Treasure{0, 12, 10}, "T7 T951 10 T7"},
        {"no treasure", barred_entry(64, 6), levels, {}, "T7 T951  0 T7"},
        {"carried weapon", barred_entry(64, 7), levels, Treasure{0, (2U << 16) | 2U, 12},
         "T947 T943.#T94412"},
        {"carried squad", barred_entry(64, 7), levels, Treasure{0, (14U << 16) | 1U, 3},
         "T942 T943.#T944 3"},
        {"carried ram", barred_entry(64, 7), levels, Treasure{0, (5U << 16) | 4U, 1},
         "T950 T943.#T944 1"},
        {"carried unknown", barred_entry(64, 7), levels, Treasure{0, (3U << 16) | 2U, 1},
         "T7 T943.#T944 1"},
        {"story item", barred_entry(64, 27), levels, Treasure{0, 5, 1}, "T2112"},
        {"story item beyond", barred_entry(64, 27), levels, Treasure{0, 13, 1}, "T927"},
        {"treasure 9", barred_entry(64, 9), levels, {}, "T918"},
        {"treasure 17", barred_entry(64, 17), levels, {}, "T926"},
        {"treasure 26", barred_entry(64, 26), levels, {}, "T917"},
        {"treasure 8", barred_entry(64, 8), levels, {}, ""},
        {"fittings folder", barred_entry(8, 0), levels, {}, ""},
        {"two bits", barred_entry(3, 0), levels, {}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(slot_description(numbered_texts(), c.entry, c.levels, c.treasure), c.text)
            << c.label;
    // With no texts loaded, the separators and numbers remain and only the words are empty.
    EXPECT_EQ(slot_description(ExeStrings{}, barred_entry(2, 0), levels, {}), "##0##0##0");
}

TEST(SlotTexts, EveryWeaponRowReads) {
    for (std::uint8_t sub = 0; sub <= 14; ++sub) {
        const std::string text =
            slot_description(numbered_texts(), barred_entry(1, sub, 100), Levels{}, {});
        // The ten separators are the fixed shape of a weapon text, so a row that lacks a part is
        // caught without spelling out its numbers.
        EXPECT_EQ(std::count(text.begin(), text.end(), '#'), 10) << int{sub};
        EXPECT_TRUE(text.starts_with("T" + std::to_string(928 + sub) + "#")) << int{sub};
    }
}

// A picture number is not simply the sub number, so the cases sit where the mapping changes.
TEST(SlotTexts, PictureNames) {
    struct Case {
        load_panel::Entry entry;
        bool persian;
        std::optional<std::string> name;
    };
    // Weapons 0 to 2 depend on the flag: sub 0 gives 09, or 12 when persian is set. Sub 3 gives 00
    // and sub 11 gives 08, both three lower; 12 and 14 give 15 and 17, three higher. Among the
    // treasures 17 stands apart with 20, while 16 and 18 give 09 and 10.
    const std::vector<Case> cases = {
        {barred_entry(1, 0), false, "COBJ_ARMING09"},
        {barred_entry(1, 0), true, "COBJ_ARMING12"},
        {barred_entry(1, 2), false, "COBJ_ARMING11"},
        {barred_entry(1, 3), true, "COBJ_ARMING00"},
        {barred_entry(1, 11), false, "COBJ_ARMING08"},
        {barred_entry(1, 12), false, "COBJ_ARMING15"},
        {barred_entry(1, 14), false, "COBJ_ARMING17"},
        {barred_entry(1, 15), false, std::nullopt},
        {barred_entry(2, 1), false, "COBJ_ARMORAM01"},
        {barred_entry(4, 5), false, "COBJ_ARMORAM05"},
        {barred_entry(16, 2), false, "COBJ_RC02"},
        {barred_entry(32, 7), false, "COBJ_HEROY07"},
        {barred_entry(64, 6), false, "COBJ_TREAS00"},
        {barred_entry(64, 7), false, "COBJ_TREAS01"},
        {barred_entry(64, 17), false, "COBJ_TREAS20"},
        {barred_entry(64, 9), false, "COBJ_TREAS02"},
        {barred_entry(64, 16), false, "COBJ_TREAS09"},
        {barred_entry(64, 18), false, "COBJ_TREAS10"},
        {barred_entry(64, 27), false, "COBJ_TREAS19"},
        {barred_entry(64, 3), false, "COBJ_TREAS00"},
        {barred_entry(8, 0), false, std::nullopt},
        {barred_entry(128, 0), false, std::nullopt},
        {barred_entry(6, 0), false, std::nullopt},
        {barred_entry(0, 0), false, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(slot_picture_name(c.entry, c.persian), c.name)
            << int{c.entry.cat} << " " << int{c.entry.sub};
}

// The index in the cargo picks the treasure; sub stays 6 in all these entries and does not take
// part in the choice.
load_panel::Entry treasure_entry(std::uint8_t index) {
    load_panel::Entry made = barred_entry(64, 6);
    made.cargo = Cargo{Cargo::Treasure{index, 0}};
    return made;
}

// A ship carries its treasures itself, while a building's are kept in the scene's script under the
// holder's id.
TEST(SlotTexts, TreasureOfAShipAndOfABuilding) {
    Scene scene;
    Object ship;
    ship.id = ObjectId{4};
    ship.kind = ObjectKind{ObjectKind::Ship{}};
    ship.ship.emplace();
    ship.ship->treasures = {{6, 400, 2}, {6, 401, 5}};
    EXPECT_EQ(slot_treasure(scene, ship, treasure_entry(1)), (Treasure{6, 401, 5}));
    // The ship has two treasures, so index 2 is past the end. A hero's cargo or an entry without
    // cargo gives nothing either.
    EXPECT_EQ(slot_treasure(scene, ship, treasure_entry(2)), std::nullopt);
    load_panel::Entry hero = barred_entry(32, 1);
    hero.cargo = Cargo{Cargo::Hero{1}};
    EXPECT_EQ(slot_treasure(scene, ship, hero), std::nullopt);
    EXPECT_EQ(slot_treasure(scene, ship, barred_entry(64, 6)), std::nullopt);

    Object fort;
    fort.id = ObjectId{9};
    // The ship's treasure stands between the fort's two, so index 1 of the fort must count only
    // entries with id 9 and reach {9, 3, 1}. Taking the list's own index would return {9, 2, 1}.
    scene.script.held = {
        {ObjectId{9}, {9, 1, 1}}, {ObjectId{4}, {9, 2, 1}}, {ObjectId{9}, {9, 3, 1}}};
    EXPECT_EQ(slot_treasure(scene, fort, treasure_entry(0)), (Treasure{9, 1, 1}));
    EXPECT_EQ(slot_treasure(scene, fort, treasure_entry(1)), (Treasure{9, 3, 1}));
    EXPECT_EQ(slot_treasure(scene, fort, treasure_entry(2)), std::nullopt);
}

TEST(SlotTexts, ShortcutTexts) {
    // A command's id is one more than its slot's index. The first number of a slot is the key and
    // the second the modifier: {2, 29} reads "Ctrl-1". A part that is 0 or unknown is left out
    // together with the dash.
    HotkeyTable keys;
    keys.slots[0] = {2, 29};    // id 1
    keys.slots[1] = {2, 0};     // id 2
    keys.slots[2] = {0, 0};     // id 3
    keys.slots[3] = {0, 56};    // id 4
    keys.slots[4] = {0x85, 42}; // id 5: no key of that code
    keys.slots[5] = {0xC8, 0x9D};
    keys.slots[128] = {59, 0}; // id 129
    struct Case {
        std::uint8_t id;
        bool cancel;
        std::string text;
    };
    // Ids 0 and 130 lie just outside the slots 1 to 129 and give an empty text. A cancel button
    // reads "Escape" whatever its id, even 0.
    const std::vector<Case> cases = {
        {1, false, "Ctrl-1"}, {2, false, "1"},       {3, false, ""},      {4, false, "Alt"},
        {5, false, "Shift"},  {6, false, "Ctrl-Up"}, {129, false, "F1"},  {0, false, ""},
        {130, false, ""},     {1, true, "Escape"},   {0, true, "Escape"},
    };
    for (const Case& c : cases) {
        CommandSlot slot;
        slot.id = c.id;
        slot.cancel = c.cancel;
        EXPECT_EQ(button_shortcut_text(keys, slot), c.text) << int{c.id};
    }
}

// A label is the nation's text, T29 and the object's name; without an owner the name stands alone.
TEST(SlotTexts, HoverLabels) {
    const auto object = [](bool ship, std::uint8_t ship_class, std::uint32_t class_id,
                           std::optional<Side> owner) {
        Object made;
        made.owner = owner;
        if (ship) {
            made.kind = ObjectKind{ObjectKind::Ship{}};
            made.ship.emplace();
            made.ship->kind = ship_class;
        } else {
            made.kind = ObjectKind{ObjectKind::Building{}};
        }
        // Set after kind has been assigned, because the assignment above replaces the whole value
        // and would discard it.
        made.kind.class_id = class_id;
        return made;
    };
    struct Case {
        std::string label;
        Object object;
        std::string text;
    };
    // A ship's name is text 724 plus its class, so class 3 gives T727. Buildings 55 and 73 both
    // fit 650 plus the class id, giving T705 and T723, while 401 and 705 have texts of their own
    // and 503 falls back to T7. Nation 5 adds no nation text.
    std::vector<Case> cases = {
        {"Greek bomber", object(true, 3, 0, Side{1, 0}), "T759T29T727"},
        {"ship of the dead of nation 0", object(true, 11, 0, Side{0, 2}), "T757T29T735"},
        {"Persian ship", object(true, 0, 0, Side{3, 0}), "T760T29T724"},
        {"nation 2", object(false, 0, 55, Side{2, 1}), "T758T29T705"},
        {"nation 4", object(false, 0, 73, Side{4, 1}), "T761T29T723"},
        {"nation 5", object(false, 0, 401, Side{5, 1}), "T736"},
        {"no owner", object(false, 0, 705, std::nullopt), "T756"},
        {"unknown class", object(false, 0, 503, std::nullopt), "T7"},
    };
    Object bare = object(true, 0, 0, std::nullopt);
    // The kind still says ship but the ship data is gone. The label must not read the empty
    // optional, and comes out as for class 0.
    bare.ship.reset();
    cases.push_back({"ship without ship part", bare, "T724"});
    for (const Case& c : cases)
        EXPECT_EQ(object_hover_text(numbered_texts(), c.object), c.text) << c.label;
}

} // namespace
} // namespace saltmarch
