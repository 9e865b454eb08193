#pragma once
// How each kind of value is written and read. A codec is a struct with three
// static members:
//
//   static void write(JsonWriter& out, const V& value);
//   static JsonResult<void> read(JsonReader& in, V& value);  // replaces what value held
//   static std::string expected();                          // "u32", "a sequence", ...
//
// JsonCodec<V> is the codec a type gets by default; a field picks another one
// where the saved form differs from the default (AsTuple, AsU64, ListOf, ...).
// Declared records and enumerations get theirs from json_record.hpp.

#include "game/json/json_reader.hpp"
#include "game/json/json_writer.hpp"

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <deque>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace saltmarch {

template <typename V>
struct JsonCodec;

// ---- numbers ---------------------------------------------------------------

namespace json_detail {

template <typename I>
constexpr std::string_view integer_name() {
    if constexpr (std::is_same_v<I, std::uint8_t>)
        return "u8";
    else if constexpr (std::is_same_v<I, std::uint16_t>)
        return "u16";
    else if constexpr (std::is_same_v<I, std::uint32_t>)
        return "u32";
    else if constexpr (std::is_same_v<I, std::uint64_t>)
        return "usize";
    else if constexpr (std::is_same_v<I, std::int8_t>)
        return "i8";
    else if constexpr (std::is_same_v<I, std::int16_t>)
        return "i16";
    else if constexpr (std::is_same_v<I, std::int32_t>)
        return "i32";
    else
        return "i64";
}

// Reads an integer of type I, refusing fractions, other kinds and numbers
// beyond the type's range; `name` is the expected text of the refusals.
// `bound` narrows the accepted range for a value held narrower than its
// saved form names it.
template <typename I>
JsonResult<void> read_integer(JsonReader& in, I& value, std::string_view name,
                              std::uint64_t bound = std::numeric_limits<I>::max()) {
    const int b = in.peek_blank();
    if (b == -1) return json_fail(in.error_next("EOF while parsing a value"));
    if (b != '-' && (b < '0' || b > '9')) return json_fail(in.wrong_kind(name));
    SALTMARCH_TRY(JsonNumber number, in.read_number());
    auto refuse = [&](std::string_view how) {
        return json_fail(
            in.error(fmt::format("{}: {}, expected {}", how, number.found_text(), name)));
    };
    using Wide = std::make_unsigned_t<I>;
    switch (number.kind) {
    case JsonNumber::Kind::Fraction:
        if (auto d = in.to_double(number); !d) return json_fail(d.error());
        return refuse("invalid type");
    case JsonNumber::Kind::BigInteger:
        return refuse("invalid value");
    case JsonNumber::Kind::Unsigned:
        if (number.magnitude > static_cast<std::uint64_t>(std::numeric_limits<I>::max()) ||
            number.magnitude > bound)
            return refuse("invalid value");
        value = static_cast<I>(number.magnitude);
        return {};
    case JsonNumber::Kind::Negative:
        if (number.magnitude == 0) {
            value = 0;
            return {};
        }
        if constexpr (std::is_unsigned_v<I>) {
            return refuse("invalid value");
        } else {
            const auto limit = static_cast<std::uint64_t>(std::numeric_limits<I>::max()) + 1;
            if (number.magnitude > limit) return refuse("invalid value");
            value = static_cast<I>(static_cast<Wide>(~static_cast<Wide>(number.magnitude - 1)));
            return {};
        }
    }
    return {};
}

// IEEE narrowing of a double to the nearest float, infinities included,
// without the undefined cast of an out-of-range value.
inline float narrow_to_f32(double d) {
    constexpr double overflow = 0x1.ffffffp127; // halfway between FLT_MAX and 2^128
    if (d >= overflow) return std::numeric_limits<float>::infinity();
    if (d <= -overflow) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(d);
}

} // namespace json_detail

template <typename I>
    requires(std::integral<I> && !std::same_as<I, bool> && !std::same_as<I, char>)
struct JsonCodec<I> {
    static void write(JsonWriter& out, I value) {
        if constexpr (std::is_signed_v<I>)
            out.write_signed(value);
        else
            out.write_unsigned(value);
    }
    static JsonResult<void> read(JsonReader& in, I& value) {
        return json_detail::read_integer(in, value, json_detail::integer_name<I>());
    }
    static std::string expected() { return std::string(json_detail::integer_name<I>()); }
};

// The unsigned 64-bit numbers that name themselves "u64" in messages.
struct AsU64 {
    static void write(JsonWriter& out, std::uint64_t value) { out.write_unsigned(value); }
    static JsonResult<void> read(JsonReader& in, std::uint64_t& value) {
        return json_detail::read_integer(in, value, "u64");
    }
    static std::string expected() { return "u64"; }
};

// An unsigned number that the saved form calls "usize" but the live record
// holds in a narrower type I (a heading): a number beyond I is refused as one
// beyond the saved form's range would be.
template <typename I>
struct AsUsize {
    static void write(JsonWriter& out, I value) { out.write_unsigned(value); }
    static JsonResult<void> read(JsonReader& in, I& value) {
        std::uint64_t wide = 0;
        SALTMARCH_CHECK(
            json_detail::read_integer(in, wide, "usize", std::numeric_limits<I>::max()));
        value = static_cast<I>(wide);
        return {};
    }
    static std::string expected() { return "usize"; }
};

// A small strong type around one value (an id, a generator state): declared
// with the member that holds it, and written and read as that member alone.
//
//   template <>
//   struct JsonWrapper<ObjectId> {
//       static constexpr auto member = &ObjectId::value;
//   };
template <typename T>
struct JsonWrapper;

template <typename T>
concept DeclaredWrapper = requires { JsonWrapper<T>::member; };

namespace json_detail {
template <typename T, typename M>
M member_type_of(M T::*);
template <typename T>
using wrapped_t = decltype(member_type_of(JsonWrapper<T>::member));
} // namespace json_detail

template <typename T>
    requires DeclaredWrapper<T>
struct JsonCodec<T> {
    using Inner = json_detail::wrapped_t<T>;
    static void write(JsonWriter& out, const T& value) {
        JsonCodec<Inner>::write(out, value.*(JsonWrapper<T>::member));
    }
    static JsonResult<void> read(JsonReader& in, T& value) {
        return JsonCodec<Inner>::read(in, value.*(JsonWrapper<T>::member));
    }
    static std::string expected() { return JsonCodec<Inner>::expected(); }
};

// 128-bit numbers are a plain run of digits with rules of their own: no sign
// at all, and a point or exponent after the digits is not theirs.
template <>
struct JsonCodec<uint128> {
    static void write(JsonWriter& out, uint128 value) { out.write_u128(value); }
    static JsonResult<void> read(JsonReader& in, uint128& value);
    static std::string expected() { return "u128"; }
};

template <>
struct JsonCodec<float> {
    static void write(JsonWriter& out, float value) { out.write_f32(value); }
    static JsonResult<void> read(JsonReader& in, float& value);
    static std::string expected() { return "f32"; }
};

template <>
struct JsonCodec<bool> {
    static void write(JsonWriter& out, bool value) { out.write_bool(value); }
    static JsonResult<void> read(JsonReader& in, bool& value);
    static std::string expected() { return "a boolean"; }
};

template <>
struct JsonCodec<std::string> {
    static void write(JsonWriter& out, const std::string& value) { out.write_string(value); }
    static JsonResult<void> read(JsonReader& in, std::string& value);
    static std::string expected() { return "a string"; }
};

// ---- optional values -------------------------------------------------------

// null when absent. A present value is read by its own codec, which also
// reports the end of the input. `Holder` is std::optional or a type that
// answers as one.
template <typename V, typename Codec = JsonCodec<V>, typename Holder = std::optional<V>>
struct OptionalOf {
    static void write(JsonWriter& out, const Holder& value) {
        if (value)
            Codec::write(out, *value);
        else
            out.write_null();
    }
    static JsonResult<void> read(JsonReader& in, Holder& value) {
        if (in.peek_blank() == 'n') {
            in.eat();
            value.reset();
            return in.literal_rest("ull");
        }
        return Codec::read(in, value.emplace());
    }
    static std::string expected() { return "option"; }
};

template <typename V>
struct JsonCodec<std::optional<V>> : OptionalOf<V> {};

// ---- lists -----------------------------------------------------------------

namespace json_detail {

// The shape shared by lists, fixed groups and record arrays: the bracket and
// its nesting level, the members, and the closing check, which is also made
// after a failed member so that the error's place is the one after it.
template <typename Members>
JsonResult<void> read_array(JsonReader& in, std::string_view expected, Members&& members) {
    const int b = in.peek_blank();
    if (b == -1) return json_fail(in.error_next("EOF while parsing a value"));
    if (b != '[') return json_fail(in.wrong_kind(expected));
    SALTMARCH_CHECK(in.enter());
    in.eat();
    auto result = members();
    in.leave();
    auto closed = in.end_list();
    if (!result) return json_fail(in.placed(std::move(result).error()));
    return closed;
}

template <typename Container, typename Codec>
JsonResult<void> read_list(JsonReader& in, Container& list) {
    list.clear();
    return read_array(in, "a sequence", [&]() -> JsonResult<void> {
        bool first = true;
        for (;;) {
            SALTMARCH_TRY(bool more, in.next_element(first));
            if (!more) return {};
            if constexpr (requires { list.emplace_back(); }) {
                SALTMARCH_CHECK(Codec::read(in, list.emplace_back()));
            } else {
                typename Container::value_type element{};
                SALTMARCH_CHECK(Codec::read(in, element));
                list.insert(list.end(), std::move(element));
            }
        }
    });
}

template <typename Range, typename Codec>
void write_list(JsonWriter& out, const Range& range) {
    out.raw('[');
    bool first = true;
    for (const auto& element : range) {
        if (!first) out.raw(',');
        first = false;
        Codec::write(out, element);
    }
    out.raw(']');
}

// Members of a fixed group, one codec each: "invalid length i" when the
// array closes after i of them.
template <typename Each>
JsonResult<void> read_fixed(JsonReader& in, std::size_t count, const std::string& expected,
                            Each&& each) {
    return read_array(in, expected, [&]() -> JsonResult<void> {
        bool first = true;
        for (std::size_t i = 0; i < count; ++i) {
            SALTMARCH_TRY(bool more, in.next_element(first));
            if (!more) return json_fail(fmt::format("invalid length {}, expected {}", i, expected));
            SALTMARCH_CHECK(each(i));
        }
        return {};
    });
}

} // namespace json_detail

// Any number of elements. Vectors, double-ended queues (front to back) and
// ordered sets (ascending) share the form.
template <typename Container, typename Codec = JsonCodec<typename Container::value_type>>
struct ListOf {
    static void write(JsonWriter& out, const Container& list) {
        json_detail::write_list<Container, Codec>(out, list);
    }
    static JsonResult<void> read(JsonReader& in, Container& list) {
        return json_detail::read_list<Container, Codec>(in, list);
    }
    static std::string expected() { return "a sequence"; }
};

template <typename V>
struct JsonCodec<std::vector<V>> : ListOf<std::vector<V>> {};
template <typename V>
struct JsonCodec<std::deque<V>> : ListOf<std::deque<V>> {};
template <typename V>
struct JsonCodec<std::set<V>> : ListOf<std::set<V>> {};

// A fixed array, always exactly N elements: "an array of length N".
template <typename V, std::size_t N, typename Codec = JsonCodec<V>>
struct ArrayOf {
    static void write(JsonWriter& out, const std::array<V, N>& array) {
        json_detail::write_list<std::array<V, N>, Codec>(out, array);
    }
    static JsonResult<void> read(JsonReader& in, std::array<V, N>& array) {
        return json_detail::read_fixed(in, N, expected(),
                                       [&](std::size_t i) { return Codec::read(in, array[i]); });
    }
    static std::string expected() { return fmt::format("an array of length {}", N); }
};

template <typename V, std::size_t N>
struct JsonCodec<std::array<V, N>> : ArrayOf<V, N> {};

// A std::array that the saved form calls a tuple (rectangles, quads):
// "a tuple of size N".
template <typename Array>
struct AsTuple;
template <typename V, std::size_t N>
struct AsTuple<std::array<V, N>> : ArrayOf<V, N> {
    static JsonResult<void> read(JsonReader& in, std::array<V, N>& array) {
        return json_detail::read_fixed(
            in, N, expected(), [&](std::size_t i) { return JsonCodec<V>::read(in, array[i]); });
    }
    static std::string expected() { return fmt::format("a tuple of size {}", N); }
};

// A fixed group held as an optional value or as a list element is a tuple in
// every saved form (a pair, triple or quad); only a fixed array that a field
// or a map value holds directly is "an array of length N".
template <typename V, std::size_t N>
struct JsonCodec<std::optional<std::array<V, N>>>
    : OptionalOf<std::array<V, N>, AsTuple<std::array<V, N>>> {};
template <typename V, std::size_t N>
struct JsonCodec<std::vector<std::array<V, N>>>
    : ListOf<std::vector<std::array<V, N>>, AsTuple<std::array<V, N>>> {};

// Pairs and tuples: arrays of their members in order, "a tuple of size N".
template <typename... Members>
struct TupleOf {
    template <typename Tuple>
    static void write(JsonWriter& out, const Tuple& tuple) {
        out.raw('[');
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            ((out.raw(I == 0 ? "" : ","), JsonCodec<Members>::write(out, std::get<I>(tuple))), ...);
        }(std::index_sequence_for<Members...>{});
        out.raw(']');
    }
    template <typename Tuple>
    static JsonResult<void> read(JsonReader& in, Tuple& tuple) {
        return json_detail::read_fixed(in, sizeof...(Members), expected(), [&](std::size_t i) {
            return [&]<std::size_t... I>(std::index_sequence<I...>) {
                JsonResult<void> result;
                ((i == I ? (void)(result = JsonCodec<Members>::read(in, std::get<I>(tuple)))
                         : void()),
                 ...);
                return result;
            }(std::index_sequence_for<Members...>{});
        });
    }
    static std::string expected() { return fmt::format("a tuple of size {}", sizeof...(Members)); }
};

