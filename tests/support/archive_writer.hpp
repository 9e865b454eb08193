#pragma once
// Test-side writer of archive pairs: a DKX index laid out as a real multi-page
// B-tree and the DKD data file beside it, plus hand-placed pages for indexes no
// sound tree would have.
//
//   test::write_archive(dir / "maplib", {{.name = "PALETTE", .type_code = 1, .bytes = rgb}});

#include "formats/bytes.hpp"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace saltmarch::test {

inline constexpr std::uint32_t kNoPage = 0xFFFFFFFF;

struct EntryData {
    std::string name{}; // stored byte for byte, so Latin-1
    std::uint8_t type_code = 0;
    std::vector<std::uint8_t> bytes{}; // unpacked
    bool compressed = false;           // stored as an LZ stream of `bytes`
    std::uint16_t param_a = 0, param_b = 0;
    std::uint32_t param_c = 0, param_d = 0;
};

// One index entry exactly as the file stores it.
struct IndexRecord {
    std::uint32_t child = kNoPage;
    std::uint32_t offset = 0;
    std::uint8_t type_code = 0;
    std::uint32_t stored_size = 0;
    std::uint8_t compressed = 0;
    std::uint32_t unpacked_size = 0;
    std::uint16_t param_a = 0, param_b = 0;
    std::uint32_t param_c = 0, param_d = 0;
    std::string name{};
};

// Where child pages go in the file relative to their parent.
enum class PagePlacement : std::uint8_t {
    ParentFirst,   // root at offset 40, each subtree after its parent
    ChildrenFirst, // every subtree before its parent, the root last
};

struct ArchiveLayout {
    // Bytes per page, header included. A page holds as many entries as fit,
    // and at least one, so an entry larger than a page gets a larger page.
    std::size_t page_size = 512;
    PagePlacement placement = PagePlacement::ParentFirst;
    // Sees every record in walk order once its data is placed, before the
    // pages are laid out: the way to craft wrong sizes or offsets.
    std::function<void(IndexRecord&)> tamper{};
};

struct ArchiveFiles {
    std::vector<std::uint8_t> index{}; // the .dkx file
    std::vector<std::uint8_t> data{};  // the .dkd file
};

// The pair for `entries`; the index walk lists them in the given order.
ArchiveFiles build_archive(const std::vector<EntryData>& entries, const ArchiveLayout& layout = {});
// Writes <base>.dkx and <base>.dkd; a link there is replaced by the file.
void write_archive(const std::filesystem::path& base, const std::vector<EntryData>& entries,
                   const ArchiveLayout& layout = {});
void write_archive_files(const std::filesystem::path& base, const ArchiveFiles& files);

// A page placed by hand at a chosen offset.
struct RawPage {
    std::uint32_t at = 40;
    std::uint32_t leftmost = kNoPage;
    std::vector<IndexRecord> entries{};
    // The stored length of the entry area; by default the entries' own.
    std::optional<std::uint16_t> area_length{};
};
// A DKX file whose header names `root`, as long as its farthest page; later
// pages overwrite earlier ones where they overlap.
std::vector<std::uint8_t> raw_index(std::uint32_t root, const std::vector<RawPage>& pages);
// A DKD file: the magic, then `payload`.
std::vector<std::uint8_t> raw_data(Bytes payload);

// The bytes a record takes in a page: 32 and its name.
std::size_t record_size(const IndexRecord& record);

} // namespace saltmarch::test
