#include "game/scene/id_index.hpp"

#include "game/scene/object.hpp"

#include <algorithm>

namespace saltmarch {

IdIndex::IdIndex(const std::vector<Object>& objects) {
    first_.reserve(objects.size());
    for (std::size_t i = 0; i < objects.size(); ++i)
        first_.emplace_back(objects[i].id, i);
    // Places break ties, so the first of a repeated id leads its run.
    std::ranges::sort(first_);
    const auto repeats = std::ranges::unique(first_, {}, &std::pair<ObjectId, std::size_t>::first);
    first_.erase(repeats.begin(), repeats.end());
}

std::optional<std::size_t> IdIndex::find(ObjectId id) const {
    const auto at =
        std::ranges::lower_bound(first_, id, {}, &std::pair<ObjectId, std::size_t>::first);
    if (at == first_.end() || at->first != id) return std::nullopt;
    return at->second;
}

} // namespace saltmarch
