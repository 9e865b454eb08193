#include "game/scene/object_list.hpp"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace saltmarch {

namespace {

// An id between the list's ids that no object has, in a dense index.
constexpr std::size_t absent = static_cast<std::size_t>(-2);

} // namespace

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
    // Ids that lie close together, as the game gives them, are indexed by
    // their own value: the entry of id k is then the k-th, and the gaps get
    // entries of their own, so that the index stays sorted for the search.
    // Only ids the list's length bounds are made dense.
    if (!index_.empty() && index_.back().id.value < 2 * index_.size() + 64) {
        std::vector<Entry> dense(std::size_t{index_.back().id.value} + 1);
        for (std::size_t k = 0; k < dense.size(); ++k)
            dense[k] = {ObjectId{static_cast<std::uint32_t>(k)}, absent};
        for (const Entry& entry : index_)
            dense[entry.id.value] = entry;
        index_ = std::move(dense);
    }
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
        auto at = id.value < index_.size() && index_[id.value].id == id
                      ? index_.begin() + static_cast<std::ptrdiff_t>(id.value)
                      : std::ranges::lower_bound(index_, id, {}, &Entry::id);
        if (at == index_.end() || at->id != id || at->at == absent) return std::nullopt;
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
