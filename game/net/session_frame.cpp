/*
 * Ties the session to the scene for one frame. Pumping comes first, so a turn list that has just
 * arrived can run in the same frame; each turn's orders then go from next_turn to advance_turn,
 * and the resulting check goes back through record_check. The caller keeps the clock between
 * frames.
 */
#include "game/net/session_frame.hpp"

#include "game/net/session.hpp"
#include "game/scene/scene.hpp"
#include "game/scene/turn.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace saltmarch {

SessionFrame play_session_frame(NetSession& session, TurnClock& clock, double frame_seconds,
                                Scene& scene, const GameData& data, SpriteTables& sprites) {
    SessionFrame frame;
    pump_session(session);
    for (std::string& notice : session.notices)
        if (!notice.empty()) frame.status.push_back(std::move(notice));
    for (auto& [seat, text] : session.chat)
        frame.status.push_back(fmt::format("Player {}: {}", seat + 1, text));
    session.notices.clear();
    session.chat.clear();

    // A clock that went back, or no number at all, adds nothing.
    const double counted = frame_seconds > 0 ? std::min(frame_seconds, 0.1) : 0.0;
    // A frame of 0.25 s counts as 0.1 s, which is one turn.
    clock.stored_micros +=
        std::min(static_cast<std::int64_t>(std::llround(counted * 1e6)), max_frame_micros);
    // After a long wait for the other machines, at most ten turns are caught up in one frame.
    clock.stored_micros = std::min(clock.stored_micros, max_stored_micros);
    while (clock.stored_micros >= turn_micros) {
        // Read before next_turn raises it, since record_check needs the number of the turn just
        // run.
        const std::uint64_t turn = session.turn;
        std::optional<std::vector<TurnItem>> items = next_turn(session);
        // The stored time is kept, so the turn can run in a later frame.
        if (!items) break;
        clock.stored_micros -= turn_micros;
        TurnResult result = advance_turn(scene, *items, session.seat, ticks_per_turn,
                                         tick_seconds_of_turn, data, sprites);
        record_check(session, turn, result.check);
        for (std::string& refusal : result.refusals)
            if (!refusal.empty()) frame.status.push_back(std::move(refusal));
        ++frame.turns_run;
    }
    return frame;
}

} // namespace saltmarch
