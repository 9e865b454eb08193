#pragma once
// How far each arms category reaches: one byte table, read at fixed places,
// with the scan sizes by group, the template sizes by category and the
// square templates themselves (a non-zero byte is a cell in reach, the
// centre byte 2). The templates are made once from their shapes; the places
// between them stay 0.

#include <array>
#include <cstddef>
#include <cstdint>

namespace saltmarch {

inline constexpr std::size_t reach_table_size = 2539;
using ReachTable = std::array<std::uint8_t, reach_table_size>;

const ReachTable& reach_table();

// Place of the scan size of (level, group) and of the template size of
// (level, category).
constexpr std::size_t scan_size_place(std::uint32_t level, std::uint32_t group) {
    return std::size_t{level} * 4 + group;
}
constexpr std::size_t template_size_place(std::uint32_t level, std::uint32_t category) {
    return 60 + std::size_t{level} * 12 + category;
}

// The template a category reads: its first place, its side, the category
// whose template size gives its centre, and whether it always reads level 2.
struct ReachTemplate {
    std::uint16_t base = 0;
    std::uint8_t dimension = 0;
    std::uint8_t size_entry = 0;
    bool top_level = false;
};

// None above category 10.
const ReachTemplate* category_template(std::uint32_t category);

// Whether the offset is in reach of the category at the level. The absolute
// form reads row c − |dx|, column c − |dy| of the grid (c being half the
// template size of the size entry), so a category whose size entry is smaller
// than its grid (the swordsmen) reaches one cell less far, shifted; the signed
// form reads row dx + c, column dy + c and is out of reach off the grid.
bool in_reach_absolute(std::uint32_t category, std::uint32_t level, std::int32_t dx,
                       std::int32_t dy);
bool in_reach_signed(std::uint32_t category, std::uint32_t level, std::int32_t dx, std::int32_t dy);

} // namespace saltmarch
