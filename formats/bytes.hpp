#pragma once
// The cursor every decoder reads little-endian integers through, the one error
// type of the data formats, and the conversions of the old game's Latin-1 text.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>

namespace saltmarch {

using Bytes = std::span<const std::uint8_t>;

struct FormatError {
    // Opening, reading, writing, listing or mapping a file failed; `path`
    // names the file that failed, as the user gave it (empty when none is).
    struct Io {
        std::error_code code;
        std::string path{};
        bool operator==(const Io&) const = default;
    };
    // The bytes do not form a valid structure; `what` is one of the decoders'
    // fixed context words.
    struct Invalid {
        std::string_view what;
        std::string why;
        bool operator==(const Invalid&) const = default;
    };
    // A named file or archive entry does not exist.
    struct NotFound {
        std::string name;
        bool operator==(const NotFound&) const = default;
    };

    std::variant<Io, Invalid, NotFound> value;

    static FormatError io(std::error_code code, std::string path = {}) {
        return {Io{code, std::move(path)}};
    }
    static FormatError invalid(std::string_view what, std::string why) {
        return {Invalid{what, std::move(why)}};
    }
    static FormatError not_found(std::string name) { return {NotFound{std::move(name)}}; }

    // The text shown to a user: "I/O error: {path}: {system text}" (without
    // "{path}: " when there is none), "invalid {what}: {why}", "resource not
    // found: {name}".
    std::string display() const;
    // A system error's text with the path in front ("{path}: {system
    // text}"); the display form of the others.
    std::string system_text() const;
    // The structural form, for logs and test failures.
    std::string debug() const;

    bool operator==(const FormatError&) const = default;
};

template <typename T>
using Expected = std::expected<T, FormatError>;

inline std::unexpected<FormatError> invalid(std::string_view what, std::string why) {
    return std::unexpected(FormatError::invalid(what, std::move(why)));
}
inline std::unexpected<FormatError> not_found(std::string name) {
    return std::unexpected(FormatError::not_found(std::move(name)));
}
inline std::unexpected<FormatError> io_error(std::error_code code, std::string path = {}) {
    return std::unexpected(FormatError::io(code, std::move(path)));
}

// A read cursor over borrowed bytes. Decoders may set `position` directly to
// jump to an offset; a position beyond the end only fails at the next read.
struct ByteReader {
    Bytes data;
    std::string_view context;
    std::size_t position = 0;

    ByteReader(Bytes bytes, std::string_view what, std::size_t at = 0)
        : data(bytes), context(what), position(at) {}

    Expected<std::uint8_t> read_u8();
    Expected<std::uint16_t> read_u16();
    Expected<std::uint32_t> read_u32();
    // A view of the next n bytes; no copy.
    Expected<Bytes> take(std::size_t n);

    std::size_t remaining() const { return position < data.size() ? data.size() - position : 0; }

private:
    Expected<Bytes> span_of(std::size_t n);
};

// Each byte b becomes the character U+00b, NUL bytes included.
std::string latin1_text(Bytes bytes);
// The same, stopping before the first NUL byte.
std::string latin1_until_nul(Bytes bytes);

// ASCII-only upper-casing: Latin-1 letters above 0x7F keep their case.
std::string ascii_upper(std::string_view text);
std::string ascii_lower(std::string_view text);
bool ascii_iequals(std::string_view a, std::string_view b);

// Little-endian reads at a fixed offset, for decoders that bounds-check a whole
// record up front.
inline std::uint16_t le16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline std::uint32_t le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

} // namespace saltmarch
