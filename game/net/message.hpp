#pragma once
// The multiplayer vocabulary: the eight messages and the game set-up that a
// Welcome carries. Their compact JSON text, one message a line, is the wire
// format; the order of the variants and of their fields is part of it.

#include "game/json/json_error.hpp"
#include "game/scene/order.hpp"
#include "game/scene/turn.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace saltmarch {

// The version a joining program sends; the host admits only this text.
inline constexpr std::string_view net_version = "0.1.0";
inline constexpr std::uint16_t default_port = 17999;

struct Setup {
    std::string mission;
    // One side (nation, player) per seat; seat 0 is the host's.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> seats;
    std::uint64_t difficulty = 1;
    bool fog = true;
    // The mission script's seed, drawn by the host for a mission whose
    // script would take it from each machine's clock; written last and only
    // when held, so that a peer that does not know it skips it.
    std::optional<std::uint32_t> brain_seed = std::nullopt;
    bool operator==(const Setup&) const = default;
};

namespace msg_variants {

struct Start {
    bool operator==(const Start&) const = default;
};
struct Chat {
    std::uint64_t seat = 0;
    std::string text;
    bool operator==(const Chat&) const = default;
};
struct Hello {
    std::string version;
    bool operator==(const Hello&) const = default;
};
struct Welcome {
    std::uint64_t seat = 0;
    Setup setup;
    bool operator==(const Welcome&) const = default;
};
struct Orders {
    std::vector<Order> orders;
    bool operator==(const Orders&) const = default;
};
struct Turn {
    std::uint64_t turn = 0;
    std::vector<TurnItem> orders;
    bool operator==(const Turn&) const = default;
};
struct Ack {
    std::uint64_t turn = 0;
    std::uint64_t check = 0;
    bool operator==(const Ack&) const = default;
};
struct Refused {
    std::string reason;
    bool operator==(const Refused&) const = default;
};

} // namespace msg_variants

struct Msg {
    using Start = msg_variants::Start;
    using Chat = msg_variants::Chat;
    using Hello = msg_variants::Hello;
    using Welcome = msg_variants::Welcome;
    using Orders = msg_variants::Orders;
    using Turn = msg_variants::Turn;
    using Ack = msg_variants::Ack;
    using Refused = msg_variants::Refused;

    std::variant<Start, Chat, Hello, Welcome, Orders, Turn, Ack, Refused> value;
    bool operator==(const Msg&) const = default;
};

// Appends the message's compact JSON text, without a line feed.
void write_message(const Msg& message, std::string& out);
// The message of one line, blanks at both ends already gone; the refusal's
// text is for nobody but a debugger.
JsonResult<Msg> read_message(std::string_view text);

// Whether the order's text reads back as the same order. A float beyond the
// 32-bit range reads as an infinity, which is written as null and read by
// nobody: such an order would make every Turn that carries it unreadable.
bool travels_whole(const Order& order);

} // namespace saltmarch
