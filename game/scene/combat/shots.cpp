/*
 * Starts shots and finds what can be shot at. A request passes from launch_at_target through
 * shoot_at_object, which picks the aim, to launch_shot, which turns the kind's table entry into a
 * flight time and arc and appends to scene.combat.shots; launch_lobbed_shot appends there
 * directly. Start and impact points come from an object's picture box and its own random stream,
 * so the number and order of draws is part of the behaviour. The second half lists attackable
 * cells in a rect, either by walking every object or through TargetPlaces, which keeps places
 * sorted by row and rebuilds them when its stamp no longer holds. Both ways must give the same
 * list.
 */
#include "game/scene/combat/shots.hpp"

#include "game/assets/image.hpp"
#include "game/scene/building_type.hpp"
#include "game/scene/fetch_ahead.hpp"
#include "game/scene/geometry.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/rng.hpp"
#include "game/scene/self_checks.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>
#include <set>
#include <utility>

namespace saltmarch {

// Indexed by shot kind, 0 to 18. The four numbers are a, b, c and d: straight kinds take their
// speed from c and d, arcing kinds their step count from a and their height from b. A new entry
// also needs shot_kind_count raised and a look at the kind numbers tested in launch_shot and
// lob_factor.
const std::array<ShotKind, shot_kind_count> shot_kinds{{
    {false, 22, 2000, 50, 8, "bas031"},  {false, 11, 3000, 40, 8, "cross1"},
    {true, 19, 2000, 45, 9, "thrcat1"},  {false, 22, 2000, 45, 8, "bas034"},
    {false, 19, 2000, 45, 7, "gastsn1"}, {true, 19, 4000, 35, 7, "thrcat1"},
    {true, 13, 9000, 35, 7, "thrbal1"},  {true, 16, 4700, 35, 7, "thrcat1"},
    {true, 15, 5000, 35, 7, "thrbal1"},  {true, 19, 5500, 25, 7, "cross1"},
    {false, 13, 4000, 25, 4, ""},        {false, 13, 5000, 25, 5, ""},
    {true, 11, 5400, 45, 5, "fir1"},     {true, 11, 4500, 45, 5, "thrcat1"},
    {false, 13, 5000, 45, 3, "thrcat1"}, {false, 2, 5500, 45, 5, "thrcat1"},
    {true, 2, 4000, 45, 5, "thrcat1"},   {true, 2, 5500, 45, 5, "thrcat1"},
    {true, 0, 5500, 0, 5, "thrcat1"},
}};

// One entry for each ten pixels of distance from 30 to 500, so entry 0 serves 30 to 39 and entry
// 47 serves 500. launch_shot divides the entry by the kind's a to get steps.
const std::array<std::uint32_t, 48> arc_flight{
    66,  95,  106, 116, 125, 133, 141, 148, 155, 161, 167, 173, 179, 184, 189, 194,
    199, 203, 208, 212, 216, 220, 224, 227, 231, 234, 238, 241, 244, 247, 250, 253,
    258, 258, 261, 264, 266, 268, 272, 275, 278, 281, 285, 288, 291, 294, 297, 300};

// One entry for each ten pixels from 30 to 350. The values fall with distance because
// launch_lobbed_shot multiplies them by the distance squared.
const std::array<std::uint32_t, 33> lob_height{220, 200, 160, 140, 120, 100, 85, 70, 50, 45, 40,
                                               36,  34,  33,  30,  28,  26,  24, 22, 21, 20, 19,
                                               18,  17,  16,  15,  14,  13,  12, 11, 10, 10, 10};

// Scales the peak of a lobbed shot by kind; kinds without a line of their own share 0.54.
float lob_factor(std::uint32_t kind) {
    if (kind == 6) return 0.36F;
    if (kind == 16) return 0.55F;
    if (kind == 17) return 0.45F;
    if (kind == 18) return 0.35F;
    return 0.54F;
}

// Pixels from the top left corner of the ship's picture, by offset_row and then by heading 0 to 7.
// They fit the pictures' sizes, so a ship picture of another size needs new numbers here.
const std::array<std::array<Pixel, 8>, 4> launch_offsets{{
    {{{40, 26}, {30, 20}, {26, 21}, {24, 24}, {29, 25}, {20, 35}, {29, 38}, {32, 30}}},
    {{{43, 33}, {37, 20}, {29, 21}, {24, 24}, {29, 29}, {25, 40}, {29, 39}, {39, 39}}},
    {{{52, 40}, {38, 35}, {40, 36}, {36, 36}, {40, 38}, {30, 45}, {39, 51}, {50, 46}}},
    {{{44, 33}, {42, 25}, {33, 28}, {31, 30}, {32, 32}, {28, 38}, {34, 41}, {42, 39}}},
}};

namespace {

// Royal Ship (2) and Bomber (3) share a row; classes above 10 read class 11's.
std::size_t offset_row(std::uint32_t ship_class) {
    if (ship_class == 0) return 0;
    if (ship_class == 1) return 1;
    if (ship_class == 2 || ship_class == 3) return 2;
    return 3;
}

// A picture's rectangle in map pixels. Width and height are zero for an object without a picture,
// and code that divides by them must allow for that.
struct Box {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t w = 0;
    std::int32_t h = 0;
};

// Uses the first part of the first frame only, whatever frame is showing, so the box does not
// change with the animation. The picture is centred on the object's place plus the part's offset,
// rounded to the nearest pixel: x 100, dx 0 and width 33 give 100 - 16.5 + 0.5, so left is 84.
Box picture_box(const Object& o) {
    if (!o.frames.empty() && !o.frames.front().empty() && o.frames.front().front().image) {
        const FramePart& part = o.frames.front().front();
        const auto w = static_cast<std::int32_t>(part.image->width);
        const auto h = static_cast<std::int32_t>(part.image->height);
        return {saturating_floor<std::int32_t>(static_cast<float>(part.dx) + o.x -
                                               static_cast<float>(w) * 0.5F + 0.5F),
                saturating_floor<std::int32_t>(static_cast<float>(part.dy) + o.y -
                                               static_cast<float>(h) * 0.5F + 0.5F),
                w, h};
    }
    return {saturating_cast<std::int32_t>(o.x), saturating_cast<std::int32_t>(o.y), 0, 0};
}

// Keeps a pixel coordinate on the map, at 64 pixels a cell: 10 cells allow 0 to 639. The inner max
// keeps the upper bound from falling below the lower one on a map of no cells, which std::clamp
// does not permit.
std::int32_t clamp_to(std::int64_t v, std::uint32_t cells) {
    const std::int64_t high = std::int64_t{cells} * 64 - 1;
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(v, 0, std::max<std::int64_t>(high, 0)));
}

// The common test for every target list here: combat data, hull left, not a hidden creature and
// not among the shoals gone. Ships repairing ashore are ruled out separately by the callers.
bool attackable(const Scene& scene, const Object& o) {
    return o.combat && o.combat->hull > 0.0F && !is_hidden_creature(scene, o.id) &&
           !scene.tick.shoals_gone.contains(o.id);
}

} // namespace

