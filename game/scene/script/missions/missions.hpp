#pragma once
// The scripts of the campaign missions, one file each; the registry lists
// them by number.

#include "game/scene/script/records.hpp"

namespace saltmarch {

const MissionScript& miss000_script();
const MissionScript& miss001_script();
const MissionScript& miss002_script();
const MissionScript& miss003_script();
const MissionScript& miss004_script();
const MissionScript& miss005_script();
const MissionScript& miss006_script();
const MissionScript& miss007_script();

} // namespace saltmarch
