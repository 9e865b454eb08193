/*
 * Builds test archives as two byte buffers: a data file with the stored entries back to back, and
 * an index file with a tree of pages whose records point into that data. build_archive makes the
 * records, splits them into pages, gives each page its offset and writes them last, because a page
 * can name its children only once their offsets are known. Entries keep the caller's order;
 * nothing is sorted. raw_index and raw_data skip the tree and lay out what they are given, for
 * indexes that build_archive would not produce.
 */
#include "tests/support/archive_writer.hpp"

#include "formats/files.hpp"
#include "tests/support/lz_writer.hpp"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <system_error>

namespace saltmarch::test {

namespace fs = std::filesystem;

namespace {

// The file header has its four letters at 0 and the root page's offset at 36.
constexpr std::size_t kHeaderSize = 40;
// A page header has the leftmost child at 4 and the length of the record area at 8.
constexpr std::size_t kPageHeaderSize = 16;
// Fields the reader must not look at get this, never zero, so a reader that
// does look at them sees nonsense.
constexpr std::uint8_t kFiller = 0xA5;

void put_u16(std::vector<std::uint8_t>& out, std::size_t at, std::uint16_t v) {
    out[at] = static_cast<std::uint8_t>(v);
    out[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

// Low byte first: 0x01020304 is stored as 04 03 02 01.
void set_u32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Never shrinks the buffer, so pages can be written in any order of their offsets.
void grow_to(std::vector<std::uint8_t>& out, std::size_t size) {
    if (out.size() < size) out.resize(size, kFiller);
}

// The fixed part is 32 bytes and the name follows without an ending zero. Its length field has 16
// bits, hence the limit. The single bytes at 8 and 13 leave the numbers behind them unaligned.
void put_record(std::vector<std::uint8_t>& out, std::size_t at, const IndexRecord& r) {
    if (r.name.size() > 0xFFFF) throw std::invalid_argument("entry name too long");
    grow_to(out, at + record_size(r));
    set_u32(out, at, r.child);
    set_u32(out, at + 4, r.offset);
    out[at + 8] = r.type_code;
    set_u32(out, at + 9, r.stored_size);
    out[at + 13] = r.compressed;
    set_u32(out, at + 14, r.unpacked_size);
    put_u16(out, at + 18, r.param_a);
    put_u16(out, at + 20, r.param_b);
    set_u32(out, at + 22, r.param_c);
    set_u32(out, at + 26, r.param_d);
    put_u16(out, at + 30, static_cast<std::uint16_t>(r.name.size()));
    std::copy(r.name.begin(), r.name.end(), out.begin() + static_cast<std::ptrdiff_t>(at + 32));
}

// Writes a page header and its records back to back; returns the end.
std::size_t put_page(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t leftmost,
                     const std::vector<IndexRecord>& records, std::optional<std::uint16_t> length) {
    std::size_t area = 0;
    for (const auto& r : records)
        area += record_size(r);
    // A length given by the caller is written as it stands, even if it disagrees with the records.
    // A computed one has to fit its 16 bits.
    if (!length && area > 0xFFFF) throw std::invalid_argument("page area too long");
    grow_to(out, at + kPageHeaderSize);
    set_u32(out, at + 4, leftmost);
    put_u16(out, at + 8, length.value_or(static_cast<std::uint16_t>(area)));
    std::size_t position = at + kPageHeaderSize;
    for (const auto& r : records) {
        put_record(out, position, r);
        position += record_size(r);
    }
    return position;
}

std::vector<std::uint8_t> header(std::uint32_t root) {
    std::vector<std::uint8_t> out(kHeaderSize, kFiller);
    out[0] = 'D', out[1] = 'K', out[2] = 'B', out[3] = 'T';
    set_u32(out, 36, root);
    return out;
}

// Used for sizes as well as offsets; the largest value let through is 0xFFFFFFFE.
std::uint32_t offset32(std::size_t at) {
    if (at > 0xFFFFFFFE) throw std::invalid_argument("offset beyond 32 bits");
    return static_cast<std::uint32_t>(at);
}

// A page of the tree being laid out: its records (indexes into the walk
// order) and, for an inner page, one child more than records; a null child
// is an empty subtree.
struct Node {
    std::vector<std::size_t> records;
    std::vector<std::unique_ptr<Node>> children;
    std::size_t bytes = 0; // the page's size in the file
    // The page's offset, set by place() and read by emit(), also when the parent names this page
    // as a child.
    std::uint32_t at = 0;
};

// Call build, place and emit in that order: place needs the page sizes that build sets, and emit
// the offsets that place sets. The records and the layout are held by reference and must outlive
// the builder.
class TreeBuilder {
public:
    TreeBuilder(const std::vector<IndexRecord>& records, const ArchiveLayout& layout)
        : records_(records), layout_(layout) {
        // Room for one record with an empty name is the least. It also keeps capacity / 32 at 1 or
        // more, so the loop over separators in build runs.
        if (layout.page_size < kPageHeaderSize + 32) throw std::invalid_argument("page too small");
    }

    // Entries [lo, hi) of the walk order as one subtree.
    std::unique_ptr<Node> build(std::size_t lo, std::size_t hi) {
        if (lo == hi) return nullptr;
        auto node = std::make_unique<Node>();
        const std::size_t capacity = layout_.page_size - kPageHeaderSize;
        const std::size_t count = hi - lo;
        // A single record longer than a page still becomes a leaf; finish() then makes that page
        // larger.
        if (bytes_of(lo, hi) <= capacity || count == 1) {
            for (std::size_t i = lo; i < hi; ++i)
                node->records.push_back(i);
            finish(*node);
            return node;
        }
        // As many separators as fit, with the rest spread evenly over the
        // children between them.
        for (std::size_t k = std::min(count - 1, capacity / 32); k >= 1; --k) {
            const auto picks = separators(lo, hi, k);
            std::size_t used = 0;
            for (std::size_t i : picks)
                used += record_size(records_[i]);
            if (used <= capacity || k == 1) {
                std::size_t from = lo;
                for (std::size_t i : picks) {
                    // The child takes the entries before the separator, so record j stands between
                    // children j and j + 1 in walk order.
                    node->children.push_back(build(from, i));
                    node->records.push_back(i);
                    from = i + 1;
                }
                node->children.push_back(build(from, hi));
                break;
            }
        }
        finish(*node);
        return node;
    }

    // Assigns every page its offset, starting at `at`; returns the end.
    std::size_t place(Node& node, std::size_t at) {
        // For a parent and one child of 512 bytes each, starting at 40, ParentFirst puts the
        // parent at 40 and the child at 552; ChildrenFirst swaps them.
        if (layout_.placement == PagePlacement::ParentFirst) {
            node.at = offset32(at);
            at += node.bytes;
        }
        for (auto& child : node.children) {
            if (child) at = place(*child, at);
        }
        if (layout_.placement == PagePlacement::ChildrenFirst) {
            node.at = offset32(at);
            at += node.bytes;
        }
        return at;
    }

    void emit(const Node& node, std::vector<std::uint8_t>& out) const {
        std::vector<IndexRecord> page;
        for (std::size_t j = 0; j < node.records.size(); ++j) {
            // Works on a copy, because the child offset is filled in here and the builder's
            // records are const.
            IndexRecord r = records_[node.records[j]];
            r.child = child_at(node, j + 1);
            page.push_back(std::move(r));
        }
        // Grows to the full page size first, so the space behind the last record is filler.
        grow_to(out, node.at + node.bytes);
        put_page(out, node.at, child_at(node, 0), page, std::nullopt);
        for (const auto& child : node.children) {
            if (child) emit(*child, out);
        }
    }

private:
    std::size_t bytes_of(std::size_t lo, std::size_t hi) const {
        std::size_t n = 0;
        for (std::size_t i = lo; i < hi; ++i)
            n += record_size(records_[i]);
        return n;
    }

    // Spreads the entries left over evenly, with the first children taking one more. For 10
    // entries and k = 2, 8 are left for 3 children: the separators are 3 and 7, the children hold
    // 3, 3 and 2.
    std::vector<std::size_t> separators(std::size_t lo, std::size_t hi, std::size_t k) const {
        const std::size_t rest = hi - lo - k;
        std::vector<std::size_t> out;
        std::size_t at = lo;
        for (std::size_t j = 0; j < k; ++j) {
            at += rest / (k + 1) + (j < rest % (k + 1) ? 1 : 0);
            out.push_back(at);
            ++at;
        }
        return out;
    }

    void finish(Node& node) const {
        std::size_t area = 0;
        for (std::size_t i : node.records)
            area += record_size(records_[i]);
        node.bytes = std::max(layout_.page_size, kPageHeaderSize + area);
    }

    // Leaves have no children and an empty subtree is null; both are written as kNoPage.
    static std::uint32_t child_at(const Node& node, std::size_t j) {
        if (j >= node.children.size() || !node.children[j]) return kNoPage;
        return node.children[j]->at;
    }

    const std::vector<IndexRecord>& records_;
    const ArchiveLayout& layout_;
};

// Appends instead of replacing, so a base name with a dot stays whole: "a.b" becomes "a.b.dkx".
fs::path with_extension(const fs::path& base, const char* extension) {
    return fs::path(base.string() + extension);
}

// A file there may be a link into the shared synthetic world: the link is
// replaced, never written through.
void write_or_throw(const fs::path& path, Bytes bytes) {
    std::error_code ignored;
    if (fs::is_symlink(path, ignored)) fs::remove(path, ignored);
    if (!write_file(path, bytes)) throw std::runtime_error("cannot write " + path.string());
}

} // namespace

std::size_t record_size(const IndexRecord& record) {
    return 32 + record.name.size();
}

ArchiveFiles build_archive(const std::vector<EntryData>& entries, const ArchiveLayout& layout) {
    ArchiveFiles files;
    files.data = raw_data({});
    std::vector<IndexRecord> records;
    for (const auto& e : entries) {
        const std::vector<std::uint8_t> stored = e.compressed ? lz_compress(e.bytes) : e.bytes;
        IndexRecord r;
        // Taken before the bytes are appended. The data begins with its four letters, so the first
        // entry is at offset 4.
        r.offset = offset32(files.data.size());
        r.type_code = e.type_code;
        r.stored_size = offset32(stored.size());
        r.compressed = e.compressed ? 1 : 0;
        r.unpacked_size = offset32(e.bytes.size());
        r.param_a = e.param_a;
        r.param_b = e.param_b;
        r.param_c = e.param_c;
        r.param_d = e.param_d;
        r.name = e.name;
        // Runs once the record is filled and before the tree is built, so a changed name also
        // changes the page layout. The stored bytes are not affected.
        if (layout.tamper) layout.tamper(r);
        records.push_back(std::move(r));
        files.data.insert(files.data.end(), stored.begin(), stored.end());
    }

    TreeBuilder tree(records, layout);
    auto root = tree.build(0, records.size());
    if (!root) {
        // No entries: a root page with an empty area.
        files.index = raw_index(kHeaderSize, {RawPage{}});
        return files;
    }
    tree.place(*root, kHeaderSize);
    files.index = header(root->at);
    tree.emit(*root, files.index);
    return files;
}

void write_archive(const fs::path& base, const std::vector<EntryData>& entries,
                   const ArchiveLayout& layout) {
    write_archive_files(base, build_archive(entries, layout));
}

void write_archive_files(const fs::path& base, const ArchiveFiles& files) {
    write_or_throw(with_extension(base, ".dkx"), files.index);
    write_or_throw(with_extension(base, ".dkd"), files.data);
}

// Writes the pages in the given order, each at its own offset. Gaps become filler, and where two
// pages overlap the later one wins.
std::vector<std::uint8_t> raw_index(std::uint32_t root, const std::vector<RawPage>& pages) {
    std::vector<std::uint8_t> out = header(root);
    for (const auto& page : pages)
        put_page(out, page.at, page.leftmost, page.entries, page.area_length);
    return out;
}

std::vector<std::uint8_t> raw_data(Bytes payload) {
    std::vector<std::uint8_t> out(4 + payload.size());
    out[0] = 'D', out[1] = 'K', out[2] = 'F', out[3] = 'M';
    std::copy(payload.begin(), payload.end(), out.begin() + 4);
    return out;
}

} // namespace saltmarch::test
