#pragma once
// The resources ships gather from the sea.

#include <cstdint>

namespace saltmarch {

enum class Resource : std::uint8_t { Amber, Fish, Leviathan };

} // namespace saltmarch
