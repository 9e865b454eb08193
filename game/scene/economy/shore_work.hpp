#pragma once
// The tick's landing work: founding ships land their parties and the parties
// walk to their sites; gathering ships carry amber aboard from a deposit; and
// gatherers back at their port carry their goods ashore.

#include "game/scene/ids.hpp"
#include "game/scene/listing_stamp.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace saltmarch {

struct Scene;
struct GameData;
struct SpriteTables;
struct Object;
struct Ship;
class ObjectList;

// The ships of the gatherers' two works (see gather_amber_then_unload), in
// list order, as the founders' walk listed them, with the object list's
// storage, length and generation then. The founders' turns and the
// parties' walk change only the founders' own tasks, routes and landings,
// notices, purses and the objects that join or leave the list: while the
// list keeps its storage, length and generation, these are the ships a walk
// would list. A listing serves once.
struct ShoreShips {
    std::vector<ObjectId> gatherers;
    std::vector<ObjectId> unloaders;
    ListingStamp stamp;
};

// The places, in list order, of the ships that held a gathering or a
// founding task (may_work_ashore) when the hunters' walk read every ship's
// task, with the object list and the step then. Between that walk and the
// founders' turns only the hunters' own turns give a ship such a task, and
// each hunter held one already: the closing ships, the load runs and the
// firing pass give boarding, ramming, loading and attack tasks, or none.
// While the list keeps its storage, length and generation within the step,
// every ship a walk would find founding or gathering is among these.
struct TaskedShips {
    std::vector<std::size_t> places;
    std::uint32_t tick = 0;
    ListingStamp stamp;
};

// Whether the ship holds the task of a founder or of a gatherer, the ships
// the founders' walk lists.
bool may_work_ashore(const Ship& ship);

// The tick's one listing of the tasked ships, kept from one step to the
// next for its storage: the hunters' walk fills it and the founders read it.
TaskedShips& tasked_ships();

// With `shore`, the walk that finds the founders lists the gatherers' ships
// into it as well. With `tasked` while its listing holds, only its ships are
// looked at rather than every ship; the listing is marked used.
void land_founders(Scene& scene, const GameData& data, SpriteTables& sprites,
                   ShoreShips* shore = nullptr, TaskedShips* tasked = nullptr);
void walk_parties(Scene& scene, const GameData& data, SpriteTables& sprites);
// Two works of the gatherers, one after the other, with the ships of both
// (and the deposits) listed in one walk over the list:
//  1. amber gatherers (on their way to a bank or at it, not hunting) sail to
//     the water beside the bank, land and carry amber aboard until the hold
//     is full or the bank is taken whole; one whose bank is gone picks
//     another in its zone or stops;
//  2. gatherers taking their catch to port berth at the port's quay, carry
//     their goods ashore, slide back and step aside.
// The tick's gathering step runs it, and nothing else does either.
// The ships are taken from `shore` while its listing holds, and listed here
// otherwise; the listing is marked used.
void gather_amber_then_unload(Scene& scene, const GameData& data, SpriteTables& sprites,
                              ShoreShips* shore = nullptr);

} // namespace saltmarch
