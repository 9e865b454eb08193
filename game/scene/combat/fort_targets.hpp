#pragma once
// Which objects count as plain targets of the armed buildings. A fortress
// firing at will takes its target by the armed buildings' own choice
// (choose_fire_target), as every armed building does, not by a nearest-ship
// rule of its own.

namespace saltmarch {

struct Object;

// False for ships, buildings and the pursued creatures (classes 50 to 74,
// 200 to 211, 500 to 502 and 504 to 507).
bool plain_object_class(const Object& object);

} // namespace saltmarch
