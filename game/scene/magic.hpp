#pragma once
// One side's spell knowledge and the work of its two temples. Slot 0 is the
// Temple of the Sea, slot 1 the Temple of War.

#include "game/scene/ids.hpp"

#include <array>
#include <cstdint>
#include <optional>

namespace saltmarch {

struct Magic {
    std::array<std::uint64_t, 2> known{};           // spells learnt per temple
    std::array<std::optional<float>, 2> learning{}; // seconds of the running study
    std::optional<float> flame_brew;                // seconds of the brewing flame
    std::uint32_t flames = 0;                       // flames brewed and not yet counted
    std::array<std::optional<ObjectId>, 2> at{};    // the temple of each study
    std::optional<ObjectId> flame_at;               // the temple that brews
    bool operator==(const Magic&) const = default;
};

} // namespace saltmarch
