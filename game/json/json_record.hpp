#pragma once
// The record engine. A saved or transmitted record is declared once, beside
// the saved-game code and without touching the struct, and its writer, both of
// its read forms, its key identifier and its expected-type texts all come from
// that declaration.
//
// A record (written as an object in declaration order; read from an object by
// key or from an array in declaration order):
//
//   template <>
//   struct JsonRecord<Wind> {
//       static constexpr std::string_view name = "Wind";
//       static constexpr auto fields = std::tuple{
//           field("strength", &Wind::strength),                 // required
//           field("elapsed", &Wind::elapsed).alias("elapsed_ms"),
//           field("forced", &Wind::forced),        // std::optional: none when the key is absent
//           field("rng", &Wind::rng).defaulted(),  // absent in either form: Wind{}'s value
//           field("gust", &Wind::gust).defaulted(3u),           // ... or the value given
//           field("seen", &Wind::seen).defaulted().not_written(), // read, never written
//           field("seed", &Wind::seed).only_when_held(), // std::optional: no key when none
//           field<AsTuple<Rect>>("rect", &Wind::rect),         // a codec other than the type's
//           field("frame", &Wind::clock, &Clock::frame), // a sub-struct's member, saved flat
//       };
//   };
//
// An enumeration with data, a std::variant of plain structs; the variants are
// listed in the variant's alternative order:
//
//   template <>
//   struct JsonEnum<Cargo> {
//       static constexpr std::string_view name = "Cargo";
//       static constexpr auto variants = std::tuple{
//           tuple_variant("Unit", &CargoUnit::kind, &CargoUnit::count), // {"Unit":[a,b]}
//           newtype_variant("Armour", &CargoArmour::level),             // {"Armour":n}
//           struct_variant("Treasure", field("index", &CargoTreasure::index),
//                                      field("kind", &CargoTreasure::kind)),
//           unit_variant<CargoGoods>("Goods"),                          // "Goods"
//       };
//   };
//
// An enumeration without data, an enum class numbered 0, 1, ... in name order:
//
//   template <>
//   struct JsonEnum<Resource> {
//       static constexpr std::string_view name = "Resource";
//       static constexpr auto names = saved_enum_names::resource;
//   };
//
// A struct written as a bare array ([x,y] for a cell):
//
//   template <>
//   struct JsonTuple<Cell> {
//       static constexpr auto members = std::tuple{&Cell::x, &Cell::y};
//   };
//
// Then JsonCodec<T> reads and writes T wherever it stands (to_json, from_json,
// lists, optional values, maps), json_field_index<T>(key) names a field, and
// JsonCodec<T>::expected() gives "struct Wind".

#include "game/json/json_codecs.hpp"

#include <fmt/format.h>

#include <array>
#include <bitset>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace saltmarch {

template <typename T>
struct JsonRecord;
template <typename T>
struct JsonEnum;
template <typename T>
struct JsonTuple;
template <typename T>
struct JsonArrayForm;
template <typename T, std::size_t Part>
struct JsonCompiledPart;

namespace json_detail {
// How many files a declaration spreads its compiled reader and writer over:
// its `parts`, or one.
template <typename T>
constexpr std::size_t compiled_parts() {
    if constexpr (requires { JsonRecord<T>::parts; })
        return JsonRecord<T>::parts;
    else if constexpr (requires { JsonEnum<T>::parts; })
        return JsonEnum<T>::parts;
    else
        return 1;
}
// Calls `each(std::integral_constant<std::size_t, P>{})` for the part P of
// the field or variant `index` of a declaration with `count` of them.
template <typename T, std::size_t Count, typename Each>
void with_part(std::size_t index, Each&& each) {
    constexpr std::size_t parts = compiled_parts<T>();
    constexpr std::size_t share = (Count + parts - 1) / parts;
    [&]<std::size_t... P>(std::index_sequence<P...>) {
        (void)((index / share == P ? (each(std::integral_constant<std::size_t, P>{}), true)
                                   : false) ||
               ...);
    }(std::make_index_sequence<parts>{});
}
} // namespace json_detail

namespace json_detail {
template <typename M>
struct is_optional : std::false_type {};
template <typename M>
struct is_optional<std::optional<M>> : std::true_type {};
} // namespace json_detail

// How a field may be left out when it is read.
enum class FieldRule : std::uint8_t {
    Required,         // in both forms
    NoneInObjectOnly, // an optional value: none when its key is absent, required in the array form
    Defaulted,        // its default in both forms
};

struct NoFallback {};

// Where a field's value lives: a member of the record, or a member of one of
// the record's sub-structs whose members the saved form holds among the
// record's own (the flatten kind).
template <typename T, typename M>
struct DirectMember {
    M T::* member;
    constexpr M& of(T& value) const { return value.*member; }
    constexpr const M& of(const T& value) const { return value.*member; }
};
template <typename T, typename S, typename M>
struct FlatMember {
    using Outer = S;
    S T::* outer;
    M S::* member;
    constexpr M& of(T& value) const { return (value.*outer).*member; }
    constexpr const M& of(const T& value) const { return (value.*outer).*member; }
};

template <typename T, typename M, typename Codec, typename Fallback = NoFallback,
          typename Access = DirectMember<T, M>>
struct Field {
    using Record = T;
    using Member = M;
    using CodecType = Codec;
    using AccessType = Access;
    // Whether the value is a member of a sub-struct rather than of T itself.
    static constexpr bool flattened = !std::is_same_v<Access, DirectMember<T, M>>;

