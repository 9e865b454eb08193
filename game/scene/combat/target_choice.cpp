#include "game/scene/combat/target_choice.hpp"

#include "game/scene/arms.hpp"
#include "game/scene/building_type.hpp"
#include "game/scene/combat/aim.hpp"
#include "game/scene/command_bits.hpp"
#include "game/scene/fetch_ahead.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/queries.hpp"

#include <algorithm>
#include <array>
#include <cassert>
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

namespace {

// Whether an object that may stand in a cell does: afloat or standing, not
// hidden, not a shoal gone, not a ship repairing ashore. Asked of an object
// only when a fort's reach covers its cell: the answer lies in the object's
// combat part and further, lines the walk that finds the cells leaves alone.
bool stands(const Scene& scene, std::size_t index) {
    const Object& t = scene.objects[index];
    if (!(t.combat->hull > 0.0F)) return false;
    // Asked only of records there are: most steps no creature that hides
    // and no gone shoal is in the scene.
    const CombatState& c = scene.combat;
    const bool hiders = !c.sirens.empty() || !c.gorgons.empty() || !c.sea_monster_states.empty();
    const auto& gone = scene.tick.shoals_gone;
    if ((hiders && is_hidden_creature(scene, t.id)) || (!gone.empty() && gone.contains(t.id)))
        return false;
    return !repairing_ashore(t);
}

constexpr auto keep_every = [](Cell) { return true; };

// Each jam's cell, held by its first member, added to `out` where `keep`
// takes the cell.
template <class Keep>
void add_jams(const Scene& scene, std::vector<ReachOccupant>& out, const Keep& keep) {
    for (const Jam& jam : scene.combat.jams) {
        if (jam.members.empty()) continue;
        if (auto member = find_object(scene.objects, jam.members.front())) {
            const ReachOccupant o{
                .cell = jam.cell, .kind = 0, .index = static_cast<std::uint32_t>(*member)};
            if (keep(o.cell)) out.push_back(o);
        }
    }
}

// The ships' cells and the others', each in list order, merged, then the
// jams', each entry added to `list` only where `keep` takes its cell. A
// ship's head line, with its flags and position, is all its noting reads,
// and it is asked for as far ahead as the walks over lines from the shared
// cache ask. A ship whose row `row_kept` refuses, as `keep` would refuse
// every cell of that row, is passed over before its column is worked out.
template <class Keep, class RowKept>
void merge_occupants(const Scene& scene, std::span<const ReachOccupant> others,
                     std::vector<ReachOccupant>& list, const Keep& keep, const RowKept& row_kept) {
    const std::span<const std::size_t> ships = scene.objects.ship_places();
    std::size_t k = 0;
    for (std::size_t s = 0; s < ships.size(); ++s) {
        if (s + far_fetch_distance < ships.size())
            fetch_flag(scene.objects[ships[s + far_fetch_distance]].combat);
        for (; k < others.size() && others[k].index < ships[s]; ++k)
            if (keep(others[k].cell)) list.push_back(others[k]);
        if (!row_kept(cell_of(scene.objects[ships[s]].y))) continue;
        note_occupant_cells(scene, ships[s], list, keep);
    }
    for (; k < others.size(); ++k)
        if (keep(others[k].cell)) list.push_back(others[k]);
    add_jams(scene, list, keep);
}

// The cells each object with a combat part would stand in, in object order,
// then each jam's, whether the object stands there or not: what the object's
// head holds. A jam's cell is its first member's whatever the member's state.
std::vector<ReachOccupant> occupant_cells(const Scene& scene) {
    std::vector<ReachOccupant> out;
    // Most objects stand in one cell of their own.
    out.reserve(scene.objects.size());
    const std::size_t n = scene.objects.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i + fetch_distance < n) fetch_flag(scene.objects[i + fetch_distance].combat);
        note_occupant_cells(scene, i, out);
    }
    add_jams(scene, out, keep_every);
    return out;
}

bool occupies(const Scene& scene, const ReachOccupant& o) {
    return !o.unasked || stands(scene, o.index);
}

} // namespace

std::vector<ReachOccupant> reach_occupants(const Scene& scene) {
    std::vector<ReachOccupant> out = occupant_cells(scene);
    std::erase_if(out, [&](const ReachOccupant& o) { return !occupies(scene, o); });
    for (ReachOccupant& o : out)
        o.unasked = false;
    return out;
}