// Gives the kind and variant of a shot. An explicit kind wins and always has variant 0, even when
// flaming. Otherwise items 0 to 8 are their own kind, but higher items are not: item 9 becomes
// kind 12, item 10 kind 13, and 254 becomes kind 9. Unlisted items fly as kind 8.
std::pair<std::uint8_t, std::uint8_t> shot_kind_of(const ShotSpec& fired) {
    if (fired.kind) return {*fired.kind, 0};
    const auto flame = static_cast<std::uint8_t>(fired.flaming ? 1 : 0);
    if (fired.item <= 8) return {fired.item, flame};
    switch (fired.item) {
    case 254:
        return {9, 0};
    case 255:
        return {10, 1};
    case 9:
        return {12, 1};
    case 10:
        return {13, 0};
    default:
        return {8, flame};
    }
}

// Returns a copy of the object's random state, seeding and storing it on first use. A caller that
// draws from the copy must write it back, as next_object_random does, or the same numbers come
// again.
RngState object_random(Scene& scene, std::size_t index) {
    Object& o = scene.objects[index];
    auto it = scene.combat.building_lcgs.find(o.id);
    if (it != scene.combat.building_lcgs.end()) return it->second;
    RngState state = object_seed(o.id, scene.tick.rnd_init, scene.tick.rng);
    // These first draws happen once, when the stream is created, and in this order: sleep, then
    // the fortress's fire seed. Swapping them would change every later number of the object. A
    // draw of 37 gives 37 % 15 = 7 ticks of sleep.
    if (o.asleep) {
        const std::uint32_t v = draw(state);
        o.asleep = static_cast<float>(v % 15) * tick_seconds;
    }
    const auto type = building_type(o);
    const bool fort =
        std::holds_alternative<ObjectKind::Barbarian>(o.kind.value) ||
        (std::holds_alternative<ObjectKind::Building>(o.kind.value) && type && is_fortress(*type));
    // The draw is made even when the object has no combat data, so the stream stands at the same
    // place either way.
    if (fort) {
        const std::uint32_t v = draw(state);
        if (o.combat) o.combat->fire.seed = RngState{v};
    }
    scene.combat.building_lcgs[o.id] = state;
    return state;
}

