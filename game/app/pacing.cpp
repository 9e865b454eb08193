/*
 * Turns a frame's seconds into simulation time for the two kinds of game. run_turns hands the
 * unscaled step to the session while a running shake timer counts alongside; run_single_player
 * scales the step by speed_factor and holds the scene still until the shake is over. Both count
 * the same screen_shake in milliseconds and clear it at kShakeMs.
 */
#include "game/app/pacing.hpp"

#include "game/app/front_end.hpp"
#include "game/app/game_session.hpp"
#include "game/app/status.hpp"
#include "game/app/window_state.hpp"
#include "game/assets/game_data.hpp"
#include "game/net/session_frame.hpp"
#include "game/render/view.hpp"
#include "game/scene/scene.hpp"
#include "game/scene/scene_tick.hpp"
#include "game/ui/settings_panel.hpp"

#include <array>
#include <cmath>
#include <string>
#include <utility>

namespace saltmarch {

namespace {

// Speed 5 gives 40/40 = 1, speed 1 about 3.1 and speed 9 gives 0.5, so a higher setting runs
// slower. Entry 0 is not read, since speed_factor takes 0 as 1.
constexpr std::array<float, 10> kSpeedTable = {40.0F, 13.0F, 17.0F, 20.0F, 33.0F,
                                               40.0F, 50.0F, 60.0F, 70.0F, 80.0F};
constexpr float kShakeMs = 140.0F;
constexpr float kStepTime = 0.04F;

} // namespace

float speed_factor(std::uint8_t game_speed) {
    const std::size_t index = game_speed == 0 ? 1 : (game_speed > 9 ? 9 : game_speed);
    return 40.0F / kSpeedTable[index];
}

void run_turns(GameSession& game, const WindowState& win, const GameData& data, float step) {
    SessionFrame frame = play_session_frame(*game.session, game.turn_clock, step, *game.scene, data,
                                            *game.sprite_caches);
    for (std::string& text : frame.status)
        set_status(game, win, std::move(text));
    // A multiplayer game never freezes for the shake; the picture shakes.
    if (auto& shake = game.scene_view->screen_shake) {
        *shake += step * 1000.0F;
        if (*shake >= kShakeMs) shake.reset();
    }
}

bool single_player_runs(const GameSession& game, const FrontEnd& front) {
    return !game.paused && !game.awaiting_begin && front.screen.game() &&
           game.pending_confirm == ConfirmBox::None;
}

void run_single_player(GameSession& game, const FrontEnd& front, const GameData& data, float step) {
    // Returning before the shake is touched keeps the freeze from running out during a pause.
    if (!single_player_runs(game, front)) return;
    const float factor = speed_factor(game.panels.game_speed);
    Scene& scene = *game.scene;
    auto& shake = game.scene_view->screen_shake;
    if (shake) {
        *shake += step * 1000.0F;
        if (*shake < kShakeMs) return;
        // The frozen time is folded in without catching up: exactly one
        // step runs now, and what the freeze had beyond whole steps stays.
        float& accumulator = scene.tick.step_accumulator;
        // With factor 1, a shake of 150 ms and 0.02 s accumulated, 0.17 - 0.04 leaves 0.01 beyond
        // whole steps; the accumulator becomes 0.05, one step and that rest.
        float a = std::fmod(factor * *shake / 1000.0F + accumulator - kStepTime, kStepTime);
        // fmod keeps the sign of its dividend, so a negative rest is lifted by one step.
        if (a < 0.0F) a += kStepTime;
        accumulator = a + kStepTime;
        shake.reset();
        // The time is already in the accumulator, so the tick is given none.
        scene_tick(scene, 0.0F, data, *game.sprite_caches);
        return;
    }
    scene_tick(scene, step * factor, data, *game.sprite_caches);
}

} // namespace saltmarch
