#pragma once
// Whether a computer's town can cast a spell now, and the cast posted on its
// land agenda.

#include "game/scene/cell_rect.hpp"
#include "game/scene/combat/magic.hpp"
#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace saltmarch {

struct Computer;
struct Scene;

struct SpellPayment {
    std::uint32_t count = 0;
    std::uint32_t discount = 0;
};

// 0 passes; −5 no such town, a town going up, no temple near or not a town
// spell; −7 not studied; −2 too poor; −1 every temple busy.
std::int32_t check_town_spell(const Scene& scene, ObjectId town, std::uint32_t kind,
                              const Magic* magic, std::optional<SpellPayment> payment);

// Posts a cast of the base's town on the computer's agenda; false when the
// base has no town or the town cannot cast it.
bool queue_spell_cast(Scene& scene, Computer& computer, std::size_t base, std::uint32_t kind,
                      std::optional<Cell> cell, std::optional<CellRect> rect, bool for_flotilla,
                      std::uint64_t flotilla);

} // namespace saltmarch
