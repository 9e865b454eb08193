#pragma once
// The guarding task's state, shared by computer flotillas and the human
// player's guard-zone command.

#include <cstdint>
#include <optional>
#include <vector>

#include "game/scene/computer/cell_rect.hpp"
#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"

namespace saltmarch {

// A guarding or patrolling ship and the cell it holds.
struct Post {
    ObjectId ship = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint32_t tick = 0; // when the post was set
    bool operator==(const Post&) const = default;
};

// A ship sent against a target; `target` 0 once the target is dropped.
struct Engaged {
    ObjectId ship = 0;
    ObjectId target = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const Engaged&) const = default;
};

struct GuardBlock {
    std::uint32_t made = 0;
    CellRect rect{};
    // When present, a zone cell is a spot only where its entry is not -1.
    std::optional<std::vector<std::int16_t>> mask;
    std::uint32_t flags = 0;
    std::uint16_t mode = 0; // 3 for a computer flotilla, 2 for the human command
    // 0 (x, y), 1 (x+w-1, y), 2 (x+w-1, y+h-1), 3 (x, y+h-1).
    std::uint8_t corner = 0;
    bool pull_back = false;
    std::uint32_t engaged_at = 0;
    CellRect rect2{};
    std::optional<std::vector<CellXY>> spots;
    std::optional<std::vector<Post>> posts;
    std::optional<std::vector<Engaged>> engaged;
    std::optional<std::vector<Post>> patrol;
    bool operator==(const GuardBlock&) const = default;
};

} // namespace saltmarch
