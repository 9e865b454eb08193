#include "game/scene/object.hpp"

#include "game/scene/numeric.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <variant>

namespace saltmarch {

Object::Object() = default;
Object::~Object() = default;
Object::Object(const Object&) = default;
Object::Object(Object&&) noexcept = default;
Object& Object::operator=(const Object&) = default;
Object& Object::operator=(Object&&) noexcept = default;

std::optional<std::uint32_t> building_type(const Object& object) {
    if (const auto* b = std::get_if<ObjectKind::Building>(&object.kind.value)) return b->type;
    if (const auto* b = std::get_if<ObjectKind::Barbarian>(&object.kind.value)) return b->type;
    return std::nullopt;
}

std::optional<Cell> lying_cell(const Object& object) {
    const auto& kind = object.kind.value;
    if (std::holds_alternative<ObjectKind::Whirlpool>(kind) ||
        std::holds_alternative<ObjectKind::Reef>(kind) ||
        std::holds_alternative<ObjectKind::Lava>(kind) ||
        std::holds_alternative<ObjectKind::Sheep>(kind))
        return object.cell;
    return std::nullopt;
}

std::vector<std::int32_t> object_sort_keys(std::span<const Object> objects) {
    std::vector<std::int32_t> keys(objects.size());
    for (std::size_t i = 0; i < objects.size(); ++i)
        keys[i] = object_sort_key(objects[i].y);
    return keys;
}

void sort_objects(std::vector<Object>& objects) {
    std::vector<std::size_t> moved;
    sort_objects(objects, object_sort_keys(objects), moved);
}

namespace {

// Asks for every line of an object: the sort moves objects that lie far
// apart, and a move reads its source member by member, one miss after
// another, unless the lines are on their way already.
void fetch_whole(const Object& object) {
    const char* bytes = reinterpret_cast<const char*>(&object);
    for (std::size_t at = 0; at < sizeof(Object); at += 64)
        __builtin_prefetch(bytes + at);
}

// Puts the object into a place whose own object was moved away: the place's
// leftovers are ended and the object is moved in by construction, which
// makes each part anew where an assignment would first look at what the
// place holds and hand its leftovers back. Every value is the moved one's.
void relocate(Object& place, Object& object) {
    std::destroy_at(&place);
    std::construct_at(&place, std::move(object));
}

} // namespace

SortedRange sort_objects(std::vector<Object>& objects, std::span<const std::int32_t> keys,
                         std::vector<std::size_t>& moved) {
    // Objects are big and most ticks leave the list in order, or nearly: the
    // keys are sorted, not the objects, and only the displaced ones move.
    const std::size_t n = objects.size();
    assert(keys.size() == n);
#ifndef NDEBUG
    for (std::size_t i = 0; i < n; ++i)
        assert(keys[i] == object_sort_key(objects[i].y));
#endif
    // The places before the first key lower than the one before it are in
    // order already; the sort starts there.
    std::size_t first = 1;
    while (first < n && keys[first] >= keys[first - 1])
        ++first;
    if (first >= n) return {};
    // Kept from one sort to the next: the list is sorted after every step
    // that moves a ship.
    thread_local std::vector<std::size_t> order;
    order.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        order[i] = i;
    // A stable order is the only one there is for these keys, so insertion
    // gives the stable sort's answer; it costs the displacements, which a
    // tick keeps few, and the sort takes over when they are many. The
    // lowest place an object is put and the highest one taken from bound
    // the places that move: the cycles below walk only between them.
    // An object whose key is not below the last of those placed before it
    // stays where it is, as the largest so far: only the others are put in.
    const std::size_t budget = 8 * n + 64;
    std::size_t shifts = 0;
    std::size_t lowest = first;
    std::size_t end = first + 1;
    std::int32_t top = keys[first - 1];
    for (std::size_t i = first; i < n; ++i) {
        const std::int32_t key = keys[i];
        if (key >= top) {
            top = key;
            continue;
        }
        if (shifts > budget) break;
        std::size_t at = i;
        for (; at > 0 && key < keys[order[at - 1]]; --at)
            order[at] = order[at - 1];
        order[at] = i;
        shifts += i - at;
        lowest = std::min(lowest, at);
        end = i + 1;
    }
    if (shifts > budget) {
        for (std::size_t i = 0; i < n; ++i)
            order[i] = i;
        std::ranges::stable_sort(order,
                                 [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
        lowest = 0;
        end = n;
    }
    moved.resize(n);
    for (std::size_t i = lowest; i < end; ++i)
        moved[order[i]] = i;
    // Place position i's object, order[i], following each cycle of the
    // permutation once. The one object held out of the list takes each
    // cycle's first object and gives it back at the cycle's end. While one
    // object moves, the next one of its cycle is fetched.
    thread_local std::optional<Object> held;
    for (std::size_t start = lowest; start < end; ++start) {
        if (order[start] == start) continue;
        fetch_whole(objects[order[start]]);
        held.reset();
        held.emplace(std::move(objects[start]));
        std::size_t at = start;
        while (order[at] != start) {
            const std::size_t from = order[at];
            if (order[from] != start) fetch_whole(objects[order[from]]);
            relocate(objects[at], objects[from]);
            order[at] = at;
            at = from;
        }
        relocate(objects[at], *held);
        order[at] = at;
    }
    return {lowest, end};
}

} // namespace saltmarch

namespace saltmarch {

const Frame& animation_frame(const Object& object, std::uint64_t t) {
    static const Frame none{};
    std::uint64_t n = object.frames.size();
    if (n == 0) return none;
    auto pick = [&](std::uint64_t i) -> const Frame& {
        // Ship rules can name frames a small list does not have; the last
        // frame stands in for them.
        return object.frames[std::min(i, n - 1)];
    };
    if (object.fixed_frame) {
        auto q = saturating_floor<std::uint64_t>(static_cast<float>(n) * *object.fixed_frame);
        return pick(std::min(n - 1, q));
    }
    std::uint64_t s = t / (object.frame_period == 0 ? 1 : object.frame_period);
    if (!object.ship) return pick(s % n);
    const Ship& ship = *object.ship;
    std::uint64_t heading = ship.heading;
    if (n < 88) {
        std::uint64_t k = std::min<std::uint64_t>(n, 4);
        return pick((k * heading + s % k) % n);
    }
    if (ship.rotation) return pick(32 + (*ship.rotation % 24));
    if (ship.ram_hit && ship.ram_hit->frame) return pick(*ship.ram_hit->frame);
    if (n >= 152 && ship.furl > 0.0F) {
        if (ship.furl >= 4.0F)
            return pick(8 * heading + std::min<std::uint64_t>(ship.rock, 3) + 92);
        return pick(8 * heading +
                    std::min<std::uint64_t>(saturating_floor<std::uint64_t>(ship.furl), 3) + 88);
    }
    if (ship.ram_run && ship.ram_run->stage == RamStage::Back && ship.kind != 0 && ship.kind != 1 &&
        ship.kind != 10)
        return pick(4 * heading + (3 - ((ship.ram_run->ticks / 6) & 3U)));
    if (!ship.path.empty()) return pick(4 * heading + (s & 3U));
    return pick(4 * heading + std::min<std::uint64_t>(ship.rock, 3) + 56);
}

// A frame of an animation, none when the index is outside it or the frame
// is empty.
const Frame* frame_of(const SharedAnimation& animation, std::int64_t index) {
    if (!animation || index < 0 || static_cast<std::size_t>(index) >= animation->size())
        return nullptr;
    const Frame& frame = (*animation)[static_cast<std::size_t>(index)];
    return frame.empty() ? nullptr : &frame;
}

namespace {

const Frame* fish_frame(const Scene& scene, const Object& object, std::uint64_t time) {
    std::size_t size = 2;
    if (object.deposit && object.deposit->remaining) {
        auto u = saturating_floor<std::int64_t>(*object.deposit->remaining * 100.0F / 1000.0F);
        size = u <= 35 ? 0 : u <= 70 ? 1 : 2;
    }
    const auto& set = scene.sprites.fish[size];
    auto count = [](const SharedAnimation& a) -> std::int64_t {
        return a ? static_cast<std::int64_t>(a->size()) : 0;
    };
    const auto& idle = set[0];
    const auto& rising = set[1];
    const auto& sinking = set[2];
    if (auto g = scene.tick.shoals_up.find(object.id);
        g != scene.tick.shoals_up.end() && g->second < 1.32F && count(rising) > 0) {
        std::int64_t n = count(rising);
        auto i = saturating_floor<std::int64_t>(static_cast<float>(n) *
                                                std::min(g->second / 1.32F, 1.0F));
        if (const Frame* f = frame_of(rising, std::min(n - 1, i))) return f;
    } else if (auto h = scene.tick.shoals_shown.find(object.id);
               h != scene.tick.shoals_shown.end() && h->second < 1.32F && count(sinking) > 0) {
        std::int64_t n = count(sinking);
        auto i = saturating_floor<std::int64_t>(static_cast<float>(n) *
                                                std::max(1.0F - h->second / 1.32F, 0.0F));
        if (const Frame* f = frame_of(sinking, std::min(n - 1, i))) return f;
    }
    if (count(idle) > 0)
        return frame_of(
            idle, static_cast<std::int64_t>((time / 40) % static_cast<std::uint64_t>(count(idle))));
    return nullptr;
}

std::optional<std::int64_t> state_frame(const Scene& scene, ObjectId id, bool& siren_unshown) {
    const auto& c = scene.combat;
    if (auto h = c.hazards.find(id); h != c.hazards.end()) return h->second.frame;
    if (auto l = c.leviathans.find(id); l != c.leviathans.end() && l->second.picture)
        return std::max(l->second.wanted, 0);
    if (auto g = c.gorgons.find(id); g != c.gorgons.end() && g->second.picture)
        return std::max(g->second.clock.frame, 0);
    if (auto k = c.castles.find(id); k != c.castles.end()) return std::max(k->second.frame, 0);
    if (auto k = c.chests.find(id); k != c.chests.end()) return std::max(k->second.frame, 0);
    if (auto f = scene.script.house_fades.find(id); f != scene.script.house_fades.end())
        return f->second.frame;
    if (auto s = c.sirens.find(id); s != c.sirens.end()) {
        if (s->second.picture) return std::max(s->second.clock.frame, 0);
        siren_unshown = true;
    }
    return std::nullopt;
}

bool stands_on(const Object& object, Cell cell) {
    if (position_cell(object) != cell) return false;
    const Ship& ship = *object.ship;
    return !(ship.landing && ship.task && std::holds_alternative<Task::Repair>(ship.task->value));
}

bool enters(const Object& object, Cell cell) {
    const Ship& ship = *object.ship;
    return ship.between &&
           (ship.move_state == MoveState::Stopping || ship.move_state == MoveState::Entering) &&
           ship.entering == cell;
}

// Whether the ship at index is the first standing on the cell, or with none
// standing there the first entering it.
bool first_on(const std::vector<Object>& objects, std::size_t index, Cell cell) {
    for (std::size_t i = 0; i < objects.size(); ++i)
        if (objects[i].ship && stands_on(objects[i], cell)) return i == index;
    for (std::size_t i = 0; i < objects.size(); ++i)
        if (objects[i].ship && enters(objects[i], cell)) return i == index;
    return false;
}

} // namespace

bool holds_cell(const std::vector<Object>& objects, std::size_t index) {
    if (index >= objects.size() || !objects[index].ship) return false;
    const Ship& ship = *objects[index].ship;
    if (ship.closing && ship.closing->contact_wait) return false;
    if (ship.between &&
        (ship.move_state == MoveState::Halting || ship.move_state == MoveState::Stopping ||
         ship.move_state == MoveState::Entering) &&
        !first_on(objects, index, ship.entering))
        return false;
    return first_on(objects, index, position_cell(objects[index]));
}

const Frame& object_frame(const Scene& scene, const Object& object, std::uint64_t time) {
    if (std::holds_alternative<ObjectKind::FishZone>(object.kind.value)) {
        if (const Frame* f = fish_frame(scene, object, time)) return *f;
    }
    bool siren_unshown = false;
    auto c = state_frame(scene, object.id, siren_unshown);
    if (c && !object.frames.empty()) {
        std::size_t i = *c < 0 ? 0 : static_cast<std::size_t>(*c);
        return object.frames[std::min(i, object.frames.size() - 1)];
    }
    return animation_frame(object, time);
}

} // namespace saltmarch
