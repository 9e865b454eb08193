/*
 * Turns format errors into text, reads little-endian integers from borrowed bytes, and converts
 * and compares old text. The typed reads and take() all go through span_of(), the one place that
 * checks bounds and moves the cursor, so a failed read leaves the position where it was. Errors
 * are values: a reader hands them up, and display() or debug() later picks the wording by the
 * variant's alternative.
 */
#include "formats/bytes.hpp"

#include "formats/overloaded.hpp"

#include <fmt/format.h>

namespace saltmarch {

namespace {

// Escapes only the quote, the backslash and four control characters; other bytes, UTF-8 sequences
// included, pass through unchanged.
std::string debug_string(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\0':
            out += "\\0";
            break;
        default:
            out += c;
        }
    }
    out += '"';
    return out;
}

} // namespace

std::string FormatError::display() const {
    return std::visit(
        Overloaded{
            [this](const Io&) { return fmt::format("I/O error: {}", system_text()); },
            [](const Invalid& e) { return fmt::format("invalid {}: {}", e.what, e.why); },
            [](const NotFound& e) { return fmt::format("resource not found: {}", e.name); },
        },
        value);
}

std::string FormatError::system_text() const {
    const auto* io = std::get_if<Io>(&value);
    // display() calls this function only for Io, and this one calls back only for the other kinds,
    // so the two cannot recurse endlessly.
    if (io == nullptr) return display();
    if (io->path.empty()) return io->code.message();
    return fmt::format("{}: {}", io->path, io->code.message());
}

std::string FormatError::debug() const {
    return std::visit(
        Overloaded{
            [](const Io& e) {
                return fmt::format("Io(Os {{ code: {}, message: {}, path: {} }})", e.code.value(),
                                   debug_string(e.code.message()), debug_string(e.path));
            },
            [](const Invalid& e) {
                return fmt::format("Invalid {{ what: {}, why: {} }}", debug_string(e.what),
                                   debug_string(e.why));
            },
            [](const NotFound& e) { return fmt::format("NotFound({})", debug_string(e.name)); },
        },
        value);
}

Expected<Bytes> ByteReader::span_of(std::size_t n) {
    const std::size_t end = position + n;
    // The first test catches a sum that wrapped around. With 12 bytes and position 10, n = 2 gives
    // end 12 and succeeds, while n = 4 gives 14 and fails. A position already past the end fails
    // even for n = 0.
    if (end < position || end > data.size()) {
        return invalid(context, fmt::format("truncated at offset {:#x}", position));
    }
    Bytes out = data.subspan(position, n);
    position = end;
    return out;
}

// g++ 12's std::expected has no transform(), so the three reads unwrap by hand.
Expected<std::uint8_t> ByteReader::read_u8() {
    auto b = span_of(1);
    if (!b) return std::unexpected(std::move(b.error()));
    return (*b)[0];
}

Expected<std::uint16_t> ByteReader::read_u16() {
    auto b = span_of(2);
    if (!b) return std::unexpected(std::move(b.error()));
    return le16(b->data());
}

Expected<std::uint32_t> ByteReader::read_u32() {
    auto b = span_of(4);
    if (!b) return std::unexpected(std::move(b.error()));
    return le32(b->data());
}

Expected<Bytes> ByteReader::take(std::size_t n) {
    return span_of(n);
}

std::string latin1_text(Bytes bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::uint8_t b : bytes) {
        if (b < 0x80) {
            out += static_cast<char>(b);
        } else {
            // Values from 0x80 up need two UTF-8 bytes: 0xE9 gives 0xC0 | 3 = 0xC3, then 0x80 |
            // 0x29 = 0xA9. The output can therefore reach twice the input's size.
            out += static_cast<char>(0xC0 | (b >> 6));
            out += static_cast<char>(0x80 | (b & 0x3F));
        }
    }
    return out;
}

std::string latin1_until_nul(Bytes bytes) {
    std::size_t n = 0;
    // The size test must come first, so that input without a NUL is taken whole and never read
    // past its end.
    while (n < bytes.size() && bytes[n] != 0)
        ++n;
    return latin1_text(bytes.first(n));
}

std::string ascii_upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        // Bytes of multi-byte UTF-8 characters lie outside a to z, so latin1_text() output stays
        // valid here.
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

std::string ascii_lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

bool ascii_iequals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        // Folding only letters keeps pairs such as '[' and '{' distinct, though they too differ
        // just by 0x20.
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
        if (x != y) return false;
    }
    return true;
}

} // namespace saltmarch
