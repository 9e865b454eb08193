/*
 * Reads single JSON values into C++ values, and the names that pick one variant out of a list. A
 * read looks past blanks at the next byte to choose between consuming the value and refusing it.
 * Errors follow the reader's position: `error` points at the last byte eaten and `error_next` at
 * the one ahead, so eating a byte before a refusal changes the reported column.
 */
#include "game/json/json_codecs.hpp"

#include "game/json/json_record.hpp"

namespace saltmarch {

// The digits are gathered here because `read_number` keeps a magnitude of 64 bits only. A point or
// exponent after them is left unread for the caller to meet.
JsonResult<void> JsonCodec<uint128>::read(JsonReader& in, uint128& value) {
    const int b = in.peek_blank();
    if (b == -1) return json_fail(in.error_next("EOF while parsing a value"));
    if (b == '-') {
        in.eat();
        return json_fail(in.error("number out of range"));
    }
    if (b < '0' || b > '9') return json_fail(in.error_next("invalid number"));
    in.eat();
    if (b == '0') {
        const int next = in.peek();
        if (next >= '0' && next <= '9') return json_fail(in.error_next("invalid number"));
        value = 0;
        return {};
    }
    constexpr auto max = ~static_cast<uint128>(0);
    uint128 total = static_cast<unsigned>(b - '0');
    bool overflow = false;
    for (int next = in.peek(); next >= '0' && next <= '9'; next = in.peek()) {
        const auto digit = static_cast<unsigned>(next - '0');
        // Holds exactly when `total * 10 + digit` would exceed the maximum. The loop still runs to
        // the last digit, so the error points there and the wrapped total is thrown away.
        if (total > (max - digit) / 10) overflow = true;
        total = total * 10 + digit;
        in.eat();
    }
    if (overflow) return json_fail(in.error("number out of range"));
    value = total;
    return {};
}

JsonResult<void> JsonCodec<float>::read(JsonReader& in, float& value) {
    const int b = in.peek_blank();
    if (b == -1) return json_fail(in.error_next("EOF while parsing a value"));
    if (b != '-' && (b < '0' || b > '9')) return json_fail(in.wrong_kind("f32"));
    SALTMARCH_TRY(JsonNumber number, in.read_number());
    switch (number.kind) {
    // Integers that fit 64 bits are narrowed once, from their exact value.
    case JsonNumber::Kind::Unsigned:
        // Going through a double would round twice: 2^60 + 2^36 + 1 lies just above the middle of
        // two floats and rounds up, but a double drops the 1 and the tie then rounds down.
        value = static_cast<float>(number.magnitude);
        return {};
    case JsonNumber::Kind::Negative:
        // `-0` arrives with magnitude 0 and becomes negative zero.
        value = -static_cast<float>(number.magnitude);
        return {};
    default:
        break;
    }
    // Fractions and integers beyond 64 bits go through a double. 1e39 is too large for a float and
    // becomes infinity; a number too large for a double is an error.
    SALTMARCH_TRY(double wide, in.to_double(number));
    value = json_detail::narrow_to_f32(wide);
    return {};
}

JsonResult<void> JsonCodec<bool>::read(JsonReader& in, bool& value) {
    const int b = in.peek_blank();
    if (b == -1) return json_fail(in.error_next("EOF while parsing a value"));
    if (b == 't') {
        in.eat();
        // Set before the remaining letters are checked, so a failed read may already have changed
        // `value`.
        value = true;
        return in.literal_rest("rue");
    }
    if (b == 'f') {
        in.eat();
        value = false;
        return in.literal_rest("alse");
    }
    return json_fail(in.wrong_kind("a boolean"));
}

JsonResult<void> JsonCodec<std::string>::read(JsonReader& in, std::string& value) {
    const int b = in.peek_blank();
    if (b == -1) return json_fail(in.error_next("EOF while parsing a value"));
    if (b != '"') return json_fail(in.wrong_kind("a string"));
    in.eat();
    // `value` itself serves as the scratch buffer. A string with escapes is decoded right into it;
    // one without comes back as a view of the input and is copied below.
    SALTMARCH_TRY(std::string_view text, in.read_string(value));
    if (text.data() != value.data()) value.assign(text);
    return {};
}

namespace json_detail {

std::string unknown_variant(std::string_view name, const std::string_view* names,
                            std::size_t count) {
    std::string list;
    if (count == 1) {
        list = fmt::format("`{}`", names[0]);
    } else if (count == 2) {
        list = fmt::format("`{}` or `{}`", names[0], names[1]);
    } else {
        list = "one of ";
        for (std::size_t i = 0; i < count; ++i) {
            if (i != 0) list += ", ";
            list += fmt::format("`{}`", names[i]);
        }
    }
    return fmt::format("unknown variant `{}`, expected {}", name, list);
}

JsonResult<void> read_null_data(JsonReader& in) {
    const int b = in.peek_blank();
    if (b == -1) return json_fail(in.error_next("EOF while parsing a value"));
    if (b != 'n') return json_fail(in.wrong_kind("unit"));
    in.eat();
    return in.literal_rest("ull");
}

JsonResult<std::size_t> read_unit_name(JsonReader& in, const std::string_view* names,
                                       std::size_t count) {
    // `count` is no valid index and stands for nothing found. Both callbacks record an index, the
    // second only after requiring null data.
    std::size_t found = count;
    auto take = [&](std::size_t index) -> JsonResult<void> {
        found = index;
        return {};
    };
    SALTMARCH_CHECK(read_tagged(in, names, count, take, [&](std::size_t index) -> JsonResult<void> {
        SALTMARCH_CHECK(read_null_data(in));
        return take(index);
    }));
    return found;
}

} // namespace json_detail

// Expects the opening brace to be eaten already and leaves the reader just past the colon, at the
// variant's data.
JsonResult<std::size_t> read_variant_key(JsonReader& in, const std::string_view* names,
                                         std::size_t count) {
    const int b = in.peek_blank();
    if (b == -1) return json_fail(in.error_next("EOF while parsing an object"));
    if (b == '}') return json_fail(in.error_next("expected value"));
    if (b != '"') return json_fail(in.error_next("key must be a string"));
    in.eat();
    std::string scratch;
    SALTMARCH_TRY(std::string_view key, in.read_string(scratch));
    const std::size_t index = json_detail::find_name(key, names, count);
    if (index == count) return json_fail(in.error(json_detail::unknown_variant(key, names, count)));
    SALTMARCH_CHECK(in.colon());
    return index;
}

} // namespace saltmarch
