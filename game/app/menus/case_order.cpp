/*
 * Lower-cases UTF-8 text and orders labels by the result. lower_case decodes one sequence at a
 * time, finds its code point in lower_case_table by binary search and writes the replacement with
 * append_utf8. The table must stay sorted by code, or lookups miss entries. Input that does not
 * decode passes through byte by byte, so malformed labels still have an order.
 */
#include "game/app/menus/case_order.hpp"

#include <algorithm>
#include <optional>

namespace saltmarch {

namespace {

struct Decoded {
    std::uint32_t code = 0;
    std::size_t length = 1;
};

// A well-formed UTF-8 sequence at `i`: no overlong forms, no surrogates,
// nothing past U+10FFFF.
std::optional<Decoded> decode(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
    const std::uint8_t lead = byte(i);
    if (lead < 0x80) return Decoded{lead, 1};
    std::size_t length = 0;
    std::uint32_t code = 0;
    std::uint32_t minimum = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1Fu;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0Fu;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07u;
        minimum = 0x10000;
    } else {
        return std::nullopt;
    }
    // `i` is inside the text, so the subtraction cannot wrap; a sequence cut off by the end is
    // invalid.
    if (text.size() - i < length) return std::nullopt;
    for (std::size_t k = 1; k < length; ++k) {
        const std::uint8_t next = byte(i + k);
        if ((next & 0xC0u) != 0x80u) return std::nullopt;
        // Each following byte adds six bits: C3 89 starts as 3 and becomes 3 * 64 + 9 = 0xC9.
        code = (code << 6) | (next & 0x3Fu);
    }
    // The minimum catches overlong forms: E0 80 80 decodes to 0, which is below 0x800.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return std::nullopt;
    return Decoded{code, length};
}

} // namespace

// The code is not checked, so the caller must pass a scalar value. U+00E9 becomes C3 A9.
void append_utf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

std::string lower_case(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::optional<Decoded> decoded = decode(text, i);
        if (!decoded) {
            out.push_back(text[i]);
            // Moving on by a single byte lets decoding resume at the next valid lead.
            ++i;
            continue;
        }
        // The search gives the first row not below the code, possibly the end, so both tests below
        // are needed.
        const auto* row =
            std::ranges::lower_bound(lower_case_table, decoded->code, {}, &LowerCase::code);
        if (row != lower_case_table.end() && row->code == decoded->code) {
            append_utf8(out, row->first);
            if (row->second != 0) append_utf8(out, row->second);
        } else {
            out.append(text.substr(i, decoded->length));
        }
        i += decoded->length;
    }
    return out;
}

bool less_ignoring_case(std::string_view a, std::string_view b) {
    // std::string compares as unsigned bytes through char_traits<char>.
    return lower_case(a) < lower_case(b);
}

} // namespace saltmarch
