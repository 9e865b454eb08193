#pragma once
// The scene's object list: a vector of objects that also answers lookups by
// id without walking it. Every module finds objects by id many times a step
// while the list changes only a few times; the list keeps an id index built
// on the first lookup after a change and drops it when the list is changed
// through its own members.
//
// The index is never saved, copied or hashed: a copy starts without one.
// Ids may repeat; such an id is answered by the walk, so the answer is
// always the first match in list order. A change made through a plain
// vector reference that keeps the length and the storage, such as a sort or
// a swap of two objects, is caught too: an answer is only taken when the
// object at its place still has the id, and a repeated id is never indexed,
// so reordering the same objects cannot make the index point past an
// earlier match. What it cannot see is an object overwritten in place by one
// with another id: ids are given before an object joins the list, and a
// build with assertions checks every answer against the walk.

#include "game/scene/ids.hpp"
#include "game/scene/object.hpp"
#include "game/scene/self_checks.hpp"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace saltmarch {

// The variant index of the kind K of ObjectKind, as kind_index gives it.
template <typename K, std::size_t I = 0>
constexpr std::size_t kind_number() {
    using Kinds = decltype(ObjectKind::value);
    static_assert(I < std::variant_size_v<Kinds>, "not a kind of ObjectKind");
    if constexpr (std::is_same_v<std::variant_alternative_t<I, Kinds>, K>)
        return I;
    else
        return kind_number<K, I + 1>();
}

class ObjectList : public std::vector<Object> {
public:
    using Base = std::vector<Object>;

    // The copies, assignments and changes that are not templates are
    // defined once in object_list.cpp, for the build's sake: each makes the
    // vector's own member for a 2 KB record, in every unit that sees the
    // scene otherwise.
    ObjectList() = default;
    ObjectList(std::initializer_list<Object> objects);
    ObjectList(const Base& objects);
    ObjectList(Base&& objects) noexcept;
    ObjectList(const ObjectList& other);
    ObjectList(ObjectList&& other) noexcept;
    ~ObjectList() = default;

    ObjectList& operator=(const ObjectList& other);
    ObjectList& operator=(ObjectList&& other) noexcept;
    ObjectList& operator=(const Base& objects);
    ObjectList& operator=(Base&& objects) noexcept;
    ObjectList& operator=(std::initializer_list<Object> objects);

    // The members that change the list's length, order or contents drop the
    // index.
    void push_back(const Object& object);
    void push_back(Object&& object);
    template <class... Args>
    Object& emplace_back(Args&&... args) {
        joining(1);
        return Base::emplace_back(std::forward<Args>(args)...);
    }
    iterator insert(const_iterator at, const Object& object);
    iterator insert(const_iterator at, Object&& object);
    iterator insert(const_iterator at, std::initializer_list<Object> objects);
    iterator insert(const_iterator at, size_type n, const Object& object);
    template <class It>
    iterator insert(const_iterator at, It first, It last) {
        const std::size_t before = size();
        dropped();
        const iterator placed = Base::insert(at, first, last);
        arrivals_ += size() - before;
        return placed;
    }
    template <class... Args>
    iterator emplace(const_iterator at, Args&&... args) {
        joining(1);
        return Base::emplace(at, std::forward<Args>(args)...);
    }
    iterator erase(const_iterator at);
    iterator erase(const_iterator first, const_iterator last);
    void pop_back();
    void clear() noexcept {
        changed();
        Base::clear();
        arrivals_ = 0;
    }
    void resize(size_type n);
    void resize(size_type n, const Object& object);
    void swap(ObjectList& other) noexcept;
    template <class... Args>
    void assign(Args&&... args) {
        changed();
        Base::assign(std::forward<Args>(args)...);
        arrivals_ = size();
    }

    // The place of the first object with the id, in list order: what a walk
    // of the list answers. The tick asks thousands of these a step, nearly
    // all of ids the dense index holds, so that answer is given here and the
    // rest out of line.
    std::optional<std::size_t> find(ObjectId id) const {
        if (indexed_ && indexed_data_ == data() && indexed_size_ == size() &&
            id.value < index_.size()) {
            const Entry& entry = index_[id.value];
            if (entry.id == id) {
                if (entry.at < size() && (*this)[entry.at].id == id) {
                    assert(!self_check_due() || walk(id) == entry.at);
                    return entry.at;
                }
                if (entry.at == absent) {
                    assert(!self_check_due() || !walk(id));
                    return std::nullopt;
                }
            }
        }
        return look_up(id);
    }

