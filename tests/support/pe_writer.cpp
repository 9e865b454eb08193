/*
 * Builds a small PE32 file in memory from blocks of strings. The resource section comes first: one
 * pass over the ids fixes where each directory, data entry and string run will lie, and a second
 * writes them there, so entries can point ahead to parts not yet written. The headers then go into
 * a zero-filled area of 0x200 bytes, and the section is appended behind it. The offsets returned
 * come from the same layout figures.
 */
#include "tests/support/pe_writer.hpp"

#include <algorithm>

namespace saltmarch::test {

namespace {

constexpr std::size_t kPeHeader = 64;
constexpr std::size_t kOptionalSize = 224;
constexpr std::size_t kSectionTable = kPeHeader + 24 + kOptionalSize;
// The headers end at 312 + 40 = 352, so they fit below this offset, which must also stay a
// multiple of the file alignment written below.
constexpr std::size_t kSectionData = 0x200;
// The top bit of an entry's offset marks it as leading to another directory; without it a reader
// takes the target for a data entry.
constexpr std::uint32_t kSubdirectory = 0x80000000;

// Growth fills with zeros, so fields that are skipped, such as bytes 4 to 11 of a directory, read
// as 0.
void poke16(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    if (out.size() < at + 2) out.resize(at + 2);
    out[at] = static_cast<std::uint8_t>(v);
    out[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

void poke32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    poke16(out, at, v & 0xFFFF);
    poke16(out, at + 2, v >> 16);
}

// A directory header with `count` id entries (no named ones).
void directory(std::vector<std::uint8_t>& out, std::size_t at, std::size_t count) {
    poke32(out, at, 0);
    poke16(out, at + 12, 0);
    poke16(out, at + 14, static_cast<std::uint32_t>(count));
}

void dir_entry(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t id,
               std::uint32_t offset) {
    poke32(out, at, id);
    poke32(out, at + 4, offset);
}

} // namespace

PeImage write_pe_strings(const PeStrings& given) {
    // Group the blocks by id, keeping first appearance order.
    std::vector<std::uint32_t> ids;
    for (const auto& b : given.blocks) {
        if (std::find(ids.begin(), ids.end(), b.block) == ids.end()) ids.push_back(b.block);
    }

    // Offsets within the section, which is also the resource root.
    std::vector<std::uint8_t> rsrc;
    // A directory takes 16 bytes and each entry 8. A single block gives the type directory at 24,
    // its language directory at 48, the data entry at 72 and the strings at 88.
    const std::size_t type_dir = 16 + 8;
    std::size_t next = type_dir + 16 + 8 * ids.size();
    std::vector<std::size_t> lang_dirs;
    for (std::uint32_t id : ids) {
        lang_dirs.push_back(next);
        next += 16 + 8 * static_cast<std::size_t>(
                             std::count_if(given.blocks.begin(), given.blocks.end(),
                                           [&](const PeStringBlock& b) { return b.block == id; }));
    }
    const std::size_t data_entries = next;
    std::size_t strings_at = data_entries + 16 * given.blocks.size();
    const std::size_t first_string = strings_at;

    directory(rsrc, 0, 1);
    dir_entry(rsrc, 16, given.type_id, static_cast<std::uint32_t>(type_dir) | kSubdirectory);
    directory(rsrc, type_dir, ids.size());
    std::size_t entry_index = 0;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        dir_entry(rsrc, type_dir + 16 + 8 * i, ids[i],
                  static_cast<std::uint32_t>(lang_dirs[i]) | kSubdirectory);
        std::size_t languages = 0;
        for (const auto& b : given.blocks) {
            if (b.block == ids[i]) ++languages;
        }
        directory(rsrc, lang_dirs[i], languages);
        std::size_t lang = 0;
        for (const auto& b : given.blocks) {
            if (b.block != ids[i]) continue;
            const std::size_t data_entry = data_entries + 16 * entry_index++;
            dir_entry(rsrc, lang_dirs[i] + 16 + 8 * lang++, b.language,
                      static_cast<std::uint32_t>(data_entry));
            const std::size_t start = strings_at;
            // A block holds exactly 16 length-prefixed strings, found by counting, so a missing
            // one still needs its zero length word; any past the sixteenth are left out.
            for (std::size_t k = 0; k < 16; ++k) {
                const std::u16string text = k < b.strings.size() ? b.strings[k] : u"";
                poke16(rsrc, strings_at, static_cast<std::uint32_t>(text.size()));
                strings_at += 2;
                for (char16_t unit : text) {
                    poke16(rsrc, strings_at, unit);
                    strings_at += 2;
                }
            }
            // This field is an address in the loaded image, not an offset in the section like the
            // directory links: 0x1000 + 88 = 0x1058 for a single block at the default address.
            poke32(rsrc, data_entry,
                   given.section_address + static_cast<std::uint32_t>(start) +
                       given.data_address_shift);
            poke32(rsrc, data_entry + 4, static_cast<std::uint32_t>(strings_at - start));
            poke32(rsrc, data_entry + 8, 0);
            poke32(rsrc, data_entry + 12, 0);
        }
    }
    // Rounds up to the file alignment: 120 bytes become 512, and 512 stay 512. strings_at keeps
    // the unpadded length for the size fields.
    rsrc.resize((rsrc.size() + 0x1FF) & ~std::size_t{0x1FF});

    PeImage image;
    auto& out = image.bytes;
    out.assign(kSectionData, 0);
    out[0] = 'M';
    out[1] = 'Z';
    poke32(out, 60, kPeHeader);
    out[kPeHeader] = 'P';
    out[kPeHeader + 1] = 'E';
    poke16(out, kPeHeader + 4, 0x14C); // i386
    poke16(out, kPeHeader + 6, 1);     // one section
    poke16(out, kPeHeader + 20, kOptionalSize);
    poke16(out, kPeHeader + 22, 0x0102); // executable, 32-bit
    const std::size_t opt = kPeHeader + 24;
    poke16(out, opt, 0x10B);         // PE32
    poke32(out, opt + 28, 0x400000); // image base
    poke32(out, opt + 32, 0x1000);   // section alignment
    poke32(out, opt + 36, 0x200);    // file alignment
    poke16(out, opt + 68, 3);        // console
    poke32(out, opt + 92, 16);       // data directories
    const std::uint32_t root_address =
        given.resource_address != 0 ? given.resource_address : given.section_address;
    poke32(out, opt + 96 + 2 * 8, root_address);
    poke32(out, opt + 96 + 2 * 8 + 4, static_cast<std::uint32_t>(strings_at));

    const char name[8] = {'.', 'r', 's', 'r', 'c', 0, 0, 0};
    std::copy(name, name + 8, out.begin() + kSectionTable);
    // An explicit 0 is kept, since only an absent value falls back to the unpadded length.
    poke32(out, kSectionTable + 8,
           given.virtual_size.value_or(static_cast<std::uint32_t>(strings_at)));
    poke32(out, kSectionTable + 12, given.section_address);
    poke32(out, kSectionTable + 16, static_cast<std::uint32_t>(rsrc.size()));
    poke32(out, kSectionTable + 20, kSectionData);
    poke32(out, kSectionTable + 36, 0x40000040); // initialised, readable
    out.insert(out.end(), rsrc.begin(), rsrc.end());

    image.pe_header = kPeHeader;
    image.section_table = kSectionTable;
    image.resource_root = kSectionData;
    image.first_data_entry = kSectionData + data_entries;
    image.first_string = kSectionData + first_string;
    return image;
}

} // namespace saltmarch::test
