#pragma once
// The battle's share of the scene tick: the forts' fire draws, the castles,
// the timed spells on buildings and ships, the flames on ships and the forts
// that heal from a held treasure. The tick calls each at its place.

#include "game/scene/scene.hpp"

#include <bit>
#include <cstdint>
#include <vector>

namespace saltmarch {

struct GameData;
struct SpriteTables;

// Every fort gets its own generator once and renews its fire draws each
// step, unless limed: this at each fort of a walk over the list that has
// other work there too, which tells the forts apart by their class.
void renew_fort_draw(Scene& scene, Object& object);
void step_castle_records(Scene& scene, const GameData& data, SpriteTables& sprites);
// Stone that has run out.
void end_stone(Scene& scene);
// Quick lime that wore off a building after so many seconds.
struct LimeWornOff {
    ObjectId building = no_object;
    float seconds = 0.0F;
    bool operator==(const LimeWornOff&) const = default;
};
// The object's stone, if it has run out at step `now`: inline, as the
// spells' walks ask it of every object in combat each step.
inline void end_stone_of(Combatant& c, std::uint32_t now) {
    if (c.stone_len != 0 && now - c.stone_since >= c.stone_len) c.stone_since = c.stone_len = 0;
}
// Whether a combat part holds no spell for the spells' step to start or
// end: no span runs, and no effect waits for its span to start. Nearly
// every part, nearly every step: the walks ask this before they read the
// spans one by one.
inline bool holds_no_spell(const Combatant& c) {
    // The flags and the effects' bits are asked together, not one by one:
    // an effect that holds nothing is 0, and only a part with some bit set
    // has its effects compared.
    const unsigned spans = unsigned{c.phantom_span.has_value()} |
                           unsigned{c.weapon_span.has_value()} |
                           unsigned{c.magic_span.has_value()} | unsigned{c.lime_span.has_value()};
    if (spans != 0) return false;
    if ((std::bit_cast<std::uint32_t>(c.phantom) | std::bit_cast<std::uint32_t>(c.lime) |
         std::bit_cast<std::uint32_t>(c.protect_weapons) |
         std::bit_cast<std::uint32_t>(c.protect_magic)) == 0)
        return true;
    return !(c.phantom > 0.0F) && !(c.lime > 0.0F) && !(c.protect_weapons > 0.0F) &&
           !(c.protect_magic > 0.0F);
}
// The spans of the spells laid on buildings and their shields; what lime
// wore off, in object order. With `end_stone_first` the walk ends the stone
// of each object other than a ship first, as end_stone would before it:
// neither reads what the other writes. The ships are left to a walk of their
// own.
std::vector<LimeWornOff> step_building_spells(Scene& scene, bool end_stone_first);
// The spans of one object's spells, if it is a ship, at step `now`.
void ship_spell_spans(Object& object, std::uint32_t now);
// The ship fires: those of ships gone are put out, the others burn on.
void step_ship_fires(Scene& scene);
void heal_forts(Scene& scene, float dt);
// Every sea monster rests, hunts, eats or roams in steps of 0.04 s.
void step_sea_monster_records(Scene& scene, float dt, const GameData& data, SpriteTables& sprites);

} // namespace saltmarch
