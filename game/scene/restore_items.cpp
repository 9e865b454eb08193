#include "game/scene/restore_items.hpp"

#include "game/scene/queries.hpp"

#include <algorithm>
#include <variant>

namespace saltmarch {

std::vector<RestoredItem> collect_restored_items(const std::map<ObjectId, Hazard>& hazards,
                                                 const Scene& scene) {
    std::vector<RestoredItem> items;
    for (const auto& [id, hazard] : hazards) {
        if (hazard.state >= HazardState::Gone) continue;
        const Object* object = object_by_id(scene.objects, id);
        if (object == nullptr) continue;
        std::uint8_t form = 0;
        if (const auto* reef = std::get_if<ObjectKind::Reef>(&object->kind.value)) {
            form = reef->type == 601 ? 1 : 2;
        } else if (!std::holds_alternative<ObjectKind::Whirlpool>(object->kind.value)) {
            continue;
        }
        const Cell cell = lying_cell(*object).value_or(object->cell);
        items.push_back(
            {static_cast<std::uint32_t>(cell.x), static_cast<std::uint32_t>(cell.y), id, form});
    }
    return items;
}

void mark_restored_items(Scene& scene, const std::vector<RestoredItem>& items) {
    TerrainGrid& terrain = scene.map.terrain;
    for (const RestoredItem& item : items) {
        if (item.x >= terrain.width || item.y >= terrain.height) continue;
        std::size_t i = item.x + std::size_t{item.y} * terrain.width;
        if (i >= terrain.words.size()) continue;
        std::uint32_t kind = 4U + item.form;
        terrain.words[i] = (terrain.words[i] & ~0xF0U) | (kind << 4);
    }
}

std::vector<RestoreFlags> object_flags_for_restore(const std::vector<Object>& objects,
                                                   const Scene& scene) {
    std::vector<RestoreFlags> flags;
    for (const Object& object : objects) {
        std::size_t k = kind_index(object);
        if (k != 1 && k != 2) continue;
        bool rising =
            std::any_of(scene.economy.constructions.begin(), scene.economy.constructions.end(),
                        [&](const Construction& c) { return c.site == object.id; });
        flags.push_back({object.id, !object.combat && !object.owner, rising});
    }
    return flags;
}

} // namespace saltmarch
