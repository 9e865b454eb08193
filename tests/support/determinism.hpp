#pragma once
// The determinism harness of the simulation: a scene, a scripted list of
// (turn, seat, order) items and a number of lockstep turns give the list of
// the turns' check values. Two runs of the same script must give the same
// list, in one process, in two processes and in two builds; scenario tests
// of every module reuse it with their own scenes and scripts.

#include "formats/mission.hpp"
#include "game/assets/game_data.hpp"
#include "game/scene/order.hpp"
#include "game/scene/scene.hpp"
#include "game/scene/seats.hpp"
#include "game/scene/setup/build_scene.hpp"
#include "game/scene/sprites.hpp"
#include "game/scene/turn.hpp"
#include "tests/support/world/synthetic_game.hpp"
#include "tests/support/world_table.hpp"

#include <cstdint>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace saltmarch::test {

struct ScriptedOrder {
    std::uint32_t turn = 0;
    std::uint64_t seat = 0;
    Order order{};
};

struct TurnRun {
    std::vector<std::uint64_t> checks;
    // The local seat's refusals, turn after turn.
    std::vector<std::vector<std::string>> refusals;
};

// The turns as a multiplayer game runs them: five ticks of 0.02 s each. The
// script's items of turn t are applied in script order before its ticks.
inline TurnRun run_turns(Scene& scene, std::span<const ScriptedOrder> script, std::uint32_t turns,
                         std::uint64_t local_seat, const GameData& data, SpriteTables& sprites) {
    TurnRun run;
    for (std::uint32_t turn = 0; turn < turns; ++turn) {
        std::vector<TurnItem> items;
        for (const ScriptedOrder& scripted : script)
            if (scripted.turn == turn) items.push_back({scripted.seat, scripted.order});
        TurnResult result = advance_turn(scene, items, local_seat, 5, 0.02F, data, sprites);
        run.checks.push_back(result.check);
        run.refusals.push_back(std::move(result.refusals));
    }
    return run;
}

// A mission of the synthetic world built as the game builds it, with one
// seat for every side its descriptors play (the first one acting). Throws
// std::runtime_error when the mission does not build.
inline Scene world_scene(const SyntheticGame& game, SpriteTables& sprites,
                         const std::string& mission) {
    SceneRequest request;
    request.mission = mission;
    std::ostringstream warnings;
    share_table(game, sprites);
    DataExpected<Scene> scene = build_scene(game.data, sprites, request, warnings);
    if (!scene) throw std::runtime_error("world scene: " + scene.error().display());
    auto descriptors = mission_descriptors(game.open(mission));
    if (!descriptors) throw std::runtime_error("world scene: no descriptors");
    set_seats(*scene, *descriptors);
    return std::move(*scene);
}

// A scene made by hand, for the tests that need no mission: a map of
// `width` x `height` sea cells, two seats (Greek player 1 and Persian
// player 1), and `ships` ships and `ships` / 4 fortresses spread over it
// with owners, hulls and purses.
inline Scene hand_built_scene(std::uint32_t width, std::uint32_t height, std::uint32_t ships) {
    Scene scene{};
    scene.mission.mission = "tick sample";
    const std::size_t cells = std::size_t{width} * height;
    scene.map.masks.width = width;
    scene.map.masks.height = height;
    scene.map.masks.sea.assign(cells, 1);
    scene.map.masks.shallow.assign(cells, 0);
    scene.map.masks.clear.assign(cells, 1);
    scene.map.sight.assign(cells, 0);

    MissionDescriptor greek_seat{};
    greek_seat.nation = 1;
    greek_seat.player = 0;
    greek_seat.amber = 500;
    greek_seat.fish = 40;
    MissionDescriptor persian_seat{};
    persian_seat.nation = 3;
    persian_seat.player = 0;
    persian_seat.amber = 300;
    persian_seat.fish = 70;
    scene.sides.human = greek_seat;
    scene.sides.amber = greek_seat.amber;
    scene.sides.fish = greek_seat.fish;
    scene.sides.purses[{3, 0}] = {persian_seat.amber, persian_seat.fish};
    scene.sides.purses[{4, 1}] = {12, 7};
    for (const MissionDescriptor& descriptor : {greek_seat, persian_seat}) {
        Seat seat{};
        seat.descriptor = descriptor;
        seat.sight.assign(cells, 0);
        scene.sides.seats.push_back(seat);
    }

    std::uint32_t id = 1;
    auto place = [&](ObjectKind kind, std::uint32_t class_id, std::uint32_t i, Side owner) {
        Object object{};
        object.id = ObjectId{id++};
        object.kind = kind;
        object.kind.class_id = class_id;
        object.record = {.fields = {class_id}, .id = object.id.value, .class_id = class_id};
        std::uint32_t cx = (i * 7U + 3U) % width;
        std::uint32_t cy = (i * 13U + 5U) % height;
        object.x = static_cast<float>(cx * 64U + 32U);
        object.y = static_cast<float>(cy * 64U + 32U);
        object.cell = {static_cast<std::int32_t>(cx), static_cast<std::int32_t>(cy)};
        object.owner = owner;
        object.combat = Combatant{};
        object.combat->hull = 40.0F + static_cast<float>(i % 9) * 7.5F;
        object.combat->max_hull = 100.0F;
        return object;
    };
    for (std::uint32_t i = 0; i < ships; ++i) {
        Side owner = i % 2 == 0 ? Side{1, 0} : Side{3, 0};
        Object ship = place(ObjectKind{ObjectKind::Ship{}}, 200 + i % 12, i, owner);
        ship.ship = Ship{};
        ship.ship->kind = static_cast<std::uint8_t>(i % 12);
        scene.objects.push_back(std::move(ship));
    }
    for (std::uint32_t i = 0; i < ships / 4; ++i) {
        Side owner = i % 2 == 0 ? Side{1, 0} : Side{3, 0};
        Object fort = place(ObjectKind{ObjectKind::Building{52}}, 52, i + ships, owner);
        fort.built = true;
        scene.objects.push_back(std::move(fort));
    }
    sort_objects(scene.objects);
    return scene;
}

} // namespace saltmarch::test
