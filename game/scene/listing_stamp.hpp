#pragma once
// The mark of a listing read from the object list: what a walk listed holds
// while the list keeps the storage, length and generation it had then.

#include "game/scene/object_list.hpp"

#include <cstddef>
#include <cstdint>

namespace saltmarch {

// The object list a listing was made from, as its storage, length and
// generation then, and whether there is a listing.
struct ListingStamp {
    const Object* data = nullptr;
    std::size_t size = 0;
    std::uint64_t generation = 0;
    bool listed = false;

    void stamp(const ObjectList& objects) {
        data = objects.data();
        size = objects.size();
        generation = objects.generation();
        listed = true;
    }
    bool holds(const ObjectList& objects) const {
        return listed && data == objects.data() && size == objects.size() &&
               generation == objects.generation();
    }
};

} // namespace saltmarch