// Advances the object's stream by one and returns the number. Ships carry their own state;
// everything else keeps its state in building_lcgs under its id.
std::uint32_t next_object_random(Scene& scene, std::size_t index) {
    Object& o = scene.objects[index];
    if (o.ship) return ship_random(o.ship->lcg, o.id, scene.tick.rnd_init, scene.tick.rng);
    RngState state = object_random(scene, index);
    const std::uint32_t v = draw(state);
    scene.combat.building_lcgs[o.id] = state;
    return v;
}

// Picks the map pixel where a shot meets the object. Both draws are made before the cases part, so
// each call on an object with its stream already seeded advances it by two whichever case applies.
// The result is clamped to the map.
Pixel impact_point(Scene& scene, std::size_t index, bool spread) {
    const Box box = picture_box(scene.objects[index]);
    const std::uint32_t r1 = next_object_random(scene, index);
    const std::uint32_t r2 = next_object_random(scene, index);
    const Object& o = scene.objects[index];
    std::int32_t dx = 0;
    std::int32_t dy = 0;
    // Without spread the point is one of the four corners of the picture, each axis chosen by the
    // lowest bit of its draw.
    if (!spread) {
        dx = (r1 & 1U) ? box.w : 0;
        dy = (r2 & 1U) ? box.h : 0;
    } else if (std::holds_alternative<ObjectKind::HarpyNest>(o.kind.value)) {
        // A nest is hit at one of four fixed points: a width of 60 gives 20 or 40.
        dx = box.w / 3 * ((r1 & 1U) ? 2 : 1);
        dy = box.h / 3 * ((r2 & 1U) ? 2 : 1);
    } else {
        const auto w = static_cast<std::uint32_t>(box.w);
        const auto h = static_cast<std::uint32_t>(box.h);
        // Lands in the middle third of the picture: width 60 gives 20 plus 0 to 19. The zero test
        // avoids a remainder by zero for an object without a picture, which is then hit at its own
        // place.
        dx = box.w / 3 + (w == 0 ? 0 : static_cast<std::int32_t>(r1 % w) / 3);
        dy = box.h / 3 + (h == 0 ? 0 : static_cast<std::int32_t>(r2 % h) / 3);
    }
    return {clamp_to(std::int64_t{box.left} + dx, scene.width()),
            clamp_to(std::int64_t{box.top} + dy, scene.height())};
}

// Picks the pixel a shot starts from. An object that is not a ship fires from its own place and
// draws nothing. For a ship, centre_line selects one point near the heading's launch offset;
// otherwise the point lies along one of the ship's two sides. Unlike impact_point, the result is
// not clamped to the map.
Pixel launch_point(Scene& scene, std::size_t index, bool centre_line) {
    Object& o = scene.objects[index];
    if (!o.ship) return {saturating_cast<std::int32_t>(o.x), saturating_cast<std::int32_t>(o.y)};
    const Box box = picture_box(o);
    Ship& ship = *o.ship;
    const std::uint32_t r = ship_random(ship.lcg, o.id, scene.tick.rnd_init, scene.tick.rng);
    const auto w = box.w;
    const auto h = box.h;
    if (!centre_line) {
        // u picks one of six evenly spaced places along a side and b picks the side. The second
        // draw is made only here, so this path uses two numbers and the centre line one.
        const auto u = static_cast<std::int32_t>(r % 6);
        const bool b = (ship_random(ship.lcg, o.id, scene.tick.rnd_init, scene.tick.rng) & 1U) != 0;
        std::int32_t x = 0;
        std::int32_t y = 0;
        // Opposite headings share a case, since the same two sides face outwards. For a picture of
        // 60 by 48 in case 0, u = 3 gives x = 36, and y is 40 or 12.
        switch (ship.heading % 4) {
        case 0:
            x = w * u / 5;
            y = b ? h - h / 6 : h / 4;
            break;
        case 1:
            // On the diagonal headings each side is a slanted line between the midpoints of two
            // picture edges: here from the middle of the left edge to the middle of the top, below
            // from the middle of the bottom edge to the middle of the right.
            if (b) {
                x = (w / 2) * u / 5;
                y = h / 2 - (h / 2) * u / 5;
            } else {
                x = w / 2 + (w / 2) * u / 5;
                y = h - (h / 2) * u / 5;
            }
            break;
        case 2:
            x = b ? w / 8 : w - w / 8;
            y = h * u / 5;
            break;
        default:
            if (b) {
                x = w / 2 + (w / 2) * u / 5;
                y = (h / 2) * u / 5;
            } else {
                x = (w / 2) * u / 5;
                y = h / 2 + (h / 2) * u / 5;
            }
            break;
        }
        return {box.left + x, box.top + y};
    }
    // Slides the start along the heading by -9 to 10 steps, so that shots do not all leave from
    // one pixel: r = 25 gives 5 - 9 = -4.
    const auto s = static_cast<std::int64_t>(r % 20) - 9;
    const std::size_t heading = ship.heading % 8;
    const auto [hx, hy] = heading_steps[heading];
    const auto [ox, oy] = launch_offsets[offset_row(ship.kind)][heading];
    std::int64_t x = std::int64_t{box.left} + hx * s + ox;
    std::int64_t y = std::int64_t{box.top} + hy * s + oy;
    // A ship in one of these states still has way on, so the start is moved ahead with it. The
    // product comes before the division, since way * 15 alone can be below 100000: a way of 20000
    // gives 3 pixels a heading step.
    if (ship.way != 0 &&
        (ship.move_state == MoveState::Halting || ship.move_state == MoveState::Stopping ||
         ship.move_state == MoveState::Entering)) {
        x += std::int64_t{hx} * ship.way * 15 / 100000;
        y += std::int64_t{hy} * ship.way * 15 / 100000;
    }
    return {static_cast<std::int32_t>(std::clamp<std::int64_t>(x, INT32_MIN, INT32_MAX)),
            static_cast<std::int32_t>(std::clamp<std::int64_t>(y, INT32_MIN, INT32_MAX))};
}

