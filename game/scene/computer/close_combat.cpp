/*
 * Picks the ship a computer ship should board or ram, and works out the percent odds of both ways
 * of fighting. A search starts from a list holding at most one object per cell around the ship,
 * drops what may not be fought, weighs the rest with boarding_odds and ramming_odds, and keeps the
 * best by choose. The list comes either from a walk made for one ship or from a wider one that
 * targets_about made for a group. Both ways end in choose_near, so they must give the same answer.
 * Lists refer to objects by index, so the object list must stay as it is between the walk and the
 * choice.
 */
#include "game/scene/computer/close_combat.hpp"

#include "game/scene/combat/aim.hpp"
#include "game/scene/combat/close_order.hpp"
#include "game/scene/combat/damage_resolution.hpp"
#include "game/scene/combat/firepower.hpp"
#include "game/scene/combat/shots.hpp"
#include "game/scene/computer/targets.hpp"
#include "game/scene/movement/treasure_hunt.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"
#include "game/scene/self_checks.hpp"
#include "game/scene/ship_class.hpp"

#include <algorithm>
#include <array>
#include <cassert>
#include <optional>
#include <span>
#include <vector>

namespace saltmarch {

namespace {

struct Offset {
    std::int32_t dx = 0;
    std::int32_t dy = 0;
};

// The eight neighbours, row by row. The order counts, since equal odds go to the cell read first.
constexpr std::array<Offset, 8> ring_one{
    {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}}};
// The border of the 5 × 5 square, sharing no cell with ring_one, so a ship is weighed in one ring
// at the most.
constexpr std::array<Offset, 16> ring_two{{{-2, -2},
                                           {-1, -2},
                                           {0, -2},
                                           {1, -2},
                                           {2, -2},
                                           {-2, -1},
                                           {2, -1},
                                           {-2, 0},
                                           {2, 0},
                                           {-2, 1},
                                           {2, 1},
                                           {-2, 2},
                                           {-1, 2},
                                           {0, 2},
                                           {1, 2},
                                           {2, 2}}};

// As found, it carries both odds; as returned by choose, at least one of them is 0.
struct CloseCandidate {
    ObjectId id = no_object;
    std::uint8_t board = 0;
    std::uint8_t ram = 0;
};

struct Search {
    const Scene& scene;
    std::size_t ship;
    std::vector<RectTarget> occupants;
};

std::optional<CloseCandidate> close_candidate_at(const Search& search, std::int32_t x,
                                                 std::int32_t y) {
    const auto entry = std::find_if(search.occupants.begin(), search.occupants.end(),
                                    [&](const RectTarget& t) { return t.x == x && t.y == y; });
    // The square search also asks for the ship's own cell, so the ship itself has to be dropped
    // here.
    if (entry == search.occupants.end() || entry->index == search.ship) return std::nullopt;
    const Object& self = search.scene.objects[search.ship];
    const Object& other = search.scene.objects[entry->index];
    if (!other.ship || !other.owner) return std::nullopt;
    // A neutral is spared only the same-side test below; the behaviour's player mask must still
    // hold its side's bit.
    const bool neutral = *other.owner == Side{99, 0} && other.kind.class_id != 507;
    if (!neutral && self.owner && *self.owner == *other.owner) return std::nullopt;
    if ((self.ship->behaviour.players & side_bit(*other.owner)) == 0) return std::nullopt;
    return CloseCandidate{other.id, boarding_odds(search.scene, search.ship, entry->index),
                          ramming_odds(search.scene, search.ship, entry->index)};
}

// Boarding wins ties; a later candidate replaces only when strictly better.
std::optional<CloseCandidate> choose(std::span<const CloseCandidate> found,
                                     std::uint32_t single_only) {
    if (found.empty()) return std::nullopt;
    // A lone candidate is weighed the same way, so that only the odds of
    // the chosen way of fighting are answered.
    if (found.size() > 1 && single_only != 0) return std::nullopt;
    // Both leaders start at the first candidate and give way only to strictly better odds. With A
    // at board 120, ram 90 and B at board 110, ram 130, B is rammed at 130; were B's ram 120, the
    // tie would go to boarding A. If all odds are 0, the first candidate still comes back, with an
    // id and no odds.
    const CloseCandidate* board = &found.front();
    const CloseCandidate* ram = &found.front();
    for (const CloseCandidate& c : found) {
        if (c.board > board->board) board = &c;
        if (c.ram > ram->ram) ram = &c;
    }
    if (ram->ram > board->board) return CloseCandidate{ram->id, 0, ram->ram};
    return CloseCandidate{board->id, board->board, 0};
}

// Weighs one ring by itself: single_only counts the candidates of this ring alone.
template <std::size_t N>
std::optional<CloseCandidate> ring_choice(const Search& search, Cell centre,
                                          const std::array<Offset, N>& ring,
                                          std::uint32_t single_only) {
    auto [cx, cy] = centre;
    std::vector<CloseCandidate> found;
    for (const Offset& o : ring)
        if (auto c = close_candidate_at(search, cx + o.dx, cy + o.dy)) found.push_back(*c);
    auto chosen = choose(found, single_only);
    // Only a better than even fight counts: 101 passes and 100 does not. The square search has no
    // such floor.
    if (chosen && (chosen->board >= 101 || chosen->ram >= 101)) return chosen;
    return std::nullopt;
}

struct RamSide {
    std::uint64_t drive = 0;
    std::uint64_t power = 0;
    std::uint64_t factor = 0;
};

RamSide ram_side(const Scene& scene, const Object& object) {
    // The remainder keeps the class inside the twelve-entry tables, and the two caps of 2 keep the
    // factor's index within 0 to 8: ram 1 at level 2 reads entry 5.
    const std::size_t c = object.ship->kind % 12U;
    const std::uint32_t kind = std::min<std::uint32_t>(object.ship->ram, 2);
    const std::uint32_t level =
        std::min<std::uint32_t>(owner_levels(scene, object).ram_kinds[kind], 2);
    // A class drives its ram home as hard as its full hull.
    return {class_facts(c).hull, class_ram_strength[c], ram_kind_factor[kind * 3 + level]};
}

} // namespace

