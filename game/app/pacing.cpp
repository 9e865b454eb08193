#include "game/app/pacing.hpp"

#include "game/app/app.hpp"
#include "game/app/status.hpp"
#include "game/assets/game_data.hpp"
#include "game/net/session.hpp"
#include "game/render/view.hpp"
#include "game/scene/scene.hpp"
#include "game/scene/scene_tick.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace saltmarch {

namespace {

constexpr std::array<float, 10> kSpeedTable = {40.0F, 13.0F, 17.0F, 20.0F, 33.0F,
                                               40.0F, 50.0F, 60.0F, 70.0F, 80.0F};
constexpr float kTurnTime = 0.1F;
// Ten tenths taken from 1.0 in f32 leave a hair under the last tenth: a
// full second owed must still give its ten turns.
constexpr float kTurnSlack = 1e-6F;
constexpr float kTurnsOwed = 1.0F;
constexpr std::uint32_t kTicksPerTurn = 5;
constexpr float kTickTime = 0.02F;
constexpr float kShakeMs = 140.0F;
constexpr float kStepTime = 0.04F;

} // namespace

float speed_factor(std::uint8_t game_speed) {
    const std::size_t index = game_speed == 0 ? 1 : (game_speed > 9 ? 9 : game_speed);
    return 40.0F / kSpeedTable[index];
}

TurnFeed session_feed(NetSession& session) {
    NetSession* s = &session;
    return TurnFeed{
        .pump = [s] { pump_session(*s); },
        .take_notices = [s] { return std::exchange(s->notices, {}); },
        .take_chat = [s] { return std::exchange(s->chat, {}); },
        .seat = [s] { return s->seat; },
        .turn = [s] { return s->turn; },
        .next_turn = [s] { return next_turn(*s); },
        .record_check = [s](std::uint64_t turn,
                            std::uint64_t check) { record_check(*s, turn, check); },
    };
}

void run_turns(App& app, TurnFeed& feed, float step) {
    feed.pump();
    for (std::string& notice : feed.take_notices())
        set_status(app, std::move(notice));
    for (const auto& [seat, text] : feed.take_chat())
        set_status(app, fmt::format("Player {}: {}", seat + 1, text));
    app.turn_time = std::min(app.turn_time + step, kTurnsOwed);
    while (app.turn_time >= kTurnTime - kTurnSlack) {
        const std::uint64_t seat = feed.seat();
        const std::uint64_t turn = feed.turn();
        auto items = feed.next_turn();
        if (!items) break;
        app.turn_time = std::max(app.turn_time - kTurnTime, 0.0F);
        TurnResult result = advance_turn(*app.scene, *items, seat, kTicksPerTurn, kTickTime,
                                         *app.game_data, *app.sprite_caches);
        feed.record_check(turn, result.check);
        for (std::string& refusal : result.refusals)
            set_status(app, std::move(refusal));
    }
    // A multiplayer game never freezes for the shake; the picture shakes.
    if (auto& shake = app.scene_view->screen_shake) {
        *shake += step * 1000.0F;
        if (*shake >= kShakeMs) shake.reset();
    }
}

bool single_player_runs(const App& app) {
    return !app.paused && !app.awaiting_begin && app.screen.game() && app.pending_confirm == 255;
}

void run_single_player(App& app, float step) {
    if (!single_player_runs(app)) return;
    const float factor = speed_factor(app.panels.game_speed);
    Scene& scene = *app.scene;
    auto& shake = app.scene_view->screen_shake;
    if (shake) {
        *shake += step * 1000.0F;
        if (*shake < kShakeMs) return;
        // The frozen time is folded in without catching up: exactly one
        // step runs now, and what the freeze had beyond whole steps stays.
        float& accumulator = scene.tick.step_accumulator;
        float a = std::fmod(factor * *shake / 1000.0F + accumulator - kStepTime, kStepTime);
        if (a < 0.0F) a += kStepTime;
        accumulator = a + kStepTime;
        shake.reset();
        scene_tick(scene, 0.0F, *app.game_data, *app.sprite_caches);
        return;
    }
    scene_tick(scene, step * factor, *app.game_data, *app.sprite_caches);
}

} // namespace saltmarch
