#pragma once
// The scripts of the campaign missions, one file each; the registry lists
// them by number.

#include "game/scene/script/records.hpp"

namespace saltmarch {

struct Scene;

const MissionScript& miss000_script();
const MissionScript& miss001_script();
const MissionScript& miss002_script();
const MissionScript& miss003_script();
const MissionScript& miss004_script();
const MissionScript& miss005_script();
const MissionScript& miss006_script();
const MissionScript& miss007_script();

const MissionScript& miss008_script();
const MissionScript& miss009_script();
const MissionScript& miss010_script();
const MissionScript& miss011_script();
const MissionScript& miss012_script();

// Whether the side recorded in miss012's fleet 9 holds more than 4999 amber
// and 3999 fish.
bool persian_side_rich(const Scene& scene);

} // namespace saltmarch