// Turns a flight's direction into sixteenths of a circle, 0 to the right and counting
// anticlockwise. The y difference is negated because map pixels grow downwards, so straight up is
// 4 and straight left 8.
std::uint32_t flight_heading(Point from, Point to) {
    float angle = std::atan2(-(to.y - from.y), to.x - from.x);
    constexpr float two_pi = 2.0F * std::numbers::pi_v<float>;
    if (angle < 0.0F) angle += two_pi;
    const auto step = round_half_away<std::uint32_t>(angle / (std::numbers::pi_v<float> / 8.0F));
    // An angle just short of a full turn rounds to 16, which the remainder brings back to 0.
    return step % 16;
}

// Adds a shot to the list and its sound to the tick's events. A kind outside the table returns
// false before either is touched. The flight is at least one step, so its time is never zero.
bool launch_shot(Scene& scene, const ShotSpec& fired, Point aim) {
    const auto [kind, variant] = shot_kind_of(fired);
    if (kind >= shot_kind_count) return false;
    const ShotKind& k = shot_kinds[kind];
    const float d = distance(fired.from, aim);
    std::uint32_t steps = 1;
    float apex = 0.0F;
    if (!k.arcing) {
        // The speed C × D / 10 is a float: kind 14 flies 13.5 pixels a step.
        const float speed = static_cast<float>(k.c * k.d) / 10.0F;
        // Kind 0 flies 50 * 8 / 10 = 40 pixels a step, so 200 pixels take 5 steps.
        steps = std::max(saturating_cast<std::uint32_t>(d / speed), 1U);
    } else {
        // Clamping to 30 and 500 keeps the index within 0 to 47. At 200 pixels it is 20 - 3 = 17,
        // whose entry is 203; kind 2, with a = 19, then takes 10 steps and peaks at 2000 * 200 *
        // 0.41 / 9000, about 18. The max on a keeps kind 18, whose a is 0, from dividing by zero.
        const auto i = std::min<std::int32_t>(
            saturating_floor<std::int32_t>(std::clamp(d, 30.0F, 500.0F) / 10.0F) - 3, 47);
        steps = std::max(arc_flight[static_cast<std::size_t>(i)] / std::max(k.a, 1U), 1U);
        apex = static_cast<float>(k.b) * std::min(d, 500.0F) * 0.41F / 9000.0F;
    }
    // Kinds 10 and 11 add no sound event, and kinds above 13 use entry 13's sound instead of their
    // own.
    if (std::min<std::uint32_t>(kind, 13) != 10 && std::min<std::uint32_t>(kind, 13) != 11) {
        const ShotKind& sound = shot_kinds[std::min<std::uint32_t>(kind, 13)];
        scene.tick.sound_events.push_back({std::string(sound.sound), fired.from.x, fired.from.y});
    }
    scene.combat.shots.push_back({.letter = kind,
                                  .variant = variant,
                                  .from = fired.from,
                                  .to = aim,
                                  .target = fired.target,
                                  .strikes = fired.strikes,
                                  .damage = fired.damage,
                                  .wounds = fired.wounds,
                                  .wear = fired.wear,
                                  .item = fired.item,
                                  .flaming = fired.flaming,
                                  .age = 0.0F,
                                  .flight = static_cast<float>(steps) * tick_seconds,
                                  .apex = apex,
                                  .rope = fired.rope,
                                  .shooter = fired.shooter,
                                  .by = fired.by,
                                  .volcanic = false,
                                  .trail = true});
    return true;
}

