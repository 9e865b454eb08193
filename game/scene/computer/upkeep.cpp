/*
 * Keeps the ship lists of a computer player's flotillas consistent and works out the cells, boxes
 * and weights its planning reads. Flotillas are named by their index in the player's vector. A
 * ship changes lists through add_flotilla_ship and remove_flotilla_ship, which also queue the
 * notices for the flotilla's task. Pruning uses the same removal, so a lost ship is reported like
 * one taken away. A launched ship comes in through hand_to_computers, which matches it to an order
 * and then adds it.
 */
#include "game/scene/computer/upkeep.hpp"

#include "game/scene/computer/planner_core.hpp"
#include "game/scene/fetch_ahead.hpp"
#include "game/scene/list_helpers.hpp"
#include "game/scene/object.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"
#include "game/scene/self_checks.hpp"

#include <algorithm>
#include <cassert>
#include <cstdlib>

namespace saltmarch {

namespace {

constexpr std::uint8_t last_role = 11;
constexpr std::uint32_t every_class = 0xFFFFFFFFU;

// The notice is stamped with the block the flotilla has at this moment. With block 0, or with
// notices switched off, it is dropped and not kept for later.
void tell_flotilla(Flotilla& flotilla, ObjectId ship, std::uint32_t code) {
    if (flotilla.block != 0 && !flotilla.no_notices)
        flotilla.joined.push_back(FlotillaNotice{ship, flotilla.block, code, 0});
}

} // namespace

// Returns the index by which the other functions name the flotilla. Appending may move the whole
// vector, so references to flotillas must not be held across this call.
std::size_t new_flotilla(Computer& computer, std::uint8_t role, std::uint64_t base) {
    Flotilla flotilla;
    // The role indexes by_role below, so anything above the last role is cut down to it.
    flotilla.role = std::min(role, last_role);
    flotilla.base = base;
    // The remainder adds 0 to 50 to the 25: a draw of 130 leaves 28 and gives a period of 53. The
    // draw advances the player's generator, so moving it changes the draws that follow.
    flotilla.period = 25 + draw(computer.rng) % 51;
    if (flotilla.role != 0)
        flotilla.behaviour =
            std::array<std::uint32_t, 3>{~computer.spared, every_class, every_class};
    computer.flotillas.push_back(flotilla);
    const std::size_t index = computer.flotillas.size() - 1;
    // A later flotilla of the same role replaces the earlier one here; the earlier one stays in
    // the vector.
    computer.by_role[flotilla.role] = index;
    return index;
}

void end_flotilla_task(Computer& computer, std::size_t flotilla, std::int32_t continuation) {
    if (continuation == keep_task) return;
    if (continuation == 0) {
        push_flotilla_state(computer.flotillas, flotilla, 0);
        return;
    }
    Flotilla& f = computer.flotillas.at(flotilla);
    if (continuation == 1) {
        // The task itself is left as it stands; the report goes into the flotilla's own mail, with
        // 0 as its time or rank against other mail.
        f.mail.push_back(Mail{2, 0, 0, {}});
        return;
    }
    // Only the low byte is kept, so 258 would become task 2. State, parameters and stack are
    // cleared with it, because the new task would otherwise start on values the old one left;
    // ships and mail stay.
    f.task = static_cast<std::uint8_t>(static_cast<std::uint32_t>(continuation) & 0xFFU);
    f.state = 0;
    f.step = false;
    f.p = {};
    f.stack = {};
    f.sp = 0;
}

// Keeps a ship in one flotilla at a time: it leaves the others, which are told so, before it joins
// this one. A ship already listed is not moved or listed twice, but the joined notice is sent
// again. An index past the end does nothing.
void add_flotilla_ship(Computer& computer, std::size_t flotilla, ObjectId ship) {
    if (flotilla >= computer.flotillas.size()) return;
    if (!holds(computer.flotillas[flotilla].ships, ship)) {
        for (std::size_t other = 0; other < computer.flotillas.size(); ++other)
            if (other != flotilla) remove_flotilla_ship(computer, other, ship);
        computer.flotillas[flotilla].ships.push_back(ship);
    }
    tell_flotilla(computer.flotillas[flotilla], ship, notice_joined);
}

// Unlike adding, an index past the end throws here. A ship that is not listed causes no notice,
// which lets add_flotilla_ship call this for every other flotilla.
void remove_flotilla_ship(Computer& computer, std::size_t flotilla, ObjectId ship) {
    Flotilla& f = computer.flotillas.at(flotilla);
    if (!holds(f.ships, ship)) return;
    tell_flotilla(f, ship, notice_taken);
    std::erase(f.ships, ship);
}

namespace {

// The kept lists lie end to end, with one count per flotilla: counts 2, 0, 1 split three ships
// into the first two, none and the last. Order matters too, so the same ships rearranged count as
// a change.
bool same_lists(const PrunedFlotillas& kept, const Computer& computer) {
    if (kept.counts.size() != computer.flotillas.size()) return false;
    auto at = kept.ships.begin();
    for (std::size_t f = 0; f < kept.counts.size(); ++f) {
        const std::vector<ObjectId>& ships = computer.flotillas[f].ships;
        // The size is compared first so that the walk over the kept ships cannot run past their
        // end.
        if (ships.size() != kept.counts[f] || !std::equal(ships.begin(), ships.end(), at))
            return false;
        at += static_cast<std::ptrdiff_t>(ships.size());
    }
    return true;
}

void keep_lists(PrunedFlotillas& kept, const Computer& computer, ObjectList::Roster roster) {
    kept.roster = roster;
    kept.counts.clear();
    kept.ships.clear();
    for (const Flotilla& flotilla : computer.flotillas) {
        kept.counts.push_back(flotilla.ships.size());
        kept.ships.insert(kept.ships.end(), flotilla.ships.begin(), flotilla.ships.end());
    }
}

} // namespace

void prune_flotilla_ships(const Scene& scene, Computer& computer) {
    const ObjectList& objects = scene.objects;
    auto gone = [&](ObjectId ship) {
        // A captured ship still exists but has another owner, so it counts as gone just like one
        // that is no longer found.
        const Object* object = object_by_id(objects, ship);
        return object == nullptr || object->owner != std::optional<Side>{computer.owner};
    };
    // The lookups cost a line of each ship: twice a step over every ship of
    // the flotillas. While no object has left the list or changed hands and
    // the lists are the ones the last pruning left, none is gone.
    std::vector<PrunedFlotillas>& memos = scene.memos.pruned_flotillas;
    auto kept = std::find_if(memos.begin(), memos.end(),
                             [&](const PrunedFlotillas& m) { return m.side == computer.owner; });
    if (kept == memos.end()) {
        // A roster no list has: the first pruning looks at every ship.
        PrunedFlotillas fresh;
        fresh.side = computer.owner;
        // The complement differs from the present value whatever that is, so the comparison below
        // must fail for a new memo.
        fresh.roster.unseen = ~objects.roster().unseen;
        memos.push_back(std::move(fresh));
        // Appending may move the memos, so the iterator is taken anew.
        kept = memos.end() - 1;
    }
    const ObjectList::Roster roster = objects.roster();
    // Both halves are needed: the roster tells of changes among the objects, the lists of ships
    // added or moved since the last pruning.
    if (kept->roster == roster && same_lists(*kept, computer)) {
        assert(!self_check_due() || std::none_of(kept->ships.begin(), kept->ships.end(), gone));
        return;
    }
    const std::size_t count = computer.flotillas.size();
    for (std::size_t f = 0; f < count; ++f) {
        // The flotillas lie a kilobyte apart and their lists elsewhere
        // again: the next ones' are asked for while this one is read.
        if (f + 2 < count) fetch_line(&computer.flotillas[f + 2].ships);
        if (f + 1 < count && !computer.flotillas[f + 1].ships.empty())
            fetch_line(computer.flotillas[f + 1].ships.data());
        // Most turns lose no ship: the list is copied only when one goes.
        const std::vector<ObjectId>& listed = computer.flotillas[f].ships;
        if (std::none_of(listed.begin(), listed.end(), gone)) continue;
        // Removal erases from the very list being read, so the loop walks a copy.
        const std::vector<ObjectId> ships = listed;
        for (const ObjectId ship : ships)
            if (gone(ship)) remove_flotilla_ship(computer, f, ship);
    }
    keep_lists(*kept, computer, roster);
}

void post_mail(Computer& computer, std::size_t flotilla, const Mail& mail) {
    if (flotilla < computer.flotillas.size()) computer.flotillas[flotilla].mail.push_back(mail);
}

std::optional<Mail> take_mail(Computer& computer, std::size_t flotilla) {
    if (flotilla >= computer.flotillas.size()) return std::nullopt;
    std::vector<Mail>& mail = computer.flotillas[flotilla].mail;
    if (mail.empty()) return std::nullopt;
    // Only a strictly greater value replaces the choice: with 5, 9, 9 the first 9 is taken and the
    // other waits for the next call.
    auto newest = mail.begin();
    for (auto it = mail.begin(); it != mail.end(); ++it)
        if (it->at > newest->at) newest = it;
    Mail taken = *newest;
    mail.erase(newest);
    return taken;
}

// Ships that are not found are skipped, so the result can be shorter than the ids and its
// positions need not match theirs.
std::vector<Cell> ship_cells(const Scene& scene, std::span<const ObjectId> ids) {
    std::vector<Cell> cells;
    for (const ObjectId id : ids)
        if (const Object* object = object_by_id(scene.objects, id))
            cells.push_back(cell_of(*object));
    return cells;
}

std::optional<Cell> mean_cell(std::span<const Cell> cells) {
    if (cells.empty()) return std::nullopt;
    std::int64_t sx = 0;
    std::int64_t sy = 0;
    for (const Cell c : cells) {
        sx += c.x;
        sy += c.y;
    }
    const auto n = static_cast<std::int64_t>(cells.size());
    // The division cuts off the fraction: x values 3 and 4 give 3. The sums are 64 bits wide so
    // that adding many cells does not overflow.
    return Cell{static_cast<std::int32_t>(sx / n), static_cast<std::int32_t>(sy / n)};
}

// Weighs nearness to the cell against size and leaves the choice to weighted_pick. Without a cell
// the first base is the reference. Flotillas without ships and those of roles 0, 1 and 4 do not
// take part; none is returned if no other is left.
std::optional<std::size_t> pick_flotilla_near(const Scene& scene, Computer& computer,
                                              bool only_base, std::uint64_t base,
                                              std::optional<Cell> cell) {
    Cell reference{};
    if (cell)
        reference = *cell;
    else if (!computer.bases.empty())
        reference = computer.bases.front().cell;
    std::vector<std::size_t> candidates;
    std::vector<std::uint32_t> weights;
    for (std::size_t i = 0; i < computer.flotillas.size(); ++i) {
        const Flotilla& f = computer.flotillas[i];
        if (f.role == 0 || f.role == 1 || f.role == 4 || f.ships.empty()) continue;
        if (only_base && f.base != base) continue;
        const std::vector<Cell> cells = ship_cells(scene, f.ships);
        // The distance is a divisor, so it is held at 1 or more. It also stays 1 when none of the
        // listed ships is found.
        std::int64_t g = 1;
        if (const std::optional<Cell> mean = mean_cell(cells)) {
            const std::int64_t d = std::llabs(std::int64_t{reference.x} - mean->x) +
                                   std::llabs(std::int64_t{reference.y} - mean->y);
            g = d < 2 ? 1 : d;
        }
        // Candidates and weights grow together, since the picked position in one indexes the
        // other. Two ships 50 cells away weigh 200 + 200 = 400, five ships 200 cells away 50 + 500
        // = 550.
        candidates.push_back(i);
        weights.push_back(static_cast<std::uint32_t>(
            10000 / g + 100 * static_cast<std::int64_t>(f.ships.size())));
    }
    if (candidates.empty()) return std::nullopt;
    return candidates[weighted_pick(computer, weights)];
}

// Boxes the site and the player's buildings within 4 cells of it on both axes, adds a margin of 2
// and clips to the map. If the site is unset or not found, the old box stays.
void refresh_base_rect(const Scene& scene, Computer& computer, std::size_t base) {
    if (base >= computer.bases.size() || !computer.bases[base].site) return;
    const Object* site = object_by_id(scene.objects, *computer.bases[base].site);
    if (site == nullptr) return;
    const Cell b = site->cell;
    std::int64_t min_x = b.x;
    std::int64_t min_y = b.y;
    // The site counts as two cells wide and high. Standing alone at x 10 it spans 10 to 11, with
    // the margin 8 to 13, a width of 6.
    std::int64_t max_x = std::int64_t{b.x} + 1;
    std::int64_t max_y = std::int64_t{b.y} + 1;
    for (const Object& object : scene.objects) {
        if (!std::holds_alternative<ObjectKind::Building>(object.kind.value) ||
            object.owner != std::optional<Side>{computer.owner})
            continue;
        const Cell a = object.cell;
        if (std::llabs(std::int64_t{a.x} - b.x) > 4 || std::llabs(std::int64_t{a.y} - b.y) > 4)
            continue;
        min_x = std::min<std::int64_t>(min_x, a.x);
        min_y = std::min<std::int64_t>(min_y, a.y);
        max_x = std::max<std::int64_t>(max_x, a.x);
        max_y = std::max<std::int64_t>(max_y, a.y);
    }
    const std::int64_t w = scene.width();
    const std::int64_t h = scene.height();
    const std::int64_t x0 = std::max<std::int64_t>(min_x - 2, 0);
    const std::int64_t y0 = std::max<std::int64_t>(min_y - 2, 0);
    computer.bases[base].rect =
        CellRect::from_size(static_cast<std::int32_t>(x0), static_cast<std::int32_t>(y0),
                            static_cast<std::int32_t>(std::min(max_x + 2, w - 1) - x0 + 1),
                            static_cast<std::int32_t>(std::min(max_y + 2, h - 1) - y0 + 1));
}

std::vector<BuildingTarget> building_targets(const Scene& scene, std::uint32_t side_key,
                                             std::size_t limit) {
    std::vector<BuildingTarget> targets;
    // The key is four times the first number plus the second: 9 means side 2, 1.
    const Side side{side_key / 4, side_key % 4};
    const std::int64_t w = scene.width();
    const std::int64_t h = scene.height();
    for (const Object& object : scene.objects) {
        if (targets.size() >= limit) break;
        const std::optional<std::uint32_t> type = building_type(object);
        if (object.owner != std::optional<Side>{side} ||
            !std::holds_alternative<ObjectKind::Building>(object.kind.value) || !type ||
            *type < 50 || *type > 62)
            continue;
        // The box starts 3 cells before the building and is at most 7 wide. At x 98 on a map 100
        // wide it covers 95 to 99; at x 1 it starts at 0 and keeps its 7 cells.
        const std::int64_t x0 = std::max<std::int64_t>(std::int64_t{object.cell.x} - 3, 0);
        const std::int64_t y0 = std::max<std::int64_t>(std::int64_t{object.cell.y} - 3, 0);
        targets.push_back({10, CellRect::from_size(
                                   static_cast<std::int32_t>(x0), static_cast<std::int32_t>(y0),
                                   static_cast<std::int32_t>(std::min<std::int64_t>(w - x0, 7)),
                                   static_cast<std::int32_t>(std::min<std::int64_t>(h - y0, 7)))});
    }
    return targets;
}

void release_helper(std::vector<std::pair<std::uint64_t, std::uint64_t>>& helps,
                    std::uint64_t flotilla) {
    std::erase_if(helps, [flotilla](const auto& pair) { return pair.second == flotilla; });
}

std::vector<std::int64_t> category_means(const std::array<std::vector<std::int64_t>, 9>& lists) {
    std::vector<std::int64_t> means;
    for (const auto& list : lists) {
        if (list.empty()) continue;
        std::int64_t sum = 0;
        for (const std::int64_t v : list)
            sum += v;
        const auto n = static_cast<std::int64_t>(list.size());
        // Means below 1 are left out like empty lists, so a position in the result does not tell
        // the category. 3 and 4 give 3; 1, 0, 0 give nothing.
        if (sum >= n) means.push_back(sum / n);
    }
    return means;
}

void hand_to_computers(Scene& scene, ObjectId ship, ObjectId yard, std::uint8_t ship_class) {
    if (!scene.computer.computers) return;
    auto& players = scene.computer.computers->players;
    for (std::size_t p = 0; p < players.size(); ++p) {
        auto& wanted = players[p].building;
        auto taken = std::find_if(wanted.begin(), wanted.end(), [&](const auto& entry) {
            return entry.shipyard == yard && entry.ship_class == ship_class;
        });
        if (taken == wanted.end()) continue;
        // Copied before the erase, which makes the found entry invalid. One launch uses up one
        // order, even if several match.
        std::uint64_t flotilla = taken->flotilla;
        wanted.erase(taken);
        // If the index lies past the end, the ship joins no flotilla but still becomes known to
        // the player.
        if (flotilla < players[p].flotillas.size())
            add_flotilla_ship(players[p], static_cast<std::size_t>(flotilla), ship);
        players[p].known.push_back(ship);
        return;
    }
}

} // namespace saltmarch
