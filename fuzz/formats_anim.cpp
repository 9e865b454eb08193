/*
 * Feeds arbitrary bytes to the composite and sequence readers as one made-up entry, and asks a
 * decoded composite for its groups 0 to 2.
 */
#include "formats/anim.hpp"
#include "formats/archive.hpp"

#include <cstddef>
#include <cstdint>

// The first six bytes stand in for the entry's columns, rows and extra values.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 6) return 0;
    saltmarch::ArchiveEntry entry;
    entry.name = "F";
    entry.param_a = static_cast<std::uint16_t>(data[0] | (data[1] << 8));
    entry.param_b = static_cast<std::uint16_t>(data[2] | (data[3] << 8));
    // Multiplying by 65537 copies the 16-bit value into both halves: 0x1234 becomes 0x12341234.
    entry.param_c = static_cast<std::uint32_t>(data[4] | (data[5] << 8)) * 65537u;
    const saltmarch::Bytes bytes(data + 6, size - 6);
    if (auto composite = saltmarch::decode_composite(bytes, entry)) {
        for (std::size_t g = 0; g < 3; ++g)
            (void)saltmarch::group_frames(*composite, g);
    }
    (void)saltmarch::read_sequence(bytes, entry);
    return 0;
}