    // Whether more than one object holds some id. Without, the first object
    // with an object's id is that object itself, and a walk that asks so of
    // each object it visits needs no lookup. Read from the index, which is
    // built for it when the list changed since: a reorder of the same
    // objects leaves the answer as it was.
    bool ids_repeat() const {
        index_now();
        return ids_repeat_;
    }

    // The places, in list order, of the objects with a ship part: what a
    // walk asking each object for its ship part finds. Many walks of a step
    // ask only about ships, fewer than half the objects; this list lets them
    // leave the other objects' lines unread. Kept like the index: dropped by
    // the members that change the list and carried through the sort. Unlike
    // the index it cannot check itself for nothing: a reorder or an object
    // put in place through a plain vector is told with changed(), as the
    // writers that do so tell it, and a build with assertions checks the
    // answers against the walk. Good until the list next changes.
    std::span<const std::size_t> ship_places() const {
        if (!ships_kept_ || ships_data_ != data() || ships_size_ != size()) keep_ship_places();
        assert(!self_check_due() || ship_places_hold());
        return ship_places_;
    }

    // The places, in list order, of the objects of one kind, `kind` being
    // the kind's variant index (kind_index): what a walk asking each
    // object's kind finds. A step walks the list for the few whirlpools,
    // shoals, lairs or flocks a dozen times; the places of every kind are
    // gathered in one walk and kept as the ship places are, carried through
    // the sort and dropped by the members that change the list. An object's
    // kind is given when it is made, and one put in place through a plain
    // vector is told with changed(); a build with assertions checks the
    // answers against the walk. Good until the list next changes.
    std::span<const std::size_t> kind_places(std::size_t kind) const {
        if (!kinds_kept_ || kinds_data_ != data() || kinds_size_ != size()) keep_kind_places();
        assert(!self_check_due() || kind_places_hold());
        if (kind >= kind_count) return {};
        return std::span<const std::size_t>(kind_order_)
            .subspan(kind_starts_[kind], kind_starts_[kind + 1] - kind_starts_[kind]);
    }

    template <typename K>
    std::span<const std::size_t> kind_places() const {
        return kind_places(kind_number<K>());
    }

    // The places, in list order, of the objects without a ship part: the
    // rest of the list beside ship_places(), for a walk that never asks
    // about a ship. Kept with the ship places, and good as long as they are.
    std::span<const std::size_t> other_places() const {
        (void)ship_places();
        return other_places_;
    }

    // A number that changes whenever the list changes through its members
    // or is sorted: an answer read from the list while the number stays the
    // same was read from the same objects in the same order.
    std::uint64_t generation() const noexcept { return generation_; }

    // Drops the index; for whoever changed the list through a plain vector.
    // Counts as a possible departure too: the change may have taken an
    // object out or put another in its place.
    void changed() const noexcept {
        dropped();
        ++departures_;
    }

    // What the questions "is this object still here, and whose is it" read:
    // equal marks mean no object has left the list or changed hands in
    // between, though others may have joined. Departures are counted by the
    // members that remove, by changed() and by owner_changed(); a removal
    // made past the members (std::erase_if over the vector) shows as fewer
    // objects than the joinings counted. A copy or an assignment takes a
    // count above both lists' own, so that a mark read from either list
    // before never matches the result.
    struct Roster {
        std::uint64_t departures = 0;
        std::uint64_t unseen = 0;
        bool operator==(const Roster&) const = default;
    };
    Roster roster() const noexcept { return {departures_, arrivals_ - size()}; }
    // The roster with the list's length, as the answers kept from one step
    // to the next are marked: equal marks mean the list holds the same
    // objects with the same owners, perhaps in another order.
    struct Mark {
        Roster roster{};
        std::size_t size = 0;
        bool operator==(const Mark&) const = default;
    };
    Mark mark() const noexcept { return {roster(), size()}; }
    // For the writers of an object's owner in place.
    void owner_changed() const noexcept { ++departures_; }

private:
    struct Entry {
        ObjectId id{};
        // The place of the id's one object, `repeated`, or, in an index
        // that holds every id up to its largest, the mark of an id no object
        // has.
        std::size_t at = 0;
    };
    static constexpr std::size_t repeated = static_cast<std::size_t>(-1);
    // An id between the list's ids that no object has, in a dense index.
    static constexpr std::size_t absent = static_cast<std::size_t>(-2);

