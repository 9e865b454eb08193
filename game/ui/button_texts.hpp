#pragma once
// What the command panel shows for a button id: the face pictures, the
// caption under the face, the tooltip of the status line and the short name
// the status line gives after an order.

#include "formats/exe_strings.hpp"
#include "game/ui/command_codes.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace saltmarch {

// The command panel's buttons by id, as the rows of the button table
// stand (the first row is id 1). An order or a saved game that carries
// an id carries its number.
enum class PanelCode : std::uint8_t {
    Stop = 1,
    BreakOff,
    Fire,
    Move,
    Load,
    RepairShip,
    BuildShips,
    Treasure,
    Board,
    Ram = 10,
    Unload,
    GatheringZones,
    Fish,
    Amber,
    Leviathan,
    BuildStructures,
    MendBuilding,
    Sell,
    Command19,
    FortRepair = 20,
    RepairArming,
    BuildSettlement,
    BuildSmallFortress,
    BuildMediumFortress,
    BuildBigFortress,
    BuildPort,
    BuildShipyard,
    BuildWorkshop,
    BuildSmithy,
    BuildSageSchool = 30,
    BuildSeaTemple,
    BuildWarTemple,
    ShipBoat,
    ShipTrader,
    ShipMediumWarship,
    ShipStrongWarship,
    ShipBoarder,
    ShipRammer,
    ShipBomber,
    ShipKing = 40,
    ShipSpecial1,
    ShipSpecial2,
    ShipSpecial3,
    ShipSpecial4,
    TrainOnion,
    TrainDart,
    TrainSword,
    TrainTransport,
    TrainGastraphetes,
    TrainSmallCatapult = 50,
    TrainBallista,
    TrainBigCatapult,
    TrainOnager,
    RefitArmourMedium,
    RefitArmourStrong,
    RefitRamMedium,
    RefitRamStrong,
    UpgradeToTown,
    UpgradeToDock,
    StudyArming = 60,
    WeaponResearch,
    RateMarines,
    StrengthMarines,
    RangeMarines,
    RateMedium,
    StrengthMedium,
    RangeMedium,
    RateStrong,
    StrengthStrong,
    RangeStrong = 70,
    StudyArmour,
    StudyRams,
    ArmourRegular,
    ArmourSilver,
    ArmourGolden,
    RamRegular,
    RamSilver,
    RamGolden,
    StudyRigging,
    GreekFireShips = 80,
    QuickLimeShips,
    FireRammers,
    ShipsOfTheDead,
    LearnSpell,
    ViewMap,
    CallWind,
    WindBack,
    WindEast,
    WindNorthEast,
    WindNorth = 90,
    WindNorthWest,
    WindWest,
    WindSouthWest,
    WindSouth,
    WindSouthEast,
    Waterspout,
    Whirlpool,
    Reef,
    SeaMonster,
    Command100 = 100,
    WeaponShield,
    Phantom,
    Flame,
    MagicShield,
    Lightning,
    Fireball,
    HeadOfGorgon,
    Behaviour,
    Convoy,
    Patrol = 110,
    ShipGuard,
    FortGuard,
    Raid,
    ShipFireOnAggressor,
    FortFireOnAggressor,
    GuardZone,
    AttackZone,
    Scout,
    Command119,
    BoardAttack = 120,
    RamAttack,
    AmberZone,
    FishZone,
    LeviathanZone,
    BuildArgo,
    SellFish,
    Command127,
    SellTown,
};

// The base name of the button's face series for the human side's nation
// (1 when there is none); none for the ids without a face.
std::optional<std::string> button_image_name(std::uint8_t id, std::uint8_t nation);

// The text number of the caption drawn under the face.
std::uint32_t button_text_id(std::uint8_t id);

std::string button_name(std::uint8_t id);

// `shortcut` is the slot's key text, appended as it is.
std::string button_tooltip(std::uint8_t id, bool cancel, std::uint32_t amber, std::uint32_t fish,
                           std::string_view shortcut, const ExeStrings& texts);

// The research names of the study buttons; `fallback` stands when the button
// is no research.
std::string research_label_improve_the(const std::optional<ResearchButton>& research,
                                       std::string_view fallback);
std::string research_label_study(const std::optional<ResearchButton>& research,
                                 std::string_view fallback);
std::string research_label_improve(const std::optional<ResearchButton>& research,
                                   std::string_view fallback);

} // namespace saltmarch
