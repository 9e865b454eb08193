#pragma once
// One step of one computer player: what it gained and lost since its last
// step, the attacks reported to it, and the turns of its flotillas.

#include "game/scene/ids.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace saltmarch {

struct Computer;
struct OwnObjectsMark;
struct Scene;

// What a player's step reads first: the ids, in object-list order, of the
// objects of its side that have a combat part, none when they are the ones
// it knows. Read for every player in one walk before the first one acts,
// and good while the list keeps the generation it was read at: a player's
// step sends orders and changes its own records and the objects' tasks and
// routes, never an object's side or combat part.
struct OwnObjects {
    std::uint64_t generation = 0;
    std::optional<std::vector<ObjectId>> ids;
    // The ids are the known ones in another order: none of them is new.
    bool reordered = false;
};

// The answers for the players in order, from one walk. `marks` holds what
// each player's last reading found, to tell a list of the same objects in
// another order.
std::vector<OwnObjects> read_own_objects(const Scene& scene, std::span<const Computer> players,
                                         std::vector<OwnObjectsMark>& marks);

// The record is held apart from the scene's list while this runs. `own`,
// when given, is what read_own_objects answered for this player; its ids are
// taken if the list is unchanged since, and the walk is made here otherwise.
void computer_tick(Scene& scene, Computer& computer, OwnObjects* own = nullptr);

} // namespace saltmarch
