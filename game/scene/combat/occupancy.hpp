#pragma once
// What stands on each map cell at one moment: what flies over it, what floats
// or stands on it, which sea creature lurks there and which leviathan holds
// it. Built fresh for each use from a scene that it only reads.

#include "game/scene/buildings.hpp"
#include "game/scene/cell_index.hpp"
#include "game/scene/ids.hpp"
#include "game/scene/scene.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace saltmarch {

enum class OccupantKind : std::uint8_t { Object = 0, Jam = 1, Blocked = 2 };

struct Occupant {
    OccupantKind kind = OccupantKind::Object;
    // The jam's id for a jam.
    ObjectId aux = no_object;
    // The object's index, or a jam's first member's; none when blocked.
    std::optional<std::size_t> index{};
    bool operator==(const Occupant&) const = default;
};

enum class Layer : std::uint8_t { Air, Surface, Creature, Leviathan };

// Four slots, in lookup order: air, surface, creature, leviathan. Packed,
// because a map fills hundreds a step and a firing turn reads them by the
// dozen: a slot is its kind in the top two bits over the object's index plus
// one (zero: no index), with a jam's id beside it; a slot of all zeros is
// empty, which no occupant put in encodes to (an object always has its
// index). No object list reaches the 2^30 objects the index bits hold.
class CellSlots {
public:
    // The layer's occupant, if any.
    std::optional<Occupant> operator[](std::size_t layer) const {
        const Slot& slot = slots_[layer];
        if (slot.code == 0) return std::nullopt;
        return occupant(slot);
    }
    bool taken(std::size_t layer) const { return slots_[layer].code != 0; }
    // The layer's occupant, which must be there.
    Occupant occupant(std::size_t layer) const { return occupant(slots_[layer]); }
    // The same written into a record's kind, aux and index fields, one at a
    // time: an Occupant built on the stack and copied over stalls on reading
    // back its index, written in two parts a moment before.
    template <typename Record>
    void occupant_into(std::size_t layer, Record& into) const {
        decode(slots_[layer], into);
    }
    // The same for an object at its index, the occupant of nearly every
    // slot a map fills.
    void set_object(std::size_t layer, std::size_t index) {
        static_assert(static_cast<std::uint32_t>(OccupantKind::Object) == 0);
        slots_[layer] = {static_cast<std::uint32_t>(index + 1) & index_bits, no_object};
    }
    void set(std::size_t layer, const Occupant& who) {
        const std::uint32_t index =
            who.index ? static_cast<std::uint32_t>(*who.index + 1) & index_bits : 0;
        slots_[layer] = {static_cast<std::uint32_t>(who.kind) << 30 | index, who.aux};
    }
    bool operator==(const CellSlots&) const = default;

private:
    static constexpr std::uint32_t index_bits = (std::uint32_t{1} << 30) - 1;
    struct Slot {
        std::uint32_t code = 0;
        ObjectId aux = no_object;
        bool operator==(const Slot&) const = default;
    };
    template <typename Record>
    static void decode(const Slot& slot, Record& into) {
        into.kind = static_cast<OccupantKind>(slot.code >> 30);
        into.aux = slot.aux;
        if ((slot.code & index_bits) != 0)
            into.index = std::size_t{slot.code & index_bits} - 1;
        else
            into.index.reset();
    }
    static Occupant occupant(const Slot& slot) {
        Occupant who{};
        decode(slot, who);
        return who;
    }
    std::array<Slot, 4> slots_{};
};

// An occupant's side as one bit of a 64-bit set: the side's key byte
// (nation × 4 + player, as the side tests compare it) below 62, the neutral
// side bit 62, every other key byte bit 63; no bit without an owner, whom
// nobody may shoot at.
inline std::uint64_t occupant_side_bit(const std::optional<Side>& owner) {
    if (!owner) return 0;
    if (*owner == neutral_side) return std::uint64_t{1} << 62;
    const auto key = static_cast<std::uint8_t>(owner->nation * 4U + owner->player);
    return std::uint64_t{1} << (key < 62 ? key : 63);
}

// Built fresh for each use, so nothing in it outlives the scene it read.
// Only its storage does: a map given up leaves its grids and its list to
// the next map made on the thread, which clears them, as the firing turns
// and the flyers make one or more every step.
class OccupancyMap {
public:
    OccupancyMap() = default;
    OccupancyMap(const OccupancyMap&) = default;
    OccupancyMap(OccupancyMap&&) noexcept = default;
    OccupancyMap& operator=(const OccupancyMap&) = default;
    OccupancyMap& operator=(OccupancyMap&&) noexcept = default;
    ~OccupancyMap();
    // A map whose cells on a width × height map are marked in a bit grid as
    // well: the firing turns scan windows of mostly empty sea cell by cell.
    OccupancyMap(std::uint32_t width, std::uint32_t height);

