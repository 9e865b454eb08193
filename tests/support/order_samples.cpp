/*
 * Builds fixed lists of order, task, job and related variant values for tests to feed through code
 * that must keep every field. Each call makes a new list from constants and touches no shared
 * state, so callers may change their copy and call in any order. Some values nest others: a task
 * carries a gather phase or a sale, and a computer job carries an order step with its own PartOp
 * and PartAfter. The initialisers are positional, so a field inserted in the middle of one of
 * these types needs its value inserted at the same place here.
 */
#include "tests/support/order_samples.hpp"

#include <array>
#include <cstdint>

namespace saltmarch::test {

// Ids, coordinates and codes mostly follow one running number, so a value found in the wrong field
// can be traced to its source. Move uses 1, 2 and 3 as id 1001, x 2.3 and y 3.3; MoveKeep goes on
// with 4, 5 and 6. Many small codes are 200 plus that number modulo 50, which keeps them within a
// byte: BuildShip has 139 and 140, giving id 1139 and code 240.
std::vector<Order> sample_orders() {
    // Fractions of .3 have no exact binary form, so text output must carry enough digits to
    // restore the same float; .5 and .75 are exact. The group lists overlap from one order to the
    // next, such as 11, 12, 13 and then 12, 13, 14, but no two are equal.
    return {
        Order{Order::Move{ObjectId{1001}, 2.3f, 3.3f}},
        Order{Order::MoveKeep{ObjectId{1004}, 5.3f, 6.3f}},
        Order{Order::Waypoint{ObjectId{1007}, 8.3f, 9.3f}},
        Order{Order::Stop{ObjectId{1010}}},
        Order{Order::KeepGroup{{ObjectId{11}, ObjectId{12}, ObjectId{13}}}},
        Order{Order::NewGroup{{ObjectId{12}, ObjectId{13}, ObjectId{14}}}},
        Order{Order::JoinGroup{ObjectId{1013}, ObjectId{1014}}},
        Order{Order::LeaveGroup{ObjectId{1015}}},
        Order{Order::DefaultArming{true}},
        Order{Order::Attack{ObjectId{1017}, ObjectId{1018}}},
        Order{Order::Close{ObjectId{1019}, ObjectId{1020}, true}},
        Order{Order::Behaviour{ObjectId{1022}, 223}},
        Order{Order::BehaviourCommand{ObjectId{1024}, 225, 1026, 1027, 1028}},
        Order{Order::Scout{ObjectId{1029}, 30.3f, 31.3f}},
        Order{Order::Patrol{{ObjectId{32}, ObjectId{33}, ObjectId{34}}, -33, -34}},
        Order{Order::Zone{ObjectId{1035}, {36.5f, -36.75f}, {37.5f, -37.75f}, true}},
        Order{
            Order::GatherZone{ObjectId{1039}, {40.5f, -40.75f}, {41.5f, -41.75f}, Resource::Fish}},
        Order{Order::Convoy{ObjectId{1043}, {44.5f, -44.75f}, {45.5f, -45.75f}}},
        Order{Order::Unload{ObjectId{1046}, ObjectId{1047}, 248}},
        Order{Order::Gather{ObjectId{1049}, ObjectId{1050}, ObjectId{1051}}},
        Order{Order::ZoneWaypoint{{ObjectId{52}, ObjectId{53}, ObjectId{54}}, -53, -54}},
        Order{Order::ShiftMove{{ObjectId{55}, ObjectId{56}, ObjectId{57}}, -56, -57}},
        Order{Order::FleetMove{{ObjectId{58}, ObjectId{59}, ObjectId{60}}, -59, -60}},
        Order{Order::AttackZone{
            {ObjectId{61}, ObjectId{62}, ObjectId{63}}, {62.5f, -62.75f}, {63.5f, -63.75f}}},
        Order{Order::GuardZone{
            {ObjectId{64}, ObjectId{65}, ObjectId{66}}, {65.5f, -65.75f}, {66.5f, -66.75f}}},
        Order{Order::FleetAttack{
            {ObjectId{67}, ObjectId{68}, ObjectId{69}}, ObjectId{1068}, 219, 220}},
        Order{Order::FleetFound{{ObjectId{71}, ObjectId{72}, ObjectId{73}}, -72, -73, 224, 225}},
        Order{Order::GatherAt{{ObjectId{76}, ObjectId{77}, ObjectId{78}}, ObjectId{1077}, 228}},
        Order{Order::GatherArea{{ObjectId{79}, ObjectId{80}, ObjectId{81}},
                                {80.5f, -80.75f},
                                {81.5f, -81.75f},
                                Resource::Fish}},
        Order{Order::Follow{ObjectId{1083}, ObjectId{1084}, 235}},
        Order{Order::ClearBlow{ObjectId{1086}}},
        Order{Order::Remember{ObjectId{1087}, {88, -88}}},
        Order{Order::Take{ObjectId{1089}, ObjectId{1090}}},
        Order{Order::Found{ObjectId{1091}, -92, -93, 1094}},
        Order{Order::Repair{ObjectId{1095}, ObjectId{1096}}},
        Order{Order::Sell{ObjectId{1097}, ObjectId{1098}}},
        Order{Order::Mend{ObjectId{1099}, ObjectId{1100}}},
        Order{Order::LoadCrew{ObjectId{1101}}},
        Order{Order::LoadItem{ObjectId{1102}, ObjectId{1103}, 204}},
        Order{Order::LoadObject{ObjectId{1105}, ObjectId{1106}}},
        Order{Order::Transfer{ObjectId{1107}, ObjectId{1108}, Cargo{Cargo::Treasure{1, 5}}}},
        Order{Order::Discard{ObjectId{1110}, Cargo{Cargo::Treasure{1, 5}}}},
        Order{Order::EndLoad{ObjectId{1112}}},
        Order{Order::SellItem{ObjectId{1113}, 214}},
        Order{Order::SellFitting{ObjectId{1115}, true, 217}},
        Order{Order::SellObject{ObjectId{1118}, ObjectId{1119}}},
        Order{Order::SellTown{ObjectId{1120}}},
        Order{Order::RepairStock{ObjectId{1121}}},
        Order{Order::SelfMend{ObjectId{1122}}},
        Order{Order::StructureShip{ObjectId{1123}, 224}},
        Order{Order::Halt{ObjectId{1125}}},
        Order{Order::FortBehaviour{ObjectId{1126}, 227}},
        Order{Order::FortRepair{ObjectId{1128}}},
        Order{Order::FortCast{ObjectId{1129}, SpellKind::Whirlpool, -131, -132, ObjectId{5133}}},
        Order{Order::ShipCast{ObjectId{1134}, 1135, -136, -137, ObjectId{5138}}},
        Order{Order::BuildShip{ObjectId{1139}, 240}},
        Order{Order::YardShip{ObjectId{1141}, 242, true, true}},
        Order{Order::TownMend{ObjectId{1145}, ObjectId{1146}}},
        Order{Order::TownSpell{ObjectId{1147},
                               1148,
                               {149, -149},
                               CellRect::from_size(150, -150, 151, 152),
                               ObjectId{5151},
                               1152}},
        Order{Order::TownStudy{ObjectId{1153}, {4, 2}, UpgradeKind{UpgradeKind::Special{3}}}},
        Order{Order::TownLearn{ObjectId{1156}, {2, 1}, TempleKind::War}},
        Order{Order::TownBerths{ObjectId{1159}, {0, 0}}},
        Order{Order::BuildArgo{ObjectId{1161}}},
        Order{Order::CancelShip{ObjectId{1162}, 213}},
        Order{Order::Train{ObjectId{1164}, 215}},
        Order{Order::CancelTrain{ObjectId{1166}, 217}},
        Order{Order::CancelRefit{ObjectId{1168}, UpgradeKind{UpgradeKind::RamKind{1}}, 220}},
        Order{Order::Refit{ObjectId{1171}, UpgradeKind{UpgradeKind::Arms{2}}, 223}},
        Order{Order::Research{ObjectId{1174}, UpgradeKind{UpgradeKind::Special{3}}}},
        Order{Order::Upgrade{ObjectId{1176}}},
        Order{Order::PlaceBuilding{ObjectId{1177}, 1178, -179, -180, 5181}},
        Order{Order::LearnSpell{TempleKind::War, ObjectId{5183}}},
        Order{Order::CastFlame{ObjectId{5184}}},
        Order{Order::CastWind{1185}},
        Order{Order::CastOn{SpellKind::Whirlpool, ObjectId{1187}}},
        Order{Order::CastArea{SpellKind::Fireball, -189, -190}},
        Order{Order::CastHazard{SpellKind::ViewMap, -192, -193}},
    };
}

std::vector<GatherPhase> sample_gather_phases() {
    // 4000000000 is above 2147483647, so an id that passes through a signed 32-bit integer comes
    // back as -294967296.
    return {
        GatherPhase{GatherPhase::ToDeposit{}},
        GatherPhase{GatherPhase::Collecting{}},
        GatherPhase{GatherPhase::ToPort{ObjectId{4000000000u}}},
        GatherPhase{GatherPhase::Unloading{ObjectId{17}}},
    };
}

std::vector<Task> sample_tasks() {
    // Puts numbers at the edges of their ranges: -128 is the lowest signed byte, 250 fits only an
    // unsigned one, and 2147483647 is the highest signed 32-bit value. The floats run from a
    // thousandth to 65536.5, so a fixed small number of decimals or digits is put to the test.
    Sale sale{
        SaleState::TakingApart, {10.3f, -20.7f}, {1e-3f, 65536.5f}, -4, 77, 250, -128, 2147483647};
    // Ram's id has all 32 bits set and would turn into -1 if read as signed. The Gather task holds
    // a phase with an id of its own, so both levels have to survive. Zone's four floats all
    // differ, which makes swapped edges visible.
    return {
        Task{Task::Gather{ObjectId{417}, GatherPhase{GatherPhase::ToPort{ObjectId{9}}}}},
        Task{Task::Attack{ObjectId{12}, ObjectId{900}}},
        Task{Task::Found{31, -17, 52, {30, -18}, {31, -16}}},
        Task{Task::Ram{ObjectId{4294967295u}}},
        Task{Task::Board{ObjectId{8}, 12.625f, true}},
        Task{Task::Repair{ObjectId{44}, true}},
        Task{Task::Sell{sale}},
        Task{Task::Fetch{ObjectId{6}, 8}},
        Task{Task::Scout{{1650.3f, 812.1f}}},
        Task{Task::Patrol{{-1.5f, 2.5f}, {3.3f, 4.4f}}},
        Task{Task::Zone{{0.1f, 64.2f, 128.3f, 192.4f}, true}},
        Task{Task::Convoy{ObjectId{9}, 5}},
        Task{Task::Take{ObjectId{700},
                        Cell{3, -4},
                        std::array<Cell, 2>{Cell{1, 2}, Cell{-3, 4}},
                        {5, 6},
                        // A step no name is given to reads and writes as it is.
                        static_cast<TakeStep>(3),
                        std::uint8_t{2}}},
        Task{Task::LoadAt{ObjectId{13}}},
        Task{Task::LoadRuins{ObjectId{14}}},
    };
}

std::vector<Cargo> sample_cargo() {
    // Goods has no payload, so its tag alone must bring it back; Ram carries 255, the highest
    // value of a byte.
    return {
        Cargo{Cargo::Unit{3, 12}},    Cargo{Cargo::Armour{2}}, Cargo{Cargo::Ram{255}},
        Cargo{Cargo::Treasure{1, 5}}, Cargo{Cargo::Hero{4}},   Cargo{Cargo::Goods{}},
    };
}

std::vector<UpgradeKind> sample_upgrade_kinds() {
    // Arms and ArmourKind both hold 2, so only the tag tells them apart. Reach holds 0, which must
    // not be taken for a missing value, and RamKind holds 255, the top of a byte.
    return {
        UpgradeKind{UpgradeKind::Weapons{}},     UpgradeKind{UpgradeKind::Ram{}},
        UpgradeKind{UpgradeKind::Armour{}},      UpgradeKind{UpgradeKind::Speed{}},
        UpgradeKind{UpgradeKind::Arms{2}},       UpgradeKind{UpgradeKind::Rate{1}},
        UpgradeKind{UpgradeKind::Reach{0}},      UpgradeKind{UpgradeKind::Special{3}},
        UpgradeKind{UpgradeKind::ArmourKind{2}}, UpgradeKind{UpgradeKind::RamKind{255}},
    };
}

std::vector<Struck> sample_strucks() {
    // The lowest 32-bit integer is written as a subtraction because the literal 2147483648 doesn't
    // fit a 32-bit int. Blow appears both with a side and without one, so the empty case is
    // covered too.
    return {
        Struck{Struck::Blow{-2147483647 - 1, Side{1, 2}}},
        Struck{Struck::Blow{45, std::nullopt}},
        Struck{Struck::Death{}},
    };
}

std::vector<computer::Job> sample_computer_jobs() {
    // 18446744073709551615 is the highest unsigned 64-bit value. A reader that goes through a
    // double would round it, since doubles hold every whole number only up to 2^53.
    OrderStep part{PartOp{PartOp::Ship{7}},
                   true,
                   true,
                   PartAfter{PartAfter::Part{3}},
                   JobState::UnderWay,
                   9,
                   18446744073709551615u,
                   24,
                   true,
                   ObjectId{55},
                   ObjectId{56}};
    CastAsk ask{9, ObjectId{100}, {4, -5}, std::array<std::int32_t, 2>{3, 2}, ObjectId{321}, 12};
    // The job states differ between the entries: Running in Ask, UnderWay in the step inside Part,
    // and Done in Cast.
    return {
        computer::Job{computer::Job::Ask{{3, -1, 2, 7}, 16, JobState::Running, 40, ObjectId{41}}},
        computer::Job{computer::Job::Part{8, 2, 1, 5, part}},
        computer::Job{computer::Job::Cast{ask, 4, JobState::Done, 10, true}},
    };
}

std::vector<brain::Job> sample_brain_jobs() {
    // 300 doesn't fit a byte and would be cut to 44; FullTown again holds the highest unsigned
    // 64-bit value.
    return {
        brain::Job{brain::Job::FullTown{18446744073709551615u, true}},
        brain::Job{brain::Job::Repair{1, 300}},
        brain::Job{brain::Job::Mended{ObjectId{900}, 2, true}},
    };
}

std::vector<PartOp> sample_part_ops() {
    // 200 read as a signed byte would become -56. Repair and Other carry nothing but their tag.
    return {
        PartOp{PartOp::Build{55}},  PartOp{PartOp::Ship{11}}, PartOp{PartOp::Upgrade{51}},
        PartOp{PartOp::Study{200}}, PartOp{PartOp::Repair{}}, PartOp{PartOp::Other{}},
    };
}

std::vector<PartAfter> sample_part_afters() {
    // 4294967296 is 2^32, one more than 32 bits can hold, so a part number cut to 32 bits would
    // come back as 0.
    return {
        PartAfter{PartAfter::Nothing{}},
        PartAfter{PartAfter::Part{4294967296u}},
        PartAfter{PartAfter::All{}},
        PartAfter{PartAfter::Again{}},
    };
}

std::vector<FleetOrder> sample_fleet_orders() {
    // Each rectangle has its own numbers, so a payload under the wrong tag shows. Move and Found
    // use the same cell numbers in opposite order, 12, -3 and -3, 12, which makes x and y
    // distinguishable. None, Dock and Sell differ by tag alone.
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
    // Computer's second number needs 33 bits, while its first stays small, so cutting or swapping
    // them changes the value.
    return {
        ZoneGroup{ZoneGroup::Human{12}},
        ZoneGroup{ZoneGroup::Brain{3}},
        ZoneGroup{ZoneGroup::Computer{5, 4294967296u}},
    };
}

std::vector<HeroPlace> sample_hero_places() {
    // The cell has a negative coordinate, and Argo has no payload at all.
    return {
        HeroPlace{HeroPlace::Cell{{12, -1}}},
        HeroPlace{HeroPlace::Argo{}},
    };
}

} // namespace saltmarch::test
