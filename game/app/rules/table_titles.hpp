#pragma once
// The titles of the best-players tables from the data folder's id_cd.dsk: a
// mask byte, then one Latin-1 text from byte 4 that fills the slot of the
// mask's lowest bit among bits 0 to 3.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

namespace saltmarch {

struct TableTitles {
    std::array<std::string, 4> titles{};
    // All eight bits as read; bit k: title k is given.
    std::uint8_t mask = 0;
    bool operator==(const TableTitles&) const = default;
};

// Never fails: a missing, unreadable or short file gives no titles.
TableTitles read_table_titles(const std::filesystem::path& data_folder);

} // namespace saltmarch
