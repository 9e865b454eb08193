#pragma once
// Linking a loading party with the holder it loads at, and ending it: the
// LoadObject and EndLoad orders and the rules of the scene's load links.

#include "game/scene/refusal.hpp"
#include "game/scene/scene.hpp"

#include <optional>
#include <vector>

namespace saltmarch {

Refusal order_load_object(Scene& scene, ObjectId ship, ObjectId target);
Refusal order_end_load(Scene& scene, ObjectId id);
// "No such object", "Not yours" or none.
Refusal check_own_object(const Scene& scene, ObjectId id);
void link_load(Scene& scene, ObjectId first, ObjectId second);
bool load_link_alive(const Scene& scene, const LoadLink& link);
// The partners the load links join to the holder, in the links' order.
std::vector<ObjectId> loaded_members(const Scene& scene, ObjectId holder);
bool is_fortress(const Scene& scene, ObjectId id);
bool is_ruin(const Scene& scene, ObjectId id);
bool port_has_settlement(const Scene& scene, ObjectId id);
// The holder a link member stands for: a ship or a settlement or fort
// itself, a port, shipyard or dock its owned settlement; none for anything
// else.
std::optional<ObjectId> link_party(const Scene& scene, ObjectId id);

} // namespace saltmarch
