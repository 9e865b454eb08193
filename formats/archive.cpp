/*
 * Opens an index and data file pair, then finds and unpacks entries in it. Opening locates both
 * files, walks the index tree into a flat list and builds a lookup from upper-cased name and kind
 * to a position in that list. load_entry goes through find_entry to read_entry, which copies the
 * bytes out of the mapped data file or decompresses them. An entry's range is compared with the
 * data file only when it is read, not at opening.
 */
#include "formats/archive.hpp"

#include "formats/lz.hpp"
#include "formats/try.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <unordered_set>

namespace saltmarch {

namespace fs = std::filesystem;

namespace {

// Stands in a child field for "no page below"; every other value is followed as a page's byte
// offset in the index.
constexpr std::uint32_t kNoPage = 0xFFFFFFFF;
constexpr std::size_t kPageHeaderSize = 16;
// Size of a record without its name, the sum of the fixed fields read_record takes. Changing those
// fields means changing this too, or the overlap check in the walk miscounts.
constexpr std::size_t kEntryFixedSize = 32;

// Indexed by the tag's numeric value, so the order must be that of EntryKind::Tag.
constexpr std::array<std::string_view, 14> kKindNames = {
    "Raw",    "Bitmap",           "Sound",          "Font",    "Sprite", "Sequence", "Composite",
    "Record", "PaletteAnimation", "TileSetLibrary", "MapGrid", "Mask",   "Text",     "Other",
};

// Type codes 0 to 23; every code above is Other as well.
constexpr std::array<EntryKind::Tag, 24> kTypeCodes = [] {
    using T = EntryKind::Tag;
    std::array<T, 24> codes{};
    // Codes not set below stay Other, so from_type_code keeps their number: 4 becomes Other(4).
    codes.fill(T::Other);
    codes[0] = T::Raw;
    codes[1] = T::Bitmap;
    codes[2] = T::Sound;
    codes[3] = T::Font;
    codes[6] = T::Sprite;
    codes[7] = T::Sequence;
    codes[8] = T::Composite;
    codes[12] = T::Record;
    codes[13] = T::PaletteAnimation;
    codes[16] = T::TileSetLibrary;
    codes[17] = T::MapGrid;
    codes[18] = T::Mask;
    codes[23] = T::Text;
    return codes;
}();

bool has_magic(Bytes bytes, std::string_view magic) {
    // The length test comes first because the comparison reads as many bytes as the magic has.
    return bytes.size() >= magic.size() && std::equal(magic.begin(), magic.end(), bytes.begin());
}

struct IndexRecord {
    std::uint32_t child = kNoPage;
    ArchiveEntry entry;
};

// Reads one record at the reader's position, in file order, and leaves the reader just behind the
// name. The caller relies on that to find the next record.
Expected<IndexRecord> read_record(ByteReader& r) {
    IndexRecord out;
    ArchiveEntry& e = out.entry;
    SALTMARCH_TRY(out.child, r.read_u32());
    SALTMARCH_TRY(e.offset, r.read_u32());
    SALTMARCH_TRY(e.type_code, r.read_u8());
    SALTMARCH_TRY(e.stored_size, r.read_u32());
    SALTMARCH_TRY(const std::uint8_t compressed, r.read_u8());
    SALTMARCH_TRY(e.unpacked_size, r.read_u32());
    SALTMARCH_TRY(e.param_a, r.read_u16());
    SALTMARCH_TRY(e.param_b, r.read_u16());
    SALTMARCH_TRY(e.param_c, r.read_u32());
    SALTMARCH_TRY(e.param_d, r.read_u32());
    SALTMARCH_TRY(const std::uint16_t name_length, r.read_u16());
    SALTMARCH_TRY(const Bytes name, r.take(name_length));
    e.name = latin1_text(name);
    e.kind = EntryKind::from_type_code(e.type_code);
    e.compressed = compressed != 0;
    return out;
}

// The in-order walk of the B-tree. A page's leftmost child comes before its
// entries, and each entry's child right after that entry. The walk keeps its
// own stack: a hostile index can chain pages as deep as the file is long.
class IndexWalk {
public:
    explicit IndexWalk(Bytes index) : index_(index), reader_(index, "DKX page") {}

