/*
 * Steers a computer player's hostility: whom it fights, when it raids, which spells it asks for
 * and when it founds a new base. commander_duties runs these steps in turn, while weigh_enemy
 * counts attack reports and can change the enemy between runs. A newly chosen enemy leads to
 * refresh_spared, which marks the computer players fighting the same player side. The commander
 * flotilla's clocks 0 to 3 pace the raids, spells and expansion, and the draws come from the
 * computer's own generator, so adding or reordering one changes what follows.
 */
#include "game/scene/computer/enemy.hpp"

#include "game/scene/computer/computers.hpp"
#include "game/scene/computer/land_agenda.hpp"
#include "game/scene/computer/planner.hpp"
#include "game/scene/computer/planner_core.hpp"
#include "game/scene/computer/task_common.hpp"
#include "game/scene/computer/town_checks.hpp"
#include "game/scene/computer/upkeep.hpp"
#include "game/scene/economy/settlement_sites.hpp"
#include "game/scene/movement/group_commands.hpp"
#include "game/scene/object.hpp"
#include "game/scene/scene.hpp"

#include <algorithm>
#include <array>

namespace saltmarch {

namespace {

constexpr std::uint32_t every_bit = 0xFFFFFFFFU;
constexpr std::uint32_t flame_spell = 9;

// Key 14 gives nation 3, player 2; the form leaves room for players 0 to 3 only.
Side side_of_key(std::uint32_t key) {
    return {key / 4, key % 4};
}

bool is_player_side(const Scene& scene, std::uint32_t key) {
    if (scene.has_human() && side_code(scene.human_side()) == key) return true;
    return std::any_of(scene.sides.seats.begin(), scene.sides.seats.end(), [&](const Seat& seat) {
        return side_code({seat.descriptor.nation, seat.descriptor.player}) == key;
    });
}

bool side_fights(const Scene& scene, std::uint32_t key) {
    const std::optional<Side> side = side_of_key(key);
    return std::any_of(scene.objects.begin(), scene.objects.end(),
                       [&](const Object& o) { return o.owner == side && o.combat; });
}

struct Target {
    std::uint32_t weight = 0;
    CellRect window{};
};

// A building of type 51 weighs twice as much as one of type 50. Only when the side has neither do
// the targets of building_targets serve.
std::vector<Target> raid_targets(const Scene& scene, std::uint32_t enemy) {
    std::vector<Target> targets;
    const std::optional<Side> side = side_of_key(enemy);
    for (const Object& object : scene.objects) {
        if (object.owner != side ||
            !(std::holds_alternative<ObjectKind::Building>(object.kind.value) ||
              std::holds_alternative<ObjectKind::Barbarian>(object.kind.value)))
            continue;
        const std::optional<std::uint32_t> type = building_type(object);
        if (type == 50U || type == 51U)
            targets.push_back({*type == 51U ? 100U : 50U, window_at(scene, object.cell, 8)});
    }
    if (targets.empty())
        for (const BuildingTarget& b : building_targets(scene, enemy, 10))
            targets.push_back({b.weight, b.rect});
    return targets;
}

void raid(Scene& scene, Computer& computer, Flotilla& commander, std::uint32_t tick) {
    // A pause of 1500 to 3000 ticks since the last raid. It is drawn anew on each call, so the
    // generator steps even when no raid is due.
    const std::uint32_t pause = 1500 + draw(computer.rng) % 1501;
    if (!(tick > commander.clocks[3] + pause) || !computer.enemy) return;
    const std::uint32_t r2 = draw(computer.rng);
    static constexpr std::array<std::array<std::uint32_t, 2>, 3> raid_times{
        {{22500, 4501}, {15000, 7501}, {13500, 4501}}};
    const auto [start, spread] = raid_times[level_row(computer)];
    // The first raid must wait for a time set by the level row: 22500 to 27000 in the first row,
    // 15000 to 22500 in the second, 13500 to 18000 in the third.
    if (!(tick > start + r2 % spread)) return;
    // Set before the forces are counted, so a raid given up for want of ships or targets also
    // waits out a full pause.
    commander.clocks[3] = tick;

    const std::uint32_t enemy = *computer.enemy;
    const std::optional<Side> enemy_side = side_of_key(enemy);
    std::uint32_t warships = 0;
    for (const Object& o : scene.objects)
        if (o.owner == enemy_side && o.ship && o.ship->kind >= 2 && o.ship->kind <= 11) ++warships;
    // The enemy's warships in whole fives plus 12, up to a cap: 17 warships call for 27 ships, 40
    // call for 35, or for 30 at difficulty 0.
    const std::uint32_t needed =
        std::min<std::uint32_t>(computer.difficulty == 0 ? 30 : 35, (warships / 5) * 5 + 12);
    std::size_t available = 0;
    for (const Flotilla& f : computer.flotillas)
        if (guarding_warships(f)) available += f.ships.size();
    if (needed > available) return;

    const std::vector<Target> targets = raid_targets(scene, enemy);
    if (targets.empty()) return;
    std::vector<std::uint32_t> weights;
    for (const Target& t : targets)
        weights.push_back(t.weight);
    const CellRect window = targets[weighted_pick(computer, weights)].window;

    const std::uint32_t spell_pause = 3000 + draw(computer.rng) % 1501;
    const bool spell = tick >= commander.clocks[1] + spell_pause || draw(computer.rng) % 6 == 3;
    if (spell && !computer.bases.empty() && computer.bases.front().site &&
        check_town_spell(scene, *computer.bases.front().site, flame_spell, &computer.magic,
                         std::nullopt) == 0) {
        // Difficulty 0 gives 0 to 20 and difficulty 2 gives 20 to 40; above 2 there is no discount
        // and no draw.
        const std::uint32_t discount =
            computer.difficulty > 2
                ? 0
                : draw(computer.rng) % 21 + 10 * static_cast<std::uint32_t>(computer.difficulty);
        computer::Job::Cast cast{};
        cast.ask = CastAsk{
            flame_spell, computer.bases.front().site, Cell{}, std::nullopt, std::nullopt, discount};
        cast.tries = 10;
        push_land_job(computer.land.queue, AgendaEntry{32757, computer::Job{cast}});
        // The same clock paces the flotillas' spells in spell_wishes, so this cast holds back
        // those that are not urgent.
        commander.clocks[1] = tick;
    }

    const std::int32_t strike = 15000 + static_cast<std::int32_t>(draw(computer.rng) % 7501);
    for (std::size_t i = 0; i < computer.flotillas.size(); ++i) {
        const std::uint8_t role = computer.flotillas[i].role;
        if (role < 6 || role > 9) continue;
        post_mail(computer, i,
                  Mail{1,
                       2 * tick,
                       8,
                       {0, window.x, window.y, window.w, window.h, 0, 0, strike, 1, 1, 0, 0}});
    }
}

// The choice shifts with the number of enemies. With r = 7, 5 enemies give 11, 15 give 6, and 20
// give 10, since 7 % 3 is 1.
std::uint32_t base_spell_kind(Computer& computer, std::int32_t enemies) {
    const std::uint32_t r = draw(computer.rng);
    const bool b = (r & 1) != 0;
    if (enemies < 12) return b ? 11 : 14;
    if (enemies < 18) return b ? 6 : 11;
    return r % 3 == 1 ? 10 : 6;
}

// Each draw is made only if the one before chose nothing: about one in three gives 9, then one in
// sixteen gives 16, and the rest splits evenly between 15 and 12.
std::uint32_t flotilla_spell_kind(Computer& computer) {
    if (draw(computer.rng) % 3 == 1) return 9;
    if (draw(computer.rng) % 16 == 5) return 16;
    return (draw(computer.rng) & 1) == 0 ? 15 : 12;
}

void spell_wishes(Scene& scene, Computer& computer, std::size_t commander, std::uint32_t tick) {
    // The list is taken over and emptied first, so an ask that is turned down is gone. The latest
    // asks are served first.
    std::vector<SpellAsk> asks = std::move(computer.asks);
    computer.asks.clear();
    for (auto it = asks.rbegin(); it != asks.rend(); ++it) {
        const SpellAsk& ask = *it;
        const std::uint32_t r = draw(computer.rng);
        auto& clocks = computer.flotillas[commander].clocks;
        // Asks of letter 6 go by clock 0 with a pause of 1500 to 3000, the others by clock 1 with
        // 3000 to 4500. A queued cast sets its clock to this tick, so later asks of that sort in
        // the same walk pass only when urgent.
        if (ask.letter == 6) {
            if (!(tick >= clocks[0] + 1500 + r % 1501 || ask.urgent)) continue;
            const std::uint32_t kind =
                ask.kind ? *ask.kind : base_spell_kind(computer, ask.enemies);
            if (queue_spell_cast(scene, computer, ask.base, kind, ask.cell, ask.rect, false, 0))
                computer.flotillas[commander].clocks[0] = tick;
            continue;
        }
        if (!ask.flotilla || *ask.flotilla >= computer.flotillas.size()) continue;
        const std::size_t f = *ask.flotilla;
        if (!(tick >= clocks[1] + 3000 + r % 1501 || ask.urgent) ||
            computer.flotillas[f].ships.empty())
            continue;
        const std::uint32_t kind = ask.kind ? *ask.kind : flotilla_spell_kind(computer);
        if (queue_spell_cast(scene, computer, computer.flotillas[f].base, kind, std::nullopt,
                             std::nullopt, true, f))
            computer.flotillas[commander].clocks[1] = tick;
    }
}

bool may_expand(const Scene& scene, const Computer& computer) {
    const auto levels = scene.sides.research_levels.find(computer.owner);
    if (levels == scene.sides.research_levels.end()) return false;
    const auto& special = levels->second.special;
    return computer.difficulty == 0 ? (special[0] != 0 || special[2] != 0)
                                    : (special[1] != 0 || special[3] != 0);
}

void expand(Scene& scene, Computer& computer, std::size_t commander, std::uint32_t tick) {
    const std::uint32_t pause = 7500 + draw(computer.rng) % 4501;
    if (!(tick > computer.flotillas[commander].clocks[2] + pause)) return;
    // One base for each 500 map cells, but no more than difficulty + 1: a 64 by 64 map has room
    // for 8, yet difficulty 1 stops at 2.
    const std::uint64_t limit = std::min<std::uint64_t>(
        std::uint64_t{scene.width()} * scene.height() / 500, computer.difficulty + 1);
    if (computer.bases.size() >= limit || !may_expand(scene, computer)) return;
    const std::optional<Side> own = computer.owner;
    if (std::none_of(scene.objects.begin(), scene.objects.end(),
                     [&](const Object& o) { return o.owner == own && o.ship; }))
        return;
    const std::optional<Cell> site = plan_building_sites(
        scene, static_cast<std::uint8_t>(computer.owner.nation),
        static_cast<std::uint8_t>(computer.owner.player), std::nullopt, std::nullopt);
    if (!site) return;
    const std::optional<std::size_t> picked = pick_flotilla_near(scene, computer, false, 0, site);
    if (!picked) return;
    const std::int32_t limit_ticks = 3000 + static_cast<std::int32_t>(draw(computer.rng) % 3001);
    post_mail(computer, *picked,
              Mail{1, tick, 12, {50, limit_ticks, 0, 1, 1, 1, 1, 1, site->x, site->y, 0, 0}});
    // Set only once the mail is posted, so unlike a raid, an attempt that fails earlier does not
    // start a new pause.
    computer.flotillas[commander].clocks[2] = tick;
}

} // namespace

// Weighs the human side at 250, seats from the second on at 200, and a side listed only by its
// purse at 10, then draws one. With no other side to fight, the enemy is cleared. A new enemy also
// wipes the count of hits.
void pick_enemy_side(Scene& scene, Computer& computer) {
    struct EnemyChoice {
        std::uint32_t weight = 0;
        std::uint32_t key = 0;
    };
    std::vector<EnemyChoice> candidates;
    auto listed = [&](std::uint32_t key) {
        return std::any_of(candidates.begin(), candidates.end(),
                           [key](const EnemyChoice& c) { return c.key == key; });
    };
    if (scene.has_human()) candidates.push_back({250, side_code(scene.human_side())});
    for (std::size_t i = 1; i < scene.sides.seats.size(); ++i) {
        const auto& d = scene.sides.seats[i].descriptor;
        candidates.push_back({200, side_code({d.nation, d.player})});
    }
    for (const auto& entry : scene.sides.purses) {
        const std::uint32_t key = side_code(entry.first);
        if (!listed(key)) candidates.push_back({10, key});
    }
    const std::uint32_t own = side_code(computer.owner);
    std::erase_if(candidates, [own](const EnemyChoice& c) { return c.key == own; });
    // Sorting by key keeps the order in which seats and purses were listed from swaying the pick.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const EnemyChoice& a, const EnemyChoice& b) { return a.key < b.key; });
    if (candidates.empty()) {
        computer.enemy.reset();
        return;
    }
    std::vector<std::uint32_t> weights;
    for (const EnemyChoice& c : candidates)
        weights.push_back(c.weight);
    const std::uint32_t chosen = candidates[weighted_pick(computer, weights)].key;
    computer.hits = 0;
    computer.enemy = chosen;
    computer.hitter = chosen;
    refresh_spared(scene, computer);
}

// Marks the other computer players that fight the same player side, provided neither has
// difficulty 0. Only this computer's mask changes here; the others keep theirs until their own
// refresh.
void refresh_spared(Scene& scene, Computer& computer) {
    std::uint32_t mask = 0;
    const auto& computers = scene.computer.computers;
    if (computer.difficulty != 0 && computer.enemy && is_player_side(scene, *computer.enemy) &&
        computers)
        for (const Computer& other : computers->players)
            if (other.owner != computer.owner && other.difficulty != 0 &&
                other.enemy == computer.enemy)
                mask |= 1U << (side_code(other.owner) % 32);
    const bool changed = mask != computer.spared;
    computer.spared = mask;
    if (!changed) return;
    for (std::size_t i = 0; i < computer.flotillas.size(); ++i) {
        const std::uint8_t role = computer.flotillas[i].role;
        if (role == 0 || role == 4) continue;
        set_flotilla_behaviour(scene, computer, i,
                               role == 10 || role == 11 ? low_25_bits : every_bit);
    }
}

// Counts reports against one attacker at a time: a report of a different attacker starts the count
// again at 1, while reports of the present enemy or of the computer's own side leave it as it is.
void weigh_enemy(Scene& scene, Computer& computer, std::uint32_t attacker_key) {
    if (computer.enemy == attacker_key || attacker_key == side_code(computer.owner)) return;
    if (computer.hitter != attacker_key) {
        computer.hitter = attacker_key;
        computer.hits = 1;
        return;
    }
    computer.hits += 1;
    const std::uint32_t r = draw(computer.rng);
    const bool enemy_is_player = computer.enemy && is_player_side(scene, *computer.enemy);
    const bool attacker_is_player = is_player_side(scene, attacker_key);
    // A player side is taken up quickly and given up slowly: 1 to 3 when a player attacks and the
    // enemy is not one, 100 to 150 for the reverse, 8 to 15 otherwise. The count must exceed this,
    // so in the first case r = 4 gives 1 + 4 % 3 = 2 and a third report changes the enemy.
    std::uint32_t threshold = 0;
    if (enemy_is_player)
        threshold = attacker_is_player ? 8 + r % 8 : 100 + r % 51;
    else
        threshold = attacker_is_player ? 1 + r % 3 : 8 + r % 8;
    if (computer.hits <= threshold) return;
    computer.hits = 0;
    computer.enemy = attacker_key;
    computer.hitter = attacker_key;
    refresh_spared(scene, computer);
}

// The enemy is settled first because raid aims at it, and raid runs before spell_wishes so that
// its flame spell counts against the flotillas' spell pause. The index is checked here because the
// later steps use it unchecked.
void commander_duties(Scene& scene, Computer& computer, std::size_t commander, std::uint32_t tick) {
    if (commander >= computer.flotillas.size()) return;
    if (!computer.enemy || !side_fights(scene, *computer.enemy)) pick_enemy_side(scene, computer);
    raid(scene, computer, computer.flotillas[commander], tick);
    spell_wishes(scene, computer, commander, tick);
    expand(scene, computer, commander, tick);
}

} // namespace saltmarch
