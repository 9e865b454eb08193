#pragma once
// A whole machine of a network game in a test: its session, its own scene of
// a synthetic mission, and orders for its own ships every few turns, driven
// turn by turn as the application's frame drives it.

#include "game/net/session.hpp"
#include "game/scene/rng.hpp"
#include "game/scene/seats.hpp"
#include "game/scene/turn.hpp"
#include "tests/support/determinism.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace saltmarch::test {

// The synthetic world of the process, written once.
inline const SyntheticGame& shared_game() {
    static const SyntheticGame game;
    return game;
}

struct Machine {
    NetSession session;
    Scene scene;
    SpriteTables sprites;
    std::vector<std::uint64_t> checks; // by turn
    RngState orders{0x5EED};
    std::optional<std::uint64_t> ordered_at;
    std::vector<std::string> notices; // every notice of the session, in order
    std::vector<std::pair<std::uint64_t, std::string>> chat; // every chat line
};

inline Machine machine(NetSession session, const SyntheticGame& game, const std::string& mission) {
    Machine m;
    m.session = std::move(session);
    m.scene = world_scene(game, m.sprites, mission);
    m.scene.map.fog = m.session.setup.fog;
    view_seat(m.scene, static_cast<std::size_t>(m.session.seat));
    m.orders.value += static_cast<std::uint32_t>(m.session.seat);
    return m;
}

// A move or a stop of one of the local seat's ships.
inline std::optional<Order> own_order(Machine& m) {
    std::vector<ObjectId> own;
    for (const Object& o : m.scene.objects)
        if (o.ship && m.scene.is_human(o.owner)) own.push_back(o.id);
    if (own.empty()) return std::nullopt;
    const ObjectId ship = own[draw_below(m.orders, static_cast<std::uint32_t>(own.size()))];
    const float w = static_cast<float>(m.scene.width() * 64);
    const float h = static_cast<float>(m.scene.height() * 64);
    const float x = static_cast<float>(draw_below(m.orders, 10000)) / 10000.0F * w;
    const float y = static_cast<float>(draw_below(m.orders, 10000)) / 10000.0F * h;
    if (draw_below(m.orders, 6) == 0) return Order{Order::Stop{.id = ship}};
    return Order{Order::Move{.ship = ship, .x = x, .y = y}};
}

// One frame: pump, orders of the local player every `every` turns, then at
// most one turn. True when a turn ran.
inline bool play_turn(Machine& m, const SyntheticGame& game, std::uint64_t every = 10) {
    pump_session(m.session);
    for (std::string& notice : m.session.notices)
        m.notices.push_back(std::move(notice));
    for (auto& line : m.session.chat)
        m.chat.push_back(std::move(line));
    m.session.notices.clear();
    m.session.chat.clear();
    const std::uint64_t t = m.session.turn;
    if (every != 0 && t % every == 0 && m.ordered_at != t) {
        m.ordered_at = t;
        if (auto order = own_order(m)) queue_order(m.session, std::move(*order));
    }
    auto items = next_turn(m.session);
    if (!items) return false;
    TurnResult result =
        advance_turn(m.scene, *items, m.session.seat, 5, 0.02F, game.data, m.sprites);
    record_check(m.session, t, result.check);
    m.checks.push_back(result.check);
    return true;
}

} // namespace saltmarch::test
