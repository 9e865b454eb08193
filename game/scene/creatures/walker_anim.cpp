/*
 * Plays the walkers' animations and turns queued hits into wounds and deaths. walker_sprite loads
 * the picture for the current state and heading and resets the clock to the range from
 * walker_loop; it has to run after each change of state. walker_animate moves the frame, changes
 * state where a range ends and derives the position from the frame while walking. walker_take_hits
 * only marks a wound in `hit`, and walker_animate shows it when the running animation allows.
 * Deaths cut in at once.
 */
#include "game/scene/creatures/walker_anim.hpp"

#include "game/assets/image.hpp"
#include "game/scene/combat/calm.hpp"
#include "game/scene/creatures/walker_grid.hpp"
#include "game/scene/destruction.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/rng.hpp"
#include "game/scene/sprites.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace saltmarch {

namespace {

using NameList = std::vector<std::string_view>;

// Rows follow the numbers of WalkerSounds, so a new value needs its row at the same place. Columns
// are type 500, type 501 and the rest; an empty list means silence.
const NameList& sound_row(std::uint32_t type, WalkerSounds table) {
    static const std::array<std::array<NameList, 3>, 5> rows{{
        {{{"app3"}, {"app3"}, {"app3"}}},
        {{{"lc1", "lc2", "lc3"}, {"limon2", "limon4", "limon1", "limon3"}, {}}},
        {{{"c1", "c2", "c3", "c4"}, {"c5", "c5", "c5", "c5", "c5"}, {"aas031"}}},
        {{{"hc1", "hc2", "hc3", "hc4", "hc5", "hc6"}, {}, {}}},
        {{{"deac1d"}, {"deac1d"}, {"destr1"}}},
    }};
    std::size_t k = type == 500 ? 0 : type == 501 ? 1 : 2;
    return rows[static_cast<std::size_t>(table)][k];
}

} // namespace

// Aims at the middle of a frame, so rounding can't slip into a neighbour: frame 3 of 10 gives
// 0.35. Frames out of range are held to the first or last, and a count of 0 is treated as one
// frame.
void show_fraction(Object& object, std::int32_t frame, std::int32_t count) {
    std::int32_t n = std::max(count, 1);
    std::int32_t k = std::clamp(frame, 0, std::max(count - 1, 0));
    object.fixed_frame = (static_cast<float>(k) + 0.5F) / static_cast<float>(n);
}

// walker_animate compares the delay with 2 and 25 to see whether it still has its loaded value, so
// a change here must be made there too.
std::uint32_t walker_frame_delay(WalkerState state) {
    static constexpr std::array<std::uint32_t, 6> delays{1, 25, 1, 1, 1, 2};
    const std::uint8_t row = walker_state_number(state);
    return row < delays.size() ? delays[row] : 2;
}

// Returns the first frame and the one where play stops, which is not shown itself. An end below
// the first means playing backward. With 4 turn frames a heading and 32 in all, a turn from 2 to 3
// runs 8 to 11, one from 0 to 7 runs 31 down to 29, and one from 7 to 0 runs 28 to 30.
std::pair<std::int32_t, std::int32_t> walker_loop(std::uint32_t type, WalkerState state,
                                                  std::uint8_t heading, std::uint8_t turn_to,
                                                  std::uint64_t step, std::int32_t count) {
    const WalkerKind& kind = walker_kind(type);
    std::int32_t first = 0;
    std::int32_t end = count;
    if (state == WalkerState::Turning) {
        std::int32_t e = kind.turn_frames;
        first = e * heading;
        end = e * turn_to;
        // A turn from east runs backward from the last frame, a turn to east
        // ends on it.
        if (heading == 0 && count - end < end) first = count - 1;
        if (turn_to == 0 && count - first < first) end = count - 1;
    } else if (state == WalkerState::Walking) {
        // The first two steps start at frame 0, later ones at `walk_first`. A negative end stands
        // for the whole count.
        if (step < 2) {
            end = kind.first_walk_end < 0 ? count : kind.first_walk_end;
        } else {
            first = kind.walk_first;
            end = kind.walk_end < 0 ? count : kind.walk_end;
        }
    }
    return {first, end};
}

