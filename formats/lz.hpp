#pragma once
// The dictionary coder of the archives and of the CD's installer archive.

#include "formats/bytes.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace saltmarch {

struct LzOutput {
    std::vector<std::uint8_t> bytes;
    // Input bytes the stream occupied, up to and including its end item, so a
    // caller with streams packed back to back knows where the next begins.
    std::size_t consumed = 0;
};

// Decodes one stream. The capacity hint only sizes the output up front.
Expected<LzOutput> lz_decompress(Bytes input, std::size_t capacity_hint);

} // namespace saltmarch
