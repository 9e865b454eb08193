#pragma once
// A hint for the walks over the whole object list. Objects lie over two
// kilobytes apart, too far for the processor to see such a walk coming, so
// a walk asks for the lines it reads of an object a few places ahead while
// it looks at the one at hand. Hints only: nothing is read or changed.

#include "game/scene/object.hpp"

#include <cstddef>
#include <vector>

namespace saltmarch {

// Asks for the head of the object four places on from `i` (its id, kind and
// place) and the flag of its ship part; nothing past the list's end.
inline void fetch_object_ahead(const std::vector<Object>& objects, std::size_t i) {
    constexpr std::size_t ahead = 4;
    if (i + ahead >= objects.size()) return;
    const Object& o = objects[i + ahead];
    __builtin_prefetch(&o.kind);
    __builtin_prefetch(&o.y);
    __builtin_prefetch(reinterpret_cast<const char*>(&o.ship) + sizeof(o.ship) - 1);
}

} // namespace saltmarch
