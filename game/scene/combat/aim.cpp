/*
 * Decides what a ship can fire at, files those targets in one list per weapon item, draws one
 * target from a list and works out the map pixel a shot goes to. A scan turns the ship's highest
 * ready weapon group into a window of cells and gathers candidates from the occupancy map;
 * can_target() judges a single candidate, and aim_weapons() files it in fire_pass.
 * pick_ready_weapon() reads those lists, so it has to run after the filing. Aiming can advance a
 * creature's own random generator, so repeating a call may change later draws.
 */
#include "game/scene/combat/aim.hpp"

#include "game/assets/image.hpp"
#include "game/scene/combat/firepower.hpp"
#include "game/scene/combat/reach_table.hpp"
#include "game/scene/combat/shots.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/object.hpp"
#include "game/scene/picking.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/rng.hpp"
#include "game/scene/self_checks.hpp"

#include <algorithm>
#include <cassert>

namespace saltmarch {

namespace {

// Packs a side into one number, four players to a nation: nation 2, player 1 gives 9.
std::uint8_t side_key_byte(Side side) {
    return static_cast<std::uint8_t>(side.nation * 4U + side.player);
}

std::uint32_t class_id_of(const Object& o) {
    return o.kind.class_id;
}

bool is_sea_monster(const Object& o) {
    return class_id_of(o) == 507;
}

// The side and immunity tests that shooter and target share in the choice
// of targets; the neutral side's objects other than sea monsters skip them.
bool sides_allow(const Object& shooter, const Object& target) {
    // This exemption comes before the immunity and owner tests, so even an immune shooter or one
    // without an owner passes here against such a neutral object.
    if (is_neutral(target.owner) && !is_sea_monster(target)) return true;
    if (is_immune(shooter) || is_immune(target)) return false;
    if (!shooter.owner || !target.owner) return false;
    return side_key_byte(*shooter.owner) != side_key_byte(*target.owner);
}

bool players_allow(const Object& shooter, const Object& target) {
    if (!shooter.ship || !target.owner) return false;
    // Bit 12 of the players mask answers for the neutral side, whatever that side's own key is;
    // other sides use side_bit().
    const std::uint32_t bit = is_neutral(target.owner) ? 1U << 12 : side_bit(*target.owner);
    return (shooter.ship->behaviour.players & bit) != 0;
}

// Measures the first part of the first frame, and gives 0 by 0 when there is no image to measure.
std::pair<std::int32_t, std::int32_t> picture_size(const Object& o) {
    if (o.frames.empty() || o.frames.front().empty() || !o.frames.front().front().image)
        return {0, 0};
    const Image& image = *o.frames.front().front().image;
    return {static_cast<std::int32_t>(image.width), static_cast<std::int32_t>(image.height)};
}

Pixel clamp_to_map(const Scene& scene, std::int64_t x, std::int64_t y) {
    // The last pixel is one short of the full width, so 10 columns allow x from 0 to 639. The
    // lower bound of 0 keeps the clamp's limits in order on a map without columns.
    const std::int64_t w = std::max<std::int64_t>(std::int64_t{scene.width()} * 64 - 1, 0);
    const std::int64_t h = std::max<std::int64_t>(std::int64_t{scene.height()} * 64 - 1, 0);
    return {static_cast<std::int32_t>(std::clamp<std::int64_t>(x, 0, w)),
            static_cast<std::int32_t>(std::clamp<std::int64_t>(y, 0, h))};
}

// Two steps of a creature record's generator: r1 and r2.
std::pair<std::uint32_t, std::uint32_t> two_draws(RngState& state) {
    // Separate statements fix the order of the draws; as arguments of one call they could be
    // evaluated either way round, and the results would differ between builds.
    const std::uint32_t r1 = draw(state);
    const std::uint32_t r2 = draw(state);
    return {r1, r2};
}

// lo + r mod (hi − lo + 1); the lower end for an empty range.
std::int32_t in_range(std::int32_t lo, std::int32_t hi, std::uint32_t r) {
    // Both ends are included: lo 16, hi 48 and r 100 give 16 + 100 mod 33, which is 17. The early
    // return also keeps the divisor from becoming zero when hi is lo - 1.
    if (hi < lo) return lo;
    return lo + static_cast<std::int32_t>(r % static_cast<std::uint32_t>(hi - lo + 1));
}

// Pixel offsets from the top-left corner of a surfaced leviathan's cell, picked by its heading
// modulo 8.
constexpr std::array<Pixel, 8> leviathan_offsets{
    {{42, 52}, {40, 23}, {31, 15}, {22, 20}, {23, 52}, {25, 30}, {33, 43}, {35, 29}}};

// Vertical offsets by animation frame, 0 to 34, for a flyer taking off. A larger value lies lower
// on the map, so the aim climbs from 116 to 40. flyer_aim_point() checks the frame against this
// length.
constexpr std::array<std::int32_t, 35> harpy_rising{
    116, 116, 116, 115, 114, 114, 113, 112, 111, 111, 112, 112, 107, 102, 99, 95, 92, 87,
    83,  78,  75,  70,  66,  63,  54,  54,  50,  46,  41,  41,  40,  39,  39, 40, 40};
// The counterpart for landing: the offset goes from 40 back to 116, matching the value used for a
// resting flyer.
constexpr std::array<std::int32_t, 35> harpy_diving{
    40, 40, 40, 40, 40, 40,  40,  44,  48,  52,  57,  60,  64,  67,  70,  74,  77, 81,
    85, 88, 91, 94, 97, 101, 105, 107, 110, 109, 111, 111, 112, 114, 115, 116, 116};

// Finds the top-left corner of the monster's picture, or of its cell, and adds an offset that
// depends on its state and heading. The draws come from the monster's own generator and stay spent
// even if the point is then refused.
std::optional<Pixel> sea_monster_point(Scene& scene, std::size_t shooter, std::size_t target,
                                       SeaMonster& monster) {
    const Object& o = scene.objects[target];
    std::int32_t left = 0;
    std::int32_t top = 0;
    auto [w, h] = picture_size(o);
    const bool has_picture =
        !o.frames.empty() && !o.frames.front().empty() && o.frames.front().front().image;
    if (has_picture && monster.state != SeaMonsterState::Resting) {
        const FramePart& part = o.frames.front().front();
        // Centres the picture on the object's position, shifted by the part's own offset, and
        // rounds to the nearest pixel. With no shift, a width of 100 and x at 320, the left edge
        // is 270.5 floored to 270.
        left = saturating_floor<std::int32_t>(static_cast<float>(part.dx) + o.x -
                                              static_cast<float>(w) * 0.5F + 0.5F);
        top = saturating_floor<std::int32_t>(static_cast<float>(part.dy) + o.y -
                                             static_cast<float>(h) * 0.5F + 0.5F);
    } else {
        const Cell cell = position_cell(o);
        left = cell.x * 64;
        top = cell.y * 64;
        w = 64;
        h = 64;
    }
    // In a state that neither branch below handles, both offsets stay 0, nothing is drawn and the
    // point is the top-left corner.
    std::int32_t ox = 0;
    std::int32_t oy = 0;
    const SeaMonsterState state = monster.state;
    if (state == SeaMonsterState::Resting || state == SeaMonsterState::Dying ||
        state == SeaMonsterState::Gone) {
        // Keeps the point in the middle half both ways: on a 64-pixel cell the offsets run from 16
        // to 48.
        auto [r1, r2] = two_draws(monster.rng);
        ox = in_range(w / 4, 3 * w / 4, r1);
        oy = in_range(h / 4, 3 * h / 4, r2);
    } else if (state >= SeaMonsterState::Moving && state <= SeaMonsterState::Attacking) {
        // The test for this branch compares enumerators by order, so the states from Moving to
        // Attacking must stay contiguous in SeaMonsterState.
        auto [r1, r2] = two_draws(monster.rng);
        // The heading chooses which part of the picture is aimed at. For a 90 by 60 picture,
        // headings 0 and 4 give x from 22 to 67 and y from 20 to 40, while 2 and 6 give x from 30
        // to 90 and y from 15 to 45.
        switch (monster.heading % 8) {
        case 0:
        case 4:
            ox = in_range(w / 4, 3 * w / 4, r1);
            oy = in_range(h / 3, 2 * h / 3, r2);
            break;
        case 2:
        case 6:
            ox = in_range(w / 3, w, r1);
            oy = in_range(h / 4, 3 * h / 4, r2);
            break;
        default:
            ox = in_range(w / 3, w, r1);
            oy = in_range(h / 3, 2 * h / 3, r2);
            break;
        }
    }
    const Pixel point{left + ox, top + oy};
    // The shooter is passed along so that a point found to hit it can be refused; aim_point()
    // reports this case differently from having no point at all.
    if (hits_object(scene.objects, shooter, point.x, point.y)) return std::nullopt;
    return point;
}

// The cells a firing turn scans for targets, ends excluded, and the group
// whose reach sets them: the farthest-reaching ready group's scan around
// the ship, clipped to the map.
struct ScanWindow {
    std::int64_t x0 = 0;
    std::int64_t x1 = 0;
    std::int64_t y0 = 0;
    std::int64_t y1 = 0;
    std::uint32_t group = 0;
};

// Needs an object that has a ship, since the ship is read without a test.
ScanWindow scan_window(const Scene& scene, std::size_t ship) {
    const Object& o = scene.objects[ship];
    const Ship& s = *o.ship;
    ScanWindow window;
    // Without a ready weapon group, a ship set to ram or board still looks two cells around
    // itself, and another ship looks at its own cell. A ready group's scan size replaces this
    // value, even if it is smaller.
    std::uint32_t scan = (s.behaviour.ram || s.behaviour.board) ? 4 : 0;
    // Counts down so that the first ready group found is the highest-numbered one. Group 3 is
    // considered just for ship kinds that have the special group.
    for (std::int32_t g = has_special_group(s.kind) ? 3 : 2; g >= 0; --g) {
        const auto group = static_cast<std::uint32_t>(g);
        if (!s.positions_ready[group]) continue;
        scan = reach_table()[scan_size_place(weapon_level(scene, ship, group), group)];
        window.group = group;
        break;
    }
    // The table holds a full scan size, so half of it is the radius. A size of 4 around column 10
    // gives x0 8 and x1 13, which is columns 8 to 12; around column 1 the start is clipped to 0.
    const auto r = static_cast<std::int64_t>(scan / 2);
    const Cell c = position_cell(o);
    window.y0 = std::max<std::int64_t>(0, c.y - r);
    window.y1 = std::min<std::int64_t>(scene.height(), c.y + r + 1);
    window.x0 = std::max<std::int64_t>(0, c.x - r);
    window.x1 = std::min<std::int64_t>(scene.width(), c.x + r + 1);
    return window;
}

// The side bits (occupant_side_bit) of the objects the shooter may pass
// the side tests of can_target with: its players mask's sides but its own,
// the neutral side by the mask's bit 12, and every side the bits cannot
// tell apart.
std::uint64_t target_side_bits(const Object& shooter) {
    // The result may name too many sides but must not miss one: firing_candidates() skips the scan
    // when no bit matches, so a missing bit would hide a target, while a spare one just costs a
    // scan.
    if (!shooter.ship) return 0;
    const std::uint64_t players = shooter.ship->behaviour.players;
    // Key byte b answers to the mask's bit b mod 32.
    std::uint64_t bits = players | (players & 0x3FFF'FFFFU) << 32;
    // Bits 62 and 63 are kept for the neutral side and for sides that share a bit, so the copied
    // mask must not reach them. Mask bit 5, for example, has set bits 5 and 37.
    bits &= (std::uint64_t{1} << 62) - 1;
    if ((players & (1U << 12)) != 0) bits |= std::uint64_t{1} << 62;
    bits |= std::uint64_t{1} << 63;
    // The shooter's own side is dropped only when it has a bit to itself. Bit 62 must stay because
    // sides_allow() accepts most neutral objects for a neutral shooter, and bit 63 because it may
    // stand for other sides too.
    const std::uint64_t own = occupant_side_bit(shooter.owner);
    if (own < (std::uint64_t{1} << 62)) bits &= ~own;
    return bits;
}

// The candidates of the window's cells, into `out`, its list emptied first.
void scan_into(const Scene& scene, const ScanWindow& window, const OccupancyMap& map,
               bool leviathans, Around& out) {
    // Clearing keeps the vector's storage, so a caller that passes the same list again avoids a
    // new allocation.
    out.candidates.clear();
    out.group = window.group;
    const std::int64_t x0 = window.x0;
    const std::int64_t x1 = window.x1;
    const std::int64_t y0 = window.y0;
    const std::int64_t y1 = window.y1;
    // Room for a candidate a cell at once: a fleet's window fills dozens,
    // and growing the list cost more than the scan.
    if (y1 > y0 && x1 > x0) out.candidates.reserve(static_cast<std::size_t>((y1 - y0) * (x1 - x0)));
    const bool deep_too = leviathans;
    auto take = [&](std::int64_t x, std::int32_t row, const CellSlots& slots) {
        // A cell yields at most one candidate: the first taken layer of the lowest three. The
        // leviathan layer is looked at when those three are empty and the caller asked for it.
        std::size_t layer = 0;
        while (layer < 3 && !slots.taken(layer))
            ++layer;
        if (layer == 3) {
            constexpr auto deep = static_cast<std::size_t>(Layer::Leviathan);
            if (!deep_too || !slots.taken(deep)) return;
            const Occupant lev = slots.occupant(deep);
            if (!lev.index) return;
            const Object& whale = scene.objects[*lev.index];
            // An object of class 402 counts when its record says it is on the surface. Other
            // objects in this layer pass without that test.
            if (class_id_of(whale) == 402) {
                auto it = scene.combat.leviathans.find(whale.id);
                if (it == scene.combat.leviathans.end() ||
                    it->second.state != LeviathanState::Surface)
                    return;
            }
        }
        // Filled in place: a candidate built beside the list and copied
        // in stalls on reading back its own just-written fields.
        Candidate& found = out.candidates.emplace_back();
        found.x = static_cast<std::int32_t>(x);
        found.y = row;
        slots.occupant_into(layer, found);
    };
    for (std::int64_t y = y0; y < y1; ++y) {
        const auto row = static_cast<std::int32_t>(y);
        map.each_in_row(row, x0, x1,
                        [&](std::int64_t x, const CellSlots& slots) { take(x, row, slots); });
    }
}

} // namespace

// Gives no byte both for an object without an owner and for one of the neutral side, so a caller
// cannot tell these two apart from the result.
std::optional<std::uint8_t> side_byte(const std::optional<Side>& owner) {
    if (!owner || *owner == neutral_side) return std::nullopt;
    return side_key_byte(*owner);
}

std::uint32_t side_bit(Side side) {
    // The remainder keeps the shift within 32 bits, so sides can share a bit: keys 1 and 33 both
    // give bit 1.
    return 1U << ((side.nation * 4U + side.player) % 32U);
}

bool is_neutral(const std::optional<Side>& owner) {
    // An object without an owner is not neutral; it belongs to no side.
    return owner && *owner == neutral_side;
}

bool is_immune(const Object& object) {
    // Having a value in asleep is enough, whatever that value is.
    return object.asleep.has_value();
}

Around targets_around(const Scene& scene, std::size_t ship, const OccupancyMap& map,
                      bool leviathans) {
    // Scans without asking first which sides are present, so the result also holds objects the
    // ship may not target.
    Around out;
    scan_into(scene, scan_window(scene, ship), map, leviathans, out);
    return out;
}

void firing_candidates(const Scene& scene, std::size_t ship, const OccupancyMap& map,
                       bool leviathans, Around& out) {
    const ScanWindow window = scan_window(scene, ship);
    // Compares the sides present in the window with those the ship may target, which is cheaper
    // than visiting the cells when they have none in common.
    const bool may = (map.sides_in(window.x0, window.x1, window.y0, window.y1) &
                      target_side_bits(scene.objects[ship])) != 0;
    if (may) {
        scan_into(scene, window, map, leviathans, out);
        return;
    }
    // Skipping the scan still has to empty the reused list and set the group, or the caller would
    // see the previous ship's candidates.
    out.candidates.clear();
    out.group = window.group;
#ifndef NDEBUG
    // Debug builds now and then repeat the skipped scan, leviathans included, and assert that no
    // object found passes can_target(). A change to the side tests that target_side_bits() does
    // not follow shows up here.
    if (self_check_due()) {
        const Around around = targets_around(scene, ship, map, true);
        for (const Candidate& c : around.candidates)
            assert(c.kind == OccupantKind::Blocked || !c.index ||
                   !can_target(scene, ship, *c.index, c.x, c.y));
    }
#endif
}

// Runs the side and mask tests first, then one test of condition chosen by what the target is,
// then the tests for hiding and for a ship between cells. The cell (x, y) is the one where the
// target was found, and it matters just for ships.
bool can_target(const Scene& scene, std::size_t shooter, std::size_t target, std::int32_t x,
                std::int32_t y) {
    if (shooter == target) return false;
    const Object& a = scene.objects[shooter];
    const Object& t = scene.objects[target];
    if (!sides_allow(a, t)) return false;
    if (!players_allow(a, t)) return false;
    const auto type = monster_type(t);
    // These two flyer types skip the hull test below. Type 505 is refused while resting, and a
    // flyer without a record is let through.
    if (type && (*type == 504 || *type == 505)) {
        if (*type == 505) {
            auto it = std::find_if(scene.combat.flyers.begin(), scene.combat.flyers.end(),
                                   [&](const Flyer& f) { return f.id == t.id; });
            if (it != scene.combat.flyers.end() && it->state == FlyerState::Resting) return false;
        }
    } else if (auto g = scene.combat.gorgons.find(t.id); g != scene.combat.gorgons.end()) {
        // Relies on the order of the enumerators: a gorgon can be hit from Rising to Settling. Its
        // state stands in for the hull test, as it does for sirens below.
        if (g->second.state < GorgonState::Rising || g->second.state > GorgonState::Settling)
            return false;
    } else if (auto s = scene.combat.sirens.find(t.id); s != scene.combat.sirens.end()) {
        if (s->second.state < SirenState::Rising || s->second.state > SirenState::SinkingBack)
            return false;
    } else if (!t.combat || !(t.combat->hull > 0.0F)) {
        // Written as a negated comparison so that a hull that is not a number is refused along
        // with zero and negative ones.
        return false;
    }
    if (is_hidden_creature(scene, t.id) || scene.tick.shoals_gone.contains(t.id)) return false;
    if (!t.ship) return true;
    const Ship& ts = *t.ship;
    // A ship between two cells is refused on the cell it is still entering, though it can be
    // targeted through another cell it occupies.
    if ((ts.move_state == MoveState::Stopping || ts.move_state == MoveState::Entering) &&
        ts.between && ts.entering == Cell{x, y})
        return false;
    return true;
}

// Adds the target to the fire_pass list of each weapon item that is ready, present and in reach,
// from the given group down to group 0. Filing several candidates in turn builds the lists that
// pick_ready_weapon() draws from.
void aim_weapons(Scene& scene, std::size_t ship, std::size_t target, OccupantKind kind,
                 ObjectId aux, std::uint32_t group, std::int32_t x, std::int32_t y) {
    const Object& o = scene.objects[ship];
    const Object& t = scene.objects[target];
    const UnitCounts counts = unit_counts(o);
    if (!t.owner) return;
    if (!sides_allow(o, t) || !players_allow(o, t)) return;
    const ObjectId value = kind == OccupantKind::Object ? t.id : aux;
    // Numbers the cells row by row: on a map 40 wide, cell (3, 2) becomes 83.
    const std::uint32_t cell =
        static_cast<std::uint32_t>(x) + static_cast<std::uint32_t>(y) * scene.width();
    const Cell here = position_cell(o);
    const std::int32_t dx = x - here.x;
    const std::int32_t dy = y - here.y;
    const bool leviathan = class_id_of(t) == 402;
    // players_allow() has already turned away a shooter without a ship, so the ship can be read
    // here.
    const Ship& s = *o.ship;
    for (std::int32_t g = static_cast<std::int32_t>(std::min<std::uint32_t>(group, 3)); g >= 0;
         --g) {
        const auto gu = static_cast<std::uint32_t>(g);
        if (!s.positions_ready[gu]) continue;
        const std::uint32_t level = weapon_level(scene, ship, gu);
        // Group g holds items 3g to 3g + 2, and the limit of 10 leaves the last group with two, 9
        // and 10.
        for (std::uint32_t k = 3 * gu; k < 3 * gu + 3 && k <= 10; ++k) {
            if (!s.items_ready[k] || counts[k] == 0) continue;
            if (!in_reach_signed(k, level, dx, dy)) continue;
            // Leviathans are filed for items 0 to 4 and no others.
            if (leviathan && k > 4) continue;
            scene.combat.fire_pass[k].add({value, cell});
        }
    }
}

// Draws one target for each item list that has entries and whose group the ship's behaviour
// allows, and moves it to the front. The result has a bit per group with a target: draws for items
// 1 and 7 give bits 0 and 2, so 5.
std::uint8_t pick_ready_weapon(Scene& scene, std::size_t ship) {
    Object& o = scene.objects[ship];
    Ship& s = *o.ship;
    const std::uint32_t categories = has_special_group(s.kind) ? 11 : 9;
    std::uint8_t groups = 0;
    for (std::uint32_t k = 0; k < categories; ++k) {
        const std::uint32_t g = k / 3;
        CandidateList& list = scene.combat.fire_pass[k];
        if (((s.behaviour.positions >> g) & 1U) == 0 || list.count == 0) continue;
        // Skipped lists cost no draw, but a list with a single entry does, so changing the test
        // above would shift the random sequence. That test also keeps the count from being zero in
        // the remainder.
        const std::uint32_t v = ship_random(s.lcg, o.id, scene.tick.rnd_init, scene.tick.rng);
        // Overwrites the first entry without swapping, so the former first target is lost unless
        // it was drawn. The count stays as it was.
        list.entries[0] = list.entries[v % list.count];
        groups = static_cast<std::uint8_t>(groups | (1U << g));
    }
    return groups;
}

std::optional<Pixel> walker_aim_point(const Scene& scene, ObjectId walker) {
    const Object* o = object_by_id(scene.objects, walker);
    auto it = std::find_if(scene.combat.walkers.begin(), scene.combat.walkers.end(),
                           [&](const Walker& w) { return w.id == walker; });
    // Both the object and its walker record are needed; without either there is no point to aim
    // at.
    if (o == nullptr || it == scene.combat.walkers.end()) return std::nullopt;
    const auto [w, h] = picture_size(*o);
    const auto type = monster_type(*o).value_or(0);
    // Subtracted from the middle of the picture. For type 500 at (200, 300) with a 64 by 64
    // picture, the aim is (202, 284) before clamping.
    const Pixel off = type == 500 ? Pixel{30, 48} : type == 501 ? Pixel{31, 53} : Pixel{31, 47};
    return clamp_to_map(scene, std::int64_t{it->pos.x} + w / 2 - off.x,
                        std::int64_t{it->pos.y} + h / 2 - off.y);
}

std::optional<Pixel> flyer_aim_point(const Scene& scene, ObjectId flyer) {
    const Object* o = object_by_id(scene.objects, flyer);
    auto it = std::find_if(scene.combat.flyers.begin(), scene.combat.flyers.end(),
                           [&](const Flyer& f) { return f.id == flyer; });
    if (o == nullptr || it == scene.combat.flyers.end()) return std::nullopt;
    const std::int64_t px = it->pos.x;
    const std::int64_t py = it->pos.y;
    if (monster_type(*o) == 505U) return clamp_to_map(scene, px, py - 86);
    // A negative frame reads the first entry instead of wrapping to a huge index. The upper end is
    // checked before the tables are used.
    const auto row = static_cast<std::size_t>(std::max(it->clock.frame, 0));
    // The default of 40 and 40 aims straight above the position, 80 pixels up. On the ground dy is
    // 116, just 4 pixels up, and the take-off and landing tables lead from one to the other.
    std::int32_t dx = 40;
    std::int32_t dy = 40;
    if (it->state == FlyerState::Appearing || it->state == FlyerState::Resting) {
        dy = 116;
    } else if (it->state == FlyerState::TakingOff || it->state == FlyerState::Landing) {
        if (it->clock.frame <= 34) {
            dy = it->state == FlyerState::TakingOff ? harpy_rising[row] : harpy_diving[row];
        } else {
            dx = 0;
            dy = 0;
        }
    }
    return clamp_to_map(scene, px - 40 + dx, py - 120 + dy);
}

// Tries the jam first, then creatures with records by id, then ships, buildings and the remaining
// monster types. An empty result means there is no point; the leading flag is true just when a sea
// monster's point was refused.
AimPoint aim_point(Scene& scene, std::size_t shooter, std::size_t target, ObjectId value,
                   bool through_jam, std::uint8_t strikes) {
    auto& combat = scene.combat;
    if (through_jam) {
        auto jam = std::find_if(combat.jams.begin(), combat.jams.end(),
                                [&](const Jam& j) { return j.id == value; });
        if (jam == combat.jams.end() || jam->members.empty()) return {};
        const Cell c = jam->cell;
        // Without strikes the aim is the corner of the jam's cell. Otherwise a lone walker is
        // aimed at itself, and several share the cell's centre, (224, 160) for cell (3, 2).
        if (strikes == 0) return {false, Pixel{c.x * 64, c.y * 64}};
        if (jam->members.size() == 1) return {false, walker_aim_point(scene, jam->members[0])};
        return {false, Pixel{c.x * 64 + 32, c.y * 64 + 32}};
    }
    const Object& t = scene.objects[target];
    if (auto it = combat.leviathans.find(t.id); it != combat.leviathans.end()) {
        Leviathan& lev = it->second;
        const std::int32_t bx = lev.cell.x * 64;
        const std::int32_t by = lev.cell.y * 64;
        switch (lev.state) {
        case LeviathanState::Surface: {
            // A surfaced leviathan in cell (3, 2) with heading 1 is aimed at (232, 151), without a
            // draw.
            const Pixel off = leviathan_offsets[lev.heading % 8];
            return {false, Pixel{bx + off.x, by + off.y}};
        }
        case LeviathanState::Diving:
        case LeviathanState::ComingUp:
            return {false, Pixel{bx + 25, by + 45}};
        case LeviathanState::Under: {
            // Falls 16 to 32 pixels across and 41 to 50 down within the cell.
            auto [r1, r2] = two_draws(lev.lcg);
            return {false, Pixel{bx + 16 + static_cast<std::int32_t>(r1 % 17),
                                 by + 41 + static_cast<std::int32_t>(r2 % 10)}};
        }
        case LeviathanState::WaitingBelow:
        case LeviathanState::WaitingToMove:
        case LeviathanState::Moving:
        case LeviathanState::Gone: {
            // The spread is wider for these states: 16 to 48 pixels both ways, around the middle
            // of the cell.
            auto [r1, r2] = two_draws(lev.lcg);
            return {false, Pixel{bx + 16 + static_cast<std::int32_t>(r1 % 33),
                                 by + 16 + static_cast<std::int32_t>(r2 % 33)}};
        }
        default:
            return {};
        }
    }
    auto creature_point = [&](Cell cell, bool picture, RngState& rng, std::int32_t base,
                              std::uint32_t mx, std::uint32_t my) -> Pixel {
        // Without a picture the aim is the cell's centre and the generator is left untouched.
        if (!picture) return {cell.x * 64 + 32, cell.y * 64 + 32};
        const auto [w, h] = picture_size(t);
        auto [r1, r2] = two_draws(rng);
        // Starts at the corner of a picture centred in the cell; one 100 pixels wide begins 18
        // pixels left of it. The base and the draw are then added.
        return {cell.x * 64 + (64 - w) / 2 + base + static_cast<std::int32_t>(r1 % mx),
                cell.y * 64 + (64 - h) / 2 + base + static_cast<std::int32_t>(r2 % my)};
    };
    if (auto it = combat.gorgons.find(t.id); it != combat.gorgons.end()) {
        Gorgon& g = it->second;
        // The offset into the picture is 20 to 40 across and 20 to 35 down.
        Pixel p = creature_point(g.cell, g.picture, g.rng, 20, 21, 16);
        return {false, p};
    }
    if (auto it = combat.sirens.find(t.id); it != combat.sirens.end()) {
        Siren& s = it->second;
        // The offset into the picture is 30 to 37 both ways.
        return {false, creature_point(s.cell, s.picture, s.rng, 30, 8, 8)};
    }
    if (t.ship) return {false, launch_point(scene, target, true)};
    if (is_building_like(t)) return {false, impact_point(scene, target, true)};
    const auto type = monster_type(t);
    if (!type) return {};
    if (*type >= 500 && *type <= 502) return {false, walker_aim_point(scene, t.id)};
    if (*type == 504 || *type == 505) return {false, flyer_aim_point(scene, t.id)};
    if (*type == 507) {
        auto it = combat.sea_monster_states.find(t.id);
        if (it == combat.sea_monster_states.end()) return {};
        auto point = sea_monster_point(scene, shooter, target, it->second);
        // Keeps a refused point apart from a monster without a record, which returns the empty
        // result above.
        if (!point) return {true, std::nullopt};
        return {false, point};
    }
    return {};
}

} // namespace saltmarch