// Loads the picture and restarts the clock. If loading fails or gives no frames, the old frames
// and their count stay, and the new range is worked out with that count.
void walker_sprite(Scene& scene, std::size_t index) {
    if (index >= scene.combat.walkers.size()) return;
    Walker& w = scene.combat.walkers[index];
    Object* object = object_by_id(scene.objects, w.id);
    if (object == nullptr) return;
    std::uint32_t type = object->kind.class_id;
    std::string name;
    // For types other than 500 and 501 an attack has two pictures, chosen by a random bit. The
    // other cases draw nothing from the walker's generator.
    if (type != 500 && type != 501 && w.state == WalkerState::Attacking) {
        std::uint32_t b = draw(w.rng) & 1U;
        name = fmt::format("AMZSPR_3{}{}", std::min<std::uint32_t>(w.heading, 7), b);
    } else {
        name = walker_sprite_name(type, walker_state_number(w.state), w.heading);
    }
    auto frames = load_animation(tick_animations(scene), name);
    if (frames && !frames->empty()) {
        w.clock.count = static_cast<std::int32_t>(frames->size());
        anchor_walker_frames(type, *frames);
        object->frames = std::move(*frames);
    }
    w.clock.delay = walker_frame_delay(w.state);
    // Makes the next walker_animate show the first frame without waiting or advancing.
    w.clock.drawn = false;
    auto [first, end] = walker_loop(type, w.state, w.heading, w.turn_to, w.step, w.clock.count);
    w.clock.first = first;
    w.clock.end = end;
    w.clock.frame = w.clock.first;
}

void walker_animate(Scene& scene, std::size_t index) {
    if (index >= scene.combat.walkers.size() || scene.objects.empty()) return;
    if (object_by_id(scene.objects, scene.combat.walkers[index].id) == nullptr) return;
    const std::uint32_t now = scene.tick.ticks;
    std::uint32_t type = object_by_id(scene.objects, scene.combat.walkers[index].id)->kind.class_id;
    const WalkerKind& kind = walker_kind(type);
    auto walker = [&]() -> Walker& { return scene.combat.walkers[index]; };
    Walker& w0 = walker();
    // Slows the later part of the death. The test for 2 makes the change once for each loaded
    // picture.
    if (type != 500 && w0.state == WalkerState::Dying && w0.clock.frame > 11 && w0.clock.delay == 2)
        w0.clock.delay = 4;
    // A picture with fewer than two frames is shown once and never advances, so its state doesn't
    // end here.
    if (w0.clock.drawn && (now < w0.clock.last + w0.clock.delay || w0.clock.count < 2)) return;
    if (w0.clock.drawn) {
        bool up = w0.clock.first < w0.clock.end;
        w0.clock.frame += up ? 1 : -1;
        bool ended = (up && w0.clock.frame >= w0.clock.end) ||
                     (w0.clock.end < w0.clock.first && w0.clock.frame <= w0.clock.end);
        if (ended) {
            switch (w0.state) {
            case WalkerState::Appearing: {
                w0.clock.frame = w0.clock.first;
                w0.state = WalkerState::Idle;
                walker_sprite(scene, index);
                Walker& w = walker();
                std::uint32_t v = draw(w.rng);
                // The next sound comes 225 to 375 ticks from now: a remainder of 1 gives 22875 /
                // 100 = 228.
                w.sound_at = now + (22500 + 375 * (v % 41)) / 100;
                break;
            }
            case WalkerState::Walking:
                w0.moving = false;
                // With `moving` cleared, the walking branch below puts the walker exactly on its
                // target, provided this frame lies outside 0 to `start_last`.
                w0.clock.frame = w0.step < 2 ? kind.walk_stop : w0.clock.first;
                break;
            case WalkerState::Attacking:
                w0.clock.frame = w0.clock.first;
                w0.throwing = false;
                break;
            case WalkerState::Hurt:
                // Back to what the hit broke off; the reload starts that animation from its
                // beginning.
                w0.state = w0.back;
                walker_sprite(scene, index);
                break;
            case WalkerState::Dying:
                // The frame is left past the end, and show_fraction holds the picture on the
                // nearest frame of the range.
                w0.gone = true;
                break;
            case WalkerState::Turning:
                w0.state = WalkerState::Idle;
                // State and heading must both be set before the reload, because the picture's name
                // depends on them.
                w0.heading = w0.turn_to;
                walker_sprite(scene, index);
                break;
            default:
                w0.clock.frame = w0.clock.first;
                break;
            }
            Walker& w = walker();
            // A hit taken during an animation waits for its end. A Hurt that has just ended has
            // already gone back to its earlier state, so `back` takes that state and a second hit
            // can follow.
            if (w.hit && w.state != WalkerState::Dying) {
                w.hit = false;
                w.back = w.state;
                w.state = WalkerState::Hurt;
                walker_sprite(scene, index);
                // One hurt in ten is heard.
                if (draw(walker().rng) % 10 == 0)
                    walker_sound(scene, index, type, WalkerSounds::Hit);
            }
        }
    }
    Walker& w = walker();
    if (w.state == WalkerState::Walking) {
        std::int32_t g = kind.start_last;
        // From frame 0 to `start_last` the walker stays where it is. After that its position
        // follows the frame, so the feet and the ground move together.
        if (w.clock.frame < 0 || w.clock.frame > g) {
            std::int32_t l = w.step < 2 ? g : w.clock.first;
            // A span without frames can't be divided into parts, so the walker goes straight to
            // the target.
            if (w.moving && l != w.clock.end) {
                auto lerp = [&](std::int32_t a, std::int32_t b) {
                    return lerp_step(w.clock.frame, l, w.clock.end, a, b);
                };
                w.pos = {lerp(w.from.x, w.to.x), lerp(w.from.y, w.to.y)};
            } else {
                w.pos = w.to;
            }
        }
    } else if (w.state == WalkerState::Attacking && !w.throwing) {
        // Between throws an attacker stands on its first frame, and a hit shows at once instead of
        // waiting for an end.
        w.clock.frame = w.clock.first;
        if (w.hit) {
            w.hit = false;
            w.state = WalkerState::Hurt;
            w.back = WalkerState::Attacking;
            walker_sprite(scene, index);
            walker().clock.frame = walker().clock.first;
        }
    } else if (w.state == WalkerState::Idle) {
        // Only the first frame after a load stands for 25 ticks. The others take 5, and so does
        // the first when the loop comes round again.
        if (w.clock.frame > 0 && w.clock.delay == 25) w.clock.delay = 5;
    }
    Walker& done = walker();
    done.clock.last = now;
    done.clock.drawn = true;
    if (Object* object = object_by_id(scene.objects, done.id))
        show_fraction(*object, done.clock.frame, done.clock.count);
}

