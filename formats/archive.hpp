#pragma once
// Archive pairs: a DKX index (a B-tree of directory entries) beside a DKD data
// file holding the entries' bytes, some of them LZ streams. Every picture,
// font, sound, map and mission record of the old game lives in one.

#include "formats/bytes.hpp"
#include "formats/files.hpp"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace saltmarch {

// The kind of an archive entry, from its type code. `Other` keeps the code it
// came from, so two unknown codes are two different kinds.
//
//   find_entry(archive, "PALETTE", EntryKind::Bitmap);
//   find_entry(archive, "X", EntryKind::other(4));
class EntryKind {
public:
    enum class Tag : std::uint8_t {
        Raw,
        Bitmap,
        Sound,
        Font,
        Sprite,
        Sequence,
        Composite,
        Record,
        PaletteAnimation,
        TileSetLibrary,
        MapGrid,
        Mask,
        Text,
        Other,
    };

    static const EntryKind Raw, Bitmap, Sound, Font, Sprite, Sequence, Composite, Record,
        PaletteAnimation, TileSetLibrary, MapGrid, Mask, Text;
    // Raw, the kind of type code 0.
    constexpr EntryKind() = default;
    static constexpr EntryKind other(std::uint8_t code) { return EntryKind(Tag::Other, code); }
    // The kind a stored type code stands for.
    static EntryKind from_type_code(std::uint8_t code);

    constexpr Tag tag() const { return tag_; }
    // The raw type code of an `Other` kind; 0 for every named kind.
    constexpr std::uint8_t other_code() const { return code_; }

    // "Bitmap", or "Other(4)".
    std::string debug() const;

    constexpr bool operator==(const EntryKind&) const = default;

private:
    constexpr explicit EntryKind(Tag tag, std::uint8_t code = 0) : tag_(tag), code_(code) {}

    Tag tag_ = Tag::Raw;
    std::uint8_t code_ = 0;
};

inline constexpr EntryKind EntryKind::Raw{Tag::Raw};
inline constexpr EntryKind EntryKind::Bitmap{Tag::Bitmap};
inline constexpr EntryKind EntryKind::Sound{Tag::Sound};
inline constexpr EntryKind EntryKind::Font{Tag::Font};
inline constexpr EntryKind EntryKind::Sprite{Tag::Sprite};
inline constexpr EntryKind EntryKind::Sequence{Tag::Sequence};
inline constexpr EntryKind EntryKind::Composite{Tag::Composite};
inline constexpr EntryKind EntryKind::Record{Tag::Record};
inline constexpr EntryKind EntryKind::PaletteAnimation{Tag::PaletteAnimation};
inline constexpr EntryKind EntryKind::TileSetLibrary{Tag::TileSetLibrary};
inline constexpr EntryKind EntryKind::MapGrid{Tag::MapGrid};
inline constexpr EntryKind EntryKind::Mask{Tag::Mask};
inline constexpr EntryKind EntryKind::Text{Tag::Text};

struct ArchiveEntry {
    std::string name;         // decoded from Latin-1, case kept
    std::uint32_t offset = 0; // from the data file's first byte, magic included
    std::uint32_t stored_size = 0;
    std::uint32_t unpacked_size = 0; // checked only for compressed entries
    std::uint32_t param_c = 0;
    std::uint32_t param_d = 0;
    EntryKind kind = EntryKind::Raw;
    std::uint8_t type_code = 0;
    std::uint16_t param_a = 0;
    std::uint16_t param_b = 0;
    bool compressed = false;

    bool operator==(const ArchiveEntry&) const = default;
};

} // namespace saltmarch

template <>
struct std::hash<saltmarch::EntryKind> {
    std::size_t operator()(const saltmarch::EntryKind& kind) const noexcept {
        return (static_cast<std::size_t>(kind.tag()) << 8) | kind.other_code();
    }
};

namespace saltmarch {

// An opened pair. Immutable once opened, so it may be read from any thread; the
// data file stays mapped for the archive's lifetime.
class Archive {
public:
    // The data file (dkd), as messages name the archive.
    const std::filesystem::path& path() const { return path_; }
    // In the order of the index walk.
    const std::vector<ArchiveEntry>& entries() const { return entries_; }
    Bytes data() const { return data_.bytes(); }

private:
    struct Key {
        std::string name; // upper-cased in ASCII
        EntryKind kind;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const noexcept {
            return std::hash<std::string>{}(key.name) * 31 + std::hash<EntryKind>{}(key.kind);
        }
    };

    friend Expected<Archive> open_archive_owned(std::filesystem::path path);
    friend const ArchiveEntry* find_entry(const Archive& archive, std::string_view name,
                                          EntryKind kind);

    MappedFile data_;
    std::filesystem::path path_;
    std::vector<ArchiveEntry> entries_;
    std::unordered_map<Key, std::size_t, KeyHash> index_;
};

// Opens `<base>.dkx` and `<base>.dkd`; the path may name either file or neither
// extension, in any letter case.
Expected<Archive> open_archive(const std::filesystem::path& path);
Expected<Archive> open_archive_owned(std::filesystem::path path);

// The entries of an index file, in walk order.
Expected<std::vector<ArchiveEntry>> parse_index(Bytes index);

// Name matched ignoring ASCII letter case; of two entries with the same name
// and kind, the first in walk order. Null when there is none.
const ArchiveEntry* find_entry(const Archive& archive, std::string_view name, EntryKind kind);
// An owned copy of the entry's bytes, decompressed when stored as an LZ stream.
Expected<std::vector<std::uint8_t>> read_entry(const Archive& archive, const ArchiveEntry& entry);
// find_entry then read_entry; a missing entry is a NotFound error.
Expected<std::vector<std::uint8_t>> load_entry(const Archive& archive, std::string_view name,
                                               EntryKind kind);

// The file beside `path` with the extension `extension`, found whatever its
// letter case: the lower-case and upper-case spellings first, then a scan of
// the folder.
Expected<std::filesystem::path> find_sibling(const std::filesystem::path& path,
                                             std::string_view extension);

} // namespace saltmarch
