/*
 * Keeps a flotilla's sub-state ring, judges whether an attack still has targets, and draws
 * weighted choices from the computer's own generator. The three share no state; each works only on
 * what its caller passes in.
 */
#include "game/scene/computer/planner_core.hpp"

#include "game/scene/computer/targets.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"

namespace saltmarch {

namespace {

constexpr std::size_t ring = 10;

bool fighting_ship(const Object& object) {
    if (!object.ship) return false;
    const std::uint8_t kind = object.ship->kind;
    // Boats and merchants never fight; the four special classes fight without
    // weapons of their own.
    if (kind == 0 || kind == 1) return false;
    if (kind >= 8 && kind <= 11) return true;
    return object.combat && !object.combat->weapons.empty();
}

} // namespace

void push_flotilla_state(std::vector<Flotilla>& flotillas, std::size_t index, std::uint32_t v) {
    // Slot 9 is followed by 0, overwriting the oldest entry; a saved index of 14 leads to slot 5.
    Flotilla& flotilla = flotillas.at(index);
    // A saved index past the ring is taken back into it.
    flotilla.sp = (flotilla.sp % ring + 1) % ring;
    flotilla.stack[flotilla.sp] = v;
    flotilla.state = v;
    flotilla.step = false;
}

TaskStatus attack_order_status(const Scene& scene, std::span<const ObjectId> ships, Side side,
                               const std::optional<std::array<std::uint32_t, 3>>& behaviour,
                               const CellRect& area) {
    // The masks belong to the whole flotilla, so the first fighting ship settles the answer and
    // later ones are not asked. Without a stored behaviour both masks are zero.
    for (const ObjectId id : ships) {
        const Object* object = object_by_id(scene.objects, id);
        if (object == nullptr || !fighting_ship(*object)) continue;
        const std::array<std::uint32_t, 3> masks =
            behaviour.value_or(std::array<std::uint32_t, 3>{});
        if (any_target(scene, side, masks[0], masks[1], area)) return {status_go_on, 0};
        return {status_finished, 10};
    }
    return {status_finished, 1};
}

std::size_t weighted_pick(Computer& computer, std::span<const std::uint32_t> weights) {
    if (weights.size() == 1) return 0;
    std::uint64_t sum = 0;
    for (const std::uint32_t w : weights)
        sum += w;
    // The old arithmetic added up in 32 bits.
    const auto total = static_cast<std::uint32_t>(sum);
    // The draw runs from 0 to total inclusive: weights 2 and 3 give a limit of 6, where 0 to 2
    // pick index 0 and 3 to 5 pick index 1. A total of 4294967295 wraps the limit to 0, and the
    // raw draw then avoids a division by zero.
    const std::uint32_t limit = total >= 1 ? total + 1 : 1;
    const std::uint32_t r = limit == 0 ? draw(computer.rng) : draw(computer.rng) % limit;
    std::uint32_t running = 0;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        running += weights[i];
        if (running >= r) return i;
    }
    return 0;
}

} // namespace saltmarch