std::uint8_t boarding_odds(const Scene& scene, std::size_t attacker, std::size_t target) {
    const std::uint64_t a = crew_strength(scene, attacker);
    // Tested before the target's crew, so two empty crews give 0, not 200.
    if (a == 0) return 0;
    const std::uint64_t t = crew_strength(scene, target);
    if (t == 0) return 200;
    const Object& object = scene.objects[attacker];
    // Class 4 boards a fifth better: crews of 50 against 40 give 125, or 150 for class 4. The cap
    // of 200 is applied before the cast, so the result fits a byte.
    const std::uint64_t f = object.ship && object.ship->kind == 4 ? 120 : 100;
    return static_cast<std::uint8_t>(std::min<std::uint64_t>(200, f * a / t));
}

std::uint8_t ramming_odds(const Scene& scene, std::size_t attacker, std::size_t target) {
    const Object& a = scene.objects[attacker];
    const Object& t = scene.objects[target];
    const RamSide ra = ram_side(scene, a);
    const RamSide rt = ram_side(scene, t);
    const std::uint32_t angle = ram_angle_class(a.ship->heading, t.ship->heading);
    // Whole-number arithmetic, so the order of the steps matters: the factor times the power ratio
    // is cut to a whole number before it is multiplied in. With a factor of 10 and powers 3
    // against 2, it is 15.
    std::uint64_t g =
        ra.drive * 650 * forward_share[angle] / 100 * (ra.factor * ra.power / rt.power) / 2500;
    if (a.ship->kind % 12U == 5) g = g * 15 / 10;
    // The blow that comes back, by the same formula with the sides swapped and the return share of
    // the same angle. A g of 2600 against an m of 2000 gives 130.
    const std::uint64_t m =
        rt.drive * 650 * return_share[angle] / 100 * (rt.factor * rt.power / ra.power) / 2500;
    if (m == 0) return 200;
    return static_cast<std::uint8_t>(std::min<std::uint64_t>(200, 100 * g / m));
}

namespace {

// The ship's 5 × 5 cells on the map, as x0, y0, x1, y1 for targets_in_rect.
std::array<std::int32_t, 4> square_around(const Scene& scene, Cell centre) {
    auto [cx, cy] = centre;
    const auto width = static_cast<std::int64_t>(scene.width());
    const auto height = static_cast<std::int64_t>(scene.height());
    // The far edges are exclusive. A ship at column 1 gets x0 = 0 and x1 = 4, thus columns 0 to 3.
    return {std::max(cx - 2, 0), std::max(cy - 2, 0),
            static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{cx} + 3, width)),
            static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{cy} + 3, height))};
}

