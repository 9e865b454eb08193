#pragma once
// The entries a mission's archive pair holds, as bytes: each writer takes what
// the entry means and lays it out the way the mission readers find it.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace saltmarch::test {

// CONDITIONS, HERO_ARR, HEAD_CUST and OBJ_ records are plain u32 tables.
std::vector<std::uint8_t> words_entry(const std::vector<std::uint32_t>& words);

// WIN_VIEW: rows of four (low, high) u16 pairs, 16 bytes a row.
using ViewRow = std::array<std::pair<std::uint16_t, std::uint16_t>, 4>;
std::vector<std::uint8_t> win_view_entry(const std::vector<ViewRow>& rows);

// DISCRIPTION: the 24-byte header, the marker bytes the text starts with, then
// the pieces (Latin-1 bytes) separated by NUL bytes.
std::vector<std::uint8_t> description_entry(const std::vector<std::string>& pieces,
                                            const std::string& marker = {});

// One 104-byte DESCRIPTOR record, with the values as stored (u32 levels, not
// yet limited to 255).
struct DescriptorSpec {
    std::uint8_t byte_0 = 0; // 0 = the side is played
    std::uint8_t byte_2 = 0;
    std::uint32_t fish = 0;
    std::uint32_t nation = 1;
    std::uint32_t player = 1;
    std::uint32_t amber = 0;
    std::uint32_t armour_level = 0;
    std::array<std::uint32_t, 3> armour_kind_levels{};
    std::uint32_t ram_level = 0;
    std::array<std::uint32_t, 3> ram_kind_levels{};
    std::uint32_t weapons_level = 0;
    std::array<std::uint32_t, 3> rate_levels{};
    std::array<std::uint32_t, 3> reach_levels{};
    std::array<std::uint32_t, 3> arms_levels{};
};
// `count` is the stored record count (default: the number of records).
std::vector<std::uint8_t> descriptors_entry(const std::vector<DescriptorSpec>& records,
                                            std::optional<std::uint32_t> count = std::nullopt);

// One LIST_OBJ item; the names are the values' offsets within the stride.
struct ListedObjectSpec {
    std::uint16_t word_28 = 0;
    std::uint16_t word_30 = 0;
    std::uint16_t word_32 = 0;
    std::uint16_t word_38 = 0;
    std::uint16_t word_40 = 0;
    std::uint16_t word_42 = 0;
    std::uint16_t word_44 = 0;
    std::uint16_t word_46 = 0;
    std::uint16_t word_48 = 0;
    std::uint8_t flag = 0;
};
inline constexpr std::uint32_t kListedObjectStride = 56;
// Items at i × stride + 28 (stride at least 51); `count` defaults to the
// number of items. The entry ends right after the last item's flag byte.
std::vector<std::uint8_t> listed_objects_entry(const std::vector<ListedObjectSpec>& items,
                                               std::uint32_t stride = kListedObjectStride,
                                               std::optional<std::uint32_t> count = std::nullopt);

} // namespace saltmarch::test
