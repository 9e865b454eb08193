/*
 * Builds a scene an order can run on without loading anything: the constructor fills a 32 by 32
 * map and the human side, then ship and building append objects to it. Both sort the list by id
 * again and look the new object up afterwards, since sorting may move it. The reference they
 * return points into scene.objects, so the next ship or building call can leave it dangling or on
 * another object; fetch it again with get after adding.
 */
#pragma once
// Small scenes for the order tests: a sea map of open cells, the human side
// (Greek, player 0) acting, and ships and buildings placed by id.

#include "game/assets/game_data.hpp"
#include "game/scene/refusal.hpp"
#include "game/scene/scene.hpp"
#include "game/scene/sprites.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace saltmarch::test {

inline constexpr Side human{1, 0};
inline constexpr Side rival{3, 1};

// The refusal an order gives with this text.
inline Refusal text(std::string_view t) {
    return std::string(t);
}

struct OrderWorld {
    Scene scene;
    GameData data;
    SpriteTables images;

    OrderWorld() {
        scene.map.masks.width = 32;
        scene.map.masks.height = 32;
        // Open sea everywhere, routes may end on every cell.
        scene.map.masks.sea.assign(32 * 32, 1);
        scene.map.masks.shallow.assign(32 * 32, 0);
        scene.map.masks.clear.assign(32 * 32, 1);
        scene.sides.human = MissionDescriptor{};
        scene.sides.human.nation = human.nation;
        scene.sides.human.player = human.player;
        scene.sides.human.state = 0;
        scene.tick.ticks = 5;
    }

    // Stable, so objects with equal ids keep the order they were added in and get finds the older
    // one.
    void keep_sorted() {
        std::stable_sort(scene.objects.begin(), scene.objects.end(),
                         [](const Object& a, const Object& b) { return a.id < b.id; });
    }

    Object& ship(ObjectId id, std::uint8_t cls, std::optional<Side> owner = human, float x = 320.0F,
                 float y = 320.0F) {
        Object object{};
        object.id = id;
        // The class is offset by 200 into the type numbers that building takes directly: cls 3
        // gives 203.
        object.kind = object_kind_of(200U + cls);
        object.x = x;
        object.y = y;
        object.owner = owner;
        object.ship = Ship{};
        object.ship->kind = cls;
        object.combat = Combatant{};
        object.combat->hull = 100.0F;
        object.combat->max_hull = 100.0F;
        scene.objects.push_back(std::move(object));
        keep_sorted();
        return get(id);
    }

    Object& building(ObjectId id, std::uint32_t type, std::optional<Side> owner = human,
                     Cell cell = {10, 10}, bool combat = true) {
        Object object{};
        object.id = id;
        object.kind = object_kind_of(type);
        object.kind.class_id = type;
        object.record.class_id = type;
        object.record.id = id.value;
        object.record.fields = {type, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        object.cell = cell;
        // Centre of a cell 64 units wide: the default cell 10 gives 10 * 64 + 32 = 672.
        object.x = static_cast<float>(cell.x * 64 + 32);
        object.y = static_cast<float>(cell.y * 64 + 32);
        object.owner = owner;
        if (combat) {
            object.combat = Combatant{};
            object.combat->hull = 100.0F;
            object.combat->max_hull = 100.0F;
        }
        scene.objects.push_back(std::move(object));
        keep_sorted();
        return get(id);
    }

    // An object with this id must stand in the scene, because the search result is dereferenced as
    // it is.
    Object& get(ObjectId id) {
        return *std::find_if(scene.objects.begin(), scene.objects.end(),
                             [id](const Object& o) { return o.id == id; });
    }
};

} // namespace saltmarch::test
