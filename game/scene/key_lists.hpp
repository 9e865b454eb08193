#pragma once
// Key lists of the scene's ordered tables, copied before a step that changes
// the table while it works through it, and the lists of the sides that take
// part in the game.

#include "game/scene/scene.hpp"

#include <map>
#include <optional>
#include <set>
#include <vector>

namespace saltmarch {

template <typename Key, typename T>
std::vector<Key> keys_of(const std::map<Key, T>& table) {
    std::vector<Key> keys;
    keys.reserve(table.size());
    for (const auto& entry : table)
        keys.push_back(entry.first);
    return keys;
}

std::vector<ObjectId> stock_condition_sites(const Scene& scene);
std::vector<ObjectId> house_fade_ids(const Scene& scene);
std::vector<ObjectId> castle_ids(const Scene& scene);
std::vector<ObjectId> chest_ids(const Scene& scene);
std::vector<ObjectId> lair_ids(const Scene& scene);
// The buildings waiting to join their settlement, in ascending order.
std::vector<ObjectId> pending_building_ids(const Scene& scene);

// The human side, or without one every seat's side in seat order.
std::vector<Side> seat_sides(const Scene& scene);
// Whether the human player or a seat plays the side.
bool side_has_seat(const Scene& scene, Side side);
// Purse holders, ascending, that are neither the human side nor a seat's
// side nor switched off.
std::vector<Side> unseated_purse_sides(const Scene& scene);

} // namespace saltmarch