    // The cell's slots, or none when nothing occupies it.
    const CellSlots* find(Cell cell) const;
    // visit(x, slots) for each occupied cell of the row from column x0 on,
    // before x1, in order. A window scan's rows read the bit grid a word at
    // a time and a marked cell's slots without asking for them again.
    template <typename Visit>
    void each_in_row(std::int32_t row, std::int64_t x0, std::int64_t x1, Visit visit) const;
    // The cell's slots, made empty on first use, noting that an occupant of
    // the side bit `side` (occupant_side_bit; none for 0) is put on the cell:
    // a map's side marks hold only through this.
    CellSlots& slots(Cell cell, std::uint64_t side);
    // Every occupied cell with its slots, in the order they were first used.
    const std::vector<std::pair<Cell, CellSlots>>& entries() const { return entries_; }
    // Room for n cells.
    void reserve(std::size_t n);
    // Every side bit marked on a cell of the columns x0 to x1 and rows y0 to
    // y1 (ends excluded), and maybe more: the marks are kept by blocks of
    // 4 × 4 cells, so that a firing turn learns from a few words that its
    // window holds nobody it may shoot at, where a scan reads every cell.
    std::uint64_t sides_in(std::int64_t x0, std::int64_t x1, std::int64_t y0,
                           std::int64_t y1) const;

private:
    std::optional<std::size_t> bit(Cell cell) const;
    CellSlots& slots_off_grid(Cell cell);

    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
    std::vector<std::uint64_t> marks_;
    // A grid cell's place in entries_, read only where its mark is set: left
    // unwritten elsewhere, so a fresh map clears no more than its marks.
    std::vector<std::uint32_t> places_;
    // The place in entries_ of a cell off the grid.
    CellIndex index_;
    std::vector<std::pair<Cell, CellSlots>> entries_;
    // The side bits put on each block of the grid, a row of blocks after
    // another, and on any cell off it.
    static constexpr std::int32_t block_shift = 2;
    std::uint32_t blocks_wide_ = 0;
    std::vector<std::uint64_t> block_sides_;
    std::uint64_t off_grid_sides_ = 0;
};

// Inline: a firing turn asks these of every row and occupied cell of its
// window, thousands of times a step.
inline std::optional<std::size_t> OccupancyMap::bit(Cell cell) const {
    // A negative coordinate, taken as unsigned, lies past any side a grid
    // has (see the constructor).
    if (static_cast<std::uint32_t>(cell.x) >= width_ ||
        static_cast<std::uint32_t>(cell.y) >= height_)
        return std::nullopt;
    return static_cast<std::size_t>(cell.x) +
           static_cast<std::size_t>(cell.y) * static_cast<std::size_t>(width_);
}

inline const CellSlots* OccupancyMap::find(Cell cell) const {
    if (const auto at = bit(cell)) {
        if ((marks_[*at / 64] >> (*at % 64) & 1U) == 0) return nullptr;
        return &entries_[places_[*at]].second;
    }
    const std::uint32_t* at = index_.find(cell);
    return at == nullptr ? nullptr : &entries_[*at].second;
}

// Inline: the map's walk asks this of every object's cell.
inline CellSlots& OccupancyMap::slots(Cell cell, std::uint64_t side) {
    const auto at = bit(cell);
    if (!at) {
        off_grid_sides_ |= side;
        return slots_off_grid(cell);
    }
    block_sides_[static_cast<std::size_t>(cell.y >> block_shift) * blocks_wide_ +
                 static_cast<std::size_t>(cell.x >> block_shift)] |= side;
    std::uint64_t& word = marks_[*at / 64];
    const std::uint64_t mark = std::uint64_t{1} << (*at % 64);
    if ((word & mark) != 0) return entries_[places_[*at]].second;
    word |= mark;
    places_[*at] = static_cast<std::uint32_t>(entries_.size());
    return entries_.emplace_back(cell, CellSlots{}).second;
}

