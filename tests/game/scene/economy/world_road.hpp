#pragma once
// The economy's road tests: one synthetic world per suite, made from the
// suite's mission; each test starts a fresh scene of it with every permit,
// two ticks in, so that its orders run at once.

#include "game/scene/orders/order_entry.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene_tick.hpp"
#include "tests/support/determinism.hpp"

#include <gtest/gtest.h>

namespace saltmarch::test {

template <MissionText (*Mission)()>
class WorldRoad : public ::testing::Test {
protected:
    static void SetUpTestSuite() { game = new SyntheticGame(Mission()); }
    static void TearDownTestSuite() {
        delete game;
        game = nullptr;
    }
    // A scene of the mission before its first tick.
    Scene fresh_scene() {
        Scene made = world_scene(*game, sprites, game->mission);
        made.mission.permits = all_permits;
        return made;
    }
    void SetUp() override {
        scene = fresh_scene();
        prepare(scene);
        // Orders of the first two ticks wait for the tick; these start later.
        tick();
        tick();
    }
    // What a suite changes in its scenes before they tick.
    virtual void prepare(Scene&) {}
    Refusal apply(const Order& order) { return apply_order(scene, order, game->data, sprites); }
    void tick() { scene_tick(scene, 0.04F, game->data, sprites); }
    ObjectId id_of(std::uint32_t type) const {
        for (const Object& o : scene.objects)
            if (o.kind.class_id == type) return o.id;
        return no_object;
    }

    static inline SyntheticGame* game = nullptr;
    SpriteTables sprites;
    Scene scene;
};

} // namespace saltmarch::test
