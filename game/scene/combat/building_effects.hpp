#pragma once
// Short-lived pictures on buildings: the fade of a hero's house whose hero was
// taken, and the fire and smoke on a burning building.

#include "game/scene/ids.hpp"

#include <cstdint>
#include <map>
#include <optional>

namespace saltmarch {

// The phase of a hero's house picture. A house whose hero was taken fades
// through HeroGone, Emptying and Empty, and the fade of any phase but the
// first two is its last.
enum class HousePhase : std::uint8_t { Empty = 2, HeroGone = 4, Emptying = 5 };

// A phase's number names the house's picture set and the row of its fade
// time.
constexpr std::uint32_t house_picture_variant(HousePhase phase) {
    return static_cast<std::uint8_t>(phase);
}

struct HouseFade {
    HousePhase state{};
    // The next frame of the phase's animation.
    std::uint32_t frame = 0;
    // Frames of the phase's animation (taken as 1 when 0).
    std::uint32_t frames = 0;
    // The frame on show.
    std::uint32_t shown = 0;
    bool started = false;
    // Ticks spent on the frame on show.
    std::uint32_t wait = 0;

    bool operator==(const HouseFade&) const = default;
};

using HouseFades = std::map<ObjectId, HouseFade>;

// One running fire or smoke animation.
struct BurnPicture {
    // Top left corner in map pixels.
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint64_t frame = 0;
    // Tick of the last frame change.
    std::uint32_t tick = 0;

    bool operator==(const BurnPicture&) const = default;
};

struct BuildingFire {
    ObjectId building = no_object;
    // Picks the picture sets "FIRE{}" and "SMOKE{}".
    std::uint8_t size = 0;
    // None once the fire has burnt out.
    std::optional<BurnPicture> fire;
    // None until the smoke starts.
    std::optional<BurnPicture> smoke;

    bool operator==(const BuildingFire&) const = default;
};

} // namespace saltmarch
