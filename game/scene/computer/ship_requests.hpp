#pragma once
// What a computer player's towns can build and arm, the ships its flotillas
// still miss, the size of a raid and the enemy strength in a window.

#include "game/scene/cell_rect.hpp"
#include "game/scene/ids.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace saltmarch {

struct Computer;
struct Object;
struct Scene;

// The ships of each class; a class byte indexes it.
using ClassCounts = std::array<std::uint32_t, 256>;

// The ships of each class among a list of ids, kept for the list last
// counted. Every flotilla's turn of a tick asks about the reserve, some
// fifty ships whose objects would each be read again; a ship's class is
// given when it is made, so the same ids over the same object list (its
// storage, length and generation unchanged) count the same. Meant to live
// for one tick of a player.
class ShipClassTally {
public:
    const ClassCounts& counts(const Scene& scene, const std::vector<ObjectId>& ships);

private:
    bool kept_ = false;
    const Object* data_ = nullptr;
    std::size_t size_ = 0;
    std::uint64_t generation_ = 0;
    std::vector<ObjectId> ships_;
    ClassCounts counts_{};
};

// Whether the nation may have the class at all: the special classes above 7
// belong to some nations only.
bool special_class_of(std::uint32_t nation, std::uint32_t ship_class);
bool can_arm_at_town(const Scene& scene, std::uint32_t nation, std::uint32_t player, ObjectId town,
                     std::uint32_t ship_class);
// Posts a request for each wish of the flotilla's role that neither it nor
// the reserve fills and that no request already asks for. The reserve is
// counted through `reserve`.
void request_missing_ships(const Scene& scene, Computer& computer, std::size_t flotilla,
                           std::uint32_t tick, ShipClassTally& reserve);
std::uint32_t raid_size(const Scene& scene, Computer& computer, std::size_t flotilla, bool heavy);
// The threat of the others' armed objects and the monsters in the window,
// less one.
std::int32_t enemy_threat_in(const Scene& scene, std::uint32_t nation, std::uint32_t player,
                             const CellRect& rect);

} // namespace saltmarch