    // Good for one call per object: the result is moved out, and the visited pages and the byte
    // count are not reset. A root equal to kNoPage gives an empty list.
    Expected<std::vector<ArchiveEntry>> run(std::uint32_t root) {
        SALTMARCH_CHECK(enter(root));
        while (!stack_.empty()) {
            Area& area = stack_.back();
            if (area.position >= area.end) {
                stack_.pop_back();
                continue;
            }
            // All pages share one reader, and entering a child moves it, so each turn puts it back
            // where this area left off.
            reader_.position = area.position;
            SALTMARCH_TRY(IndexRecord record, read_record(reader_));
            // An entry straddling the end of the area is read whole; the
            // area then ends with it.
            area.position = reader_.position;
            // Each record counts at least 32 bytes, so an index of 3200 bytes can list no more
            // than 100 entries before the walk gives up.
            entry_bytes_ += kEntryFixedSize + record.entry.name.size();
            if (entry_bytes_ > index_.size()) {
                // Only pages whose areas overlap can list more entry bytes
                // than the file has; left alone they multiply the entries
                // without bound.
                return invalid("DKX index", "entries overlap");
            }
            entries_.push_back(std::move(record.entry));
            // Comes last in the turn: pushing areas may move the stack and leave `area` dangling,
            // so its position must already be stored.
            if (record.child != kNoPage) SALTMARCH_CHECK(enter(record.child));
        }
        return std::move(entries_);
    }

private:
    // The unread part of one page's records, as byte offsets in the index.
    struct Area {
        std::size_t position;
        std::size_t end;
    };

    // Reads the header of a page and of its leftmost descendants, leaving the
    // deepest on top, so the leftmost subtree is walked first.
    Expected<void> enter(std::uint32_t page) {
        for (std::uint32_t at = page; at != kNoPage;) {
            // Each page may be entered once in the whole walk. A page shared by two parents is
            // refused just like a true cycle, and this is also what ends the loop.
            if (!visited_.insert(at).second) {
                return invalid("DKX index", fmt::format("cycle at page {:#x}", at));
            }
            reader_.position = at;
            SALTMARCH_CHECK(reader_.take(4));
            SALTMARCH_TRY(const std::uint32_t leftmost, reader_.read_u32());
            SALTMARCH_TRY(const std::uint16_t length, reader_.read_u16());
            // Widened before adding, so an offset near the 32-bit limit does not wrap where size_t
            // is wider. A page at 0x40 with length 100 has its records from 0x50 up to 0xB4.
            const std::size_t start = std::size_t{at} + kPageHeaderSize;
            stack_.push_back({start, start + length});
            at = leftmost;
        }
        return {};
    }

    Bytes index_;
    ByteReader reader_;
    std::vector<Area> stack_;
    std::unordered_set<std::uint32_t> visited_;
    std::vector<ArchiveEntry> entries_;
    std::size_t entry_bytes_ = 0;
};

} // namespace

EntryKind EntryKind::from_type_code(std::uint8_t code) {
    // The table ends at code 23; the bounds test sends higher codes to Other without reading past
    // it.
    const Tag tag = code < kTypeCodes.size() ? kTypeCodes[code] : Tag::Other;
    return tag == Tag::Other ? other(code) : EntryKind(tag);
}

std::string EntryKind::debug() const {
    const std::string_view name = kKindNames[static_cast<std::size_t>(tag_)];
    if (tag_ == Tag::Other) return fmt::format("{}({})", name, code_);
    return std::string(name);
}

Expected<std::vector<ArchiveEntry>> parse_index(Bytes index) {
    // The magic is checked before the root offset is trusted to mean anything.
    if (!has_magic(index, "DKBT")) return invalid("DKX index", "bad magic");
    ByteReader header(index, "DKX header", 36);
    SALTMARCH_TRY(const std::uint32_t root, header.read_u32());
    return IndexWalk(index).run(root);
}

Expected<Archive> open_archive(const fs::path& path) {
    return open_archive_owned(path);
}

Expected<Archive> open_archive_owned(fs::path path) {
    SALTMARCH_TRY(const fs::path index_path, find_sibling(path, "dkx"));
    SALTMARCH_TRY(fs::path data_path, find_sibling(path, "dkd"));
    SALTMARCH_TRY(const std::vector<std::uint8_t> index, read_file(index_path));
    // Held by a local until the archive is whole, so any failure below
    // unmaps it again.
    SALTMARCH_TRY(MappedFile data, map_file(data_path));
    if (!has_magic(data.bytes(), "DKFM")) return invalid("DKD file", "bad magic");
    SALTMARCH_TRY(std::vector<ArchiveEntry> entries, parse_index(index));

    Archive archive;
    archive.index_.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // try_emplace leaves an existing key alone, which makes the first of two equal entries
        // win. The value is a position, not a pointer, so it still holds after the list is moved
        // into the archive.
        archive.index_.try_emplace(Archive::Key{ascii_upper(entries[i].name), entries[i].kind}, i);
    }
    archive.entries_ = std::move(entries);
    archive.data_ = std::move(data);
    archive.path_ = std::move(data_path);
    return archive;
}

