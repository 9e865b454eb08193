#pragma once
// The saved form of a map object, with its ship, deposit and combat parts.

#include "game/json/json_record.hpp"
#include "game/saved/combatant_json.hpp"
#include "game/saved/ids_json.hpp"
#include "game/saved/resource_json.hpp"
#include "game/saved/saved_object.hpp"
#include "game/saved/ship_json.hpp"
#include "game/scene/economy/deposit.hpp"

namespace saltmarch {

// A deposit: what it holds, what is left of it and how it grows back.
template <>
struct JsonRecord<Deposit> {
    static constexpr std::string_view name = "Deposit";
    static constexpr auto fields = std::tuple{
        field("resource", &Deposit::resource),
        field("remaining", &Deposit::remaining),
        field("regrows", &Deposit::regrows).defaulted(),
        field("refill", &Deposit::refill).defaulted(),
    };
};
extern template struct JsonCompiled<Deposit>;

template <>
struct JsonRecord<SavedObject> {
    static constexpr std::string_view name = "SavedObject";
    static constexpr auto fields = std::tuple{
        field("id", &SavedObject::id),
        field("class_id", &SavedObject::class_id),
        field("fields", &SavedObject::fields),
        field("x", &SavedObject::x),
        field("y", &SavedObject::y),
        field("label", &SavedObject::label),
        field("owner", &SavedObject::owner),
        field("ship", &SavedObject::ship),
        field("deposit", &SavedObject::deposit),
        field("dormant", &SavedObject::dormant).defaulted(),
        field("combat", &SavedObject::combat),
        field("asleep", &SavedObject::asleep).defaulted(),
        field("made_depth", &SavedObject::made_depth).defaulted(),
    };
};
extern template struct JsonCompiled<SavedObject>;

} // namespace saltmarch
