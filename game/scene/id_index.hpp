#pragma once
// Lookups by id over an object list that stays as it is for a while: a
// phase that finds many objects by id between two changes of the list asks
// this instead of walking the list each time. Ids may repeat; each answers
// its first place in list order, exactly as the walk does. The index knows
// nothing of later changes: whoever changes the list makes a new one.

#include "game/scene/ids.hpp"

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace saltmarch {

struct Object;

class IdIndex {
public:
    explicit IdIndex(const std::vector<Object>& objects);
    std::optional<std::size_t> find(ObjectId id) const;

private:
    // By id, one entry per id: its first place.
    std::vector<std::pair<ObjectId, std::size_t>> first_;
};

} // namespace saltmarch
