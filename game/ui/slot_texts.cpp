/*
 * Builds the load panel's texts and picture names from an entry's category `cat` and its number
 * `sub`, taking words from the string table by number and figures from the constant tables below.
 * For a treasure entry, slot_treasure finds the treasure whose amount and parameter
 * slot_description then prints. Levels are capped before they index a table. The shortcut and
 * hover labels are built on their own, from key bindings and object kinds.
 */
#include "game/ui/slot_texts.hpp"

#include "game/scene/object.hpp"
#include "game/scene/scene.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <bit>

namespace saltmarch {

namespace {

// `power` holds three groups of three percentages, each group indexed by level. `range` and
// `reload` are indexed by level too, while `min_range` is the same at every level.
struct WeaponRow {
    std::array<std::uint32_t, 9> power;
    std::uint32_t min_range;
    std::array<std::uint32_t, 3> range;
    std::array<std::uint32_t, 3> reload;
};

// clang-format off
constexpr std::array<WeaponRow, 12> weapon_rows{{
    {{5, 7, 10, 45, 56, 68, 35, 44, 52},         0, {3, 3, 4}, {120, 150, 150}},
    {{7, 9, 12, 25, 31, 38, 68, 85, 102},        0, {2, 2, 3}, {120, 150, 150}},
    {{3, 5, 7, 5, 8, 11, 100, 125, 150},         0, {2, 2, 3}, {120, 150, 150}},
    {{40, 48, 56, 80, 96, 112, 0, 0, 0},         0, {3, 4, 4}, {100, 130, 130}},
    {{60, 72, 84, 60, 72, 84, 0, 0, 0},          0, {3, 3, 4}, {120, 120, 120}},
    {{80, 96, 112, 40, 48, 56, 0, 0, 0},         1, {3, 3, 4}, {90, 110, 110}},
    {{200, 240, 280, 80, 96, 112, 0, 0, 0},      2, {5, 5, 6}, {70, 90, 90}},
    {{250, 300, 350, 100, 120, 140, 0, 0, 0},    1, {3, 4, 5}, {60, 80, 80}},
    {{220, 264, 330, 80, 96, 112, 0, 0, 0},      1, {4, 4, 5}, {70, 90, 90}},
    {{0, 0, 0, 0, 0, 0, 0, 0, 0},                0, {2, 2, 3}, {50, 70, 80}},
    {{200, 240, 280, 80, 96, 112, 0, 0, 0},      0, {3, 3, 4}, {45, 50, 55}},
    {{200, 240, 280, 80, 96, 112, 0, 0, 0},      0, {0, 0, 0}, {60, 80, 80}},
}};
// clang-format on

constexpr std::array<std::array<std::uint32_t, 3>, 3> armour_values{
    {{0, 7, 14}, {20, 27, 33}, {37, 44, 50}}};
constexpr std::array<std::array<std::uint32_t, 3>, 3> ram_values{
    {{100, 110, 117}, {125, 135, 145}, {160, 175, 200}}};
// Added to the table value before it is shown, so the figures run from 1124 to 1224.
constexpr std::uint32_t ram_value_base = 1024;

// Indexed by the treasure's parameter. Text 927 fills the gaps and also serves parameters above
// 12.
constexpr std::array<std::uint32_t, 13> sixth_treasure_texts{2105, 2106, 927, 2108, 2107, 2112, 927,
                                                             927,  927,  927, 927,  927,  2113};

// Levels above 2 count as 2, which keeps them inside the three-wide tables.
std::uint8_t capped(std::uint8_t level) {
    return std::min<std::uint8_t>(level, 2);
}

std::string weapon_description(const ExeStrings& texts, const load_panel::Entry& entry,
                               const Levels& levels) {
    const std::uint32_t t = entry.sub;
    if (t > 14) return {};
    // Entries 12 to 14 share the figures of rows 0 to 2; only their names differ, since the name
    // is picked by `t`.
    const std::uint32_t y = t <= 11 ? t : t - 12;
    const std::uint32_t g = y / 3;
    const std::uint32_t c = entry.bar.value_or(0);
    // Rows 9 to 11 form group 3, which has no levels: they stay at level 0, and `g` then only
    // picks the last of `reaches`.
    const bool levelled = y <= 8;
    const std::uint32_t a = levelled ? capped(levels.arms[g]) : 0;
    const std::uint32_t r = levelled ? capped(levels.rate[g]) : 0;
    const std::uint32_t w = levelled ? capped(levels.reach[g]) : 0;
    const WeaponRow& row = weapon_rows[y];
    const std::uint32_t places = y >= 6 && y <= 8 ? 2 : 1;
    // The entry's bar scales both figures, and the division drops the fraction. Row 0 with bar 50
    // and arms level 1 gives 50 * 56 / 100 = 28 and 50 * 44 / 100 = 22. Rows 0 to 2 take the
    // second figure from the last power group, the others from the first, as their last group is
    // all zero.
    const std::uint32_t d1 = c * row.power[3 + a] / 100;
    const std::uint32_t d2 = c * row.power[(y < 3 ? 6 : 0) + a] / 100;
    constexpr std::array<std::uint32_t, 4> reaches{30, 50, 70, 2};
    return fmt::format("{}#{}#{} #{}#{} / {}#{}#{} - {}#{}#{}#{}#{}", text_of(texts, 928 + t),
                       text_of(texts, 963), places, text_of(texts, 960), d1, d2,
                       text_of(texts, 964), row.min_range, row.range[w], text_of(texts, 965),
                       row.reload[r], text_of(texts, 962), reaches[g]);
}

// Without a treasure the parameter and the amount count as 0, so a text still comes out for the
// numbers handled here; other numbers give an empty one.
std::string treasure_description(const ExeStrings& texts, std::uint8_t sub,
                                 const std::optional<Treasure>& treasure) {
    const std::uint32_t p = treasure ? treasure->param : 0;
    const std::uint32_t n = treasure ? treasure->amount : 0;
    if (sub == 6) {
        std::uint32_t k = 7;
        std::uint32_t e = 7;
        // Parameters 400 to 402 give the names 952 to 954; 401 alone ends in text 956. Any other
        // parameter falls back to text 7.
        if (p >= 400 && p <= 402) {
            k = p + 552;
            e = p == 401 ? 956 : 955;
        }
        return fmt::format("{} {} {:>2} {}", text_of(texts, k), text_of(texts, 951), n,
                           text_of(texts, e));
    }
    if (sub == 7) {
        // The parameter packs a category in its low 16 bits and an item number above them:
        // 0x00020001 is category 1, item 2, and so text 930. The numbers reached are the names
        // that slot_description uses for categories 1, 2 and 4.
        const std::uint32_t category = p & 0xFFFFU;
        const std::uint32_t h = p >> 16;
        std::uint32_t k = 7;
        if (category == 1 && h < 15)
            k = 928 + h;
        else if ((category == 2 && h < 3) || (category == 4 && h >= 3 && h <= 5))
            k = 945 + h;
        return fmt::format("{} {}.#{}{:>2}", text_of(texts, k), text_of(texts, 943),
                           text_of(texts, 944), n);
    }
    if (sub == 27) return text_of(texts, p > 12 ? 927 : sixth_treasure_texts[p]);
    // The two ranges lie crosswise in the string table: 9 to 17 read texts 918 to 926, while 18 to
    // 26 read the earlier 909 to 917.
    if (sub >= 9 && sub <= 17) return text_of(texts, 909u + sub);
    if (sub >= 18 && sub <= 26) return text_of(texts, 891u + sub);
    return {};
}

std::string two_digits(std::string_view base, std::uint32_t number) {
    return fmt::format("{}{:02}", base, number);
}

// Ships are tested first and numbered by ship kind from text 724; one without ship data reads as
// kind 0.
std::uint32_t hover_kind_text(const Object& object) {
    if (std::holds_alternative<ObjectKind::Ship>(object.kind.value))
        return 724 + (object.ship ? object.ship->kind : 0u);
    const std::uint32_t class_id = object.kind.class_id;
    // Classes 50 to 73 map straight to texts 700 to 723. The rest need the table, because their
    // texts do not follow the class order, and an unlisted class gets text 7.
    if (class_id >= 50 && class_id <= 73) return class_id + 650;
    constexpr std::array<std::pair<std::uint32_t, std::uint32_t>, 19> by_class{{
        {400, 738}, {401, 736}, {402, 737}, {500, 745}, {501, 746}, {502, 747}, {504, 748},
        {505, 749}, {506, 750}, {507, 751}, {509, 752}, {600, 739}, {601, 740}, {602, 741},
        {604, 742}, {605, 743}, {606, 744}, {700, 753}, {705, 756},
    }};
    for (const auto& [id, text] : by_class)
        if (id == class_id) return text;
    return 7;
}

} // namespace

std::string slot_description(const ExeStrings& texts, const load_panel::Entry& entry,
                             const Levels& levels, const std::optional<Treasure>& treasure) {
    const auto text = [&](std::uint32_t number) { return text_of(texts, number); };
    switch (entry.cat) {
    case 1:
        return weapon_description(texts, entry, levels);
    case 2: {
        const std::uint8_t m = capped(entry.sub);
        const std::uint8_t l = capped(levels.armour_kinds[m]);
        constexpr std::array<std::uint32_t, 3> reaches{0, 30, 60};
        // Kind 1 at level 2 shows 33 and the reach 30. The level is a std::uint8_t, which fmt
        // writes as a number, not as a character.
        return fmt::format("{}#{}#{}#{}#{}#{}#{}", text(945u + m), text(960), armour_values[m][l],
                           text(961), l, text(962), reaches[m]);
    }
    case 4: {
        // Entries 3 to 5 become kinds 0 to 2. Raising smaller numbers to 3 first keeps the
        // subtraction from going below zero, so they read as kind 0. Entry 4 at level 0 shows 125
        // + 1024 = 1149.
        const auto m = capped(static_cast<std::uint8_t>(std::max(entry.sub, std::uint8_t{3}) - 3));
        const std::uint8_t l = capped(levels.ram_kinds[m]);
        constexpr std::array<std::uint32_t, 3> reaches{0, 25, 50};
        return fmt::format("{}#{}#{}#{}#{}#{}#{}", text(948u + m), text(960),
                           ram_values[m][l] + ram_value_base, text(961), l, text(962), reaches[m]);
    }
    case 16: {
        const std::uint8_t m = capped(entry.sub);
        return fmt::format("{}#{}", text(952u + m), text(957u + m));
    }
    case 32:
        return text(900u + entry.sub);
    case 64:
        return treasure_description(texts, entry.sub, treasure);
    default:
        return {};
    }
}

std::optional<std::string> slot_picture_name(const load_panel::Entry& entry, bool persian) {
    const std::uint32_t t = entry.sub;
    switch (entry.cat) {
    case 1:
        // The pictures are ordered differently from the entries: 0 to 2 use pictures 9 to 11, or
        // 12 to 14 when `persian` is set, 3 to 11 use 0 to 8, and 12 to 14 use 15 to 17.
        if (t <= 2) return two_digits("COBJ_ARMING", persian ? t + 12 : t + 9);
        if (t <= 11) return two_digits("COBJ_ARMING", t - 3);
        if (t <= 14) return two_digits("COBJ_ARMING", t + 3);
        return std::nullopt;
    case 2:
    case 4:
        return two_digits("COBJ_ARMORAM", t);
    case 16:
        return two_digits("COBJ_RC", t);
    case 32:
        return two_digits("COBJ_HEROY", t);
    case 64: {
        // Closes the gaps in the entry numbers: 6 and 7 become 0 and 1, 9 to 16 become 2 to 9, and
        // 18 to 27 become 10 to 19. Entry 17 comes last as 20, and an unlisted number shows
        // picture 0.
        std::uint32_t number = 0;
        if (t == 6 || t == 7)
            number = t - 6;
        else if (t == 17)
            number = 20;
        else if (t >= 9 && t <= 16)
            number = t - 7;
        else if (t >= 18 && t <= 27)
            number = t - 8;
        return two_digits("COBJ_TREAS", number);
    }
    default:
        return std::nullopt;
    }
}

std::optional<Treasure> slot_treasure(const Scene& scene, const Object& holder,
                                      const load_panel::Entry& entry) {
    if (!entry.cargo) return std::nullopt;
    const auto* cargo = std::get_if<Cargo::Treasure>(&entry.cargo->value);
    if (cargo == nullptr) return std::nullopt;
    const std::size_t index = cargo->index;
    if (holder.ship) {
        const auto& treasures = holder.ship->treasures;
        if (index >= treasures.size()) return std::nullopt;
        return treasures[index];
    }
    // The held list mixes the treasures of several holders, so the index counts only this
    // holder's. With holders A, B, A, index 1 for A is the third element. The order of the list
    // must therefore match the order in which the entries were numbered.
    std::size_t seen = 0;
    for (const auto& [id, treasure] : scene.script.held) {
        if (id != holder.id) continue;
        if (seen == index) return treasure;
        ++seen;
    }
    return std::nullopt;
}

std::string button_shortcut_text(const HotkeyTable& keys, const CommandSlot& slot) {
    if (slot.cancel) return "Escape";
    const auto binding = keys.slot(slot.id);
    if (!binding) return {};
    // A code of 0 means that half of the binding is unset, so it is never looked up.
    const auto key = binding->key == 0 ? std::nullopt : scan_code_name(binding->key);
    const auto modifier = binding->modifier == 0 ? std::nullopt : scan_code_name(binding->modifier);
    if (key && modifier) return fmt::format("{}-{}", *modifier, *key);
    if (key) return std::string{*key};
    if (modifier) return std::string{*modifier};
    return {};
}

std::string object_hover_text(const ExeStrings& texts, const Object& object) {
    std::string kind = text_of(texts, hover_kind_text(object));
    // Objects without an owner, or with a nation beyond the five in the table below, show the kind
    // alone.
    if (!object.owner || object.owner->nation >= 5) return kind;
    // The texts do not follow the nation numbers: nation 1 reads 759 and nation 2 reads 758.
    constexpr std::array<std::uint32_t, 5> nation_texts{757, 759, 758, 760, 761};
    return text_of(texts, nation_texts[object.owner->nation]) + text_of(texts, 29) + kind;
}

} // namespace saltmarch
