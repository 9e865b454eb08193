/*
 * Keeps the machines of a network game in step. Pumping takes in what has arrived, next_turn hands
 * out the orders of the current turn, and record_check stores the result of running them, which a
 * client sends as an ack in its next pump and the host compares with the acks it gets. Orders
 * gather in the host's `pending` and go out under one turn number, so host and clients run the
 * same list at the same turn. The role held in the session picks the host's or the client's side
 * of each step.
 */
#include "game/net/session.hpp"

#include "formats/overloaded.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

namespace saltmarch {

namespace {

// Subtracts before comparing, so that the test itself cannot wrap.
std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
    return a > std::numeric_limits<std::uint64_t>::max() - b
               ? std::numeric_limits<std::uint64_t>::max()
               : a + b;
}

void handle_host_message(NetSession& session, NetRole::Host& host, Peer& player, Msg message,
                         std::vector<std::pair<std::uint64_t, std::string>>& lines) {
    std::visit(Overloaded{
                   [&](Msg::Chat& chat) {
                       // The connection's seat counts, never the one written.
                       lines.emplace_back(player.seat, std::string(first_characters(
                                                           chat.text, max_chat_characters)));
                   },
                   [&](Msg::Orders& orders) {
                       // Counts what this seat has added since the last broadcast; next_turn
                       // clears it together with `pending`.
                       std::size_t& waiting = host.waiting[player.seat];
                       for (Order& order : orders.orders) {
                           if (waiting >= max_pending_per_seat) break;
                           // An order that fails is skipped without using up the seat's allowance,
                           // and those behind it are still looked at.
                           if (!travels_whole(order)) continue;
                           host.pending.push_back({player.seat, std::move(order)});
                           ++waiting;
                       }
                   },
                   [&](Msg::Ack& ack) {
                       // No client can have run a turn the host has not sent
                       // yet (it sent up to its turn + 2), and the last turn
                       // number there is must not wrap.
                       const std::uint64_t counted =
                           std::min(ack.turn, saturating_add(session.turn, turn_lead - 1));
                       // Holds the turn after the last one acknowledged, and a late or repeated
                       // ack never moves it back. With the host at turn 5, an ack for turn 900
                       // counts as 7 and gives 8.
                       player.acked = std::max(player.acked, saturating_add(counted, 1));
                       // Looks up the number as sent, not the limited one; without a stored check
                       // for that turn there is nothing to compare.
                       auto found = host.checks.find(ack.turn);
                       if (found != host.checks.end() && found->second != ack.check)
                           session.notices.push_back(
                               fmt::format("Player {}'s game has drifted from yours (turn {})",
                                           saturating_add(player.seat, 1), ack.turn));
                   },
                   [](auto&) {},
               },
               message.value);
}

// Chat is collected while reading and passed on afterwards, so the lines go out player by player,
// each player's in the order they came.
void pump_host(NetSession& session, NetRole::Host& host) {
    std::vector<std::pair<std::uint64_t, std::string>> lines;
    for (Peer& player : host.players) {
        for (std::size_t n = 0; n < max_messages_per_pump; ++n) {
            std::optional<Msg> message = receive_message(player.conn);
            if (!message) break;
            handle_host_message(session, host, player, std::move(*message), lines);
        }
    }
    for (auto& [seat, text] : lines) {
        for (Peer& player : host.players)
            if (player.seat != seat) send_message(player.conn, Msg{Msg::Chat{seat, text}});
        // The text may be moved only here, after each send has made its own copy.
        session.chat.emplace_back(seat, std::move(text));
    }
    // Dropping waits until both loops over the players are done. One notice covers several players
    // leaving in the same pump, and those dropped no longer hold next_turn back.
    const std::size_t before = host.players.size();
    drop_closed(host.players);
    if (host.players.size() < before) session.notices.emplace_back("A player has left the game");
}

std::size_t held_orders(const NetSession& session) {
    std::size_t n = 0;
    for (const auto& [turn, items] : session.turns)
        n += items.size();
    return n;
}

// A turn list the client may hold: for a turn still to come, inside the
// window, naming only seats of the game, within the bound of held orders.
bool acceptable_turn(const NetSession& session, const Msg::Turn& turn) {
    // The first test also protects the second: the numbers are unsigned, and a past turn would
    // wrap to a huge distance. At turn 5, a list for turn 1005 is still taken and one for 1006 is
    // not.
    if (turn.turn < session.turn || turn.turn - session.turn > max_turns_ahead) return false;
    for (const TurnItem& item : turn.orders)
        if (item.seat >= session.setup.seats.size()) return false;
    std::size_t held = held_orders(session);
    // A second list for the same turn replaces the first, so the orders it would push out are not
    // counted against it.
    if (auto found = session.turns.find(turn.turn); found != session.turns.end())
        held -= found->second.size();
    // The limit is 1048576 orders: with 1048570 held, a list of 6 fits and one of 7 does not. The
    // min keeps the unsigned subtraction from wrapping.
    return turn.orders.size() <= max_held_orders - std::min(held, max_held_orders);
}

void pump_client(NetSession& session, NetRole::Client& client) {
    for (std::size_t n = 0; n < max_messages_per_pump; ++n) {
        std::optional<Msg> message = receive_message(client.host);
        if (!message) break;
        if (auto* chat = std::get_if<Msg::Chat>(&message->value)) {
            // A line in the name of no seat of the game is malformed.
            if (chat->seat < session.setup.seats.size())
                session.chat.emplace_back(
                    chat->seat, std::string(first_characters(chat->text, max_chat_characters)));
        } else if (auto* turn = std::get_if<Msg::Turn>(&message->value)) {
            if (acceptable_turn(session, *turn)) {
                session.turns[turn->turn] = std::move(turn->orders);
            } else if (turn->turn >= session.turn && !client.turn_refused) {
                // A list for a turn already run is never used anyway; one
                // still to come leaves the game standing, and the player is
                // told why.
                client.turn_refused = true;
                session.notices.emplace_back(turn_refused_notice);
            }
        }
    }
    // These were queued by record_check since the last pump and go out in the order recorded.
    for (const auto& [turn, check] : client.acks)
        send_message(client.host, Msg{Msg::Ack{turn, check}});
    client.acks.clear();
    if (client.host.closed &&
        std::none_of(session.notices.begin(), session.notices.end(), [](const std::string& text) {
            // A waiting notice that already names the host, turn_refused_notice among them, keeps
            // this one from being added, as does this notice itself until it is taken.
            return text.find("host") != std::string::npos;
        }))
        session.notices.emplace_back("The host has left the game");
}

} // namespace

