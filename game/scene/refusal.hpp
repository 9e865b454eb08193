#pragma once
// What an order handler answers: nothing when it took the order, else the
// line shown to the player (an empty line is a refusal without words). Every
// text the order road can give is in the one table below, so a translation
// or a test finds them in one place.

#include <optional>
#include <string>
#include <string_view>

namespace saltmarch {

using Refusal = std::optional<std::string>;

inline Refusal refuse(std::string_view text) {
    return std::string(text);
}

namespace texts {

// The order checks.
inline constexpr std::string_view cannot_now = "The ship cannot do that now";
inline constexpr std::string_view being_sold = "The ship is being sold";
inline constexpr std::string_view being_built = "The ship is still being built";
inline constexpr std::string_view hunting = "The ship is hunting";
inline constexpr std::string_view landing = "The ship is landing";
inline constexpr std::string_view reloading = "The ship is reloading";

// Ownership, for every handler and the seat guard.
inline constexpr std::string_view not_yours = "Not yours";
inline constexpr std::string_view not_your_ship = "Not your ship";
inline constexpr std::string_view not_your_settlement = "Not your settlement";

// The dispatch and the plain ship orders.
inline constexpr std::string_view cannot_go = "The ship cannot go there";
inline constexpr std::string_view not_a_ship = "Not a ship";
inline constexpr std::string_view no_such_ship = "No such ship";
inline constexpr std::string_view cannot_sail = "The ship cannot sail there";
inline constexpr std::string_view drag_rectangle = "Drag a rectangle around one of your ships";

// Study and learning.
inline constexpr std::string_view no_study_building = "No building may study it";
inline constexpr std::string_view no_temple = "No temple";
inline constexpr std::string_view not_enough_amber = "Not enough amber";
inline constexpr std::string_view no_such_player = "No such player";
inline constexpr std::string_view nothing_to_learn = "Nothing to learn";

// Halt and the loading orders.
inline constexpr std::string_view no_such_object = "No such object";
inline constexpr std::string_view cannot_reload = "This ship cannot reload";
inline constexpr std::string_view choose_port_dock_ship = "Choose your port, dock or ship";
inline constexpr std::string_view choose_load_target =
    "Choose your port, shipyard, dock, fort or another ship of yours";
inline constexpr std::string_view port_without_settlement = "The port belongs to no settlement";
inline constexpr std::string_view still_being_built = "It is still being built";
inline constexpr std::string_view choose_its_forts = "Choose one of its forts";
inline constexpr std::string_view settlement_busy = "The settlement is busy";
inline constexpr std::string_view choose_settlement_forts = "Choose one of this settlement's forts";
inline constexpr std::string_view not_reloading = "Not reloading";

// Cargo transfers.
inline constexpr std::string_view not_reloading_together = "They are not reloading together";
inline constexpr std::string_view not_there = "It is not there";
inline constexpr std::string_view argo_locked = "The Argo's places are locked";
inline constexpr std::string_view fort_repaired = "The fort is being repaired";
inline constexpr std::string_view no_treasure_room = "There is no room for the treasure";
inline constexpr std::string_view no_heroes_in_forts = "Heroes do not stay in forts";
inline constexpr std::string_view fort_units_only = "A fort takes only units and treasures";
inline constexpr std::string_view no_fort_room = "There is no room in the fort";
inline constexpr std::string_view treasures_only = "It takes only treasures";
inline constexpr std::string_view repairing_stock = "The settlement is repairing its stock";
inline constexpr std::string_view goods_by_unload = "Goods are unloaded with Unload";
inline constexpr std::string_view takes_nothing = "This ship cannot take anything aboard";
inline constexpr std::string_view carries_no_weapons = "This ship carries no weapons";
inline constexpr std::string_view no_room_aboard = "No room aboard";
inline constexpr std::string_view no_hero_room = "There is no room for the hero";
inline constexpr std::string_view no_goods = "No goods there";
inline constexpr std::string_view merchants_only = "Only merchant ships carry goods";
inline constexpr std::string_view other_goods = "The ship carries other goods";
inline constexpr std::string_view cannot_take_armour = "This ship cannot take that armour";
inline constexpr std::string_view cannot_take_ram = "This ship cannot take that ram";
inline constexpr std::string_view has_it = "The ship has it already";
inline constexpr std::string_view other_cannot_take = "The other ship cannot take this one's";

// Repair and mending.
inline constexpr std::string_view choose_dock = "Choose one of your docks";
inline constexpr std::string_view needs_no_repair = "The ship needs no repair";
inline constexpr std::string_view cannot_reach_dock = "The ship cannot reach that dock";
inline constexpr std::string_view no_such_building = "No such building";
inline constexpr std::string_view choose_building = "Choose one of your buildings";
inline constexpr std::string_view settlements_repair = "Only your settlements and towns repair";
inline constexpr std::string_view not_settlement_building =
    "Not one of this settlement's buildings";
inline constexpr std::string_view nothing_to_repair = "Nothing to repair";
inline constexpr std::string_view it_needs_no_repair = "It needs no repair";

// Attacks, behaviour, forts and boarding.
inline constexpr std::string_view no_such_target = "No such target";
inline constexpr std::string_view no_weapons = "This ship has no weapons";
inline constexpr std::string_view choose_enemy = "Choose an enemy ship or building";
inline constexpr std::string_view out_of_fort_reach = "Out of the fort's reach";
inline constexpr std::string_view must_be_on_guard = "The ship must be on guard";
inline constexpr std::string_view not_a_behaviour = "Not a behaviour";
inline constexpr std::string_view not_a_fort = "Not a fort";
inline constexpr std::string_view no_such_fort = "No such fort";
inline constexpr std::string_view choose_enemy_ship = "Choose an enemy ship";
inline constexpr std::string_view no_crew_to_board = "There is no crew to board with";

// Spells.
inline constexpr std::string_view choose_open_water = "Choose open water";
inline constexpr std::string_view yours_is_there = "Something of yours is there";
inline constexpr std::string_view something_there = "Something is there already";
inline constexpr std::string_view too_far_12 = "Too far from {} (reach: 12 cells)";
inline constexpr std::string_view too_far_15 = "Too far from {} (reach: 15 cells)";
inline constexpr std::string_view choose_own_object = "Choose one of your ships or buildings";
inline constexpr std::string_view too_far_from_temple =
    "Too far from your temple (reach: {} cells)";
inline constexpr std::string_view temple_does_not_know = "The temple does not know that spell";
inline constexpr std::string_view not_enough_amber_or_fish = "Not enough amber or fish";
inline constexpr std::string_view need_temple = "You need a temple for that";
inline constexpr std::string_view temple_studying = "The temple is already studying";
inline constexpr std::string_view all_spells_known = "All the temple's spells are known";
inline constexpr std::string_view nothing_there = "Nothing there";
inline constexpr std::string_view not_cast_on_ship = "That spell is not cast on a ship";
inline constexpr std::string_view not_cast_on_area = "That spell is not cast on an area";
inline constexpr std::string_view not_sea_spell = "Not a spell for the sea";
inline constexpr std::string_view spell_failed = "The spell failed";
inline constexpr std::string_view spell_failed_because = "The spell failed: {}";

// The answer of a handler whose subsystem is still to come.
inline constexpr std::string_view not_available = "That order is not available yet";

} // namespace texts
} // namespace saltmarch
