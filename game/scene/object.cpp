#include "game/scene/object.hpp"

#include "game/scene/numeric.hpp"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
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

std::optional<std::uint32_t> monster_type(const Object& object) {
    if (const auto* m = std::get_if<ObjectKind::Monster>(&object.kind.value)) return m->type;
    return std::nullopt;
}

CellXY position_cell(const Object& object) {
    return {cell_of(object.x), cell_of(object.y)};
}

namespace {

// The IEEE total order of binary32 as a signed key: negative values have
// their magnitude bits flipped so that they sort below, -0 just below +0.
std::int32_t total_order_key(float value) {
    auto bits = std::bit_cast<std::int32_t>(value);
    return bits < 0 ? static_cast<std::int32_t>(bits ^ 0x7FFFFFFF) : bits;
}

} // namespace

void sort_objects(std::vector<Object>& objects) {
    // Objects are big and most ticks leave the list in order, or nearly: the
    // keys are sorted, not the objects, and only the displaced ones move.
    const std::size_t n = objects.size();
    std::vector<std::int32_t> keys(n);
    bool sorted = true;
    for (std::size_t i = 0; i < n; ++i) {
        keys[i] = total_order_key(objects[i].y);
        if (i > 0 && keys[i] < keys[i - 1]) sorted = false;
    }
    if (sorted) return;
    std::vector<std::size_t> order(n);
    for (std::size_t i = 0; i < n; ++i)
        order[i] = i;
    std::ranges::stable_sort(order,
                             [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    // Place position i's object, order[i], following each cycle of the
    // permutation once.
    for (std::size_t start = 0; start < n; ++start) {
        if (order[start] == start) continue;
        Object held = std::move(objects[start]);
        std::size_t at = start;
        while (order[at] != start) {
            const std::size_t from = order[at];
            objects[at] = std::move(objects[from]);
            order[at] = at;
            at = from;
        }
        objects[at] = std::move(held);
        order[at] = at;
    }
}

} // namespace saltmarch

namespace saltmarch {

Frame animation_frame(const Object& object, std::uint64_t t) {
    std::uint64_t n = object.frames.size();
    if (n == 0) return {};
    auto pick = [&](std::uint64_t i) -> Frame {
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

} // namespace saltmarch
