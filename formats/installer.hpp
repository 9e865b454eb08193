#pragma once
// SETUP.DAT, the archive the old game's own installer unpacked from the CD: a
// member directory at the end of the file, and each member's payload a run of
// LZ blocks just before the directory.

#include "formats/bytes.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace saltmarch {

struct InstallerMember {
    std::string name;                  // Latin-1 as stored, up to the first NUL
    std::vector<std::uint32_t> blocks; // packed sizes of the LZ blocks, in order
    std::size_t payload_offset = 0;    // file offset of the first block
    // Directory record values nothing uses; kept so a listing can show them.
    std::uint16_t word_531 = 0, word_533 = 0, word_537 = 0, word_539 = 0;
    std::uint16_t word_541 = 0, word_543 = 0;
    std::uint16_t word_4 = 0;
};

struct InstallerArchive {
    std::vector<InstallerMember> members; // directory order
    Bytes data;                           // the whole file, borrowed
};

Expected<InstallerArchive> parse_installer(Bytes file);
// The member's blocks decoded and joined.
Expected<std::vector<std::uint8_t>> extract_member(const InstallerArchive& archive,
                                                   const InstallerMember& member);

} // namespace saltmarch