    std::string_view key;
    Access access;
    std::array<std::string_view, 2> aliases{};
    std::size_t alias_count = 0;
    FieldRule rule = FieldRule::Required;
    bool written = true;
    [[no_unique_address]] Fallback fallback{};
    // An optional value that has no key at all when it holds none.
    bool only_held = false;

    constexpr M& of(T& value) const { return access.of(value); }
    constexpr const M& of(const T& value) const { return access.of(value); }

    // Another key that names this field when it is read.
    constexpr Field alias(std::string_view other) const {
        Field copy = *this;
        copy.aliases[copy.alias_count++] = other;
        return copy;
    }
    // Absent in either form: the value a value-initialised record holds.
    constexpr Field defaulted() const {
        Field copy = *this;
        copy.rule = FieldRule::Defaulted;
        return copy;
    }
    // Absent in either form: this value.
    constexpr Field<T, M, Codec, M, Access> defaulted(M value) const {
        return {key, access, aliases, alias_count, FieldRule::Defaulted, written, value};
    }
    // Read when present, never written (and so defaulted).
    constexpr Field not_written() const {
        Field copy = *this;
        copy.rule = FieldRule::Defaulted;
        copy.written = false;
        return copy;
    }

    // An optional value written only when it holds one, and none when its key
    // is absent in either form: a field added to a record that readers of
    // the record without it skip, and whose text stays the same without it.
    constexpr Field only_when_held() const {
        static_assert(json_detail::is_optional<M>::value, "only an optional value can be left out");
        Field copy = *this;
        copy.rule = FieldRule::Defaulted;
        copy.only_held = true;
        return copy;
    }

    // Whether the field has a key and value in the text of `value`.
    constexpr bool writes(const T& value) const {
        if (!written) return false;
        if constexpr (json_detail::is_optional<M>::value)
            if (only_held) return of(value).has_value();
        return true;
    }

    constexpr bool names(std::string_view k) const {
        if (k.size() == key.size() && k == key) return true;
        for (std::size_t i = 0; i < alias_count; ++i)
            if (k.size() == aliases[i].size() && k == aliases[i]) return true;
        return false;
    }
};

template <typename Codec = void, typename T, typename M>
constexpr auto field(std::string_view key, M T::* member) {
    using C = std::conditional_t<std::is_void_v<Codec>, JsonCodec<M>, Codec>;
    return Field<T, M, C>{key,
                          {member},
                          {},
                          0,
                          json_detail::is_optional<M>::value ? FieldRule::NoneInObjectOnly
                                                             : FieldRule::Required};
}

// The flatten kind: a member of the sub-struct `outer` that the saved form
// writes as a field of the record itself, under `key` and in the place the
// declaration gives it.
template <typename Codec = void, typename T, typename S, typename M>
constexpr auto field(std::string_view key, S T::* outer, M S::* member) {
    using C = std::conditional_t<std::is_void_v<Codec>, JsonCodec<M>, Codec>;
    return Field<T, M, C, NoFallback, FlatMember<T, S, M>>{
        key,
        {outer, member},
        {},
        0,
        json_detail::is_optional<M>::value ? FieldRule::NoneInObjectOnly : FieldRule::Required};
}

// ---- variants of an enumeration --------------------------------------------

enum class VariantShape : std::uint8_t { Unit, Newtype, Tuple, Struct };

template <typename Alt>
struct UnitVariant {
    using Alternative = Alt;
    static constexpr VariantShape shape = VariantShape::Unit;
    std::string_view name;
};

// One value: a member of the alternative.
template <typename Alt, typename Member, typename Codec>
struct NewtypeVariant {
    using Alternative = Alt;
    using CodecType = Codec;
    static constexpr VariantShape shape = VariantShape::Newtype;
    std::string_view name;
    Member Alt::* member = nullptr;
};

template <typename Alt, typename... Members>
struct TupleVariant {
    using Alternative = Alt;
    static constexpr VariantShape shape = VariantShape::Tuple;
    std::string_view name;
    std::tuple<Members Alt::*...> members;
};

template <typename Alt, typename Fields>
struct StructVariant {
    using Alternative = Alt;
    static constexpr VariantShape shape = VariantShape::Struct;
    std::string_view name;
    Fields fields;
};

template <typename Alt>
constexpr UnitVariant<Alt> unit_variant(std::string_view name) {
    return {name};
}
template <typename Codec = void, typename Alt, typename M>
constexpr auto newtype_variant(std::string_view name, M Alt::* member) {
    using C = std::conditional_t<std::is_void_v<Codec>, JsonCodec<M>, Codec>;
    return NewtypeVariant<Alt, M, C>{name, member};
}
template <typename Alt, typename... Members>
constexpr auto tuple_variant(std::string_view name, Members Alt::*... members) {
    return TupleVariant<Alt, Members...>{name, {members...}};
}
template <typename First, typename... Rest>
constexpr auto struct_variant(std::string_view name, First first, Rest... rest) {
    using Alt = typename First::Record;
    return StructVariant<Alt, std::tuple<First, Rest...>>{name, {first, rest...}};
}

// ---- the shared texts -------------------------------------------------------

