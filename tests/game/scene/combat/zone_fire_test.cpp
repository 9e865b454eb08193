// What a ship keeping a zone fires at: the filter's cases, the spared sides
// of the computer players, the nearest target, and the firing turn aiming.

#include "game/assets/game_data.hpp"
#include "game/scene/combat/firing_pass.hpp"
#include "game/scene/combat/zone_fire.hpp"
#include "game/scene/sprites.hpp"
#include "tests/game/scene/small_scene.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace saltmarch {
namespace {

// Cells 3 to 8 on both axes, edges in.
constexpr std::array<float, 4> zone{3.0F * 64, 3.0F * 64, 8.0F * 64, 8.0F * 64};

// The Greek keeper stands at (5, 5); object 2 is the candidate.
struct Keeper : Small {
    // The keeper is added first, so it is object 1 at index 0, and the next thing a test adds is
    // object 2 at index 1. The rows and expected ids below rely on that order.
    Keeper() { ship(greek, {5, 5}); }
    // Without the attack flag a fortress is no target; the flag brings it in, but an unarmed
    // building stays out.
    std::optional<ObjectId> target(bool attack = false) {
        return zone_fire_target(scene, 0, zone, attack);
    }
    // The list of computer players is created on the first call, and later calls append to it. Bit
    // n of the mask spares the side whose key is n.
    void computer(Side side, std::uint32_t spared) {
        if (!scene.computer.computers) scene.computer.computers = Computers{};
        Computer c{};
        c.owner = side;
        c.spared = spared;
        scene.computer.computers->players.push_back(c);
    }
};

TEST(ZoneFire, TheFilterTakesShipsOfOtherSidesInsideTheZone) {
    struct Row {
        const char* why;
        std::function<void(Keeper&)> set_up;
        bool attack;
        bool taken;
    };
    // The plain case that is taken. Most refusing rows start from it and spoil one condition, so a
    // refusal can be put down to that condition.
    const auto rival = [](Keeper& k) { k.ship(persian, {6, 6}); };
    const Row rows[] = {
        {"a rival ship", rival, false, true},
        {"an own ship", [](Keeper& k) { k.ship(greek, {6, 6}); }, false, false},
        {"no owner", [](Keeper& k) { k.ship(std::nullopt, {6, 6}); }, false, false},
        {"asleep",
         [&](Keeper& k) {
             rival(k);
             // Index 1 exists only once the rival has been added, so the order of these two steps
             // matters.
             k.scene.objects[1].asleep = 0.5F;
         },
         false, false},
        {"the keeper asleep",
         [&](Keeper& k) {
             rival(k);
             k.scene.objects[0].asleep = 0.5F;
         },
         false, false},
        {"a phantom",
         [&](Keeper& k) {
             rival(k);
             k.scene.objects[1].combat->phantom = 2.0F;
         },
         false, false},
        {"a phantom of NaN",
         [&](Keeper& k) {
             rival(k);
             // NaN fails every ordered comparison, so this row pins down that such a ship is left
             // out just like the phantom of 2.0.
             k.scene.objects[1].combat->phantom = std::numeric_limits<float>::quiet_NaN();
         },
         false, false},
        {"outside", [](Keeper& k) { k.ship(persian, {9, 6}); }, false, false},
        {"on the far edge",
         [](Keeper& k) {
             Object& o = k.ship(persian, {7, 7});
             // The ship is moved to (512, 192), the corner where the zone's largest x meets its
             // smallest y, so both bounds must count as inside.
             o.x = 8.0F * 64;
             o.y = 3.0F * 64;
         },
         false, true},
        {"a fortress without attack", [](Keeper& k) { k.building(53, persian, {6, 6}); }, false,
         false},
        {"a fortress with attack", [](Keeper& k) { k.building(53, persian, {6, 6}); }, true, true},
        {"an unarmed building with attack",
         [](Keeper& k) { k.add(ObjectKind{ObjectKind::Building{60}}, 60, persian, {6, 6}, false); },
         true, false},
        // Persians fight the Greeks' enemy alongside a Greek computer player.
        {"spared",
         [&](Keeper& k) {
             rival(k);
             // Bit 12 is the Persians' key, and the entry belongs to the keeper's own side, so the
             // rival is passed over.
             k.computer(greek, 1U << 12);
         },
         false, false},
        {"spared by another side's computer",
         [&](Keeper& k) {
             rival(k);
             k.computer(Side{2, 0}, 1U << 12);
         },
         false, true},
        {"a mask bit of another side",
         [&](Keeper& k) {
             rival(k);
             k.computer(greek, 1U << 13);
         },
         false, true},
        // Nation 5 has key 20: the mask never spares it.
        {"nation 5 is never spared",
         [&](Keeper& k) {
             k.ship(Side{5, 0}, {6, 6});
             k.computer(greek, 1U << 20);
         },
         false, true},
    };
    for (const Row& r : rows) {
        // A fresh scene for each row keeps ships and computer players from leaking into the next,
        // and the candidate is object 2 every time.
        Keeper k;
        r.set_up(k);
        EXPECT_EQ(k.target(r.attack), r.taken ? std::optional<ObjectId>{2} : std::nullopt) << r.why;
    }
}

TEST(ZoneFire, TheNearestWinsAndTheFirstOnEqualDistance) {
    Keeper k;
    k.ship(persian, {7, 7});
    k.ship(persian, {6, 4});
    k.ship(persian, {4, 6});
    // In squared cells from (5, 5), object 2 lies at 4 + 4 = 8, objects 3 and 4 both at 1 + 1 = 2.
    // The tie goes to object 3, which comes earlier in the list.
    EXPECT_EQ(k.target(), ObjectId{3U});
    // A keeper off the map's numbers still picks one: the first.
    k.scene.objects[0].x = std::numeric_limits<float>::quiet_NaN();
    // Every distance is now NaN and no comparison can prefer a later ship, so object 2 stays
    // although it was the farthest before.
    EXPECT_EQ(k.target(), ObjectId{2U});
    // Index 9 is past the four objects and gives no target.
    EXPECT_EQ(zone_fire_target(k.scene, 9, zone, false), std::nullopt);
}

TEST(ZoneFire, TheFiringTurnAimsAtTheZonesTarget) {
    Keeper k;
    GameData data{};
    SpriteTables sprites{};
    k.scene.map.masks.width = 16;
    k.scene.map.masks.height = 16;
    k.scene.objects[0].ship->crew.squads = {1, 0, 0};
    k.scene.objects[0].ship->task = Task{Task::Zone{zone, false}};
    // The Persian is inside the zone, two cells from the keeper, and no order names it: the aim
    // can come only from the zone task.
    k.ship(persian, {7, 5});
    FiringTurns turns;
    // Not a firing tick for the keeper: the zone is kept all the same.
    k.scene.tick.ticks = 2;
    // The turn takes the keeper's id, 1, where zone_fire_target takes its index, 0.
    firing_turn(k.scene, ObjectId{1}, turns, data, sprites);
    const auto& aims = k.scene.objects[0].ship->behaviour.aims;
    EXPECT_EQ(aims[0].target, ObjectId{2U});
    // The aim also carries the target's side as its key, the same 12 that the spared mask uses as
    // a bit number.
    EXPECT_EQ(aims[0].player, 12);
    EXPECT_EQ(aims[0].state, AimState::Committed);
}

} // namespace
} // namespace saltmarch
