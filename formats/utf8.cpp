/*
 * Checks UTF-8 in two ways that accept the same sequences: utf8_sequence_length builds the code
 * point and tests its range, while valid_utf8 tests byte ranges without building it.
 * replace_invalid_utf8 relies on the first.
 */
#include "formats/utf8.hpp"

#include <cstdint>

namespace saltmarch {

// Needs i < s.size(). Here n counts the bytes after the lead byte, hence the n + 1 at the end.
std::size_t utf8_sequence_length(std::string_view s, std::size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) return 1;
    std::size_t n = 0;
    std::uint32_t cp = 0;
    if ((c & 0xE0) == 0xC0) {
        n = 1, cp = c & 0x1Fu;
    } else if ((c & 0xF0) == 0xE0) {
        n = 2, cp = c & 0x0Fu;
    } else if ((c & 0xF8) == 0xF0) {
        n = 3, cp = c & 0x07u;
    } else {
        return 0;
    }
    if (n >= s.size() - i) return 0;
    for (std::size_t k = 1; k <= n; ++k) {
        const auto d = static_cast<unsigned char>(s[i + k]);
        if ((d & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (d & 0x3Fu);
    }
    constexpr std::uint32_t least[] = {0, 0x80, 0x800, 0x10000};
    // The least value for each length refuses overlong forms: C0 80 decodes to 0, below 0x80.
    if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n + 1;
}

bool valid_utf8(const std::uint8_t* p, std::size_t n) {
    std::size_t i = 0;
    while (i < n) {
        const std::uint8_t b = p[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        std::size_t len = 0;
        // Only the second byte's range depends on the lead: E0 and F0 raise its floor against
        // overlong forms, ED lowers its ceiling against surrogates, and F4 against values above
        // U+10FFFF.
        std::uint8_t lo = 0x80, hi = 0xBF;
        if (b >= 0xC2 && b <= 0xDF) {
            len = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            len = 3;
            if (b == 0xE0) lo = 0xA0;
            if (b == 0xED) hi = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            len = 4;
            if (b == 0xF0) lo = 0x90;
            if (b == 0xF4) hi = 0x8F;
        } else {
            return false;
        }
        if (n - i < len) return false;
        if (p[i + 1] < lo || p[i + 1] > hi) return false;
        for (std::size_t k = 2; k < len; ++k)
            if (p[i + k] < 0x80 || p[i + k] > 0xBF) return false;
        i += len;
    }
    return true;
}

std::string replace_invalid_utf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = utf8_sequence_length(text, i);
        if (n == 0) {
            // Only one byte is skipped, so E2 82 41 becomes two U+FFFD and then "A".
            out += "\xEF\xBF\xBD";
            ++i;
        } else {
            out.append(text.substr(i, n));
            i += n;
        }
    }
    return out;
}

} // namespace saltmarch
