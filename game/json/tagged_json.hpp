#pragma once
// The scene's enumerations with data are structs around one std::variant
// (`Order{Order::Move{...}}`), so that the type reads as its name and its
// variants as `Order::Move`. Declaring the variant with JsonEnum gives the
// struct itself the same JSON form here.

#include "game/json/json_record.hpp"

#include <array>
#include <concepts>
#include <cstddef>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace saltmarch {

template <typename T>
concept TaggedStruct = requires { typename std::remove_cvref_t<decltype(T::value)>; } &&
                       DeclaredVariantEnum<std::remove_cvref_t<decltype(T::value)>>;

template <typename T>
    requires TaggedStruct<T>
struct JsonCodec<T> {
    using Variant = std::remove_cvref_t<decltype(T::value)>;
    static void write(JsonWriter& out, const T& value) {
        JsonCodec<Variant>::write(out, value.value);
    }
    static JsonResult<void> read(JsonReader& in, T& value) {
        return JsonCodec<Variant>::read(in, value.value);
    }
    static std::string expected() { return JsonCodec<Variant>::expected(); }
};

} // namespace saltmarch
