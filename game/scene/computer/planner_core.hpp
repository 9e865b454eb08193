#pragma once
// The small pieces every flotilla task shares: the ring of sub-states, the
// status of an attack on an area and a weighted random choice.

#include "game/scene/cell_rect.hpp"
#include "game/scene/computer/computers.hpp"
#include "game/scene/geometry.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace saltmarch {

struct Scene;

// A task's answer: 500 goes on; 501 is finished, the parameter saying why
// (1 no usable ships, 10 nothing left to do, 11 no port to deliver to).
struct TaskStatus {
    std::uint32_t code = 0;
    std::uint32_t parameter = 0;
    bool operator==(const TaskStatus&) const = default;
};

inline constexpr std::uint32_t status_go_on = 500;
inline constexpr std::uint32_t status_finished = 501;

// Pushes sub-state v on the flotilla's ring of ten and starts its phase anew.
void push_flotilla_state(std::vector<Flotilla>& flotillas, std::size_t index, std::uint32_t v);

// Whether the first fighting ship of the list still has a target in the area.
TaskStatus attack_order_status(const Scene& scene, std::span<const ObjectId> ships, Side side,
                               const std::optional<std::array<std::uint32_t, 3>>& behaviour,
                               const CellRect& area);

// An index drawn with the computer's generator, each weighted. One weight
// draws nothing; none answers 0 after a draw, so callers never index with it
// blindly.
std::size_t weighted_pick(Computer& computer, std::span<const std::uint32_t> weights);

// The low 25 bits of a word.
inline constexpr std::uint32_t low_25_bits = 33554431U;

// The tick as the signed word a task record keeps it in.
inline std::int32_t tick_word(std::uint32_t tick) {
    return static_cast<std::int32_t>(tick);
}

} // namespace saltmarch
