/*
 * Answers what the command panel shows for a button id out of one constant table, in which id 1
 * stands at index 0. The lookups by id go through `row_of`, and each has its own fallback when no
 * row is found. A row holds the face, the caption and the tooltip title as data, while a name left
 * empty is composed in `button_name` from the id's range, with `research_of_code` and the research
 * labels serving the study buttons. Nothing here keeps state, so the calls can come in any order.
 */
#include "game/ui/button_texts.hpp"

#include "game/scene/economy/tables.hpp"
#include "game/scene/ship_class.hpp"
#include "game/ui/key_tables.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <utility>

namespace saltmarch {

namespace {

// How `button_image_name` turns a row's `series` into a picture name. A row with None gives no
// name, and the command panel then leaves the whole slot undrawn, caption included.
enum class Face : std::uint8_t {
    None,
    Plain,
    // "CBUT_BLD", the nation digit, then the suffix.
    Nation,
    // "CBUT_MONSTER" and the monster digit.
    Monster,
};

struct ButtonRow {
    Face face = Face::None;
    // The full picture name for Plain, just the suffix for Nation, and unused for None and
    // Monster, whose rows leave it empty.
    std::string_view series;
    std::uint16_t caption = 0;
    std::uint16_t title = 0;
    // Empty where the name is made from a template.
    std::string_view name;
};

// Stands in for both the caption and the title when an id has no row. `button_tooltip` also
// compares against it, so a table row must not use 40 as its title or it would lose its prefix,
// prices and shortcut.
constexpr std::uint32_t unknown_text = 40;
constexpr std::uint32_t cancel_title = 164;

// clang-format off
constexpr std::array<ButtonRow, 128> button_rows{{
    {Face::Plain, "CBUT_STOP", 417, 149, "Stop"},                       // 1
    {Face::Plain, "CBUT_BREAK", 417, 149, "Break off"},
    {Face::Plain, "CBUT_FIRE", 419, 151, "Fire"},
    {Face::Plain, "CBUT_MOVE", 418, 150, "Move"},
    {Face::Plain, "CBUT_LOAD", 429, 161, "Load"},
    {Face::Plain, "CBUT_REPSHIP", 432, 166, "Repair"},
    {Face::Plain, "CBUT_BUILDGRS", 430, 162, "Build"},
    {Face::Plain, "CBUT_TREAS", 490, 227, "Treasure"},
    {Face::Plain, "CBUT_BOARD", 423, 155, "Board"},
    {Face::Plain, "CBUT_RAM", 424, 156, "Ram"},                         // 10
    {Face::Plain, "CBUT_UNLOAD", 433, 167, "Unload"},
    {Face::Plain, "CBUT_FISH", 425, 157, "Gathering zones"},
    {Face::Plain, "CBUT_FISH", 426, 158, "Fish"},
    {Face::Plain, "CBUT_AMBER", 427, 159, "Collect amber"},
    {Face::Plain, "CBUT_WHALE", 428, 160, "Hunt leviathan"},
    {Face::Plain, "CBUT_BUILDGRG", 430, 162, "Build structures"},
    {Face::Plain, "CBUT_REPGRND", 520, 198, "Repair"},
    {Face::Plain, "CBUT_SELL", 493, 230, "Command"},
    {Face::None, "", 431, 163, "Command"},
    {Face::Plain, "CBUT_REPGRND", 521, 198, "Command"},                 // 20
    {Face::Plain, "CBUT_REPARMING", 494, 231, "Repair arming"},
    {Face::Nation, "TOWN", 434, 168, ""},
    {Face::Nation, "FORTW", 435, 169, ""},
    {Face::Nation, "FORTM", 435, 169, ""},
    {Face::Nation, "FORTS", 435, 169, ""},
    {Face::Nation, "BERTH", 436, 170, ""},
    {Face::Nation, "DOCK", 437, 171, ""},
    {Face::Nation, "STUDIO", 438, 172, ""},
    {Face::Nation, "SMITHY", 439, 173, ""},
    {Face::Nation, "SCHOOL", 440, 174, ""},                            // 30
    {Face::Nation, "WATER", 441, 175, ""},
    {Face::Nation, "WAR", 442, 176, ""},
    {Face::Nation, "BOAT", 443, 177, ""},
    {Face::Nation, "TRADE", 444, 178, ""},
    {Face::Nation, "MKILL", 446, 180, ""},
    {Face::Nation, "SKILL", 445, 179, ""},
    {Face::Nation, "BOARDER", 504, 181, ""},
    {Face::Nation, "RAMMER", 505, 237, ""},
    {Face::Nation, "BOMBER", 508, 238, ""},
    {Face::Nation, "KSHIP", 447, 239, ""},                             // 40
    {Face::Nation, "SPEC1", 502, 240, ""},
    {Face::Nation, "SPEC2", 506, 241, ""},
    {Face::Nation, "SPEC1", 503, 242, ""},
    {Face::Nation, "SPEC2", 507, 243, ""},
    {Face::Nation, "ONION", 451, 185, ""},
    {Face::Nation, "DART", 453, 187, ""},
    {Face::Nation, "SWORD", 452, 186, ""},
    {Face::Plain, "CBUT_BLDTRANS", 454, 188, ""},
    {Face::Plain, "CBUT_BLDGASTR", 455, 189, ""},
    {Face::Plain, "CBUT_BLDSMALKAT", 456, 190, ""},                    // 50
    {Face::Plain, "CBUT_BLDBALIST", 457, 191, ""},
    {Face::Plain, "CBUT_BLDBIGKAT", 458, 192, ""},
    {Face::Plain, "CBUT_BLDONAGR", 459, 193, ""},
    {Face::Plain, "CBUT_UPARMORM", 460, 194, ""},
    {Face::Plain, "CBUT_UPARMORS", 461, 195, ""},
    {Face::Plain, "CBUT_UPRAMM", 462, 196, ""},
    {Face::Plain, "CBUT_UPRAMS", 463, 197, ""},
    {Face::Nation, "UPGTOWN", 464, 199, "Upgrade to town"},
    {Face::Nation, "UPGDOCK", 466, 201, "Upgrade to dock"},
    {Face::Plain, "CBUT_UPARMING", 467, 202, "Study arming"},          // 60
    {Face::Plain, "CBUT_UPARMING", 467, 202, "Weapon research"},
    {Face::Plain, "CBUT_UPGARMINGW3", 468, 321, ""},
    {Face::Plain, "CBUT_UPGARMINGW1", 470, 323, ""},
    {Face::Plain, "CBUT_UPGARMINGW2", 469, 322, ""},
    {Face::Plain, "CBUT_UPGARMINGM3", 468, 324, ""},
    {Face::Plain, "CBUT_UPGARMINGM1", 470, 326, ""},
    {Face::Plain, "CBUT_UPGARMINGM2", 469, 325, ""},
    {Face::Plain, "CBUT_UPGARMINGS3", 468, 327, ""},
    {Face::Plain, "CBUT_UPGARMINGS1", 470, 329, ""},
    {Face::Plain, "CBUT_UPGARMINGS2", 469, 328, ""},                   // 70
    {Face::Plain, "CBUT_UPARMOR", 471, 209, "Study better armour"},
    {Face::Plain, "CBUT_UPRAM", 472, 210, "Study better rams"},
    {Face::Plain, "CBUT_UPARMORW", 471, 209, ""},
    {Face::Plain, "CBUT_UPARMORM", 471, 209, ""},
    {Face::Plain, "CBUT_UPARMORS", 471, 209, ""},
    {Face::Plain, "CBUT_UPRAMW", 472, 210, ""},
    {Face::Plain, "CBUT_UPRAMM", 472, 210, ""},
    {Face::Plain, "CBUT_UPRAMS", 472, 210, ""},
    {Face::Plain, "CBUT_MOVE", 491, 228, "Study better rigging"},
    {Face::Plain, "CBUT_UPGFIRE", 509, 244, ""},                       // 80
    {Face::Plain, "CBUT_UPQLIME", 511, 245, ""},
    {Face::Plain, "CBUT_UPFRAM", 510, 246, ""},
    {Face::Plain, "CBUT_UPDEAD", 512, 247, ""},
    {Face::Plain, "CBUT_GETMAGIC", 513, 248, "Learn a spell"},
    {Face::Plain, "CBUT_VIEWMAP", 500, 320, "View"},
    {Face::Plain, "CBUT_WIND", 485, 223, "Call the wind"},
    {Face::Plain, "CBUT_WIND", 486, 223, "Back"},
    {Face::Plain, "CBUT_WIND", 485, 223, ""},
    {Face::Plain, "CBUT_WIND", 485, 223, ""},
    {Face::Plain, "CBUT_WIND", 485, 223, ""},                          // 90
    {Face::Plain, "CBUT_WIND", 485, 223, ""},
    {Face::Plain, "CBUT_WIND", 485, 223, ""},
    {Face::Plain, "CBUT_WIND", 485, 223, ""},
    {Face::Plain, "CBUT_WIND", 485, 223, ""},
    {Face::Plain, "CBUT_WIND", 485, 223, ""},
    {Face::Plain, "CBUT_TORNADO", 476, 214, "Waterspout"},
    {Face::Plain, "CBUT_WHIRL", 475, 213, "Summon a whirlpool"},
    {Face::Plain, "CBUT_SREEF", 477, 215, "Raise a reef"},
    {Face::Monster, "", 487, 224, "Sea monster"},
    {Face::None, "", 484, 222, "Command"},                             // 100
    {Face::Plain, "CBUT_PROTWEAPON", 488, 225, "Weapon shield"},
    {Face::Plain, "CBUT_GHOST", 483, 221, "Phantom object"},
    {Face::Plain, "CBUT_FLAME", 478, 216, "Flame"},
    {Face::Plain, "CBUT_PROTMAGIC", 489, 226, "Magic shield"},
    {Face::Plain, "CBUT_LIGHTNING", 481, 219, "Lightning"},
    {Face::Plain, "CBUT_SLIGHTNING", 482, 220, "Fireball"},
    {Face::Plain, "CBUT_HGORG", 514, 249, "Head of Gorgon"},
    {Face::Plain, "CBUT_BEHMAIN", 492, 229, "Behaviour"},
    {Face::Plain, "CBUT_BEHCONVEY", 495, 232, "Convoy"},
    {Face::Plain, "CBUT_BEHPATROL", 497, 234, "Patrol"},               // 110
    {Face::Plain, "CBUT_BEHSGUARD", 498, 235, "Guard"},
    {Face::Plain, "CBUT_BEHFGUARD", 498, 235, "Guard"},
    {Face::Plain, "CBUT_BEHRAID", 499, 236, "Raid"},
    {Face::Plain, "CBUT_BEHSAGR", 517, 251, "Fire on aggressor"},
    {Face::Plain, "CBUT_BEHFAGR", 517, 252, "Fire on aggressor"},
    {Face::Plain, "CBUT_BEHGZONE", 516, 253, "Guard zone"},
    {Face::Plain, "CBUT_BEHAZONE", 515, 250, "Attack zone"},
    {Face::Plain, "CBUT_BEHSCOUT", 518, 254, "Scout"},
    {Face::None, "", 519, 255, "Command"},
    {Face::Plain, "CBUT_BEHGUARDBRD", 522, 331, "Board attack"},       // 120
    {Face::Plain, "CBUT_BEHGUARDRAM", 523, 332, "Ram attack"},
    {Face::Plain, "CBUT_BEHAMBERZONE", 427, 336, "Amber zone"},
    {Face::Plain, "CBUT_BEHFISHZONE", 426, 337, "Fish zone"},
    {Face::Plain, "CBUT_BEHWHALEZONE", 428, 338, "Leviathan zone"},
    {Face::Nation, "ARGO", 448, 330, "Build the Argo"},
    {Face::Plain, "CBUT_SELLFISH", 524, 333, "Command"},
    {Face::None, "", 525, 334, "Command"},
    {Face::Plain, "CBUT_SELLTOWN", 526, 335, "Command"},               // 128
}};
// Catches a row added or dropped without its PanelCode, provided SellTown stays the last
// enumerator. It compares counts, so two rows swapped by mistake still compile and would show each
// other's face and texts.
static_assert(button_rows.size() == std::to_underlying(PanelCode::SellTown),
              "one row a button code");
// clang-format on

const ButtonRow* row_of(std::uint8_t id) {
    // Id 0 and ids from 129 up have no row. This test must come before the index, since 0 - 1u
    // would wrap to a huge one.
    if (id == 0 || id > button_rows.size()) return nullptr;
    return &button_rows[id - 1u];
}

// The name a study button's research goes by in the three labels.
std::string_view research_item_name(const ResearchButton& research) {
    // The three-step tables below have indices 0 to 2, so a higher level is read as 2.
    // `research_code` clamps these kinds the same way, which keeps label and button in step.
    const std::size_t level = std::min<std::size_t>(research.level, 2);
    // The outer index is the variant index less 4 (strength, rate of fire, range), the inner one
    // the level, which picks marines, medium or strong weapons. Variant 5 at level 1 gives "medium
    // weapons' rate of fire".
    constexpr std::array<std::array<std::string_view, 3>, 3> weapon_groups{{
        {"marines' strength", "medium weapons' strength", "strong weapons' strength"},
        {"marines' rate of fire", "medium weapons' rate of fire", "strong weapons' rate of fire"},
        {"marines' range", "medium weapons' range", "strong weapons' range"},
    }};
    constexpr std::array<std::string_view, 4> specials{"Greek fire ships", "quick lime ships",
                                                       "fire rammers", "ships of the dead"};
    constexpr std::array<std::string_view, 3> armours{"regular armour", "silver armour",
                                                      "golden armour"};
    constexpr std::array<std::string_view, 3> rams{"regular rams", "silver rams", "golden rams"};
    // The cases are positions in the variant, not names, so reordering the alternatives of
    // UpgradeKind would silently mislabel the research. The numbers must agree with those in
    // `research_code`.
    switch (research.kind.value.index()) {
    case 0:
        return "weapons";
    case 1:
        return "rams";
    case 2:
        return "armour";
    case 3:
        return "rigging";
    case 4:
    case 5:
    case 6:
        return weapon_groups[research.kind.value.index() - 4][level];
    case 7:
        // The four special ships need their own clamp on the raw level: `level` stops at 2 and
        // would hide the ships of the dead.
        return specials[std::min<std::size_t>(research.level, 3)];
    case 8:
        return armours[level];
    default:
        return rams[level];
    }
}

// Shared body of the three public labels, which differ just in the prefix. The prefix carries its
// own trailing space, and the fallback is returned without it.
std::string research_label(const std::optional<ResearchButton>& research, std::string_view fallback,
                           std::string_view prefix) {
    if (!research) return std::string{fallback};
    return std::string{prefix} + std::string{research_item_name(*research)};
}

// Ordered as the ids 88 to 95 run, a turn of 45 degrees anticlockwise from east per step, because
// `button_name` indexes it by id - 88.
constexpr std::array<std::string_view, 8> wind_directions{
    "east", "north-east", "north", "north-west", "west", "south-west", "south", "south-east"};

} // namespace

std::optional<std::string> button_image_name(std::uint8_t id, std::uint8_t nation) {
    const ButtonRow* row = row_of(id);
    if (row == nullptr) return std::nullopt;
    switch (row->face) {
    case Face::None:
        return std::nullopt;
    case Face::Plain:
        return std::string{row->series};
    case Face::Nation:
        // Nation 3 has its own pictures and the others share set 1, so id 22 gives CBUT_BLD3TOWN
        // for nation 3 and CBUT_BLD1TOWN for nation 2.
        return fmt::format("CBUT_BLD{}{}", nation == 3 ? 3 : 1, row->series);
    case Face::Monster:
        return fmt::format("CBUT_MONSTER{}", std::min<unsigned>(nation, 3));
    }
    return std::nullopt;
}

std::uint32_t button_text_id(std::uint8_t id) {
    const ButtonRow* row = row_of(id);
    return row == nullptr ? unknown_text : row->caption;
}

// Tries the sources in turn: the table's fixed name, then buildings, ships, and the id ranges of
// training, refits, winds and research. A fixed name wins, so giving a row one turns its template
// off.
std::string button_name(std::uint8_t id) {
    const ButtonRow* row = row_of(id);
    if (row == nullptr) return "Command";
    if (!row->name.empty()) return std::string{row->name};
    if (const auto kind = build_button_kind(id))
        return fmt::format("Build {}", building_name(*kind));
    if (const auto ship_class = ship_class_of_code(id))
        return fmt::format("Build {}", ship_class_table[*ship_class].name);
    // Ids 45 to 53 run on through ITEM_NAMES from index 0, so both lines subtract 45: id 48 reads
    // index 3 and id 53 index 8. Just the verb differs.
    if (id >= 45 && id <= 47) return fmt::format("Train {}", ITEM_NAMES[id - 45u]);
    if (id >= 48 && id <= 53) return fmt::format("Build a {}", ITEM_NAMES[id - 45u]);
    // The refit levels count from 1: ids 54 and 56 are level 1, ids 55 and 57 level 2.
    if (id == 54 || id == 55) return fmt::format("Fit armour, level {}", id - 53);
    if (id == 56 || id == 57) return fmt::format("Fit a ram, level {}", id - 55);
    if (id >= 88 && id <= 95) return fmt::format("Wind to the {}", wind_directions[id - 88u]);
    // The three research ranges differ in wording: 62 gives "Improve the marines' rate of fire",
    // 73 gives "Improve regular armour" and 80 gives "Study Greek fire ships".
    if (id >= 62 && id <= 70) return research_label_improve_the(research_of_code(id), "Research");
    if (id >= 73 && id <= 78) return research_label_improve(research_of_code(id), "Research");
    if (id >= 80 && id <= 83) return research_label_study(research_of_code(id), "Research");
    return "Command";
}

// Builds the line from left to right as title, amber price, fish price and shortcut. A zero amount
// leaves its part out, so a free order shows the title and the key alone.
std::string button_tooltip(std::uint8_t id, bool cancel, std::uint32_t amber, std::uint32_t fish,
                           std::string_view shortcut, const ExeStrings& texts) {
    const ButtonRow* row = row_of(id);
    // Cancel is tested before the row, so even an id without a row gets the cancel title.
    const std::uint32_t title = cancel ? cancel_title : row == nullptr ? unknown_text : row->title;
    if (title == unknown_text) return text_of(texts, unknown_text);
    std::string text = "&1" + text_of(texts, title);
    // With amber 50 and fish 20 the line grows to "&1title. A-50, F-20", where A and F are texts
    // 89 and 90.
    if (amber != 0) text = fmt::format("{}. {}-{}", text, text_of(texts, 89), amber);
    if (fish != 0) text = fmt::format("{}, {}-{}", text, text_of(texts, 90), fish);
    text += shortcut;
    return text;
}

std::string research_label_improve_the(const std::optional<ResearchButton>& research,
                                       std::string_view fallback) {
    return research_label(research, fallback, "Improve the ");
}

std::string research_label_study(const std::optional<ResearchButton>& research,
                                 std::string_view fallback) {
    return research_label(research, fallback, "Study ");
}

std::string research_label_improve(const std::optional<ResearchButton>& research,
                                   std::string_view fallback) {
    return research_label(research, fallback, "Improve ");
}

} // namespace saltmarch
