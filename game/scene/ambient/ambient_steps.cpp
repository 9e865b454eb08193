/*
 * Advances gulls, wake marks, glints and the shown purse numbers by the time passed, writing the
 * results into the scene's TickState. Gulls, wakes and glints draw from the one generator
 * gull_rng, so a draw added, dropped or moved in one of them changes what the others get
 * afterwards. Gulls and glints run their own timers on dt, while wakes and purses collect dt in an
 * accumulator and spend it in whole ticks. The tables give pixel offsets: glint_rects within a
 * 64-pixel cell, picked through glint_class, and wake_sterns within a ship's picture, picked by
 * class and heading.
 */
#include "game/scene/ambient/ambient_steps.hpp"

#include "game/scene/economy/expiry.hpp"
#include "game/scene/fetch_ahead.hpp"
#include "game/scene/kind_places.hpp"
#include "game/scene/movement/walk_path.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/rng.hpp"

#include <algorithm>
#include <map>
#include <tuple>
#include <variant>
#include <vector>

namespace saltmarch {

namespace {

// ---- Glints ----

struct Rect {
    std::int32_t x0 = 0;
    std::int32_t y0 = 0;
    std::int32_t w = 0;
    std::int32_t h = 0;
};

// Classes 0 to 7 have two rectangles; 8 to 19 one, used for both choices.
constexpr std::array<std::array<Rect, 2>, 20> glint_rects{{
    {{{37, 28, 26, 30}, {14, 41, 23, 22}}}, {{{12, 17, 16, 46}, {28, 17, 36, 20}}},
    {{{0, 27, 24, 29}, {25, 40, 24, 23}}},  {{{0, 20, 38, 17}, {37, 20, 18, 43}}},
    {{{16, 0, 25, 23}, {40, 11, 20, 27}}},  {{{11, 0, 17, 36}, {13, 36, 50, 19}}},
    {{{0, 16, 26, 23}, {18, 2, 31, 22}}},   {{{0, 39, 42, 17}, {35, 3, 19, 45}}},
    {{{7, 3, 20, 60}, {7, 3, 20, 60}}},     {{{12, 3, 20, 60}, {12, 3, 20, 60}}},
    {{{39, 3, 20, 60}, {39, 3, 20, 60}}},   {{{31, 3, 24, 60}, {31, 3, 24, 60}}},
    {{{2, 30, 61, 22}, {2, 30, 61, 22}}},   {{{0, 27, 61, 15}, {0, 27, 61, 15}}},
    {{{0, 37, 61, 23}, {0, 37, 61, 23}}},   {{{1, 27, 61, 21}, {1, 27, 61, 21}}},
    {{{2, 36, 61, 17}, {2, 36, 61, 17}}},   {{{1, 27, 61, 21}, {1, 27, 61, 21}}},
    {{{2, 35, 60, 16}, {2, 35, 60, 16}}},   {{{1, 21, 61, 23}, {1, 21, 61, 23}}},
}};

// Turns the bank's level into a waiting time in seconds, drawn in ticks: 10 to 60 at level 0, 5 to
// 30 at level 1, and 1 to 10 at level 2 or above, so a higher level twinkles more often.
float glint_wait(RngState& rng, std::uint32_t level) {
    constexpr std::array<std::pair<std::int32_t, std::int32_t>, 3> ranges{
        {{10, 60}, {5, 30}, {1, 10}}};
    auto [lo, hi] = ranges[std::min<std::uint32_t>(level, 2)];
    return static_cast<float>(draw_between(rng, lo, hi)) * tick_seconds;
}

// The kind the glint's placement goes by: the tile number of the map's first
// layer at the cell, none off the map.
std::optional<std::uint32_t> glint_terrain_kind(const Scene& scene, std::int64_t cx,
                                                std::int64_t cy) {
    const CellGrid& grid = scene.map.map_grid;
    if (cx < 0 || cy < 0 || cx >= grid.width || cy >= grid.height) return std::nullopt;
    // Cells lie row by row. The index is checked again below because the cell list may be shorter
    // than width times height.
    std::size_t index = static_cast<std::size_t>(cy) * grid.width + static_cast<std::size_t>(cx);
    if (index >= grid.cells.size()) return std::nullopt;
    // Only the low byte of the cell is the tile number; the higher bits are cut off.
    return grid.cells[index] & 0xFFU;
}

} // namespace

const std::array<WakeClass, 12> wake_classes{{
    {26000, 56, 7, true},
    {25000, 64, 9, true},
    {20000, 80, 11, false},
    {13000, 80, 13, false},
    {18000, 72, 11, false},
    {25000, 72, 9, false},
    {23000, 72, 9, false},
    {23000, 72, 9, false},
    {18000, 64, 7, true},
    {20000, 72, 8, false},
    {22000, 72, 12, false},
    {20000, 72, 8, false},
}};

// Offsets in pixels from the top left corner of a square with the class's size as its side,
// centred on the ship. Class 0 with heading 0 has size 56 and offset (3, 34), so its wake starts
// 25 pixels left of the ship's position and 6 below it.
const std::array<std::array<Cell, 8>, 12> wake_sterns{{
    {{{3, 34}, {9, 48}, {28, 54}, {48, 48}, {54, 35}, {49, 13}, {28, 4}, {9, 13}}},
    {{{2, 36}, {11, 53}, {31, 60}, {54, 54}, {62, 39}, {53, 15}, {31, 4}, {8, 16}}},
    {{{9, 46}, {16, 63}, {40, 73}, {67, 64}, {75, 45}, {64, 26}, {41, 12}, {16, 25}}},
    {{{4, 39}, {15, 64}, {39, 70}, {68, 63}, {77, 41}, {62, 20}, {40, 10}, {17, 20}}},
    {{{6, 43}, {17, 59}, {36, 66}, {57, 61}, {65, 43}, {56, 24}, {36, 14}, {17, 23}}},
    {{{4, 38}, {12, 55}, {36, 67}, {60, 54}, {67, 42}, {59, 17}, {36, 3}, {12, 14}}},
    {{{5, 37}, {13, 57}, {36, 65}, {61, 55}, {68, 35}, {58, 16}, {36, 6}, {13, 16}}},
    {{{5, 39}, {13, 57}, {37, 63}, {59, 57}, {67, 40}, {58, 21}, {36, 11}, {16, 20}}},
    {{{4, 32}, {11, 50}, {33, 58}, {54, 52}, {61, 32}, {51, 15}, {33, 6}, {13, 11}}},
    {{{7, 39}, {15, 56}, {37, 64}, {58, 60}, {66, 41}, {55, 22}, {37, 14}, {18, 21}}},
    {{{3, 34}, {11, 52}, {32, 58}, {53, 53}, {60, 37}, {53, 15}, {32, 5}, {11, 15}}},
    {{{6, 38}, {14, 61}, {36, 67}, {58, 61}, {68, 44}, {57, 21}, {36, 9}, {17, 17}}},
}};

// A gull is either waiting, with its wait running down, or crossing the map from a point on one
// edge. It starts moving on the call after the one that places it.
void fly_gulls(Scene& scene, float dt) {
    // The product is taken in 64 bits, so a large map does not overflow before the change to
    // float.
    const float w = static_cast<float>(std::uint64_t{scene.width()} * 64);
    const float h = static_cast<float>(std::uint64_t{scene.height()} * 64);
    RngState& rng = scene.tick.gull_rng;
    // A margin of 32 pixels around the map still counts as inside, so a gull placed exactly on an
    // edge is not taken away at once.
    auto inside = [&](float x, float y) {
        return x >= -32.0F && x <= w + 32.0F && y >= -32.0F && y <= h + 32.0F;
    };
    for (Gull& gull : scene.tick.gulls) {
        if (!gull.flying) {
            gull.wait -= dt;
            if (gull.wait > 0.0F) continue;
            std::uint32_t k = draw(rng) % 4;
            // Edges 0 and 2 are the left and right ones, where the free coordinate runs along the
            // height; the other two run along the width. The lower bound of 1 keeps the range of
            // the draw from being empty.
            std::uint32_t across = (k == 0 || k == 2)
                                       ? std::max<std::uint32_t>(scene.height() * 64U, 1)
                                       : std::max<std::uint32_t>(scene.width() * 64U, 1);
            float r = static_cast<float>(draw_below(rng, across));
            switch (k) {
            case 0:
                gull.x = 0.0F, gull.y = r, gull.heading = 1;
                break;
            case 1:
                gull.x = r, gull.y = h, gull.heading = 3;
                break;
            case 2:
                gull.x = w, gull.y = r, gull.heading = 5;
                break;
            default:
                gull.x = r, gull.y = 0.0F, gull.heading = 7;
                break;
            }
            gull.flying = true;
            gull.steps = 0;
            gull.flight_time = 0.0F;
            continue;
        }
        gull.flight_time += dt;
        const Cell step = direction_step(static_cast<std::uint8_t>(gull.heading));
        // A long dt is worked off in several steps and the rest is kept: 0.2 s gives two steps and
        // leaves 0.04 s for the next call.
        while (gull.flight_time >= 0.08F) {
            gull.x += static_cast<float>(2 * step.x);
            gull.y += static_cast<float>(2 * step.y);
            gull.flight_time -= 0.08F;
            gull.steps += 1;
        }
        // The shadow falls 120 pixels below the bird: both must be off the map.
        if (inside(gull.x, gull.y) || inside(gull.x, gull.y + 120.0F)) continue;
        // The rest before the next flight is 375 ticks for v = 0 and 750 for v = 50. A gull
        // leaving over the top edge gets here only once y is below -152, since until then its
        // shadow is still inside the margin.
        std::uint32_t v = draw_below(rng, 51);
        gull.flying = false;
        gull.wait = static_cast<float>((750 * v + 37500) / 100) * tick_seconds;
    }
}

void step_track_marks(Scene& scene, float dt) {
    // Only a keyed mark reads the keyed animations' lengths: on a step with
    // none the table is not made.
    KeyedCounts keyed;
    if (std::ranges::any_of(scene.tick.track_marks, [](const TrackMark& m) { return m.keyed; }))
        for (const auto& [key, animation] : scene.tick.keyed_animations)
            keyed[key] = frame_count(animation);
    const std::array<std::size_t, 2> wakes{frame_count(scene.sprites.tracks[0]),
                                           frame_count(scene.sprites.tracks[1])};
    // Ageing comes before the new wakes are added, so a mark made in this call keeps age 0 until
    // the next one.
    age_track_marks(scene.tick.track_marks, dt, keyed, wakes);

    TickState& tick = scene.tick;
    tick.wake_accumulator += dt;
    // At most one tick is spent per call, so after a long dt the remainder waits for later calls
    // instead of stacking several wakes on the same spot. Time keeps adding up while the switch is
    // off.
    if (!(tick.wake_accumulator >= tick_seconds) || !tick.wake_switch) return;
    tick.wake_accumulator -= tick_seconds;
    std::vector<TrackMark> made;
    for (const Object& object : scene.objects) {
        if (!object.ship) continue;
        const Ship& ship = *object.ship;
        const std::size_t c = ship.kind % 12;
        const WakeClass& wake = wake_classes[c];
        // A wake needs a ship that has a path left, is not turning (rotation absent or 0) and
        // moves strictly faster than its class's threshold.
        if (ship.path.empty() || ship.rotation.value_or(0) != 0 || !(ship.way > wake.threshold))
            continue;
        const std::uint64_t heading = ship.heading;
        const std::size_t d = heading % 8;
        const Cell dir = direction_step(static_cast<std::uint8_t>(d));
        // The direction across the ship's course, used with both signs below. The argument runs up
        // to 13, so direction_step must accept values past 7.
        const Cell side = direction_step(static_cast<std::uint8_t>(d + 6));
        const std::int32_t v = ship.way;
        // The draw moves the class's spread by -2 to +1, so class 0 with spread 7 gets 5 to 8. It
        // is drawn once per ship, which keeps the two marks at equal distances from the stern
        // point.
        std::int32_t spread = static_cast<std::int32_t>(draw(tick.gull_rng) % 4) + wake.spread - 2;
        if (heading % 4 == 2) spread += 1;
        const float half = static_cast<float>(wake.size) * 0.5F;
        const float ox = object.x - half + static_cast<float>(wake_sterns[c][d].x);
        const float oy = object.y - half + static_cast<float>(wake_sterns[c][d].y);
        // Whole-number steps of the speed: 28000 gives q1 = 8, q2 = 3 and q3 = 2. The halving in
        // the motion below is also done in integers and cuts towards zero, so dir.x = 1 with sx =
        // 0 gives 3 / 2 = 1 and then 0.1, not 0.15.
        const std::int32_t q1 = v / 3500;
        const std::int32_t q2 = v / 9000;
        const std::int32_t q3 = v / 9500;
        // Two marks per ship, one on either side of the course, drifting apart because the side
        // part changes sign with s.
        for (std::int32_t s : {1, -1}) {
            const std::int32_t sx = s * side.x;
            const std::int32_t sy = s * side.y;
            TrackMark mark;
            mark.motion = {static_cast<float>((sx * q1 + dir.x * q2) / 2) / 10.0F,
                           static_cast<float>((sy * q1 + dir.y * q2) / 2) / 10.0F,
                           static_cast<float>(sx * q3) / 20.0F,
                           static_cast<float>(sy * q3) / 20.0F};
            mark.x = ox + static_cast<float>(sx * spread);
            mark.y = oy + static_cast<float>(sy * spread);
            mark.small = wake.small ? 1 : 0;
            made.push_back(mark);
        }
    }
    tick.track_marks.insert(tick.track_marks.end(), made.begin(), made.end());
}

// Gives the row of glint_rects for a tile number. Kinds 30 to 41 map one to one onto rows 8 to 19,
// and numbers outside the listed ranges fall back to row 0. The result must stay below 20, as the
// caller indexes the table with it unchecked.
std::uint32_t glint_class(std::uint32_t kind) {
    if (kind <= 5) return 0;
    if (kind == 6) return 1;
    if (kind <= 10) return 2;
    if (kind == 11) return 3;
    if (kind <= 15) return 4;
    if (kind == 16) return 5;
    if (kind <= 20) return 6;
    if (kind == 21) return 7;
    if (kind >= 30 && kind <= 41) return kind - 22;
    return 0;
}

void step_glints(Scene& scene, float dt) {
    const std::size_t frames = frame_count(scene.sprites.stars);
    RngState& rng = scene.tick.gull_rng;
    // The glints are met in id order as the walk goes, the ambers mostly
    // coming in the order of their ids: the one after the last met is tried
    // first, and the tree is searched only when it is not the one. Each
    // glint met is listed, so those no deposit saw are known at the end.
    auto& glints = scene.tick.glints;
    // Both thread_local lists keep their memory from call to call, so this one has to be emptied
    // before use.
    thread_local std::vector<ObjectId> met;
    met.clear();
    auto next_glint = glints.begin();
    // The ambers alone are read, in list order, from their kept places.
    thread_local std::vector<std::size_t> ambers;
    kind_places(scene, PlacedKind::Amber, ambers);
    const std::size_t count = ambers.size();
    for (std::size_t j = 0; j < count; ++j) {
        const Object& object = scene.objects[ambers[j]];
        // Every place is an amber's: a deposit's own lines are asked for a
        // few ahead.
        if (j + 3 < count) {
            const Object& soon = scene.objects[ambers[j + 3]];
            fetch_flag(soon.deposit);
            fetch_line(&soon.frames);
            fetch_line(reinterpret_cast<const char*>(&soon.frames) + sizeof(soon.frames) - 1);
        }
        // Words 6 and 7 are read further down, so a record needs at least 8 fields. An amber
        // skipped here is not listed as met, and a glint it already had is removed at the end.
        if (!object.deposit || object.frames.empty() || object.record.fields.size() < 8) continue;
        std::uint32_t level = 2;
        if (object.deposit->remaining) {
            // A tenth of what remains, cut to a whole number: 350 gives 35 and level 0, 360 gives
            // 36 and level 1, 710 gives 71 and level 2. A deposit with no remaining amount keeps
            // level 2.
            std::int32_t p =
                saturating_cast<std::int32_t>(*object.deposit->remaining * 100.0F / 1000.0F);
            level = p < 36 ? 0 : p < 71 ? 1 : 2;
        }
        auto it = next_glint;
        bool made = false;
        // A deposit met twice in the walk finds the glint it made or met.
        if (it == glints.end() || it->first != object.id)
            std::tie(it, made) = glints.try_emplace(object.id);
        next_glint = std::next(it);
        met.push_back(object.id);
        Glint& glint = it->second;
        // A new glint starts with a wait instead of twinkling at once; the wait already loses this
        // call's dt below.
        if (made) glint.wait = glint_wait(rng, level);
        if (!made && glint.active) {
            glint.elapsed += dt;
            // The animation plays once: with 10 frames of 2 ticks it ends after 20 ticks. The
            // division is sound because frame_time is set to at least one tick before a glint
            // becomes active.
            if (saturating_floor<std::uint64_t>(glint.elapsed / glint.frame_time) >= frames) {
                glint.active = false;
                glint.wait = glint_wait(rng, level);
            }
            continue;
        }
        glint.wait -= dt;
        if (glint.wait > 0.0F) continue;
        const std::int64_t cx = object.word(6);
        const std::int64_t cy = object.word(7);
        const auto kind = glint_terrain_kind(scene, cx, cy);
        // A cell off the map takes placement class 0.
        const std::uint32_t t = kind ? glint_class(*kind) : 0;
        // The choice is drawn even for classes whose two rectangles are equal, so a glint takes
        // the same number of draws whatever its terrain.
        const std::size_t choice = draw(rng) & 1U;
        const Rect r = glint_rects[t][choice];
        glint.frame_time = static_cast<float>(draw(rng) % 4 + 1) * tick_seconds;
        const std::uint32_t gx = draw(rng) % static_cast<std::uint32_t>(std::max(r.w, 1));
        const std::uint32_t gy = draw(rng) % static_cast<std::uint32_t>(std::max(r.h, 1));
        // The point lies inside the chosen rectangle of the cell. In column 3, class 1 with choice
        // 0 has x0 = 12 and width 16, so x falls between 204 and 219.
        glint.x = static_cast<float>(cx * 64 + r.x0 + gx);
        glint.y = static_cast<float>(cy * 64 + r.y0 + gy);
        glint.active = true;
        glint.elapsed = 0.0F;
    }
    // Every deposit seen has its glint by now: those of the glints there
    // before that no deposit saw are gone. On most steps there are none:
    // the glints were met each once, in id order, and are as many as the
    // map holds.
    if (met.size() == glints.size() &&
        std::ranges::adjacent_find(met, std::ranges::greater_equal{}) == met.end())
        return;
    // Sorting is needed for the binary search, and ids listed twice do no harm to it. Erasing
    // returns the following entry, so the walk goes on from there.
    std::ranges::sort(met);
    for (auto it = glints.begin(); it != glints.end();) {
        if (std::ranges::binary_search(met, it->first))
            ++it;
        else
            it = glints.erase(it);
    }
}

// The distance is the larger value minus the smaller, so the unsigned subtraction cannot wrap.
// From 250 away the steps are 100 twice, 10 four times and 1 ten times, 16 ticks in all.
std::uint32_t counter_step(std::uint32_t shown, std::uint32_t target) {
    const std::uint32_t d = shown > target ? shown - target : target - shown;
    return d == 0 ? 0 : d <= 10 ? 1 : d <= 100 ? 10 : 100;
}

void count_purses(Scene& scene, float dt) {
    TickState& tick = scene.tick;
    tick.counter_accumulator += dt;
    auto move = [](std::uint32_t& shown, std::uint32_t target) {
        const std::uint32_t step = counter_step(shown, target);
        shown = shown < target ? shown + step : shown - step;
    };
    // Unlike the wakes, the counters catch up on every whole tick that has passed, so their speed
    // does not depend on how often this is called.
    while (tick.counter_accumulator >= tick_seconds) {
        tick.counter_accumulator -= tick_seconds;
        move(tick.shown_amber, scene.sides.amber);
        move(tick.shown_fish, scene.sides.fish);
    }
}

} // namespace saltmarch
