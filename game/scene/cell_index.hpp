#pragma once
// Cells to small numbers, for the maps of who stands where that the tick
// builds afresh every step: a flat table probed in place, so filling it costs
// no allocation per cell and a lookup no walk of a tree. It is only looked
// up, never walked, so the placing of its cells cannot reach game state.

#include "game/scene/geometry.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace saltmarch {

class CellIndex {
public:
    // The value kept for the cell, or none.
    const std::uint32_t* find(Cell cell) const;
    std::uint32_t* find(Cell cell);
    // The value kept for the cell; when the cell is new it is kept with
    // `value` and `added` says so.
    struct Place {
        std::uint32_t& value;
        bool added;
    };
    Place emplace(Cell cell, std::uint32_t value);
    std::size_t size() const { return size_; }
    // Room for n cells without growing.
    void reserve(std::size_t n);

private:
    struct Slot {
        Cell cell{};
        std::uint32_t value = 0;
        bool used = false;
    };
    std::size_t home(Cell cell) const;
    void grow(std::size_t capacity);

    std::vector<Slot> slots_;
    std::size_t size_ = 0;
};

} // namespace saltmarch
