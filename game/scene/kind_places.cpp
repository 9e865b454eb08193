#include "game/scene/kind_places.hpp"

#include "game/scene/building_type.hpp"
#include "game/scene/fetch_ahead.hpp"
#include "game/scene/self_checks.hpp"

#include <algorithm>
#include <array>
#include <cassert>
#include <optional>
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

constexpr std::array every_kind{PlacedKind::Amber, PlacedKind::StandingFrames, PlacedKind::Fort,
                                PlacedKind::SailHazard};
static_assert(every_kind.size() == std::tuple_size_v<decltype(KindLists::ids)>);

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
            for (std::size_t k = 0; k < every_kind.size(); ++k) {
                if (!is_placed_kind(o, every_kind[k])) continue;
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
    KindLists& lists = scene.memos.kind_lists;
    if (lists.listed != objects.mark()) list_kinds(objects, lists);
    if (!lists.unique) {
        walk_for(objects, kind, places);
        return;
    }
    places.clear();
    for (ObjectId id : lists.ids[static_cast<std::size_t>(kind)]) {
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
    // The objects keep their ids when the list is sorted, not their places.
    std::sort(places.begin(), places.end());
    assert(!self_check_due() || [&] {
        std::vector<std::size_t> walked;
        walk_for(objects, kind, walked);
        return walked == places;
    }());
}

} // namespace saltmarch
