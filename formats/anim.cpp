/*
 * Reads the two kinds of animation entry, which hold sprite names rather than pictures. Part of
 * each comes from the entry's bytes and part from its directory parameters: the frame count of a
 * sequence, the grid size of a composite. Only sequence_frames needs the archive, to learn how the
 * frame numbers are padded.
 */
#include "formats/anim.hpp"

#include "formats/archive.hpp"
#include "formats/try.hpp"

#include <fmt/format.h>

namespace saltmarch {

namespace {
// Three 32-bit values and two 16-byte fields: 3 * 4 + 2 * 16.
constexpr std::size_t kCellSize = 44;
}

Expected<SpriteSequence> read_sequence(Bytes bytes, const ArchiveEntry& entry) {
    SpriteSequence out{latin1_until_nul(bytes), entry.param_a};
    if (out.prefix.empty()) return invalid("sequence", fmt::format("{}: empty prefix", entry.name));
    return out;
}

std::vector<std::string> sequence_frames(const SpriteSequence& sequence, const Archive& archive) {
    // The first width whose frame 0 exists wins. For the prefix WALK the tries are WALK00, WALK0,
    // WALK000 and WALK0000. The width is a minimum, so with width 2 frame 100 becomes WALK100.
    for (int width : {2, 1, 3, 4}) {
        if (find_entry(archive, fmt::format("{}{:0{}}", sequence.prefix, 0, width),
                       EntryKind::Sprite) == nullptr) {
            continue;
        }
        std::vector<std::string> names;
        names.reserve(sequence.frame_count);
        for (unsigned i = 0; i < sequence.frame_count; ++i) {
            names.push_back(fmt::format("{}{:0{}}", sequence.prefix, i, width));
        }
        return names;
    }
    // Without a numbered frame 0, a sprite named exactly like the prefix is the only frame.
    if (find_entry(archive, sequence.prefix, EntryKind::Sprite) != nullptr)
        return {sequence.prefix};
    return {};
}

Expected<CompositeImage> decode_composite(Bytes bytes, const ArchiveEntry& entry) {
    const std::size_t columns = entry.param_a;
    const std::size_t rows = entry.param_b;
    // Checked before the reserve below, so the grid size cannot ask for more cells than the bytes
    // hold. Zero rows pass and give no cells.
    if (columns == 0 || bytes.size() < columns * rows * kCellSize) {
        return invalid("composite", fmt::format("{}: {} bytes for {}x{} cells", entry.name,
                                                bytes.size(), columns, rows));
    }
    CompositeImage out;
    out.columns = columns;
    out.rows = rows;
    out.cells.reserve(columns * rows);
    ByteReader r(bytes, "composite cell");
    for (std::size_t i = 0; i < columns * rows; ++i) {
        CompositeCell cell;
        SALTMARCH_TRY(cell.value_a, r.read_u32());
        SALTMARCH_TRY(cell.value_b, r.read_u32());
        SALTMARCH_TRY(cell.value_c, r.read_u32());
        SALTMARCH_TRY(const Bytes name, r.take(16));
        // The second 16-byte field is skipped, but must be consumed to reach the next cell.
        SALTMARCH_CHECK(r.take(16));
        cell.sprite_name = latin1_until_nul(name);
        out.cells.push_back(std::move(cell));
    }
    out.extra_low = entry.param_c & 0xFFFFu;
    out.extra_high = entry.param_c >> 16;
    return out;
}

std::span<const CompositeCell> group_frames(const CompositeImage& composite, std::size_t group) {
    if (composite.rows == 0) return {};
    const std::size_t row = group % composite.rows;
    // With 8 rows, group 9 wraps to row 1. The span points into the composite, which must outlive
    // it.
    return std::span(composite.cells).subspan(row * composite.columns, composite.columns);
}

} // namespace saltmarch