// Chooses where the shot goes and launches it. If the target no longer exists, nothing is fired
// and no random number is used. An aim given by the caller is taken as it stands, even for a shot
// that misses.
void shoot_at_object(Scene& scene, const ShotSpec& fired) {
    const Object* target = object_by_id(scene.objects, fired.target);
    if (target == nullptr) return;
    Point aim{target->x, target->y};
    if (fired.aim) {
        aim = *fired.aim;
    } else if (!fired.strikes) {
        // A miss lands 16 to 48 pixels off on each axis, never nearer. Sizes come from the first
        // and third draws, signs from the second and fourth: r1 = 40 gives 7 + 16 = 23, and an odd
        // r2 makes it -23. The generator is shared by the scene, so the count and order of draws
        // matter to its other users.
        RngState& rng = scene.tick.gull_rng;
        const std::uint32_t r1 = draw(rng);
        const std::uint32_t r2 = draw(rng);
        const std::uint32_t r3 = draw(rng);
        const std::uint32_t r4 = draw(rng);
        auto dx = static_cast<std::int32_t>(r1 % 33) + 16;
        auto dy = static_cast<std::int32_t>(r3 % 33) + 16;
        if (r2 & 1U) dx = -dx;
        if (r4 & 1U) dy = -dy;
        aim.x += static_cast<float>(dx);
        aim.y += static_cast<float>(dy);
    }
    launch_shot(scene, fired, aim);
}

// Translates a LaunchedShot into a ShotSpec and fires it.
void launch_at_target(Scene& scene, const LaunchedShot& shot) {
    ShotSpec fired;
    fired.shooter = shot.shooter;
    fired.by = shot.by;
    if (shot.aim)
        fired.aim = Point{static_cast<float>(shot.aim->x), static_cast<float>(shot.aim->y)};
    fired.from = shot.origin;
    fired.target = shot.target;
    fired.damage = shot.hull;
    fired.wounds = shot.wounds;
    fired.wear = shot.wear;
    // The arms categories name their shot by item; creatures' blows and
    // thrown things by their kind.
    if (shot.kind <= 10)
        fired.item = shot.kind;
    else
        fired.kind = shot.kind;
    fired.flaming = shot.flaming;
    fired.strikes = shot.hit;
    // shoot_at_object may add nothing, and the last shot in the list would then be someone else's.
    // Comparing the sizes keeps the variant from being written onto it.
    const std::size_t before = scene.combat.shots.size();
    shoot_at_object(scene, fired);
    if (shot.variant != 0 && scene.combat.shots.size() > before)
        scene.combat.shots.back().variant = shot.variant;
}

// Adds a shot with no target, shooter or damage that flies for a fixed 1.0 whatever the distance,
// and makes no launch sound.
void launch_lobbed_shot(Scene& scene, std::uint8_t kind, std::uint8_t variant, Point from, Point to,
                        bool trail) {
    const float d = distance(from, to);
    const auto i = std::min<std::int32_t>(
        saturating_floor<std::int32_t>(std::clamp(d, 30.0F, 350.0F) / 10.0F) - 3, 32);
    // The table index stops at 350 pixels but the squared distance does not, so longer lobs keep
    // rising. At 100 pixels the entry is 70, and the common factor gives 70 * 0.54 * 10000 / 4000
    // = 94.5.
    const float apex = static_cast<float>(lob_height[static_cast<std::size_t>(i)]) *
                       lob_factor(kind) * d * d / 4000.0F;
    scene.combat.shots.push_back({.letter = kind,
                                  .variant = variant,
                                  .from = from,
                                  .to = to,
                                  .target = no_object,
                                  .strikes = true,
                                  .damage = 0.0F,
                                  .wounds = 0.0F,
                                  .wear = 0.0F,
                                  .item = kind,
                                  .flaming = variant != 0,
                                  .age = 0.0F,
                                  .flight = 1.0F,
                                  .apex = apex,
                                  .rope = std::nullopt,
                                  .shooter = std::nullopt,
                                  .by = std::nullopt,
                                  .volcanic = true,
                                  .trail = trail});
}