namespace json_detail {

inline std::string length_text(std::string_view expected, std::size_t count) {
    return fmt::format("{} with {} element{}", expected, count, count == 1 ? "" : "s");
}

// "unknown variant `x`, expected `A`" / "`A` or `B`" / "one of `A`, `B`, `C`".
std::string unknown_variant(std::string_view name, const std::string_view* names,
                            std::size_t count);

// The name of a numbered value; the last name for every number beyond the
// table, so that no value indexes outside it.
template <typename Table, typename V>
constexpr std::string_view name_or_last(const Table& names, V value) {
    const auto index = static_cast<std::size_t>(value);
    return names[index < names.size() ? index : names.size() - 1];
}

// The data of a variant that has none: the literal null.
JsonResult<void> read_null_data(JsonReader& in);

// Finds the name of a key among a table; `count` when there is none.
inline std::size_t find_name(std::string_view key, const std::string_view* names,
                             std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        if (names[i].size() == key.size() && names[i] == key) return i;
    return count;
}

} // namespace json_detail

// The variant-key reader of every saved enumeration: positioned just after
// the opening brace of the object form, it reads the one key, finds its index
// among `names` and stops after the colon.
JsonResult<std::size_t> read_variant_key(JsonReader& in, const std::string_view* names,
                                         std::size_t count);
template <std::size_t N>
JsonResult<std::size_t> read_variant_key(JsonReader& in,
                                         const std::array<std::string_view, N>& names) {
    return read_variant_key(in, names.data(), N);
}

// ---- records ----------------------------------------------------------------

namespace json_detail {

template <typename T, typename Fields>
struct FieldsOf {
    static constexpr std::size_t count = std::tuple_size_v<Fields>;

    template <typename F>
    static void write_field(RecordWriter& record, const T& value, const F& f) {
        if (!f.writes(value)) return;
        record.key(f.key);
        F::CodecType::write(record.out(), f.of(value));
    }
    static void write(JsonWriter& out, const Fields& fields, const T& value) {
        RecordWriter record(out);
        if constexpr (compiled_parts<T>() > 1) {
            for (std::size_t i = 0; i < count; ++i) {
                if (!written_at(fields, i, value)) continue;
                record.key(key_of(fields, i));
                with_part<T, count>(i, [&](auto part) {
                    JsonCompiledPart<T, decltype(part)::value>::write(out, i, value);
                });
            }
        } else {
            std::apply([&](const auto&... f) { (write_field(record, value, f), ...); }, fields);
        }
        record.close();
    }
    static bool written_at(const Fields& fields, std::size_t i, const T& value) {
        bool written = false;
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            (void)((i == I ? (written = std::get<I>(fields).writes(value), true) : false) || ...);
        }(std::make_index_sequence<count>{});
        return written;
    }
    // The value of field i, one of the fields From to To - 1.
    template <std::size_t From, std::size_t To>
    static void write_range(JsonWriter& out, std::size_t i, const Fields& fields, const T& value) {
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            (void)((i == From + I ? (std::tuple_element_t<From + I, Fields>::CodecType::write(
                                         out, std::get<From + I>(fields).of(value)),
                                     true)
                                  : false) ||
                   ...);
        }(std::make_index_sequence<To - From>{});
    }
    template <std::size_t From, std::size_t To>
    static JsonResult<void> read_range(JsonReader& in, const Fields& fields, std::size_t i,
                                       T& value) {
        JsonResult<void> result;
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            (void)((i == From + I ? (result = read_one<From + I>(in, fields, value), true)
                                  : false) ||
                   ...);
        }(std::make_index_sequence<To - From>{});
        return result;
    }

    static std::size_t index(const Fields& fields, std::string_view key) {
        std::size_t found = count;
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            (void)((std::get<I>(fields).names(key) ? (found = I, true) : false) || ...);
        }(std::make_index_sequence<count>{});
        return found;
    }

    template <std::size_t I>
    static JsonResult<void> read_one(JsonReader& in, const Fields& fields, T& value) {
        const auto& f = std::get<I>(fields);
        using F = std::tuple_element_t<I, Fields>;
        return F::CodecType::read(in, f.of(value));
    }
    static JsonResult<void> read_at(JsonReader& in, const Fields& fields, std::size_t i, T& value) {
        JsonResult<void> result;
        if constexpr (compiled_parts<T>() > 1) {
            with_part<T, count>(i, [&](auto part) {
                result = JsonCompiledPart<T, decltype(part)::value>::read(in, i, value);
            });
        } else {
            result = read_range<0, count>(in, fields, i, value);
        }
        return result;
    }

    // An absent field: its default, none, or false when it has neither.
    template <typename F>
    static bool fill(const F& f, T& value, bool array_form) {
        if (f.rule == FieldRule::Defaulted) {
            if constexpr (!std::is_same_v<std::remove_cvref_t<decltype(f.fallback)>, NoFallback>)
                f.of(value) = f.fallback;
            return true;
        }
        if (f.rule == FieldRule::NoneInObjectOnly && !array_form) {
            // A value-initialised temporary moved in: `= {}` would take a
            // container's initializer-list assignment and compile the copy of
            // every element type for each field, whatever its rule.
            using Member = std::remove_cvref_t<decltype(f.of(value))>;
            f.of(value) = Member{};
            return true;
        }
        return false;
    }
    // Gives every field from `from` on that was not read its default; the
    // index of the first that has none, or `count`.
    static std::size_t fill_absent(const Fields& fields, T& value, std::size_t from,
                                   const std::bitset<count>* seen, bool array_form) {
        std::size_t failed = count;
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            (void)(((I >= from && !(seen && seen->test(I)) &&
                     !fill(std::get<I>(fields), value, array_form) && failed == count)
                        ? (failed = I, false)
                        : false) ||
                   ...);
        }(std::make_index_sequence<count>{});
        return failed;
    }

    static std::string_view key_of(const Fields& fields, std::size_t i) {
        std::string_view key;
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            (void)((i == I ? (key = std::get<I>(fields).key, true) : false) || ...);
        }(std::make_index_sequence<count>{});
        return key;
    }

    static JsonResult<void> read_array_form(JsonReader& in, const Fields& fields, T& value,
                                            std::string_view expected) {
        bool first = true;
        for (std::size_t i = 0; i < count; ++i) {
            SALTMARCH_TRY(bool more, in.next_element(first));
            if (!more) {
                const std::size_t missing = fill_absent(fields, value, i, nullptr, true);
                if (missing == count) return {};
                return json_fail(fmt::format("invalid length {}, expected {}", missing,
                                             length_text(expected, count)));
            }
            SALTMARCH_CHECK(read_at(in, fields, i, value));
        }
        return {};
    }

    static JsonResult<void> read_object_form(JsonReader& in, const Fields& fields, T& value) {
        std::bitset<count> seen;
        std::string scratch;
        bool first = true;
        for (;;) {
            SALTMARCH_TRY(bool more, in.next_key_start(first));
            if (!more) break;
            SALTMARCH_TRY(std::string_view key, in.read_key(scratch));
            const std::size_t i = index(fields, key);
            if (i == count) {
                SALTMARCH_CHECK(in.colon());
                SALTMARCH_CHECK(in.skip_value());
                continue;
            }
            if (seen.test(i))
                return json_fail(fmt::format("duplicate field `{}`", key_of(fields, i)));
            seen.set(i);
            SALTMARCH_CHECK(in.colon());
            SALTMARCH_CHECK(read_at(in, fields, i, value));
        }
        const std::size_t missing = fill_absent(fields, value, 0, &seen, false);
        if (missing != count)
            return json_fail(fmt::format("missing field `{}`", key_of(fields, missing)));
        return {};
    }

    // Either form, with the nesting level and the closing checks around it.
    static JsonResult<void> read(JsonReader& in, const Fields& fields, T& value,
                                 std::string_view expected) {
        const int b = in.peek_blank();
        if (b == -1) return json_fail(in.error_next("EOF while parsing a value"));
        if (b != '[' && b != '{') return json_fail(in.wrong_kind(expected));
        SALTMARCH_CHECK(in.enter());
        in.eat();
        // Absent fields keep what a value-initialised record holds.
        value = T{};
        auto result = b == '[' ? read_array_form(in, fields, value, expected)
                               : read_object_form(in, fields, value);
        in.leave();
        auto closed = b == '[' ? in.end_list() : in.end_object();
        if (!result) return json_fail(in.placed(std::move(result).error()));
        return closed;
    }
};

} // namespace json_detail

