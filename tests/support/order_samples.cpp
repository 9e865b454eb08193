#include "tests/support/order_samples.hpp"

#include <array>
#include <cstdint>

namespace saltmarch::test {

std::vector<Order> sample_orders() {
    return {
        Order{Order::Move{1001, 2.3f, 3.3f}},
        Order{Order::MoveKeep{1004, 5.3f, 6.3f}},
        Order{Order::Waypoint{1007, 8.3f, 9.3f}},
        Order{Order::Stop{1010}},
        Order{Order::KeepGroup{{11, 12, 13}}},
        Order{Order::NewGroup{{12, 13, 14}}},
        Order{Order::JoinGroup{1013, 1014}},
        Order{Order::LeaveGroup{1015}},
        Order{Order::DefaultArming{true}},
        Order{Order::Attack{1017, 1018}},
        Order{Order::Close{1019, 1020, true}},
        Order{Order::Behaviour{1022, 223}},
        Order{Order::BehaviourCommand{1024, 225, 1026, 1027, 1028}},
        Order{Order::Scout{1029, 30.3f, 31.3f}},
        Order{Order::Patrol{{32, 33, 34}, -33, -34}},
        Order{Order::Zone{1035, {36.5f, -36.75f}, {37.5f, -37.75f}, true}},
        Order{Order::GatherZone{1039, {40.5f, -40.75f}, {41.5f, -41.75f}, Resource::Fish}},
        Order{Order::Convoy{1043, {44.5f, -44.75f}, {45.5f, -45.75f}}},
        Order{Order::Unload{1046, 1047, 248}},
        Order{Order::Gather{1049, 1050, 1051}},
        Order{Order::ZoneWaypoint{{52, 53, 54}, -53, -54}},
        Order{Order::ShiftMove{{55, 56, 57}, -56, -57}},
        Order{Order::FleetMove{{58, 59, 60}, -59, -60}},
        Order{Order::AttackZone{{61, 62, 63}, {62.5f, -62.75f}, {63.5f, -63.75f}}},
        Order{Order::GuardZone{{64, 65, 66}, {65.5f, -65.75f}, {66.5f, -66.75f}}},
        Order{Order::FleetAttack{{67, 68, 69}, 1068, 219, 220}},
        Order{Order::FleetFound{{71, 72, 73}, -72, -73, 224, 225}},
        Order{Order::GatherAt{{76, 77, 78}, 1077, 228}},
        Order{Order::GatherArea{{79, 80, 81}, {80.5f, -80.75f}, {81.5f, -81.75f}, Resource::Fish}},
        Order{Order::Follow{1083, 1084, 235}},
        Order{Order::ClearBlow{1086}},
        Order{Order::Remember{1087, {88, -88}}},
        Order{Order::Take{1089, 1090}},
        Order{Order::Found{1091, -92, -93, 1094}},
        Order{Order::Repair{1095, 1096}},
        Order{Order::Sell{1097, 1098}},
        Order{Order::Mend{1099, 1100}},
        Order{Order::LoadCrew{1101}},
        Order{Order::LoadItem{1102, 1103, 204}},
        Order{Order::LoadObject{1105, 1106}},
        Order{Order::Transfer{1107, 1108, Cargo{Cargo::Treasure{1, 5}}}},
        Order{Order::Discard{1110, Cargo{Cargo::Treasure{1, 5}}}},
        Order{Order::EndLoad{1112}},
        Order{Order::SellItem{1113, 214}},
        Order{Order::SellFitting{1115, true, 217}},
        Order{Order::SellObject{1118, 1119}},
        Order{Order::SellTown{1120}},
        Order{Order::RepairStock{1121}},
        Order{Order::SelfMend{1122}},
        Order{Order::StructureShip{1123, 224}},
        Order{Order::Halt{1125}},
        Order{Order::FortBehaviour{1126, 227}},
        Order{Order::FortRepair{1128}},
        Order{Order::FortCast{1129, SpellKind::Whirlpool, -131, -132, 5133}},
        Order{Order::ShipCast{1134, 1135, -136, -137, 5138}},
        Order{Order::BuildShip{1139, 240}},
        Order{Order::YardShip{1141, 242, true, true}},
        Order{Order::TownMend{1145, 1146}},
        Order{Order::TownSpell{
            1147, 1148, {149, -149}, CellRect::from_size(150, -150, 151, 152), 5151, 1152}},
        Order{Order::TownStudy{1153, {4, 2}, UpgradeKind{UpgradeKind::Special{3}}}},
        Order{Order::TownLearn{1156, {2, 1}, TempleKind::War}},
        Order{Order::TownBerths{1159, {0, 0}}},
        Order{Order::BuildArgo{1161}},
        Order{Order::CancelShip{1162, 213}},
        Order{Order::Train{1164, 215}},
        Order{Order::CancelTrain{1166, 217}},
        Order{Order::CancelRefit{1168, UpgradeKind{UpgradeKind::RamKind{1}}, 220}},
        Order{Order::Refit{1171, UpgradeKind{UpgradeKind::Arms{2}}, 223}},
        Order{Order::Research{1174, UpgradeKind{UpgradeKind::Special{3}}}},
        Order{Order::Upgrade{1176}},
        Order{Order::PlaceBuilding{1177, 1178, -179, -180, 5181}},
        Order{Order::LearnSpell{TempleKind::War, 5183}},
        Order{Order::CastFlame{5184}},
        Order{Order::CastWind{1185}},
        Order{Order::CastOn{SpellKind::Whirlpool, 1187}},
        Order{Order::CastArea{SpellKind::Fireball, -189, -190}},
        Order{Order::CastHazard{SpellKind::ViewMap, -192, -193}},
    };
}

std::vector<GatherPhase> sample_gather_phases() {
    return {
        GatherPhase{GatherPhase::ToDeposit{}},
        GatherPhase{GatherPhase::Collecting{}},
        GatherPhase{GatherPhase::ToPort{4000000000u}},
        GatherPhase{GatherPhase::Unloading{17}},
    };
}

std::vector<Task> sample_tasks() {
    Sale sale{
        SaleState::TakingApart, {10.3f, -20.7f}, {1e-3f, 65536.5f}, -4, 77, 250, -128, 2147483647};
    return {
        Task{Task::Gather{417, GatherPhase{GatherPhase::ToPort{9}}}},
        Task{Task::Attack{12, 900}},
        Task{Task::Found{31, -17, 52, {30, -18}, {31, -16}}},
        Task{Task::Ram{4294967295u}},
        Task{Task::Board{8, 12.625f, true}},
        Task{Task::Repair{44, true}},
        Task{Task::Sell{sale}},
        Task{Task::Fetch{6, 8}},
        Task{Task::Scout{{1650.3f, 812.1f}}},
        Task{Task::Patrol{{-1.5f, 2.5f}, {3.3f, 4.4f}}},
        Task{Task::Zone{{0.1f, 64.2f, 128.3f, 192.4f}, true}},
        Task{Task::Convoy{9, 5}},
        Task{Task::Take{700,
                        Cell{3, -4},
                        std::array<Cell, 2>{Cell{1, 2}, Cell{-3, 4}},
                        {5, 6},
                        // A step no name is given to reads and writes as it is.
                        static_cast<TakeStep>(3),
                        std::uint8_t{2}}},
        Task{Task::LoadAt{13}},
        Task{Task::LoadRuins{14}},
    };
}

std::vector<Cargo> sample_cargo() {
    return {
        Cargo{Cargo::Unit{3, 12}},    Cargo{Cargo::Armour{2}}, Cargo{Cargo::Ram{255}},
        Cargo{Cargo::Treasure{1, 5}}, Cargo{Cargo::Hero{4}},   Cargo{Cargo::Goods{}},
    };
}

std::vector<UpgradeKind> sample_upgrade_kinds() {
    return {
        UpgradeKind{UpgradeKind::Weapons{}},     UpgradeKind{UpgradeKind::Ram{}},
        UpgradeKind{UpgradeKind::Armour{}},      UpgradeKind{UpgradeKind::Speed{}},
        UpgradeKind{UpgradeKind::Arms{2}},       UpgradeKind{UpgradeKind::Rate{1}},
        UpgradeKind{UpgradeKind::Reach{0}},      UpgradeKind{UpgradeKind::Special{3}},
        UpgradeKind{UpgradeKind::ArmourKind{2}}, UpgradeKind{UpgradeKind::RamKind{255}},
    };
}

std::vector<Struck> sample_strucks() {
    return {
        Struck{Struck::Blow{-2147483647 - 1, Side{1, 2}}},
        Struck{Struck::Blow{45, std::nullopt}},
        Struck{Struck::Death{}},
    };
}

std::vector<computer::Job> sample_computer_jobs() {
    OrderStep part{PartOp{PartOp::Ship{7}},
                   true,
                   true,
                   PartAfter{PartAfter::Part{3}},
                   JobState::UnderWay,
                   9,
                   18446744073709551615u,
                   24,
                   true,
                   55,
                   56};
    CastAsk ask{9, 100, {4, -5}, std::array<std::int32_t, 2>{3, 2}, 321, 12};
    return {
        computer::Job{computer::Job::Ask{{3, -1, 2, 7}, 16, JobState::Running, 40, 41}},
        computer::Job{computer::Job::Part{8, 2, 1, 5, part}},
        computer::Job{computer::Job::Cast{ask, 4, JobState::Done, 10, true}},
    };
}

std::vector<brain::Job> sample_brain_jobs() {
    return {
        brain::Job{brain::Job::FullTown{18446744073709551615u, true}},
        brain::Job{brain::Job::Repair{1, 300}},
        brain::Job{brain::Job::Mended{900, 2, true}},
    };
}

std::vector<PartOp> sample_part_ops() {
    return {
        PartOp{PartOp::Build{55}},  PartOp{PartOp::Ship{11}}, PartOp{PartOp::Upgrade{51}},
        PartOp{PartOp::Study{200}}, PartOp{PartOp::Repair{}}, PartOp{PartOp::Other{}},
    };
}

std::vector<PartAfter> sample_part_afters() {
    return {
        PartAfter{PartAfter::Nothing{}},
        PartAfter{PartAfter::Part{4294967296u}},
        PartAfter{PartAfter::All{}},
        PartAfter{PartAfter::Again{}},
    };
}

std::vector<FleetOrder> sample_fleet_orders() {
    return {
        FleetOrder{FleetOrder::None{}},
        FleetOrder{FleetOrder::Gather{{CellRect::from_size(10, -20, 30, 40)}, Resource::Fish}},
        FleetOrder{FleetOrder::Guard{{CellRect::from_size(1, 2, 3, 4)}}},
        FleetOrder{FleetOrder::Attack{{CellRect::from_size(-5, 6, 7, 8)}}},
        FleetOrder{FleetOrder::Move{{12, -3}}},
        FleetOrder{FleetOrder::Found{7, {-3, 12}, 2}},
        FleetOrder{FleetOrder::Dock{}},
        FleetOrder{FleetOrder::Treasure{{CellRect::from_size(9, 10, 11, 12)}}},
        FleetOrder{FleetOrder::Sell{}},
    };
}

std::vector<ZoneGroup> sample_zone_groups() {
    return {
        ZoneGroup{ZoneGroup::Human{12}},
        ZoneGroup{ZoneGroup::Brain{3}},
        ZoneGroup{ZoneGroup::Computer{5, 4294967296u}},
    };
}

std::vector<HeroPlace> sample_hero_places() {
    return {
        HeroPlace{HeroPlace::Cell{{12, -1}}},
        HeroPlace{HeroPlace::Argo{}},
    };
}

} // namespace saltmarch::test
