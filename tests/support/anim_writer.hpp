#pragma once
// Test-side entries for frame sequences, composites, map grids and tile sets.

#include "tests/support/archive_writer.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace saltmarch::test {

EntryData sequence_entry(const std::string& name, const std::string& prefix,
                         std::uint16_t frame_count);

struct CellSpec {
    std::string sprite;
    std::int32_t dx = 0, dy = 0, depth = 0;
};
// Cells row after row; `columns` × `rows` of them.
EntryData composite_entry(const std::string& name, std::uint16_t columns, std::uint16_t rows,
                          const std::vector<CellSpec>& cells, std::uint32_t param_c = 0);

EntryData map_grid_entry(const std::string& name, std::uint16_t width, std::uint16_t height,
                         const std::vector<std::uint16_t>& cells);

struct TileSetSpec {
    std::uint8_t id = 0;
    std::string name;
    std::uint8_t fill = 0; // the bytes this reader does not interpret
    // The bytes the scene reads, written over the fill when given: byte 1 the
    // shape kind, bytes 4 to 7 the terrain value (low four bits the code).
    std::optional<std::uint8_t> shape{};
    std::optional<std::uint32_t> terrain{};
};
EntryData tile_set_library_entry(const std::string& name, const std::vector<TileSetSpec>& sets);

// A sprite entry whose bytes do not matter to the reader under test.
EntryData placeholder_sprite(const std::string& name);

} // namespace saltmarch::test
