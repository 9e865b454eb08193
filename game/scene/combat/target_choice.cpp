#include "game/scene/combat/target_choice.hpp"

#include "game/scene/arms.hpp"
#include "game/scene/building_type.hpp"
#include "game/scene/combat/aim.hpp"
#include "game/scene/command_bits.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/queries.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace saltmarch {

namespace {

using namespace std::string_view_literals;

constexpr std::array template_a{"........."sv, "...###..."sv, "..#####.."sv,
                                ".#######."sv, ".###.###."sv, ".#######."sv,
                                "..#####.."sv, "...###..."sv, "........."sv};
constexpr std::array template_b{"..#####.."sv, ".#######."sv, "#########"sv,
                                "#########"sv, "####.####"sv, "#########"sv,
                                "#########"sv, ".#######."sv, "..#####.."sv};
constexpr std::array template_c{"......."sv, "..###.."sv, ".#####."sv, ".##.##."sv,
                                ".#####."sv, "..###.."sv, "......."sv};
constexpr std::array template_d{"..###.."sv, ".#####."sv, "#######"sv, "###.###"sv,
                                "#######"sv, ".#####."sv, "..###.."sv};
constexpr std::array template_e{"........."sv, "...###..."sv, "..#####.."sv,
                                ".##...##."sv, ".##...##."sv, ".##...##."sv,
                                "..#####.."sv, "...###..."sv, "........."sv};
constexpr std::array template_f{"..#####.."sv, ".#######."sv, "#########"sv,
                                "###...###"sv, "###...###"sv, "###...###"sv,
                                "#########"sv, ".#######."sv, "..#####.."sv};
constexpr std::array template_g{
    "............."sv, "....#####...."sv, "...#######..."sv, "..#########.."sv, ".####...####."sv,
    ".###.....###."sv, ".###.....###."sv, ".###.....###."sv, ".####...####."sv, "..#########.."sv,
    "...#######..."sv, "....#####...."sv, "............."sv};
constexpr std::array template_h{
    "....#####...."sv, "...#######..."sv, "..#########.."sv, ".###########."sv, "#####...#####"sv,
    "####.....####"sv, "####.....####"sv, "####.....####"sv, "#####...#####"sv, ".###########."sv,
    "..#########.."sv, "...#######..."sv, "....#####...."sv};
constexpr std::array template_i{"..........."sv, "..........."sv, "....###...."sv, "...#####..."sv,
                                "..##...##.."sv, "..##...##.."sv, "..##...##.."sv, "...#####..."sv,
                                "....###...."sv, "..........."sv, "..........."sv};
constexpr std::array template_j{"..........."sv, "...#####..."sv, "..#######.."sv, ".#########."sv,
                                ".###...###."sv, ".###...###."sv, ".###...###."sv, ".#########."sv,
                                "..#######.."sv, "...#####..."sv, "..........."sv};
constexpr std::array template_l{"...#####..."sv, "..#######.."sv, ".#########."sv, "###########"sv,
                                "####...####"sv, "####...####"sv, "####...####"sv, "###########"sv,
                                ".#########."sv, "..#######.."sv, "...#####..."sv};

template <std::size_t N>
ReachRows rows(const std::array<std::string_view, N>& t) {
    return t;
}
bool fortress_building(const Object& object) {
    auto type = building_type(object);
    return type && is_fortress(*type) &&
           std::holds_alternative<ObjectKind::Building>(object.kind.value);
}

// 0 unowned, 1 the neutral side, 2 an ordinary side.
int owner_class(const Object& object) {
    if (!object.owner) return 0;
    return *object.owner == neutral_side ? 1 : 2;
}

bool passes_side_rules(const Object& s, const Object& t, std::uint8_t occupant) {
    if (occupant == 2) return true;
    if (occupant == 1) {
        auto type = monster_type(t);
        if (type == 506U || type == 509U) return true;
        return !is_immune(s) && !is_immune(t) && s.owner && t.owner &&
               side_index(*s.owner) != side_index(*t.owner);
    }
    if (s.owner && t.owner && *s.owner == *t.owner) return false;
    if (!s.owner && !t.owner) return false;
    int a = owner_class(s);
    int b = owner_class(t);
    bool pass = a != b || (a == 2 && !is_immune(s) && !is_immune(t) &&
                           side_index(*s.owner) != side_index(*t.owner));
    if (!pass) return false;
    auto type = building_type(t);
    bool plain_building = std::holds_alternative<ObjectKind::Building>(t.kind.value) && type &&
                          is_settlement_building(*type);
    return !(plain_building && !t.combat && !t.owner);
}

} // namespace