template <typename T>
concept DeclaredRecord = requires {
    JsonRecord<T>::name;
    JsonRecord<T>::fields;
};

// The compiled reader and writer of one declared record or enumeration with
// data. Its members are defined out of the class and not inline, so that a
// record family declares `extern template struct JsonCompiled<T>;` beside its
// declaration and instantiates it once, in its own translation unit
// (`template struct JsonCompiled<T>;`); every other user, the saved game
// among them, then calls it instead of compiling the whole tree below it.
template <typename T>
struct JsonCompiled {
    static void write(JsonWriter& out, const T& value);
    static JsonResult<void> read(JsonReader& in, T& value);
    static std::size_t field_index(std::string_view key);
};

template <typename T>
    requires DeclaredRecord<T>
struct JsonCodec<T> {
    using Fields = std::remove_cvref_t<decltype(JsonRecord<T>::fields)>;
    using Shape = json_detail::FieldsOf<T, Fields>;
    static void write(JsonWriter& out, const T& value) { JsonCompiled<T>::write(out, value); }
    static JsonResult<void> read(JsonReader& in, T& value) {
        return JsonCompiled<T>::read(in, value);
    }
    static std::string expected() { return fmt::format("struct {}", JsonRecord<T>::name); }
};

// The field a key names, by declaration index; the field count for none.
// The readers match keys inside the record's codec: this is the tests' view
// of the same matcher, for the table checks of every record's keys.
template <typename T>
    requires DeclaredRecord<T>
std::size_t json_field_index(std::string_view key) {
    return JsonCompiled<T>::field_index(key);
}

// ---- structs written as bare arrays ----------------------------------------

template <typename T>
concept DeclaredTuple = requires { JsonTuple<T>::members; };

template <typename T>
    requires DeclaredTuple<T>
struct JsonCodec<T> {
    static constexpr std::size_t count =
        std::tuple_size_v<std::remove_cvref_t<decltype(JsonTuple<T>::members)>>;
    static void write(JsonWriter& out, const T& value) {
        out.raw('[');
        std::size_t i = 0;
        std::apply(
            [&](auto... member) {
                ((out.raw(i++ == 0 ? "" : ","),
                  JsonCodec<std::remove_cvref_t<decltype(value.*member)>>::write(out,
                                                                                 value.*member)),
                 ...);
            },
            JsonTuple<T>::members);
        out.raw(']');
    }
    static JsonResult<void> read(JsonReader& in, T& value) {
        return json_detail::read_fixed(in, count, expected(), [&](std::size_t i) {
            JsonResult<void> result;
            std::size_t k = 0;
            std::apply(
                [&](auto... member) {
                    (void)((k++ == i ? (result = JsonCodec<std::remove_cvref_t<
                                            decltype(value.*member)>>::read(in, value.*member),
                                        true)
                                     : false) ||
                           ...);
                },
                JsonTuple<T>::members);
            return result;
        });
    }
    static std::string expected() { return fmt::format("a tuple of size {}", count); }
};

