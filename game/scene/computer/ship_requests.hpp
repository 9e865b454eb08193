#pragma once
// What a computer player's towns can build and arm, the ships its flotillas
// still miss, the size of a raid and the enemy strength in a window.

#include "game/scene/cell_rect.hpp"
#include "game/scene/economy/ship_offers.hpp"
#include "game/scene/ids.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace saltmarch {

struct Computer;
struct Object;
struct Scene;

// The ships of each class; a class byte indexes it.
using ClassCounts = std::array<std::uint32_t, 256>;

// What the ship requests of one tick of a player ask again and again, kept
// while the object list keeps its storage, length and generation. Every
// warship flotilla's turn asks for the classes of the reserve's ships, some
// fifty objects each time; a ship's class is given when it is made, so the
// same ids count the same. And each flotilla of a base asks its town
// whether it can arm the classes of its wishes not yet filled, which reads
// the town's stock, fittings, research and members: a player's tick only
// sends orders and changes its records and the ships' tasks, never any of
// these, so a town answers a class once a tick. Meant to live for one tick
// of one player; a checked build asks afresh and compares.
class ShipRequestMemo {
public:
    const ClassCounts& reserve_counts(const Scene& scene, const std::vector<ObjectId>& ships);
    bool town_fits(const Scene& scene, Side side, ObjectId town, std::uint8_t ship_class);

private:
    // What a town answered for a class: not asked, fits, fails.
    using Fits = std::array<std::uint8_t, 256>;

    void over(const Scene& scene);

    const Object* data_ = nullptr;
    std::size_t size_ = 0;
    std::uint64_t generation_ = 0;
    bool counted_ = false;
    std::vector<ObjectId> ships_;
    ClassCounts counts_{};
    std::optional<Side> side_;
    std::optional<HeldBuildings> held_;
    std::vector<std::pair<ObjectId, Fits>> fits_;
};

// Whether the nation may have the class at all: the special classes above 7
// belong to some nations only.
bool special_class_of(std::uint32_t nation, std::uint32_t ship_class);
bool can_arm_at_town(const Scene& scene, std::uint32_t nation, std::uint32_t player, ObjectId town,
                     std::uint32_t ship_class);
// Posts a request for each wish of the flotilla's role that neither it nor
// the reserve fills and that no request already asks for. The reserve and
// the town are asked through `memo`.
void request_missing_ships(const Scene& scene, Computer& computer, std::size_t flotilla,
                           std::uint32_t tick, ShipRequestMemo& memo);
std::uint32_t raid_size(const Scene& scene, Computer& computer, std::size_t flotilla, bool heavy);
// The threat of the others' armed objects and the monsters in the window,
// less one.
std::int32_t enemy_threat_in(const Scene& scene, std::uint32_t nation, std::uint32_t player,
                             const CellRect& rect);

} // namespace saltmarch
