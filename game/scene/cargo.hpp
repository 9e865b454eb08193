#pragma once
// One item that an order moves between holders (ships, forts, settlements).

#include <cstdint>
#include <variant>

namespace saltmarch {

namespace cargo_variants {

// `item` is the StockItem (0 to 8), `piece` the position, from 0, of the
// piece in the giving holder's list of pieces of that item.
struct Unit {
    std::uint8_t item = 0;
    std::uint8_t piece = 0;
    bool operator==(const Unit&) const = default;
};

// The kind of the armour fitting.
struct Armour {
    std::uint8_t kind = 0;
    bool operator==(const Armour&) const = default;
};

// The kind of the ram fitting.
struct Ram {
    std::uint8_t kind = 0;
    bool operator==(const Ram&) const = default;
};

// `index` counts from 0 among the giving holder's treasures.
struct Treasure {
    std::uint8_t index = 0;
    std::uint8_t kind = 0;
    bool operator==(const Treasure&) const = default;
};

struct Hero {
    std::uint8_t hero = 0;
    bool operator==(const Hero&) const = default;
};

// The holder's goods.
struct Goods {
    bool operator==(const Goods&) const = default;
};

} // namespace cargo_variants

struct Cargo {
    using Unit = cargo_variants::Unit;
    using Armour = cargo_variants::Armour;
    using Ram = cargo_variants::Ram;
    using Treasure = cargo_variants::Treasure;
    using Hero = cargo_variants::Hero;
    using Goods = cargo_variants::Goods;

    std::variant<Unit, Armour, Ram, Treasure, Hero, Goods> value;
    bool operator==(const Cargo&) const = default;
};

} // namespace saltmarch
