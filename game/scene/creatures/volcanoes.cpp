/*
 * Steps each lava object's volcano through rest and eruption. step_volcano_records makes a missing
 * record, runs its timers and collects in Flags what happened; effects then turns the flags into
 * sounds, the picture over the crater and a volley. The record's own frame count drives the
 * picture, and its own generator decides times and bombs, so the number and order of draws shape
 * everything that follows. Rests, eruptions and volley gaps all shorten as the level rises.
 */
#include "game/scene/creatures/volcanoes.hpp"

#include "game/scene/combat/shots.hpp"
#include "game/scene/economy/research.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/rng.hpp"
#include "game/scene/selections.hpp"
#include "game/scene/sprites.hpp"

#include <algorithm>
#include <limits>
#include <variant>
#include <vector>

namespace saltmarch {

namespace {

// The same period in seconds and in milliseconds, the first for the volcano's clock and the second
// for its picture; change them together.
constexpr float frame_time = 0.08F;
constexpr float frame_ms = 80.0F;
constexpr std::uint64_t loop_first = 60;
constexpr std::uint64_t loop_end = 120;
constexpr std::uint64_t last_frame = 180;
constexpr std::uint32_t seed_multiplier = 1657483717U;

struct Flags {
    bool rumble = false;
    bool thrown = false;
    bool ended = false;
};

struct Bomb {
    std::uint8_t kind = 0;
    std::uint8_t variant = 0;
    Point to{};
    bool trail = false;
};

// The time formulas subtract a tenth per level in unsigned numbers: level 10 would give zero and
// level 11 would wrap to a huge time.
std::uint32_t level_of(std::uint32_t n) {
    return std::min<std::uint32_t>(n, 9);
}

// The eruption's frames and volleys for one call; the flags of what it did.
void erupt(Volcano& v, float dt, std::uint32_t level, Flags& flags) {
    v.clock += dt;
    while (v.clock >= frame_time) {
        v.clock -= frame_time;
        v.frame += 1;
        // Tested at each single frame, so a long call can't jump past it. While main time is left,
        // frames 60 to 119 repeat; once `left` is used up, the animation runs on to 180.
        if (v.left > 0.0F && v.frame == loop_end) v.frame = loop_first;
    }
    v.volley -= dt;
    // At most one volley a call, however long the call, and the overshoot is not carried over. A
    // call that reaches frame 180 ends the eruption and throws nothing.
    if (v.volley <= 0.0F && v.frame < last_frame) {
        v.volley = volcano_volley_time(level, volcano_r21(v.rng));
        flags.thrown = true;
    } else if (v.frame >= last_frame) {
        v.erupting = false;
        // Cleared before the rest is worked out, so that rest is computed for level 0.
        if (v.once) v.n = 0;
        v.left = volcano_rest(level_of(v.n), volcano_r21(v.rng));
        flags.ended = true;
    }
}

// Throws bombs at different cells of the ring. With an empty ring it returns before drawing or
// making a sound; with cells but no picks it still sounds.
void throw_volley(Scene& scene, Volcano& v, const Object& o) {
    const std::int64_t fx = static_cast<std::int32_t>(o.word(6));
    const std::int64_t fy = static_cast<std::int32_t>(o.word(7));
    std::vector<Cell> cells = volcano_ring_cells(o, scene.width(), scene.height());
    if (cells.empty()) return;
    // Larger values of word 4 use the last offset. For cell (2, 3) and word 4 at 0, the bombs
    // start at x 128 + 70 - 6 = 192 and y 192 + 130 - 100 = 222.
    const Pixel offset = crater_offsets[std::min<std::uint32_t>(o.word(4), 10)];
    const Point from{static_cast<float>(fx * 64 + 70 + offset.x),
                     static_cast<float>(fy * 64 + 130 + offset.y)};
    // From 0 to n - 1 tries, so a volcano with n at 1 throws nothing and draws nothing. This is
    // the uncapped `n`, not the level.
    const std::uint32_t picks = v.n >= 2 ? draw(v.rng) % v.n : 0;
    std::vector<Bomb> bombs;
    for (std::uint32_t p = 0; p < picks && !cells.empty(); ++p) {
        const std::size_t at = draw(v.rng) % cells.size();
        const Cell cell = cells[at];
        // A cell is used up even if the draw below yields no bomb.
        cells.erase(cells.begin() + static_cast<std::ptrdiff_t>(at));
        const std::uint32_t d = draw(v.rng) % 6;
        Bomb bomb;
        switch (d) {
        case 0:
        case 1:
        case 2:
            bomb.kind = static_cast<std::uint8_t>(16 + d);
            bomb.variant = 1;
            break;
        case 3:
        case 4:
            bomb.kind = d == 3 ? 6 : 5;
            bomb.variant = static_cast<std::uint8_t>(draw(v.rng) & 1U);
            break;
        default:
            // No bomb, though the generator moves on as if one flew.
            for (int k = 0; k < 4; ++k)
                draw(v.rng);
            continue;
        }
        // These two values go unused, but dropping the draws would change each later bomb and time
        // of this volcano.
        for (int k = 0; k < 2; ++k)
            draw(v.rng);
        const std::uint32_t value = draw(v.rng);
        // One value sets both offsets and the trail, so a bomb lands on its cell's diagonal. A
        // value of 130 gives an offset of 2 and, being divisible by 5, a trail.
        const std::int64_t spread = value & 63U;
        bomb.to = {static_cast<float>(std::int64_t{cell.x} * 64 + spread),
                   static_cast<float>(std::int64_t{cell.y} * 64 + spread)};
        bomb.trail = value % 5 == 0;
        bombs.push_back(bomb);
    }
    for (const Bomb& b : bombs)
        launch_lobbed_shot(scene, b.kind, b.variant, from, b.to, b.trail);
    // Drawn from another generator, so the choice of sound leaves the volcano's sequence alone.
    const bool high = (draw(scene.tick.gull_rng) & 1U) != 0;
    scene.tick.sound_events.push_back({high ? "eject1" : "eject", o.x, o.y});
}

// The pointer holds only until `one_shots` grows or shrinks, which is why effects looks the
// picture up again after adding one.
OneShot* eruption_picture(Scene& scene, ObjectId id) {
    for (OneShot& shot : scene.combat.one_shots)
        if (shot.volcano == id) return &shot;
    return nullptr;
}

void effects(Scene& scene, ObjectId id, Volcano& v, const Flags& flags) {
    const Object* o = object_by_id(scene.objects, id);
    if (o == nullptr) return;
    if (flags.rumble) scene.tick.sound_events.push_back({"shum2", o->x, o->y});
    constexpr float forever = std::numeric_limits<float>::max();
    if (v.erupting) {
        // Also puts the picture back if an erupting volcano has none. Without loaded frames the
        // eruption goes on unseen.
        if (eruption_picture(scene, id) == nullptr) {
            if (const SharedAnimation& frames = scene.sprites.eruption) {
                OneShot shot{.frames = *frames, .at = {o->x, o->y}};
                shot.mode = EffectMode::Timed;
                shot.duration = forever;
                shot.period = frame_ms;
                shot.volcano = id;
                scene.combat.one_shots.push_back(std::move(shot));
            }
        }
        if (OneShot* shot = eruption_picture(scene, id)) {
            // Overwritten on each call, so the picture follows the looping frame count: frame 60
            // gives 4801 ms, just inside that frame. Its own duration never ends it; the erase
            // below does.
            shot->elapsed = static_cast<float>(v.frame) * shot->period + 1.0F;
            shot->mode = EffectMode::Timed;
            shot->duration = forever;
        }
    }
    if (flags.ended)
        std::erase_if(scene.combat.one_shots, [id](const OneShot& s) { return s.volcano == id; });
    if (flags.thrown) throw_volley(scene, v, *object_by_id(scene.objects, id));
}

} // namespace

const std::array<Pixel, 11> crater_offsets{{{-6, -100},
                                            {16, -110},
                                            {-2, -130},
                                            {-19, -112},
                                            {-3, -95},
                                            {-16, -126},
                                            {13, -120},
                                            {-13, -93},
                                            {12, -98},
                                            {0, -83},
                                            {-17, -120}}};

std::uint32_t volcano_r21(RngState& rng) {
    return draw(rng) % 21 + 80;
}

// In seconds: 1440 to 1800 at level 0, 144 to 180 at level 9.
float volcano_rest(std::uint32_t level, std::uint32_t r21) {
    return 0.04F * static_cast<float>(r21 * (45000 - 4500 * level) / 100);
}

// 480 to 600 seconds at level 0, 48 to 60 at level 9.
float volcano_eruption(std::uint32_t level, std::uint32_t r21) {
    return 0.04F * static_cast<float>(r21 * (15000 - 1500 * level) / 100);
}

// 1.6 to 2 seconds at level 0, 0.16 to 0.2 at level 9. The division drops fractions: at level 9 a
// draw of 99 gives 495 / 100 = 4, so 0.16. With draws up to 100 the product stays at or below 5000
// and the remainder changes nothing.
float volcano_volley_time(std::uint32_t level, std::uint32_t r21) {
    return 0.04F * static_cast<float>((r21 * (50 - 5 * level)) % 65536 / 100);
}

void step_volcano_records(Scene& scene, float dt) {
    for (const auto& [id, word] : lava_objects(scene.objects)) {
        const auto strength = static_cast<std::uint32_t>(word);
        auto found = scene.combat.volcanoes.find(id);
        if (found == scene.combat.volcanoes.end()) {
            // The object's word matters only until a record exists; after that `n` in the record
            // decides.
            if (strength == 0) continue;
            Volcano made;
            // The first rest takes its value from the seed itself.
            made.rng = RngState{id_seed(id, seed_multiplier) + lcg_increment};
            made.left = volcano_rest(level_of(strength), (made.rng.value >> 16) % 21 + 80);
            made.n = strength;
            found = scene.combat.volcanoes.emplace(id, made).first;
        }
        Volcano& v = found->second;
        const std::uint32_t level = level_of(v.n);
        Flags flags;
        // A dormant volcano still finishes an eruption under way, at level 0 times; a quiet one
        // stands still and its rest doesn't run down.
        if (v.n == 0) {
            if (!v.erupting) continue;
            v.left -= dt;
            erupt(v, dt, level, flags);
        } else {
            v.left -= dt;
            if (v.erupting) {
                erupt(v, dt, level, flags);
            } else if (v.left <= 0.0F) {
                v.erupting = true;
                // The first draw is for the eruption and the second for the volley; swapping them
                // changes both times.
                const std::uint32_t a = volcano_r21(v.rng);
                const std::uint32_t b = volcano_r21(v.rng);
                v.left = volcano_eruption(level, a);
                v.volley = volcano_volley_time(level, b);
                v.frame = 0;
                v.clock = 0.0F;
                flags.rumble = true;
            }
        }
        effects(scene, id, v, flags);
    }
}

} // namespace saltmarch
