#pragma once
// The names of the saved enumerations without data, in index order: the
// order of the "expected" list of an unknown name, and the tables their
// declarations take their names from (an enumeration with data names its
// variants in its own declaration). Names are looked up only in the table of
// the enumeration being read: `Pull` is 0 in GrappleStage and 1 in
// LoadRunStage.

#include <array>
#include <string_view>

namespace saltmarch::saved_enum_names {

using Name = std::string_view;

inline constexpr std::array<Name, 12> spell_kind{
    "Wind",      "Reef",     "Whirlpool", "Waterspout", "Monster",        "ViewMap",
    "Lightning", "Fireball", "Flame",     "Phantom",    "ProtectWeapons", "ProtectMagic"};
inline constexpr std::array<Name, 2> temple_kind{"Sea", "War"};
inline constexpr std::array<Name, 2> outcome{"Victory", "Defeat"};
inline constexpr std::array<Name, 3> resource{"Amber", "Fish", "Leviathan"};
inline constexpr std::array<Name, 7> grapple_stage{"Pull",  "Furl",    "Lie",  "Plank",
                                                   "Fight", "Retract", "Leave"};
inline constexpr std::array<Name, 7> load_run_stage{"Hook",   "Pull",    "Furl", "Plank",
                                                    "Linked", "PlankUp", "Back"};
inline constexpr std::array<Name, 3> hook_flight{"Free", "Flying", "Taken"};
inline constexpr std::array<Name, 3> ram_stage{"Charge", "Impact", "Back"};
inline constexpr std::array<Name, 1> plank_activity{"Amber"};

} // namespace saltmarch::saved_enum_names
