#pragma once
// Stand-in for the ship task enumeration, which belongs to the orders and
// tasks code and replaces this file when it lands. It holds only the variant
// this code owns the record of (the sale), so that a ship's `task` has a type.

#include <variant>

#include "game/scene/sale.hpp"

namespace saltmarch {

struct Task {
    struct Sell {
        Sale sale;
        bool operator==(const Sell&) const = default;
    };
    std::variant<Sell> value;

    bool operator==(const Task&) const = default;
};

}  // namespace saltmarch
