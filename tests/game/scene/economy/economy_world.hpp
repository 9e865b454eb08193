#pragma once
// A small scene for the economy tests: a map of plain water, the acting side
// Greek player 0 (nation 1), every permit, and buildings placed by hand.

#include "game/scene/economy/settlements.hpp"
#include "game/scene/scene.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace saltmarch::test {

inline constexpr Side greek{1, 0};
inline constexpr Side persian{3, 1};

inline Scene economy_scene(std::uint32_t width = 32, std::uint32_t height = 32) {
    Scene scene;
    scene.map.masks.width = width;
    scene.map.masks.height = height;
    scene.sides.human = MissionDescriptor{.nation = 1, .player = 0, .state = 0};
    scene.mission.permits = all_permits;
    return scene;
}

// A Building of the type at the cell; its settlement cell words 8 and 9 are
// the given cell, or 255 without one.
inline Object& add_building(Scene& scene, ObjectId id, std::uint32_t type, Cell cell,
                            std::optional<Side> owner = greek,
                            std::optional<Cell> settlement_cell = std::nullopt) {
    Object o;
    o.id = id;
    o.kind.value = ObjectKind::Building{type};
    o.cell = cell;
    o.x = static_cast<float>(cell.x * 64 + 32);
    o.y = static_cast<float>(cell.y * 64 + 32);
    o.owner = owner;
    o.record.class_id = type;
    o.record.id = id.value;
    o.record.fields.assign(11, 0);
    o.record.fields[0] = type;
    o.record.fields[8] = settlement_cell ? static_cast<std::uint32_t>(settlement_cell->x) : 255;
    o.record.fields[9] = settlement_cell ? static_cast<std::uint32_t>(settlement_cell->y) : 255;
    scene.objects.push_back(o);
    return scene.objects.back();
}

// A settlement at (4, 4) (id 1, type 50 or 51) with members of the given
// types east of it in a row from (6, 4), ids 2, 3, ...
inline Scene settlement_with(std::vector<std::uint32_t> member_types, std::uint32_t type = 51) {
    Scene scene = economy_scene();
    add_building(scene, ObjectId{1}, type, {4, 4});
    std::int32_t x = 6;
    std::uint32_t id = 2;
    for (std::uint32_t t : member_types)
        add_building(scene, ObjectId{id++}, t, {x++, 4}, greek, Cell{4, 4});
    rebuild_towns(scene);
    return scene;
}

inline Construction going_up_at(ObjectId site) {
    Construction c;
    c.site = site;
    return c;
}

inline Training training_at(ObjectId site, std::vector<std::uint8_t> queue = {},
                            std::uint64_t head = 0, float elapsed = 0.0F) {
    Training t;
    t.site = site;
    t.queue = std::move(queue);
    t.head = head;
    t.elapsed = elapsed;
    return t;
}

} // namespace saltmarch::test