namespace {

// Whether an object of a side × side footprint at the cell lies wholly
// outside x0 ≤ x < x1, y0 ≤ y < y1. The rows first: the list is kept in the
// order of the objects' rows, so those tests answer alike for long runs.
bool misses_rect(Cell cell, std::int64_t side, std::int32_t x0, std::int32_t y0, std::int32_t x1,
                 std::int32_t y1) {
    return std::int64_t{cell.y} + side <= y0 || cell.y >= y1 || std::int64_t{cell.x} + side <= x0 ||
           cell.x >= x1;
}

// The cells of one rect a walk behind targets_in_rect takes, each once.
class RectCells {
public:
    RectCells(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1)
        : x0_(x0), y0_(y0), x1_(x1), y1_(y1), wide_(std::int64_t{x1} - x0) {
        // The cells already taken, one bit a cell of the rect: a tree of
        // cells cost an allocation for every target. A rect too wide for a
        // few kilobytes of bits keeps the tree.
        const std::int64_t high = std::int64_t{y1} - y0;
        constexpr std::int64_t most_bits = std::int64_t{1} << 16;
        // Dividing most_bits by the width instead of multiplying the sides avoids overflow for
        // huge rects. A width of 300 allows 218 rows as bits, and 219 rows use the set. An empty
        // rect gets no bits and needs none, as first_in refuses every cell before looking.
        flat_ = wide_ > 0 && high > 0 && wide_ <= most_bits && high <= most_bits / wide_;
        if (flat_) taken_.resize(static_cast<std::size_t>((wide_ * high + 63) / 64));
    }

    // Whether an object of a side × side footprint at the cell lies wholly
    // outside the rect. Whether an object is attackable is asked only of
    // those with a cell in the rect: the question reads more of the object
    // than its cell, and most objects lie outside.
    bool misses(Cell cell, std::int64_t side) const {
        return misses_rect(cell, side, x0_, y0_, x1_, y1_);
    }

    // Whether the cell lies in the rect and is met for the first time.
    bool first_in(Cell cell) {
        // The bounds test must come first: the bit index below is only valid for cells inside the
        // rect.
        if (cell.x < x0_ || cell.x >= x1_ || cell.y < y0_ || cell.y >= y1_) return false;
        if (!flat_) return seen_.insert(cell).second;
        // Cells are numbered row by row from the rect's corner. In a rect 40 wide, the cell 2
        // across and 2 down is number 82: word 1, bit 18.
        const auto k = static_cast<std::size_t>((std::int64_t{cell.y} - y0_) * wide_ +
                                                (std::int64_t{cell.x} - x0_));
        const std::uint64_t bit = std::uint64_t{1} << (k % 64);
        if ((taken_[k / 64] & bit) != 0) return false;
        taken_[k / 64] |= bit;
        return true;
    }

private:
    std::int32_t x0_;
    std::int32_t y0_;
    std::int32_t x1_;
    std::int32_t y1_;
    std::int64_t wide_;
    bool flat_ = false;
    std::vector<std::uint64_t> taken_;
    std::set<Cell> seen_;
};

// The side of a building-like object's square of cells: a settlement
// covers two by two.
std::int32_t footprint_side(const Object& o) {
    const auto type = building_type(o);
    return std::holds_alternative<ObjectKind::Building>(o.kind.value) && type &&
                   is_settlement(*type)
               ? 2
               : 1;
}

// Each jam's cell, with its first member, after the objects.
template <typename Add>
bool visit_jams(const Scene& scene, Add add) {
    for (const Jam& jam : scene.combat.jams) {
        if (jam.members.empty()) continue;
        auto first = find_object(scene.objects, jam.members.front());
        if (!first || !attackable(scene, scene.objects[*first])) continue;
        if (add(jam.cell, *first)) return true;
    }
    return false;
}

// The walk behind targets_in_rect: `take(cell, index)` for each attackable
// cell of the rect in the objects' order (the jams' after), each cell with
// the first object found on it; the walk ends when `take` answers true, and
// answers whether it did.
template <typename Take>
bool visit_targets_in_rect(const Scene& scene, std::int32_t x0, std::int32_t y0, std::int32_t x1,
                           std::int32_t y1, Take take) {
    RectCells cells(x0, y0, x1, y1);
    // A cell counts as taken before `take` is asked. If `take` refuses the first object on a cell,
    // later objects on that cell are not offered.
    auto add = [&](Cell cell, std::size_t index) {
        return cells.first_in(cell) && take(cell, index);
    };
    for (std::size_t i = 0; i < scene.objects.size(); ++i) {
        // The kind and the place lie in the object's head line, behind the
        // ship part.
        if (i + fetch_distance < scene.objects.size())
            fetch_line(&scene.objects[i + fetch_distance].cell);
        const Object& o = scene.objects[i];
        // The cheap test with the widest footprint comes first, because finding the true side
        // means looking up the building's type.
        if (is_building_like(o)) {
            // No footprint is wider than two cells.
            if (cells.misses(o.cell, 2)) continue;
            const std::int32_t side = footprint_side(o);
            if (cells.misses(o.cell, side) || !attackable(scene, o)) continue;
            for (std::int32_t dy = 0; dy < side; ++dy)
                for (std::int32_t dx = 0; dx < side; ++dx)
                    if (add({o.cell.x + dx, o.cell.y + dy}, i)) return true;
        } else if (std::holds_alternative<ObjectKind::Ship>(o.kind.value)) {
            const Cell cell = position_cell(o);
            if (cells.misses(cell, 1) || !attackable(scene, o) || repairing_ashore(o)) continue;
            if (add(cell, i)) return true;
        }
    }
    return visit_jams(scene, add);
}

// Targets sorted row by row. Each cell is in the list once, so no two
// entries tie and a plain sort gives the stable sort's order without its
// buffer.
void sort_rows(std::vector<RectTarget>& out) {
    std::sort(out.begin(), out.end(), [](const RectTarget& a, const RectTarget& b) {
        return a.y != b.y ? a.y < b.y : a.x < b.x;
    });
}

} // namespace

