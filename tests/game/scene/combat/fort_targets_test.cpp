// The fortresses' target tests on hand-made scenes: which ships a fortress
// firing at will may aim at, the nearest of them, where its current target
// stands in the reach cells, and which objects count as plain targets.

#include "game/scene/combat/fort_targets.hpp"
#include "tests/game/scene/tick/small_scene.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace saltmarch {
namespace {

constexpr float nan = std::numeric_limits<float>::quiet_NaN();

// A Greek fortress at (5, 5) reaching 128 pixels; object 2 is the candidate.
struct Fort : Small {
    explicit Fort(Side side = greek) { building(53, side, {5, 5}); }
    bool passes(float reach = 128.0F) {
        return fort_target_filter(scene.objects[0], scene.objects[1], reach);
    }
};

TEST(FortTargets, TheFilterTakesOtherSidesShipsWithinReach) {
    struct Row {
        const char* why;
        std::function<void(Fort&)> set_up;
        bool taken;
        Side fort_side = greek;
    };
    const auto rival = [](Fort& f) { f.ship(persian, {6, 5}); };
    const Row rows[] = {
        {"a rival ship", rival, true},
        {"a rival fortress next door", [](Fort& f) { f.building(52, persian, {6, 5}); }, false},
        {"a creature next door", [](Fort& f) { f.creature(504, persian); }, false},
        {"an own ship", [](Fort& f) { f.ship(greek, {6, 5}); }, false},
        {"no owner", [](Fort& f) { f.ship(std::nullopt, {6, 5}); }, false},
        {"asleep",
         [&](Fort& f) {
             rival(f);
             f.scene.objects[1].asleep = 0.5F;
         },
         false},
        {"the fortress asleep",
         [&](Fort& f) {
             rival(f);
             f.scene.objects[0].asleep = 0.5F;
         },
         false},
        {"exactly at the reach", [](Fort& f) { f.ship(persian, {7, 5}); }, true},
        {"just beyond", [](Fort& f) { f.ship(persian, {7, 5}).x += 0.01F; }, false},
        {"at a position that is not a number", [](Fort& f) { f.ship(persian, {6, 5}).x = nan; },
         false},
        {"a phantom",
         [&](Fort& f) {
             rival(f);
             f.scene.objects[1].combat->phantom = 1.0F;
         },
         false},
        {"a phantom of NaN",
         [&](Fort& f) {
             rival(f);
             f.scene.objects[1].combat->phantom = nan;
         },
         false},
        {"hero 2 aboard, creatures' fortress",
         [](Fort& f) { f.ship(persian, {6, 5}).ship->heroes = {1, 2}; }, false, unowned},
        {"other heroes aboard, creatures' fortress",
         [](Fort& f) { f.ship(persian, {6, 5}).ship->heroes = {1, 3}; }, true, unowned},
        {"hero 2 aboard, a nation's fortress",
         [](Fort& f) { f.ship(persian, {6, 5}).ship->heroes = {2}; }, true},
        // Sides compare as a byte: nation 65 wraps onto nation 1.
        {"a side key equal as a byte", [](Fort& f) { f.ship(Side{65, 0}, {6, 5}); }, false},
    };
    for (const Row& r : rows) {
        Fort f(r.fort_side);
        r.set_up(f);
        EXPECT_EQ(f.passes(), r.taken) << r.why;
    }
}

TEST(FortTargets, NearestKeepsTheFirstOnEqualDistances) {
    Fort f;
    f.ship(persian, {8, 5});
    f.ship(persian, {5, 3});
    f.ship(persian, {7, 5});
    f.ship(persian, {5, 7});
    f.ship(greek, {5, 6});
    EXPECT_EQ(nearest_fort_target(f.scene, 0, 200.0F), std::optional<std::size_t>{2});
    EXPECT_EQ(nearest_fort_target(f.scene, 0, 100.0F), std::nullopt);
    EXPECT_EQ(nearest_fort_target(f.scene, 9, 200.0F), std::nullopt);
}

TEST(FortTargets, DistanceOrderIsTotal) {
    Small s;
    s.ship(greek, {0, 0});
    s.ship(persian, {1, 0});
    s.ship(persian, {0, 1});
    s.ship(persian, {2, 0});
    Object& lost = s.ship(persian, {0, 0});
    lost.x = nan;
    const auto& o = s.scene.objects;
    EXPECT_EQ(distance_order(o[0], o[1], o[2]), std::strong_ordering::equal);
    EXPECT_EQ(distance_order(o[0], o[1], o[3]), std::strong_ordering::less);
    EXPECT_EQ(distance_order(o[0], o[3], o[1]), std::strong_ordering::greater);
    EXPECT_EQ(distance_order(o[0], o[3], o[4]), std::strong_ordering::less) << "NaN last";
    EXPECT_EQ(distance_order(o[0], o[4], o[4]), std::strong_ordering::equal);
}

TEST(FortTargets, PlainObjectClasses) {
    Small s;
    const std::pair<std::uint32_t, bool> rows[] = {
        {49, true},   {50, false},  {74, false}, {75, true},   {199, true},  {200, false},
        {211, false}, {212, true},  {499, true}, {500, false}, {502, false}, {503, true},
        {504, false}, {507, false}, {508, true}, {510, true},
    };
    for (auto [class_id, plain] : rows)
        EXPECT_EQ(plain_object_class(s.add(ObjectKind{ObjectKind::Monster{class_id}}, class_id,
                                           std::nullopt, {1, 1})),
                  plain)
            << class_id;
    EXPECT_FALSE(plain_object_class(s.ship(greek, {2, 2}))) << "ships never";
}

} // namespace
} // namespace saltmarch
