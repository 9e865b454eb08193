#include "formats/exe_strings.hpp"

#include "formats/try.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <set>
#include <vector>

namespace saltmarch {

namespace {

constexpr std::string_view kExecutable = "executable";
constexpr std::uint32_t kPeSignature = 0x00004550; // "PE\0\0"
constexpr std::uint32_t kStringTableType = 6;
constexpr std::uint32_t kOffsetMask = 0x7FFFFFFF; // the top bit only marks a subdirectory
constexpr std::size_t kStringsPerBlock = 16;

using Block = std::array<std::string, kStringsPerBlock>;

std::unexpected<FormatError> truncated() {
    return invalid(kExecutable, "truncated");
}

// Offsets come from the file, so they are kept in 64 bits and compared against
// the size without ever forming a pointer first.
bool fits(Bytes exe, std::uint64_t at, std::uint64_t size) {
    return at <= exe.size() && size <= exe.size() - at;
}

struct Section {
    std::uint32_t size = 0;
    std::uint32_t address = 0;
    std::uint32_t raw_offset = 0;
};

Expected<std::uint64_t> file_offset(const std::vector<Section>& sections, std::uint32_t rva) {
    for (const Section& s : sections) {
        const std::uint64_t size = std::max<std::uint32_t>(s.size, 1);
        if (s.address <= rva && rva < s.address + size) {
            return std::uint64_t{rva} - s.address + s.raw_offset;
        }
    }
    return invalid(kExecutable, "resource outside the sections");
}

void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// UTF-16 code units to UTF-8; a surrogate without its partner becomes "?".
std::string utf16_text(Bytes units) {
    std::string out;
    const std::size_t count = units.size() / 2;
    for (std::size_t i = 0; i < count; ++i) {
        const char32_t unit = le16(units.data() + 2 * i);
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < count) {
            const char32_t next = le16(units.data() + 2 * (i + 1));
            if (next >= 0xDC00 && next <= 0xDFFF) {
                append_utf8(out, 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
                ++i;
                continue;
            }
        }
        if (unit >= 0xD800 && unit <= 0xDFFF) {
            out += '?';
        } else {
            append_utf8(out, unit);
        }
    }
    return out;
}

struct ResourceEntry {
    std::uint32_t id = 0;
    std::uint64_t target = 0; // file offset of what the entry points to
};

// The three directory levels (type, block, language) under one resource root.
// Directories reached again through another entry give the same strings, so
// each is decoded once: a crafted file whose entries all point back at the
// same directories would otherwise cost the product of the three counts.
class ResourceWalk {
public:
    ResourceWalk(Bytes exe, std::vector<Section> sections, std::uint64_t root)
        : exe_(exe), sections_(std::move(sections)), root_(root) {}

    Expected<ExeStrings> string_tables() {
        std::vector<std::uint64_t> tables;
        SALTMARCH_CHECK(each_entry(root_, [&](const ResourceEntry& e) -> Expected<void> {
            if (e.id != kStringTableType) return {};
            SALTMARCH_CHECK(table(e.target));
            tables.push_back(e.target);
            return {};
        }));
        // A table met again replaces what came between with its own strings,
        // so applying each table at its last appearance gives the same map.
        std::vector<std::uint64_t> last;
        std::set<std::uint64_t> seen;
        for (auto it = tables.rbegin(); it != tables.rend(); ++it) {
            if (seen.insert(*it).second) last.push_back(*it);
        }
        ExeStrings out;
        for (auto it = last.rbegin(); it != last.rend(); ++it) {
            for (const auto& [number, text] : tables_.at(*it))
                out.insert_or_assign(number, text);
        }
        return out;
    }

private:
    Expected<std::size_t> entry_count(std::uint64_t dir) const {
        if (!fits(exe_, dir, 16)) return truncated();
        const std::uint8_t* p = exe_.data() + dir;
        return std::size_t{le16(p + 12)} + le16(p + 14);
    }

