/*
 * Advances the timers of temple studies and flame brews for the scene's own magic, the computer
 * players and the seats that are not acting. A timer is an optional count of seconds: holding a
 * value means the work runs, and finishing clears it. Each step must brew before it takes flames,
 * because a finished brew only raises a counter that is then turned into flame time. Work at a
 * limed building stands still, and when the lime wears off its timers are set to a given progress
 * and passed through the same steps with no time added, so work already long enough finishes at
 * once.
 */
#include "game/scene/combat/spell_study.hpp"

#include "game/scene/combat/effect_animations.hpp"
#include "game/scene/combat/spells.hpp"
#include "game/scene/economy/expiry.hpp"
#include "game/scene/list_helpers.hpp"
#include "game/scene/selections.hpp"

#include <algorithm>
#include <optional>
#include <span>

namespace saltmarch {

namespace {

const std::array<std::uint8_t, 6>& study_order(std::size_t kind) {
    return kind == 0 ? sea_temple_spells : war_temple_spells;
}

// Flame time runs down by the step and every brewed flame adds a minute.
void take_flames(float& flame, Magic& magic, float dt) {
    // The old time is held at zero before the new flames are added, so an overshoot takes nothing
    // from them: 0.2 seconds left in a step of 0.5 counts as 0, not -0.3. Clearing the counter
    // keeps a flame from being added twice.
    flame = std::max(flame - dt, 0.0F) + brew_flame_seconds * static_cast<float>(magic.flames);
    magic.flames = 0;
}

// Making time in ticks of a stock item by its group.
constexpr std::array<std::uint32_t, 3> study_ticks{70, 80, 95};

// The given seconds replace the progress of running work at this building; idle timers stay idle.
// The empty limed list lets the steps below finish the work even if the building would still be
// listed.
void thaw(Magic& magic, ObjectId building, float seconds, uint128 allowance) {
    for (std::size_t t = 0; t < 2; ++t)
        if (magic.at[t] == building && magic.learning[t]) magic.learning[t] = seconds;
    if (magic.flame_at == building && magic.flame_brew) magic.flame_brew = seconds;
    study_step(magic, 0.0F, {}, allowance);
    brew_step(magic, 0.0F, {});
}

} // namespace

// A spell number past the table is not allowed, which also guards the lookup below.
bool spell_allowed(uint128 allowance, std::uint32_t spell) {
    if (spell >= spell_allowance_bits.size()) return false;
    return ((allowance >> spell_allowance_bits[spell]) & 1U) != 0;
}

// A study with no recorded place is never held up by lime. Time beyond the needed seconds is
// dropped with the timer, not carried into the next study.
void study_step(Magic& magic, float dt, std::span<const ObjectId> limed, uint128 allowance) {
    for (std::size_t t = 0; t < 2; ++t) {
        if (magic.at[t] && holds(limed, *magic.at[t])) continue;
        if (!magic.learning[t]) continue;
        *magic.learning[t] += dt;
        if (!(*magic.learning[t] >= study_seconds)) continue;
        magic.learning[t].reset();
        std::uint64_t& known = magic.known[t];
        // A saved count past the order stays where it is.
        if (known < 6) ++known;
        const auto& order = study_order(t);
        // The count also covers spells passed over as not allowed. Going from 2 to 3 with order[2]
        // forbidden and order[3] allowed, it moves on to 4, so one study still yields a usable
        // spell. It stops at 6 at the latest.
        while (known >= 1 && known < 6 && !spell_allowed(allowance, order[known - 1]))
            ++known;
    }
}

// At most one flame comes of a call, and surplus time is dropped. The flame waits in the counter
// until take_flames.
void brew_step(Magic& magic, float dt, std::span<const ObjectId> limed) {
    if (magic.flame_at && holds(limed, *magic.flame_at)) return;
    if (!magic.flame_brew) return;
    *magic.flame_brew += dt;
    if (*magic.flame_brew >= brew_seconds) {
        magic.flame_brew.reset();
        magic.flames += 1;
    }
}

// Points into the player list itself, so changes reach the computer; null when no computer plays
// this side.
Computer* computer_of(Scene& scene, Side side) {
    if (!scene.computer.computers) return nullptr;
    for (Computer& player : scene.computer.computers->players)
        if (player.owner == side) return &player;
    return nullptr;
}

// The cast only reuses the search above, which writes nothing, and the result is const again.
const Computer* computer_of(const Scene& scene, Side side) {
    return computer_of(const_cast<Scene&>(scene), side);
}

// Returns the first idle temple in the given order. A finished study leaves its place recorded, so
// a place counts as busy only while its timer runs. A side without a computer is looked up among
// the script's brews.
std::optional<ObjectId> free_temple(const Scene& scene, std::span<const ObjectId> temples,
                                    Side side) {
    const Computer* player = computer_of(scene, side);
    for (ObjectId id : temples) {
        bool busy = false;
        if (player != nullptr) {
            const Magic& m = player->magic;
            busy = (m.learning[0] && m.at[0] == id) || (m.learning[1] && m.at[1] == id) ||
                   (m.flame_brew && m.flame_at == id);
        } else {
            const auto& brews = scene.script.brain_brews;
            busy = std::any_of(brews.begin(), brews.end(),
                               [id](const auto& brew) { return std::get<0>(brew) == id; });
        }
        if (!busy) return id;
    }
    return std::nullopt;
}

void step_spell_work(Scene& scene, float dt) {
    // Only a study or a brew that runs at a building asks whether the
    // building is limed, and these steps change no object: the list is
    // walked for when the first one asks, and the others are given none.
    std::optional<Selection> limed;
    // The span views the selection held outside the lambda, so it stays valid for the whole step
    // and the list is walked at most once.
    auto limed_if = [&](bool asks) -> std::span<const ObjectId> {
        if (!asks) return {};
        if (!limed) limed = limed_building_ids(scene.objects);
        return *limed;
    };
    auto study = [&](Magic& magic, float seconds, uint128 allowance) {
        const bool asks = (magic.at[0] && magic.learning[0]) || (magic.at[1] && magic.learning[1]);
        study_step(magic, seconds, limed_if(asks), allowance);
    };
    auto brew = [&](Magic& magic) {
        brew_step(magic, dt, limed_if(magic.flame_at && magic.flame_brew));
    };
    study(scene.combat.magic, dt, scene.mission.permits);
    brew(scene.combat.magic);
    if (scene.computer.computers) {
        for (Computer& player : scene.computer.computers->players) {
            // Computer players learn at twice the pace, every spell allowed.
            study(player.magic, dt * 2.0F, all_permits);
            brew(player.magic);
            take_flames(player.flame, player.magic, dt);
        }
    }
    for (std::size_t s = 0; s < scene.sides.seats.size(); ++s) {
        // The acting seat is passed over because the scene's own magic and flame are advanced
        // outside this loop.
        if (s == scene.sides.acting_seat) continue;
        Seat& seat = scene.sides.seats[s];
        study(seat.magic, dt, seat.permits);
        brew(seat.magic);
        take_flames(seat.flame, seat.magic, dt);
    }
    follow_objects(scene.combat.one_shots, scene.objects);
    take_flames(scene.sides.flame, scene.combat.magic, dt);
}

void lime_worn_off(Scene& scene, ObjectId building, float seconds) {
    thaw(scene.combat.magic, building, seconds, scene.mission.permits);
    if (scene.computer.computers)
        for (Computer& player : scene.computer.computers->players)
            thaw(player.magic, building, 2.0F * seconds, all_permits);
    for (std::size_t s = 0; s < scene.sides.seats.size(); ++s) {
        if (s == scene.sides.acting_seat) continue;
        thaw(scene.sides.seats[s].magic, building, seconds, scene.sides.seats[s].permits);
    }
    // In each list only the first entry for the building has its progress replaced.
    for (auto* list : {&scene.economy.research, &scene.economy.refits}) {
        auto entry = std::find_if(list->begin(), list->end(), [building](const Upgrading& u) {
            return std::get<0>(u) == building;
        });
        if (entry != list->end()) std::get<3>(*entry) = seconds;
    }
    auto& trainings = scene.economy.trainings;
    auto training = std::find_if(trainings.begin(), trainings.end(),
                                 [building](const Training& t) { return t.site == building; });
    if (training != trainings.end()) {
        std::uint64_t made = 0;
        // The head is saved: it counts only the items the queue holds.
        std::size_t head = static_cast<std::size_t>(
            std::min<std::uint64_t>(training->head, training->queue.size()));
        // Elapsed time runs over the whole queue, so the items already made are added back at 0.04
        // seconds a tick. With items 1 and 4 made, groups 0 and 1 give 70 + 80 = 150 ticks, or 6
        // seconds on top of the given ones. Items from 6 up all count as group 2.
        for (std::size_t i = 0; i < head; ++i)
            made += study_ticks[std::min<std::size_t>(training->queue[i] / 3, 2)];
        training->elapsed = seconds + 0.04F * static_cast<float>(made);
    }
}

} // namespace saltmarch
