#pragma once
// The load panel's lists of slots: what a ship, a fort or a settlement's
// store carries and where it has room. Reads the scene, changes nothing.

#include "game/scene/cargo.hpp"
#include "game/scene/scene.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace saltmarch {

// The panel's own namespace keeps its slot record apart from the other
// records named Entry.
namespace load_panel {

struct Entry {
    // 1 arms, 2 armour, 4 ram, 8 fittings folder, 16 goods, 32 hero,
    // 64 treasure, 128 treasures-and-heroes folder, 0 spacer.
    std::uint8_t cat = 0;
    std::uint8_t sub = 0;
    // 1 empty or fixed, 2 movable, 4 folder, 8 locked, 16 open folder header.
    std::uint8_t flags = 0;
    std::uint32_t count = 0;
    std::optional<std::uint8_t> bar;
    std::optional<Cargo> cargo;
    bool operator==(const Entry&) const = default;
};

// The opened folder: (cat, sub).
using FolderKey = std::pair<std::uint8_t, std::uint8_t>;

std::vector<Entry> load_lists(const Scene& scene, ObjectId holder, std::optional<FolderKey> open);
std::vector<Entry> ship_load_items(const Scene& scene, std::size_t ship);
std::vector<Entry> building_load_items(const Scene& scene, std::size_t fort);

} // namespace load_panel

} // namespace saltmarch
