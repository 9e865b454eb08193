/*
 * Carries a ship through a landing on a neighbouring shore cell and sends a party on from there.
 * start_shore_landing settles the direction and start_landing_slide the target, the length and the
 * side to turn; the caller has to store the returned Landing in the ship. landing_step then runs
 * the states tick by tick: slide on, furl, plank out, porters, plank in, slide back, with the
 * counters in Landing carrying the progress. An abort takes the way back that fits the state
 * reached. walk_landing_party finds the way over land and either finishes the founding at once or
 * adds a walking party to the scene.
 */
#include "game/scene/movement/shore_landing.hpp"

#include "game/scene/building_type.hpp"
#include "game/scene/economy/founding.hpp"
#include "game/scene/movement/hero_house.hpp"
#include "game/scene/movement/land_walk.hpp"
#include "game/scene/movement/ship_size.hpp"
#include "game/scene/movement/shore.hpp"
#include "game/scene/movement/walk_path.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/quay.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"

#include <algorithm>
#include <cmath>

namespace saltmarch {
namespace {

Cell step_of(std::uint8_t dir) {
    return direction_step(dir);
}

Cell ship_cell(const Object& ship) {
    return position_cell(ship);
}

std::int32_t sign(std::int32_t v) {
    return (v > 0) - (v < 0);
}

// A difference of headings wrapped into (-half, half] on a circle of n.
std::int32_t wrapped(std::int32_t diff, std::int32_t n) {
    // The remainder keeps the sign of diff, hence the correction below. On a circle of 24, 6 - 23
    // = -17 becomes 7, and 18 - 3 = 15 becomes -9, the shorter way round.
    diff %= n;
    if (diff < 0) diff += n;
    if (diff > n / 2) diff -= n;
    return diff;
}

// The slide's length: the longer side of from -> to, rounded.
std::int32_t landing_slide_length(const Landing& l) {
    const float d = std::max(std::fabs(l.to.x - l.from.x), std::fabs(l.to.y - l.from.y));
    return round_half_away<std::int32_t>(d);
}

// Puts the ship k steps of n along the slide: from x 100 to 116, n is 16 and k = 4 gives 104. A k
// beyond n stays at the end, and a slide of no length goes straight to the target, which avoids
// dividing by zero. Callers keep k from being negative.
void place_on_slide(Object& ship, const Landing& l, std::int32_t k) {
    const std::int32_t n = landing_slide_length(l);
    if (n == 0) {
        ship.x = l.to.x;
        ship.y = l.to.y;
        return;
    }
    const float f = static_cast<float>(std::min(k, n));
    ship.x = l.from.x + (l.to.x - l.from.x) * f / static_cast<float>(n);
    ship.y = l.from.y + (l.to.y - l.from.y) * f / static_cast<float>(n);
}

void centre_on_cell(Object& ship) {
    const Cell c = ship_cell(ship);
    ship.x = cell_centre(c.x);
    ship.y = cell_centre(c.y);
}

// The slide starts with both ends at the ship's position; start_landing_slide later moves only
// `to`. A furl of -1 means no notch has been taken, and landing_slide_step leaves the sail alone
// while it lasts.
Landing fresh_landing(const Object& ship, LandingState state, std::uint8_t dir,
                      std::uint8_t walk_dir, std::optional<std::uint8_t> group) {
    Landing l{};
    l.state = state;
    l.abort = false;
    l.dir = dir;
    l.group = group;
    l.walk_dir = walk_dir;
    l.line = false;
    l.from = l.to = {ship.x, ship.y};
    l.furl = -1;
    return l;
}

} // namespace

std::optional<std::uint8_t> neighbour_direction(std::int32_t dx, std::int32_t dy) {
    // The table is read only for steps of at most one cell each way.
    if (dx < -1 || dx > 1 || dy < -1 || dy > 1) return std::nullopt;
    // The index 4 * dx + dy + 5 gives each dx a group of its own: (1, 0) reads slot 9, direction
    // 0, and (0, -1) reads slot 4, direction 2. The ship's own cell reads slot 5, which holds 255
    // for none. Straight steps get even directions and diagonal ones odd.
    constexpr std::array<std::uint8_t, 11> table{3, 4, 5, 255, 2, 255, 6, 255, 1, 0, 7};
    const std::uint8_t d = table[static_cast<std::size_t>(4 * dx + dy + 5)];
    if (d == 255) return std::nullopt;
    return d;
}

std::int32_t slide_distance(std::uint8_t dir, std::uint8_t ship_class, std::uint8_t shape) {
    // Halving turns the even directions 0, 2, 4 and 6 into the table's east, north, west and
    // south. Direction 2, class 4 and shape 5 give 14.
    const std::size_t axis = dir / 2U;
    if (axis >= slide_distances.size() || ship_class >= 12 || shape >= 12) return 0;
    return slide_distances[axis][ship_class][shape];
}

Pixel porter_offset(std::uint8_t dir) {
    switch (dir) {
    case 0:
        return {46, 17};
    case 2:
        return {6, 21};
    case 4:
        return {6, 17};
    case 6:
        return {7, 48};
    default:
        return {0, 0};
    }
}

std::optional<Landing> start_shore_landing(Scene& scene, std::size_t index, Cell shore,
                                           bool fixed) {
    if (index >= scene.objects.size() || !scene.objects[index].ship) return std::nullopt;
    Object& ship = scene.objects[index];
    const Cell cell = ship_cell(ship);
    // Taken in 64 bits so that a far-off shore cell cannot overflow the difference; only
    // differences of at most one are narrowed again.
    const std::int64_t dx = std::int64_t{shore.x} - cell.x;
    const std::int64_t dy = std::int64_t{shore.y} - cell.y;
    std::optional<std::uint8_t> dir;
    if (std::abs(dx) <= 1 && std::abs(dy) <= 1)
        dir = neighbour_direction(static_cast<std::int32_t>(dx), static_cast<std::int32_t>(dy));
    const Shore at = shore_at(scene.map.map_grid, shore.x, shore.y);
    if (!at.usable) return std::nullopt;
    // Only a straight step to a neighbour can be landed on. A usable shore reached otherwise
    // leaves the ship centred on its cell, while an unusable one leaves it where it is.
    if (!dir || (*dir % 2) != 0) {
        centre_on_cell(ship);
        return std::nullopt;
    }
    Landing l = fresh_landing(ship, LandingState::SlidingOn, *dir, *dir, at.shore_class);
    // A fixed landing ignores ship class and shore shape: 10 pixels to the east or west, 13 to the
    // north or south.
    const std::int32_t distance = fixed ? ((*dir == 0 || *dir == 4) ? 10 : 13)
                                        : slide_distance(*dir, ship.ship->kind, at.shore_class);
    start_landing_slide(ship, l, cell, *dir, distance);
    return l;
}

std::int32_t landing_frames(const Scene& scene, std::uint8_t dir, std::size_t set) {
    const SharedAnimation& a = scene.sprites.landing[dir & 7U][set];
    return a ? static_cast<std::int32_t>(std::min<std::size_t>(a->size(), INT32_MAX)) : 0;
}

std::int32_t furl_notch(Object& object, Landing& l) {
    // Restarting the count spaces the notches: landing_step finds the next one due on the third
    // tick after this.
    l.hull_ticks = 0;
    const std::int32_t next = std::max(l.furl, 0) + 1;
    l.furl = std::min(next, 3);
    object.ship->rotation.reset();
    object.ship->furl = static_cast<float>(l.furl) + 0.5F;
    return next;
}

std::optional<Point> quay_plank_at(const Object& object, const Landing& l) {
    const auto quay = quay_offset(object.ship->kind % 12, l.dir, l.group);
    if (!quay) return std::nullopt;
    // The object's position is its centre, so half its drawn size leads back to the corner that
    // the quay offsets start from.
    const float half = static_cast<float>(ship_size(object.ship->kind) / 2);
    return Point{object.x - half + static_cast<float>(quay->first),
                 object.y - half + static_cast<float>(quay->second)};
}

bool plank_out(const Scene& scene, Landing& l) {
    const std::int32_t n = landing_frames(scene, l.walk_dir, 0);
    // With 5 frames and the plank at 0, four calls show frames 1 to 4 and the fifth returns true
    // with frame 4 kept.
    const std::int32_t next = l.plank.value_or(0) + 1;
    if (next < n) {
        l.plank = next;
        return false;
    }
    // A set without frames shows the plank's first.
    l.plank = std::max(n - 1, 0);
    return true;
}

bool plank_in(Landing& l) {
    if (l.plank && *l.plank >= 1) {
        *l.plank -= 1;
        return false;
    }
    l.plank.reset();
    // `back` counts down from the slide's full count, so it has to be set before the slide back
    // begins.
    l.back = l.count;
    return true;
}

// Needs `from` already set and a ship on the object. The target is measured from the centre of
// `cell`, not from the ship, so a ship lying off centre slides a little more or less than
// `distance`.
void start_landing_slide(Object& object, Landing& l, Cell cell, std::uint8_t dir,
                         std::int32_t distance) {
    Ship& ship = *object.ship;
    const Cell step = step_of(dir);
    l.to = {cell_centre(cell.x) + static_cast<float>(distance * step.x),
            cell_centre(cell.y) + static_cast<float>(distance * step.y)};
    const float d = std::max(std::fabs(l.to.x - l.from.x), std::fabs(l.to.y - l.from.y));
    // The count is made odd, so steps of two from 0 reach count - 1, which is never short of the
    // slide's length. A length of 15 or 16 gives 17 either way. A NaN length gives 1, which ends
    // the slide on at the first step.
    l.count = std::isnan(d) ? 1 : ((round_half_away<std::int32_t>(d) + 1) | 1);
    l.line = true;
    // The ship lands broadside: for a shore to the east or west it faces 2 or 6, otherwise 0 or 4.
    const bool across_x = dir == 0 || dir == 4;
    const std::uint8_t first = across_x ? 2 : 0;
    const std::uint8_t second = across_x ? 6 : 4;
    std::int32_t d1 = 0;
    std::int32_t d2 = 0;
    // Rotation runs on a circle of 24, three steps to each of the 8 headings, so a turn already
    // under way is measured more finely than a plain heading.
    if (ship.rotation) {
        const std::int32_t r = *ship.rotation;
        d1 = wrapped(std::int32_t{first} * 3 - r, 24);
        d2 = wrapped(std::int32_t{second} * 3 - r, 24);
    } else {
        const auto h = static_cast<std::int32_t>(ship.heading % 8);
        d1 = wrapped(std::int32_t{first} - h, 8);
        d2 = wrapped(std::int32_t{second} - h, 8);
        ship.furl = 0.0F;
    }
    // The nearer side wins and a tie goes to the second. For direction 0, heading 1 is 1 from face
    // 2 and -3 from face 6, so it turns by +1 to face 2; heading 0 is 2 from either and turns by
    // -1 to face 6.
    const bool take_first = std::abs(d1) < std::abs(d2);
    l.face = take_first ? first : second;
    l.turn = static_cast<std::int8_t>(sign(take_first ? d1 : d2));
    if (l.turn != 0 && !ship.rotation)
        ship.rotation = static_cast<std::uint8_t>((ship.heading % 8) * 3);
}

bool landing_turn_step(Object& object, Landing& l, std::int32_t step) {
    Ship& ship = *object.ship;
    if (l.abort)
        l.at = l.at < 3 ? 0 : l.at - 2;
    else
        l.at += step;
    if (l.turn != 0) {
        const std::int32_t f =
            ship.rotation ? *ship.rotation : static_cast<std::int32_t>((ship.heading % 8) * 3);
        // An aborted turn stops where it is, and the heading takes the eighth that the rotation
        // has reached.
        if (l.abort) {
            l.turn = 0;
            ship.heading = static_cast<std::uint8_t>(f / 3);
        } else {
            // One rotation step a tick, whatever the slide does. From 0 a turn of -1 gives 23 and
            // heading 7.
            std::int32_t r = (f + l.turn) % 24;
            if (r < 0) r += 24;
            ship.rotation = static_cast<std::uint8_t>(r);
            ship.heading = static_cast<std::uint8_t>(r / 3);
            if (r == std::int32_t{l.face} * 3) l.turn = 0;
        }
    }
    if (l.at >= l.count) {
        // Held at the last step until the turn is finished too, so a long turn can outlast the
        // slide.
        l.at = l.count - 1;
        return l.turn == 0;
    }
    if (l.line) place_on_slide(object, l, std::max(l.at, 0));
    // With a positive step this is true only for an aborted slide that is back at its start.
    return l.at == 0 && l.turn == 0;
}

// `l` must be a copy, not the ship's stored landing: that one is removed before CloseIn is filled
// from `l`.
bool landing_slide_step(Object& object, Landing& l, bool due) {
    if (!due) return false;
    Ship& ship = *object.ship;
    const std::int32_t before = l.back;
    l.hull_ticks = 0;
    l.back -= 2;
    // The sail comes down one notch with each step, undoing furl_notch as the ship draws off.
    if (l.furl > 0) l.furl -= 1;
    if (l.furl >= 0) ship.furl = static_cast<float>(l.furl) + 0.5F;
    // A count of 17 goes 17, 15 and so on to 1, and the call that finds 1 ends the landing on the
    // cell's centre.
    if (before <= 2) {
        centre_on_cell(object);
        ship.furl = 0.0F;
        ship.rotation.reset();
        ship.landing.reset();
        ship.close_in = CloseIn{.dir = l.dir,
                                .group = l.group.value_or(0),
                                .face = l.face,
                                .turn = l.turn,
                                .count = l.count};
        return true;
    }
    if (l.line && l.back < l.count) place_on_slide(object, l, l.back);
    return false;
}

void call_off_landing(Object& object) {
    Ship& ship = *object.ship;
    ship.furl = 0.0F;
    ship.rotation.reset();
    ship.landing.reset();
    ship.task.reset();
}

bool landing_slide_back(Object& object, Landing& l, bool due) {
    // landing_slide_step overwrites `close_in` when it finishes, so the old value is saved first
    // and put back then.
    const CloseIn kept = object.ship->close_in;
    if (!landing_slide_step(object, l, due)) return false;
    object.ship->close_in = kept;
    return true;
}

void landing_step(Scene& scene, std::size_t index, Cell site, const GameData& data,
                  SpriteTables& images) {
    if (index >= scene.objects.size() || !scene.objects[index].ship ||
        !scene.objects[index].ship->landing)
        return;
    Object* object = &scene.objects[index];
    const ObjectId id = object->id;
    // All states work on this copy, which is stored at the end. The branches that end the landing
    // return early, since storing the copy would bring the landing back.
    Landing l = *object->ship->landing;
    const bool due = l.hull_ticks >= 2;
    l.hull_ticks += 1;
    switch (l.state) {
    case LandingState::SlidingOn:
        if (landing_turn_step(*object, l, 2)) {
            if (l.abort) {
                call_off_landing(*object);
                return;
            }
            l.state = LandingState::ShoreFurling;
        }
        break;
    case LandingState::ShoreFurling:
        // An abort is not looked at while furling; it takes effect once the plank state is
        // reached.
        if (l.furl >= 3) {
            // Without a quay place the plank lies at the ship's corner.
            const float half = static_cast<float>(ship_size(object->ship->kind) / 2);
            l.plank_at =
                quay_plank_at(*object, l).value_or(Point{object->x - half, object->y - half});
            l.plank = 0;
            l.back = 0;
            l.state = LandingState::ShorePlankOut;
        } else if (due) {
            furl_notch(*object, l);
        }
        break;
    case LandingState::ShorePlankOut:
        if (l.abort) {
            if (plank_in(l)) l.state = LandingState::SlidingBack;
            break;
        }
        if (!plank_out(scene, l)) break;
        // A ship due to take a hero where house_hero finds none skips the porters and draws the
        // plank straight in.
        if (takes_hero(scene.objects, index) && !house_hero(scene, index)) {
            hero_voice(scene, index, false);
            l.state = LandingState::ShorePlankIn;
        } else {
            hero_voice(scene, index, true);
            l.porters = 0;
            l.state = LandingState::Porters;
        }
        break;
    case LandingState::Porters: {
        if (l.abort) {
            l.porters.reset();
            l.state = LandingState::ShorePlankIn;
            break;
        }
        const std::int32_t n = l.porters.value_or(0) + 1;
        // The porters last half as many ticks as their set has frames: with 20 frames the tenth
        // tick ends them, and without pictures the first does.
        if (n < landing_frames(scene, l.dir, 1) / 2) {
            l.porters = n;
            break;
        }
        l.porters.reset();
        l.state = LandingState::ShorePlankIn;
        // The goal of the landing is met here, before the plank comes in, so an abort after this
        // point no longer undoes it. A ship without an owner sends no party.
        if (takes_hero(scene.objects, index)) {
            take_hero(scene, index, data, images);
        } else if (object->owner) {
            const Pixel offset = porter_offset(l.dir);
            const Pixel point{round_half_away<std::int32_t>(l.plank_at.x) + offset.x,
                              round_half_away<std::int32_t>(l.plank_at.y) + offset.y};
            walk_landing_party(scene, *object->owner, 700, site, point, id, data, images);
        }
        // The calls above receive the whole scene for changing, so the ship is looked up again by
        // id rather than through the old pointer.
        object = object_by_id(scene.objects, id);
        if (object == nullptr || !object->ship) return;
        break;
    }
    case LandingState::ShorePlankIn:
        if (plank_in(l)) l.state = LandingState::SlidingBack;
        break;
    case LandingState::SlidingBack:
        if (landing_slide_back(*object, l, due)) {
            // The Take task outlives the landing and is told that its step is done; a called-off
            // slide on drops the task instead.
            if (Task::Take* take = take_task(*object->ship)) take->step = TakeStep::Done;
            return;
        }
        break;
    default:
        break;
    }
    object->ship->landing = l;
}

void walk_landing_party(Scene& scene, Side owner, std::uint32_t class_id, Cell site, Pixel point,
                        std::optional<ObjectId> take, const GameData& data, SpriteTables& images) {
    Party party{};
    party.owner = owner;
    party.class_id = class_id;
    party.site = site;
    party.point = point;
    party.route.clear();
    party.entry = 0;
    party.from = party.to = point;
    party.frame = 0;
    party.walking = party.started = party.arrived = false;
    party.dir = 0;
    party.take = take;
    const Cell landing{point.x / cell_size, point.y / cell_size};
    // A party put ashore on the site's own cell has no way to walk, so the founding is completed
    // at once.
    if (landing == site) {
        complete_founding(scene, landing_job_of(party), data, images);
        return;
    }
    LandWindow window = land_walk_window(scene, site, landing);
    const std::int64_t ox = std::int64_t{window.origin.x} * cell_size;
    const std::int64_t oy = std::int64_t{window.origin.y} * cell_size;
    // A settlement is aimed at a full cell in from the site's corner, other types at the middle of
    // the site's cell.
    const std::int64_t target =
        is_type(class_id, BuildingType::Settlement) ? cell_size : cell_size / 2;
    const std::int64_t tx = std::int64_t{site.x} * cell_size + target;
    const std::int64_t ty = std::int64_t{site.y} * cell_size + target;
    // The path is sought on squares of 16 pixels counted from the window's origin, and the clamp
    // keeps the narrowing to 32 bits in range.
    const auto to_sub = [](std::int64_t v) {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(v / 16, INT32_MIN, INT32_MAX));
    };
    const WalkGrid grid{window.width, window.height, window.cells};
    const auto path = find_walk_path(grid, {to_sub(point.x - ox), to_sub(point.y - oy)},
                                     {to_sub(tx - ox), to_sub(ty - oy)}, 0);
    // Without a way over land no party sets out and nothing is founded.
    if (!path || path->empty()) return;
    party.route.reserve(path->size());
    for (const WalkStep& s : *path)
        party.route.push_back({static_cast<std::int32_t>(ox + 16 * std::int64_t{s.x} + 8),
                               static_cast<std::int32_t>(oy + 16 * std::int64_t{s.y} + 8), s.dir});
    if (party.route.size() == 1) {
        complete_founding(scene, landing_job_of(party), data, images);
        return;
    }
    // The walk goes from the exact landing point straight to the second route point, which exists
    // because shorter routes have returned above.
    party.entry = 1;
    party.from = point;
    party.to = {party.route[1].x, party.route[1].y};
    party.dir = party.route[1].dir;
    party.walking = true;
    scene.combat.parties.push_back(std::move(party));
}

} // namespace saltmarch