// ---- structs written as the fixed array they once were ---------------------
//
//   template <>
//   struct JsonArrayForm<Rect> {
//       static constexpr std::array<std::int32_t, 4> to(const Rect& r) { ... }
//       static constexpr Rect from(const std::array<std::int32_t, 4>& a) { ... }
//   };
//
// The struct then reads, writes and prints exactly as that array did: "an
// array of length N" where a field holds it directly, "a tuple of size N" as
// an optional value, a list element or through AsTuple, and [a, b] in the
// diagnostic text.

template <typename T>
concept DeclaredArrayForm =
    requires(const T& value) { JsonArrayForm<T>::from(JsonArrayForm<T>::to(value)); };

namespace json_detail {
template <typename T, typename ArrayCodec>
struct ThroughArray {
    using Array = decltype(JsonArrayForm<T>::to(std::declval<const T&>()));
    static void write(JsonWriter& out, const T& value) {
        ArrayCodec::write(out, JsonArrayForm<T>::to(value));
    }
    static JsonResult<void> read(JsonReader& in, T& value) {
        Array array = JsonArrayForm<T>::to(value);
        JsonResult<void> result = ArrayCodec::read(in, array);
        if (result) value = JsonArrayForm<T>::from(array);
        return result;
    }
    static std::string expected() { return ArrayCodec::expected(); }
};
template <typename T>
using ArrayFormOf = decltype(JsonArrayForm<T>::to(std::declval<const T&>()));
} // namespace json_detail

template <typename T>
    requires DeclaredArrayForm<T>
struct JsonCodec<T> : json_detail::ThroughArray<T, JsonCodec<json_detail::ArrayFormOf<T>>> {};
template <typename T>
    requires DeclaredArrayForm<T>
struct AsTuple<T> : json_detail::ThroughArray<T, AsTuple<json_detail::ArrayFormOf<T>>> {};
template <typename T>
    requires DeclaredArrayForm<T>
struct JsonCodec<std::optional<T>> : OptionalOf<T, AsTuple<T>> {};
template <typename T>
    requires DeclaredArrayForm<T>
struct JsonCodec<std::vector<T>> : ListOf<std::vector<T>, AsTuple<T>> {};

// ---- enumerations ------------------------------------------------------------

template <typename E>
concept DeclaredVariantEnum = requires {
    JsonEnum<E>::name;
    JsonEnum<E>::variants;
};
template <typename E>
concept DeclaredUnitEnum = std::is_enum_v<E> && requires {
    JsonEnum<E>::name;
    JsonEnum<E>::names;
};

// The variant names of a declared enumeration, in index order.
template <typename E>
    requires DeclaredVariantEnum<E>
constexpr auto json_variant_names() {
    return std::apply(
        [](const auto&... v) { return std::array<std::string_view, sizeof...(v)>{v.name...}; },
        JsonEnum<E>::variants);
}

namespace json_detail {

template <typename E>
struct VariantEnum {
    using Variants = std::remove_cvref_t<decltype(JsonEnum<E>::variants)>;
    static constexpr std::size_t count = std::tuple_size_v<Variants>;
    static constexpr auto names = json_variant_names<E>();
    static_assert(count == std::variant_size_v<E>, "one variant declaration per alternative");

    template <std::size_t I>
    static constexpr void check_order() {
        static_assert(std::is_same_v<typename std::tuple_element_t<I, Variants>::Alternative,
                                     std::variant_alternative_t<I, E>>,
                      "variants declared in the variant's alternative order");
    }

    template <std::size_t I>
    static std::string variant_text(std::string_view kind) {
        return fmt::format("{} {}::{}", kind, JsonEnum<E>::name, names[I]);
    }

    template <std::size_t I>
    static void write_alt(JsonWriter& out, const E& value) {
        check_order<I>();
        const auto& given = std::get<I>(JsonEnum<E>::variants);
        using Declared = std::remove_cvref_t<decltype(given)>;
        const auto& alt = std::get<I>(value);
        if constexpr (Declared::shape == VariantShape::Unit) {
            out.write_string(given.name);
            return;
        } else {
            out.raw('{');
            out.write_string(given.name);
            out.raw(':');
            if constexpr (Declared::shape == VariantShape::Newtype) {
                Declared::CodecType::write(out, alt.*(given.member));
            } else if constexpr (Declared::shape == VariantShape::Tuple) {
                out.raw('[');
                std::size_t i = 0;
                std::apply(
                    [&](auto... member) {
                        ((out.raw(i++ == 0 ? "" : ","),
                          JsonCodec<std::remove_cvref_t<decltype(alt.*member)>>::write(
                              out, alt.*member)),
                         ...);
                    },
                    given.members);
                out.raw(']');
            } else {
                FieldsOf<typename Declared::Alternative,
                         std::remove_cvref_t<decltype(given.fields)>>::write(out, given.fields,
                                                                             alt);
            }
            out.raw('}');
        }
    }