CloseTarget choose_near(const Search& search, Cell centre, bool square, std::uint32_t single_only) {
    const Object& object = search.scene.objects[search.ship];
    auto [cx, cy] = centre;
    std::optional<CloseCandidate> chosen;
    const std::uint32_t c = object.ship->kind % 12U;
    // Classes 10 and 11 search ring by ring unless the caller asks for the square; the others take
    // all 25 cells as one pool.
    if (square || (c != 10 && c != 11)) {
        std::vector<CloseCandidate> found;
        for (std::int32_t dy = -2; dy <= 2; ++dy)
            for (std::int32_t dx = -2; dx <= 2; ++dx)
                if (auto candidate = close_candidate_at(search, cx + dx, cy + dy))
                    found.push_back(*candidate);
        chosen = choose(found, single_only);
    } else {
        chosen = ring_choice(search, centre, ring_one, single_only);
        // The outer ring wins whenever it has a choice, whatever the inner odds: 105 at two cells
        // replaces 180 beside the ship.
        if (auto outer = ring_choice(search, centre, ring_two, single_only)) chosen = outer;
    }
    if (!chosen) return {};
    return {chosen->id, chosen->board, chosen->ram};
}

} // namespace

CloseTarget close_target_near(const Scene& scene, std::size_t ship, bool square,
                              std::uint32_t single_only) {
    if (!scene.objects[ship].ship) return {};
    const Cell centre = object_cell(scene.objects, ship);
    const auto [x0, y0, x1, y1] = square_around(scene, centre);
    return choose_near({scene, ship, targets_in_rect(scene, x0, y0, x1, y1)}, centre, square,
                       single_only);
}

std::vector<RectTarget> targets_about(const Scene& scene, std::span<const ObjectId> ships,
                                      TargetPlaces* places) {
    std::optional<std::array<std::int32_t, 4>> rect;
    for (const ObjectId id : ships) {
        const auto index = find_object(scene.objects, id);
        // Ids that are gone or have no ship part add nothing; if none is left, the answer is
        // empty.
        if (!index || !scene.objects[*index].ship) continue;
        const auto [x0, y0, x1, y1] = square_around(scene, object_cell(scene.objects, *index));
        // The rect grows to span all squares and the water between them: ships at (5, 5) and (20,
        // 8) give 3, 3, 23, 11 on a large enough map.
        if (!rect)
            rect = {x0, y0, x1, y1};
        else
            rect = {std::min((*rect)[0], x0), std::min((*rect)[1], y0), std::max((*rect)[2], x1),
                    std::max((*rect)[3], y1)};
    }
    if (!rect) return {};
    if (places != nullptr)
        return places->in_rect(scene, (*rect)[0], (*rect)[1], (*rect)[2], (*rect)[3]);
    return targets_in_rect(scene, (*rect)[0], (*rect)[1], (*rect)[2], (*rect)[3]);
}

CloseTarget close_target_near(const Scene& scene, std::size_t ship, bool square,
                              std::uint32_t single_only, std::span<const RectTarget> about) {
    if (!scene.objects[ship].ship) return {};
    const Cell centre = object_cell(scene.objects, ship);
    // A cell's first object is the same in any rect that holds the cell, so
    // the square's part of the wider answer is the square's own answer.
    const auto [x0, y0, x1, y1] = square_around(scene, centre);
    Search search{scene, ship, {}};
    // Candidates are looked up by exact cell, so narrowing the list does not change the choice; it
    // shortens the scan made for each cell.
    for (const RectTarget& t : about)
        if (t.x >= x0 && t.x < x1 && t.y >= y0 && t.y < y1) search.occupants.push_back(t);
    const CloseTarget answer = choose_near(search, centre, square, single_only);
    // When a self check is due, a fresh walk must agree, which fails if `about` did not cover the
    // ship's square or went stale.
    assert(!self_check_due() || answer == close_target_near(scene, ship, square, single_only));
    return answer;
}

} // namespace saltmarch
