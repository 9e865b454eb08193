/*
 * Decides when a mission is won or lost. The tick hands its dt to outcome_countdown, which waits
 * for its timer and then takes one of two paths: a mission without a goals entry gets a plain
 * check_outcome, while one with an entry weighs the victory tests in scene.tick.goal_tests against
 * the entry's defeat tests. Both kinds of test go through goal_test_holds, which relies on the
 * small predicates that read the scene. Only outcome_countdown and check_defeat_tests write, and
 * what they write is the TickState that carries progress from one check to the next.
 */
#include "game/scene/tick/outcome.hpp"

#include "game/scene/computer/active_goals.hpp"
#include "game/scene/geometry.hpp"
#include "game/scene/movement/sea_grid.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/object.hpp"
#include "game/scene/queries.hpp"

#include <algorithm>
#include <variant>

namespace saltmarch {

namespace {

// An object with no owner and one owned by the neutral side count alike as unowned.
bool real_owner(const Object& object) {
    return object.owner && *object.owner != neutral_side;
}

bool is_kind(const Object& object, std::size_t index) {
    return kind_index(object) == index;
}

// These must match the numbers kind_index returns; a change there would silently alter which
// objects the tests count.
constexpr std::size_t ship_kind = 0;
constexpr std::size_t building_kind = 1;
constexpr std::size_t barbarian_kind = 2;

bool human_ship(const Scene& scene, const Object& object) {
    return scene.is_human(object.owner) && object.ship.has_value();
}

// Both bounds are inclusive. An object that is not a building, or has no type, is never in range.
bool building_of_type(const Object& object, std::uint32_t low, std::uint32_t high) {
    auto type = is_kind(object, building_kind) ? building_type(object) : std::nullopt;
    return type && *type >= low && *type <= high;
}

// An unfinished settlement passes too; callers that need a finished one check built themselves.
bool human_settlement(const Scene& scene, const Object& object) {
    return scene.is_human(object.owner) && building_of_type(object, 50, 51);
}

// All four edges belong to the rectangle, so x0 == x1 and y0 == y1 still cover one cell.
bool inside(const GoalRect& rect, Cell cell) {
    return rect.x0 <= cell.x && cell.x <= rect.x1 && rect.y0 <= cell.y && cell.y <= rect.y1;
}

// The cell the position tests use: truncated toward zero, unlike the
// floored cell of the map modules.
Cell truncated_cell(const Object& object) {
    // An x of -32 gives -0.5 and so cell 0, where flooring would give -1.
    return {saturating_cast<std::int32_t>(object.x / 64.0F),
            saturating_cast<std::int32_t>(object.y / 64.0F)};
}

// Uses the object's stored cell, not truncated_cell, which serves the Argo and castle tests.
bool settlement_in_rect(const Scene& scene, const Object& object, const GoalRect& rect) {
    return human_settlement(scene, object) && object.built && inside(rect, object.cell);
}

template <typename T>
bool contains(const std::vector<T>& list, T value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Reads ship.ship without a check, so callers must first know the object is a ship, as human_ship
// tells them.
bool carries(const Object& ship, std::uint8_t kind) {
    return std::any_of(ship.ship->treasures.begin(), ship.ship->treasures.end(),
                       [&](const Treasure& treasure) { return treasure.kind == kind; });
}

bool has_argo(const Scene& scene) {
    return std::any_of(scene.objects.begin(), scene.objects.end(), [&](const Object& object) {
        return human_ship(scene, object) && object.ship->argo;
    });
}

bool any_settlement_in(const Scene& scene, const GoalRect& rect) {
    return std::any_of(scene.objects.begin(), scene.objects.end(), [&](const Object& object) {
        return settlement_in_rect(scene, object, rect);
    });
}

// Collects the finished human settlements in the rectangle, then looks for each held hero in the
// site lists of those settlements. One hero found only aboard a ship is enough to fail the test.
bool heroes_gathered(const Scene& scene, const GoalRect& rect) {
    std::vector<ObjectId> sites;
    for (const Object& object : scene.objects)
        if (settlement_in_rect(scene, object, rect)) sites.push_back(object.id);
    // Needed because a side with no heroes would otherwise pass: the loop below has nothing to
    // reject.
    if (sites.empty()) return false;
    for (std::uint8_t hero : human_heroes(scene)) {
        bool staying = std::any_of(sites.begin(), sites.end(), [&](ObjectId site) {
            auto found = scene.script.site_heroes.find(site);
            return found != scene.script.site_heroes.end() && contains(found->second, hero);
        });
        if (!staying) return false;
    }
    return true;
}

bool treasure_at_settlement(const Scene& scene, const GoalTest::TreasureAtSettlement& test) {
    for (const auto& [holder, treasure] : scene.script.held) {
        if (treasure.kind != test.kind) continue;
        const Object* site = object_by_id(scene.objects, holder);
        // The held list is keyed by id, and an id may have no object in the scene; such an entry
        // is passed over.
        if (site == nullptr || !human_settlement(scene, *site)) continue;
        // Without in_rect a settlement anywhere will do, even an unfinished one; built and the
        // rectangle matter only with it.
        if (!test.in_rect || (site->built && inside(test.rect, site->cell))) return true;
    }
    return false;
}

// Looks in three places: the delivered list, the human side's buildings, and its ships. The ranges
// are wider than in the other treasure tests: a building of type 55 or a ship of kind 11 counts
// here, but not for TreasureAtSettlement or TreasureAboard.
bool treasure_kept(const Scene& scene, std::uint8_t kind) {
    if (contains(scene.script.delivered, kind)) return true;
    for (const auto& [holder, treasure] : scene.script.held) {
        if (treasure.kind != kind) continue;
        const Object* site = object_by_id(scene.objects, holder);
        if (site != nullptr && scene.is_human(site->owner) && building_of_type(*site, 50, 62))
            return true;
    }
    return std::any_of(scene.objects.begin(), scene.objects.end(), [&](const Object& object) {
        return human_ship(scene, object) && object.ship->kind <= 11 && carries(object, kind);
    });
}

// Holds when neither of the two listed sides has a ship or a counted building with hull left, so
// it also holds if they were never present. With any_building the types run from 50 to 62,
// otherwise only 50 and 51 count.
bool rivals_beaten(const Scene& scene, bool any_building) {
    const std::uint32_t last_type = any_building ? 62 : 51;
    return std::none_of(scene.objects.begin(), scene.objects.end(), [&](const Object& object) {
        if (!object.owner || (*object.owner != Side{3, 2} && *object.owner != Side{3, 3}))
            return false;
        if (!object.combat || !(object.combat->hull > 0.0F)) return false;
        return is_kind(object, ship_kind) || building_of_type(object, 50, last_type);
    });
}

bool castles_cleared(const Scene& scene, const GoalRect& rect) {
    return std::none_of(scene.objects.begin(), scene.objects.end(), [&](const Object& object) {
        if (object.record.class_id != 66) return false;
        // An object of this class without combat data still counts as standing, the reverse of
        // rivals_beaten, which ignores such objects.
        if (object.combat && !(object.combat->hull > 0.0F)) return false;
        return inside(rect, truncated_cell(object));
    });
}

// An empty list holds. check_outcome therefore asks for a non-empty list before it relies on this.
bool all_hold(const Scene& scene, const std::vector<GoalTest>& tests) {
    return std::all_of(tests.begin(), tests.end(),
                       [&](const GoalTest& test) { return goal_test_holds(scene, test); });
}

bool is_strait_test(const GoalTest& test) {
    return std::holds_alternative<GoalTest::StraitOpen>(test.value);
}

// The first failing defeat test starts the countdown; a running one goes on.
void check_defeat_tests(Scene& scene, const std::vector<GoalTest>& tests, bool skip_strait) {
    for (const GoalTest& test : tests) {
        if (skip_strait && is_strait_test(test)) continue;
        if (!goal_test_holds(scene, test)) {
            // Set only when no countdown runs, so repeated failures do not push the defeat back to
            // the full 250 ticks.
            if (!scene.tick.losing) scene.tick.losing = outcome_hold_ticks;
            return;
        }
    }
}

} // namespace

// Goal 0 asks that no opposing side has a fighting ship, building or barbarian left. The others
// ask that no unowned object of the goal's classes remains, so one taken over by a real side stops
// counting.
bool standard_goal_met(const Scene& scene, std::uint64_t index) {
    // Must come before the table lookup below, which does no range check of its own.
    if (index >= standard_goal_count) return false;
    if (index == 0) {
        return std::none_of(scene.objects.begin(), scene.objects.end(), [&](const Object& object) {
            bool fighting = is_kind(object, ship_kind) || is_kind(object, building_kind) ||
                            is_kind(object, barbarian_kind);
            // real_owner comes first because the next line dereferences the owner. In a scene
            // without a human side, each real owner's fighting object keeps the goal unmet.
            return object.combat && fighting && real_owner(object) &&
                   (!scene.has_human() || *object.owner != scene.human_side());
        });
    }
    const MissionGoal& goal = standard_goal_table()[index];
    return std::none_of(scene.objects.begin(), scene.objects.end(), [&](const Object& object) {
        return object.combat && !real_owner(object) &&
               std::find(goal.class_ids.begin(), goal.class_ids.end(), object.record.class_id) !=
                   goal.class_ids.end();
    });
}

// Walks the objects rather than site_heroes, so heroes listed under an id with no human settlement
// in the scene are left out.
std::vector<std::uint8_t> human_heroes(const Scene& scene) {
    std::vector<std::uint8_t> heroes;
    for (const Object& object : scene.objects)
        if (human_ship(scene, object))
            heroes.insert(heroes.end(), object.ship->heroes.begin(), object.ship->heroes.end());
    for (const Object& object : scene.objects) {
        if (!human_settlement(scene, object)) continue;
        auto found = scene.script.site_heroes.find(object.id);
        if (found != scene.script.site_heroes.end())
            heroes.insert(heroes.end(), found->second.begin(), found->second.end());
    }
    return heroes;
}

bool goal_test_holds(const Scene& scene, const GoalTest& test) {
    using G = GoalTest;
    const auto& objects = scene.objects;
    // Checks human_ship before the predicate, which lets the predicates below read ship.ship
    // directly.
    auto any_human_ship = [&](auto&& predicate) {
        return std::any_of(objects.begin(), objects.end(), [&](const Object& object) {
            return human_ship(scene, object) && predicate(object);
        });
    };
    return std::visit(
        [&](const auto& t) -> bool {
            using T = std::decay_t<decltype(t)>;
            if constexpr (std::is_same_v<T, G::Standard>) {
                return standard_goal_met(scene, t.index);
            } else if constexpr (std::is_same_v<T, G::HeroJoined>) {
                return contains(scene.script.joined, t.hero);
            } else if constexpr (std::is_same_v<T, G::HeroHeld>) {
                return contains(human_heroes(scene), t.hero);
            } else if constexpr (std::is_same_v<T, G::HeroKept>) {
                // Holds until the hero has joined; after that the hero must be on a human ship or
                // in a human settlement.
                return !contains(scene.script.joined, t.hero) ||
                       contains(human_heroes(scene), t.hero);
            } else if constexpr (std::is_same_v<T, G::TreasureAboard>) {
                return any_human_ship([&](const Object& ship) {
                    return ship.ship->kind <= 9 && carries(ship, t.kind);
                });
            } else if constexpr (std::is_same_v<T, G::TreasureAtSettlement>) {
                return treasure_at_settlement(scene, t);
            } else if constexpr (std::is_same_v<T, G::TreasureKept>) {
                return treasure_kept(scene, t.kind);
            } else if constexpr (std::is_same_v<T, G::TreasureDelivered>) {
                return contains(scene.script.delivered, t.kind);
            } else if constexpr (std::is_same_v<T, G::SettlementIn>) {
                return any_settlement_in(scene, t.rect);
            } else if constexpr (std::is_same_v<T, G::HeroesGathered>) {
                return heroes_gathered(scene, t.rect);
            } else if constexpr (std::is_same_v<T, G::HasArgo>) {
                return has_argo(scene);
            } else if constexpr (std::is_same_v<T, G::KeepsArgo>) {
                // Cannot fail before outcome_countdown has seen the Argo once and set had_argo.
                return !scene.tick.had_argo || has_argo(scene);
            } else if constexpr (std::is_same_v<T, G::ArgoIn>) {
                // The first human ship marked argo in object order decides the answer.
                for (const Object& object : objects)
                    if (human_ship(scene, object) && object.ship->argo)
                        return inside(t.rect, truncated_cell(object));
                return false;
            } else if constexpr (std::is_same_v<T, G::ArgoCarriesHeroes>) {
                return any_human_ship([&](const Object& ship) {
                    const auto& heroes = ship.ship->heroes;
                    // Both heroes must be aboard the same ship, not spread over two.
                    return ship.ship->argo && contains(heroes, std::uint8_t{0}) &&
                           contains(heroes, std::uint8_t{5});
                });
            } else if constexpr (std::is_same_v<T, G::RivalsBeaten>) {
                return rivals_beaten(scene, t.any_building);
            } else if constexpr (std::is_same_v<T, G::CastlesCleared>) {
                return castles_cleared(scene, t.rect);
            } else if constexpr (std::is_same_v<T, G::ShipUntilWoken>) {
                // Before the waking a human ship is required; afterwards this holds whatever is
                // left. SettlementOnceWoken works the other way round.
                return scene.tick.woken || any_human_ship([](const Object&) { return true; });
            } else if constexpr (std::is_same_v<T, G::SettlementOnceWoken>) {
                return !scene.tick.woken || any_settlement_in(scene, t.rect);
            } else {
                // Stops the build if a new kind of test is added without its own branch, instead
                // of treating it as StraitOpen.
                static_assert(std::is_same_v<T, G::StraitOpen>);
                // The strait matters only after it is struck and before it is marked checked; at
                // other times the test holds without a search.
                if (scene.tick.strait_struck && !scene.tick.strait_checked)
                    return strait_open(scene);
                return true;
            }
        },
        test.value);
}

// An empty result means the mission goes on. Loss is judged first, so a human side with nothing
// standing loses even if its goals are met.
std::optional<Outcome> check_outcome(const Scene& scene) {
    if (!scene.has_human()) return std::nullopt;
    bool standing = std::any_of(scene.objects.begin(), scene.objects.end(), [&](const Object& o) {
        return scene.is_human(o.owner) && o.combat &&
               (is_kind(o, ship_kind) || is_kind(o, building_kind));
    });
    if (!standing) return Outcome::Defeat;
    // Goal tests replace the standard goals entirely; the two are never combined.
    if (!scene.tick.goal_tests.empty())
        return all_hold(scene, scene.tick.goal_tests) ? std::optional{Outcome::Victory}
                                                      : std::nullopt;
    const std::vector<std::uint64_t> goals = active_goal_indices(scene, 0, standard_goal_count);
    for (const std::uint64_t index : goals)
        if (!standard_goal_met(scene, index)) return std::nullopt;
    // With no active goal the loop above rejects nothing, so this keeps such a mission undecided
    // rather than won.
    return goals.empty() ? std::nullopt : std::optional{Outcome::Victory};
}

void outcome_countdown(Scene& scene, float dt) {
    TickState& tick = scene.tick;
    tick.ai_timer -= dt;
    if (tick.ai_timer > 0.0F) return;

    std::optional<MissionGoals> goals = mission_goals(scene.mission.mission);
    if (!goals) {
        tick.ai_timer = outcome_check_seconds;
        if (!tick.outcome) tick.outcome = check_outcome(scene);
        return;
    }
    const std::uint32_t period = goals->period;
    // Set afresh rather than topped up, so a long dt still gives one check that moves the counters
    // by one period.
    tick.ai_timer = seconds_of_ticks(period);
    if (tick.outcome) return;

    // Not cleared here: once set, KeepsArgo fails as soon as the ship is gone.
    if (!scene.objects.empty() && scene.has_human() && has_argo(scene)) tick.had_argo = true;

    // Runs before the tests, so a countdown started below first shrinks at the next check. With a
    // period of 50 it reads 250, 200, 150, 100, 50, and the fifth check after the start gives
    // Defeat, ahead of any victory due at that check.
    if (tick.losing) {
        std::uint32_t left = *tick.losing;
        // The count is unsigned: 30 left with a period of 50 must become 0, not wrap round.
        tick.losing = left > period ? left - period : 0;
        if (left <= period) {
            tick.outcome = Outcome::Defeat;
            return;
        }
    }

    bool victory_holds = all_hold(scene, tick.goal_tests);
    if (victory_holds) {
        tick.winning += period;
        // Strictly more than 250 is needed: with a period of 50, five checks in a row reach 250
        // and the sixth wins. One failed check starts again from 0.
        if (tick.winning > outcome_hold_ticks) {
            tick.outcome = Outcome::Victory;
            return;
        }
        // While victory holds a closed strait cannot start the countdown, but the other defeat
        // tests still can.
        check_defeat_tests(scene, goals->defeat, true);
    } else {
        tick.winning = 0;
        check_defeat_tests(scene, goals->defeat, false);
    }

    bool strait_listed = std::any_of(goals->defeat.begin(), goals->defeat.end(), is_strait_test);
    // Finding the struck strait open once retires its test, which then holds even if the strait
    // closes later. This waits while victory holds, since the test was skipped then.
    if (!victory_holds && strait_listed && tick.strait_struck && !tick.strait_checked &&
        strait_open(scene))
        tick.strait_checked = true;
}

} // namespace saltmarch
