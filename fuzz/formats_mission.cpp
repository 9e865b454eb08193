// Every mission-record reader over one entry's bytes; the entry name rule over
// the same bytes taken as a name.
#include "formats/mission.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace saltmarch;

// The readers whose results are dropped need only return; the others have their results checked.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Bytes entry(data, size);
    decode_conditions(entry);
    decode_hero_flags(entry);
    // The first two bytes also serve as row and column, with 0 for a missing one, and stay part of
    // the entry.
    const std::uint32_t row = size >= 1 ? data[0] : 0;
    const std::uint32_t column = size >= 2 ? data[1] : 0;
    decode_win_view(entry, row, column);
    // The largest row and column try the bounds checks.
    decode_win_view(entry, 0xFFFFFFFF, 0xFFFFFFFF);
    for (const auto& piece : decode_description_pieces(entry)) {
        if (piece.empty()) std::abort();
    }
    decode_description_lines(entry);
    decode_description_paragraphs(entry);
    if (const auto sides = decode_descriptors(entry); sides && sides->size() > 8) std::abort();
    if (decode_listed_objects(entry).size() > size) std::abort();
    decode_custom_header(entry);
    const std::string_view name(reinterpret_cast<const char*>(data), size);
    if (const auto id = object_id_of(name)) {
        if (const auto record = decode_object_record(*id, entry)) {
            // A field takes four bytes and a shorter tail makes none: 10 bytes give 2 fields.
            if (record->fields.size() != size / 4) std::abort();
        }
    }
    return 0;
}
