/*
 * Runs each fireball through its states: it appears, burning and striking alternate, then it fades
 * and is dropped. cast_fireball only adds a record; step_fireball_list has to be called with the
 * time passed, which play turns into ticks, frames and changes of state. On frame 4 of a strike,
 * strike_fireball collects the victims around the cell and launches a shot at each with the damage
 * from fireball_damage.
 */
#include "game/scene/combat/fireball.hpp"

#include "game/scene/combat/shots.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/rng.hpp"
#include "game/scene/sounds.hpp"
#include "game/scene/sprites.hpp"

#include <algorithm>
#include <cstdlib>
#include <variant>

namespace saltmarch {

namespace {

// An owner equal to this side becomes no attacker for the shots, yet it still takes part as it is
// in the owner test of collect_fireball_victims.
constexpr Side no_caster{99, 0};

// The animation of a state from Appearing to Striking ("SLIGHT" and its
// number, 1 to 4); empty when it does not load or for any other state.
const Animation& state_frames(const Scene& scene, FireballState state) {
    static const Animation none;
    if (state < FireballState::Appearing || state > FireballState::Striking) return none;
    const std::size_t n = fireball_state_number(state) - std::size_t{1};
    const auto& sets = scene.sprites.fireball;
    return n < sets.size() && sets[n] ? *sets[n] : none;
}

bool victim_kind(const Object& object) {
    const auto& kind = object.kind.value;
    if (std::holds_alternative<ObjectKind::Ship>(kind) ||
        std::holds_alternative<ObjectKind::Castle>(kind) ||
        std::holds_alternative<ObjectKind::HarpyNest>(kind) ||
        std::holds_alternative<ObjectKind::CreatureSpawn>(kind))
        return true;
    auto type = monster_type(object);
    return type && *type >= 504 && *type <= 509;
}

void strike_fireball(Scene& scene, Fireball& ball, const std::vector<Frame>& striking) {
    if (striking.empty()) return;
    const Frame& frame = striking[std::min<std::uint64_t>(ball.frame, striking.size() - 1)];
    if (frame.empty() || !frame.front().image) return;
    auto w = static_cast<std::int64_t>(frame.front().image->width);
    // The picture's width sets the height of the start point: 40 wide over cell (10, 10) gives x =
    // 10 * 64 + 32 = 672 and y = 9 * 64 + 54 - 20 = 610.
    Point from{static_cast<float>(std::int64_t{ball.cell.x} * 64 + 32),
               static_cast<float>((std::int64_t{ball.cell.y} - 1) * 64 + 54 - w / 2)};
    std::vector<FireballVictim> victims =
        collect_fireball_victims(scene.objects, ball.cell, ball.owner);
    std::optional<Side> by = ball.owner;
    if (by && *by == no_caster) by.reset();
    for (const FireballVictim& victim : victims) {
        // Each victim is looked up anew because launch_shot gets the whole scene. One that is gone
        // is skipped but still counts in victims.size().
        const Object* object = object_by_id(scene.objects, victim.id);
        if (object == nullptr) continue;
        ShotSpec shot{};
        shot.by = by;
        shot.from = from;
        shot.target = victim.id;
        shot.damage = fireball_damage(victims.size(), ball.strikes, victim.shielded);
        shot.item = 255;
        launch_shot(scene, shot, {object->x, object->y});
    }
}

void play(Scene& scene, Fireball& ball, float dt) {
    ball.clock += dt;
    // One call can play several ticks, and a remainder shorter than a tick stays in the clock for
    // the next call.
    while (ball.clock >= tick_seconds && ball.state != FireballState::Finished) {
        ball.clock -= tick_seconds;
        ball.frame += 1;
        const Animation& frames = state_frames(scene, ball.state);
        // This test comes before the frame is reset below, so an animation of exactly 4 frames
        // still strikes; a shorter one leaves the state before frame 4 and launches nothing.
        if (ball.state == FireballState::Striking && ball.frame == 4)
            strike_fireball(scene, ball, frames);
        // A state without pictures counts as one frame, so it still ends after a tick.
        std::uint64_t n = std::max<std::uint64_t>(frames.size(), 1);
        if (ball.frame < n) continue;
        ball.frame = 0;
        switch (ball.state) {
        case FireballState::Striking:
            ball.state = FireballState::Burning;
            break;
        case FireballState::Burning:
            // struck counts finished burnings, so there is one strike fewer than strikes says: 3
            // gives burn, strike, burn, strike, burn, fade. fireball_damage divides by strikes - 1
            // to match.
            ball.struck += 1;
            if (ball.struck < ball.strikes) {
                queue_sound(scene, "fireball", centre_of(ball.cell));
                ball.state = FireballState::Striking;
            } else {
                queue_sound(scene, "deafir1", centre_of(ball.cell));
                ball.state = FireballState::Fading;
            }
            break;
        case FireballState::Appearing:
            ball.strikes = 2 + draw(scene.tick.rng) % 3;
            ball.state = FireballState::Burning;
            break;
        default:
            ball.state = FireballState::Finished;
            break;
        }
    }
}

} // namespace

void cast_fireball(Scene& scene, Cell cell, std::optional<Side> owner, const GameData&,
                   SpriteTables&) {
    // The pictures are looked up by state as the fireball plays, so a
    // restored fireball needs nothing more than its record.
    queue_sound(scene, "bf1", centre_of(cell));
    scene.combat.fireballs.push_back({.cell = cell,
                                      .owner = owner,
                                      .state = FireballState::Appearing,
                                      .frame = 0,
                                      .clock = 0.0F,
                                      .strikes = 0,
                                      .struck = 0});
}

std::vector<FireballVictim> collect_fireball_victims(const std::vector<Object>& objects, Cell cell,
                                                     std::optional<Side> owner) {
    std::vector<FireballVictim> victims;
    for (const Object& object : objects) {
        Cell at = position_cell(object);
        if (std::llabs(std::int64_t{at.x} - cell.x) > 2 ||
            std::llabs(std::int64_t{at.y} - cell.y) > 2)
            continue;
        // The owners are compared as optionals, so a fireball without an owner spares objects
        // without one.
        if (!object.combat || object.owner == owner || !victim_kind(object)) continue;
        if (object.ship && std::any_of(object.ship->treasures.begin(), object.ship->treasures.end(),
                                       [](const Treasure& t) { return t.kind == 10; }))
            continue;
        const auto& kind = object.kind.value;
        bool spared_kind = std::holds_alternative<ObjectKind::Castle>(kind) ||
                           std::holds_alternative<ObjectKind::CreatureSpawn>(kind);
        // Castles and creature spawns are never marked as shielded, even with protect_magic above
        // 0.
        victims.push_back({object.id, !spared_kind && object.combat->protect_magic > 0.0F});
    }
    return victims;
}

float fireball_damage(std::size_t victims, std::uint32_t strikes, bool shielded) {
    // Taken signed: a saved fireball may hold no strikes at all.
    std::int64_t after_first = std::max<std::int64_t>(std::int64_t{strikes} - 1, 1);
    // With 2 victims and strikes 3, a shot carries fireball_blow / 2 / 2, or a fifth of that if
    // shielded. From 4 victims on, the share stays a quarter. victims must be at least 1, which
    // holds in strike_fireball because it calls this from inside its loop over them.
    float d = fireball_blow / static_cast<float>(std::min<std::size_t>(victims, 4)) /
              static_cast<float>(after_first);
    return shielded ? d * 0.2F : d;
}

void step_fireball_list(Scene& scene, float dt, const GameData&, SpriteTables&) {
    // By index: a strike launches shots, never fireballs, but the list is
    // the scene's.
    for (std::size_t i = 0; i < scene.combat.fireballs.size(); ++i) {
        // The fireball is played as a copy and written back by index, so no reference can dangle
        // if the list grows meanwhile.
        Fireball ball = scene.combat.fireballs[i];
        play(scene, ball, dt);
        scene.combat.fireballs[i] = ball;
    }
    std::erase_if(scene.combat.fireballs,
                  [](const Fireball& b) { return b.state == FireballState::Finished; });
}

} // namespace saltmarch