std::string_view first_characters(std::string_view text, std::size_t limit) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Skips UTF-8 continuation bytes, so only the first byte of a character counts and the cut
        // falls between characters. With limit 1, a two-byte letter followed by "a" gives two
        // bytes.
        if ((static_cast<std::uint8_t>(text[i]) & 0xC0U) == 0x80U) continue;
        if (count == limit) return text.substr(0, i);
        ++count;
    }
    return text;
}

NetSession new_session(Setup setup, NetRole role, std::uint64_t seat) {
    NetSession session;
    session.setup = std::move(setup);
    session.role = std::move(role);
    session.seat = seat;
    // The first broadcast, made at turn 0, is for turn 3. Without these empty lists next_turn
    // would find nothing for turn 0 and the game could not start.
    for (std::uint64_t turn = 0; turn < turn_lead; ++turn)
        session.turns[turn] = {};
    return session;
}

void pump_session(NetSession& session) {
    if (auto* host = std::get_if<NetRole::Host>(&session.role.value))
        pump_host(session, *host);
    else
        pump_client(session, std::get<NetRole::Client>(session.role.value));
}

// Nothing is run here: even the player's own order takes effect only when its turn list comes up.
// The host checks its order now because it goes straight into `pending`, while a client's is
// checked on arrival at the host.
void queue_order(NetSession& session, Order order) {
    if (auto* host = std::get_if<NetRole::Host>(&session.role.value)) {
        if (travels_whole(order)) host->pending.push_back({session.seat, std::move(order)});
        return;
    }
    auto& client = std::get<NetRole::Client>(session.role.value);
    Msg message{Msg::Orders{}};
    std::get<Msg::Orders>(message.value).orders.push_back(std::move(order));
    send_message(client.host, message);
}

void send_chat(NetSession& session, std::string_view text) {
    const Msg message{
        Msg::Chat{session.seat, std::string(first_characters(text, max_chat_characters))}};
    if (auto* host = std::get_if<NetRole::Host>(&session.role.value)) {
        for (Peer& player : host->players)
            send_message(player.conn, message);
        return;
    }
    send_message(std::get<NetRole::Client>(session.role.value).host, message);
}

// Gives the current turn's orders and moves the session on by one, or gives nothing and leaves the
// turn number as it was, so the caller can ask again later.
std::optional<std::vector<TurnItem>> next_turn(NetSession& session) {
    if (auto* host = std::get_if<NetRole::Host>(&session.role.value)) {
        // Comes before anything is taken from `pending`, so a stalled host keeps its orders for
        // the next try. A player with `acked` 4 lets the host run turn 14 but not 15.
        for (const Peer& player : host->players)
            if (saturating_add(player.acked, stall_turns) < session.turn) return std::nullopt;
        Msg message{Msg::Turn{saturating_add(session.turn, turn_lead), std::move(host->pending)}};
        // A moved-from vector has no promised content, so it is emptied explicitly.
        host->pending.clear();
        host->waiting.clear();
        for (Peer& player : host->players)
            send_message(player.conn, message);
        // The host keeps the very list it sent, taken out of the message only after the last send.
        // At turn 5 this is the list for turn 8.
        auto& turn = std::get<Msg::Turn>(message.value);
        session.turns[turn.turn] = std::move(turn.orders);
    }
    // Stops even the turns already held, ahead of the refused one.
    if (const auto* client = client_role(session); client && client->turn_refused)
        return std::nullopt;
    auto found = session.turns.find(session.turn);
    if (found == session.turns.end()) return std::nullopt;
    std::vector<TurnItem> items = std::move(found->second);
    session.turns.erase(found);
    ++session.turn;
    return items;
}

void record_check(NetSession& session, std::uint64_t turn, std::uint64_t check) {
    if (auto* host = std::get_if<NetRole::Host>(&session.role.value)) {
        host->checks[turn] = check;
        // The map is ordered by turn, so the lowest turn number goes first.
        while (host->checks.size() > max_checks)
            host->checks.erase(host->checks.begin());
        return;
    }
    std::get<NetRole::Client>(session.role.value).acks.emplace_back(turn, check);
}

} // namespace saltmarch
