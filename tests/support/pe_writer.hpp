#pragma once
// A minimal PE32 executable whose one section holds a resource directory with
// string tables: enough for the string-table reader, and laid out so a test
// can cut or bend it at a known place.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace saltmarch::test {

struct PeStringBlock {
    std::uint32_t block = 1; // resource id; its strings are numbered (block - 1) * 16 + k
    std::uint32_t language = 1033;
    std::vector<std::u16string> strings; // up to 16; missing ones are empty
};

struct PeStrings {
    // Blocks with the same id share one block entry, their languages in the
    // order given.
    std::vector<PeStringBlock> blocks;
    std::uint32_t type_id = 6; // the root entry's id (6 is the string table)
    std::uint32_t section_address = 0x1000;
    // The section's virtual size as the table states it; none means its length.
    std::optional<std::uint32_t> virtual_size;
    // Where the header says the resource directory is; 0 means the section.
    std::uint32_t resource_address = 0;
    // Added to every data entry's address, to send it outside the section.
    std::uint32_t data_address_shift = 0;
};

struct PeImage {
    std::vector<std::uint8_t> bytes;
    std::size_t pe_header = 0; // file offset of "PE\0\0"
    std::size_t section_table = 0;
    std::size_t resource_root = 0; // file offset of the root directory
    std::size_t first_data_entry = 0;
    std::size_t first_string = 0; // file offset of the first block's first length word
};

PeImage write_pe_strings(const PeStrings& given);

} // namespace saltmarch::test
