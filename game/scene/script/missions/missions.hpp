#pragma once
// The scripts of the campaign missions, one file each; the registry lists
// them by number.

#include "game/scene/cell_rect.hpp"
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
const MissionScript& miss013_script();

// Whether the side recorded in miss012's fleet 9 holds more than 4999 amber
// and 3999 fish.
bool persian_side_rich(const Scene& scene);

// miss013's mailbox, the town's vars[1] through which its hunter tells the
// strike fleet where to go: x, y, w and h as four signed bytes, x lowest. A
// value beyond a signed byte is clamped into it; a negative size unpacks as
// none, so that a save's word is at worst an empty area.
std::uint32_t miss013_pack_mailbox(const CellRect& rect);
CellRect miss013_unpack_mailbox(std::uint32_t packed);

} // namespace saltmarch
