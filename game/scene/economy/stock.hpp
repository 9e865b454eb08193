#pragma once
// The stock buildings keep (crews and weapons, each piece with a condition)
// and the settlements' fittings, read and written back as condition lists,
// and the checks whether a settlement can make an item or arm a ship or fort.

#include "game/scene/purse.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace saltmarch {

// The holder's nine lists, list i exactly as long as its count: the stored
// conditions, then 100 for every piece beyond them.
Stock settlement_stock(const Scene& scene, ObjectId holder);
// Sorts each list best first and stores counts and conditions; a holder left
// with nothing loses both entries, one with every piece at 100 its
// conditions entry.
void store_settlement_stock(Scene& scene, ObjectId holder, Stock stock);

// The settlement's fittings; two empty lists without an entry.
Fittings fittings_of(const Scene& scene, ObjectId settlement);
// Stores them; both lists empty removes the entry.
void store_fittings(Scene& scene, ObjectId settlement, Fittings fittings);

bool can_make_item(const Scene& scene, ObjectId settlement, std::optional<Side> side,
                   std::uint32_t item);
bool can_arm_ship_class(const Scene& scene, std::optional<Side> side, ObjectId settlement,
                        std::uint32_t ship_class);
bool can_arm_fort(const Scene& scene, ObjectId settlement, std::uint32_t fort_type);

// The entries above 2 (the weapons), in their order.
std::vector<std::uint8_t> weapon_items_of(const std::vector<std::uint8_t>& items);

// Whether one of the settlement's members is a Building of the type.
bool has_member_of_type(const Scene& scene, ObjectId settlement, std::uint32_t type);

// The stock phase of a tick: every holder with stored conditions has them
// read and written back, so they always match its counts.
void normalise_stocks(Scene& scene);

} // namespace saltmarch