template <typename A, typename B>
struct JsonCodec<std::pair<A, B>> : TupleOf<A, B> {};
template <typename... Members>
struct JsonCodec<std::tuple<Members...>> : TupleOf<Members...> {};

// ---- maps with integer keys ------------------------------------------------

// {"7":…,"12":…}: keys as quoted decimal numbers in ascending order.
template <typename Map, typename Codec = JsonCodec<typename Map::mapped_type>>
struct IntegerMapOf {
    using Key = typename Map::key_type;
    static void write(JsonWriter& out, const Map& map) {
        out.raw('{');
        bool first = true;
        for (const auto& [key, value] : map) {
            if (!first) out.raw(',');
            first = false;
            out.raw('"');
            JsonCodec<Key>::write(out, key);
            out.raw("\":");
            Codec::write(out, value);
        }
        out.raw('}');
    }
    static JsonResult<void> read(JsonReader& in, Map& map) {
        const int b = in.peek_blank();
        if (b == -1) return json_fail(in.error_next("EOF while parsing a value"));
        if (b != '{') return json_fail(in.wrong_kind("a map"));
        SALTMARCH_CHECK(in.enter());
        in.eat();
        map.clear();
        auto result = [&]() -> JsonResult<void> {
            bool first = true;
            for (;;) {
                SALTMARCH_TRY(bool more, in.next_key_start(first));
                if (!more) return {};
                in.eat(); // the opening quote
                const int d = in.peek();
                if (d != '-' && (d < '0' || d > '9'))
                    return json_fail(
                        in.error("invalid value: expected key to be a number in quotes"));
                Key key{};
                SALTMARCH_CHECK(JsonCodec<Key>::read(in, key));
                if (in.peek() != '"') return json_fail(in.error_next("expected `\"`"));
                in.eat();
                SALTMARCH_CHECK(in.colon());
                typename Map::mapped_type value{};
                SALTMARCH_CHECK(Codec::read(in, value));
                map.insert_or_assign(key, std::move(value));
            }
        }();
        in.leave();
        auto closed = in.end_object();
        if (!result) return json_fail(in.placed(std::move(result).error()));
        return closed;
    }
    static std::string expected() { return "a map"; }
};

template <typename K, typename V>
    requires(std::integral<K> || DeclaredWrapper<K>)
struct JsonCodec<std::map<K, V>> : IntegerMapOf<std::map<K, V>> {};

// ---- whole documents -------------------------------------------------------

template <typename V, typename Codec = JsonCodec<V>>
std::string to_json(const V& value) {
    JsonWriter out;
    Codec::write(out, value);
    return out.take();
}

// One document: the value, then nothing but blanks.
template <typename V, typename Codec = JsonCodec<V>>
JsonResult<V> from_json(Bytes input) {
    JsonReader in(input);
    V value{};
    if (auto read = Codec::read(in, value); !read) return json_fail(in.placed(read.error()));
    SALTMARCH_CHECK(in.end_document());
    return value;
}

template <typename V, typename Codec = JsonCodec<V>>
JsonResult<V> from_json(std::string_view text) {
    return from_json<V, Codec>(
        Bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

} // namespace saltmarch
