/*
 * Ages the shots in flight and finds those that have arrived. step_shots stores their indices in
 * scene.combat.arrived_shots for the landing step, and these hold only until the list of shots
 * changes. The trail clock runs after that, while the arrived shots are still in the list, so they
 * can leave a last puff. The rest of the code picks a shot's pictures and its kind of smoke.
 */
#include "game/scene/combat/shot_flight.hpp"

#include "game/scene/combat/phases.hpp"
#include "game/scene/combat/shots.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/sprites.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace saltmarch {

namespace {

std::vector<Frame> heading_frames(std::uint8_t kind, std::uint8_t variant, std::uint32_t heading,
                                  const GameData& data, SpriteTables& sprites) {
    const std::string name =
        fmt::format("BOMB{}0{}", static_cast<char>('A' + kind), static_cast<unsigned>(variant));
    auto loaded = load_composite_layer(data, sprites, name, heading);
    std::vector<Frame> frames;
    if (!loaded) return frames;
    // Only the first part of each frame is kept and empty frames are dropped, so the result can be
    // shorter than the loaded list.
    for (Frame& frame : *loaded)
        if (!frame.empty()) frames.push_back(Frame{frame.front()});
    return frames;
}

// The smoke itself is the view's; the tick only says which shots left it
// and where they were.
void report_trails(Scene& scene) {
    for (const Shot& shot : scene.combat.shots)
        if (puff_kind(shot)) scene.tick.view_events.push_back({ViewEvent::ShotTrail{shot}});
}

} // namespace

std::optional<PuffKind> puff_kind(const Shot& shot) {
    switch (shot.letter) {
    case 12:
        return PuffKind{8, 9.0F, 0.0F};
    case 13:
        return PuffKind{1, 14.0F, 0.0F};
    case 16:
    case 17:
    case 18:
        if (shot.variant == 0 || !shot.trail) return std::nullopt;
        // Letters 16, 17 and 18 give sprites 7, 8 and 9 with sizes 6, 8 and 10.
        return PuffKind{static_cast<std::uint8_t>(shot.letter - 9),
                        6.0F + 2.0F * static_cast<float>(shot.letter - 16), 1.0F};
    default:
        return std::nullopt;
    }
}

std::vector<Frame> shot_frames(std::uint8_t kind, std::uint8_t variant, std::uint32_t heading,
                               const GameData& data, SpriteTables& sprites) {
    std::vector<Frame> frames = heading_frames(kind, variant, heading, data, sprites);
    if (frames.empty())
        frames = heading_frames(kind, static_cast<std::uint8_t>(variant == 0 ? 1 : 0), heading,
                                data, sprites);
    return frames;
}

std::vector<std::size_t> move_shots(Scene& scene, float dt) {
    std::vector<std::size_t> arrived;
    for (std::size_t i = 0; i < scene.combat.shots.size(); ++i) {
        Shot& shot = scene.combat.shots[i];
        shot.age += dt;
        // A flight of no time has arrived at once.
        const float u = shot.flight > 0.0F ? std::min(shot.age / shot.flight, 1.0F) : 1.0F;
        if (u >= 1.0F) arrived.push_back(i);
    }
    return arrived;
}

void advance_shot_clock(Scene& scene, float dt) {
    float& clock = scene.combat.shot_clock;
    clock += dt;
    // The remainder is carried over: a dt of 0.1 on a clock at 0 reports twice and leaves about
    // 0.02.
    while (clock >= shot_step) {
        clock -= shot_step;
        if (scene.combat.graphic_trails) report_trails(scene);
    }
}

void step_shots(Scene& scene, const TickCall& call, const GameData&, SpriteTables&) {
    scene.combat.arrived_shots = move_shots(scene, call.dt);
    advance_shot_clock(scene, call.dt);
}

} // namespace saltmarch
