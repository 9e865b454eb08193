#pragma once
// The variant names of the saved enumerations, in index order: the order the
// variants are declared in, the order of the "expected" list of an unknown
// name, and the tables the declarations of json_record.hpp take their names
// from. Names are looked up only in the table of the enumeration being read:
// `Pull` is 0 in GrappleStage and 1 in LoadRunStage.

#include <array>
#include <string_view>

namespace saltmarch::saved_enum_names {

using Name = std::string_view;

inline constexpr std::array<Name, 12> spell_kind{
    "Wind",      "Reef",     "Whirlpool", "Waterspout", "Monster",        "ViewMap",
    "Lightning", "Fireball", "Flame",     "Phantom",    "ProtectWeapons", "ProtectMagic"};
inline constexpr std::array<Name, 2> temple_kind{"Sea", "War"};
inline constexpr std::array<Name, 2> outcome{"Victory", "Defeat"};
inline constexpr std::array<Name, 10> upgrade_kind{"Weapons",    "Ram",    "Armour", "Speed",
                                                   "Arms",       "Rate",   "Reach",  "Special",
                                                   "ArmourKind", "RamKind"};
inline constexpr std::array<Name, 3> resource{"Amber", "Fish", "Leviathan"};
inline constexpr std::array<Name, 15> task{"Gather", "Attack", "Found", "Ram",    "Board",
                                           "Repair", "Sell",   "Fetch", "Scout",  "Patrol",
                                           "Zone",   "Convoy", "Take",  "LoadAt", "LoadRuins"};
inline constexpr std::array<Name, 4> gather_phase{"ToDeposit", "Collecting", "ToPort", "Unloading"};
inline constexpr std::array<Name, 7> grapple_stage{"Pull",  "Furl",    "Lie",  "Plank",
                                                   "Fight", "Retract", "Leave"};
inline constexpr std::array<Name, 7> load_run_stage{"Hook",   "Pull",    "Furl", "Plank",
                                                    "Linked", "PlankUp", "Back"};
inline constexpr std::array<Name, 3> hook_flight{"Free", "Flying", "Taken"};
inline constexpr std::array<Name, 3> ram_stage{"Charge", "Impact", "Back"};
inline constexpr std::array<Name, 6> cargo{"Unit", "Armour", "Ram", "Treasure", "Hero", "Goods"};
inline constexpr std::array<Name, 3> brain_job{"FullTown", "Repair", "Mended"};
inline constexpr std::array<Name, 3> tick_order{"Ran", "Stopped", "Dropped"};
inline constexpr std::array<Name, 77> order{"Move",
                                            "MoveKeep",
                                            "Waypoint",
                                            "Stop",
                                            "KeepGroup",
                                            "NewGroup",
                                            "JoinGroup",
                                            "LeaveGroup",
                                            "DefaultArming",
                                            "Attack",
                                            "Close",
                                            "Behaviour",
                                            "BehaviourCommand",
                                            "Scout",
                                            "Patrol",
                                            "Zone",
                                            "GatherZone",
                                            "Convoy",
                                            "Unload",
                                            "Gather",
                                            "ZoneWaypoint",
                                            "ShiftMove",
                                            "FleetMove",
                                            "AttackZone",
                                            "GuardZone",
                                            "FleetAttack",
                                            "FleetFound",
                                            "GatherAt",
                                            "GatherArea",
                                            "Follow",
                                            "ClearBlow",
                                            "Remember",
                                            "Take",
                                            "Found",
                                            "Repair",
                                            "Sell",
                                            "Mend",
                                            "LoadCrew",
                                            "LoadItem",
                                            "LoadObject",
                                            "Transfer",
                                            "Discard",
                                            "EndLoad",
                                            "SellItem",
                                            "SellFitting",
                                            "SellObject",
                                            "SellTown",
                                            "RepairStock",
                                            "SelfMend",
                                            "StructureShip",
                                            "Halt",
                                            "FortBehaviour",
                                            "FortRepair",
                                            "FortCast",
                                            "ShipCast",
                                            "BuildShip",
                                            "YardShip",
                                            "TownMend",
                                            "TownSpell",
                                            "TownStudy",
                                            "TownLearn",
                                            "TownBerths",
                                            "BuildArgo",
                                            "CancelShip",
                                            "Train",
                                            "CancelTrain",
                                            "CancelRefit",
                                            "Refit",
                                            "Research",
                                            "Upgrade",
                                            "PlaceBuilding",
                                            "LearnSpell",
                                            "CastFlame",
                                            "CastWind",
                                            "CastOn",
                                            "CastArea",
                                            "CastHazard"};
inline constexpr std::array<Name, 2> hero_place{"Cell", "Argo"};
inline constexpr std::array<Name, 3> zone_group{"Human", "Brain", "Computer"};
inline constexpr std::array<Name, 1> plank_activity{"Amber"};
inline constexpr std::array<Name, 2> struck{"Blow", "Death"};
inline constexpr std::array<Name, 3> job{"Ask", "Part", "Cast"};
inline constexpr std::array<Name, 6> part_op{"Build", "Ship",   "Upgrade",
                                             "Study", "Repair", "Other"};
inline constexpr std::array<Name, 4> part_after{"Nothing", "Part", "All", "Again"};
inline constexpr std::array<Name, 9> fleet_order{"None",  "Gather", "Guard",    "Attack", "Move",
                                                 "Found", "Dock",   "Treasure", "Sell"};

} // namespace saltmarch::saved_enum_names