template <typename Visit>
void OccupancyMap::each_in_row(std::int32_t row, std::int64_t x0, std::int64_t x1,
                               Visit visit) const {
    std::int64_t x = x0;
    if (row >= 0 && static_cast<std::uint32_t>(row) < height_ && x0 >= 0 && x0 < width_) {
        const std::int64_t stop = std::min<std::int64_t>(x1, width_);
        const std::size_t base = static_cast<std::size_t>(row) * static_cast<std::size_t>(width_);
        const std::size_t last = base + static_cast<std::size_t>(std::max(stop, x0));
        for (std::size_t i = base + static_cast<std::size_t>(x0); i < last; i = (i / 64 + 1) * 64) {
            std::uint64_t word = marks_[i / 64] >> (i % 64);
            if (last - i < 64) word &= (std::uint64_t{1} << (last - i)) - 1;
            for (; word != 0; word &= word - 1) {
                const std::size_t hit = i + static_cast<std::size_t>(std::countr_zero(word));
                visit(static_cast<std::int64_t>(hit - base), entries_[places_[hit]].second);
            }
        }
        x = std::max(stop, x0);
    }
    // Cells off the grid, each asked of the index.
    for (; x < x1; ++x)
        if (const CellSlots* slots = find({static_cast<std::int32_t>(x), row})) visit(x, *slots);
}

OccupancyMap occupied_cells(const Scene& scene);

// occupied_cells' walk in parts, for a caller whose own walk of the objects
// can take the map's in passing: note every object in list order, then
// finish once, before the scene changes anything the map reads.
class OccupancyWalk {
public:
    explicit OccupancyWalk(const Scene& scene);
    OccupancyWalk(const OccupancyWalk&) = delete;
    OccupancyWalk& operator=(const OccupancyWalk&) = delete;
    ~OccupancyWalk();
    void note(std::size_t index, const Object& object);
    OccupancyMap finish(const Scene& scene) &&;

private:
    // Each put marks the occupant's side on the cell, whether it takes the
    // slot or not: the side marks hold at least every side a cell's slots
    // name.
    static void put(OccupancyMap& map, Cell cell, Layer layer, const Occupant& who,
                    std::uint64_t side) {
        map.slots(cell, side).set(static_cast<std::size_t>(layer), who);
    }
    static void put_if_empty(OccupancyMap& map, Cell cell, Layer layer, const Occupant& who,
                             std::uint64_t side) {
        CellSlots& slots = map.slots(cell, side);
        if (!slots.taken(static_cast<std::size_t>(layer)))
            slots.set(static_cast<std::size_t>(layer), who);
    }
    // An object's puts, at its index.
    static void put(OccupancyMap& map, Cell cell, Layer layer, std::size_t index,
                    std::uint64_t side) {
        map.slots(cell, side).set_object(static_cast<std::size_t>(layer), index);
    }
    static void put_if_empty(OccupancyMap& map, Cell cell, Layer layer, std::size_t index,
                             std::uint64_t side) {
        CellSlots& slots = map.slots(cell, side);
        if (!slots.taken(static_cast<std::size_t>(layer)))
            slots.set_object(static_cast<std::size_t>(layer), index);
    }

    // The list's storage to the thread's spare, unless the spare is larger.
    void give_back_entering();

    OccupancyMap map_;
    // The ships entering a cell: their claims go in once every object holds
    // its own. The storage is the last walk's on the thread, emptied first.
    std::vector<std::size_t> entering_;
};

// Inline: the walks that take the map's in passing note every object, and a
// call apiece spent a quarter of the note's work on saving registers.
[[gnu::always_inline]] inline void OccupancyWalk::note(std::size_t i, const Object& o) {
    const std::uint64_t side = occupant_side_bit(o.owner);
    if (o.ship &&
        (o.ship->move_state == MoveState::Stopping || o.ship->move_state == MoveState::Entering) &&
        o.ship->between)
        entering_.push_back(i);
    if (std::holds_alternative<ObjectKind::Ship>(o.kind.value)) {
        // The task first: its line is read for the firing turns' zone test
        // in the same walk, where the landing's is a line of its own.
        const bool repairing_ashore = o.ship && o.ship->task &&
                                      std::holds_alternative<Task::Repair>(o.ship->task->value) &&
                                      o.ship->landing;
        if (!repairing_ashore) put(map_, position_cell(o), Layer::Surface, i, side);
    } else if (const auto* monster = std::get_if<ObjectKind::Monster>(&o.kind.value)) {
        // monster_type's answer, read in place: every object asks it.
        const std::uint32_t type = monster->type;
        if (type == 506 || type == 507 || type == 509)
            put(map_, position_cell(o), Layer::Creature, i, side);
        else if (type == 504 || type == 505)
            put(map_, position_cell(o), Layer::Air, i, side);
    } else if (is_building_like(o)) {
        const std::int32_t span = is_settlement_object(o) ? 2 : 1;
        for (std::int32_t dy = 0; dy < span; ++dy)
            for (std::int32_t dx = 0; dx < span; ++dx)
                put_if_empty(map_, {o.cell.x + dx, o.cell.y + dy}, Layer::Surface, i, side);
    }
}

} // namespace saltmarch
