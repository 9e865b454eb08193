/*
 * Reads mission names by their fixed byte positions, builds the names of following missions and
 * films, and settles small menu questions such as seat counts and scroll resets. The campaign
 * functions share one strict name check, and the next mission's name is meant to feed the film's
 * name. Trimming rests on a small UTF-8 reader that steps over whole characters from either end.
 * Nothing is stored between calls.
 */
#include "game/app/rules/menu_rules.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>

namespace saltmarch {

namespace {

bool digit(char c) {
    return c >= '0' && c <= '9';
}

std::uint8_t digit_value(char c) {
    return static_cast<std::uint8_t>(c - '0');
}

bool numbered_campaign(std::string_view name) {
    return name.size() == 7 && name.starts_with("miss") && digit(name[4]) && digit(name[5]) &&
           digit(name[6]);
}

// The Unicode white-space characters, as code points.
constexpr std::array<char32_t, 25> white_space = {
    0x09,   0x0A,   0x0B,   0x0C,   0x0D,   0x20,   0x85,   0xA0,   0x1680,
    0x2000, 0x2001, 0x2002, 0x2003, 0x2004, 0x2005, 0x2006, 0x2007, 0x2008,
    0x2009, 0x200A, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000};

bool is_white(char32_t c) {
    return std::find(white_space.begin(), white_space.end(), c) != white_space.end();
}

// The code point at the start of `text` and its length in bytes; a byte
// that does not begin a well-formed sequence counts as itself.
std::pair<char32_t, std::size_t> first_code_point(std::string_view text) {
    // The text must not be empty; the trimming loops check that before each call.
    const auto b = static_cast<unsigned char>(text[0]);
    // The lead byte's high bits give the length: 110 starts two bytes, 1110 three, 11110 four. A
    // stray continuation byte gives 0.
    std::size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (n == 0 || n > text.size()) return {b, 1};
    // The mask drops the length bits: 0x1F for two bytes, 0x0F for three, 0x07 for four.
    char32_t c = n == 1 ? b : b & (0x7F >> n);
    for (std::size_t i = 1; i < n; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80) return {b, 1};
        c = (c << 6) | (next & 0x3F);
    }
    return {c, n};
}

// The start of the last code point of `text`.
std::size_t last_code_point(std::string_view text) {
    // An empty text would wrap this index around, so callers check first.
    std::size_t i = text.size() - 1;
    // Steps back over continuation bytes, at most three, as a sequence has no more than four
    // bytes.
    while (i > 0 && text.size() - i < 4 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
        --i;
    // The sequence found must reach exactly to the end; otherwise the last byte stands alone.
    if (first_code_point(text.substr(i)).second != text.size() - i) return text.size() - 1;
    return i;
}

} // namespace

std::optional<MissionCategory> mission_category(std::string_view name) {
    if (name.starts_with("miss")) return MissionCategory::Campaign;
    if (name.starts_with("single")) return MissionCategory::Scenario;
    if (name.starts_with("battle")) return MissionCategory::Battle;
    return std::nullopt;
}

std::optional<std::uint8_t> menu_campaign_number(std::string_view name) {
    if (!numbered_campaign(name)) return std::nullopt;
    return static_cast<std::uint8_t>(digit_value(name[5]) * 10 + digit_value(name[6]));
}

std::optional<std::uint8_t> menu_campaign_chapter(std::string_view name) {
    if (!numbered_campaign(name)) return std::nullopt;
    return digit_value(name[4]);
}

std::optional<std::string> next_campaign_name(std::string_view name) {
    const auto number = menu_campaign_number(name);
    // Number 12 still leads on to 13: "miss112" gives "miss113", while "miss113" gives none.
    if (!number || *number > 12) return std::nullopt;
    return fmt::format("{}{:02}", name.substr(0, 5), *number + 1);
}

std::string campaign_film(std::uint8_t chapter, std::string_view next_name) {
    std::uint64_t number = 0;
    const std::string_view rest = next_name.size() > 5 ? next_name.substr(5) : std::string_view{};
    // Eighteen digits at most, so the sum below cannot overflow 64 bits.
    bool reads = !rest.empty() && rest.size() <= 18;
    for (char c : rest)
        reads = reads && digit(c);
    if (reads)
        for (char c : rest)
            number = number * 10 + digit_value(c);
    // Chapter 1 with "miss103" reads "03" as 3 and gives "MIS103.AVI".
    return fmt::format("MIS{:03}.AVI", std::uint64_t{chapter} * 100 + number);
}

std::string outro_film(std::uint8_t chapter) {
    return fmt::format("OUTRO{}.AVI", chapter);
}

std::string start_report_mission(std::uint16_t number) {
    // The digit after "miss" is fixed at 0, so 7 gives "miss007".
    return fmt::format("miss0{:02}", number);
}

std::uint64_t more_players(std::uint64_t players, std::uint64_t limit) {
    // The largest value is not raised, as adding one would wrap it to 0.
    return std::min(players == UINT64_MAX ? players : players + 1, limit);
}

std::uint64_t fewer_players(std::uint64_t players) {
    // Counts of 0 and 1 come up to 2 as well.
    return players > 2 ? players - 1 : 2;
}

bool scroll_resets(const ScreenState& before, const ScreenState& after) {
    if (before.screen != after.screen) return true;
    // On an unchanged screen, only the fields that decide which list is shown count. The outcome
    // screen ignores the selection and the setup screen ignores the flag; other screens keep their
    // scrolling.
    switch (after.screen) {
    case MenuScreen::MissionList:
    case MenuScreen::SavedGames:
        return before.flag != after.flag || before.selection != after.selection;
    case MenuScreen::Outcome:
        return before.flag != after.flag;
    case MenuScreen::MultiplayerSetup:
        return before.selection != after.selection;
    default:
        return false;
    }
}

std::string_view trim_white_space(std::string_view text) {
    while (!text.empty()) {
        const auto [c, n] = first_code_point(text);
        if (!is_white(c)) break;
        text.remove_prefix(n);
    }
    while (!text.empty()) {
        const std::size_t at = last_code_point(text);
        if (!is_white(first_code_point(text.substr(at)).first)) break;
        // Cuts at the start of the last character, so a multi-byte space such as U+3000 goes
        // whole.
        text = text.substr(0, at);
    }
    return text;
}

bool address_takes(std::string_view address, std::string_view text) {
    // The length is tested before the new text is added, so a long piece can take the address past
    // 60 bytes.
    if (text.empty() || address.size() > 59) return false;
    // One character outside the set refuses the whole piece.
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || digit(c) || c == '-' ||
               c == '.' || c == ':';
    });
}

} // namespace saltmarch
