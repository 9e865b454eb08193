#pragma once
// The id by which orders, saved games and messages name an object for its
// whole life; a new object takes the largest id in the scene plus one.

#include <cstdint>

namespace saltmarch {

using ObjectId = std::uint32_t;

} // namespace saltmarch
