#include "game/scene/ambient/shoals.hpp"

#include "game/scene/cell_rect.hpp"
#include "game/scene/list_helpers.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/rng.hpp"

#include <algorithm>
#include <map>
#include <utility>
#include <variant>
#include <vector>

namespace saltmarch {

namespace {

// The rectangle the zone's record keeps in words 6 to 9; a missing or
// negative size is one cell.
CellRect zone_rect(const Object& zone) {
    const auto& words = zone.record.fields;
    auto signed_word = [&](std::size_t i, std::int32_t fallback) {
        return words.size() > i ? static_cast<std::int32_t>(words[i]) : fallback;
    };
    return CellRect::from_size(signed_word(6, 0), signed_word(7, 0), std::max(signed_word(8, 1), 1),
                               std::max(signed_word(9, 1), 1));
}

bool open_sea(const Scene& scene, std::int64_t cx, std::int64_t cy) {
    if (cx < 0 || cy < 0 || cx >= scene.width() || cy >= scene.height()) return false;
    const std::size_t index =
        static_cast<std::size_t>(cx) + static_cast<std::size_t>(cy) * scene.width();
    return index < scene.map.masks.sea.size() && scene.map.masks.sea[index] == 1;
}

// Up to 100 tries at a random cell of the rectangle; the first sea cell
// takes the shoal, none leaves it where it was.
void move_shoal(Scene& scene, Object& zone) {
    const CellRect rect = zone_rect(zone);
    RngState& rng = scene.tick.rng;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::int64_t cx =
            std::int64_t{rect.x} + draw_below(rng, static_cast<std::uint32_t>(rect.w));
        const std::int64_t cy =
            std::int64_t{rect.y} + draw_below(rng, static_cast<std::uint32_t>(rect.h));
        if (!open_sea(scene, cx, cy)) continue;
        zone.x = static_cast<float>(32 + 64 * cx);
        zone.y = static_cast<float>(32 + 64 * cy);
        return;
    }
}

// The entry in the map, as `map[key] = value` puts it: a key the map holds
// already takes the value and the node is dropped.
void put_entry(std::map<ObjectId, float>& map, std::map<ObjectId, float>::node_type node) {
    const float value = node.mapped();
    auto put = map.insert(std::move(node));
    if (!put.inserted) put.position->second = value;
}

} // namespace

float shoal_shown_seconds(std::uint32_t k) {
    return 2.4F * static_cast<float>(k) + 1.32F;
}

void step_shoals(Scene& scene, float dt) {
    TickState& tick = scene.tick;
    // Kept from one step to the next, cleared, not freed: the lists hold as
    // many zones every step.
    thread_local std::vector<ObjectId> zones;
    thread_local std::vector<ObjectId> exhausted;
    zones.clear();
    for (const std::size_t i : scene.objects.kind_places<ObjectKind::FishZone>())
        zones.push_back(scene.objects[i].id);
    exhausted.clear();
    for (ObjectId id : zones) {
        Object* zone = object_by_id(scene.objects, id);
        if (zone == nullptr) continue;
        if (auto up = tick.shoals_up.find(id); up != tick.shoals_up.end()) up->second += dt;
        if (auto gone = tick.shoals_gone.find(id); gone != tick.shoals_gone.end()) {
            gone->second -= dt;
            if (gone->second > 0.0F) continue;
            // The entry passes from one map to the other in its own node:
            // every shoal goes and comes back many times a game.
            auto node = tick.shoals_gone.extract(gone);
            if (zone->deposit && zone->deposit->remaining && *zone->deposit->remaining == 0.0F) {
                exhausted.push_back(id);
                continue;
            }
            move_shoal(scene, *zone);
            const std::uint32_t k = draw(tick.rng) % 4;
            node.mapped() = shoal_shown_seconds(k) + 1.32F;
            put_entry(tick.shoals_shown, std::move(node));
            tick.shoals_up[id] = 0.0F;
            continue;
        }
        auto shown = tick.shoals_shown.find(id);
        if (shown == tick.shoals_shown.end())
            shown = tick.shoals_shown.emplace(id, shoal_shown_seconds(draw(tick.rng) % 4)).first;
        shown->second -= dt;
        if (shown->second > 0.0F) continue;
        auto node = tick.shoals_shown.extract(shown);
        tick.shoals_up.erase(id);
        const std::uint32_t v = draw_below(tick.rng, 51);
        node.mapped() = static_cast<float>(v + 25) * tick_seconds;
        put_entry(tick.shoals_gone, std::move(node));
    }
    for (ObjectId id : exhausted) {
        const auto index = find_object(scene.objects, id);
        if (!index) continue;
        Object& zone = scene.objects[*index];
        std::optional<Deposit> deposit = std::move(zone.deposit);
        zone.deposit.reset();
        if (deposit && deposit->regrows != 0) {
            zone.dormant = std::pair{*deposit, 0.0F};
        } else {
            scene.objects.erase(scene.objects.begin() + static_cast<std::ptrdiff_t>(*index));
        }
    }
}

} // namespace saltmarch