ReachRows reach_template(std::uint32_t kind, std::uint32_t level) {
    level = std::min(level, 2U);
    switch (kind) {
    case 0:
    case 4:
        return level < 2 ? rows(template_a) : rows(template_b);
    case 3:
        return level == 0 ? rows(template_a) : rows(template_b);
    case 1:
    case 2:
        return level < 2 ? rows(template_c) : rows(template_d);
    case 5:
        return level < 2 ? rows(template_e) : rows(template_f);
    case 6:
        return level < 2 ? rows(template_g) : rows(template_h);
    case 7:
        return level == 0 ? rows(template_i) : level == 1 ? rows(template_j) : rows(template_l);
    case 8:
        return level < 2 ? rows(template_j) : rows(template_l);
    default:
        return {};
    }
}

std::uint8_t side_index(Side side) {
    return static_cast<std::uint8_t>(side.nation * 4U + side.player);
}

std::uint32_t reach_level(const Scene& scene, const Object& object, std::uint32_t kind) {
    if (!object.owner) return 0;
    auto levels = scene.sides.research_levels.find(*object.owner);
    if (levels == scene.sides.research_levels.end()) return 0;
    std::uint32_t group = std::min(kind / 3, 2U);
    return std::min<std::uint32_t>(levels->second.reach[group], 2);
}

std::uint32_t target_class_bit(std::uint32_t class_id, bool ship, std::uint32_t ship_class) {
    if (ship) return ship_class < 32 ? 1U << ship_class : 0;
    auto bit = [](std::uint32_t b) { return 1U << b; };
    switch (class_id) {
    case 50:
    case 51:
        return bit(12);
    case 52:
    case 53:
    case 54:
    case 63:
    case 64:
    case 65:
        return bit(13);
    case 57:
    case 58:
    case 59:
        return bit(14);
    case 55:
    case 56:
        return bit(15);
    case 60:
        return bit(16);
    case 61:
    case 62:
        return bit(17);
    case 70:
    case 500:
    case 503:
        return bit(18);
    case 71:
    case 501:
        return bit(19);
    case 72:
    case 502:
        return bit(20);
    case 507:
        return bit(21);
    case 506:
        return bit(22);
    case 509:
        return bit(23);
    case 69:
    case 504:
        return bit(24);
    case 68:
    case 505:
        return bit(25);
    case 66:
        return bit(26);
    case 67:
        return bit(27);
    default:
        return 0;
    }
}

Cell shooter_cell(const Object& object) {
    if (is_building_like(object)) return object.cell;
    return {saturating_cast<std::int32_t>(object.x / 64.0F),
            saturating_cast<std::int32_t>(object.y / 64.0F)};
}

std::uint64_t rounded_sqrt(std::uint64_t n) {
    if (n == 0) return 0;
    auto r = static_cast<std::uint64_t>(std::sqrt(static_cast<double>(n)));
    while (r * r > n)
        --r;
    while ((r + 1) * (r + 1) <= n)
        ++r;
    // n lies nearer (r + 1)^2 than r^2 exactly when n > r^2 + r.
    return n - r * r > r ? r + 1 : r;
}

bool in_weapon_range(const Scene& scene, std::size_t shooter, std::size_t target) {
    const Object& s = scene.objects[shooter];
    const Object& t = scene.objects[target];
    float dx = t.x - s.x;
    float dy = t.y - s.y;
    float distance = std::sqrt(dx * dx + dy * dy);
    for (std::uint8_t entry : shooting_arms(s)) {
        std::uint32_t k = std::min<std::uint32_t>(entry, 11);
        std::uint32_t level = reach_level(scene, s, k);
        float low = static_cast<float>(min_reach[k] * 64);
        float high = (static_cast<float>(max_reach[level][k]) + 0.5F) * 64.0F;
        if (distance >= low && distance <= high) return true;
    }
    return false;
}

