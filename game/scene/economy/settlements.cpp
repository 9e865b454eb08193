/*
 * Keeps the tables that tie outbuildings to settlements and answers questions from them. A
 * building's record holds a cell in fields 8 and 9; link_settlement turns that cell into an `of`
 * entry and marks the building pending, and join_settlement later puts it into the settlement's
 * member list. rebuild_towns clears the tables and derives them afresh from the objects, while
 * step_towns drops what is gone and then joins what is finished. The order matters: a join without
 * a pending mark from an earlier link does nothing.
 */
#include "game/scene/economy/settlements.hpp"

#include "game/scene/building_type.hpp"
#include "game/scene/buildings.hpp"
#include "game/scene/key_lists.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/self_checks.hpp"

#include <algorithm>
#include <cassert>
#include <variant>

namespace saltmarch {

namespace {

constexpr std::uint32_t no_cell = 255;

bool can_join(const Object& object) {
    auto type = building_kind_of(object);
    return type && is_outbuilding(*type) && object.owner && object.owner->nation != 4;
}

bool has_settlement_cell(const Object& object) {
    return object.record.fields.size() >= 10 && object.record.fields[8] != no_cell &&
           object.record.fields[9] != no_cell;
}

// The first owned Building with a cell that covers (x, y).
std::optional<std::size_t> owned_building_covering(const Scene& scene, std::int64_t x,
                                                   std::int64_t y) {
    for (std::size_t i = 0; i < scene.objects.size(); ++i) {
        const Object& o = scene.objects[i];
        if (!building_kind_of(o) || !o.owner || !building_cell_of(o)) continue;
        if (footprint_covers(o, x, y)) return i;
    }
    return std::nullopt;
}

} // namespace

bool is_building_of(const Object& object, std::uint32_t type) {
    return building_kind_of(object) == type;
}

bool is_building_of(const Object& object, BuildingType type) {
    return is_building_of(object, type_number(type));
}

bool is_settlement(const std::vector<Object>& objects, std::size_t index) {
    return index < objects.size() && is_settlement_object(objects[index]);
}

// Goes through the ids in ascending order, so the order of the object list does not decide which
// settlement adopts first. Adoption rewrites fields 8 and 9 of the objects, so more than the
// tables changes.
void rebuild_towns(Scene& scene) {
    Towns& towns = scene.economy.towns;
    towns = Towns{};
    std::vector<ObjectId> ids;
    ids.reserve(scene.objects.size());
    for (const Object& o : scene.objects)
        ids.push_back(o.id);
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    for (ObjectId id : ids) {
        auto index = find_object(scene.objects, id);
        if (!index) continue;
        const Object& o = scene.objects[*index];
        auto type = building_kind_of(o);
        if (!type) continue;
        if (is_settlement(*type) && o.owner) {
            // From the settlement's cell, -1 to 2 spans its two-by-two footprint and the ring
            // around it: at x = 10 that is 9 to 12. An adopted outbuilding with a higher id is
            // linked again on its own turn and joins then if finished; one with a lower id has had
            // its turn and waits for step_towns.
            adopt_neighbours(scene, *index, id, -1, 2);
        } else if (can_join(o)) {
            if (has_settlement_cell(o)) link_settlement(scene, *index);
            if (!under_construction(scene, id)) join_settlement(scene, id);
        }
    }
}

// Spreads a settlement over touching outbuildings of the same owner, each adopted one searching
// its own surroundings in turn. The recursion ends because a building gets its `of` entry before
// the search goes on from it, and buildings with an entry are skipped.
void adopt_neighbours(Scene& scene, std::size_t centre, ObjectId settlement, std::int32_t low,
                      std::int32_t high) {
    if (centre >= scene.objects.size()) return;
    auto centre_cell = building_cell_of(scene.objects[centre]);
    if (!centre_cell) return;
    ObjectId centre_id = scene.objects[centre].id;
    std::optional<Side> centre_owner = scene.objects[centre].owner;
    for (std::int32_t dy = low; dy <= high; ++dy) {
        for (std::int32_t dx = low; dx <= high; ++dx) {
            std::int64_t x = std::int64_t{centre_cell->x} + dx;
            std::int64_t y = std::int64_t{centre_cell->y} + dy;
            auto found = owned_building_covering(scene, x, y);
            if (!found) continue;
            const Object& b = scene.objects[*found];
            if (b.id == centre_id || b.owner != centre_owner) continue;
            auto type = building_kind_of(b);
            if (!type || !is_outbuilding(*type)) continue;
            if (scene.economy.towns.of.contains(b.id)) continue;
            if (!has_settlement_cell(b) || !can_join(b)) continue;
            const Object* s = object_by_id(scene.objects, settlement);
            if (s == nullptr) continue;
            auto s_cell = building_cell_of(*s);
            if (!s_cell) continue;
            Object& adopted = scene.objects[*found];
            adopted.record.fields[8] = static_cast<std::uint32_t>(s_cell->x);
            adopted.record.fields[9] = static_cast<std::uint32_t>(s_cell->y);
            ObjectId adopted_id = adopted.id;
            link_settlement(scene, *found);
            // The link can fail and leave no entry, and then nothing spreads from this building.
            // An outbuilding takes one cell, hence -1 to 1.
            auto linked = scene.economy.towns.of.find(adopted_id);
            if (linked != scene.economy.towns.of.end())
                adopt_neighbours(scene, *found, linked->second, -1, 1);
        }
    }
}

// Resolves the recorded cell to a building id. When the cell is missing, uncovered or under
// another owner's building, the `of` entry goes but an older pending mark may stay;
// join_settlement then clears the mark and stops for want of an entry.
void link_settlement(Scene& scene, std::size_t building) {
    if (building >= scene.objects.size()) return;
    const Object& b = scene.objects[building];
    Towns& towns = scene.economy.towns;
    if (!has_settlement_cell(b)) {
        towns.of.erase(b.id);
        return;
    }
    auto cover = owned_building_covering(scene, b.record.fields[8], b.record.fields[9]);
    if (!cover || !b.owner || scene.objects[*cover].owner != b.owner) {
        towns.of.erase(b.id);
        return;
    }
    towns.of[b.id] = scene.objects[*cover].id;
    towns.pending.insert(b.id);
    // step_towns skips its sweep while nothing was added since its last look, so a new entry must
    // be reported.
    towns.standing.added();
}

// Writes the settlement's cell into the building's record, where link_settlement and a later
// rebuild_towns read it. A settlement without a cell gives 255 in both fields, which
// link_settlement takes as belonging nowhere.
void assign_settlement(Scene& scene, ObjectId building, ObjectId settlement) {
    auto b = find_object(scene.objects, building);
    const Object* s = object_by_id(scene.objects, settlement);
    if (!b || s == nullptr) return;
    auto cell = building_cell_of(*s);
    std::uint32_t x = cell ? static_cast<std::uint32_t>(cell->x) : no_cell;
    std::uint32_t y = cell ? static_cast<std::uint32_t>(cell->y) : no_cell;
    auto& fields = scene.objects[*b].record.fields;
    if (fields.size() < 10) fields.resize(10, 0);
    fields[8] = x;
    fields[9] = y;
    if (can_join(scene.objects[*b])) link_settlement(scene, *b);
}

void join_settlement(Scene& scene, ObjectId building) {
    Towns& towns = scene.economy.towns;
    // The mark is spent before the other checks, so a building turned down because its settlement
    // is ownerless or sold is not tried again until it is linked anew.
    if (towns.pending.erase(building) == 0) return;
    auto of = towns.of.find(building);
    if (of == towns.of.end()) return;
    ObjectId s = of->second;
    const Object* settlement = object_by_id(scene.objects, s);
    if (settlement == nullptr || !settlement->owner) return;
    const auto& sold = scene.economy.sold;
    if (std::find(sold.begin(), sold.end(), s) != sold.end()) return;
    auto& list = towns.lists[s];
    if (std::find(list.begin(), list.end(), building) == list.end()) list.push_back(building);
    const Object* b = object_by_id(scene.objects, building);
    auto type = b ? building_kind_of(*b) : std::nullopt;
    // The fort is now counted from the member list, so it leaves the forts going up; otherwise
    // settlement_fort_counts would weigh it twice.
    if (type && is_fortress(*type)) adjust_going_up(scene, s, *type, -1);
}

// Only the sign of delta matters: above zero adds one, otherwise one comes off, and a counter at
// zero stays there instead of wrapping. Fort types start at 52, so type 53 uses slot 1.
void adjust_going_up(Scene& scene, ObjectId settlement, std::uint32_t fort_type,
                     std::int32_t delta) {
    auto& counters = scene.economy.towns.going_up[settlement];
    if (!is_fortress(fort_type)) return;
    std::uint32_t& counter = counters[fort_type - 52];
    if (delta > 0)
        ++counter;
    else if (counter > 0)
        --counter;
}

bool settlement_fort_counts(const Scene& scene, ObjectId settlement, std::uint32_t new_fort_type) {
    std::array<std::uint64_t, 3> counts{};
    visit_member_places(scene, settlement_members(scene, settlement), [&](std::size_t i) {
        auto type = building_kind_of(scene.objects[i]);
        if (type && is_fortress(*type)) ++counts[*type - 52];
        return true;
    });
    auto going = scene.economy.towns.going_up.find(settlement);
    if (going != scene.economy.towns.going_up.end())
        for (std::size_t k = 0; k < 3; ++k)
            counts[k] += going->second[k];
    // Types 52, 53 and 54 weigh 1, 2 and 3 points. Four of 52, three of 53 and one of 54 make 4 +
    // 6 + 3 = 13; a new 54 adds 54 - 51 = 3 and reaches 16. A new type below 52 adds nothing.
    std::uint64_t points = counts[0] + 2 * counts[1] + 3 * counts[2];
    if (new_fort_type >= 52) points += new_fort_type - 51;
    return points >= 16;
}

std::uint32_t count_settlement_buildings(const Scene& scene, ObjectId settlement,
                                         std::uint32_t type) {
    std::uint32_t n = 0;
    visit_member_places(scene, settlement_members(scene, settlement), [&](std::size_t i) {
        if (is_building_of(scene.objects[i], type)) ++n;
        return true;
    });
    return n;
}

// Ids without an object are skipped, so the result can be shorter than `ids`; the places hold only
// until the object list changes.
std::vector<std::size_t> member_indices(const Scene& scene, const std::vector<ObjectId>& ids) {
    std::vector<std::size_t> out;
    visit_member_places(scene, ids, [&](std::size_t i) {
        out.push_back(i);
        return true;
    });
    return out;
}

bool next_to_settlement(const Scene& scene, std::optional<Side> owner, ObjectId settlement,
                        Cell cell) {
    for (std::int32_t dy = -1; dy <= 1; ++dy) {
        for (std::int32_t dx = -1; dx <= 1; ++dx) {
            if (dx == 0 && dy == 0) continue;
            std::int64_t x = std::int64_t{cell.x} + dx;
            std::int64_t y = std::int64_t{cell.y} + dy;
            for (const Object& o : scene.objects) {
                if (!footprint_covers(o, x, y)) continue;
                auto type = building_kind_of(o);
                if (!type) continue;
                // An owned building must match `owner`, and an ownerless one passes only when no
                // owner is asked for. In that case only the settlement itself can match, since
                // outbuildings need an owner below.
                if (o.owner ? o.owner != owner : owner.has_value()) continue;
                if (is_settlement(*type) && o.id == settlement) return true;
                if (is_outbuilding(*type) && o.owner) {
                    auto of = scene.economy.towns.of.find(o.id);
                    if (of == scene.economy.towns.of.end() || of->second != settlement) continue;
                    const Object* s = object_by_id(scene.objects, of->second);
                    if (s != nullptr && s->owner) return true;
                }
            }
        }
    }
    return false;
}

std::optional<ObjectId> serving_settlement(const Scene& scene, ObjectId building) {
    const Object* b = object_by_id(scene.objects, building);
    if (b == nullptr) return std::nullopt;
    if (is_settlement_object(*b)) return b->owner ? std::optional<ObjectId>{b->id} : std::nullopt;
    auto of = scene.economy.towns.of.find(building);
    if (of == scene.economy.towns.of.end()) return std::nullopt;
    // step_towns removes entries by the state of the building, not of its settlement, so the
    // settlement is checked here.
    const Object* s = object_by_id(scene.objects, of->second);
    if (s == nullptr || !s->owner) return std::nullopt;
    return of->second;
}

const std::vector<ObjectId>& settlement_members(const Scene& scene, ObjectId settlement) {
    // Lasts beyond the call, so that a reference can be returned even when there is no list.
    static const std::vector<ObjectId> none;
    auto found = scene.economy.towns.lists.find(settlement);
    return found == scene.economy.towns.lists.end() ? none : found->second;
}

bool is_limed(const Object& object) {
    return !object.ship && object.combat && object.combat->lime > 0.0F;
}

bool site_may_work(const Scene& scene, ObjectId id, bool owner_needed) {
    const Object* o = object_by_id(scene.objects, id);
    if (o == nullptr || (owner_needed && !o->owner) || under_construction(scene, id)) return false;
    if (is_limed(*o)) return false;
    const auto& sold = scene.economy.sold;
    return std::find(sold.begin(), sold.end(), id) == sold.end() &&
           !scene.economy.selling.contains(id);
}

void step_towns(Scene& scene) {
    Towns& towns = scene.economy.towns;
    // Most steps no object leaves the list or changes hands, and then the
    // buildings found standing with an owner before stand so still: only
    // the ids not among them cost a look at their objects, a line each of
    // objects far apart.
    StandingBuildings& standing = towns.standing;
    const ObjectList::Roster roster = scene.objects.roster();
    // Under a changed roster an object may have left or changed hands, so the ids noted as
    // standing no longer count.
    if (standing.held != roster) standing.forget();
    auto gone = [&scene, &standing](ObjectId id) {
        if (standing.has(id)) {
            assert(!self_check_due() || object_by_id(scene.objects, id) != nullptr);
            assert(!self_check_due() || object_by_id(scene.objects, id)->owner);
            return false;
        }
        const Object* o = object_by_id(scene.objects, id);
        if (o == nullptr || !o->owner) return true;
        // Nothing in this phase takes an object out or gives one away: what
        // is seen standing now stands for the roster read above.
        standing.note(id);
        return false;
    };
    // Nothing added to the lists since a look that found them all standing,
    // under the same roster: none of them can be gone.
    if (standing.whole) {
        assert(
            !self_check_due() ||
            (std::ranges::none_of(towns.of, [&](const auto& entry) { return gone(entry.first); }) &&
             std::ranges::none_of(towns.pending, gone) &&
             std::ranges::all_of(towns.lists, [&](const auto& entry) {
                 return std::ranges::none_of(entry.second, gone);
             })));
    } else {
        // The settlement's list is reached through the entry, so the id leaves the list before the
        // entry is erased.
        for (auto it = towns.of.begin(); it != towns.of.end();) {
            if (gone(it->first)) {
                auto list = towns.lists.find(it->second);
                if (list != towns.lists.end()) std::erase(list->second, it->first);
                it = towns.of.erase(it);
            } else {
                ++it;
            }
        }
        // link_settlement can drop an `of` entry and leave the id in a list or pending, so both
        // are swept on their own.
        for (auto& [settlement, members] : towns.lists)
            std::erase_if(members, gone);
        std::erase_if(towns.pending, gone);
        standing.held = roster;
        standing.whole = true;
    }
    // join_settlement erases from towns.pending as it goes, so this loop must not walk that set
    // itself. It follows the sweep so that buildings found gone are not joined.
    for (ObjectId id : pending_building_ids(scene))
        if (!under_construction(scene, id)) join_settlement(scene, id);
}

} // namespace saltmarch
