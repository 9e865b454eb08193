#include "game/scene/kind_places.hpp"

#include "game/scene/building_type.hpp"
#include "game/scene/fetch_ahead.hpp"
#include "game/scene/self_checks.hpp"

#include <algorithm>
#include <array>
#include <cassert>
#include <iterator>
#include <optional>
#include <span>
#include <tuple>
#include <variant>

namespace saltmarch {

bool is_placed_kind(const Object& object, PlacedKind kind) {
    if (object.ship) return false;
    switch (kind) {
    case PlacedKind::Amber:
        return std::holds_alternative<ObjectKind::Amber>(object.kind.value);
    case PlacedKind::StandingFrames:
        if (const auto* b = std::get_if<ObjectKind::Building>(&object.kind.value))
            return b->type == 50 || b->type == 58;
        return std::holds_alternative<ObjectKind::HeroHouse>(object.kind.value);
    case PlacedKind::Fort:
        return is_fort_type(object.kind.class_id);
    case PlacedKind::SailHazard:
        return std::holds_alternative<ObjectKind::Whirlpool>(object.kind.value) ||
               std::holds_alternative<ObjectKind::Reef>(object.kind.value);
    }
    return false;
}

namespace {

// The kinds whose ids are kept: they hang on a building's type or class,
// where the ambers and the hazards are kinds of their own, whose places the
// object list keeps.
constexpr std::array kept_kinds{PlacedKind::StandingFrames, PlacedKind::Fort};
static_assert(kept_kinds.size() == std::tuple_size_v<decltype(KindLists::ids)>);

std::size_t kept_slot(PlacedKind kind) {
    return kind == PlacedKind::StandingFrames ? 0 : 1;
}

void walk_for(const ObjectList& objects, PlacedKind kind, std::vector<std::size_t>& places) {
    places.clear();
    // No object with a ship part is of a kind: the ships are left unread.
    walk_others(
        objects, [](const Object& ahead) { fetch_line(&ahead.kind); },
        [&](const Object& o, std::size_t at) {
            if (is_placed_kind(o, kind)) places.push_back(at);
        });
}

void list_kinds(const ObjectList& objects, KindLists& lists) {
    for (std::vector<ObjectId>& ids : lists.ids)
        ids.clear();
    lists.unique = true;
    walk_others(
        objects, [](const Object& ahead) { fetch_line(&ahead.kind); },
        [&](const Object& o, std::size_t at) {
            for (std::size_t k = 0; k < kept_kinds.size(); ++k) {
                if (!is_placed_kind(o, kept_kinds[k])) continue;
                lists.ids[k].push_back(o.id);
                // An id another object has first is not looked up for this one.
                if (objects.find(o.id) != at) lists.unique = false;
            }
        });
    lists.listed = objects.mark();
}

} // namespace

void kind_places(const Scene& scene, PlacedKind kind, std::vector<std::size_t>& places) {
    const ObjectList& objects = scene.objects;
    if (kind == PlacedKind::Amber || kind == PlacedKind::SailHazard) {
        // Kinds of their own: the list's kept places of them, ships left out.
        places.clear();
        if (kind == PlacedKind::Amber) {
            const std::span<const std::size_t> ambers = objects.kind_places<ObjectKind::Amber>();
            places.assign(ambers.begin(), ambers.end());
        } else {
            const std::span<const std::size_t> whirls =
                objects.kind_places<ObjectKind::Whirlpool>();
            const std::span<const std::size_t> reefs = objects.kind_places<ObjectKind::Reef>();
            std::merge(whirls.begin(), whirls.end(), reefs.begin(), reefs.end(),
                       std::back_inserter(places));
        }
        std::erase_if(places, [&](std::size_t at) { return objects[at].ship.has_value(); });
        assert(!self_check_due() || [&] {
            std::vector<std::size_t> walked;
            walk_for(objects, kind, walked);
            return walked == places;
        }());
        return;
    }
    KindLists& lists = scene.memos.kind_lists;
    if (lists.listed != objects.mark()) list_kinds(objects, lists);
    if (!lists.unique) {
        walk_for(objects, kind, places);
        return;
    }
    places.clear();
    for (ObjectId id : lists.ids[kept_slot(kind)]) {
        const std::optional<std::size_t> at = objects.find(id);
        if (!at || !is_placed_kind(objects[*at], kind)) {
            // Left its kind in place, or met first by another with its id
            // since: listed again, and this answer read by the walk.
            list_kinds(objects, lists);
            walk_for(objects, kind, places);
            return;
        }
        places.push_back(*at);
    }
    // The objects keep their ids when the list is sorted, not their places;
    // between two sorts of the list they keep both, and the places come in
    // order.
    if (!std::is_sorted(places.begin(), places.end())) std::sort(places.begin(), places.end());
    assert(!self_check_due() || [&] {
        std::vector<std::size_t> walked;
        walk_for(objects, kind, walked);
        return walked == places;
    }());
}

} // namespace saltmarch
