#pragma once
// A part kept aside or held ahead of its flag is saved as an optional one
// is: null when absent, its value's own form when present, so a saved game
// reads the same either way.

#include "game/json/json_codecs.hpp"
#include "game/json/json_record.hpp"
#include "game/scene/part_holders.hpp"

#include <type_traits>

namespace saltmarch {

namespace json_detail {
template <typename M>
struct is_optional<Aside<M>> : std::true_type {};
template <typename M>
struct is_optional<Held<M>> : std::true_type {};
} // namespace json_detail

template <typename V>
struct JsonCodec<Aside<V>> : OptionalOf<V, JsonCodec<V>, Aside<V>> {};
template <typename V>
    requires DeclaredArrayForm<V>
struct JsonCodec<Aside<V>> : OptionalOf<V, AsTuple<V>, Aside<V>> {};
template <typename V>
struct JsonCodec<Held<V>> : OptionalOf<V, JsonCodec<V>, Held<V>> {};
template <typename V>
    requires DeclaredArrayForm<V>
struct JsonCodec<Held<V>> : OptionalOf<V, AsTuple<V>, Held<V>> {};

} // namespace saltmarch
