#pragma once
// A little-endian byte builder for the test-side writers. Bytes a reader must
// not look at are filled with kUnread, so a reader that strays shows it.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace saltmarch::test {

inline constexpr std::uint8_t kUnread = 0xA5;

// A little-endian word of 16 or 32 bits at the end of the bytes.
inline void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

struct LeBytes {
    std::vector<std::uint8_t> bytes;

    LeBytes& u8(std::uint8_t v) {
        bytes.push_back(v);
        return *this;
    }
    LeBytes& u16(std::uint16_t v) {
        u8(static_cast<std::uint8_t>(v)).u8(static_cast<std::uint8_t>(v >> 8));
        return *this;
    }
    LeBytes& u32(std::uint32_t v) {
        u16(static_cast<std::uint16_t>(v)).u16(static_cast<std::uint16_t>(v >> 16));
        return *this;
    }
    LeBytes& words(std::span<const std::uint32_t> values) {
        for (std::uint32_t v : values)
            u32(v);
        return *this;
    }
    LeBytes& fill(std::size_t n, std::uint8_t v = kUnread) {
        bytes.insert(bytes.end(), n, v);
        return *this;
    }
    // Raw bytes as given; the writers take Latin-1 texts this way.
    LeBytes& text(std::string_view s) {
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    LeBytes& append(std::span<const std::uint8_t> more) {
        bytes.insert(bytes.end(), more.begin(), more.end());
        return *this;
    }
    // Pads (with unread filler) or cuts to exactly n bytes.
    LeBytes& size_to(std::size_t n, std::uint8_t v = kUnread) {
        bytes.resize(n, v);
        return *this;
    }
    std::size_t size() const { return bytes.size(); }
};

} // namespace saltmarch::test