    static void write(JsonWriter& out, const E& value) {
        if constexpr (compiled_parts<E>() > 1) {
            with_part<E, count>(value.index(), [&](auto part) {
                JsonCompiledPart<E, decltype(part)::value>::write(out, value);
            });
        } else {
            write_range<0, count>(out, value);
        }
    }
    template <std::size_t From, std::size_t To>
    static void write_range(JsonWriter& out, const E& value) {
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            (void)((value.index() == From + I ? (write_alt<From + I>(out, value), true) : false) ||
                   ...);
        }(std::make_index_sequence<To - From>{});
    }
    template <std::size_t From, std::size_t To>
    static JsonResult<void> read_range(JsonReader& in, std::size_t index, E& value) {
        JsonResult<void> result;
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            (void)((index == From + I ? (result = read_data<From + I>(in, value), true) : false) ||
                   ...);
        }(std::make_index_sequence<To - From>{});
        return result;
    }

    // The data of variant I after the key and its colon.
    template <std::size_t I>
    static JsonResult<void> read_data(JsonReader& in, E& value) {
        const auto& given = std::get<I>(JsonEnum<E>::variants);
        using Declared = std::remove_cvref_t<decltype(given)>;
        auto& alt = value.template emplace<I>();
        if constexpr (Declared::shape == VariantShape::Unit) {
            return read_null_data(in);
        } else if constexpr (Declared::shape == VariantShape::Newtype) {
            return Declared::CodecType::read(in, alt.*(given.member));
        } else if constexpr (Declared::shape == VariantShape::Tuple) {
            constexpr std::size_t n = std::tuple_size_v<decltype(given.members)>;
            const std::string expected = variant_text<I>("tuple variant");
            return read_array(in, expected, [&]() -> JsonResult<void> {
                bool first = true;
                JsonResult<void> result;
                std::size_t i = 0;
                std::apply(
                    [&](auto... member) {
                        (void)(([&] {
                                   auto more = in.next_element(first);
                                   if (!more) {
                                       result = json_fail(std::move(more).error());
                                       return false;
                                   }
                                   if (!*more) {
                                       result =
                                           json_fail(fmt::format("invalid length {}, expected {}",
                                                                 i, length_text(expected, n)));
                                       return false;
                                   }
                                   ++i;
                                   result =
                                       JsonCodec<std::remove_cvref_t<decltype(alt.*member)>>::read(
                                           in, alt.*member);
                                   return bool(result);
                               }()) &&
                               ...);
                    },
                    given.members);
                return result;
            });
        } else {
            using Shape = FieldsOf<typename Declared::Alternative,
                                   std::remove_cvref_t<decltype(given.fields)>>;
            return Shape::read(in, given.fields, alt, variant_text<I>("struct variant"));
        }
    }

    static JsonResult<void> read_data_at(JsonReader& in, std::size_t index, E& value) {
        if constexpr (compiled_parts<E>() > 1) {
            JsonResult<void> result;
            with_part<E, count>(index, [&](auto part) {
                result = JsonCompiledPart<E, decltype(part)::value>::read(in, index, value);
            });
            return result;
        } else {
            return read_range<0, count>(in, index, value);
        }
    }

    template <std::size_t I>
    static std::string_view data_kind() {
        using Declared = std::tuple_element_t<I, Variants>;
        if constexpr (Declared::shape == VariantShape::Newtype)
            return "newtype variant";
        else if constexpr (Declared::shape == VariantShape::Tuple)
            return "tuple variant";
        else if constexpr (Declared::shape == VariantShape::Struct)
            return "struct variant";
        else
            return "";
    }

    // The plain-string form, for variants without data.
    static JsonResult<void> read_unit(std::size_t index, E& value) {
        std::string_view kind;
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            (void)((index == I ? (kind = data_kind<I>(), true) : false) || ...);
        }(std::make_index_sequence<count>{});
        if (!kind.empty())
            return json_fail(fmt::format("invalid type: unit variant, expected {}", kind));
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            (void)((index == I ? (value.template emplace<I>(), true) : false) || ...);
        }(std::make_index_sequence<count>{});
        return {};
    }
};

// The externally tagged form around any enumeration: "Name" or {"Name":data}.
// `unit` takes the plain string's index, `data` the object form's.
template <typename Unit, typename Data>
JsonResult<void> read_tagged(JsonReader& in, const std::string_view* names, std::size_t count,
                             Unit&& unit, Data&& data) {
    const int b = in.peek_blank();
    if (b == '"') {
        in.eat();
        std::string scratch;
        SALTMARCH_TRY(std::string_view name, in.read_string(scratch));
        const std::size_t index = find_name(name, names, count);
        if (index == count) return json_fail(in.error(unknown_variant(name, names, count)));
        return unit(index);
    }
    if (b == '{') {
        SALTMARCH_CHECK(in.enter());
        in.eat();
        auto index = read_variant_key(in, names, count);
        JsonResult<void> result;
        if (!index)
            result = json_fail(std::move(index).error());
        else
            result = data(*index);
        in.leave();
        if (!result) return result;
        const int c = in.peek_blank();
        if (c == '}') {
            in.eat();
            return {};
        }
        if (c == -1) return json_fail(in.error_next("EOF while parsing an object"));
        return json_fail(in.error_next("expected value"));
    }
    if (b == -1) return json_fail(in.error_next("EOF while parsing a value"));
    return json_fail(in.error_next("expected value"));
}

// The index of a variant without data, in either of its forms: "Name" or
// {"Name":null}.
JsonResult<std::size_t> read_unit_name(JsonReader& in, const std::string_view* names,
                                       std::size_t count);

} // namespace json_detail

template <typename E>
    requires DeclaredVariantEnum<E>
struct JsonCodec<E> {
    using Shape = json_detail::VariantEnum<E>;
    static void write(JsonWriter& out, const E& value) { JsonCompiled<E>::write(out, value); }
    static JsonResult<void> read(JsonReader& in, E& value) {
        return JsonCompiled<E>::read(in, value);
    }
    static std::string expected() { return fmt::format("enum {}", JsonEnum<E>::name); }
};

