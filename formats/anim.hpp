#pragma once
// Animations by reference: a Sequence names a run of numbered sprites by their
// common prefix; a Composite is a grid of cells, each naming one sprite, with
// one row per group of frames (a direction, say) and one column per frame.

#include "formats/bytes.hpp"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace saltmarch {

class Archive;
struct ArchiveEntry;

struct SpriteSequence {
    std::string prefix;
    std::uint16_t frame_count = 0;
};

struct CompositeCell {
    std::string sprite_name;
    std::uint32_t value_a = 0;
    std::uint32_t value_b = 0;
    std::uint32_t value_c = 0;

    // The pictures' users read the three values as signed: the part's offset
    // from the anchor and its drawing-order number.
    std::int32_t dx() const { return static_cast<std::int32_t>(value_a); }
    std::int32_t dy() const { return static_cast<std::int32_t>(value_b); }
    std::int32_t depth() const { return static_cast<std::int32_t>(value_c); }

    bool operator==(const CompositeCell&) const = default;
};

struct CompositeImage {
    std::vector<CompositeCell> cells; // row after row
    std::size_t columns = 0;          // frames per group
    std::size_t rows = 0;             // groups
    std::uint32_t extra_low = 0;
    std::uint32_t extra_high = 0;
};

Expected<SpriteSequence> read_sequence(Bytes bytes, const ArchiveEntry& entry);
// The frame sprites' names; the digit count is found from frame 0, and later
// frames are listed without looking them up.
std::vector<std::string> sequence_frames(const SpriteSequence& sequence, const Archive& archive);

Expected<CompositeImage> decode_composite(Bytes bytes, const ArchiveEntry& entry);
// The cells of group (group mod rows); empty for a composite without rows.
std::span<const CompositeCell> group_frames(const CompositeImage& composite, std::size_t group);

} // namespace saltmarch