std::vector<ReachOccupant> reach_occupants(const Scene& scene) {
    std::vector<ReachOccupant> out;
    // Most objects stand in one cell of their own.
    out.reserve(scene.objects.size());
    auto place = [&](Cell at, std::uint8_t occupant, std::size_t i) {
        out.push_back({at, occupant, i});
    };
    // Asked only of records there are: most steps no creature that hides
    // and no gone shoal is in the scene, and the look-ups cost every object.
    const CombatState& c = scene.combat;
    const bool hiders = !c.sirens.empty() || !c.gorgons.empty() || !c.sea_monster_states.empty();
    const auto& gone = scene.tick.shoals_gone;
    for (std::size_t i = 0; i < scene.objects.size(); ++i) {
        const Object& t = scene.objects[i];
        if (!t.combat || !(t.combat->hull > 0.0F)) continue;
        if ((hiders && is_hidden_creature(scene, t.id)) || (!gone.empty() && gone.contains(t.id)))
            continue;
        if (t.ship) {
            // A ship repairing ashore stands nowhere; only a landing one asks.
            if (t.ship->landing && t.ship->task &&
                std::holds_alternative<Task::Repair>(t.ship->task->value))
                continue;
            place(position_cell(t), 0, i);
        } else if (is_building_like(t)) {
            auto type = building_type(t);
            bool wide = type && is_settlement(*type);
            for (std::int32_t dy = 0; dy < (wide ? 2 : 1); ++dy)
                for (std::int32_t dx = 0; dx < (wide ? 2 : 1); ++dx)
                    place({t.cell.x + dx, t.cell.y + dy}, 0, i);
        } else if (auto type = monster_type(t)) {
            if (*type == 506 || *type == 507 || *type == 509) place(position_cell(t), 1, i);
            if (*type == 504 || *type == 505) place(position_cell(t), 2, i);
        }
    }
    for (const Jam& jam : scene.combat.jams) {
        if (jam.members.empty()) continue;
        if (auto member = find_object(scene.objects, jam.members.front()))
            place(jam.cell, 0, *member);
    }
    return out;
}

ReachOccupants reach_occupants_by_row(const Scene& scene) {
    return {reach_occupants(scene), {}, {}, {}};
}

namespace {

// Counted, then placed: a stable grouping in two walks of the list. A cell
// off the map's rows is in no fort's reach; one off its columns but on a
// row is kept and simply never matches a covered cell.
void group_by_row(const Scene& scene, ReachOccupants& occupants) {
    const std::uint32_t rows = scene.height();
    occupants.row_starts.assign(std::size_t{rows} + 1, 0);
    auto row_of = [&](Cell at) { return at.y >= 0 && static_cast<std::uint32_t>(at.y) < rows; };
    for (const ReachOccupant& o : occupants.list)
        if (row_of(o.cell)) ++occupants.row_starts[static_cast<std::size_t>(o.cell.y) + 1];
    for (std::size_t y = 0; y < rows; ++y)
        occupants.row_starts[y + 1] += occupants.row_starts[y];
    occupants.by_row.resize(occupants.row_starts[rows]);
    std::vector<std::uint32_t> next(occupants.row_starts.begin(), occupants.row_starts.end() - 1);
    for (const ReachOccupant& o : occupants.list)
        if (row_of(o.cell)) occupants.by_row[next[static_cast<std::size_t>(o.cell.y)]++] = o;
}

} // namespace

std::vector<ReachCell> cells_in_reach(const Scene& scene, std::size_t index, std::uint8_t kind) {
    return cells_in_reach(scene, index, kind, reach_occupants(scene));
}

namespace {

constexpr std::size_t widest_square = [] {
    std::uint32_t most = 0;
    for (const auto& row : max_reach)
        for (std::uint32_t r : row)
            most = std::max(most, r);
    return std::size_t{2 * most + 1};
}();
constexpr std::size_t most_covered = widest_square * widest_square;

// The covered cells of one weapon kind, row by row, with what stands in
// each: cell k's occupants are gathered[starts[k]] up to gathered[starts[k +
// 1]], by kind and within a kind in list order. They sit in one buffer, not
// a list per cell: a fort asks this for every weapon kind that comes due, and
// the lists' allocations were most of its cost.
struct Covered {
    std::size_t count = 0;
    std::array<Cell, most_covered> cells;
    std::array<std::uint32_t, most_covered + 1> starts;
    std::span<const CellOccupant> gathered;