ReachOccupants reach_occupants_by_row(const Scene& scene) {
    return {occupant_cells(scene), {}, {}, {}, false};
}

ReachOccupants reach_occupants_by_row(const Scene& scene, std::span<const ReachOccupant> others) {
    ReachOccupants occupants;
    reach_occupants_by_row(scene, others, occupants);
    return occupants;
}

void reach_occupants_in_blocks(const Scene& scene, std::span<const ReachOccupant> others,
                               std::span<const std::uint64_t> rows, ReachOccupants& into) {
    std::vector<ReachOccupant>& list = into.list;
    list.clear();
    into.starts.clear();
    into.gathered.clear();
    // A cell off the map, or of a block not marked, is in no reach asked.
    const std::uint32_t columns = scene.width();
    assert(rows.size() == scene.height());
    auto asked = [columns, rows](Cell at) { return in_marked_block(at, columns, rows); };
    auto row_asked = [rows](std::int32_t y) {
        return y >= 0 && static_cast<std::uint32_t>(y) < rows.size() &&
               rows[static_cast<std::size_t>(y)] != 0;
    };
    merge_occupants(scene, others, list, asked, row_asked);
    into.read_whole = list.size() <= read_whole_at_most;
}

void reach_occupants_by_row(const Scene& scene, std::span<const ReachOccupant> others,
                            ReachOccupants& into) {
    const std::span<const std::size_t> ships = scene.objects.ship_places();
    std::vector<ReachOccupant>& list = into.list;
    list.clear();
    into.starts.clear();
    into.gathered.clear();
    into.read_whole = false;
    list.reserve(others.size() + ships.size() + scene.combat.jams.size());
    merge_occupants(scene, others, list, keep_every, [](std::int32_t) { return true; });
}

