/*
 * Runs settlements and towns as state machines that pick a client fleet with an open ship request,
 * ask for the ship, wait for it and clear the request. The choice is kept in the yard's vars[3],
 * and the later states find the client again through served_client. Ordering repeats in state 10
 * until the ask is finished, then 20 holds while the ship is listed, 11 rests and 12 cleans up.
 * The two kinds differ in their waits: a settlement draws its rest into vars[0], while a town
 * first waits for its own job and rests a fixed time.
 */
#include "game/scene/script/missions/town_clients.hpp"

#include "game/scene/rng.hpp"
#include "game/scene/scene.hpp"
#include "game/scene/script/brain.hpp"
#include "game/scene/script/fleet_ops.hpp"
#include "game/scene/script/jobs.hpp"
#include "game/scene/script/missions/steps.hpp"
#include "game/scene/script/missions/yards.hpp"
#include "game/scene/script/runner.hpp"

namespace saltmarch::missions {

namespace {

constexpr std::uint32_t none = no_client;

// The client's request has to be cleared first, because served_client finds the client through the
// vars[3] that is reset afterwards. With rest set, vars[0] is zeroed too, which makes
// settlement_choose draw a new rest.
void give_up(Scene& scene, std::size_t i, bool rest) {
    if (const auto c = served_client(scene, i)) brain_of(scene).fleets[*c].vars[2] = 0;
    Fleet& fleet = brain_of(scene).fleets[i];
    fleet.vars[3] = none;
    if (rest) fleet.vars[0] = 0;
}

std::uint32_t serve_first(Scene& scene, std::size_t i, std::initializer_list<std::size_t> clients,
                          std::uint32_t otherwise) {
    for (std::size_t c : clients) {
        if (ship_request_free(scene, c)) continue;
        // A fleet that does not exist also counts as not free, so it gets past the test above and
        // must be dropped here.
        if (brain_fleet(scene, c) == nullptr) continue;
        brain_of(scene).fleets[i].vars[3] = static_cast<std::uint32_t>(c);
        return 10;
    }
    return otherwise;
}

std::uint32_t settlement_order(Scene& scene, std::size_t i) {
    const auto c = served_client(scene, i);
    if (!c) return 0;
    // An empty slot wraps around to the largest value and fails the range test below. A slot of 3
    // means class 2, which is in camp_classes and becomes job 82.
    const std::uint32_t ship_class = (brain_of(scene).fleets[*c].vars[2] & 0xFFU) - 1;
    if (ship_class < 32 && ((camp_classes >> ship_class) & 1U) != 0)
        return brain_ask_cast(scene, i, 80 + ship_class, 1024, *c) ? 20 : 10;
    give_up(scene, i, true);
    return 10;
}

std::uint32_t settlement_done(Scene& scene, std::size_t i) {
    if (brain_of(scene).fleets[i].vars[3] != none) give_up(scene, i, true);
    return 0;
}

std::uint32_t town_order(Scene& scene, std::size_t i) {
    const auto c = served_client(scene, i);
    if (!c) return 0;
    const std::uint32_t r = brain_of(scene).fleets[*c].vars[2] & 0xFFU;
    // These slot values are class + 1, so they admit classes 0 to 6, 10 and 11, the same set as
    // home_classes. A slot of 11 asks for job 90.
    if (!(r >= 1 && r <= 7) && r != 11 && r != 12) {
        give_up(scene, i, false);
        return 10;
    }
    return brain_ask_cast(scene, i, 80 + r - 1, 1024, *c) ? 20 : 10;
}

std::uint32_t town_done(Scene& scene, std::size_t i) {
    if (brain_of(scene).fleets[i].vars[3] != none) give_up(scene, i, false);
    return 0;
}

} // namespace

std::uint32_t settlement_choose(Scene& scene, std::size_t i,
                                std::initializer_list<std::size_t> clients) {
    Brain& brain = brain_of(scene);
    // A rest already drawn is kept while the settlement idles in state 0, so the generator is not
    // advanced on each pass.
    if (brain.fleets[i].vars[0] == 0) {
        const std::uint32_t r = draw(brain.rng) % 31;
        constexpr std::array<std::uint32_t, 3> base{50, 30, 10};
        // The draw is 0 to 30, giving rests of 1250 to 2000 on Easy, 750 to 1500 on Normal and 250
        // to 1000 on Hard.
        brain.fleets[i].vars[0] = (r + base[brain_difficulty(scene)]) * 25;
    }
    return serve_first(scene, i, clients, 0);
}

StepAction settlement_step(std::uint32_t state, FleetDecision choose) {
    switch (state) {
    case 0:
        return {StepAction::Decide{choose}};
    case 10:
        return {StepAction::Decide{settlement_order}};
    case 11:
        // Waits for the time in vars[0]; state 12 then zeroes it, so the order must not be
        // reversed.
        return {StepAction::WaitVar{0, 12}};
    case 20:
        return {StepAction::Decide{await_delivery}};
    default:
        return {StepAction::Decide{settlement_done}};
    }
}

std::uint32_t town_choose(Scene& scene, std::size_t i, std::initializer_list<std::size_t> clients) {
    return serve_first(scene, i, clients, 5);
}

StepAction town_step(std::uint32_t state, FleetDecision choose) {
    switch (state) {
    case 0:
        // town_done returns to 0, so the home job is asked for again before each new client is
        // chosen.
        return {StepAction::Decide{await_town_job}};
    case 5:
        return {StepAction::Decide{choose}};
    case 10:
        return {StepAction::Decide{town_order}};
    case 11:
        return {StepAction::Wait{12, 500}};
    case 20:
        return {StepAction::Decide{await_delivery}};
    default:
        return {StepAction::Decide{town_done}};
    }
}

} // namespace saltmarch::missions
