#pragma once
// What the group commands call of the computer players' guard task, which is
// not built yet. Each gives the answer that changes nothing.

#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace saltmarch {

struct Scene;
struct HumanGuard;

// pending: guard task
void start_guard(Scene& scene, HumanGuard& guard, const std::array<std::int32_t, 4>& zone,
                 const std::optional<std::array<std::int32_t, 4>>& second, std::uint32_t flags,
                 std::uint8_t mode);
// pending: guard task
void fleet_guard_step(Scene& scene, HumanGuard& guard);

} // namespace saltmarch
