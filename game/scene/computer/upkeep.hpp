#pragma once
// The bookkeeping of a computer player's flotillas and bases: making
// flotillas, moving ships between them, their mail, the ships each role
// wishes for, the flotilla nearest a cell and the box around a base.

#include "game/scene/cell_rect.hpp"
#include "game/scene/computer/computers.hpp"
#include "game/scene/object_list.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace saltmarch {

struct Object;
struct Scene;

// A continuation that ends nothing.
inline constexpr std::int32_t keep_task = 2147483647;

// The notices a flotilla's task reads of its ships.
inline constexpr std::uint32_t notice_joined = 300;
inline constexpr std::uint32_t notice_taken = 311;

std::size_t new_flotilla(Computer& computer, std::uint8_t role, std::uint64_t base);
// 0 starts the task over, 1 reports it done by mail, 2147483647 keeps it;
// any other value becomes the task.
void end_flotilla_task(Computer& computer, std::size_t flotilla, std::int32_t continuation);
void add_flotilla_ship(Computer& computer, std::size_t flotilla, ObjectId ship);
void remove_flotilla_ship(Computer& computer, std::size_t flotilla, ObjectId ship);
// A ship launched from the yard goes to the flotilla of the first computer
// player that ordered that class there, and to the ships it knows.
void hand_to_computers(Scene& scene, ObjectId ship, ObjectId yard, std::uint8_t ship_class);
// Drops the ships that are gone or no longer the computer's. The lists it
// leaves are kept in the scene's memos, with the object list's roster.
void prune_flotilla_ships(const Scene& scene, Computer& computer);

void post_mail(Computer& computer, std::size_t flotilla, const Mail& mail);
// The newest mail (the first of equals), taken off the list.
std::optional<Mail> take_mail(Computer& computer, std::size_t flotilla);

// One way to fill a wish: the n-th ship of the class.
struct ShipWish {
    std::uint32_t n = 0;
    std::uint32_t flag = 0;
    std::uint8_t ship_class = 0;
    std::int32_t prio = 0;
    bool operator==(const ShipWish&) const = default;
};
// A wish filled by any one of its alternatives.
using WishSlot = std::vector<ShipWish>;

// How a wish ranks: a flagged wish 2500 lower.
std::int32_t wish_key(const ShipWish& wish);
const std::vector<WishSlot>& ships_wanted(const Computer& computer, std::uint8_t role);

// The same wishes in one array, slot after slot: slot k is
// wishes[starts[k], starts[k + 1]). For the walks that read every wish of a
// role on each turn.
struct WishSlots {
    std::span<const ShipWish> wishes;
    std::span<const std::uint32_t> starts; // one more than the slots

    std::size_t size() const { return starts.empty() ? 0 : starts.size() - 1; }
    std::span<const ShipWish> slot(std::size_t k) const {
        return wishes.subspan(starts[k], starts[k + 1] - starts[k]);
    }
};
WishSlots wish_slots(const Computer& computer, std::uint8_t role);

std::optional<std::size_t> pick_flotilla_near(const Scene& scene, Computer& computer,
                                              bool only_base, std::uint64_t base,
                                              std::optional<Cell> cell);
std::vector<Cell> ship_cells(const Scene& scene, std::span<const ObjectId> ids);
// The integer mean of the cells; none for no cells.
std::optional<Cell> mean_cell(std::span<const Cell> cells);
void refresh_base_rect(const Scene& scene, Computer& computer, std::size_t base);

struct BuildingTarget {
    std::uint32_t weight = 0;
    CellRect rect{};
    bool operator==(const BuildingTarget&) const = default;
};
std::vector<BuildingTarget> building_targets(const Scene& scene, std::uint32_t side_key,
                                             std::size_t limit);
void release_helper(std::vector<std::pair<std::uint64_t, std::uint64_t>>& helps,
                    std::uint64_t flotilla);
std::vector<std::int64_t> category_means(const std::array<std::vector<std::int64_t>, 9>& lists);

} // namespace saltmarch
