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

const MissionScript& miss008_script();
const MissionScript& miss009_script();
const MissionScript& miss010_script();
const MissionScript& miss011_script();

} // namespace saltmarch
