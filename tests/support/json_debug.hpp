/*
 * Builds the text by recursion over a value's type. debug_text starts an empty string and
 * append_debug picks one branch at compile time, from the type itself or from the way it is
 * declared for JSON. Composite values go to the json_detail helpers, which write the brackets and
 * separators and call append_debug again for each part. Everything is appended to the one string
 * passed down, so the text comes out in declaration or iteration order.
 */
#pragma once
// The diagnostic text of a declared value, for the tests' failure messages:
// Unit(1, 2), Hero(4), Goods, Treasure { index: 1, kind: 2 },
// Entry { bar: None, cargo: Some(Hero(4)) }. Not JSON; nothing reads it.

#include "game/json/json_record.hpp"

#include <fmt/format.h>

#include <concepts>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>

namespace saltmarch {

// Declared ahead because the helpers below call it before its definition. For built-in types such
// as int, argument-dependent lookup would not find it later.
template <typename V>
void append_debug(std::string& out, const V& value);

namespace json_detail {

// Each element of the fields tuple gives a key and, through of(), the member's value. A type with
// no fields prints as its bare name, without braces.
template <typename T, typename Fields>
void append_debug_fields(std::string& out, std::string_view name, const Fields& fields,
                         const T& value) {
    out += name;
    if constexpr (std::tuple_size_v<Fields> != 0) {
        out += " { ";
        bool first = true;
        // A fold over the comma operator, which runs strictly left to right: separator, key, then
        // value for each field. The separator is empty the first time, giving { index: 1, kind: 2
        // } without a stray comma.
        std::apply(
            [&](const auto&... f) {
                ((out += first ? "" : ", ", first = false, out += f.key, out += ": ",
                  append_debug(out, f.of(value))),
                 ...);
            },
            fields);
        out += " }";
    }
}

// Writes values without names in round brackets: 1 and 2 give (1, 2), and no values give ().
template <typename... Values>
void append_debug_members(std::string& out, const Values&... values) {
    out += '(';
    bool first = true;
    ((out += first ? "" : ", ", first = false, append_debug(out, values)), ...);
    out += ')';
}

template <typename Range>
void append_debug_range(std::string& out, const Range& range) {
    out += '[';
    bool first = true;
    for (const auto& element : range) {
        if (!first) out += ", ";
        first = false;
        append_debug(out, element);
    }
    out += ']';
}

} // namespace json_detail

// The order of the branches is part of the logic, since a type may satisfy several. bool also
// counts as std::integral and would print as a number, and std::string would otherwise reach the
// range branch and print character by character. Declared forms are tried before the general tuple
// and range branches.
template <typename V>
void append_debug(std::string& out, const V& value) {
    if constexpr (std::is_same_v<V, bool>) {
        out += value ? "true" : "false";
    } else if constexpr (std::is_same_v<V, float>) {
        // NaN and the infinities bypass f32_text and are left to fmt.
        out += std::isfinite(value) ? f32_text(value) : fmt::format("{}", value);
    } else if constexpr (std::is_same_v<V, uint128>) {
        // The writer is a fresh one, so its text holds these digits and nothing else.
        JsonWriter digits;
        digits.write_u128(value);
        out += digits.text();
    } else if constexpr (std::integral<V>) {
        out += fmt::format("{}", value);
    } else if constexpr (std::is_same_v<V, std::string>) {
        append_json_string(out, value);
    } else if constexpr (json_detail::is_optional<V>::value) {
        if (!value) {
            out += "None";
        } else {
            out += "Some(";
            append_debug(out, *value);
            out += ')';
        }
    } else if constexpr (DeclaredRecord<V>) {
        json_detail::append_debug_fields(out, JsonRecord<V>::name, JsonRecord<V>::fields, value);
    } else if constexpr (DeclaredWrapper<V>) {
        // A wrapper leaves no trace in the text: just its member is printed.
        append_debug(out, value.*(JsonWrapper<V>::member));
    } else if constexpr (DeclaredNumberedEnum<V>) {
        out += fmt::format("{}", static_cast<std::underlying_type_t<V>>(value));
    } else if constexpr (DeclaredUnitEnum<V>) {
        out += json_detail::name_or_last(JsonEnum<V>::names, value);
    } else if constexpr (DeclaredVariantEnum<V>) {
        // Expands to one test per alternative, joined by ||, so the active one is printed and the
        // rest are skipped. The printing lambda returns nothing, hence the comma and true that
        // stop the chain. A variant left valueless by an exception matches no index and adds no
        // text.
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            (void)((value.index() == I
                        ? (
                              [&] {
                                  // Name and value are both picked by position, so the declared
                                  // variants must stand in the same order as the alternatives of
                                  // the std::variant.
                                  const auto& declared = std::get<I>(JsonEnum<V>::variants);
                                  using Declared = std::remove_cvref_t<decltype(declared)>;
                                  const auto& alt = std::get<I>(value);
                                  if constexpr (Declared::shape == VariantShape::Unit) {
                                      out += declared.name;
                                  } else if constexpr (Declared::shape == VariantShape::Newtype) {
                                      out += declared.name;
                                      json_detail::append_debug_members(out,
                                                                        alt.*(declared.member));
                                  } else if constexpr (Declared::shape == VariantShape::Tuple) {
                                      out += declared.name;
                                      std::apply(
                                          [&](auto... m) {
                                              json_detail::append_debug_members(out, alt.*m...);
                                          },
                                          declared.members);
                                  } else {
                                      json_detail::append_debug_fields(out, declared.name,
                                                                       declared.fields, alt);
                                  }
                              }(),
                              true)
                        : false) ||
                   ...);
        }(std::make_index_sequence<std::variant_size_v<V>>{});
    } else if constexpr (DeclaredArrayForm<V>) {
        json_detail::append_debug_range(out, JsonArrayForm<V>::to(value));
    } else if constexpr (DeclaredTuple<V>) {
        std::apply([&](auto... m) { json_detail::append_debug_members(out, value.*m...); },
                   JsonTuple<V>::members);
    } else if constexpr (requires {
                             std::tuple_size<V>::value;
                             typename V::value_type;
                         }) {
        // std::array has a tuple_size as well, so it must be caught before the next branch, or it
        // would print in round brackets instead of square ones.
        json_detail::append_debug_range(out, value); // std::array
    } else if constexpr (requires { std::tuple_size<V>::value; }) {
        std::apply([&](const auto&... m) { json_detail::append_debug_members(out, m...); }, value);
    } else {
        // Whatever is left must work in a range-based for. A map prints as a list of pairs, each
        // taken by the tuple branch above: 1 mapped to 2 gives [(1, 2)].
        json_detail::append_debug_range(out, value);
    }
}

template <typename V>
std::string debug_text(const V& value) {
    std::string out;
    append_debug(out, value);
    return out;
}

} // namespace saltmarch
