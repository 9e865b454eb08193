#pragma once
// An effect animation on the map: one that plays once where something
// happened (a ship going down, a shot landing, a flash of lightning), one
// that lasts a time, or a waterspout wandering over the sea. The map view
// draws them; the tick keeps them and drops the finished ones.

#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"
#include "game/scene/object.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace saltmarch {

// A Timed effect lasts its `duration`; the others play their frames once.
enum class EffectMode : std::uint8_t { Untimed = 0, Timed = 1, Once = 2 };

// A waterspout appears, wanders and vanishes; a Finished one is taken away.
enum class SpoutStage : std::uint8_t { Finished = 0, Appearing = 1, Wandering = 2, Vanishing = 3 };

struct OneShot {
    std::vector<Frame> frames;
    Point at{};
    EffectMode mode = EffectMode::Once;
    EffectMode end_mode = EffectMode::Once;
    // Milliseconds.
    float elapsed = 0.0F;
    float period = 120.0F;
    float duration = 0.0F;
    // The object the effect stays on, if any.
    std::optional<ObjectId> follows{};
    bool spout = false;
    // The side that put the effect on the map: a waterspout's caster, the
    // ships of a boarding fight or a ram's blow. The cell under such an
    // effect is closed to flyers.
    std::optional<Side> caster{};
    std::uint64_t frame = 0;
    Point from{};
    Point to{};
    float clock = 0.0F;
    float age = 0.0F;
    std::uint32_t steps = 0;
    SpoutStage stage{};
    std::array<std::uint32_t, 2> depth{};
    // The volcano whose eruption it shows.
    std::optional<ObjectId> volcano{};

    bool operator==(const OneShot&) const = default;
};

} // namespace saltmarch
