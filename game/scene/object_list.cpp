#include "game/scene/object_list.hpp"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <utility>
#include <vector>

namespace saltmarch {

ObjectList::ObjectList(std::initializer_list<Object> objects) : Base(objects) {
    arrivals_ = size();
}

ObjectList::ObjectList(const Base& objects) : Base(objects) {
    arrivals_ = size();
}

ObjectList::ObjectList(Base&& objects) noexcept : Base(std::move(objects)) {
    arrivals_ = size();
}

ObjectList::ObjectList(const ObjectList& other) : Base(other) {
    took_from(other);
}

ObjectList::ObjectList(ObjectList&& other) noexcept : Base(std::move(other)) {
    took_from(other);
    other.changed();
}

ObjectList& ObjectList::operator=(const ObjectList& other) {
    Base::operator=(other);
    took_from(other);
    return *this;
}

ObjectList& ObjectList::operator=(ObjectList&& other) noexcept {
    Base::operator=(std::move(other));
    took_from(other);
    other.changed();
    return *this;
}

ObjectList& ObjectList::operator=(const Base& objects) {
    Base::operator=(objects);
    changed();
    arrivals_ = size();
    return *this;
}

ObjectList& ObjectList::operator=(Base&& objects) noexcept {
    Base::operator=(std::move(objects));
    changed();
    arrivals_ = size();
    return *this;
}

ObjectList& ObjectList::operator=(std::initializer_list<Object> objects) {
    Base::operator=(objects);
    changed();
    arrivals_ = size();
    return *this;
}

void ObjectList::push_back(const Object& object) {
    joining(1);
    Base::push_back(object);
}

void ObjectList::push_back(Object&& object) {
    joining(1);
    Base::push_back(std::move(object));
}

ObjectList::iterator ObjectList::insert(const_iterator at, const Object& object) {
    joining(1);
    return Base::insert(at, object);
}

ObjectList::iterator ObjectList::insert(const_iterator at, Object&& object) {
    joining(1);
    return Base::insert(at, std::move(object));
}

ObjectList::iterator ObjectList::insert(const_iterator at, std::initializer_list<Object> objects) {
    joining(objects.size());
    return Base::insert(at, objects);
}

ObjectList::iterator ObjectList::insert(const_iterator at, size_type n, const Object& object) {
    joining(n);
    return Base::insert(at, n, object);
}

ObjectList::iterator ObjectList::erase(const_iterator at) {
    changed();
    return Base::erase(at);
}

ObjectList::iterator ObjectList::erase(const_iterator first, const_iterator last) {
    changed();
    return Base::erase(first, last);
}

void ObjectList::pop_back() {
    changed();
    Base::pop_back();
}

void ObjectList::resize(size_type n) {
    changed();
    Base::resize(n);
    arrivals_ = size();
}

void ObjectList::resize(size_type n, const Object& object) {
    changed();
    Base::resize(n, object);
    arrivals_ = size();
}

void ObjectList::swap(ObjectList& other) noexcept {
    Base::swap(other);
    const std::uint64_t above = std::max(departures_, other.departures_) + 1;
    changed();
    other.changed();
    departures_ = above;
    other.departures_ = above;
    arrivals_ = size();
    other.arrivals_ = other.size();
}

void ObjectList::build_index() const {
    const std::size_t n = size();
    std::uint32_t top = 0;
    for (const Object& o : *this)
        top = std::max(top, o.id.value);
    index_.clear();
    ids_repeat_ = false;
    // Ids that lie close together, as the game gives them, are indexed by
    // their own value: the entry of id k is then the k-th, and the gaps get
    // entries of their own, so that the index stays sorted for the search.
    // Only ids the count of distinct ids bounds are made dense; as that
    // count is at most the length, a list whose largest id the length does
    // not bound is sorted instead. The bound leaves room for the ids of the
    // objects gone in a long game, which would otherwise send every lookup
    // to the search. The dense table is filled in list order, so the first
    // of a repeated id is the one that meets the mark.
    if (n > 0 && top < 4 * n + 256) {
        index_.reserve(std::size_t{top} + 1);
        for (std::uint32_t k = 0; k <= top; ++k)
            index_.push_back({ObjectId{k}, absent});
        std::size_t ids = 0;
        for (std::size_t i = 0; i < n; ++i) {
            Entry& entry = index_[(*this)[i].id.value];
            if (entry.at == absent) {
                entry.at = i;
                ++ids;
            } else {
                entry.at = repeated;
                ids_repeat_ = true;
            }
        }
        if (top >= 4 * ids + 256)
            std::erase_if(index_, [](const Entry& entry) { return entry.at == absent; });
    } else {
        index_.reserve(n);
        for (std::size_t i = 0; i < n; ++i)
            index_.push_back({(*this)[i].id, i});
        // Places break ties, so the first of a repeated id leads its run.
        std::ranges::sort(index_, [](const Entry& a, const Entry& b) {
            return a.id != b.id ? a.id < b.id : a.at < b.at;
        });
        std::size_t kept = 0;
        for (std::size_t i = 0; i < index_.size(); ++i) {
            if (kept > 0 && index_[kept - 1].id == index_[i].id) {
                index_[kept - 1].at = repeated;
                ids_repeat_ = true;
                continue;
            }
            index_[kept++] = index_[i];
        }
        index_.resize(kept);
    }
    indexed_ = true;
    indexed_data_ = data();
    indexed_size_ = n;
}

std::optional<std::size_t> ObjectList::walk(ObjectId id) const {
    for (std::size_t i = 0; i < size(); ++i)
        if ((*this)[i].id == id) return i;
    return std::nullopt;
}

void ObjectList::keep_ship_places() const {
    ship_places_.clear();
    other_places_.clear();
    for (std::size_t i = 0; i < size(); ++i)
        ((*this)[i].ship ? ship_places_ : other_places_).push_back(i);
    ships_kept_ = true;
    ships_data_ = data();
    ships_size_ = size();
}

void ObjectList::keep_kind_places() const {
    // Counted in one walk, with each object's kind noted, and placed from
    // the notes: the second pass reads no object.
    thread_local std::vector<std::uint8_t> kinds;
    const std::size_t n = size();
    kinds.resize(n);
    std::array<std::size_t, kind_count + 1> counts{};
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t k = (*this)[i].kind.value.index();
        kinds[i] = static_cast<std::uint8_t>(k);
        ++counts[k + 1];
    }
    for (std::size_t k = 0; k < kind_count; ++k)
        counts[k + 1] += counts[k];
    kind_starts_ = counts;
    kind_order_.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        kind_order_[counts[kinds[i]]++] = i;
    kinds_kept_ = true;
    kinds_data_ = data();
    kinds_size_ = size();
}