// Walks every object and returns the full list by row, then column. It keeps nothing between
// calls, so it also serves as the reference for TargetPlaces::in_rect.
std::vector<RectTarget> targets_in_rect(const Scene& scene, std::int32_t x0, std::int32_t y0,
                                        std::int32_t x1, std::int32_t y1) {
    std::vector<RectTarget> out;
    visit_targets_in_rect(scene, x0, y0, x1, y1, [&out](Cell cell, std::size_t index) {
        out.push_back({cell.x, cell.y, index});
        return false;
    });
    sort_rows(out);
    return out;
}

// Stops at the first target that `wanted` accepts, without building or sorting a list.
bool any_target_in_rect(const Scene& scene, std::int32_t x0, std::int32_t y0, std::int32_t x1,
                        std::int32_t y1, const std::function<bool(std::size_t)>& wanted) {
    return visit_targets_in_rect(scene, x0, y0, x1, y1,
                                 [&wanted](Cell, std::size_t index) { return wanted(index); });
}

bool TargetPlaces::holds(const Scene& scene) const {
    return stamp_.holds(scene.objects);
}

// Rebuilds the place list from the scene. Only cells and indices are kept; whether an object is
// attackable is asked later, at each query. The stamp is set last, after the places it vouches for
// are in order.
void TargetPlaces::keep(const Scene& scene) {
    listed_.clear();
    // Most objects are ships or buildings: one allocation rather than one
    // for each doubling.
    listed_.reserve(scene.objects.size());
    for (std::size_t i = 0; i < scene.objects.size(); ++i) {
        if (i + fetch_distance < scene.objects.size())
            fetch_line(&scene.objects[i + fetch_distance].cell);
        const Object& o = scene.objects[i];
        if (is_building_like(o))
            // No footprint is wider than two cells; its side is read of the
            // few near a rect.
            listed_.push_back({o.cell, 2, i});
        else if (std::holds_alternative<ObjectKind::Ship>(o.kind.value))
            listed_.push_back({position_cell(o), 1, i});
    }
    sort_by_rows();
    stamp_.stamp(scene.objects);
}

// Moves listed_ into places_ ordered by row only. Order within a row is not promised, since one of
// the three ways is an unstable sort, so users needing the objects' order must sort by index
// again.
void TargetPlaces::sort_by_rows() {
    places_.clear();
    if (listed_.empty()) return;
    // The list is kept in the order of the objects' rows, and between its
    // sorts most places are still in order.
    if (std::is_sorted(listed_.begin(), listed_.end(),
                       [](const Place& a, const Place& b) { return a.cell.y < b.cell.y; })) {
        // Swapping hands over the list without copying and leaves the old buffer in listed_ for
        // the next rebuild.
        std::swap(places_, listed_);
        return;
    }
    const auto [low, high] =
        std::minmax_element(listed_.begin(), listed_.end(),
                            [](const Place& a, const Place& b) { return a.cell.y < b.cell.y; });
    const std::int64_t first = low->cell.y;
    const std::int64_t rows = std::int64_t{high->cell.y} - first + 1;
    // The rows of the map are few beside the objects, and counting them
    // sorts in one pass; a place far off the map, too far for counting,
    // leaves the sort to the library.
    if (rows > std::int64_t(listed_.size()) + 4096) {
        places_ = listed_;
        std::sort(places_.begin(), places_.end(),
                  [](const Place& a, const Place& b) { return a.cell.y < b.cell.y; });
        return;
    }
    // Counting sort. Each row's count goes one slot up, so the running sum turns the slots into
    // start positions. Rows 3, 5, 3 count as 0, 2, 0, 1 and sum to 0, 2, 2, 3: the two places of
    // row 3 go to positions 0 and 1, that of row 5 to 2.
    row_starts_.assign(static_cast<std::size_t>(rows) + 1, 0);
    for (const Place& place : listed_)
        ++row_starts_[static_cast<std::size_t>(place.cell.y - first) + 1];
    for (std::size_t r = 1; r < row_starts_.size(); ++r)
        row_starts_[r] += row_starts_[r - 1];
    places_.resize(listed_.size());
    for (const Place& place : listed_)
        places_[row_starts_[static_cast<std::size_t>(place.cell.y - first)]++] = place;
}

