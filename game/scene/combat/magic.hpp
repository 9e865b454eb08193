#pragma once
// One side's spell knowledge and the work of its two temples. Each pair holds
// the Temple of the Sea first, the Temple of War second.

#include "game/scene/ids.hpp"

#include <array>
#include <cstdint>
#include <optional>

namespace saltmarch {

struct Magic {
    // Spells learnt along each temple's learning order, 0 to 6.
    std::array<std::uint64_t, 2> known{};
    // Seconds of study toward each temple's next spell; none while idle.
    std::array<std::optional<float>, 2> learning{};
    std::optional<float> flame_brew;
    std::uint32_t flames = 0;
    // The temple where each slot's study runs.
    std::array<std::optional<ObjectId>, 2> at{};
    std::optional<ObjectId> flame_at;

    bool operator==(const Magic&) const = default;
};

} // namespace saltmarch
