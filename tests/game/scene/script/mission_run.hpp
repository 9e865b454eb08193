#pragma once
// A campaign mission of the synthetic world built as the game builds it and
// run a tenth of a second at a time, with the states each fleet went through; the mission
// scenarios drive their scripts with it.

#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"
#include "game/scene/scene_tick.hpp"
#include "game/scene/setup/build_scene.hpp"
#include "game/scene/sprites.hpp"
#include "game/scene/turn.hpp"
#include "tests/support/campaign_maps.hpp"
#include "tests/support/world/synthetic_game.hpp"
#include "tests/support/world_table.hpp"

#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace saltmarch::test {

inline void move_to(Object& object, Cell cell) {
    object.x = static_cast<float>(cell.x * 64 + 32);
    object.y = static_cast<float>(cell.y * 64 + 32);
}

struct MissionRun {
    Scene scene;
    SpriteTables sprites;
    const SyntheticGame* game = nullptr;
    std::vector<std::uint64_t> checks;
    // Per fleet, its states in the order it entered them.
    std::vector<std::vector<std::uint32_t>> states;

    MissionRun(const SyntheticGame& world, const std::string& mission, std::uint32_t difficulty,
               std::uint32_t seed = 321)
        : game(&world) {
        SceneRequest request;
        request.mission = mission;
        request.difficulty = difficulty;
        request.brain_seed = seed;
        std::ostringstream warnings;
        test::share_table(world, sprites);
        auto built = build_scene(world.data, sprites, request, warnings);
        if (!built) throw std::runtime_error(built.error().display());
        scene = std::move(*built);
        if (scene.script.brain) states.resize(scene.script.brain->fleets.size());
        note();
    }

    Brain& brain() { return *scene.script.brain; }
    Fleet& fleet(std::size_t i) { return scene.script.brain->fleets[i]; }

    void note() {
        if (!scene.script.brain) return;
        for (std::size_t i = 0; i < states.size(); ++i) {
            const std::uint32_t state = fleet(i).state;
            if (states[i].empty() || states[i].back() != state) states[i].push_back(state);
        }
    }

    // A tenth of a second as a campaign game runs it, one player alone: five
    // ticks of 0.02 s, then the check value.
    void turn() {
        for (int k = 0; k < 5; ++k)
            scene_tick(scene, 0.02F, game->data, sprites);
        checks.push_back(check_value(scene));
        note();
    }
    void turns(std::uint32_t n) {
        for (std::uint32_t k = 0; k < n; ++k)
            turn();
    }
    // Turns until the fleet is in the state, at most `limit`; whether it got there.
    bool until_state(std::size_t i, std::uint32_t state, std::uint32_t limit = 2000) {
        for (std::uint32_t k = 0; k < limit && fleet(i).state != state; ++k)
            turn();
        return fleet(i).state == state;
    }
    bool until_outcome(std::uint32_t limit = 2000) {
        for (std::uint32_t k = 0; k < limit && !scene.tick.outcome; ++k)
            turn();
        return scene.tick.outcome.has_value();
    }
    // The fleet's time in state reaches `ticks` on its next turn: after its
    // first turn in the state, which starts the state's clock.
    void age(std::size_t i, std::uint32_t ticks) {
        for (std::uint32_t k = 0; k < 100 && !fleet(i).started; ++k)
            turn();
        if (brain().tick < ticks) {
            // The brain's clock moves on by whole turns of 50 ticks, every
            // other fleet's clocks with it: only this fleet ages.
            const std::uint32_t shift = (ticks - brain().tick + 49) / 50 * 50;
            brain().tick += shift;
            for (Fleet& f : brain().fleets) {
                f.since += shift;
                if (f.paused_at) *f.paused_at += shift;
            }
        }
        fleet(i).since = brain().tick - ticks;
    }
    // The states entered since the last call.
    std::vector<std::uint32_t> take_states(std::size_t i) {
        std::vector<std::uint32_t> out = states[i];
        states[i] = {out.empty() ? 0 : out.back()};
        return out;
    }

    ObjectId ship_at(Cell cell) const {
        for (const Object& o : scene.objects)
            if (o.ship && position_cell(o) == cell) return o.id;
        return no_object;
    }
    void remove_side(Side side) {
        std::erase_if(scene.objects, [&](const Object& o) { return o.owner == side; });
    }
};

} // namespace saltmarch::test