    // Visits the directory's named and id entries in order; each must lie in
    // the file by the time it is reached.
    template <typename Visit>
    Expected<void> each_entry(std::uint64_t dir, Visit&& visit) const {
        SALTMARCH_TRY(const std::size_t count, entry_count(dir));
        for (std::uint64_t i = 0; i < count; ++i) {
            const std::uint64_t at = dir + 16 + 8 * i;
            if (!fits(exe_, at, 8)) return truncated();
            const std::uint8_t* p = exe_.data() + at;
            SALTMARCH_CHECK(visit(ResourceEntry{le32(p), root_ + (le32(p + 4) & kOffsetMask)}));
        }
        return {};
    }

    // One block of a string-table directory: the numbers its languages give.
    Expected<const ExeStrings*> table(std::uint64_t dir) {
        if (auto found = tables_.find(dir); found != tables_.end()) return &found->second;
        ExeStrings strings;
        SALTMARCH_CHECK(each_entry(dir, [&](const ResourceEntry& e) -> Expected<void> {
            SALTMARCH_TRY(const Block* block, languages(e.target));
            const std::uint32_t first = (e.id - 1) * 16;
            for (std::size_t k = 0; k < kStringsPerBlock; ++k) {
                if (!(*block)[k].empty()) {
                    strings.insert_or_assign(first + static_cast<std::uint32_t>(k), (*block)[k]);
                }
            }
            return {};
        }));
        return &tables_.emplace(dir, std::move(strings)).first->second;
    }

    // A later language replaces an earlier one's strings of the same numbers.
    Expected<const Block*> languages(std::uint64_t dir) {
        if (auto found = languages_.find(dir); found != languages_.end()) return &found->second;
        Block merged;
        SALTMARCH_CHECK(each_entry(dir, [&](const ResourceEntry& e) -> Expected<void> {
            SALTMARCH_TRY(Block block, strings(e.target));
            for (std::size_t k = 0; k < kStringsPerBlock; ++k) {
                if (!block[k].empty()) merged[k] = std::move(block[k]);
            }
            return {};
        }));
        return &languages_.emplace(dir, std::move(merged)).first->second;
    }

    Expected<Block> strings(std::uint64_t data_entry) const {
        if (!fits(exe_, data_entry, 4)) return truncated();
        SALTMARCH_TRY(const std::uint64_t at,
                      file_offset(sections_, le32(exe_.data() + data_entry)));
        if (!fits(exe_, at, 0)) return truncated();
        ByteReader reader(exe_, kExecutable, static_cast<std::size_t>(at));
        Block block;
        for (std::string& text : block) {
            if (reader.remaining() < 2) return truncated();
            const std::uint16_t length = le16(exe_.data() + reader.position);
            reader.position += 2;
            SALTMARCH_TRY(const Bytes units, reader.take(std::size_t{length} * 2));
            text = utf16_text(units);
        }
        return block;
    }

    Bytes exe_;
    std::vector<Section> sections_;
    std::uint64_t root_;
    std::map<std::uint64_t, ExeStrings> tables_;
    std::map<std::uint64_t, Block> languages_;
};

} // namespace

Expected<ExeStrings> read_exe_strings(Bytes exe) {
    if (exe.size() < 64) return truncated();
    const std::uint64_t pe = le32(exe.data() + 60);
    if (!fits(exe, pe, 4) || le32(exe.data() + pe) != kPeSignature) {
        return invalid(kExecutable, "no PE header");
    }
    if (!fits(exe, pe, 22) || !fits(exe, pe, 140)) return truncated();
    const std::uint8_t* header = exe.data() + pe;
    const std::uint16_t section_count = le16(header + 6);
    const std::uint16_t optional_size = le16(header + 20);

    std::vector<Section> sections;
    for (std::uint64_t i = 0; i < section_count; ++i) {
        const std::uint64_t at = pe + 24 + optional_size + 40 * i;
        if (!fits(exe, at, 40)) return truncated();
        const std::uint8_t* p = exe.data() + at;
        sections.push_back({le32(p + 8), le32(p + 12), le32(p + 20)});
    }

    SALTMARCH_TRY(const std::uint64_t root, file_offset(sections, le32(header + 136)));
    return ResourceWalk(exe, std::move(sections), root).string_tables();
}

std::string text_of(const ExeStrings& texts, std::uint32_t number) {
    const auto found = texts.find(number);
    return found == texts.end() ? std::string{} : found->second;
}

} // namespace saltmarch
