#pragma once
// The places of the few objects of a kind that a step walks the list for:
// the deposits of amber, the buildings and houses with a standing animation,
// the forts and the sea's whirlpools and reefs. Each is a few dozen of the
// hundreds of objects. The ambers and the hazards are kinds of objects of
// their own, whose places the object list keeps; the others hang on a
// building's type or class, and their ids are kept from one step to the next
// in the scene's memos and their places looked up, where a walk would read
// every object's head.

#include "game/scene/scene.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace saltmarch {

enum class PlacedKind : std::uint8_t {
    // An amber deposit's object, which glints.
    Amber = 0,
    // A building of type 50 or 58, or a hero's house.
    StandingFrames = 1,
    // A fortress or a stronghold (is_fort_type of its class).
    Fort = 2,
    // A whirlpool or a reef, which ships sail around.
    SailHazard = 3,
};

// Whether the object is of the kind; never an object with a ship part.
bool is_placed_kind(const Object& object, PlacedKind kind);

// The places, in list order, of the objects of the kind: what a walk of the
// list asking each object is_placed_kind finds. Written over `places`, whose
// storage the caller keeps. Good until the list next changes.
void kind_places(const Scene& scene, PlacedKind kind, std::vector<std::size_t>& places);

} // namespace saltmarch
