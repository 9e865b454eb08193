// The neutral answers of the guard task, which the group commands still wait
// for.

#include "game/scene/movement/pending.hpp"

namespace saltmarch {

void start_guard(Scene&, HumanGuard&, const std::array<std::int32_t, 4>&,
                 const std::optional<std::array<std::int32_t, 4>>&, std::uint32_t, std::uint8_t) {}

void fleet_guard_step(Scene&, HumanGuard&) {}

} // namespace saltmarch
