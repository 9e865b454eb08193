#pragma once
// Messages name an object by its id's number.

#include "game/scene/ids.hpp"

#include <fmt/format.h>

#include <cstdint>

template <>
struct fmt::formatter<saltmarch::ObjectId> : fmt::formatter<std::uint32_t> {
    template <typename Context>
    auto format(saltmarch::ObjectId id, Context& context) const {
        return fmt::formatter<std::uint32_t>::format(id.value, context);
    }
};
