#include "game/scene/computer/strength_sums.hpp"

#include "game/scene/combat/close_order.hpp"
#include "game/scene/computer/valuation.hpp"
#include "game/scene/movement/treasure_hunt.hpp"
#include "game/scene/scene.hpp"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <variant>
#include <vector>

namespace saltmarch {

namespace {

// The firepower and strength are read only for the objects of the groups
// kept, when the groups are summed: reading them changes nothing.
struct StrengthRecord {
    Cell cell{};
    ObjectId id = no_object;
    std::size_t index = 0;
};

struct ShipValues {
    std::int32_t operator()(const Scene& scene, std::size_t i, std::int32_t& strength) const {
        strength = static_cast<std::int32_t>(crew_strength(scene, i));
        return static_cast<std::int32_t>(ship_firepower(scene, i));
    }
};

struct FortValues {
    std::int32_t operator()(const Scene& scene, std::size_t i, std::int32_t& strength) const {
        strength = 0;
        return static_cast<std::int32_t>(fort_firepower(scene, i) / 100U);
    }
};

// Keyed (row, column), one entry a cell, sorted: the grid's visiting order.
// Only the member cells are kept, so a far-off object costs nothing; the
// labels are those of a dense grid over the bounding box. A sorted vector
// rather than a tree: the search walks it in order and finds its places by
// halving.
using MemberKey = std::pair<std::int64_t, std::int64_t>;
struct Member {
    MemberKey key;
    std::uint32_t label = 0;
};
using Members = std::vector<Member>;

Members::iterator first_not_before(Members& members, MemberKey key) {
    return std::lower_bound(members.begin(), members.end(), key,
                            [](const Member& m, const MemberKey& k) { return m.key < k; });
}

Members::iterator first_after(Members& members, MemberKey key) {
    return std::upper_bound(members.begin(), members.end(), key,
                            [](const MemberKey& k, const Member& m) { return k < m.key; });
}

std::int64_t grouping_distance(std::int64_t dx, std::int64_t dy) {
    const std::int64_t a = std::min(std::abs(dx), std::abs(dy));
    const std::int64_t b = std::max(std::abs(dx), std::abs(dy));
    return (a + 2 * b) / 2;
}

// Calls visit on the members ahead of (x, y) in search order: the rest of
// its row up to x + r, nearest first, then rows y + 1 to y + r, each from
// x − r to x + r, with the distance test; visit answers true to stop.
template <typename Visit>
void ahead_of(Members& members, std::int64_t x, std::int64_t y, std::int64_t r, Visit visit) {
    for (auto it = first_after(members, {y, x});
         it != members.end() && it->key.first == y && it->key.second <= x + r; ++it)
        if (visit(it->label)) return;
    for (auto it = first_not_before(members, {y + 1, x - r});
         it != members.end() && it->key.first <= y + r; ++it) {
        auto [row, column] = it->key;
        if (column < x - r || column > x + r) continue;
        if (grouping_distance(column - x, row - y) > r) continue;
        if (visit(it->label)) return;
    }
}

// At most `most` groups, in label order.
template <typename Values>
std::vector<StrengthGroup> make_groups(const Scene& scene, std::vector<StrengthRecord> records,
                                       ObjectId target, Values values, std::size_t most) {
    std::stable_sort(records.begin(), records.end(),
                     [](const StrengthRecord& a, const StrengthRecord& b) {
                         auto [ax, ay] = a.cell;
                         auto [bx, by] = b.cell;
                         return ay != by ? ay < by : ax < bx;
                     });
    std::vector<Cell> cells;
    for (const StrengthRecord& r : records)
        cells.push_back(r.cell);
    const CellLabels labels = cluster_cells(cells, 4);
    std::uint32_t first = 1;
    std::uint32_t last = labels.count;
    for (std::size_t i = 0; i < records.size(); ++i)
        if (records[i].id == target) first = last = labels.labels[i];
    std::vector<StrengthGroup> groups;
    for (std::uint32_t label = first; label <= last && label != 0 && groups.size() < most;
         ++label) {
        std::int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        StrengthGroup group;
        bool any = false;
        for (std::size_t i = 0; i < records.size(); ++i) {
            if (labels.labels[i] != label) continue;
            auto [x, y] = records[i].cell;
            x0 = any ? std::min(x0, x) : x;
            y0 = any ? std::min(y0, y) : y;
            x1 = any ? std::max(x1, x) : x;
            y1 = any ? std::max(y1, y) : y;
            any = true;
            std::int32_t strength = 0;
            group.firepower += values(scene, records[i].index, strength);
            group.strength += strength;
        }
        group.x = x0;
        group.y = y0;
        group.w = x1 - x0 + 1;
        group.h = y1 - y0 + 1;
        groups.push_back(group);
    }
    return groups;
}

} // namespace

CellLabels cluster_cells(const std::vector<Cell>& cells, std::int32_t radius) {
    Members members;
    members.reserve(cells.size());
    for (const Cell& cell : cells) {
        auto [x, y] = cell;
        members.push_back({{y, x}, 0U});
    }
    std::sort(members.begin(), members.end(),
              [](const Member& a, const Member& b) { return a.key < b.key; });
    members.erase(std::unique(members.begin(), members.end(),
                              [](const Member& a, const Member& b) { return a.key == b.key; }),
                  members.end());
    const std::int64_t r = radius;
    std::uint32_t count = 0;
    // By place: the visits below write other members' labels, never move one.
    for (std::size_t m = 0; m < members.size(); ++m) {
        std::uint32_t& label = members[m].label;
        auto [y, x] = members[m].key;
        if (label == 0) {
            ahead_of(members, x, y, r, [&](std::uint32_t found) {
                label = found;
                return found != 0;
            });
            if (label == 0) label = ++count;
        }
        const std::uint32_t own = label;
        ahead_of(members, x, y, r, [&](std::uint32_t& other) {
            if (other == 0) other = own;
            return false;
        });
    }
    CellLabels out;
    out.count = count;
    out.labels.reserve(cells.size());
    for (const Cell& cell : cells) {
        auto [x, y] = cell;
        out.labels.push_back(first_not_before(members, {y, x})->label);
    }
    return out;
}

namespace {

// The ships and forts of everything not of the side, in list order.
void strength_records(const Scene& scene, Side side, std::vector<StrengthRecord>& ships,
                      std::vector<StrengthRecord>& forts) {
    for (std::size_t i = 0; i < scene.objects.size(); ++i) {
        const Object& o = scene.objects[i];
        const bool barbarian = std::holds_alternative<ObjectKind::Barbarian>(o.kind.value);
        if (o.owner ? *o.owner == side : !barbarian) continue;
        if (o.combat && o.combat->hull <= 0.0F) continue;
        const auto* building = std::get_if<ObjectKind::Building>(&o.kind.value);
        const Cell cell = object_cell(scene.objects, i);
        if (std::holds_alternative<ObjectKind::Ship>(o.kind.value))
            ships.push_back({cell, o.id, i});
        else if (barbarian || (building && building->type >= 52 && building->type <= 54))
            forts.push_back({cell, o.id, i});
    }
}

} // namespace

std::optional<StrengthGroup> first_strength_group(const Scene& scene, Side side, ObjectId target) {
    std::vector<StrengthRecord> ships;
    std::vector<StrengthRecord> forts;
    strength_records(scene, side, ships, forts);
    // The forts' groups come after every ship group, so they are made only
    // when the ships make none.
    std::vector<StrengthGroup> groups =
        make_groups(scene, std::move(ships), target, ShipValues{}, 1);
    if (groups.empty()) groups = make_groups(scene, std::move(forts), target, FortValues{}, 1);
    if (groups.empty()) return std::nullopt;
    return groups.front();
}

} // namespace saltmarch
