#include "game/scene/object_list.hpp"

#include <algorithm>
#include <cassert>

namespace saltmarch {

void ObjectList::build_index() const {
    index_.clear();
    index_.reserve(size());
    for (std::size_t i = 0; i < size(); ++i)
        index_.push_back({(*this)[i].id, i});
    // Places break ties, so the first of a repeated id leads its run.
    std::ranges::sort(index_, [](const Entry& a, const Entry& b) {
        return a.id != b.id ? a.id < b.id : a.at < b.at;
    });
    std::size_t kept = 0;
    for (std::size_t i = 0; i < index_.size(); ++i) {
        if (kept > 0 && index_[kept - 1].id == index_[i].id) {
            index_[kept - 1].at = repeated;
            continue;
        }
        index_[kept++] = index_[i];
    }
    index_.resize(kept);
    indexed_ = true;
    indexed_data_ = data();
    indexed_size_ = size();
}

std::optional<std::size_t> ObjectList::walk(ObjectId id) const {
    for (std::size_t i = 0; i < size(); ++i)
        if ((*this)[i].id == id) return i;
    return std::nullopt;
}

std::optional<std::size_t> ObjectList::find(ObjectId id) const {
    if (!indexed_ || indexed_data_ != data() || indexed_size_ != size()) build_index();
    auto answer = [&]() -> std::optional<std::size_t> {
        auto at = std::ranges::lower_bound(index_, id, {}, &Entry::id);
        if (at == index_.end() || at->id != id) return std::nullopt;
        if (at->at == repeated) return walk(id);
        // Reordered through a plain vector since the index was built: the
        // objects are the same ones, so a fresh index answers.
        if ((*this)[at->at].id != id) {
            build_index();
            return find(id);
        }
        return at->at;
    };
    const std::optional<std::size_t> found = answer();
    assert(found == walk(id));
    return found;
}

} // namespace saltmarch
