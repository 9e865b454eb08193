/*
 * Builds archive entries in memory for tests, with counts and sizes in the entry's parameters and
 * the records appended field by field to its bytes. Numbers go low byte first and names into
 * fields of fixed width. No file is touched here; the results are meant for the archive writer.
 */
#include "tests/support/anim_writer.hpp"

#include "tests/support/le_bytes.hpp"

#include <algorithm>

namespace saltmarch::test {

namespace {

// Fills exactly `size` bytes: a shorter name is padded with zeros, a longer one is cut, and one of
// full length has no ending zero.
void put_name(std::vector<std::uint8_t>& out, const std::string& name, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
        out.push_back(i < name.size() ? static_cast<std::uint8_t>(name[i]) : 0);
    }
}

} // namespace

EntryData sequence_entry(const std::string& name, const std::string& prefix,
                         std::uint16_t frame_count) {
    EntryData e{.name = name, .type_code = 7, .param_a = frame_count};
    e.bytes.assign(prefix.begin(), prefix.end());
    e.bytes.push_back(0);
    return e;
}

EntryData composite_entry(const std::string& name, std::uint16_t columns, std::uint16_t rows,
                          const std::vector<CellSpec>& cells, std::uint32_t param_c) {
    EntryData e{
        .name = name, .type_code = 8, .param_a = columns, .param_b = rows, .param_c = param_c};
    // Each cell takes 3 × 4 + 16 + 16 = 44 bytes. Negative offsets are written as two's
    // complement, so −1 becomes four bytes of 0xFF.
    for (const CellSpec& cell : cells) {
        put32(e.bytes, static_cast<std::uint32_t>(cell.dx));
        put32(e.bytes, static_cast<std::uint32_t>(cell.dy));
        put32(e.bytes, static_cast<std::uint32_t>(cell.depth));
        put_name(e.bytes, cell.sprite, 16);
        e.bytes.insert(e.bytes.end(), 16, 0xCD); // not read
    }
    return e;
}

EntryData map_grid_entry(const std::string& name, std::uint16_t width, std::uint16_t height,
                         const std::vector<std::uint16_t>& cells) {
    EntryData e{.name = name, .type_code = 17, .param_a = width, .param_b = height};
    for (std::uint16_t c : cells) {
        e.bytes.push_back(static_cast<std::uint8_t>(c));
        e.bytes.push_back(static_cast<std::uint8_t>(c >> 8));
    }
    return e;
}

EntryData tile_set_library_entry(const std::string& name, const std::vector<TileSetSpec>& sets) {
    EntryData e{.name = name, .type_code = 16};
    // A record is 1 + 1 + 2 + 4 + 16 + 187 = 211 bytes. An absent shape or terrain is replaced by
    // as many fill bytes, so the fields behind it keep their place.
    for (const TileSetSpec& set : sets) {
        e.bytes.push_back(set.id);
        e.bytes.push_back(set.shape.value_or(set.fill));
        e.bytes.insert(e.bytes.end(), 2, set.fill);
        if (set.terrain)
            put32(e.bytes, *set.terrain);
        else
            e.bytes.insert(e.bytes.end(), 4, set.fill);
        put_name(e.bytes, set.name, 16);
        e.bytes.insert(e.bytes.end(), 187, set.fill);
    }
    return e;
}

EntryData placeholder_sprite(const std::string& name) {
    return EntryData{.name = name, .type_code = 6, .bytes = {0}};
}

} // namespace saltmarch::test
