/*
 * Chooses a dock for a computer flotilla and places its docking ships in formation at sea.
 * flotilla_pick_target gathers candidate docks into the flotilla's DockBlock, finds a gathering
 * cell in the block's area through first_open_cell_in, and compares the berths by the water reach
 * from that cell. flotilla_move_to works on the same block: it writes each ship's slot into its
 * DockRec and gives the move orders. Cells pass between the steps as row-major indexes, y * width
 * + x, so they hold only for one map width.
 */
#include "game/scene/computer/docking.hpp"

#include "game/scene/computer/computers.hpp"
#include "game/scene/computer/fleet_views.hpp"
#include "game/scene/economy/unload.hpp"
#include "game/scene/kind_types.hpp"
#include "game/scene/movement/formation.hpp"
#include "game/scene/movement/group_commands.hpp"
#include "game/scene/movement/sea_grid.hpp"
#include "game/scene/movement/sea_view.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/rng.hpp"
#include "game/scene/scene.hpp"

#include <algorithm>
#include <optional>
#include <variant>

namespace saltmarch {

namespace {

// A negative x or y makes the index meaningless, so the bounds tests must stay ahead of the mask
// read.
bool open_at(const Scene& scene, std::int64_t x, std::int64_t y) {
    const std::int64_t w = scene.width();
    const std::size_t i = static_cast<std::size_t>(y * w + x);
    return x >= 0 && y >= 0 && x < w && y < std::int64_t{scene.height()} &&
           i < scene.map.masks.sea.size() && scene.map.masks.sea[i] != 0;
}

} // namespace

std::int32_t first_open_cell_in(const Scene& scene, const CellRect& rect) {
    auto [x, y, w, h] = rect;
    const std::int64_t width = scene.width();
    const std::int64_t height = scene.height();
    // Halves and the cell of the index truncate toward zero, as the old
    // arithmetic did: −1 stands for cell (−1, 0).
    const std::int64_t c = (std::int64_t{x} + w / 2) + width * (std::int64_t{y} + h / 2);
    // Wraps to 32 bits as the old arithmetic did.
    const auto answer = static_cast<std::int32_t>(c);
    // On a map 100 wide, the rectangle {10, 4, 5, 3} has its centre at (12, 5), index 512; that is
    // the answer at once when the cell is open.
    if (c >= 0 && c < width * height && open_at(scene, c % width, c / width)) return answer;
    const std::int64_t x0 = std::max<std::int64_t>(x, 0);
    const std::int64_t y0 = std::max<std::int64_t>(y, 0);
    const std::int64_t x1 = std::min<std::int64_t>(std::int64_t{x} + w, width);
    const std::int64_t y1 = std::min<std::int64_t>(std::int64_t{y} + h, height);
    if (x0 >= width || y0 >= height) return -1;
    // A rectangle wholly left of or above the map leaves x1 or y1 at or below 0, so the loops take
    // no step and the centre is returned.
    for (std::int64_t row = y0; row < y1; ++row)
        for (std::int64_t column = x0; column < x1; ++column)
            if (open_at(scene, column, row)) return static_cast<std::int32_t>(row * width + column);
    return answer;
}

namespace {

constexpr std::uint32_t dock_type = 59;
constexpr std::size_t docks_weighed = 10;

std::int32_t index_word(const Scene& scene, Cell cell) {
    return static_cast<std::int32_t>(std::int64_t{cell.y} * scene.width() + cell.x);
}

// Walks the bases in their order and takes the docks from each town's member list. A base with no
// site, a vanished site, or a site whose number is neither 50 nor 51 adds nothing.
std::vector<ObjectId> own_base_docks(const Scene& scene, const Computer& computer) {
    std::vector<ObjectId> docks;
    for (const ComputerBase& base : computer.bases) {
        if (!base.site) continue;
        const Object* site = object_by_id(scene.objects, *base.site);
        if (site == nullptr || ship_leaves_fleet(scene, *base.site)) continue;
        const auto type = building_number(*site);
        if (type != 50U && type != 51U) continue;
        const auto members = scene.economy.towns.lists.find(*base.site);
        if (members == scene.economy.towns.lists.end()) continue;
        for (ObjectId id : members->second)
            if (const Object* o = object_by_id(scene.objects, id);
                o != nullptr && building_number(*o) == dock_type)
                docks.push_back(id);
    }
    return docks;
}

// Serves when the bases yield no dock: the side's own docks that are not busy, together with
// barbarian buildings of type 64.
std::vector<ObjectId> side_docks(const Scene& scene, const Computer& computer) {
    std::vector<const Object*> found;
    // Only buildings and the barbarians' buildings can be either, and the
    // list keeps the places of each kind: the two, merged in list order, are
    // what a walk over every object meets of them.
    visit_kinds(scene.objects, kind_number<ObjectKind::Building>(),
                kind_number<ObjectKind::Barbarian>(), [&](const Object& o) {
                    const bool dock = building_number(o) == dock_type &&
                                      o.owner == computer.owner && !building_busy(o);
                    const auto* barbarian = std::get_if<ObjectKind::Barbarian>(&o.kind.value);
                    const bool haven =
                        barbarian != nullptr && barbarian->type == 64 && o.owner == barbarian_side;
                    if (dock || haven) found.push_back(&o);
                });
    // Ordered by cell, with objects on the same cell left in list order. The order matters because
    // flotilla_pick_target weighs only the ten newest entries of its list.
    std::stable_sort(found.begin(), found.end(), [&](const Object* a, const Object* b) {
        return index_word(scene, a->cell) < index_word(scene, b->cell);
    });
    std::vector<ObjectId> ids;
    for (const Object* o : found)
        ids.push_back(o->id);
    return ids;
}

// berth stays empty for a building without a quay cell. Such a dock can still be taken when it is
// the only one, but scores 0 when several are weighed.
struct DockChoice {
    ObjectId dock = no_object;
    std::optional<std::int32_t> berth;
};

} // namespace

std::uint32_t flotilla_pick_target(Scene& scene, Computer& computer, std::size_t flotilla) {
    assert(flotilla < computer.flotillas.size() && computer.flotillas[flotilla].dock_block);
    DockBlock& b = *computer.flotillas[flotilla].dock_block;
    // The draw comes last in the condition, so the generator steps here only when a chosen dock
    // has vanished. A dock that still stands goes on to the fresh choice below.
    if (b.dock != no_object && object_by_id(scene.objects, b.dock) == nullptr &&
        draw(computer.rng) % 5 != 0)
        return 1;
    b.dock = no_object;
    b.berth = 0;
    std::vector<ObjectId> candidates;
    // The bases' docks are looked for only while the manager is still the one noted at the start;
    // a negative hand never matches.
    if (b.hand >= 0 && static_cast<std::uint64_t>(b.hand) == computer.manager)
        candidates = own_base_docks(scene, computer);
    if (candidates.empty()) candidates = side_docks(scene, computer);
    // The block's list lasts from call to call, so docks found earlier stay in the running even if
    // this search no longer returns them.
    for (ObjectId id : candidates)
        if (std::find(b.docks.begin(), b.docks.end(), id) == b.docks.end()) b.docks.push_back(id);
    std::vector<DockChoice> newest_first;
    // Going from the back lets a vanished dock be erased without shifting the places still to
    // visit, and puts the latest additions first.
    for (std::size_t k = b.docks.size(); k-- > 0;) {
        const Object* o = object_by_id(scene.objects, b.docks[k]);
        if (o == nullptr) {
            b.docks.erase(b.docks.begin() + static_cast<std::ptrdiff_t>(k));
            continue;
        }
        DockChoice choice{o->id, std::nullopt};
        if (const auto quay = quay_cell(*o)) choice.berth = index_word(scene, *quay);
        newest_first.push_back(choice);
    }
    if (newest_first.empty()) return 0;
    if (newest_first.size() == 1) {
        b.dock = newest_first.front().dock;
        b.berth = newest_first.front().berth.value_or(0);
        return 1;
    }
    const std::int32_t c = first_open_cell_in(scene, b.area);
    const std::int32_t width = std::max<std::int32_t>(static_cast<std::int32_t>(scene.width()), 1);
    // Without a reach from the gathering cell the plain sea grid serves: it
    // holds nothing above 0, so no dock is chosen.
    const auto reach = water_reach(scene, c % width, c / width, false, 5000);
    const SeaGrid plain = reach ? SeaGrid{} : sea_grid_alt(sea_view(scene));
    const SeaGrid& field = reach ? *reach : plain;
    const std::size_t weighed = std::min(newest_first.size(), docks_weighed);
    std::int32_t best = 0;
    for (std::size_t k = 0; k < weighed; ++k) {
        const auto& berth = newest_first[k].berth;
        std::int32_t value = 0;
        if (berth && *berth >= 0 && static_cast<std::size_t>(*berth) < field.size())
            value = field[static_cast<std::size_t>(*berth)];
        // Only a strictly higher value wins, so equal docks go to the newer one. If all values are
        // 0, b.dock stays no_object while the count is still returned; a caller must look at the
        // block to learn whether a dock was chosen.
        if (value > best) {
            best = value;
            b.dock = newest_first[k].dock;
            b.berth = berth.value_or(0);
        }
    }
    return static_cast<std::uint32_t>(weighed);
}

std::uint32_t flotilla_move_to(Scene& scene, std::vector<Flotilla>& flotillas, std::size_t flotilla,
                               Cell to) {
    if (flotilla >= flotillas.size() || !flotillas[flotilla].dock_block) return 0;
    Flotilla& f = flotillas[flotilla];
    DockBlock& b = *f.dock_block;
    if (b.ships.empty()) return 0;
    const auto slot_record = [&](ObjectId ship) {
        return DockRec{ship, no_object, 0, to.x, to.y, DockShipState::Lost};
    };
    // With one record there is no formation. If it belongs to the flotilla's first ship, only the
    // held position is rewritten and no order goes out; otherwise the first ship gets a second
    // record and a move order.
    if (b.ships.size() == 1) {
        if (f.ships.empty() || object_by_id(scene.objects, f.ships.front()) == nullptr) return 0;
        const ObjectId s = f.ships.front();
        if (b.ships.front().ship == s) {
            b.ships.front() = slot_record(s);
            return 0;
        }
        b.ships.push_back(slot_record(s));
        send_move(scene, s, to);
        return 1;
    }
    std::vector<ObjectId> ids;
    std::vector<FormationShip> entries;
    bool any_small = false;
    bool any_big = false;
    for (const DockRec& rec : b.ships) {
        if (rec.state == DockShipState::Sent) continue;
        const Object* o = living_ship(scene, rec.ship);
        if (o == nullptr) continue;
        const std::uint8_t k = o->ship->kind;
        // Classes 2, 3 and 5 are laid out on the grid for big ships; each of the two grids is
        // built only if some ship needs it.
        const bool big = k == 2 || k == 3 || k == 5;
        ids.push_back(rec.ship);
        entries.push_back({position_cell(*o), 0, static_cast<std::uint8_t>(big ? 1 : 0)});
        any_small = any_small || !big;
        any_big = any_big || big;
    }
    const SeaView sea = sea_view(scene);
    const SeaGrid small_grid = any_small ? sea_grid(sea, false) : SeaGrid{};
    const SeaGrid big_grid = any_big ? sea_grid(sea, true) : SeaGrid{};
    const FormationResult layout =
        lay_out_formation(any_small ? &small_grid : nullptr, any_big ? &big_grid : nullptr,
                          sea.width, sea.height, to, entries);
    if (!layout) return 0;
    // ids and entries were filled together, so slot i belongs to ids[i].
    for (std::size_t i = 0; i < layout->slots.size() && i < ids.size(); ++i) {
        const Cell slot = layout->slots[i];
        auto it = std::find_if(b.ships.begin(), b.ships.end(),
                               [&](const DockRec& r) { return r.ship == ids[i]; });
        if (it == b.ships.end()) it = b.ships.insert(b.ships.end(), DockRec{});
        *it = DockRec{ids[i], no_object, 0, slot.x, slot.y, DockShipState::Lost};
        if (it != b.ships.begin()) send_move(scene, ids[i], slot);
    }
    return 0;
}

} // namespace saltmarch