bool ObjectList::kind_places_hold() const {
    for (std::size_t k = 0; k < kind_count; ++k) {
        std::size_t at = kind_starts_[k];
        for (std::size_t i = 0; i < size(); ++i) {
            if ((*this)[i].kind.value.index() != k) continue;
            if (at >= kind_starts_[k + 1] || kind_order_[at] != i) return false;
            ++at;
        }
        if (at != kind_starts_[k + 1]) return false;
    }
    return true;
}

bool ObjectList::ship_places_hold() const {
    std::size_t k = 0;
    std::size_t m = 0;
    for (std::size_t i = 0; i < size(); ++i) {
        if (!(*this)[i].ship) {
            if (m >= other_places_.size() || other_places_[m] != i) return false;
            ++m;
            continue;
        }
        if (k >= ship_places_.size() || ship_places_[k] != i) return false;
        ++k;
    }
    return k == ship_places_.size() && m == other_places_.size();
}

std::optional<std::size_t> ObjectList::look_up(ObjectId id) const {
    index_now();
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
            return look_up(id);
        }
        return at->at;
    };
    const std::optional<std::size_t> found = answer();
    assert(!self_check_due() || found == walk(id));
    return found;
}

void sort_objects(ObjectList& objects) {
    sort_objects(objects, object_sort_keys(objects));
}

namespace {

// The places of one kept list whose holder changed in a sort: those whose
// new object is not of the list while the old one was, and the reverse,
// each in increasing order. The sort keeps its objects, so as many places
// leave a list as join it.
struct PlaceChanges {
    std::vector<std::size_t> left;
    std::vector<std::size_t> joined;
    void clear() {
        left.clear();
        joined.clear();
    }
};

// The first place not below the given one, among sorted places each below
// it up to `from`: the changes of a sort lie near one another, and each is
// searched for from the one before by steps that double, then halved.
std::span<std::size_t>::iterator search_from(std::span<std::size_t>::iterator from,
                                             std::span<std::size_t>::iterator end,
                                             std::size_t place) {
    std::ptrdiff_t step = 1;
    while (end - from > step && *(from + step) < place) {
        from += step;
        step *= 2;
    }
    return std::lower_bound(from, end - from > step ? from + step + 1 : end, place);
}

// The list is a sorted list of places: those that left it are taken out and
// those that joined put in, in order. Each change is found by a search from
// the one before, and only the stretch of the list from the first change to
// the last is written again, the entries between changes copied as runs.
// False, having changed nothing, when a place that left is not in the list
// or one that joined is in it already, which only a list changed past its
// members could leave. The sort keeps its objects, so as many places join a
// list as leave it.
[[nodiscard]] bool change_places(std::span<std::size_t> list, std::span<const std::size_t> left,
                                 std::span<const std::size_t> joined,
                                 std::vector<std::size_t>& merged) {
    assert(left.size() == joined.size());
    if (left.empty()) return true;
    const auto first = std::ranges::lower_bound(list, std::min(left.front(), joined.front()));
    auto at = first;
    merged.clear();
    std::size_t l = 0;
    std::size_t j = 0;
    while (l < left.size() || j < joined.size()) {
        const bool leaves = j == joined.size() || (l < left.size() && left[l] < joined[j]);
        const std::size_t place = leaves ? left[l] : joined[j];
        const auto found = search_from(at, list.end(), place);
        const bool held = found != list.end() && *found == place;
        if (held != leaves) return false;
        merged.insert(merged.end(), at, found);
        if (leaves) {
            at = found + 1;
            ++l;
        } else {
            at = found;
            merged.push_back(place);
            ++j;
        }
    }
    // As many places joined as left: the stretch keeps its length.
    assert(merged.size() == static_cast<std::size_t>(at - first));
    std::ranges::copy(merged, first);
    return true;
}

} // namespace

