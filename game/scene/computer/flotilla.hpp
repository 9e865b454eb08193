#pragma once
// A computer player's fleet and the messages queued for it.

#include "game/scene/cell_rect.hpp"
#include "game/scene/computer/dock_block.hpp"
#include "game/scene/computer/flotilla_notice.hpp"
#include "game/scene/computer/move_order.hpp"
#include "game/scene/computer/treasure_block.hpp"
#include "game/scene/found_block.hpp"
#include "game/scene/guard_block.hpp"
#include "game/scene/ids.hpp"
#include "game/scene/job.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace saltmarch {

struct Mail {
    std::uint32_t kind = 0; // 2 for a blank message
    std::uint32_t at = 0;
    std::uint8_t task = 0;
    std::array<std::int32_t, 12> p{};
    bool operator==(const Mail&) const = default;
};

struct Flotilla {
    // The fleet tick asks every flotilla, every step, whether its task has
    // anything to do: its role, its task mode and its joined notices answer
    // for most, and they lie in its first 64 bytes with its ships.
    std::uint8_t role = 0;
    std::uint32_t block = 0; // the task mode now driving it
    std::uint64_t base = 0;
    std::vector<ObjectId> ships;
    std::vector<FlotillaNotice> joined;
    std::uint32_t period = 0;
    std::uint32_t last = 0;
    bool started = false;
    std::uint8_t task = 0;
    std::array<std::int32_t, 12> p{};
    std::uint32_t state = 0;
    // A ring of task states; `sp` indexes the newest.
    std::array<std::uint32_t, 10> stack{};
    std::uint64_t sp = 0;
    bool step = false;
    std::uint32_t len = 0;
    std::uint32_t since = 0;
    bool wants = false;
    bool worn = false;
    std::uint32_t worn_at = 0;
    std::int32_t count = 0;
    CellRect area{};
    CellRect zone{};
    CellRect home{};
    std::vector<Mail> mail; // oldest first
    FleetOrder order;
    std::array<std::uint32_t, 4> clocks{};
    std::optional<std::array<std::uint32_t, 3>> behaviour;
    std::optional<MoveOrder> move_order;
    std::uint32_t elapsed = 0;
    ObjectId target = no_object;
    bool no_notices = false;
    std::optional<DockBlock> dock_block;
    std::optional<GuardBlock> guard;
    std::optional<TreasureBlock> treasure;
    std::optional<FoundBlock> founding;
    bool operator==(const Flotilla&) const = default;
};

} // namespace saltmarch
