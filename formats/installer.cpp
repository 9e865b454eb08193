#include "formats/installer.hpp"

#include "formats/lz.hpp"
#include "formats/try.hpp"

#include <fmt/format.h>

namespace saltmarch {

namespace {

constexpr std::string_view kInstaller = "installer";
// Decoded blocks are at most this long by the format's convention; it only
// sizes each block's output.
constexpr std::size_t kBlockSize = 0x20000;
constexpr std::size_t kNameField = 525;

Expected<InstallerMember> read_member(Bytes record) {
    ByteReader r(record, "installer directory entry");
    InstallerMember m;
    SALTMARCH_CHECK(r.read_u32());
    SALTMARCH_TRY(m.word_4, r.read_u16());
    SALTMARCH_TRY(const Bytes name, r.take(kNameField));
    m.name = latin1_until_nul(name);
    SALTMARCH_TRY(m.word_531, r.read_u16());
    SALTMARCH_TRY(m.word_533, r.read_u16());
    SALTMARCH_CHECK(r.read_u16());
    SALTMARCH_TRY(m.word_537, r.read_u16());
    SALTMARCH_TRY(m.word_539, r.read_u16());
    SALTMARCH_TRY(m.word_541, r.read_u16());
    SALTMARCH_TRY(m.word_543, r.read_u16());
    SALTMARCH_CHECK(r.read_u16());
    SALTMARCH_TRY(const std::uint32_t count, r.read_u32());
    SALTMARCH_CHECK(r.read_u32());
    // The count is the file's word: reserve only what the record can hold.
    if (count <= r.remaining() / 4) m.blocks.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        SALTMARCH_TRY(const std::uint32_t size, r.read_u32());
        m.blocks.push_back(size);
    }
    return m;
}

} // namespace

Expected<InstallerArchive> parse_installer(Bytes file) {
    if (file.size() <= 7) return invalid(kInstaller, "file too small");
    const std::uint32_t directory = le32(file.data() + file.size() - 8);
    const std::uint32_t count = le32(file.data() + file.size() - 4);
    if (directory >= file.size()) return invalid(kInstaller, "directory offset out of range");

    InstallerArchive archive;
    archive.data = file;
    // Every record is at least a size word and a full entry, so a bogus count
    // runs out of file long before it runs out of memory.
    ByteReader r(file, "installer directory", directory);
    for (std::uint32_t i = 0; i < count; ++i) {
        SALTMARCH_TRY(const std::uint32_t size, r.read_u32());
        SALTMARCH_TRY(const Bytes record, r.take(size));
        SALTMARCH_TRY(InstallerMember member, read_member(record));
        archive.members.push_back(std::move(member));
    }

    // Summed in 64 bits: 32-bit sizes that wrap must not pass the test.
    std::uint64_t total = 0;
    for (const auto& m : archive.members) {
        for (std::uint32_t size : m.blocks)
            total += size;
    }
    if (total > directory) return invalid(kInstaller, "payload sizes exceed directory offset");
    std::size_t offset = directory - static_cast<std::size_t>(total);
    for (auto& m : archive.members) {
        m.payload_offset = offset;
        for (std::uint32_t size : m.blocks)
            offset += size;
    }
    return archive;
}

Expected<std::vector<std::uint8_t>> extract_member(const InstallerArchive& archive,
                                                   const InstallerMember& member) {
    const Bytes file = archive.data;
    // Grown block by block: the block count comes from the file, and blocks
    // times 128 KiB could be any size at all.
    std::vector<std::uint8_t> out;
    std::size_t at = member.payload_offset;
    for (std::uint32_t size : member.blocks) {
        if (at > file.size() || size > file.size() - at) {
            return invalid(kInstaller, fmt::format("{}: block out of range", member.name));
        }
        SALTMARCH_TRY(LzOutput block, lz_decompress(file.subspan(at, size), kBlockSize));
        if (block.consumed != size) {
            return invalid(kInstaller, fmt::format("{}: block consumed {} of {} bytes", member.name,
                                                   block.consumed, size));
        }
        out.insert(out.end(), block.bytes.begin(), block.bytes.end());
        at += size;
    }
    return out;
}

} // namespace saltmarch