const ArchiveEntry* find_entry(const Archive& archive, std::string_view name, EntryKind kind) {
    // The name must be folded exactly as it was when the lookup was built. The returned pointer
    // leads into the archive's own list and must not outlive it.
    const auto found = archive.index_.find(Archive::Key{ascii_upper(name), kind});
    if (found == archive.index_.end()) return nullptr;
    return &archive.entries_[found->second];
}

Expected<std::vector<std::uint8_t>> read_entry(const Archive& archive, const ArchiveEntry& entry) {
    const Bytes data = archive.data();
    // Added in 64 bits: offset 0xFFFFFFF0 with size 0x20 would wrap to 0x10 in 32 bits and pass.
    if (std::uint64_t{entry.offset} + entry.stored_size > data.size()) {
        return invalid("archive entry", fmt::format("{} lies outside the data file", entry.name));
    }
    const Bytes stored = data.subspan(entry.offset, entry.stored_size);
    if (!entry.compressed) return std::vector<std::uint8_t>(stored.begin(), stored.end());
    SALTMARCH_TRY(LzOutput out, lz_decompress(stored, entry.unpacked_size));
    // A stream that unpacks to another length than the directory states is an error, not a short
    // result.
    if (out.bytes.size() != entry.unpacked_size) {
        return invalid("archive entry",
                       fmt::format("{}: decompressed {} bytes, expected {}", entry.name,
                                   out.bytes.size(), entry.unpacked_size));
    }
    return std::move(out.bytes);
}

Expected<std::vector<std::uint8_t>> load_entry(const Archive& archive, std::string_view name,
                                               EntryKind kind) {
    const ArchiveEntry* entry = find_entry(archive, name, kind);
    if (entry == nullptr) {
        return not_found(fmt::format("{} ({}) in {}", name, kind.debug(), archive.path().string()));
    }
    return read_entry(archive, *entry);
}

Expected<fs::path> find_sibling(const fs::path& path, std::string_view extension) {
    fs::path base = path;
    const std::string own = base.extension().string();
    // Either file of the pair may be given: from GAME.DKD the base is GAME, and the tries are
    // GAME.dkx and GAME.DKX when the index is wanted.
    if (ascii_iequals(own, ".dkx") || ascii_iequals(own, ".dkd")) base.replace_extension();

    for (const std::string& spelled : {ascii_lower(extension), ascii_upper(extension)}) {
        fs::path candidate = base;
        candidate.replace_extension(spelled);
        if (path_exists(candidate)) return candidate;
    }

    // A bare file name has no folder part, so the current folder is listed. The result is still
    // joined to the empty parent and stays a bare name.
    const fs::path folder = base.has_parent_path() ? base.parent_path() : fs::path(".");
    SALTMARCH_TRY(const std::vector<DirEntry> listing, list_dir(folder));
    const std::string wanted = fmt::format("{}.{}", base.filename().string(), extension);
    for (const DirEntry& entry : listing) {
        // Reached for mixed spellings such as Game.Dkx; here the letter case of the base name is
        // ignored as well.
        if (ascii_iequals(entry.name, wanted)) return base.parent_path() / entry.name;
    }
    fs::path missing = base;
    missing.replace_extension(extension);
    return not_found(missing.string());
}

} // namespace saltmarch