    std::span<const CellOccupant> occupants(std::size_t k) const {
        return gathered.subspan(starts[k], starts[k + 1] - starts[k]);
    }
};

// rows_of(first, last) gives the occupants that may stand on rows first to
// last, in list order; `buffer` takes the gathered occupants.
template <typename RowsOf>
void cover(const Scene& scene, std::size_t index, std::uint8_t kind, RowsOf rows_of,
           std::vector<CellOccupant>& buffer, Covered& out) {
    out.count = 0;
    out.starts[0] = 0;
    out.gathered = {};
    if (kind > 8) return;
    const Object& o = scene.objects[index];
    std::uint32_t level = reach_level(scene, o, kind);
    ReachRows shape = reach_template(kind, level);
    auto reach = static_cast<std::int64_t>(max_reach[level][kind]);
    auto half = static_cast<std::int64_t>(shape.size() / 2);
    Cell centre = shooter_cell(o);
    bool fogged = scene.map.fog && scene.has_human() && scene.is_human(o.owner);
    for (std::int64_t y = centre.y - reach; y <= centre.y + reach; ++y) {
        for (std::int64_t x = centre.x - reach; x <= centre.x + reach; ++x) {
            if (!in_map(scene, x, y)) continue;
            auto cell = static_cast<std::size_t>(x + y * std::int64_t{scene.width()});
            if (fogged && (cell >= scene.map.sight.size() || scene.map.sight[cell] == 0)) continue;
            std::int64_t row = y - centre.y + half;
            std::int64_t column = x - centre.x + half;
            if (row < 0 || column < 0 || row >= static_cast<std::int64_t>(shape.size())) continue;
            std::string_view line = shape[static_cast<std::size_t>(row)];
            if (column >= static_cast<std::int64_t>(line.size()) ||
                line[static_cast<std::size_t>(column)] != '#')
                continue;
            out.cells[out.count++] = {static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
        }
    }
    if (out.count == 0) return;

    // Each covered cell appears once, so a slot per cell of the square
    // around the centre finds it without a scan of the list per object.
    const std::int64_t side = 2 * reach + 1;
    std::array<std::int32_t, most_covered> slots;
    std::fill_n(slots.begin(), static_cast<std::size_t>(side * side), -1);
    auto slot_of = [&](Cell at) -> std::int32_t {
        const std::int64_t column = std::int64_t{at.x} - centre.x + reach;
        const std::int64_t row = std::int64_t{at.y} - centre.y + reach;
        if (column < 0 || row < 0 || column >= side || row >= side) return -1;
        return slots[static_cast<std::size_t>(row * side + column)];
    };
    for (std::size_t k = 0; k < out.count; ++k) {
        const Cell at = out.cells[k];
        slots[static_cast<std::size_t>((std::int64_t{at.y} - centre.y + reach) * side +
                                       (std::int64_t{at.x} - centre.x + reach))] =
            static_cast<std::int32_t>(k);
    }
    // Counted, then placed: each cell's occupants in list order.
    std::fill_n(out.starts.begin(), out.count + 1, 0U);
    const auto list = rows_of(centre.y - reach, centre.y + reach);
    for (const ReachOccupant& occupant : list)
        if (const std::int32_t slot = slot_of(occupant.cell); slot >= 0)
            ++out.starts[static_cast<std::size_t>(slot) + 1];
    for (std::size_t k = 0; k < out.count; ++k)
        out.starts[k + 1] += out.starts[k];
    buffer.resize(out.starts[out.count]);
    std::array<std::uint32_t, most_covered> next;
    std::copy_n(out.starts.begin(), out.count, next.begin());
    for (const ReachOccupant& occupant : list)
        if (const std::int32_t slot = slot_of(occupant.cell); slot >= 0)
            buffer[next[static_cast<std::size_t>(slot)]++] = {occupant.kind, occupant.index};
    // A stable sort takes a buffer from the heap even for one element, and
    // most cells hold one occupant or none, already in order.
    const auto by_kind = [](const CellOccupant& a, const CellOccupant& b) {
        return a.kind < b.kind;
    };
    for (std::size_t k = 0; k < out.count; ++k) {
        const auto first = buffer.begin() + out.starts[k];
        const auto last = buffer.begin() + out.starts[k + 1];
        if (!std::is_sorted(first, last, by_kind)) std::stable_sort(first, last, by_kind);
    }
    out.gathered = buffer;
}

std::vector<ReachCell> listed(const Covered& covered) {
    std::vector<ReachCell> cells;
    cells.reserve(covered.count);
    for (std::size_t k = 0; k < covered.count; ++k) {
        const std::span<const CellOccupant> at = covered.occupants(k);
        cells.push_back({covered.cells[k].x, covered.cells[k].y, {at.begin(), at.end()}});
    }
    return cells;
}

auto whole_list(std::span<const ReachOccupant> occupants) {
    return [occupants](std::int64_t, std::int64_t) { return occupants; };
}

// The occupants of rows first to last from the grouping by row.
auto rows_from(const Scene& scene, ReachOccupants& occupants) {
    if (occupants.row_starts.empty()) group_by_row(scene, occupants);
    return [&occupants](std::int64_t first, std::int64_t last) {
        const std::int64_t rows =
            std::max<std::int64_t>(static_cast<std::int64_t>(occupants.row_starts.size()) - 1, 0);
        const std::span<const ReachOccupant> all = occupants.by_row;
        first = std::clamp<std::int64_t>(first, 0, rows);
        last = std::clamp<std::int64_t>(last + 1, first, rows);
        if (first == last) return all.first(0);
        const std::uint32_t begin = occupants.row_starts[static_cast<std::size_t>(first)];
        const std::uint32_t end = occupants.row_starts[static_cast<std::size_t>(last)];
        return all.subspan(begin, end - begin);
    };
}

} // namespace

std::vector<ReachCell> cells_in_reach(const Scene& scene, std::size_t index, std::uint8_t kind,
                                      std::span<const ReachOccupant> occupants) {
    std::vector<CellOccupant> buffer;
    Covered covered;
    cover(scene, index, kind, whole_list(occupants), buffer, covered);
    return listed(covered);
}

std::vector<ReachCell> cells_in_reach(const Scene& scene, std::size_t index, std::uint8_t kind,
                                      ReachOccupants& occupants) {
    Covered covered;
    cover(scene, index, kind, rows_from(scene, occupants), occupants.gathered, covered);
    return listed(covered);
}

std::optional<Cell> target_reach_cell(const Scene& scene, std::size_t index, std::uint8_t kind,
                                      std::optional<Cell> cell, std::size_t target,
                                      ReachOccupants& occupants) {
    Covered covered;
    cover(scene, index, kind, rows_from(scene, occupants), occupants.gathered, covered);
    for (std::size_t k = 0; k < covered.count; ++k) {
        const Cell at = covered.cells[k];
        if (cell && at == *cell) return at;
        const std::span<const CellOccupant> here = covered.occupants(k);
        if (std::any_of(here.begin(), here.end(),
                        [&](const CellOccupant& o) { return o.index == target; }))
            return at;
    }
    return std::nullopt;
}

std::int32_t fire_target_score(const Scene& scene, std::size_t shooter, std::uint8_t kind,
                               Cell cell, std::size_t target) {
    const Object& s = scene.objects[shooter];
    const Object& t = scene.objects[target];
    if (!s.combat) return 0;
    const FortMasks& masks = s.combat->fire.masks;
    bool walker = std::any_of(scene.combat.walkers.begin(), scene.combat.walkers.end(),
                              [&](const Walker& w) { return w.id == t.id; });
    std::uint32_t class_bit = 0;
    bool players = false;
    if (walker) {
        class_bit = 1U << 18;
        players = fortress_building(s);
    } else {
        class_bit =
            target_class_bit(t.kind.class_id, t.ship.has_value(), t.ship ? t.ship->kind : 0);
        if (!t.owner)
            players = false;
        else if (*t.owner == neutral_side)
            players = fortress_building(s);
        else
            players = ((masks.players >> (side_index(*t.owner) % 32)) & 1U) != 0;
    }
    bool kinds = kind <= 8 && (masks.kinds & (1U << (kind / 3))) != 0;
    if (!players || !kinds || (class_bit & masks.classes) == 0) return 0;
    Cell centre = shooter_cell(s);
    std::int64_t dx = std::int64_t{cell.x} - centre.x;
    std::int64_t dy = std::int64_t{cell.y} - centre.y;
    auto d = static_cast<std::int64_t>(rounded_sqrt(static_cast<std::uint64_t>(dx * dx + dy * dy)));
    auto reach = static_cast<std::int64_t>(max_reach[reach_level(scene, s, kind)][kind]);
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(10 * (reach - d + 1), INT32_MIN, INT32_MAX));
}

