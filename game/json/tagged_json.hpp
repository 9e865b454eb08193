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

// The position of an alternative within its variant.
template <typename Variant, typename Alt>
constexpr std::size_t alternative_index() {
    return []<std::size_t... I>(std::index_sequence<I...>) {
        std::size_t found = sizeof...(I);
        ((std::is_same_v<std::variant_alternative_t<I, Variant>, Alt> ? (found = I) : 0), ...);
        return found;
    }(std::make_index_sequence<std::variant_size_v<Variant>>{});
}

// The field index of a key among the named fields of one struct variant, by
// the same matcher its reader uses; the field count for any other key.
template <typename Variant, typename Alt>
std::size_t struct_variant_field(std::string_view key) {
    constexpr std::size_t i = alternative_index<Variant, Alt>();
    const auto& fields = std::get<i>(JsonEnum<Variant>::variants).fields;
    using Fields = std::remove_cvref_t<decltype(fields)>;
    return json_detail::FieldsOf<Alt, Fields>::index(fields, key);
}

// A name's index in an enumeration's table, or the unknown-variant error
// that lists the whole table.
template <std::size_t N>
JsonResult<std::size_t> identify_variant(std::string_view name,
                                         const std::array<std::string_view, N>& names) {
    const std::size_t i = json_detail::find_name(name, names.data(), N);
    if (i == N) return json_fail(json_detail::unknown_variant(name, names.data(), N));
    return i;
}

} // namespace saltmarch
