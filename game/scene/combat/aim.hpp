#pragma once
// The targets of a firing turn and the points shots are aimed at: what stands
// in reach of a ship's longest-reaching ready arms, whether it may be shot
// at, the candidate lists of the categories that reach it, the random pick
// among them, and a point on the chosen target that fits its kind.

#include "game/scene/combat/occupancy.hpp"
#include "game/scene/ids.hpp"
#include "game/scene/scene.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace saltmarch {

struct Candidate {
    std::int32_t x = 0;
    std::int32_t y = 0;
    OccupantKind kind = OccupantKind::Object;
    // The jam's id for a jam.
    ObjectId aux = no_object;
    // For a jam its first member's; none when blocked.
    std::optional<std::size_t> index{};
    bool operator==(const Candidate&) const = default;
};

struct Around {
    std::vector<Candidate> candidates;
    std::uint32_t group = 0;
};

// nation × 4 + player as a byte; none without an owner or for the neutral side.
std::optional<std::uint8_t> side_byte(const std::optional<Side>& owner);
// The side's bit in a players mask: bit (nation × 4 + player) mod 32.
std::uint32_t side_bit(Side side);
bool is_neutral(const std::optional<Side>& owner);
// An object with a periodic timer neither shoots nor is shot at.
bool is_immune(const Object& object);

// Every occupied cell of the ship's scan window, in row order: the whole
// scan, whatever the sides.
Around targets_around(const Scene& scene, std::size_t ship, const OccupancyMap& map,
                      bool leviathans);
// The candidates a firing turn weighs, into `out`, its list emptied first and
// its room kept (a firing pass fills one list for every ship): targets_around's,
// or none when the map's side marks tell that the window holds nobody of a
// side the ship may shoot at, so that no candidate could pass can_target's
// side tests. The window is worked out once for both. Good while no owner
// has changed since the map was made.
void firing_candidates(const Scene& scene, std::size_t ship, const OccupancyMap& map,
                       bool leviathans, Around& out);
bool can_target(const Scene& scene, std::size_t shooter, std::size_t target, std::int32_t x,
                std::int32_t y);
void aim_weapons(Scene& scene, std::size_t ship, std::size_t target, OccupantKind kind,
                 ObjectId aux, std::uint32_t group, std::int32_t x, std::int32_t y);
// Copies a random entry of every allowed category's list to its front; the
// groups that got a pick.
std::uint8_t pick_ready_weapon(Scene& scene, std::size_t ship);

struct AimPoint {
    // The category must not fire this time.
    bool rejected = false;
    std::optional<Pixel> point{};
};

AimPoint aim_point(Scene& scene, std::size_t shooter, std::size_t target, ObjectId value,
                   bool through_jam, std::uint8_t strikes);
std::optional<Pixel> walker_aim_point(const Scene& scene, ObjectId walker);
std::optional<Pixel> flyer_aim_point(const Scene& scene, ObjectId flyer);

} // namespace saltmarch
