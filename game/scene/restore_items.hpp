#pragma once
// What the restore of a saved game needs of the rebuilt scene: the hazard
// marks to put back into the terrain words, and which buildings reload their
// pictures how.

#include "game/scene/scene.hpp"

#include <cstdint>
#include <vector>

namespace saltmarch {

struct RestoredItem {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    ObjectId id = no_object;
    // 0 a whirlpool, 1 a reef of type 601, 2 any other reef.
    std::uint8_t form = 0;
    bool operator==(const RestoredItem&) const = default;
};

std::vector<RestoredItem> collect_restored_items(const std::map<ObjectId, Hazard>& hazards,
                                                 const Scene& scene);

// Sets the layer-1 kind of each item's terrain word to 4, 5 or 6 by its form.
// The cells come from a saved game: x and y are each checked against the
// map, so a cell outside it changes nothing.
void mark_restored_items(Scene& scene, const std::vector<RestoredItem>& items);

struct RestoreFlags {
    ObjectId id = no_object;
    // Neither a combat part nor an owner.
    bool bare = false;
    // Some construction has it as its site.
    bool rising = false;
    bool operator==(const RestoreFlags&) const = default;
};

std::vector<RestoreFlags> object_flags_for_restore(const std::vector<Object>& objects,
                                                   const Scene& scene);

} // namespace saltmarch
