// The multiplayer exchange's own cost. NetMessages: one-order messages a
// second through write_message, the line framing of two connections over the
// in-memory twin, and read_message. NetTurnLarge / AdvanceTurnLarge: a
// lockstep turn of the synthetic world's large mission with and without the
// session around it (a host and one client on the twin, the client
// acknowledging every turn); their ratio is the session's overhead per turn.

#include "game/net/connection.hpp"
#include "game/net/session.hpp"
#include "game/platform/socket_twin.hpp"
#include "game/scene/turn.hpp"
#include "tests/support/determinism.hpp"
#include "tests/support/world/synthetic_game.hpp"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

using namespace saltmarch;

std::pair<Connection, Connection> twin_connections() {
    TwinPair pair = twin_pair();
    auto near = new_connection(std::move(pair.near));
    auto far = new_connection(std::move(pair.far));
    if (!near || !far) std::abort();
    return {std::move(*near), std::move(*far)};
}

void NetMessages(benchmark::State& state) {
    auto [sender, receiver] = twin_connections();
    const Msg message{
        Msg::Orders{{Order{Order::Move{.ship = ObjectId{17}, .x = 1024.0F, .y = 640.5F}}}}};
    std::int64_t received = 0;
    for (auto _ : state) {
        send_message(sender, message);
        auto got = receive_message(receiver);
        if (!got) std::abort();
        benchmark::DoNotOptimize(got);
        ++received;
    }
    state.SetItemsProcessed(received);
}
BENCHMARK(NetMessages);

const test::SyntheticGame& large_game() {
    static const test::SyntheticGame game;
    return game;
}

void AdvanceTurnLarge(benchmark::State& state) {
    SpriteTables sprites;
    Scene scene = test::world_scene(large_game(), sprites, "large");
    for (auto _ : state) {
        TurnResult result = advance_turn(scene, {}, 0, 5, 0.02F, large_game().data, sprites);
        benchmark::DoNotOptimize(result.check);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(AdvanceTurnLarge)->Unit(benchmark::kMicrosecond);

void NetTurnLarge(benchmark::State& state) {
    SpriteTables sprites;
    Scene scene = test::world_scene(large_game(), sprites, "large");
    auto [to_client, to_host] = twin_connections();
    Setup setup{"large", {{1, 0}, {3, 0}}, 1, true};
    NetRole host_role{NetRole::Host{}};
    std::get<NetRole::Host>(host_role.value).players.push_back(Peer{std::move(to_client), 1, 0});
    NetSession host = new_session(setup, std::move(host_role), 0);
    NetSession client = new_session(setup, NetRole{NetRole::Client{std::move(to_host), {}}}, 1);
    const Order order{Order::Stop{.id = ObjectId{1}}};
    for (auto _ : state) {
        queue_order(client, order);
        pump_session(host);
        const std::uint64_t t = host.turn;
        auto items = next_turn(host);
        if (!items) std::abort();
        TurnResult result = advance_turn(scene, *items, 0, 5, 0.02F, large_game().data, sprites);
        record_check(host, t, result.check);
        // The client's side of the exchange, without its scene.
        pump_session(client);
        if (auto theirs = next_turn(client)) record_check(client, client.turn - 1, result.check);
        host.notices.clear();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(NetTurnLarge)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
