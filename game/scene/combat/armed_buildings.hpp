#pragma once
// Armed objects other than ships fire: forts and barbarian strongholds by
// their fire control, every other armed building straight at the nearest
// enemy ship in reach. Their volleys go to the battle code.

#include "game/scene/combat/strikes.hpp"
#include "game/scene/combat/target_choice.hpp"
#include "game/scene/scene.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace saltmarch {

// A ship that direct fire may aim at, owned and awake: its place in the
// list, its position and its owner's side, what every shooter reads of it.
struct FireMark {
    std::size_t index = 0;
    float x = 0.0F;
    float y = 0.0F;
    std::uint8_t side = 0;
};

// A fort whose turn comes due, noted by a pass that takes the forts' turns
// once every shooter has been walked: its place, its kinds that come due
// (a bit each), how many arms it counted, and how many volleys the shooters
// before it made.
struct DueFort {
    std::size_t index = 0;
    std::uint32_t kinds = 0;
    std::size_t arms = 0;
    std::size_t volleys_before = 0;
};

// What a pass over the shooters reads once for all of them, as no
// shooter's turn moves, hits, wakes or retasks an object: what stands where,
// read when the due forts' turns are taken after the walk (or, outside such
// a pass, by the first fort whose weapon comes due), from the cells of the
// objects other than ships when the pass noted them, the ships direct fire
// may aim at, read by the first direct shooter,
// and the list the shooter's arms are read into. `spare` holds no reading,
// only room: a pass of every step hands the storage of its last reading of
// what stands where to the next.
struct VolleyPass {
    std::optional<ReachOccupants> occupants;
    ReachOccupants spare;
    std::optional<std::vector<ReachOccupant>> others;
    std::optional<std::vector<FireMark>> ships;
    std::vector<std::uint8_t> arms;
    // Set by the pass over every shooter: a fort's due turn is noted in
    // `due` rather than taken, so that what stands where is read only in
    // the blocks of columns some due fort may reach (`rows`, a word of
    // block bits a map row).
    bool defer_turns = false;
    std::vector<DueFort> due;
    std::vector<std::uint64_t> rows;
};

// The volleys of one shooter this tick, one per target, in the order in
// which their targets were first met. Advances its reloads by dt.
std::vector<Strike> building_volleys(Scene& scene, std::size_t index, float dt);
// The same within a pass over the shooters.
std::vector<Strike> building_volleys(Scene& scene, std::size_t index, float dt, VolleyPass& pass);

// Every effect animation ages by dt; the finished ones are dropped.
void age_effects(Scene& scene, float dt);

} // namespace saltmarch