std::optional<Pick> choose_fire_target(const Scene& scene, std::size_t shooter, std::uint8_t kind,
                                       std::uint32_t draw, std::optional<Pick> current) {
    return choose_fire_target(scene, shooter, kind, draw, current, reach_occupants(scene));
}

namespace {

// Each covered cell gives at most one candidate, and the choice stops
// taking them at this many.
constexpr std::size_t most_candidates = 150;

std::optional<Pick> choose_from(const Scene& scene, std::size_t shooter, std::uint8_t kind,
                                std::uint32_t draw, std::optional<Pick> current,
                                const Covered& covered) {
    std::optional<std::size_t> current_index;
    std::int32_t current_score = 0;
    if (current) {
        current_index = find_object(scene.objects, current->target);
        if (current_index)
            current_score = fire_target_score(scene, shooter, kind, current->cell, *current_index);
    }
    // Left unset beyond the count: filled as the cells are read.
    struct Scored {
        std::size_t index;
        Cell cell;
        std::int32_t score;
    };
    std::array<Scored, most_candidates> candidates;
    std::size_t count = 0;
    bool met_current = false;
    const Object& s = scene.objects[shooter];
    for (std::size_t k = 0; k < covered.count; ++k) {
        if (count >= most_candidates) break;
        for (const CellOccupant& occupant : covered.occupants(k)) {
            const Object& t = scene.objects[occupant.index];
            if (!passes_side_rules(s, t, occupant.kind)) continue;
            const Cell at = covered.cells[k];
            if (current_index && occupant.index == *current_index) {
                candidates[count++] = {occupant.index, at, current_score};
                met_current = true;
            } else if (std::int32_t score =
                           fire_target_score(scene, shooter, kind, at, occupant.index);
                       score != 0) {
                candidates[count++] = {occupant.index, at, score};
            }
            break;
        }
    }
    if (count == 0) return std::nullopt;
    const std::span<const Scored> scored(candidates.data(), count);
    std::int32_t best = scored.front().score;
    std::size_t ties = 0;
    for (const Scored& c : scored) {
        if (c.score > best) {
            best = c.score;
            ties = 0;
        }
        if (c.score == best) ++ties;
    }
    if (met_current && current_score >= best) return current;
    // The draw picks among the best in the order the cells gave them.
    std::size_t pick = draw % ties;
    for (const Scored& c : scored) {
        if (c.score != best) continue;
        if (pick-- == 0) return Pick{scene.objects[c.index].id, c.cell};
    }
    return std::nullopt;
}

} // namespace

std::optional<Pick> choose_fire_target(const Scene& scene, std::size_t shooter, std::uint8_t kind,
                                       std::uint32_t draw, std::optional<Pick> current,
                                       std::span<const ReachOccupant> occupants) {
    std::vector<CellOccupant> buffer;
    Covered covered;
    cover(scene, shooter, kind, whole_list(occupants), buffer, covered);
    return choose_from(scene, shooter, kind, draw, current, covered);
}

std::optional<Pick> choose_fire_target(const Scene& scene, std::size_t shooter, std::uint8_t kind,
                                       std::uint32_t draw, std::optional<Pick> current,
                                       ReachOccupants& occupants) {
    Covered covered;
    cover(scene, shooter, kind, rows_from(scene, occupants), occupants.gathered, covered);
    return choose_from(scene, shooter, kind, draw, current, covered);
}

bool has_ranged_weapons(const Scene& scene, ObjectId id) {
    std::optional<std::size_t> index = find_object(scene.objects, id);
    if (!index) return false;
    return (own_command_bits(scene, *index) & command_attack) != 0 &&
           has_shooting_arms(scene.objects[*index]);
}

} // namespace saltmarch
