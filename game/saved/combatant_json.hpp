/*
 * Turns a combat part into nested JSON: the Combatant record holds its fire control under "fire",
 * and the fire control holds its masks under "masks". Reading and writing share one table per
 * record, so a key and its member are tied together in one place. The codecs themselves are built
 * in the .cpp file, and the extern template lines keep other units from building them again.
 */
#pragma once
// The saved form of a combat part and its fire control. A combat part read
// without its fire control gets the default one, which fires at will.

#include "game/json/json_record.hpp"
#include "game/saved/ids_json.hpp"
#include "game/scene/combat/combatant.hpp"

namespace saltmarch {

template <>
struct JsonRecord<FortMasks> {
    static constexpr std::string_view name = "FortMasks";
    // Only the masks object as a whole may be missing, through the defaulted mark in FortFire.
    // Once it is present, all three of its keys are expected, since none is marked here.
    static constexpr auto fields = std::tuple{
        field("players", &FortMasks::players),
        field("classes", &FortMasks::classes),
        field("kinds", &FortMasks::kinds),
    };
};
extern template struct JsonCompiled<FortMasks>;

template <>
struct JsonRecord<FortFire> {
    static constexpr std::string_view name = "FortFire";
    // The first three keys are expected in each saved fire control; the others may be absent and
    // then keep the value of a fresh FortFire. A member added later needs the same mark, because
    // earlier saves have no key for it.
    static constexpr auto fields = std::tuple{
        field("at_will", &FortFire::at_will),
        field("targets", &FortFire::targets),
        field("aggressor", &FortFire::aggressor),
        field("masks", &FortFire::masks).defaulted(),
        field("seed", &FortFire::seed).defaulted(),
        field("draws", &FortFire::draws).defaulted(),
        field("picks", &FortFire::picks).defaulted(),
        field("pick_cells", &FortFire::pick_cells).defaulted(),
        field("last", &FortFire::last).defaulted(),
    };
};
extern template struct JsonCompiled<FortFire>;

template <>
struct JsonRecord<Combatant> {
    static constexpr std::string_view name = "Combatant";
    // Six keys carry no default: hull, max_hull, weapons, reload and the two protect values. A
    // part saved with just these still reads, with its other members left at their defaults.
    static constexpr auto fields = std::tuple{
        field("hull", &Combatant::hull),
        field("max_hull", &Combatant::max_hull),
        field("weapons", &Combatant::weapons),
        field("reload", &Combatant::reload),
        field("reloads", &Combatant::reloads).defaulted(),
        field("burning", &Combatant::burning).defaulted(),
        field("wounds", &Combatant::wounds).defaulted(),
        field("stone", &Combatant::stone).defaulted(),
        field("stone_since", &Combatant::stone_since).defaulted(),
        field("stone_len", &Combatant::stone_len).defaulted(),
        field("phantom", &Combatant::phantom).defaulted(),
        field("lime", &Combatant::lime).defaulted(),
        field("lime_total", &Combatant::lime_total).defaulted(),
        field("protect_weapons", &Combatant::protect_weapons),
        field("protect_magic", &Combatant::protect_magic),
        field("phantom_span", &Combatant::phantom_span).defaulted(),
        field("weapon_span", &Combatant::weapon_span).defaulted(),
        field("magic_span", &Combatant::magic_span).defaulted(),
        field("lime_span", &Combatant::lime_span).defaulted(),
        field("conditions", &Combatant::conditions).defaulted(),
        field("healing", &Combatant::healing).defaulted(),
        field("fire", &Combatant::fire).defaulted(),
    };
};
extern template struct JsonCompiled<Combatant>;

} // namespace saltmarch