    friend void sort_objects(ObjectList& objects, std::span<const std::int32_t> keys);

    std::optional<std::size_t> look_up(ObjectId id) const;
    void build_index() const;
    // Builds the index when the list's length or storage changed since.
    void index_now() const {
        if (!indexed_ || indexed_data_ != data() || indexed_size_ != size()) build_index();
    }
    std::optional<std::size_t> walk(ObjectId id) const;
    void keep_ship_places() const;
    bool ship_places_hold() const;
    void keep_kind_places() const;
    bool kind_places_hold() const;
    void dropped() const noexcept {
        indexed_ = false;
        ships_kept_ = false;
        kinds_kept_ = false;
        ++generation_;
    }
    // Before objects join: the index goes, the departures stay.
    void joining(std::size_t n) noexcept {
        dropped();
        arrivals_ += n;
    }
    // After taking another list's objects: above both counts.
    void took_from(const ObjectList& other) noexcept {
        dropped();
        departures_ = std::max(departures_, other.departures_) + 1;
        arrivals_ = size();
    }

    // By id. Valid while `indexed_` holds and the list still has the length
    // and the storage it was built for.
    mutable std::vector<Entry> index_;
    mutable bool indexed_ = false;
    mutable const Object* indexed_data_ = nullptr;
    mutable std::size_t indexed_size_ = 0;
    // Whether the index holds a repeated id; valid with the index.
    mutable bool ids_repeat_ = false;
    // The ship places, valid while `ships_kept_` holds and the list still
    // has the length and the storage they were read for.
    mutable std::vector<std::size_t> ship_places_;
    // The rest of the list's places, kept and valid with the ship places.
    mutable std::vector<std::size_t> other_places_;
    mutable bool ships_kept_ = false;
    mutable const Object* ships_data_ = nullptr;
    mutable std::size_t ships_size_ = 0;
    // The places of each kind, kind after kind, each kind's in list order
    // from its start; valid as the ship places are.
    static constexpr std::size_t kind_count = std::variant_size_v<decltype(ObjectKind::value)>;
    mutable std::vector<std::size_t> kind_order_;
    mutable std::array<std::size_t, kind_count + 1> kind_starts_{};
    mutable bool kinds_kept_ = false;
    mutable const Object* kinds_data_ = nullptr;
    mutable std::size_t kinds_size_ = 0;
    mutable std::uint64_t generation_ = 0;
    mutable std::uint64_t departures_ = 0;
    std::uint64_t arrivals_ = 0;
};

// Visits the places of the objects of the given kinds (kind_index), in list
// order: the kinds' kept places, read once before the first visit, merged.
// The visit may change the objects but no object's kind or place.
template <std::size_t N, typename Visit>
void visit_kind_places(const ObjectList& objects, const std::array<std::size_t, N>& kinds,
                       Visit visit) {
    std::array<std::span<const std::size_t>, N> rest;
    for (std::size_t k = 0; k < N; ++k)
        rest[k] = objects.kind_places(kinds[k]);
    while (true) {
        std::span<const std::size_t>* next = nullptr;
        for (std::span<const std::size_t>& places : rest)
            if (!places.empty() && (next == nullptr || places.front() < next->front()))
                next = &places;
        if (next == nullptr) return;
        const std::size_t at = next->front();
        *next = next->subspan(1);
        visit(at);
    }
}

// Visits the objects of the kinds `a` and `b` (kind_index), in list order.
template <typename Visit>
void visit_kinds(const ObjectList& objects, std::size_t a, std::size_t b, Visit visit) {
    visit_kind_places(objects, std::array{a, b}, [&](std::size_t at) { visit(objects[at]); });
}

// Sorts as sort_objects over the plain vector does, and carries the index to
// the objects' new places: the sort after sailing comes every step the ships
// move, and would otherwise cost the next lookup a new index.
void sort_objects(ObjectList& objects);
// The same over the objects' keys (object_sort_key of each y, in list order)
// read already.
void sort_objects(ObjectList& objects, std::span<const std::int32_t> keys);

} // namespace saltmarch