void sort_objects(ObjectList& objects, std::span<const std::int32_t> keys) {
    // Only an index that was right before the sort is carried; a stale one
    // stays stale and is built again at the next lookup, as before.
    const bool kept = objects.indexed_ && objects.indexed_data_ == objects.data() &&
                      objects.indexed_size_ == objects.size();
    const bool ships_kept = objects.ships_kept_ && objects.ships_data_ == objects.data() &&
                            objects.ships_size_ == objects.size();
    const bool kinds_kept = objects.kinds_kept_ && objects.kinds_data_ == objects.data() &&
                            objects.kinds_size_ == objects.size();
    // Kept from one sort to the next, as the sort's own lists are.
    thread_local std::vector<std::size_t> moved;
    const auto [low, high] = sort_objects(static_cast<std::vector<Object>&>(objects), keys, moved);
    if (low == high) return;
    ++objects.generation_;
    // A kept list of places changes only at a place where the object the
    // sort put there is of another list than the one it took from there: a
    // ship that takes a ship's place leaves the ships' places as they were.
    // The places whose object moved are a few dozen, and both objects of
    // each are in the cache, one just written and the other just read. A
    // list the carry cannot follow is dropped, and read again at the next
    // question.
    // A place changes in both lists of ships and of the rest, as the one
    // object of the two that is a ship leaves or joins: the rest's places
    // join where the ships' leave, and leave where theirs join.
    thread_local PlaceChanges ship_changes;
    thread_local std::array<PlaceChanges, ObjectList::kind_count> kind_changes;
    thread_local std::vector<std::size_t> merged;
    ship_changes.clear();
    std::uint64_t kinds_changed = 0;
    static_assert(ObjectList::kind_count <= 64);
    // The objects stay in the same storage and the list keeps its length;
    // each id of one object follows it, and a repeated or absent id is still
    // repeated or absent. Only the index entries of the objects that moved
    // change: each is found by the moved object's id, where the index is
    // read, not walked, as a sort moves a few dozen objects of hundreds.
    std::vector<ObjectList::Entry>& index = objects.index_;
    for (std::size_t was = low; was < high; ++was) {
        const std::size_t now = moved[was];
        if (now == was) continue;
        // The object that left the place, and the one that came.
        const Object& went = objects[now];
        const Object& came = objects[was];
        if (kept) {
            const ObjectId id = went.id;
            auto entry = id.value < index.size() && index[id.value].id == id
                             ? index.begin() + static_cast<std::ptrdiff_t>(id.value)
                             : std::ranges::lower_bound(index, id, {}, &ObjectList::Entry::id);
            if (entry != index.end() && entry->id == id && entry->at == was) entry->at = now;
        }
        if (ships_kept && went.ship.has_value() != came.ship.has_value())
            (went.ship ? ship_changes.left : ship_changes.joined).push_back(was);
        if (!kinds_kept) continue;
        const std::size_t from = went.kind.value.index();
        const std::size_t to = came.kind.value.index();
        // Only a variant left without a value has no kind, and the list of
        // kinds could not have been kept with one.
        assert(from < ObjectList::kind_count && to < ObjectList::kind_count);
        if (from != to) {
            for (const std::size_t k : {from, to}) {
                if ((kinds_changed >> k & 1U) == 0) kind_changes[k].clear();
                kinds_changed |= std::uint64_t{1} << k;
            }
            kind_changes[from].left.push_back(was);
            kind_changes[to].joined.push_back(was);
        }
    }
    if (!ships_kept ||
        !change_places(objects.ship_places_, ship_changes.left, ship_changes.joined, merged) ||
        !change_places(objects.other_places_, ship_changes.joined, ship_changes.left, merged))
        objects.ships_kept_ = false;
    if (!kinds_kept) {
        objects.kinds_kept_ = false;
    } else {
        const std::span<std::size_t> order(objects.kind_order_);
        for (std::size_t k = 0; k < ObjectList::kind_count && objects.kinds_kept_; ++k) {
            if ((kinds_changed >> k & 1U) == 0) continue;
            const std::span<std::size_t> places = order.subspan(
                objects.kind_starts_[k], objects.kind_starts_[k + 1] - objects.kind_starts_[k]);
            if (!change_places(places, kind_changes[k].left, kind_changes[k].joined, merged))
                objects.kinds_kept_ = false;
        }
    }
}

} // namespace saltmarch