template <typename T>
void JsonCompiled<T>::write(JsonWriter& out, const T& value) {
    if constexpr (DeclaredRecord<T>)
        JsonCodec<T>::Shape::write(out, JsonRecord<T>::fields, value);
    else
        json_detail::VariantEnum<T>::write(out, value);
}

template <typename T>
JsonResult<void> JsonCompiled<T>::read(JsonReader& in, T& value) {
    if constexpr (DeclaredRecord<T>) {
        return JsonCodec<T>::Shape::read(in, JsonRecord<T>::fields, value,
                                         JsonCodec<T>::expected());
    } else {
        using Shape = json_detail::VariantEnum<T>;
        return json_detail::read_tagged(
            in, Shape::names.data(), Shape::count,
            [&](std::size_t index) { return Shape::read_unit(index, value); },
            [&](std::size_t index) { return Shape::read_data_at(in, index, value); });
    }
}

// One part of a declaration with `parts`: the fields or variants P × share
// to (P + 1) × share - 1, read and written in the file that instantiates it.
template <typename T, std::size_t Part>
struct JsonCompiledPart {
    // The value of a record's field `index`.
    static void write(JsonWriter& out, std::size_t index, const T& value);
    // The variant an enumeration holds.
    static void write(JsonWriter& out, const T& value);
    // A record's field `index`, or the data of an enumeration's variant `index`.
    static JsonResult<void> read(JsonReader& in, std::size_t index, T& value);
};

namespace json_detail {
template <typename T>
constexpr std::size_t declared_count() {
    if constexpr (DeclaredRecord<T>)
        return std::tuple_size_v<std::remove_cvref_t<decltype(JsonRecord<T>::fields)>>;
    else
        return VariantEnum<T>::count;
}
template <typename T, std::size_t Part>
constexpr std::size_t part_begin() {
    constexpr std::size_t count = declared_count<T>();
    constexpr std::size_t share = (count + compiled_parts<T>() - 1) / compiled_parts<T>();
    return Part * share < count ? Part * share : count;
}
} // namespace json_detail

template <typename T, std::size_t Part>
void JsonCompiledPart<T, Part>::write([[maybe_unused]] JsonWriter& out,
                                      [[maybe_unused]] std::size_t index,
                                      [[maybe_unused]] const T& value) {
    if constexpr (DeclaredRecord<T>)
        JsonCodec<T>::Shape::template write_range<json_detail::part_begin<T, Part>(),
                                                  json_detail::part_begin<T, Part + 1>()>(
            out, index, JsonRecord<T>::fields, value);
}

template <typename T, std::size_t Part>
void JsonCompiledPart<T, Part>::write([[maybe_unused]] JsonWriter& out,
                                      [[maybe_unused]] const T& value) {
    if constexpr (!DeclaredRecord<T>)
        json_detail::VariantEnum<T>::template write_range<json_detail::part_begin<T, Part>(),
                                                          json_detail::part_begin<T, Part + 1>()>(
            out, value);
}

template <typename T, std::size_t Part>
JsonResult<void> JsonCompiledPart<T, Part>::read(JsonReader& in, std::size_t index, T& value) {
    constexpr std::size_t from = json_detail::part_begin<T, Part>();
    constexpr std::size_t to = json_detail::part_begin<T, Part + 1>();
    if constexpr (DeclaredRecord<T>)
        return JsonCodec<T>::Shape::template read_range<from, to>(in, JsonRecord<T>::fields, index,
                                                                  value);
    else
        return json_detail::VariantEnum<T>::template read_range<from, to>(in, index, value);
}

// One field of a declared record alone, by declaration index: its key, its
// value written, or its value read into `value`'s member.
template <typename T>
    requires DeclaredRecord<T>
std::string_view json_field_key(std::size_t index) {
    return JsonCodec<T>::Shape::key_of(JsonRecord<T>::fields, index);
}
template <typename T>
    requires DeclaredRecord<T>
void json_write_field(JsonWriter& out, std::size_t index, const T& value) {
    using Shape = typename JsonCodec<T>::Shape;
    if constexpr (json_detail::compiled_parts<T>() > 1)
        json_detail::with_part<T, Shape::count>(index, [&](auto part) {
            JsonCompiledPart<T, decltype(part)::value>::write(out, index, value);
        });
    else
        Shape::template write_range<0, Shape::count>(out, index, JsonRecord<T>::fields, value);
}
template <typename T>
    requires DeclaredRecord<T>
JsonResult<void> json_read_field(JsonReader& in, std::size_t index, T& value) {
    using Shape = typename JsonCodec<T>::Shape;
    return Shape::read_at(in, JsonRecord<T>::fields, index, value);
}

