#include "game/scene/object.hpp"
#include "game/scene/part_holders.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace saltmarch {
namespace {

// Both holders stand where std::optional stood: every copy of the scene (a
// saved game, a replay, a second run) must own its parts, and what the
// tick asks of a part must answer as the optional did.
template <typename Holder>
void behaves_as_an_optional() {
    using Parts = std::vector<std::string>;
    Holder empty;
    EXPECT_FALSE(empty.has_value());
    EXPECT_FALSE(static_cast<bool>(empty));

    Holder held = Parts{"prow", "oars"};
    ASSERT_TRUE(held);
    EXPECT_EQ(held->size(), 2U);

    // A copy owns its value: changing either leaves the other as it was.
    Holder copy = held;
    copy->push_back("sail");
    (*held)[0] = "stern";
    EXPECT_EQ(*copy, (Parts{"prow", "oars", "sail"}));
    EXPECT_EQ(*held, (Parts{"stern", "oars"}));
    EXPECT_FALSE(copy == held);

    // Assignment over a value, over nothing, of nothing, and to itself.
    Holder target;
    target = copy;
    EXPECT_TRUE(target == copy);
    target = held;
    EXPECT_EQ(*target, (Parts{"stern", "oars"}));
    const Holder& same = target;
    target = same;
    EXPECT_EQ(*target, (Parts{"stern", "oars"}));
    target = empty;
    EXPECT_FALSE(target);
    target = Parts{"keel"};
    EXPECT_EQ(*target, Parts{"keel"});
    target = std::nullopt;
    EXPECT_FALSE(target);
    EXPECT_TRUE(target == empty);

    Holder placed;
    placed.emplace(3U, "plank");
    EXPECT_EQ(*placed, (Parts{"plank", "plank", "plank"}));
    placed.reset();
    EXPECT_FALSE(placed);
}

TEST(PartHolders, AsideAndHeldBehaveAsAnOptional) {
    behaves_as_an_optional<Aside<std::vector<std::string>>>();
    behaves_as_an_optional<Held<std::vector<std::string>>>();
}

TEST(PartHolders, MovedAwayAsideIsEmptyAndHeldKeepsAMovedFromValue) {
    Aside<std::vector<int>> aside = std::vector<int>{1, 2};
    Aside<std::vector<int>> taken = std::move(aside);
    EXPECT_FALSE(aside);
    EXPECT_EQ(*taken, (std::vector<int>{1, 2}));

    Held<std::vector<int>> held = std::vector<int>{3};
    Held<std::vector<int>> moved = std::move(held);
    EXPECT_TRUE(held);
    EXPECT_EQ(*moved, std::vector<int>{3});
}

// A copied object owns its ship's parts and its combat part: the copy of
// the scene a saved game or a second run takes is changed on its own.
TEST(PartHolders, ACopiedObjectOwnsItsParts) {
    Object object;
    object.ship.emplace();
    object.ship->landing.emplace();
    object.ship->landing->count = 4;
    object.combat.emplace();
    object.combat->hull = 10.0F;

    Object copy = object;
    copy.ship->landing->count = 9;
    copy.combat->hull = 2.0F;
    EXPECT_EQ(object.ship->landing->count, 4);
    EXPECT_EQ(object.combat->hull, 10.0F);
    EXPECT_FALSE(*copy.ship == *object.ship);
    copy.ship->landing->count = 4;
    EXPECT_TRUE(*copy.ship == *object.ship);
}

// The object's and the ship's members lie in an order chosen for the walks
// over the list, which the compiler keeps but nothing else checks: a member
// added or resized in the wrong place spreads what every walk reads over
// more lines, and changes no result.
TEST(ObjectLayout, TheWalksReadFewLinesOfEachObject) {
    static_assert(alignof(Object) == 64);
    Object object;
    object.ship.emplace();
    const auto* base = reinterpret_cast<const char*>(&object);
    auto line = [base](const void* at) { return (reinterpret_cast<const char*>(at) - base) / 64; };
    const Ship& ship = *object.ship;
    // Where std::optional keeps its flag: just after the value.
    const char* ship_end = reinterpret_cast<const char*>(&ship) + sizeof(Ship);
    const auto head = line(ship_end);
    for (const void* at :
         {static_cast<const void*>(&object.id), static_cast<const void*>(&object.kind),
          static_cast<const void*>(&object.x), static_cast<const void*>(&object.y),
          static_cast<const void*>(&object.cell), static_cast<const void*>(&object.owner),
          static_cast<const void*>(&object.built), static_cast<const void*>(&object.combat)})
        EXPECT_EQ(line(at), head);

    // Read of every ship at every step: its last three lines, the task's
    // kind at the task's end in the first of them.
    const auto last = line(ship_end - 1);
    EXPECT_EQ(last + 1, head);
    EXPECT_EQ(line(reinterpret_cast<const char*>(&ship.task) + sizeof(ship.task) - 1), last - 2);
    EXPECT_GE(line(&ship.path), last - 2);
    EXPECT_EQ(line(&ship.closing), last);
    // Read of a ship under way, and every ship's replan timer: the two
    // lines before.
    EXPECT_GE(line(&ship.planned), last - 4);
    EXPECT_GE(line(&ship.heroes), last - 4);
    EXPECT_LT(line(&ship.slide_end), last - 2);
}

} // namespace
} // namespace saltmarch
