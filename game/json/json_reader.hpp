#pragma once
// One pass over the bytes of one JSON document (a saved game, a network
// message, the settings file). The reader knows tokens, blanks, the nesting
// allowance and where an error happened; what a value means is the codecs'
// business (json_codecs.hpp), which call these pieces in a fixed pattern:
//
//   int next = in.peek_blank();          // -1 at the end of the input
//   if (next == '[') { SALTMARCH_CHECK(in.enter()); in.eat(); ... }
//   else return json_fail(in.wrong_kind("a sequence"));

#include "formats/bytes.hpp"
#include "formats/try.hpp"
#include "game/json/json_error.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace saltmarch {

// A JSON number as it stood in the text. Integers that fit 64 bits keep their
// magnitude exactly; larger ones and fractions are told apart so that every
// field can word its refusal ("integer `300`", "floating point `1.5`").
struct JsonNumber {
    enum class Kind : std::uint8_t { Unsigned, Negative, BigInteger, Fraction };
    Kind kind = Kind::Unsigned;
    std::uint64_t magnitude = 0; // Unsigned and Negative
    std::string_view text;       // the bytes of the number, sign included

    bool is_integer() const { return kind != Kind::Fraction; }
    // "integer `12`" or "floating point `1.5`" (the shortest text of the
    // 64-bit value).
    std::string found_text() const;
};

class JsonReader {
public:
    static constexpr int nesting_allowance = 128;

    explicit JsonReader(Bytes input) : data_(input) {}
    explicit JsonReader(std::string_view text)
        : data_(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()) {}

    // Skips blanks (space, tab, line feed, carriage return, nothing else) and
    // returns the next byte without consuming it, or -1 at the end.
    int peek_blank() {
        while (index_ < data_.size() && is_blank(data_[index_]))
            ++index_;
        return index_ < data_.size() ? data_[index_] : -1;
    }
    int peek() const { return index_ < data_.size() ? data_[index_] : -1; }
    void eat() { ++index_; }
    std::size_t index() const { return index_; }
    Bytes input() const { return data_; }

    // An error at the last byte consumed.
    JsonError error(std::string message) const;
    // An error at the next byte, found by looking without consuming it.
    JsonError error_next(std::string message) const;
    // Gives an error that has no place yet the place of the last byte consumed.
    JsonError placed(JsonError error) const;

    // One level of the nesting allowance for an array or object that is about
    // to open; fails with "recursion limit exceeded" at the bracket.
    JsonResult<void> enter();
    void leave() { ++depth_left_; }

    // The rest of a literal whose first letter has been consumed: "ull" of null.
    JsonResult<void> literal_rest(std::string_view rest);

    // A string whose opening quote has been consumed, escapes decoded and the
    // bytes checked as UTF-8. The view points into the input when the string
    // has no escapes, otherwise into `scratch`.
    JsonResult<std::string_view> read_string(std::string& scratch);
    // A number starting at the next byte ('-' or a digit), syntax checked.
    JsonResult<JsonNumber> read_number();
    // The 64-bit float of a number; "number out of range" when it has none.
    JsonResult<double> to_double(const JsonNumber& number) const;

    // The refusal of a value of the wrong kind at the next byte: a scalar is
    // consumed so that the message can quote it; an array or object is not.
    JsonError wrong_kind(std::string_view expected);

    // Skips one whole value, checking that it is valid JSON, in constant
    // stack and time linear in its length. A value nobody reads, such as one
    // under a key that names no field, may be nested to any depth and takes
    // nothing from the nesting allowance. Valued, it takes the value in as a
    // whole, as a field's reader would: its numbers must have a 64-bit value
    // and its arrays and objects count against the allowance.
    JsonResult<void> skip_value(bool valued = false);

    // The list and object loops. `first` starts true for each container.
    // next_element: true when an element follows, false at the closing
    // bracket (not consumed).
    JsonResult<bool> next_element(bool& first);
    // next_key_start: true when a key string follows (its quote not consumed),
    // false at the closing brace (not consumed).
    JsonResult<bool> next_key_start(bool& first);
    // A key string at the next byte.
    JsonResult<std::string_view> read_key(std::string& scratch);
    JsonResult<void> colon();
    // The closing checks, also made after a failed member (their own error is
    // then dropped by the caller).
    JsonResult<void> end_list();
    JsonResult<void> end_object();
    // Only blanks may follow the top-level value.
    JsonResult<void> end_document();

private:
    static bool is_blank(std::uint8_t b) { return b == ' ' || b == '\t' || b == '\n' || b == '\r'; }
    JsonError error_at(std::size_t byte, std::string message) const;
    JsonResult<std::uint32_t> hex_escape();
    JsonResult<void> escape(std::string& out);

    Bytes data_;
    std::size_t index_ = 0;
    int depth_left_ = nesting_allowance;
};

// The writing side's texts shared with the messages: a string with escapes,
// and the shortest text of a 64-bit float (for "floating point `…`").
void append_json_string(std::string& out, std::string_view text);
std::string shortest_double_text(double value);

} // namespace saltmarch
