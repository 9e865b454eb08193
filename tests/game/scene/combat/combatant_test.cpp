#include "game/scene/combat/combatant.hpp"

#include <gtest/gtest.h>

namespace saltmarch {
namespace {

TEST(Combatant, EffectWithoutSpanGetsOneFromNow) {
    // A Phantom of 2 seconds read without its span lasts 50 ticks from now.
    EXPECT_EQ(effect_span(2.0F, 9000), (TickSpan{9000, 50}));
    // Exactly half a tick rounds away from zero.
    EXPECT_EQ(effect_span(0.02F, 1), (TickSpan{1, 1}));
}

TEST(Combatant, DefaultCarriesTheDefaultFireControl) {
    Combatant combat;
    EXPECT_EQ(combat.fire, FortFire{});
    EXPECT_TRUE(combat.fire.at_will);
}

} // namespace
} // namespace saltmarch
