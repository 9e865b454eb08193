/*
 * Counts the arms a ship or fort holds, reads their conditions and changes both together. A ship's
 * arms of categories 0 to 2 are numbers in its crew squads and the higher ones bytes in its combat
 * weapons, while conditions lie in one list per category; fit_arms_conditions brings those lists
 * to the counted lengths, and adding or destroying arms builds on it. A fort pairs each weapon
 * with the condition at the same index instead. The rest sets a ship's aims and behaviour modes
 * and keeps its treasures, heal slots and magic counts in step.
 */
#include "game/scene/arms.hpp"

#include "game/scene/scene.hpp"

#include <algorithm>
#include <array>
#include <numeric>
#include <vector>

namespace saltmarch {

namespace {

// The ranged kinds: every category byte up to 10 but the swordsmen (2). The
// shooting-arms queries below are all built on this one rule; each applies
// it inside its own walk, so that no list is made for a question that needs
// none.
bool shoots(std::uint8_t weapon) {
    return weapon <= 10 && weapon != 2;
}

// Requires the combat part too, so callers may dereference object.combat once this holds.
bool is_fort(const Object& object) {
    auto type = building_type(object);
    return type && is_fort_type(*type) && object.combat;
}

} // namespace

// For k up to 2 the object must have a ship part, which is read unchecked; for higher k a missing
// combat part counts as no arms.
std::size_t arms_count(const Object& object, std::size_t k) {
    if (k <= 2) return object.ship->crew.squads[k];
    if (!object.combat) return 0;
    return static_cast<std::size_t>(
        std::count(object.combat->weapons.begin(), object.combat->weapons.end(), k));
}

std::vector<std::uint8_t> shooting_arms(const Object& object) {
    std::vector<std::uint8_t> arms;
    shooting_arms_into(object, arms);
    return arms;
}

void shooting_arms_into(const Object& object, std::vector<std::uint8_t>& arms) {
    arms.clear();
    // Without a combat part the answer is empty, even for a ship with archers or slingers aboard;
    // the count and the yes-or-no query below keep the same rule.
    if (!object.combat) return;
    // One allocation: a fort's list runs to dozens of arms.
    std::size_t most = object.combat->weapons.size();
    if (object.ship) most += std::size_t{object.ship->crew.squads[0]} + object.ship->crew.squads[1];
    arms.reserve(most);
    for (std::uint8_t w : object.combat->weapons)
        if (shoots(w)) arms.push_back(w);
    if (object.ship) {
        arms.insert(arms.end(), object.ship->crew.squads[0], 0);
        arms.insert(arms.end(), object.ship->crew.squads[1], 1);
    }
}

ShootingArmsCount count_shooting_arms(const Object& object) {
    ShootingArmsCount arms;
    if (!object.combat) return arms;
    for (std::uint8_t w : object.combat->weapons) {
        if (!shoots(w)) continue;
        ++arms.count;
        // The shift stays within the mask because shoots lets through no byte above 10. Weapons
        // {3, 3, 5} with two archer squads give a count of 5 and kinds 1 + 8 + 32 = 41.
        arms.kinds |= 1U << w;
    }
    if (object.ship) {
        const auto& squads = object.ship->crew.squads;
        arms.count += std::size_t{squads[0]} + squads[1];
        if (squads[0] > 0) arms.kinds |= 1U;
        if (squads[1] > 0) arms.kinds |= 2U;
    }
    return arms;
}

std::uint32_t shooting_kinds(const Object& object) {
    return count_shooting_arms(object).kinds;
}

bool has_shooting_arms(const Object& object) {
    // shooting_kinds' answer, the crew asked first: a ship with shooters
    // aboard leaves its weapons' list, one more block to read, alone.
    if (!object.combat) return false;
    if (object.ship && (object.ship->crew.squads[0] > 0 || object.ship->crew.squads[1] > 0))
        return true;
    // The first that shoots answers: a fort's list runs to dozens of arms.
    const std::vector<std::uint8_t>& weapons = object.combat->weapons;
    return std::any_of(weapons.begin(), weapons.end(), shoots);
}

std::uint32_t arms_groups(const Object& object) {
    // The bits are the ones set_aims tests for its four aim slots. The top one is set for any
    // object; set_aims itself limits that slot to certain ship kinds. Swordsmen count towards 0x1
    // here, though they are no shooting arm.
    std::uint32_t mask = 0x1000000;
    if (object.ship) {
        const auto& s = object.ship->crew.squads;
        if (s[0] + s[1] + s[2] > 0) mask |= 0x1;
    }
    if (object.combat) {
        for (std::uint8_t w : object.combat->weapons) {
            if (w >= 3 && w <= 5) mask |= 0x100;
            if (w >= 6 && w <= 8) mask |= 0x10000;
        }
    }
    return mask;
}

bool contains_byte(std::span<const std::uint8_t> list, std::uint8_t value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

void fit_arms_conditions(Object& object) {
    if (!object.ship) return;
    auto& lists = object.ship->conditions;
    // Every object of the scene at every call: the weapons are counted in
    // one walk rather than one a category.
    std::array<std::size_t, arms_category_count> counts{};
    for (std::size_t k = 0; k <= 2 && k < counts.size(); ++k)
        counts[k] = object.ship->crew.squads[k];
    // Bytes 0 to 2 in the weapon list are passed over, since the squads already gave those counts.
    if (object.combat)
        for (std::uint8_t w : object.combat->weapons)
            if (w > 2 && w < counts.size()) ++counts[w];
    // Almost always every list fits already: the nine sizes are compared in
    // one go, and only a ship whose arms changed has its lists resized.
    bool fits = true;
    for (std::size_t k = 0; k < lists.size(); ++k)
        fits &= lists[k].size() == counts[k];
    if (fits) return;
    // Lists are cut or padded at the end, so the first entries keep their values: {40, 70, 90}
    // becomes {40, 70} for two arms and {40, 70, 90, 100} for four.
    for (std::size_t k = 0; k < lists.size(); ++k)
        lists[k].resize(counts[k], 100);
}

void arms_changed(Scene& scene, ObjectId ship) {
    ArmsFits& fits = scene.memos.arms_fits;
    // A step names a handful at most; past that a whole fitting is cheaper
    // than the list, and the list stays small.
    constexpr std::size_t most = 64;
    if (fits.changed.size() < most) {
        fits.changed.push_back(ship);
    } else {
        // The ship is not added here, because the whole fitting covers it with the rest.
        fits.fitted.reset();
        fits.changed.clear();
    }
}

std::optional<ArmsConditions> sync_arms_conditions(Object& object) {
    if (!object.ship) return std::nullopt;
    fit_arms_conditions(object);
    return object.ship->conditions;
}

// Works on a copy, so the object's own lists stay as they are, fitted or not.
ArmsConditions ship_arms_conditions(const Object& object) {
    if (!object.ship) return {};
    ArmsConditions lists = object.ship->conditions;
    for (std::size_t k = 0; k < lists.size(); ++k)
        lists[k].resize(arms_count(object, k), 100);
    return lists;
}

// Weapons {4, 6, 4} with conditions {80, 50} give {80, 100} for category 4 and {50} for category
// 6: a weapon past the end of the conditions counts as 100. Kinds above 8 have no list and are
// left out.
ArmsConditions fort_arms_conditions(const Object& object) {
    ArmsConditions lists{};
    if (!is_fort(object)) return lists;
    const Combatant& combat = *object.combat;
    for (std::size_t i = 0; i < combat.weapons.size(); ++i) {
        std::uint8_t k = combat.weapons[i];
        if (k > 8) continue;
        lists[k].push_back(i < combat.conditions.size() ? combat.conditions[i] : 100);
    }
    return lists;
}

// Rebuilds both lists at equal length and in ascending category, so the weapons' former order is
// not kept.
void set_fort_arms(Object& object, const ArmsConditions& lists) {
    if (!is_fort(object)) return;
    Combatant& combat = *object.combat;
    combat.weapons.clear();
    combat.conditions.clear();
    for (std::size_t k = 0; k < lists.size(); ++k) {
        for (std::uint8_t condition : lists[k]) {
            combat.weapons.push_back(static_cast<std::uint8_t>(k));
            combat.conditions.push_back(condition);
        }
    }
}

std::uint32_t mean_arms_condition(const Object& object, std::uint8_t category) {
    // Also keeps the category within the nine condition lists that each_arm_condition indexes
    // unchecked.
    if (category >= 9) return 100;
    // The one list is read in place, as ship_arms_conditions and
    // fort_arms_conditions would make it: a shot asks this of its shooter,
    // and the nine lists are not copied for it.
    std::uint64_t sum = 0;
    std::size_t n = 0;
    if (object.ship) {
        n = each_arm_condition(object, category, [&sum](std::uint32_t c) { sum += c; });
    } else if (is_fort(object)) {
        const Combatant& combat = *object.combat;
        for (std::size_t i = 0; i < combat.weapons.size(); ++i) {
            if (combat.weapons[i] != category) continue;
            sum += i < combat.conditions.size() ? combat.conditions[i] : 100;
            ++n;
        }
    } else {
        return 100;
    }
    if (n == 0) return 100;
    // Rounds down: conditions 100 and 55 give 77.
    return static_cast<std::uint32_t>(sum / n);
}

// The arm is counted before the fitting, so that the fitting appends its entry at the end of the
// list.
void add_arms(Object& object, std::uint8_t category, std::uint8_t condition) {
    if (!object.ship || category > 8) return;
    if (category >= 3) {
        if (!object.combat) return;
        object.combat->weapons.push_back(category);
    } else {
        object.ship->crew.squads[category] += 1;
    }
    fit_arms_conditions(object);
    auto& list = object.ship->conditions[category];
    // The new arm's entry of 100 made by the sync is its given condition.
    if (!list.empty()) list.back() = condition;
}

void remove_destroyed_arms(Object& object) {
    if (!object.ship) return;
    // Fitting first gives one entry per arm, so the number of zeros struck out is the number of
    // arms to take away.
    fit_arms_conditions(object);
    for (std::size_t k = 0; k < object.ship->conditions.size(); ++k) {
        auto& list = object.ship->conditions[k];
        auto kept = std::remove(list.begin(), list.end(), std::uint8_t{0});
        std::size_t removed = static_cast<std::size_t>(list.end() - kept);
        list.erase(kept, list.end());
        if (removed == 0) continue;
        if (k <= 2) {
            auto& squads = object.ship->crew.squads[k];
            // Stops at 0, as the unsigned count would otherwise wrap round.
            squads = squads > removed ? static_cast<std::uint32_t>(squads - removed) : 0;
        } else if (object.combat) {
            auto& weapons = object.combat->weapons;
            for (std::size_t d = 0; d < removed; ++d) {
                // Which weapon of a kind goes makes no difference, as conditions are kept per
                // category; the last one is taken. Weapons {3, 4, 3} with conditions {0, 60} for
                // category 3 become {3, 4} and {60}. The step before base() is needed because a
                // reverse iterator's base lies one past its element.
                auto last = std::find(weapons.rbegin(), weapons.rend(), k);
                if (last == weapons.rend()) break;
                weapons.erase(std::next(last).base());
            }
        }
    }
}

void set_aims(Object& object, ObjectId target, std::uint8_t player, std::uint32_t groups) {
    if (!object.ship) return;
    Ship& ship = *object.ship;
    constexpr std::uint32_t bits[4] = {0x1, 0x100, 0x10000, 0x1000000};
    bool special = ship.kind == 8 || ship.kind == 9;
    for (std::size_t g = 0; g < 4; ++g) {
        if ((groups & bits[g]) == 0 || (g == 3 && !special)) continue;
        ship.behaviour.aims[g] = {target, AimState::Committed, static_cast<std::int8_t>(player)};
        ship.behaviour.fire_state = FireState::Pursuit;
        ship.attack_plan = {
            .planned = 0, .plan_from = {0, 0}, .plan_goal = {0, 0}, .first_plan = true};
        // Releases the other slots among the first three unless they are committed to this same
        // target. With groups 0x101 slot 0 is therefore still committed after slot 1 has been set,
        // while an old target in slot 2 is released.
        for (std::size_t other = 0; other < 3; ++other) {
            if (other == g) continue;
            Aim& aim = ship.behaviour.aims[other];
            if (aim.target != no_object &&
                (aim.target != target || aim.state != AimState::Committed))
                aim.state = AimState::Released;
        }
    }
    ship.firing = true;
}

// Only a mode that goes from off to on takes over the players, classes and positions; switching
// off, or asking for a mode already on, leaves them alone. Which 1 with flags 0x2000003 turns on
// guard and ram and sets positions to 3; if guard was on already, ram newly turned on is enough.
void set_behaviour(Behaviour& behaviour, std::uint32_t which, std::uint32_t players,
                   std::uint32_t classes, std::uint32_t flags, bool keep) {
    bool turned_on = false;
    auto on = [&](bool& mode) {
        if (!mode) turned_on = true;
        mode = true;
    };
    switch (which) {
    case 1:
        on(behaviour.guard);
        if ((flags & 0x2000000U) != 0) on(behaviour.ram);
        if ((flags & 0x4000000U) != 0) on(behaviour.board);
        break;
    case 2:
        behaviour.guard = false;
        break;
    case 3:
        on(behaviour.aggressor);
        break;
    case 4:
        behaviour.aggressor = false;
        break;
    case 5:
        on(behaviour.board);
        break;
    case 6:
        on(behaviour.ram);
        break;
    case 14:
        behaviour.board = false;
        break;
    case 15:
        behaviour.ram = false;
        break;
    default:
        return;
    }
    if (!turned_on) return;
    behaviour.positions = static_cast<std::uint8_t>(flags & 0xFFU);
    behaviour.players = players;
    behaviour.classes = classes;
    // With keep, a fire state already under way survives the switch.
    if (!(keep && behaviour.fire_state != FireState::None))
        behaviour.fire_state = FireState::AimedOnSwitch;
}

namespace {

// An absent owner compares unequal to any side, so it gets the flag too.
bool heal_flag(const Treasure& t, const std::optional<Side>& owner) {
    return (t.kind == 15 || t.kind == 16) && owner != Side{4, 0};
}

} // namespace

void add_cargo(Ship& ship, Treasure treasure, std::optional<Side> owner) {
    // Heal slots match treasures by index, so surplus slots are cut and absent ones filled in
    // before the new pair is appended.
    if (ship.heal_slots.size() > ship.treasures.size())
        ship.heal_slots.resize(ship.treasures.size());
    for (std::size_t i = ship.heal_slots.size(); i < ship.treasures.size(); ++i)
        ship.heal_slots.push_back({0, heal_flag(ship.treasures[i], owner)});
    if (treasure.kind == 9 || treasure.kind == 17) {
        // Set before the treasure is stored, so both the magic count and the cargo entry carry 13.
        if (treasure.kind == 17) treasure.param = 13;
        if (!ship.magic) ship.magic = ShipMagic{};
        ship.magic->owner = owner;
        if (treasure.param <= 13) ship.magic->counts[treasure.param] += 1;
    }
    ship.heal_slots.push_back({0, heal_flag(treasure, owner)});
    ship.treasures.push_back(treasure);
}

Treasure remove_cargo(Ship& ship, std::size_t index) {
    if (index < ship.heal_slots.size())
        ship.heal_slots.erase(ship.heal_slots.begin() + static_cast<std::ptrdiff_t>(index));
    // An index past the end answers a default Treasure.
    if (index >= ship.treasures.size()) return {};
    Treasure removed = ship.treasures[index];
    ship.treasures.erase(ship.treasures.begin() + static_cast<std::ptrdiff_t>(index));
    // Removal lowers no count itself: the magic part goes only when a magical treasure leaves and
    // the counts already stand at zero.
    bool magical = removed.kind == 9 || (removed.kind >= 17 && removed.kind <= 26);
    if (magical && ship.magic &&
        std::all_of(ship.magic->counts.begin(), ship.magic->counts.end(),
                    [](std::uint32_t c) { return c == 0; }))
        ship.magic.reset();
    return removed;
}

void add_hero(Ship& ship, std::uint8_t hero) {
    ship.heroes.push_back(hero);
    // Hero 5 starts this count afresh on each joining.
    if (hero == 5) ship.argus_count = 0;
}

} // namespace saltmarch
