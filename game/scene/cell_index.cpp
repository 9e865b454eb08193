/*
 * Keeps cells in an open-addressed hash table: a cell starts at its hashed slot and steps forward,
 * wrapping, until it meets itself or an unused slot. Lookup, insertion and regrowth share that
 * walk, which depends on a power-of-two capacity and on a free slot remaining.
 */
#include "game/scene/cell_index.hpp"

#include <algorithm>
#include <bit>
#include <utility>

namespace saltmarch {

std::size_t CellIndex::home(Cell cell) const {
    std::uint32_t h = static_cast<std::uint32_t>(cell.x) * 0x9E3779B1U ^
                      static_cast<std::uint32_t>(cell.y) * 0x85EBCA77U;
    h ^= h >> 15;
    return static_cast<std::size_t>(h) & (slots_.size() - 1);
}

const std::uint32_t* CellIndex::find(Cell cell) const {
    if (slots_.empty()) return nullptr;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = home(cell);; i = (i + 1) & mask) {
        const Slot& s = slots_[i];
        // An unused slot ends the search, which holds because no method here empties a single
        // slot.
        if (!s.used) return nullptr;
        if (s.cell == cell) return &s.value;
    }
}

std::uint32_t* CellIndex::find(Cell cell) {
    return const_cast<std::uint32_t*>(std::as_const(*this).find(cell));
}

void CellIndex::reserve(std::size_t n) {
    // At most half full, so that probes stay short and always end.
    if (2 * n > slots_.size()) grow(std::bit_ceil(std::max<std::size_t>(2 * n, 16)));
}

void CellIndex::grow(std::size_t capacity) {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(capacity, Slot{});
    const std::size_t mask = capacity - 1;
    for (const Slot& s : old) {
        if (!s.used) continue;
        std::size_t i = home(s.cell);
        while (slots_[i].used)
            i = (i + 1) & mask;
        slots_[i] = s;
    }
}

CellIndex::Place CellIndex::emplace(Cell cell, std::uint32_t value) {
    // Growing comes first because it moves the slots, so a reference from an earlier call may
    // dangle. With 8 cells in 16 slots, the next call needs 18 and gets 32.
    reserve(size_ + 1);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = home(cell);; i = (i + 1) & mask) {
        Slot& s = slots_[i];
        if (s.used && s.cell == cell) return {s.value, false};
        if (!s.used) {
            s = Slot{cell, value, true};
            ++size_;
            return {s.value, true};
        }
    }
}

} // namespace saltmarch
