/*
 * Copies the gulls, glints, flocks and their clocks out of a scene's tick state, and lays them
 * back over a scene that is already set up. The copy out tests nothing; the way back puts floats,
 * headings and pen cells through the predicates here. Gulls are taken all or none, glints and
 * flocks entry by entry, and each clock on its own.
 */
#include "game/saved/saved_ambient.hpp"

#include "game/scene/numeric.hpp"

#include <algorithm>
#include <cmath>

namespace saltmarch {

namespace {

bool finite(float v) {
    return std::isfinite(v);
}

// A phase clock carries less than one of its steps from call to call.
bool clock_ok(float v) {
    return finite(v) && v >= 0.0F && v < tick_seconds;
}

// The wait may be negative, but the flight time must lie in [0, 0.08): 0.079 passes, 0.08 does
// not.
bool gull_ok(const Gull& gull) {
    return gull.heading < 8 && finite(gull.wait) && finite(gull.x) && finite(gull.y) &&
           finite(gull.flight_time) && gull.flight_time >= 0.0F && gull.flight_time < 0.08F;
}

bool glint_ok(const Glint& glint) {
    return finite(glint.elapsed) && finite(glint.frame_time) && finite(glint.x) &&
           finite(glint.y) && finite(glint.wait);
}

bool in_pen(std::int32_t v) {
    return v >= 0 && v < 4;
}

// One bad sheep rejects the whole flock, as do more sheep than `pen` has entries; an empty flock
// passes.
bool flock_ok(const Flock& flock) {
    if (flock.sheep.size() > flock.pen.size()) return false;
    return std::all_of(flock.sheep.begin(), flock.sheep.end(), [](const FlockSheep& s) {
        return in_pen(s.col) && in_pen(s.row) && in_pen(s.target_col) && in_pen(s.target_row) &&
               s.heading < 8 && finite(s.x) && finite(s.y);
    });
}

} // namespace

SavedAmbient saved_ambient(const TickState& tick) {
    return {.gulls = tick.gulls,
            .glints = tick.glints,
            .flocks = tick.flocks,
            .wake_accumulator = tick.wake_accumulator,
            .wake_switch = tick.wake_switch,
            .sheep_accumulator = tick.sheep_accumulator,
            .sheep_steps = tick.sheep_steps};
}

void restore_ambient(const SavedAmbient& saved, Scene& scene) {
    TickState& tick = scene.tick;
    // The set-up made as many gulls as the map holds; another count is no
    // save of this map's gulls.
    if (saved.gulls.size() == tick.gulls.size() &&
        std::all_of(saved.gulls.begin(), saved.gulls.end(), gull_ok))
        tick.gulls = saved.gulls;
    // Cleared before the tests, so an entry that fails is absent afterwards; the set-up's own
    // entry does not survive. The flocks go the same way.
    tick.glints.clear();
    for (const auto& [id, glint] : saved.glints)
        if (glint_ok(glint)) tick.glints.emplace(id, glint);
    tick.flocks.clear();
    for (const auto& [id, flock] : saved.flocks)
        if (flock_ok(flock)) tick.flocks.emplace(id, flock);
    if (clock_ok(saved.wake_accumulator)) tick.wake_accumulator = saved.wake_accumulator;
    // Taken even when the clock beside it was refused, as is the step count below.
    tick.wake_switch = saved.wake_switch;
    if (clock_ok(saved.sheep_accumulator)) tick.sheep_accumulator = saved.sheep_accumulator;
    tick.sheep_steps = saved.sheep_steps;
}

} // namespace saltmarch
