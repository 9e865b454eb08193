#pragma once
// The shields shown over objects under a protection: a ship's is put up
// once, when the protection is laid on it, and stepped by the tick; a
// building's is built, looped and run out frame by frame.

#include "game/scene/combat/shield.hpp"
#include "game/scene/scene.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

namespace saltmarch {

struct GameData;
struct SpriteTables;

// The object's picture box: left and top of its first picture placed at the
// object, and that picture's size; all 0 without pictures.
struct ShieldBox {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t w = 0;
    std::int32_t h = 0;
    bool operator==(const ShieldBox&) const = default;
};
ShieldBox shield_box(const Object& object);

struct LoopFrames {
    std::uint32_t first = 0;
    std::uint32_t last = 0;
};

// The object's entry, appended when it has none.
ShieldEntry& shield_entry(Scene& scene, ObjectId id);
// The entry when there is one.
const ShieldEntry* find_shield(const Scene& scene, ObjectId id);

// Puts up a ship's shield for a protection (weapons, else magic) unless one
// is shown.
void add_shield(Scene& scene, std::size_t index, bool weapons);
// One tick of a building's shield for a protection (weapons, else magic).
void building_shield(Scene& scene, std::size_t index, bool weapons);
// The sprite name and loop frames of a building type's shield.
std::string building_shield_name(std::uint32_t type, bool weapons);
LoopFrames building_shield_loop(std::uint32_t type, bool weapons);

// A building shield's step: loads its pictures while the protection is
// present, advances at most once every two ticks, loops while present and
// runs out when not.
void shield_anim_step(ShieldSlot& slot, bool present, std::uint32_t ticks, const ShieldBox& box,
                      LoopFrames loop, const std::string& name, const LoadedAnimations& animations);
// A ship shield's step: one advance per clock value, placed over the box;
// looping from `loop_end` back to `loop_start` while the protection lasts,
// else ending after its last frame.
void advance_shield_frames(ShieldSlot& slot, bool looping, std::uint32_t clock,
                           const ShieldBox& box, std::uint32_t loop_end, std::uint32_t loop_start);

// The shields of the object at `i`, if it is a ship: started for a running
// protection that shows none, and placed and stepped over the ship.
void step_ship_shield(Scene& scene, std::size_t i);

} // namespace saltmarch
