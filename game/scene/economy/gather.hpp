#pragma once
// One ship set to gather at an amber bank, a fish zone or a leviathan
// ground, and the pick of a deposit inside an area of cells.

#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"
#include "game/scene/object.hpp"
#include "game/scene/refusal.hpp"
#include "game/scene/resource.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace saltmarch {

struct Scene;

// The resource of a deposit object's kind; none for other objects.
inline std::optional<Resource> deposit_resource(const Object& object) {
    switch (kind_index(object)) {
    case 7:
        return Resource::Amber;
    case 8:
        return Resource::Fish;
    case 9:
        return Resource::Leviathan;
    default:
        return std::nullopt;
    }
}
// An amber bank's record cell, or the cell of the position.
Cell deposit_cell(const Object& object);
// The first deposit object (in object order) standing on the cell.
std::optional<std::size_t> deposit_at(const Scene& scene, Cell cell);
// The cells of [x0, x1) x [y0, y1) that hold a deposit, in row order, each
// with its first deposit in list order, as deposit_at asked of each cell
// would answer: a window's cells are many, its deposits few. The list lies
// in room kept on the thread from one call to the next, and holds until the
// next call.
std::span<const std::pair<Cell, std::size_t>> deposits_in_window(const Scene& scene,
                                                                 std::int64_t x0, std::int64_t y0,
                                                                 std::int64_t x1, std::int64_t y1);

// deposit_at asked again and again within one step of a list that may lose
// objects but gains, moves and changes none: the deposits are listed by cell
// once, and again whenever the list's length or storage is not the one they
// were listed over.
class DepositLookup {
public:
    std::optional<std::size_t> at(const Scene& scene, Cell cell);
    // Drops the listing and keeps its storage, for a lookup kept from one
    // step to the next: the objects may have moved in between.
    void forget() { listed_ = false; }

private:
    void list(const Scene& scene);
    std::size_t home_slot(Cell cell) const;

    // Each cell's first deposit in object order, held in the slot its cell
    // hashes to or in the first open one after it.
    static constexpr std::size_t open = static_cast<std::size_t>(-1);
    struct Slot {
        Cell cell{};
        std::size_t place = open;
    };
    std::vector<Slot> slots_;
    std::uint32_t slot_bits_ = 0;
    // For the listing: the deposits in object order.
    std::vector<std::pair<Cell, std::size_t>> found_;
    const Object* data_ = nullptr;
    std::size_t size_ = 0;
    bool listed_ = false;
};

// Mode 2 draws among the first 24 found (n from the ship's generator when
// negative); any other mode takes the one nearest the centre. x1 and y1 are
// excluded.
std::optional<std::size_t> pick_gather_cell(Scene& scene, std::size_t ship, std::int32_t x0,
                                            std::int32_t y0, std::int32_t x1, std::int32_t y1,
                                            Resource resource, std::int32_t mode, std::int32_t n);

Point deposit_approach_point(const Scene& scene, std::size_t ship, std::size_t deposit);
Refusal order_gather(Scene& scene, ObjectId ship, ObjectId deposit, ObjectId port);

} // namespace saltmarch
