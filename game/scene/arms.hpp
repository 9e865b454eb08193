#pragma once
// The arms of ships and forts (marine squads, weapons and their conditions),
// a ship's aims and behaviour switches, and the treasures it carries.

#include "game/scene/object.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace saltmarch {

struct Scene;

using ArmsConditions = std::array<std::vector<std::uint8_t>, 9>;

// The object's shooting arms categories: its ranged weapon kinds in the
// weapon list's order, then one 0 per archer squad and one 1 per slinger
// squad of a ship.
std::vector<std::uint8_t> shooting_arms(const Object& object);
// The same into a list the caller keeps for many objects, replacing its
// contents.
void shooting_arms_into(const Object& object, std::vector<std::uint8_t>& arms);
// The categories among shooting_arms, bit k for category k: for the rules
// that ask which kinds are aboard, not how many.
std::uint32_t shooting_kinds(const Object& object);
// How many arms shooting_arms lists, with shooting_kinds' answer, in one
// walk of the weapons that lists nothing: a fort's list runs to dozens of
// arms, and most steps it wants only their number and their kinds.
struct ShootingArmsCount {
    std::size_t count = 0;
    std::uint32_t kinds = 0;
    bool operator==(const ShootingArmsCount&) const = default;
};
ShootingArmsCount count_shooting_arms(const Object& object);
bool has_shooting_arms(const Object& object);
std::uint32_t arms_groups(const Object& object);
bool contains_byte(std::span<const std::uint8_t> list, std::uint8_t value);
std::optional<ArmsConditions> sync_arms_conditions(Object& object);
// The same fitting of a ship's condition lists, for a caller that needs no
// copy of them.
void fit_arms_conditions(Object& object);
// For a writer that changes a ship's squads, weapons or combat part, or the
// length of one of its condition lists, in place and does not fit the lists
// itself: the next fitting of the scene's lists fits this ship too.
void arms_changed(Scene& scene, ObjectId ship);
// Arms of category k aboard a ship: its squads for 0 to 2, its weapons of
// that kind for 3 to 8.
std::size_t arms_count(const Object& ship, std::size_t k);
// Gives `use` the condition of each arm of category k aboard a ship, in the
// list's order, as the fitted list holds it: the kept condition, or 100 for
// an arm the list does not reach yet; kept conditions past the arms aboard
// are left out. Read in place, so that no list is fitted or copied for a
// question. Answers the number of arms.
template <class Use>
std::size_t each_arm_condition(const Object& ship, std::size_t k, Use&& use) {
    const std::vector<std::uint8_t>& held = ship.ship->conditions[k];
    const std::size_t n = arms_count(ship, k);
    const std::size_t read = n < held.size() ? n : held.size();
    for (std::size_t i = 0; i < read; ++i)
        use(std::uint32_t{held[i]});
    for (std::size_t i = read; i < n; ++i)
        use(std::uint32_t{100});
    return n;
}
ArmsConditions ship_arms_conditions(const Object& object);
ArmsConditions fort_arms_conditions(const Object& object);
void set_fort_arms(Object& object, const ArmsConditions& lists);
std::uint32_t mean_arms_condition(const Object& object, std::uint8_t category);
void add_arms(Object& object, std::uint8_t category, std::uint8_t condition);
void remove_destroyed_arms(Object& object);
void set_aims(Object& ship, ObjectId target, std::uint8_t player, std::uint32_t groups);
void set_behaviour(Behaviour& behaviour, std::uint32_t which, std::uint32_t players,
                   std::uint32_t classes, std::uint32_t flags, bool keep);
void add_cargo(Ship& ship, Treasure treasure, std::optional<Side> owner);
Treasure remove_cargo(Ship& ship, std::size_t index);
void add_hero(Ship& ship, std::uint8_t hero);

} // namespace saltmarch
