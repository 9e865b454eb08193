/*
 * Turns lists of test values into the raw bytes of mission entries, each function filling a fresh
 * LeBytes buffer from front to back and returning its bytes. The functions share no state and can
 * be called in any order. Field order and fill lengths are the format: a value added or dropped
 * shifts what follows it.
 */
#include "tests/support/mission_writer.hpp"

#include "tests/support/le_bytes.hpp"

namespace saltmarch::test {

std::vector<std::uint8_t> words_entry(const std::vector<std::uint32_t>& words) {
    return LeBytes{}.words(words).bytes;
}

std::vector<std::uint8_t> win_view_entry(const std::vector<ViewRow>& rows) {
    LeBytes out;
    for (const ViewRow& row : rows) {
        for (const auto& [low, high] : row)
            out.u16(low).u16(high);
    }
    return out.bytes;
}

std::vector<std::uint8_t> description_entry(const std::vector<std::string>& pieces,
                                            const std::string& marker) {
    LeBytes out;
    out.fill(24).text(marker);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        // The NUL goes before each piece but the first, so the text doesn't end in one: "a" and
        // "b" give a, 0, b.
        if (i > 0) out.u8(0);
        out.text(pieces[i]);
    }
    return out.bytes;
}

std::vector<std::uint8_t> descriptors_entry(const std::vector<DescriptorSpec>& records,
                                            std::optional<std::uint32_t> count) {
    LeBytes out;
    // A given count is stored as it is, even when it disagrees with the records that follow.
    out.fill(16).u32(count.value_or(static_cast<std::uint32_t>(records.size())));
    // 4 + 16 + 16 + 16 + 20 + 24 + 8 = 104 bytes a record, fills included.
    for (const DescriptorSpec& d : records) {
        out.u8(d.byte_0).fill(1).u8(d.byte_2).fill(1);
        out.u32(d.fish).u32(d.nation).u32(d.player).u32(d.amber);
        out.u32(d.armour_level).words(d.armour_kind_levels);
        out.u32(d.ram_level).words(d.ram_kind_levels);
        out.u32(d.weapons_level).fill(4).words(d.rate_levels);
        out.words(d.reach_levels).words(d.arms_levels).fill(8);
    }
    return out.bytes;
}

std::vector<std::uint8_t> listed_objects_entry(const std::vector<ListedObjectSpec>& items,
                                               std::uint32_t stride,
                                               std::optional<std::uint32_t> count) {
    LeBytes out;
    out.fill(8).u32(stride).u32(count.value_or(static_cast<std::uint32_t>(items.size())));
    for (std::size_t i = 0; i < items.size(); ++i) {
        const ListedObjectSpec& o = items[i];
        // A short stride makes items overlap; a later item overwrites the
        // tail of the one before.
        const std::size_t base = i * stride;
        LeBytes item;
        item.u16(o.word_28).u16(o.word_30).u16(o.word_32).fill(4);
        item.u16(o.word_38).u16(o.word_40).u16(o.word_42).u16(o.word_44);
        item.u16(o.word_46).u16(o.word_48).u8(o.flag);
        // With stride 56, item 0 takes bytes 28 to 50 and item 1 starts at 84, so 33 bytes pad the
        // gap.
        out.size_to(base + 28);
        out.append(item.bytes);
    }
    return out.bytes;
}

} // namespace saltmarch::test