namespace {

std::uint32_t blocks_across(std::uint32_t columns) {
    return (columns >> block_shift) + ((columns & ((1U << block_shift) - 1)) != 0 ? 1 : 0);
}

// Counted, then placed: a stable grouping in two walks of the list. A cell
// off the map is in no fort's reach. Each block's count becomes, summed,
// where the block ends; the list is then placed from its back, each
// occupant just before the last one placed of its block, so that each
// block's end moves back to its start and its occupants keep list order.
// The grouped list keeps its room from one grouping to the next: only the
// part the starts span is written.
void group_by_row(const Scene& scene, ReachOccupants& occupants) {
    const std::uint32_t columns = scene.width();
    const std::uint32_t rows = scene.height();
    const std::size_t across = blocks_across(columns);
    const std::size_t blocks = std::size_t{rows} * across;
    std::vector<std::uint32_t>& starts = occupants.starts;
    starts.assign(blocks + 1, 0);
    // in_map with the map's size read once, not again after each count
    // stored.
    auto on_map = [columns, rows](Cell at) {
        return at.x >= 0 && at.y >= 0 && std::int64_t{at.x} < std::int64_t{columns} &&
               std::int64_t{at.y} < std::int64_t{rows};
    };
    auto block_of = [across](Cell at) {
        return static_cast<std::size_t>(static_cast<std::uint32_t>(at.y)) * across +
               (static_cast<std::size_t>(static_cast<std::uint32_t>(at.x)) >> block_shift);
    };
    for (const ReachOccupant& o : occupants.list)
        if (on_map(o.cell)) ++starts[block_of(o.cell)];
    std::uint32_t sum = 0;
    for (std::size_t b = 0; b < blocks; ++b) {
        sum += starts[b];
        starts[b] = sum;
    }
    starts[blocks] = sum;
    std::vector<ReachOccupant>& grouped = occupants.grouped;
    if (grouped.size() < sum) grouped.resize(sum);
    for (auto o = occupants.list.rbegin(); o != occupants.list.rend(); ++o)
        if (on_map(o->cell)) grouped[--starts[block_of(o->cell)]] = *o;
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

// A template read as bits: row r of the square of side 2 × reach + 1 around
// the shooter has bit c set when the template covers column c. Read from the
// templates once, so that a fort asks one bit of a cell, not its row's text.
struct ReachMask {
    std::int64_t reach = 0;
    std::array<std::uint16_t, widest_square> rows{};
};
static_assert(widest_square <= 16);

constexpr std::uint32_t machine_kinds = 9;
constexpr std::uint32_t reach_levels = 3;

const ReachMask& reach_mask(std::uint32_t kind, std::uint32_t level) {
    static const std::array<ReachMask, machine_kinds * reach_levels> masks = [] {
        std::array<ReachMask, machine_kinds * reach_levels> all{};
        for (std::uint32_t k = 0; k < machine_kinds; ++k) {
            for (std::uint32_t l = 0; l < reach_levels; ++l) {
                ReachMask& mask = all[k * reach_levels + l];
                const ReachRows shape = reach_template(k, l);
                mask.reach = static_cast<std::int64_t>(max_reach[l][k]);
                const auto half = static_cast<std::int64_t>(shape.size() / 2);
                for (std::int64_t dy = -mask.reach; dy <= mask.reach; ++dy) {
                    for (std::int64_t dx = -mask.reach; dx <= mask.reach; ++dx) {
                        const std::int64_t row = dy + half;
                        const std::int64_t column = dx + half;
                        if (row < 0 || column < 0 || row >= static_cast<std::int64_t>(shape.size()))
                            continue;
                        const std::string_view line = shape[static_cast<std::size_t>(row)];
                        if (column >= static_cast<std::int64_t>(line.size()) ||
                            line[static_cast<std::size_t>(column)] != '#')
                            continue;
                        mask.rows[static_cast<std::size_t>(dy + mask.reach)] |=
                            static_cast<std::uint16_t>(1U << (dx + mask.reach));
                    }
                }
            }
        }
        return all;
    }();
    return masks[std::min(kind, machine_kinds - 1) * reach_levels + std::min(level, 2U)];
}

// What a shooter's weapon kind covers: the template around its cell, within
// the map and, for a human player's shooter under fog, within sight.
struct Coverage {
    Cell centre{};
    const ReachMask* mask = nullptr;
    bool fogged = false;
};

// None for a kind with no template.
std::optional<Coverage> coverage(const Scene& scene, std::size_t index, std::uint8_t kind) {
    if (kind > 8) return std::nullopt;
    const Object& o = scene.objects[index];
    return Coverage{.centre = shooter_cell(o),
                    .mask = &reach_mask(kind, reach_level(scene, o, kind)),
                    .fogged = scene.map.fog && scene.has_human() && scene.is_human(o.owner)};
}

bool reach_covers(const Scene& scene, const Coverage& c, Cell at) {
    const std::int64_t reach = c.mask->reach;
    const std::int64_t dx = std::int64_t{at.x} - c.centre.x;
    const std::int64_t dy = std::int64_t{at.y} - c.centre.y;
    if (dx < -reach || dx > reach || dy < -reach || dy > reach) return false;
    if ((c.mask->rows[static_cast<std::size_t>(dy + reach)] >> (dx + reach) & 1U) == 0)
        return false;
    if (!in_map(scene, at)) return false;
    if (!c.fogged) return true;
    const auto cell =
        static_cast<std::size_t>(std::int64_t{at.x} + at.y * std::int64_t{scene.width()});
    return cell < scene.map.sight.size() && scene.map.sight[cell] != 0;
}

// The square of cells around a shooter its reach may cover.
struct Area {
    std::int64_t first_row = 0;
    std::int64_t last_row = 0;
    std::int64_t first_column = 0;
    std::int64_t last_column = 0;
};

// Row by row from the top, then by column.
bool cell_before(Cell a, Cell b) {
    return a.y != b.y ? a.y < b.y : a.x < b.x;
}

// The covered cells of one weapon kind that someone stands in, row by row,
// with who stands there: cell k's occupants are gathered[starts[k]] up to
// gathered[starts[k + 1]], by kind and within a kind in list order. The
// cells no one stands in are left out: the choice of a target never stops at
// one, and most of a reach is open water.
struct Covered {
    std::size_t count = 0;
    std::array<Cell, most_covered> cells;
    std::array<std::uint32_t, most_covered + 1> starts;
    std::span<const ReachOccupant> gathered;

    std::span<const ReachOccupant> occupants(std::size_t k) const {
        return gathered.subspan(starts[k], starts[k + 1] - starts[k]);
    }
};

// near(area, take) hands take the occupants that may stand in the area, in
// list order or row by row in column order; those keep refuses are left
// out; `buffer` takes the gathered occupants. The occupants are read rather than the covered cells:
// a reach spans up to 169 cells, and few of them hold anyone.
template <typename Near, typename Keep>
void cover(const Scene& scene, const Coverage& c, Near near, Keep keep,
           std::vector<ReachOccupant>& buffer, Covered& out) {
    out.count = 0;
    out.starts[0] = 0;
    out.gathered = {};
    buffer.clear();
    const std::int64_t reach = c.mask->reach;
    const Area area{.first_row = c.centre.y - reach,
                    .last_row = c.centre.y + reach,
                    .first_column = c.centre.x - reach,
                    .last_column = c.centre.x + reach};
    near(area, [&](const ReachOccupant& occupant) {
        if (reach_covers(scene, c, occupant.cell) && keep(occupant) && occupies(scene, occupant))
            buffer.push_back(occupant);
    });
    if (buffer.empty()) return;
    // By cell, then kind, keeping list order: few stand in one reach, so an
    // insertion sort, which takes nothing from the heap, unless many do.
    const auto before = [](const ReachOccupant& a, const ReachOccupant& b) {
        if (a.cell != b.cell) return cell_before(a.cell, b.cell);
        return a.kind < b.kind;
    };
    if (buffer.size() > 48) {
        std::stable_sort(buffer.begin(), buffer.end(), before);
    } else {
        for (std::size_t i = 1; i < buffer.size(); ++i) {
            const ReachOccupant moved = buffer[i];
            std::size_t j = i;
            for (; j > 0 && before(moved, buffer[j - 1]); --j)
                buffer[j] = buffer[j - 1];
            buffer[j] = moved;
        }
    }
    // Each covered cell has a bit of the template, so there are no more
    // cells than the widest square holds.
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        if (out.count == 0 || buffer[i].cell != out.cells[out.count - 1]) {
            out.cells[out.count] = buffer[i].cell;
            out.starts[out.count] = static_cast<std::uint32_t>(i);
            ++out.count;
        }
    }
    out.starts[out.count] = static_cast<std::uint32_t>(buffer.size());
    out.gathered = buffer;
}

// Every covered cell, row by row, with its occupants (none for most).
std::vector<ReachCell> listed(const Scene& scene, const Coverage& c, const Covered& covered) {
    std::vector<ReachCell> cells;
    std::size_t k = 0;
    const std::int64_t reach = c.mask->reach;
    for (std::int64_t y = c.centre.y - reach; y <= c.centre.y + reach; ++y) {
        for (std::int64_t x = c.centre.x - reach; x <= c.centre.x + reach; ++x) {
            const Cell at{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
            if (!reach_covers(scene, c, at)) continue;
            ReachCell& cell = cells.emplace_back(ReachCell{at.x, at.y, {}});
            if (k < covered.count && covered.cells[k] == at) {
                for (const ReachOccupant& o : covered.occupants(k))
                    cell.occupants.push_back({o.kind, o.index});
                ++k;
            }
        }
    }
    return cells;
}

bool everyone(const ReachOccupant&) {
    return true;
}

// What the choice of a target may take: not a ship, building or jam of the
// shooter's own side, nor one with no owner when the shooter has none, which
// the side rules refuse first. Read from the object's head, which the walk
// that found its cells has just read, before its standing, which lies
// further.
auto side_rules_may_pass(const Scene& scene, std::size_t shooter) {
    const std::optional<Side> own = scene.objects[shooter].owner;
    return [&scene, own](const ReachOccupant& o) {
        if (o.kind != 0) return true;
        const std::optional<Side>& theirs = scene.objects[o.index].owner;
        return !(own && theirs && *own == *theirs) && (own || theirs);
    };
}

auto whole_list(std::span<const ReachOccupant> occupants) {
    return [occupants](const Area&, auto take) {
        for (const ReachOccupant& o : occupants)
            take(o);
    };
}

// The occupants of the area's rows and columns from the grouping by row,
// row by row, each row's block by block.
auto rows_from(const Scene& scene, ReachOccupants& occupants) {
    if (occupants.starts.empty() && !occupants.read_whole) group_by_row(scene, occupants);
    return [&scene, &occupants](const Area& area, auto take) {
        if (occupants.read_whole) {
            // The list holds the squares of several forts: the area's
            // bounds tell most of it apart before the reach is asked.
            for (const ReachOccupant& o : occupants.list)
                if (o.cell.y >= area.first_row && o.cell.y <= area.last_row &&
                    o.cell.x >= area.first_column && o.cell.x <= area.last_column)
                    take(o);
            return;
        }
        const std::int64_t rows = scene.height();
        const std::int64_t columns = scene.width();
        const auto across = static_cast<std::int64_t>(blocks_across(scene.width()));
        const std::int64_t first_row = std::max<std::int64_t>(area.first_row, 0);
        const std::int64_t last_row = std::min<std::int64_t>(area.last_row, rows - 1);
        const std::int64_t first_column = std::max<std::int64_t>(area.first_column, 0);
        const std::int64_t last_column = std::min<std::int64_t>(area.last_column, columns - 1);
        if (first_column > last_column) return;
        const std::int64_t first_block = first_column >> block_shift;
        const std::int64_t last_block = last_column >> block_shift;
        for (std::int64_t y = first_row; y <= last_row; ++y) {
            const auto begin = static_cast<std::size_t>(y * across + first_block);
            const auto end = static_cast<std::size_t>(y * across + last_block + 1);
            for (std::uint32_t k = occupants.starts[begin]; k < occupants.starts[end]; ++k)
                take(occupants.grouped[k]);
        }
    };
}

} // namespace

std::int32_t widest_reach() {
    return static_cast<std::int32_t>(widest_square / 2);
}

std::vector<ReachCell> cells_in_reach(const Scene& scene, std::size_t index, std::uint8_t kind,
                                      std::span<const ReachOccupant> occupants) {
    const std::optional<Coverage> c = coverage(scene, index, kind);
    if (!c) return {};
    std::vector<ReachOccupant> buffer;
    Covered covered;
    cover(scene, *c, whole_list(occupants), everyone, buffer, covered);
    return listed(scene, *c, covered);
}

std::vector<ReachCell> cells_in_reach(const Scene& scene, std::size_t index, std::uint8_t kind,
                                      ReachOccupants& occupants) {
    const std::optional<Coverage> c = coverage(scene, index, kind);
    if (!c) return {};
    Covered covered;
    cover(scene, *c, rows_from(scene, occupants), everyone, occupants.gathered, covered);
    return listed(scene, *c, covered);
}

std::optional<Cell> target_reach_cell(const Scene& scene, std::size_t index, std::uint8_t kind,
                                      std::optional<Cell> cell, std::size_t target,
                                      ReachOccupants& occupants) {
    const std::optional<Coverage> c = coverage(scene, index, kind);
    if (!c) return std::nullopt;
    Covered covered;
    cover(scene, *c, rows_from(scene, occupants), everyone, occupants.gathered, covered);
    std::optional<Cell> holding;
    for (std::size_t k = 0; k < covered.count && !holding; ++k) {
        const std::span<const ReachOccupant> here = covered.occupants(k);
        if (std::any_of(here.begin(), here.end(),
                        [&](const ReachOccupant& o) { return o.index == target; }))
            holding = covered.cells[k];
    }
    // The given cell, covered, answers when no cell before it holds the
    // target, whether anyone stands in it or not.
    if (cell && reach_covers(scene, *c, *cell) && (!holding || !cell_before(*holding, *cell)))
        return *cell;
    return holding;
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
        for (const ReachOccupant& occupant : covered.occupants(k)) {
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
    const std::optional<Coverage> c = coverage(scene, shooter, kind);
    if (!c) return std::nullopt;
    std::vector<ReachOccupant> buffer;
    Covered covered;
    cover(scene, *c, whole_list(occupants), side_rules_may_pass(scene, shooter), buffer, covered);
    return choose_from(scene, shooter, kind, draw, current, covered);
}

std::optional<Pick> choose_fire_target(const Scene& scene, std::size_t shooter, std::uint8_t kind,
                                       std::uint32_t draw, std::optional<Pick> current,
                                       ReachOccupants& occupants) {
    const std::optional<Coverage> c = coverage(scene, shooter, kind);
    if (!c) return std::nullopt;
    Covered covered;
    cover(scene, *c, rows_from(scene, occupants), side_rules_may_pass(scene, shooter),
          occupants.gathered, covered);
    return choose_from(scene, shooter, kind, draw, current, covered);
}

bool has_ranged_weapons(const Scene& scene, ObjectId id) {
    std::optional<std::size_t> index = find_object(scene.objects, id);
    if (!index) return false;
    return (own_command_bits(scene, *index) & command_attack) != 0 &&
           has_shooting_arms(scene.objects[*index]);
}

} // namespace saltmarch
