#pragma once
// The fixture of the phase tests that load pictures or make objects: one
// synthetic world of open sea with a Greek ship and a shore, made once per
// suite, and a fresh scene of it for each test.

#include "game/assets/game_data.hpp"
#include "game/scene/object.hpp"
#include "game/scene/scene.hpp"
#include "game/scene/sprites.hpp"
#include "tests/support/determinism.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// The records' optional members are meant to start empty.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace saltmarch::test {

inline MissionText open_sea_with_a_ship() {
    std::vector<std::string> rows(10, std::string(10, '~'));
    rows[9] = "~~~~~~...."; // a shore for a land cell
    rows[2][2] = 'S';
    const Owner greek_side{1, 0};
    return MissionText{
        .map = rows,
        .things = {{'S', ship(2, greek_side)}},
        .sides = {human_side(greek_side, 100, 10)},
    };
}

class WorldPhases : public ::testing::Test {
protected:
    static void SetUpTestSuite() { game = new SyntheticGame(open_sea_with_a_ship()); }
    static void TearDownTestSuite() {
        delete game;
        game = nullptr;
    }
    void SetUp() override { scene = world_scene(*game, sprites, game->mission); }
    const GameData& data() const { return game->data; }
    Object& building(ObjectId id, std::uint32_t type, Cell cell) {
        Object o;
        o.id = id;
        o.kind.value = ObjectKind::Building{type};
        o.kind.class_id = type;
        o.record = {.fields = std::vector<std::uint32_t>(30, 0), .id = id.value, .class_id = type};
        o.cell = cell;
        o.x = static_cast<float>(cell.x * 64 + 32);
        o.y = static_cast<float>(cell.y * 64 + 32);
        o.owner = Side{1, 0};
        o.combat = Combatant{.hull = 10.0F, .max_hull = 10.0F};
        scene.objects.push_back(o);
        return scene.objects.back();
    }
    void step() { scene.tick.ticks += 1; }

    inline static SyntheticGame* game = nullptr;
    SpriteTables sprites;
    Scene scene;
};

} // namespace saltmarch::test

#pragma GCC diagnostic pop
