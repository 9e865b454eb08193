#pragma once
// The picture the information panel shows for an object. It is found from the
// object's kind, class and side whenever the panel is drawn, so a ship, a
// building and a ruin show alike whether made in the tick or read from a save.

#include "game/scene/object.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace saltmarch {

// The panel picture's name and where on the panel it goes.
struct Portrait {
    std::string name;
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const Portrait&) const = default;
};

// A ship of one of the twelve classes and a standing building have one; a
// ruin (a building without owner) and every other kind have none.
std::optional<Portrait> portrait_of(const Object& object);

} // namespace saltmarch
