/*
 * Orders a ship to board or ram another, answers whether it may, and weighs the marines on board.
 * Giving the order checks the target's side but not the command bits or the ship's kind, which
 * only the cursor's test looks at.
 */
#include "game/scene/combat/close_order.hpp"

#include "game/scene/arms.hpp"
#include "game/scene/combat/attack_orders.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/queries.hpp"

#include <algorithm>

namespace saltmarch {

bool has_boarders(const Ship& ship) {
    // Added in 64 bits so that large squads cannot wrap round to none.
    std::uint64_t squads =
        std::uint64_t{ship.crew.squads[0]} + ship.crew.squads[1] + ship.crew.squads[2];
    if (squads > 0) return true;
    return std::any_of(ship.heroes.begin(), ship.heroes.end(),
                       [](std::uint8_t hero) { return hero != 2; });
}

// Returns nothing on success. Each refusal comes before the first change, so a refused ship keeps
// its task and path.
Refusal order_close(Scene& scene, ObjectId ship, ObjectId target, bool board) {
    std::optional<std::size_t> index = find_object(scene.objects, ship);
    if (!index) return refuse(texts::no_such_ship);
    std::optional<std::size_t> other = find_object(scene.objects, target);
    if (!other) return refuse(texts::no_such_target);
    const Object& t = scene.objects[*other];
    Object& self = scene.objects[*index];
    if (!t.ship || !are_hostile(self, t)) return refuse(texts::choose_enemy_ship);
    if (!self.ship) return refuse(texts::not_a_ship);
    Ship& s = *self.ship;
    if (board) {
        if (!has_boarders(s)) return refuse(texts::no_crew_to_board);
        s.task = Task{Task::Board{target, std::nullopt, false}};
    } else {
        s.task = Task{Task::Ram{target}};
    }
    // The old path and closing state belong to the earlier task and would otherwise outlive it.
    s.path.clear();
    s.closing.reset();
    s.hook_busy = false;
    return std::nullopt;
}

bool can_close_on(const Scene& scene, ObjectId ship, ObjectId target, bool board) {
    std::optional<std::size_t> index = find_object(scene.objects, ship);
    std::optional<std::size_t> other = find_object(scene.objects, target);
    if (!index || !other) return false;
    const Object& self = scene.objects[*index];
    if (!self.ship) return false;
    std::uint32_t bits = command_bits(scene, *index);
    if (board) {
        if ((bits & command_board) == 0 || !has_boarders(*self.ship)) return false;
    } else if ((bits & 8U) == 0) {
        return false;
    }
    // Kinds 0 and 1 can neither board nor ram.
    if (!scene.objects[*other].ship || self.ship->kind < 2) return false;
    return (command_bits(scene, *other) & command_close_combat) != 0;
}

std::uint32_t crew_strength(const Scene& scene, std::size_t index) {
    if (index >= scene.objects.size() || !scene.objects[index].ship) return 0;
    const Object& object = scene.objects[index];
    // Worth in thousandths per point of condition, rounded down marine by marine: a condition of
    // 100 counts 52, 102 or 150.
    constexpr std::uint32_t worth[3] = {525, 1020, 1500};
    std::uint32_t sum = 0;
    // The crew's lists as ship_arms_conditions pads or cuts them to the
    // squads, read in place: the computer players weigh many ships a step.
    for (std::size_t k = 0; k < 3; ++k)
        each_arm_condition(object, k, [&](std::uint32_t c) { sum += c * worth[k] / 1000; });
    // Applied before the experience, which therefore works on the tenfold sum.
    if (object.ship->kind == 11) sum = wrapping_mul(sum, 10);
    // The product wraps in 32 bits as a signed number; a negative experience
    // takes strength away.
    std::int32_t hundreds = object.ship->experience / 100;
    // A sum of 150 with experience 2000 gives 150 × 20 / 100 = 30 more, so 180; with -2000 it
    // gives 120. Experience between -99 and 99 changes nothing.
    auto product =
        static_cast<std::int32_t>(wrapping_mul(sum, static_cast<std::uint32_t>(hundreds)));
    return wrapping_add(sum, static_cast<std::uint32_t>(product / 100));
}

} // namespace saltmarch