// Places the sound at the middle of the walker's cell: column 3 gives x 224.
void walker_sound(Scene& scene, std::size_t index, std::uint32_t type, WalkerSounds table) {
    if (index >= scene.combat.walkers.size()) return;
    const NameList& names = sound_row(type, table);
    if (names.empty()) return;
    std::size_t pick = 0;
    // Lists of more than one name draw even if the names are all alike, so shortening such a list
    // would shift the shared generator.
    if (names.size() > 1) pick = draw(scene.tick.gull_rng) % names.size();
    const Walker& w = scene.combat.walkers[index];
    Cell cell = half_map_cell(w, w.half);
    scene.tick.sound_events.push_back({std::string(names[pick]),
                                       static_cast<float>(cell.x * 64 + 32),
                                       static_cast<float>(cell.y * 64 + 32)});
}

// Empties the queue front to back, then writes the hull from the remaining life. A killing blow
// adds a Death at the back, which this same loop reaches, so the dying picture is loaded before
// the call returns.
void walker_take_hits(Scene& scene, std::size_t index) {
    if (index >= scene.combat.walkers.size()) return;
    auto object_index = find_object(scene.objects, scene.combat.walkers[index].id);
    if (!object_index) return;
    std::uint32_t type = scene.objects[*object_index].kind.class_id;
    // Used as a divisor below, so each kind needs a life above zero.
    const std::int32_t most = walker_kind(type).life;
    // A blow after the killing one in the same queue would count the kill
    // again: once killed, later blows are let go.
    bool killed = false;
    while (!scene.combat.walkers[index].queue.empty()) {
        Walker& w = scene.combat.walkers[index];
        // Copied and removed first, because handling the entry may add to the queue.
        Struck entry = w.queue.front();
        w.queue.erase(w.queue.begin());
        if (std::holds_alternative<Struck::Death>(entry.value)) {
            if (w.state == WalkerState::Dying) continue;
            w.state = WalkerState::Dying;
            w.pct = 1;
            walker_sprite(scene, index);
            Walker& d = scene.combat.walkers[index];
            d.clock.frame = d.clock.first;
            // Heard only if a blow is still marked; a Death that comes without one is silent.
            if (d.hit) walker_sound(scene, index, type, WalkerSounds::Death);
            continue;
        }
        const auto& blow = std::get<Struck::Blow>(entry.value);
        if (w.state == WalkerState::Dying || killed) continue;
        w.hit = true;
        std::int64_t left = std::int64_t{w.life} - blow.points;
        // What is left must be at least one whole percent. Of 300 points, with 100 left, a blow of
        // 97 leaves 3, which is 1 percent, and the walker lives; one of 98 leaves 2, which rounds
        // down to 0 and kills.
        if (blow.points < w.life && left * 100 / most != 0) {
            w.life = static_cast<std::int32_t>(left);
            w.pct = static_cast<std::int32_t>(std::int64_t{w.life} * 100 / most);
        } else {
            // Life stops at 1, not 0, so a killed walker's hull shows a fifteenth of a point.
            w.life = 1;
            w.pct = 1;
            killed = true;
            w.queue.push_back(Struck{Struck::Death{}});
            auto at = find_object(scene.objects, w.id);
            if (at) record_destruction(scene, *at, blow.by);
        }
    }
    Walker& w = scene.combat.walkers[index];
    if (Object* object = object_by_id(scene.objects, w.id); object != nullptr && object->combat)
        object->combat->hull = static_cast<float>(w.life) / 15.0F;
}

} // namespace saltmarch
