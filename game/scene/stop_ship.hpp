#pragma once
// A ship asked to give up what it is doing.

#include "game/scene/object.hpp"

#include <cstddef>
#include <vector>

namespace saltmarch {

void stop_ship(std::vector<Object>& objects, std::size_t index);

} // namespace saltmarch