namespace json_detail {
// Converts to any member type: how many of these a record's brace initialiser
// takes is the number of its members. Declared only, for unevaluated use.
struct AnyMember {
    template <typename M>
    operator M() const; // NOLINT(google-explicit-constructor)
};
template <typename T, std::size_t... I>
constexpr bool takes_members(std::index_sequence<I...>) {
    return requires { T{(static_cast<void>(I), AnyMember{})...}; };
}
template <typename T, std::size_t N = 0>
constexpr std::size_t member_count() {
    if constexpr (!takes_members<T>(std::make_index_sequence<N + 1>{}))
        return N;
    else
        return member_count<T, N + 1>();
}
// Whether two fields are members of the same sub-struct of the record.
template <typename A, typename B>
constexpr bool same_outer(const A& a, const B& b) {
    if constexpr (A::flattened && B::flattened) {
        if constexpr (std::is_same_v<typename A::AccessType::Outer, typename B::AccessType::Outer>)
            return a.access.outer == b.access.outer;
    }
    return false;
}
// How many of the record's own members a declaration covers: one for each
// plain field, one for each sub-struct whose members are flattened into it.
template <typename Fields>
constexpr std::size_t declared_members(const Fields& fields) {
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        return ([&]<std::size_t K>(std::integral_constant<std::size_t, K>) -> std::size_t {
            const auto& f = std::get<K>(fields);
            // The scan of the earlier fields sits in the else branch so that
            // a plain field never instantiates it: the checks of a record of
            // a hundred fields would otherwise be quadratic in the compiler.
            if constexpr (!std::remove_cvref_t<decltype(f)>::flattened) {
                return 1;
            } else {
                bool earlier = false;
                [&]<std::size_t... J>(std::index_sequence<J...>) {
                    ((earlier = earlier || same_outer(std::get<J>(fields), f)), ...);
                }(std::make_index_sequence<K>{});
                return earlier ? 0 : 1;
            }
        }(std::integral_constant<std::size_t, I>{}) + ... + 0);
    }(std::make_index_sequence<std::tuple_size_v<Fields>>{});
}
// Whether every sub-struct flattened into the record has each of its members
// declared once.
template <typename Fields>
constexpr bool sub_structs_whole(const Fields& fields) {
    constexpr std::size_t n = std::tuple_size_v<Fields>;
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        return ([&]<std::size_t K>(std::integral_constant<std::size_t, K>) {
            const auto& f = std::get<K>(fields);
            using F = std::remove_cvref_t<decltype(f)>;
            if constexpr (!F::flattened) {
                return true;
            } else {
                std::size_t same = 0;
                [&]<std::size_t... J>(std::index_sequence<J...>) {
                    ((same += same_outer(std::get<J>(fields), f) ? 1 : 0), ...);
                }(std::make_index_sequence<n>{});
                return same == member_count<typename F::AccessType::Outer>();
            }
        }(std::integral_constant<std::size_t, I>{}) &&
                ... && true);
    }(std::make_index_sequence<n>{});
}
// The members a declaration leaves out on purpose: live state only, never
// saved, counted by the declaration's `unsaved`.
template <typename T>
constexpr std::size_t unsaved_members() {
    if constexpr (requires { JsonRecord<T>::unsaved; })
        return JsonRecord<T>::unsaved;
    else
        return 0;
}
} // namespace json_detail

template <typename T>
std::size_t JsonCompiled<T>::field_index(std::string_view key) {
    if constexpr (DeclaredRecord<T>) {
        // Compiled once per record, in the file that instantiates its codec:
        // a member added to a saved record and forgotten in its declaration
        // would be lost by every save.
        if constexpr (std::is_aggregate_v<T>) {
            static_assert(json_detail::member_count<T>() ==
                              json_detail::declared_members(JsonRecord<T>::fields) +
                                  json_detail::unsaved_members<T>(),
                          "a member of this saved record is neither declared nor counted "
                          "as unsaved");
            static_assert(json_detail::sub_structs_whole(JsonRecord<T>::fields),
                          "a member of a sub-struct flattened into this saved record is "
                          "not declared");
        }
        return JsonCodec<T>::Shape::index(JsonRecord<T>::fields, key);
    } else {
        return 0;
    }
}

template <typename E>
    requires DeclaredUnitEnum<E>
struct JsonCodec<E> {
    static constexpr auto& names = JsonEnum<E>::names;
    static void write(JsonWriter& out, E value) {
        out.write_string(json_detail::name_or_last(names, value));
    }
    static JsonResult<void> read(JsonReader& in, E& value) {
        SALTMARCH_TRY(std::size_t index,
                      json_detail::read_unit_name(in, names.data(), names.size()));
        value = static_cast<E>(index);
        return {};
    }
    static std::string expected() { return fmt::format("enum {}", JsonEnum<E>::name); }
};

// A state machine's states, an enum class that the saved form writes as its
// number: declared as
//
//   template <>
//   struct JsonEnum<SirenState> : NumberedEnum {};
//
// Every number of the underlying type reads, named state or not, as the
// plain number it replaces did; a number beyond the type is refused alike.
struct NumberedEnum {
    static constexpr bool numbered = true;
};

template <typename E>
concept DeclaredNumberedEnum = std::is_enum_v<E> && requires { requires JsonEnum<E>::numbered; };

template <typename E>
    requires DeclaredNumberedEnum<E>
struct JsonCodec<E> {
    using Number = std::underlying_type_t<E>;
    static void write(JsonWriter& out, E value) {
        JsonCodec<Number>::write(out, static_cast<Number>(value));
    }
    static JsonResult<void> read(JsonReader& in, E& value) {
        Number number{};
        SALTMARCH_CHECK(JsonCodec<Number>::read(in, number));
        value = static_cast<E>(number);
        return {};
    }
    static std::string expected() { return JsonCodec<Number>::expected(); }
};

// An integer that the saved form writes as a name of a table: the last name
// stands for every value beyond the table ("Sea" for 0, "War" for anything
// else), and a name reads back as its index.
template <typename I, const auto& Names>
struct IndexName {
    static void write(JsonWriter& out, I value) {
        out.write_string(json_detail::name_or_last(Names, value));
    }
    static JsonResult<void> read(JsonReader& in, I& value) {
        SALTMARCH_TRY(std::size_t index,
                      json_detail::read_unit_name(in, Names.data(), Names.size()));
        value = static_cast<I>(index);
        return {};
    }
    static std::string expected() { return "variant identifier"; }
};

} // namespace saltmarch
