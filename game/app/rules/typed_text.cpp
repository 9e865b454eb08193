/*
 * Decodes UTF-8 strictly and builds the text cleaning, cutting and conversion on that one decoder.
 * Most of the text functions walk through a shared loop that drops malformed bytes, while the
 * conversion to code points marks them instead. The table functions cut names with the same
 * character rule before storing them, and keep each list at its fixed length in falling order of
 * score.
 */
#include "game/app/rules/typed_text.hpp"

#include <algorithm>
#include <bit>

namespace saltmarch {

namespace {

// Counted in characters, so a stored name can take up to 156 bytes of UTF-8.
constexpr std::size_t kNameChars = 39;

// One well-formed character at the front of `text` and its length in
// bytes; none for a malformed sequence (overlong, surrogate, beyond
// U+10FFFF, cut short), of which the caller skips one byte.
struct Decoded {
    char32_t c = 0;
    std::size_t length = 0;
};
// The text must not be empty, since its first byte is read at once; both loops that call this test
// for that.
std::optional<Decoded> decode(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text.front());
    if (lead < 0x80) return Decoded{lead, 1};
    std::size_t length = 0;
    char32_t c = 0;
    // The smallest value that needs this many bytes. The bytes C0 80 decode to 0, below 0x80, and
    // are refused as overlong.
    char32_t least = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        c = lead & 0x1F;
        least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        c = lead & 0x0F;
        least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        c = lead & 0x07;
        least = 0x10000;
    } else {
        return std::nullopt;
    }
    if (text.size() < length) return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte & 0xC0) != 0x80) return std::nullopt;
        c = (c << 6) | (byte & 0x3F);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
    return Decoded{c, length};
}

// Calls `keep` with each well-formed character and its bytes.
template <typename F>
void for_each_char(std::string_view text, F&& keep) {
    while (!text.empty()) {
        const auto d = decode(text);
        if (!d) {
            // Only one byte is skipped, so a good character right after a broken lead byte is
            // still found.
            text.remove_prefix(1);
            continue;
        }
        // A false answer from `keep` ends the walk early.
        if (!keep(d->c, text.substr(0, d->length))) return;
        text.remove_prefix(d->length);
    }
}

} // namespace

bool is_control_character(char32_t c) {
    return c < 32 || (c >= 127 && c <= 159);
}

void push_printable(std::string& target, std::string_view text) {
    for_each_char(text, [&](char32_t c, std::string_view bytes) {
        if (!is_control_character(c)) target += bytes;
        return true;
    });
}

std::string printable_text(std::string_view text) {
    std::string out;
    push_printable(out, text);
    return out;
}

std::u32string decode_characters(std::string_view text) {
    std::u32string out;
    while (!text.empty()) {
        if (const auto d = decode(text)) {
            out.push_back(d->c);
            text.remove_prefix(d->length);
        } else {
            // Each skipped byte gets its own mark: the cut-short pair E2 82 becomes two U+FFFD.
            out.push_back(U'\uFFFD');
            text.remove_prefix(1);
        }
    }
    return out;
}

std::string encode_characters(std::u32string_view characters) {
    std::string out;
    for (char32_t c : characters) {
        // Surrogates and values beyond the Unicode range have no UTF-8 form and are replaced, so
        // the output is well formed.
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = U'\uFFFD';
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            // U+20AC becomes E2 82 AC: the top four bits, then two groups of six.
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::string first_chars(std::string_view text, std::size_t n) {
    std::string out;
    std::size_t count = 0;
    for_each_char(text, [&](char32_t, std::string_view bytes) {
        // Tested before adding, so n = 0 gives an empty text.
        if (count == n) return false;
        out += bytes;
        ++count;
        return true;
    });
    return out;
}

std::optional<std::size_t> enter_best(Table& table, std::size_t list, std::int32_t score,
                                      std::uint32_t id, std::string_view name) {
    if (list >= table.types.size()) return std::nullopt;
    auto& rows = table.types[list];
    // The same result entered twice is refused whatever its name, so repeated calls do not fill
    // the list.
    if (std::ranges::any_of(rows, [&](const Row& r) { return r.score == score && r.id == id; })) {
        return std::nullopt;
    }
    // Relies on rows already being in falling order. In 900, 500, 500, 100 a new 500 takes row 1,
    // above its equals.
    const auto place = std::ranges::find_if(rows, [&](const Row& r) { return r.score <= score; });
    if (place == rows.end()) return std::nullopt;
    // Shifts the lower rows down by one; the last row drops out. Going backward keeps rows from
    // being overwritten before they have moved.
    std::move_backward(place, rows.end() - 1, rows.end());
    *place = Row{first_chars(name, kNameChars), score, id};
    return static_cast<std::size_t>(place - rows.begin());
}

void name_best(Table& table, std::size_t list, std::size_t row, std::string_view name) {
    // An unknown list or row is ignored, so the table stays as it is.
    if (list >= table.types.size() || row >= table.types[list].size()) return;
    table.types[list][row].name = first_chars(name, kNameChars);
}

std::optional<std::uint8_t> lowest_flag(std::uint8_t flags) {
    // Zero is handled apart because countr_zero would give 8, which is no bit of the byte. Flags
    // 0b0110 give 1.
    if (flags == 0) return std::nullopt;
    return static_cast<std::uint8_t>(std::countr_zero(flags));
}

} // namespace saltmarch
