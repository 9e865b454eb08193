/*
 * Declares a transfer as separate steps joined by CargoItem, so that each step can also be called
 * alone. Cargo names what is wanted, and CargoItem holds what was really taken. The check
 * functions take a const Scene and return a refusal; take_cargo and store_cargo change the scene
 * and expect those checks to have passed. order_transfer and order_discard run the steps in the
 * right order.
 */
#pragma once
// Moving one cargo item between two linked holders (ships, forts, the
// barbarian treasure house and settlements' stores), and throwing one away.

#include "game/scene/cargo.hpp"
#include "game/scene/refusal.hpp"
#include "game/scene/scene.hpp"

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace saltmarch {

struct GameData;
struct SpriteTables;

namespace cargo_item_variants {

struct Unit {
    // Ranges from 0 to 8: 0 to 2 are squads on a ship, 3 to 8 its weapons.
    std::uint8_t kind = 0;
    std::uint8_t condition = 100;
    bool operator==(const Unit&) const = default;
};
struct Armour {
    // On a ship, 0 stands for no armour.
    std::uint8_t level = 0;
    bool operator==(const Armour&) const = default;
};
struct Ram {
    std::uint8_t level = 0;
    bool operator==(const Ram&) const = default;
};
struct Treasure {
    // The full name is needed because plain Treasure would mean this struct itself.
    saltmarch::Treasure record{};
    bool operator==(const Treasure&) const = default;
};
struct Hero {
    std::uint8_t number = 0;
    bool operator==(const Hero&) const = default;
};
struct Goods {
    Resource kind = Resource::Amber;
    // A take from a ship yields at most a hundred.
    float amount = 0.0F;
    bool operator==(const Goods&) const = default;
};

} // namespace cargo_item_variants

// The item in hand between taking it out of one holder and storing it in
// another.
struct CargoItem {
    using Unit = cargo_item_variants::Unit;
    using Armour = cargo_item_variants::Armour;
    using Ram = cargo_item_variants::Ram;
    using Treasure = cargo_item_variants::Treasure;
    using Hero = cargo_item_variants::Hero;
    using Goods = cargo_item_variants::Goods;

    // A default CargoItem holds the first alternative, a Unit of kind 0.
    std::variant<Unit, Armour, Ram, Treasure, Hero, Goods> value;
    bool operator==(const CargoItem&) const = default;
};

Refusal order_transfer(Scene& scene, ObjectId from, ObjectId to, const Cargo& cargo,
                       const GameData& data, SpriteTables& images);
Refusal order_discard(Scene& scene, ObjectId holder, const Cargo& cargo, const GameData& data,
                      SpriteTables& images);
Refusal check_transfer(const Scene& scene, ObjectId holder, const Cargo& cargo);
Refusal check_load(const Scene& scene, ObjectId receiver, ObjectId source, const Cargo& cargo);
std::expected<CargoItem, std::string> take_cargo(Scene& scene, ObjectId holder, const Cargo& cargo,
                                                 bool worst, std::optional<Point> drop_at,
                                                 const GameData& data, SpriteTables& images);
// Here other is the giver, which gets a replaced armour or ram back.
void store_cargo(Scene& scene, ObjectId holder, ObjectId other, const CargoItem& item);
std::vector<Treasure> paired_values(const std::vector<std::pair<ObjectId, Treasure>>& held,
                                    ObjectId holder);

} // namespace saltmarch
