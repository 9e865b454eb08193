#pragma once
// The scene and the script the determinism checks of the tick run: the
// in-process test and the check-value printer share them, so that both
// processes replay exactly the same turns.

#include "game/scene/rng.hpp"
#include "game/scene/script/records.hpp"
#include "tests/support/determinism.hpp"

#include <array>
#include <string>
#include <vector>

namespace saltmarch::test {

// "two_sides" of the synthetic world: a Greek (seat 0) and a Persian
// (seat 1) island with their ships, ids 4, 7 and 9 Greek, 5, 8 and 10
// Persian.
inline Scene tick_sample_scene(const SyntheticGame& game, SpriteTables& sprites) {
    return world_scene(game, sprites, "two_sides");
}

// Orders of both seats over the first turns, also before the second fixed
// step (held back) and for ships that do not exist.
inline std::vector<ScriptedOrder> tick_sample_script() {
    return {
        {0, 0, Order{Order::Move{.ship = ObjectId{4}, .x = 800.0F, .y = 416.0F}}},
        {0, 1, Order{Order::Move{.ship = ObjectId{5}, .x = 1000.0F, .y = 416.0F}}},
        {3, 0, Order{Order::Stop{.id = ObjectId{7}}}},
        {3, 1, Order{Order::Move{.ship = ObjectId{999}, .x = 0.0F, .y = 0.0F}}},
        {7, 0, Order{Order::Move{.ship = ObjectId{9}, .x = 1100.0F, .y = 700.0F}}},
        {12, 1, Order{Order::Stop{.id = ObjectId{8}}}},
    };
}

// The long run: 4,000 turns (10,000 fixed steps) of the same mission with an
// order from each seat every second of game time, drawn from a generator of
// the script's own: moves across the whole map (into each other's guns, onto
// land, off the map), stops, scouting runs and attacks on the other side's
// ships, some of them for ships that are gone by then.
inline constexpr std::uint32_t long_run_turns = 4000;

inline std::vector<ScriptedOrder> long_run_script() {
    constexpr std::array<std::array<ObjectId, 3>, 2> own{
        {{ObjectId{4}, ObjectId{7}, ObjectId{9}}, {ObjectId{5}, ObjectId{8}, ObjectId{10}}}};
    RngState state{0x10C4};
    std::vector<ScriptedOrder> script;
    for (std::uint32_t turn = 0; turn < long_run_turns; turn += 10) {
        for (std::uint64_t seat = 0; seat < 2; ++seat) {
            const ObjectId ship = own[seat][draw_below(state, 3)];
            const ObjectId enemy = own[1 - seat][draw_below(state, 3)];
            const float x = static_cast<float>(draw_below(state, 2200)) - 76.0F;
            const float y = static_cast<float>(draw_below(state, 900)) - 66.0F;
            Order order;
            switch (draw_below(state, 10)) {
            case 0:
                order = Order{Order::Stop{.id = ship}};
                break;
            case 1:
                order = Order{Order::Scout{.ship = ship, .x = x, .y = y}};
                break;
            case 2:
            case 3:
                order = Order{Order::Attack{.ship = ship, .target = enemy}};
                break;
            default:
                order = Order{Order::Move{.ship = ship, .x = x, .y = y}};
                break;
            }
            script.push_back({turn + static_cast<std::uint32_t>(seat) * 3, seat, order});
        }
    }
    return script;
}

// The brain's long run: a campaign-named mission of its own, 30 × 20 cells
// of open sea, whose script's barbarian fleet sails out, patrols and
// attacks the Greek ships in its zone, and whose red fleet waits and then
// sails west, while the Greek player moves its ships to and fro in a group.
inline constexpr const char* brain_run_mission = "miss005";
inline constexpr std::uint32_t brain_run_turns = 4000;

inline MissionText brain_run_text() {
    std::vector<std::string> map(20, std::string(30, '~'));
    map[1][1] = 'B';
    map[2][2] = 'B';
    map[1][3] = 'B';
    map[17][27] = 'P';
    map[18][26] = 'P';
    map[15][4] = 'G';
    map[16][5] = 'G';
    return {.map = map,
            .things = {{'B', ship(4, {4, 0})}, {'P', ship(4, {3, 3})}, {'G', ship(4, {1, 0})}},
            .sides = {human_side({1, 0}, 500, 50), computer_side({4, 0}), computer_side({3, 3})}};
}

inline StepAction brain_run_barbarians(std::uint32_t state) {
    switch (state) {
    case 0:
        return {StepAction::MoveTo{{}, 12, 4, 1, 1, 1, 1500}};
    case 1:
        return {StepAction::Patrol{{{12, 12, 50}, {6, 10, 0}}, {}, 1, 2, 2, 900}};
    case 2:
        return {StepAction::Attack{
            ZoneTarget::Rect, CellRect::from_size(0, 8, 20, 12), nullptr, {}, 3, 3, 1200}};
    default:
        return {StepAction::MoveTo{{}, 2, 2, 1, 1, 1, 1500}};
    }
}

inline StepAction brain_run_reds(std::uint32_t state) {
    if (state == 0) return {StepAction::Wait{1, 400}};
    if (state == 1) return {StepAction::MoveTo{{}, 16, 16, 2, 2, 1, 1500}};
    return {StepAction::Wait{2, 100000}};
}

inline MissionScript brain_run_script() {
    MissionScript script{};
    script.steps = {{{CellRect::from_size(0, 0, 5, 5)}, brain_run_barbarians, {}, 0, 1},
                    {{CellRect::from_size(25, 15, 5, 5)}, brain_run_reds, {}, 1, 3}};
    return script;
}

// The Greek ships sail between two cells as one group, every 150 turns.
inline std::vector<ScriptedOrder> brain_run_orders(const Scene& scene) {
    std::vector<ObjectId> greeks;
    for (const Object& o : scene.objects)
        if (o.ship && o.owner == Side{1, 0}) greeks.push_back(o.id);
    std::vector<ScriptedOrder> orders;
    for (std::uint32_t turn = 2; turn < brain_run_turns; turn += 150)
        orders.push_back({turn, 0,
                          Order{Order::FleetMove{greeks, (turn / 150) % 2 == 0 ? 10 : 4,
                                                 (turn / 150) % 2 == 0 ? 12 : 16}}});
    return orders;
}

} // namespace saltmarch::test
