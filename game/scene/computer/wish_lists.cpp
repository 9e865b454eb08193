// The ships each role of flotilla wishes for, by difficulty and nation, as
// written: slots apart by ';', alternatives by '/', "n x class priority",
// '*' for a flagged wish.

#include "game/scene/computer/upkeep.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace saltmarch {

namespace {

// Compared with a computer player's nation in nation_of. The WishRow field of the same name holds
// 1, 0 or -1, never this number.
constexpr std::uint32_t persian = 3;

// One row can fill several entries of the table, since each -1 widens it over a whole axis: the
// single row of role 2 fills six, two nations by three difficulties.
struct WishRow {
    std::uint8_t role;
    // -1 for every nation, 1 for Persian only, 0 for the others.
    std::int8_t persian;
    // -1 for every difficulty.
    std::int8_t difficulty;
    std::string_view slots;
};

// Two rows are kept as written though their patterns suggest otherwise:
// role 8 Persian difficulty 1 asks "4x3 21" twice and never "3x3 21"; role 9
// Persian difficulty 0 has "6x3 10*" where "2x11 10*" would follow.
constexpr WishRow wish_rows[] = {
    {2, -1, -1, "1x1 45; 1x0 45; 2x1 45*"},
    {3, -1, -1, "1x1 45; 1x0 45; 2x1 45*"},
    {5, -1, 0, "1x1 25; 1x7 24; 1x8 24*; 1x10 24*"},
    {5, -1, 1, "1x1 25; 1x6 24; 1x8 24*; 1x10 24*"},
    {5, -1, 2, "1x1 25; 1x10 24 / 1x8 24 / 1x7 24; 1x2 24*; 2x2 24*"},
    {6, 0, 0,
     "1x2 34; 2x2 34; 3x2 34; 1x4 34; 2x4 34; 1x5 34; 2x5 34; 1x3 35; 2x3 35; 3x3 35; 1x8 34*; "
     "1x9 34*; 2x8 34*; 2x9 34*"},
    {6, 0, 1,
     "1x2 34; 2x2 34; 1x4 34; 2x4 34; 1x5 34; 1x3 35; 2x3 35; 3x3 35; 4x3 35; 1x8 34*; 1x9 34*; "
     "2x8 34*; 2x9 34*"},
    {6, 0, 2,
     "1x8 34 / 1x3 34 / 1x6 34; 1x9 34 / 2x3 34 / 1x7 34; 1x2 34; 2x2 34; 1x4 34; 2x9 34 / 2x4 "
     "34; 2x8 34 / 1x5 34; 3x3 34 / 2x5 34; 4x3 34 / 3x2 40; 5x3 34 / 4x2 40; 3x8 34*; 3x9 34*; "
     "4x8 34*; 4x9 34*"},
    {6, 1, 0,
     "1x2 34; 2x2 34; 3x2 34; 1x4 34; 2x4 34; 1x5 34; 2x5 34; 1x3 35; 2x3 35; 3x3 35; 4x3 35; 5x3 "
     "35; 1x10 34*; 1x11 34*"},
    {6, 1, 1,
     "1x2 34; 2x2 34; 1x4 34; 2x4 34; 1x5 34; 1x3 35; 2x3 35; 3x3 35; 4x3 35; 1x10 34*; 1x11 34*; "
     "5x3 34*; 6x3 34*"},
    {6, 1, 2,
     "1x10 34 / 1x3 34 / 1x6 34; 1x11 34 / 2x3 34 / 1x7 34; 1x2 34; 2x2 34; 1x4 34; 2x11 34 / 2x4 "
     "34; 2x10 34 / 1x5 34; 3x3 34 / 2x5 34; 4x3 34 / 3x2 40; 5x3 34 / 4x2 40; 3x10 34*; 3x11 34*; "
     "6x3 34; 7x3 34"},
    {7, -1, 0,
     "1x6 36; 1x7 36; 1x4 35; 2x4 35; 1x5 35; 2x5 35; 1x2 35; 2x2 35; 1x8 35*; 1x10 35*; 1x9 35*; "
     "1x11 35*"},
    {7, -1, 1,
     "1x6 35; 1x7 35; 1x4 35; 2x4 35; 1x5 35; 1x2 35; 2x2 35; 3x2 35; 1x8 35*; 1x10 35*; 1x9 35*; "
     "1x11 35*"},
    {7, -1, 2,
     "1x10 35 / 1x8 35 / 1x6 35; 1x11 35 / 1x9 35 / 1x7 35; 1x4 35; 2x11 35 / 2x9 35 / 2x4 35; 1x5 "
     "35; 2x10 35 / 2x8 35 / 2x5 35; 1x2 35; 2x2 35; 3x8 35*; 3x10 35*; 3x9 35*; 3x11 35*"},
    {8, 0, 0,
     "1x6 20; 1x7 20; 1x4 20; 1x5 20; 1x2 20; 2x2 20; 3x2 20; 4x2 20; 1x3 21; 2x3 21; 1x8 20*; 2x8 "
     "20*; 1x9 20*; 2x9 20*"},
    {8, 0, 1,
     "1x4 20; 1x5 20; 1x2 20; 2x2 20; 3x2 20; 4x2 20; 1x3 20; 2x3 20; 1x8 20*; 2x8 20*; 1x9 20*; "
     "2x9 20*"},
    {8, 0, 2,
     "1x8 20 / 1x3 20 / 1x6 20; 1x9 20 / 2x3 20 / 1x7 20; 1x4 20; 1x5 20 / 2x6 20; 1x2 20 / 2x4 20 "
     "/ 3x6 20; 2x2 20 / 4x6 20; 3x2 20 / 3x4 20 / 2x7 20; 4x2 20 / 3x7 20; 3x3 20; 4x3 20; 2x8 "
     "20*; 3x8 20*; 2x9 20*; 3x9 20*"},
    {8, 1, 0,
     "1x6 20; 1x7 20; 1x4 20; 1x5 20; 1x2 20; 2x2 20; 3x2 20; 4x2 20; 1x3 21; 2x3 21; 1x10 20*; "
     "3x3 "
     "21; 1x11 20*; 4x3 21"},
    {8, 1, 1,
     "1x4 20; 1x5 20; 1x2 20; 2x2 20; 3x2 20; 4x2 20; 1x3 20; 2x3 20; 1x10 20*; 4x3 21; 1x11 20*; "
     "4x3 21"},
    {8, 1, 2,
     "1x10 20 / 1x3 20 / 1x6 20; 1x11 20 / 2x3 20 / 1x7 20; 1x4 20; 1x5 20 / 2x6 20; 1x2 20 / 2x4 "
     "20 / 3x6 20; 2x2 20 / 4x6 20; 3x2 20 / 3x4 20 / 2x7 20; 4x2 20 / 3x7 20; 3x3 20; 4x3 20; "
     "2x10 20*; 5x3 20; 2x11 20*; 6x3 20"},
    {9, 0, 0,
     "1x2 15; 2x2 15; 1x4 15; 2x4 15; 1x5 15; 2x5 15; 1x3 15; 2x3 15; 3x3 15; 4x3 15; 1x8 10*; 2x8 "
     "10*; 5x3 11; 1x9 10*; 2x9 10*; 6x3 11"},
    {9, 0, 1,
     "1x2 15; 2x2 15; 3x2 15; 1x4 15; 2x4 15; 1x5 15; 2x5 15; 1x3 15; 2x3 15; 3x3 15; 4x3 15; 5x3 "
     "15; 1x8 10*; 2x8 10*; 6x3 15; 1x9 10*; 2x9 10*; 7x3 15"},
    {9, 0, 2,
     "1x8 15 / 1x3 15 / 1x6 15; 2x8 15 / 2x3 15 / 2x6 15; 1x9 15 / 3x3 15 / 1x7 15; 2x9 15 / 4x3 "
     "15 / 2x7 15; 1x2 15; 2x2 15; 1x4 15; 5x3 15 / 2x4 15; 1x5 15; 6x3 15 / 2x5 15; 7x3 15; 8x3 "
     "15; 3x8 10*; 4x8 10*; 9x3 10; 3x9 10*; 4x9 10*; 10x3 10"},
    {9, 1, 0,
     "1x2 15; 2x2 15; 1x4 15; 2x4 15; 1x5 15; 2x5 15; 1x3 15; 2x3 15; 3x3 15; 4x3 15; 1x10 10*; "
     "2x10 10*; 5x3 11; 1x11 10*; 6x3 10*; 7x3 11"},
    {9, 1, 1,
     "1x2 15; 2x2 15; 3x2 15; 1x4 15; 2x4 15; 1x5 15; 2x5 15; 1x3 15; 2x3 15; 3x3 15; 4x3 15; 5x3 "
     "15; 1x10 10*; 2x10 10*; 6x3 15; 1x11 10*; 7x3 15; 8x3 15"},
    {9, 1, 2,
     "1x10 15 / 1x3 15 / 1x6 15; 2x10 15 / 2x3 15 / 2x6 15; 1x11 15 / 3x3 15 / 1x7 15; 2x11 15 / "
     "4x3 15 / 2x7 15; 1x2 15; 2x2 15; 1x4 15; 5x3 15 / 2x4 15; 1x5 15; 6x3 15 / 2x5 15; 7x3 15; "
     "8x3 15; 9x3 10; 3x10 10*; 4x10 10*; 10x3 10; 11x3 10; 3x11 10*; 12x3 10; 13x3 10"},
};

// The result is a view into the same text, with nothing copied. Spaces are the one character
// stripped.
std::string_view trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

// Reading stops at the first character that is not a digit, and text without a leading digit
// leaves the value at 0. The result of from_chars is not looked at, so a misspelt row shows up as
// zeros, not as an error.
std::uint32_t number(std::string_view s) {
    std::uint32_t value = 0;
    std::from_chars(s.data(), s.data() + s.size(), value);
    return value;
}

// Takes one alternative apart. " 2x8 34*" is trimmed to "2x8 34*", loses its star and sets the
// flag, then gives n 2, class 8 and priority 34.
ShipWish parse_wish(std::string_view text) {
    // The trim has to come first: a leading space would be found as the separator before the
    // priority, and a trailing one, as before a '/', would hide the star.
    text = trim(text);
    ShipWish wish;
    if (!text.empty() && text.back() == '*') {
        wish.flag = 1;
        text.remove_suffix(1);
    }
    const std::size_t times = text.find('x');
    const std::size_t space = text.find(' ');
    wish.n = number(text.substr(0, times));
    // The class is what lies between the 'x' and the space. In "1x10 24" these stand at 1 and 4,
    // so two characters are taken from position 2.
    wish.ship_class = static_cast<std::uint8_t>(number(text.substr(times + 1, space - times - 1)));
    wish.prio = static_cast<std::int32_t>(number(text.substr(space + 1)));
    return wish;
}

// Splits twice, by ';' into slots and by '/' into alternatives, both kept in written order. "1x1
// 25; 1x10 24 / 1x8 24 / 1x7 24; 1x2 24*; 2x2 24*" becomes four slots of 1, 3, 1 and 1 wishes.
std::vector<WishSlot> parse_slots(std::string_view text) {
    std::vector<WishSlot> slots;
    while (!text.empty()) {
        // The last slot has no ';' after it, so find gives npos, which the minimum turns into the
        // end of the text.
        const std::size_t end = std::min(text.find(';'), text.size());
        std::string_view slot = text.substr(0, end);
        WishSlot alternatives;
        while (!slot.empty()) {
            const std::size_t bar = std::min(slot.find('/'), slot.size());
            alternatives.push_back(parse_wish(slot.substr(0, bar)));
            // Steps over the bar as well. The minimum keeps the count within the view after the
            // last alternative, where removing one character more would be undefined.
            slot.remove_prefix(std::min(bar + 1, slot.size()));
        }
        slots.push_back(alternatives);
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return slots;
}

// The slots by role, then Persian or not, then difficulty: every flotilla's
// turn looks its role up, some of them once for each flotilla of the player.
using WishTable = std::vector<std::array<std::array<std::vector<WishSlot>, 3>, 2>>;

// Parsed on the first call and kept for the rest of the program, so references into the table stay
// good. Each row is tried against all six pairs of difficulty and nation and is stored where both
// match; a later row matching the same entry would replace the earlier one.
const WishTable& parsed_wishes() {
    static const WishTable table = [] {
        WishTable out;
        for (const WishRow& row : wish_rows)
            for (std::uint64_t d = 0; d <= 2; ++d)
                for (const bool p : {false, true}) {
                    if (row.difficulty >= 0 && static_cast<std::uint64_t>(row.difficulty) != d)
                        continue;
                    if (row.persian >= 0 && (row.persian == 1) != p) continue;
                    // Roles are used directly as indices, so the table grows to the highest role
                    // named. Roles without a row, such as 0, 1 and 4, keep empty slot lists.
                    if (out.size() <= row.role) out.resize(std::size_t{row.role} + 1);
                    out[row.role][p ? 1 : 0][d] = parse_slots(row.slots);
                }
        return out;
    }();
    return table;
}

} // namespace

// A flag lowers the key by 2500, far more than the priorities in the rows differ. A flagged wish
// of priority 45 gives 20312 and a plain one of priority 10 gives 22777, so the flagged wishes
// listed here stay below the plain ones.
std::int32_t wish_key(const ShipWish& wish) {
    return wish.prio - 2500 * static_cast<std::int32_t>(wish.flag) + 22767;
}

namespace {

// The entry of the table for the computer's nation and difficulty: a saved
// difficulty past the hardest wishes as the hardest.
std::size_t nation_of(const Computer& computer) {
    // The index has to agree with parsed_wishes, which stores the Persian entries at 1 and the
    // others at 0.
    return computer.owner.nation == persian ? 1 : 0;
}
std::size_t difficulty_of(const Computer& computer) {
    return static_cast<std::size_t>(std::min<std::uint64_t>(computer.difficulty, 2));
}

// The parsed table again, each entry's wishes slot after slot in one array
// and all entries in one, with each slot's first wish: an entry's wishes
// lie on a few neighbouring lines, not on one block of their own a slot.
struct FlatWishTable {
    std::vector<ShipWish> wishes;
    // Slot k's wishes run from starts[k] up to, not including, starts[k + 1]. The positions count
    // from the start of the whole `wishes` array, not from the entry's own first wish.
    std::vector<std::uint32_t> starts;
    // By role, nation and difficulty: the entry's first slot in `starts`
    // and its number of slots.
    std::vector<std::array<std::array<std::pair<std::uint32_t, std::uint32_t>, 3>, 2>> entries;
};

// Built once from parsed_wishes, in the order role, nation, difficulty. Roles 0 and 1 add nothing,
// so role 2 begins at slot 0: its first entry is {0, 3}, the next {3, 3}.
const FlatWishTable& flat_wishes() {
    static const FlatWishTable table = [] {
        const WishTable& parsed = parsed_wishes();
        FlatWishTable out;
        out.entries.resize(parsed.size());
        for (std::size_t role = 0; role < parsed.size(); ++role)
            for (std::size_t p = 0; p < 2; ++p)
                for (std::size_t d = 0; d < 3; ++d) {
                    const std::vector<WishSlot>& slots = parsed[role][p][d];
                    // Has to be noted before the entry's slots are added, while the size of
                    // `starts` is still the number of its first slot.
                    out.entries[role][p][d] = {static_cast<std::uint32_t>(out.starts.size()),
                                               static_cast<std::uint32_t>(slots.size())};
                    for (const WishSlot& slot : slots) {
                        out.starts.push_back(static_cast<std::uint32_t>(out.wishes.size()));
                        out.wishes.insert(out.wishes.end(), slot.begin(), slot.end());
                    }
                }
        // One closing position after all slots. Without it the last slot would have no end, and
        // wish_slots would reach past the array for the last entry.
        out.starts.push_back(static_cast<std::uint32_t>(out.wishes.size()));
        return out;
    }();
    return table;
}

} // namespace

// The reference points into a static table or to the static empty list, so callers may keep it. A
// role beyond the table and a role without rows both come back as an empty list.
const std::vector<WishSlot>& ships_wanted(const Computer& computer, std::uint8_t role) {
    static const std::vector<WishSlot> none;
    const WishTable& table = parsed_wishes();
    if (role >= table.size()) return none;
    return table[role][nation_of(computer)][difficulty_of(computer)];
}

// The same wishes as ships_wanted, as views into the flat table instead of vectors.
WishSlots wish_slots(const Computer& computer, std::uint8_t role) {
    const FlatWishTable& table = flat_wishes();
    if (role >= table.entries.size()) return {};
    const auto [first, count] = table.entries[role][nation_of(computer)][difficulty_of(computer)];
    // One start more than there are slots is handed out, so that the last slot's end can be read
    // like the others. All wishes go along because the starts are positions in the whole array.
    return {std::span<const ShipWish>(table.wishes),
            std::span<const std::uint32_t>(table.starts).subspan(first, std::size_t{count} + 1)};
}

} // namespace saltmarch
