#pragma once
// Small scenes made object by object for the scene's unit tests: the Greek
// side plays, objects stand on the cells given.

#include "game/scene/object.hpp"
#include "game/scene/scene.hpp"

#include <optional>

namespace saltmarch {

inline constexpr Side greek{1, 0};
inline constexpr Side persian{3, 0};
inline constexpr Side unowned{99, 0};

// A small scene: the Greek side plays; objects are placed by cell.
struct Small {
    Scene scene{};
    std::uint32_t next = 1;

    Small() {
        // Room for every object a test makes, so references to the objects
        // made first stay good.
        scene.objects.reserve(64);
        scene.sides.human.nation = saltmarch::greek.nation;
        scene.sides.human.player = saltmarch::greek.player;
        scene.sides.human.state = 0;
    }

    Object& add(ObjectKind kind, std::uint32_t class_id, std::optional<Side> owner, Cell cell,
                bool combat = true) {
        Object object{};
        object.id = ObjectId{next++};
        object.kind = kind;
        object.kind.class_id = class_id;
        object.record = {.fields = {class_id}, .id = object.id.value, .class_id = class_id};
        object.x = static_cast<float>(cell.x * 64 + 32);
        object.y = static_cast<float>(cell.y * 64 + 32);
        object.cell = cell;
        object.owner = owner;
        if (combat) object.combat = Combatant{.hull = 50.0F, .max_hull = 100.0F};
        scene.objects.push_back(std::move(object));
        return scene.objects.back();
    }
    Object& ship(std::optional<Side> owner, Cell cell = {0, 0}, std::uint8_t ship_class = 2) {
        Object& o = add(ObjectKind{ObjectKind::Ship{}}, 200U + ship_class, owner, cell);
        o.ship = Ship{};
        o.ship->kind = ship_class;
        return o;
    }
    Object& building(std::uint32_t type, std::optional<Side> owner, Cell cell = {0, 0}) {
        Object& o = add(ObjectKind{ObjectKind::Building{type}}, type, owner, cell);
        o.built = true;
        return o;
    }
    Object& creature(std::uint32_t class_id, std::optional<Side> owner) {
        return add(ObjectKind{ObjectKind::Monster{class_id}}, class_id, owner, {5, 5});
    }
};

} // namespace saltmarch