std::pair<std::vector<TargetPlaces::Place>::const_iterator,
          std::vector<TargetPlaces::Place>::const_iterator>
TargetPlaces::rows_reaching(std::int32_t y0, std::int32_t y1) const {
    // Begins one row above the rect because a two-cell footprint anchored there still reaches into
    // it: y0 = 10 and y1 = 12 select rows 9 to 11. Needs places_ sorted by row, as both binary
    // searches rely on it.
    const auto from = std::partition_point(places_.begin(), places_.end(), [&](const Place& p) {
        return std::int64_t{p.cell.y} < std::int64_t{y0} - 1;
    });
    const auto to =
        std::partition_point(from, places_.end(), [&](const Place& p) { return p.cell.y < y1; });
    return {from, to};
}

// A quick first question that may answer true too often but not false wrongly, given the same
// `wanted`. It counts every building as two cells wide, does not ask whether objects are
// attackable, and offers each jam's first member wherever the jam lies. A true answer therefore
// still needs an exact check.
bool TargetPlaces::may_hold(const Scene& scene, std::int32_t x0, std::int32_t y0, std::int32_t x1,
                            std::int32_t y1, const std::function<bool(std::size_t)>& wanted) {
    if (!holds(scene)) keep(scene);
    const auto [from, to] = rows_reaching(y0, y1);
    for (auto it = from; it != to; ++it)
        if (!misses_rect(it->cell, it->side, x0, y0, x1, y1) && wanted(it->index)) return true;
    for (const Jam& jam : scene.combat.jams) {
        if (jam.members.empty()) continue;
        const auto first = find_object(scene.objects, jam.members.front());
        if (first && wanted(*first)) return true;
    }
    return false;
}

// Gives the same list as targets_in_rect while looking only at the rows near the rect. Hull,
// hiding and repairs are read from the scene at the time of the call, not from the kept places.
std::vector<RectTarget> TargetPlaces::in_rect(const Scene& scene, std::int32_t x0, std::int32_t y0,
                                              std::int32_t x1, std::int32_t y1) {
    if (!holds(scene)) keep(scene);
    RectCells cells(x0, y0, x1, y1);
    std::vector<RectTarget> out;
    auto add = [&](Cell cell, std::size_t index) {
        if (cells.first_in(cell)) out.push_back({cell.x, cell.y, index});
        return false;
    };
    // Only the rows the rect can reach are looked at. A cell goes to the
    // first object of the list on it, so the near ones are taken in the
    // list's order.
    const auto [from, to] = rows_reaching(y0, y1);
    near_.clear();
    for (auto it = from; it != to; ++it)
        if (!cells.misses(it->cell, it->side)) near_.push_back(*it);
    std::sort(near_.begin(), near_.end(),
              [](const Place& a, const Place& b) { return a.index < b.index; });
    for (const Place& place : near_) {
        const Object& o = scene.objects[place.index];
        // The stored side also tells the kinds apart: keep gives 1 to ships only and 2 to
        // everything building-like. Storing a building's true side there would make one-cell
        // buildings pass for ships.
        const bool ship = place.side == 1;
        const std::int32_t side = ship ? 1 : footprint_side(o);
        if ((!ship && cells.misses(place.cell, side)) || !attackable(scene, o) ||
            (ship && repairing_ashore(o)))
            continue;
        for (std::int32_t dy = 0; dy < side; ++dy)
            for (std::int32_t dx = 0; dx < side; ++dx)
                add({place.cell.x + dx, place.cell.y + dy}, place.index);
    }
    // Jams come after the objects, as in the full walk, so an object already on a jam's cell keeps
    // it.
    visit_jams(scene, add);
    sort_rows(out);
    // Repeats the query by the full walk when a self check is due and compares the two. With
    // NDEBUG defined the whole expression disappears, so nothing else may depend on it being run.
    assert(!self_check_due() || out == targets_in_rect(scene, x0, y0, x1, y1));
    return out;
}

} // namespace saltmarch
