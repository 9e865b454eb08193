// Which objects count as plain targets, on a hand-made scene.

#include "game/scene/combat/fort_targets.hpp"
#include "tests/game/scene/small_scene.hpp"

#include <gtest/gtest.h>

#include <utility>

namespace saltmarch {
namespace {

TEST(FortTargets, PlainObjectClasses) {
    Small s;
    // The rows sit on both sides of each switch: 49 is plain and 50 is not, 74 is not and 75 is
    // again. The other refused stretches, tested at their ends, are 200 to 211, 500 to 502 and 504
    // to 507, which leaves 503 plain between two of them.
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
