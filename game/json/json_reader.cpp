/*
 * Walks a JSON input through one position, `index_`, and one nesting allowance, `depth_left_`,
 * without building a tree. Callers look at the next byte, then ask for a string, a number or the
 * next list or object step, and get either the piece or an error with its line and column. Number
 * texts and strings without escapes are views into the input, which must outlive them. The list
 * and object steps leave the closing bracket unread for `end_list` and `end_object`. `skip_value`
 * passes over a whole value with the same pieces, and `append_json_string` goes the other way and
 * quotes text.
 */
#include "game/json/json_reader.hpp"

#include "formats/utf8.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <vector>

namespace saltmarch {

std::string JsonError::text() const {
    return fmt::format("{} at line {} column {}", message, line, column);
}

// An integer is quoted as it stands in the input. Other numbers are printed from their double, so
// the spelling may differ from the input's.
std::string JsonNumber::found_text() const {
    if (is_integer()) return fmt::format("integer `{}`", text);
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return fmt::format("floating point `{}`", shortest_double_text(value));
}

JsonError JsonReader::error_at(std::size_t byte, std::string message) const {
    JsonError out{std::move(message)};
    out.placed = true;
    out.line = 1;
    if (byte >= data_.size()) {
        // Nothing to point at: an empty input.
        return out;
    }
    std::size_t line_start = 0;
    const auto* begin = data_.data();
    for (const auto* p = begin;
         (p = static_cast<const std::uint8_t*>(
              std::memchr(p, '\n', byte - static_cast<std::size_t>(p - begin)))) != nullptr;
         ++p) {
        // The search stops short of `byte`, so an offset that is itself a newline belongs to the
        // line it ends.
        ++out.line;
        line_start = static_cast<std::size_t>(p - begin) + 1;
    }
    out.column = byte - line_start + 1;
    return out;
}

JsonError JsonReader::error(std::string message) const {
    return index_ == 0 ? error_at(data_.size(), std::move(message))
                       : error_at(index_ - 1, std::move(message));
}

// Points at the byte about to be read, or at the input's last byte once all are consumed.
JsonError JsonReader::error_next(std::string message) const {
    if (index_ < data_.size()) return error_at(index_, std::move(message));
    return error_at(data_.empty() ? 0 : data_.size() - 1, std::move(message));
}

// A place set deeper inside survives the way out; an error without one gets the last byte consumed
// by now.
JsonError JsonReader::placed(JsonError e) const {
    if (e.placed) return e;
    return error(std::move(e.message));
}

// Takes one level and fails when the allowance reaches zero, so an allowance of 3 admits two open
// brackets. The failed level is given back here, so `leave` is due only after a success. Callers
// enter before eating the bracket, which makes the error point at it.
JsonResult<void> JsonReader::enter() {
    if (--depth_left_ == 0) {
        ++depth_left_;
        return json_fail(error_next("recursion limit exceeded"));
    }
    return {};
}

// The caller has already eaten the first letter. A wrong byte is consumed before the refusal, so
// the error points at it. What follows the word is not checked: in `nullx` the `x` is left for the
// next step.
JsonResult<void> JsonReader::literal_rest(std::string_view rest) {
    for (char expected : rest) {
        if (index_ >= data_.size()) return json_fail(error("EOF while parsing a value"));
        if (data_[index_++] != static_cast<std::uint8_t>(expected))
            return json_fail(error("expected ident"));
    }
    return {};
}

namespace {

int hex_value(std::uint8_t b) {
    if (b >= '0' && b <= '9') return b - '0';
    if (b >= 'a' && b <= 'f') return b - 'a' + 10;
    if (b >= 'A' && b <= 'F') return b - 'A' + 10;
    return -1;
}

// Encodes one code point in one to four bytes: 0x20AC falls in the third range and becomes E2 82
// AC. Surrogates are not checked here; `escape` refuses or joins them before calling.
void append_utf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Bytes from 0x80 up count as plain; `read_string` checks them as UTF-8 once it has found the end
// of the string.
bool plain_string_byte(std::uint8_t b) {
    return b != '"' && b != '\\' && b >= 0x20;
}

} // namespace

JsonResult<std::uint32_t> JsonReader::hex_escape() {
    // With fewer than four bytes left, the position moves to the end so that the error points at
    // the input's last byte.
    if (data_.size() - index_ < 4) {
        index_ = data_.size();
        return json_fail(error("EOF while parsing a string"));
    }
    std::uint32_t value = 0;
    bool good = true;
    for (int k = 0; k < 4; ++k) {
        const int h = hex_value(data_[index_ + static_cast<std::size_t>(k)]);
        good = good && h >= 0;
        value = value * 16 + static_cast<std::uint32_t>(h < 0 ? 0 : h);
    }
    // All four bytes are consumed before the verdict, so a bad digit in any of them is reported at
    // the fourth.
    index_ += 4;
    if (!good) return json_fail(error("invalid escape"));
    return value;
}

// Decodes one escape into `out`, starting at the byte after the backslash. That byte is consumed
// first, so the error for an unknown escape points at it.
JsonResult<void> JsonReader::escape(std::string& out) {
    if (index_ >= data_.size()) return json_fail(error("EOF while parsing a string"));
    const std::uint8_t b = data_[index_++];
    switch (b) {
    case '"':
        out.push_back('"');
        return {};
    case '\\':
        out.push_back('\\');
        return {};
    case '/':
        out.push_back('/');
        return {};
    case 'b':
        out.push_back('\b');
        return {};
    case 'f':
        out.push_back('\f');
        return {};
    case 'n':
        out.push_back('\n');
        return {};
    case 'r':
        out.push_back('\r');
        return {};
    case 't':
        out.push_back('\t');
        return {};
    case 'u':
        break;
    default:
        return json_fail(error("invalid escape"));
    }
    SALTMARCH_TRY(std::uint32_t first, hex_escape());
    if (first >= 0xDC00 && first <= 0xDFFF)
        return json_fail(error("lone leading surrogate in hex escape"));
    // Outside the surrogate range the four digits are the whole code point. Trailing surrogates
    // were refused above, so only a leading one goes on from here.
    if (first < 0xD800 || first > 0xDBFF) {
        append_utf8(out, first);
        return {};
    }
    // A leading surrogate must be followed by the escape of a trailing one.
    for (char expected : std::string_view("\\u")) {
        if (index_ >= data_.size()) return json_fail(error("EOF while parsing a string"));
        if (data_[index_++] != static_cast<std::uint8_t>(expected))
            return json_fail(error("unexpected end of hex escape"));
    }
    SALTMARCH_TRY(std::uint32_t second, hex_escape());
    if (second < 0xDC00 || second > 0xDFFF)
        return json_fail(error("lone leading surrogate in hex escape"));
    // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200, which is 0x1F600.
    append_utf8(out, 0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00));
    return {};
}

// Starts just after the opening quote and ends just after the closing one. A string without
// escapes comes back as a view into the input with nothing copied; otherwise the view is of
// `scratch` and lasts only until that is changed or destroyed. Callers must be ready for either.
JsonResult<std::string_view> JsonReader::read_string(std::string& scratch) {
    const std::size_t start = index_;
    const std::size_t size = data_.size();
    const auto* bytes = data_.data();
    bool ascii = true;
    // The loop also stops at a control character, which the slower path below then refuses.
    while (index_ < size && plain_string_byte(bytes[index_])) {
        ascii = ascii && bytes[index_] < 0x80;
        ++index_;
    }
    if (index_ >= size) return json_fail(error("EOF while parsing a string"));
    if (bytes[index_] == '"') {
        const std::size_t length = index_ - start;
        ++index_;
        // Pure ASCII is already valid UTF-8 and needs no second pass.
        if (!ascii && !valid_utf8(bytes + start, length))
            return json_fail(error("invalid unicode code point"));
        return std::string_view(reinterpret_cast<const char*>(bytes + start), length);
    }
    // The byte that ended the plain run is still unread. What came before it is copied, and the
    // loop appends the rest as it decodes.
    scratch.assign(reinterpret_cast<const char*>(bytes + start), index_ - start);
    for (;;) {
        if (index_ >= size) return json_fail(error("EOF while parsing a string"));
        const std::uint8_t b = bytes[index_++];
        if (b == '"') break;
        if (b == '\\') {
            SALTMARCH_CHECK(escape(scratch));
        } else if (b < 0x20) {
            return json_fail(
                error("control character (\\u0000-\\u001F) found while parsing a string"));
        } else {
            scratch.push_back(static_cast<char>(b));
        }
    }
    // Checked once over the finished text, because multi-byte characters were appended a byte at a
    // time.
    if (!valid_utf8(reinterpret_cast<const std::uint8_t*>(scratch.data()), scratch.size()))
        return json_fail(error("invalid unicode code point"));
    return std::string_view(scratch);
}

// Checks the syntax and sorts the number by kind; a fraction is not converted here, only its text
// is kept for `to_double`. The first byte is read without a bounds check, so callers must have
// seen one there. A byte that cannot continue the number is left unread: `12x` yields 12 and the
// caller meets the `x`.
JsonResult<JsonNumber> JsonReader::read_number() {
    const std::size_t start = index_;
    const std::size_t size = data_.size();
    const auto* bytes = data_.data();
    JsonNumber number;
    bool negative = false;
    if (bytes[index_] == '-') {
        negative = true;
        ++index_;
    }
    // A number cut short by the end of the input is malformed, not missing.
    if (index_ >= size) return json_fail(error("invalid number"));
    const std::uint8_t lead = bytes[index_++];
    bool overflow = false;
    std::uint64_t magnitude = 0;
    if (lead == '0') {
        // JSON allows no leading zeros; the error points at the digit after the zero.
        if (index_ < size && bytes[index_] >= '0' && bytes[index_] <= '9')
            return json_fail(error_next("invalid number"));
    } else if (lead >= '1' && lead <= '9') {
        magnitude = lead - '0';
        while (index_ < size && bytes[index_] >= '0' && bytes[index_] <= '9') {
            const std::uint64_t digit = bytes[index_] - '0';
            // True exactly when the next step would exceed 64 bits: after 1844674407370955161 a 5
            // still fits and a 6 does not. The digits are consumed all the same to complete the
            // text, and the wrapped magnitude is not used.
            if (magnitude > (UINT64_MAX - digit) / 10) overflow = true;
            magnitude = magnitude * 10 + digit;
            ++index_;
        }
    } else {
        return json_fail(error("invalid number"));
    }
    bool fraction = false;
    if (index_ < size && bytes[index_] == '.') {
        fraction = true;
        ++index_;
        const std::size_t digits = index_;
        while (index_ < size && bytes[index_] >= '0' && bytes[index_] <= '9')
            ++index_;
        if (index_ == digits) return json_fail(error_next("invalid number"));
    }
    if (index_ < size && (bytes[index_] == 'e' || bytes[index_] == 'E')) {
        // An exponent makes the number a Fraction even where its value is whole, so `1e2` is
        // refused for an integer.
        fraction = true;
        ++index_;
        if (index_ < size && (bytes[index_] == '+' || bytes[index_] == '-')) ++index_;
        if (index_ >= size) return json_fail(error("invalid number"));
        if (bytes[index_] < '0' || bytes[index_] > '9') {
            // Eating the offending byte makes `error` point at it, as at the `x` in `1ex`.
            ++index_;
            return json_fail(error("invalid number"));
        }
        while (index_ < size && bytes[index_] >= '0' && bytes[index_] <= '9')
            ++index_;
    }
    number.text = std::string_view(reinterpret_cast<const char*>(bytes + start), index_ - start);
    if (fraction) {
        number.kind = JsonNumber::Kind::Fraction;
    } else if (overflow) {
        number.kind = JsonNumber::Kind::BigInteger;
    } else {
        // `-0` stays Negative with magnitude 0, which lets the float codec keep its sign.
        number.kind = negative ? JsonNumber::Kind::Negative : JsonNumber::Kind::Unsigned;
        number.magnitude = magnitude;
    }
    return number;
}

// Expects a number from `read_number`, whose syntax checks guarantee the digits that the code
// below relies on. The error points at the last byte consumed, which is the number's end when this
// is called straight after reading it.
JsonResult<double> JsonReader::to_double(const JsonNumber& number) const {
    double value = 0;
    const char* first = number.text.data();
    const char* last = first + number.text.size();
    auto [end, ec] = std::from_chars(first, last, value);
    if (ec == std::errc::result_out_of_range) {
        // from_chars refuses both ends; only values too large have no double.
        // Too small ones are zero: find the decimal exponent of the first
        // significant digit to tell them apart.
        std::string_view text = number.text;
        const bool negative = text.front() == '-';
        if (negative) text.remove_prefix(1);
        const auto mark = text.find_first_of("eE");
        const auto mantissa = text.substr(0, mark);
        long long exponent = 0;
        if (mark != std::string_view::npos) {
            auto digits = text.substr(mark + 1);
            const bool minus = digits.front() == '-';
            if (digits.front() == '+' || digits.front() == '-') digits.remove_prefix(1);
            for (char c : digits) {
                exponent = exponent * 10 + (c - '0');
                // Stopping here keeps a very long exponent from overflowing the counter.
                if (exponent > 1'000'000'000) break;
            }
            if (minus) exponent = -exponent;
        }
        const auto point = mantissa.find('.');
        const auto whole = mantissa.substr(0, point);
        const auto significant = whole.find_first_not_of('0');
        long long lead = 0;
        if (significant != std::string_view::npos) {
            // In `123.4` the first significant digit stands for hundreds, so `lead` is 3 - 0 - 1 =
            // 2.
            lead = static_cast<long long>(whole.size() - significant) - 1;
        } else if (point != std::string_view::npos) {
            const auto part = mantissa.substr(point + 1);
            // In `0.001` two zeros precede the 1, so `lead` is -2 - 1 = -3.
            lead = -static_cast<long long>(part.find_first_not_of('0')) - 1;
        }
        // The sum is the power of ten of the first significant digit. The value is already known
        // to be out of range, so the sign of the sum decides: `0.001e400` gives 397 and fails,
        // while `1e-400` gives -400 and becomes zero.
        if (exponent + lead > 0) return json_fail(error("number out of range"));
        return negative ? -0.0 : 0.0;
    }
    return value;
}

// Builds the error for a value of another kind than expected. A scalar is read to its end first,
// so the error points at its last byte, and a malformed one reports its own syntax error instead.
// Callers have already skipped the blanks before the value.
JsonError JsonReader::wrong_kind(std::string_view expected) {
    auto invalid = [&](std::string found) {
        return error(fmt::format("invalid type: {}, expected {}", found, expected));
    };
    switch (peek()) {
    case 'n':
        eat();
        if (auto r = literal_rest("ull"); !r) return r.error();
        return invalid("null");
    case 't':
        eat();
        if (auto r = literal_rest("rue"); !r) return r.error();
        return invalid("boolean `true`");
    case 'f':
        eat();
        if (auto r = literal_rest("alse"); !r) return r.error();
        return invalid("boolean `false`");
    case '"': {
        eat();
        std::string scratch;
        auto text = read_string(scratch);
        if (!text) return text.error();
        std::string quoted;
        // Quoting the decoded text again keeps the message on one line: a newline in the string
        // shows as its escape.
        append_json_string(quoted, *text);
        return invalid("string " + quoted);
    }
    case '[':
        // Arrays and objects are not read through; the error points at the opening bracket.
        return error_next(fmt::format("invalid type: sequence, expected {}", expected));
    case '{':
        return error_next(fmt::format("invalid type: map, expected {}", expected));
    default:
        break;
    }
    const int b = peek();
    if (b == '-' || (b >= '0' && b <= '9')) {
        auto number = read_number();
        if (!number) return number.error();
        // A fraction too large for a double is reported as out of range, not as a wrong kind.
        if (!number->is_integer())
            if (auto value = to_double(*number); !value) return value.error();
        return invalid(number->found_text());
    }
    return error_next("expected value");
}

// Tells whether another element follows and, if so, leaves the reader at its first byte. `first`
// belongs to the caller, starts true and is cleared here; it decides whether a comma is due. A `]`
// is left for `end_list`.
JsonResult<bool> JsonReader::next_element(bool& first) {
    int b = peek_blank();
    if (b == ']') return false;
    if (b == -1) return json_fail(error_next("EOF while parsing a list"));
    if (first) {
        first = false;
        return true;
    }
    if (b != ',') return json_fail(error_next("expected `,` or `]`"));
    eat();
    b = peek_blank();
    // After a comma a value must come, so a bracket that would have closed the list above is an
    // error here.
    if (b == ']') return json_fail(error_next("trailing comma"));
    if (b == -1) return json_fail(error_next("EOF while parsing a value"));
    return true;
}

// The object counterpart of `next_element`: true means that the next byte is the key's opening
// quote, still unread. A `}` is left for `end_object`.
JsonResult<bool> JsonReader::next_key_start(bool& first) {
    int b = peek_blank();
    if (b == '}') return false;
    if (b == -1) return json_fail(error_next("EOF while parsing an object"));
    if (first) {
        first = false;
    } else {
        if (b != ',') return json_fail(error_next("expected `,` or `}`"));
        eat();
        b = peek_blank();
        if (b == '}') return json_fail(error_next("trailing comma"));
        if (b == -1) return json_fail(error_next("EOF while parsing a value"));
    }
    if (b != '"') return json_fail(error_next("key must be a string"));
    return true;
}

// Drops the opening quote without looking at it, so the caller must have seen it. The result may
// be a view of `scratch`, as with `read_string`.
JsonResult<std::string_view> JsonReader::read_key(std::string& scratch) {
    eat();
    return read_string(scratch);
}

JsonResult<void> JsonReader::colon() {
    const int b = peek_blank();
    if (b == ':') {
        eat();
        return {};
    }
    if (b == -1) return json_fail(error_next("EOF while parsing an object"));
    return json_fail(error_next("expected `:`"));
}

// `read_array` calls this after a failed element too. The element's error then wins, but the bytes
// eaten here move the place it gets: for `[1]` read as a pair, the missing element is reported at
// the `]`.
JsonResult<void> JsonReader::end_list() {
    const int b = peek_blank();
    if (b == ']') {
        eat();
        return {};
    }
    if (b == ',') {
        // A fixed group can arrive here with elements left over: `[1,2,3]` read as a pair is
        // refused at the 3.
        eat();
        if (peek_blank() == ']') return json_fail(error_next("trailing comma"));
        return json_fail(error_next("trailing characters"));
    }
    if (b == -1) return json_fail(error_next("EOF while parsing a list"));
    return json_fail(error_next("trailing characters"));
}

JsonResult<void> JsonReader::end_object() {
    const int b = peek_blank();
    if (b == '}') {
        eat();
        return {};
    }
    // The comma stays unread, unlike in `end_list`, so the error points at the comma itself.
    if (b == ',') return json_fail(error_next("trailing comma"));
    if (b == -1) return json_fail(error_next("EOF while parsing an object"));
    return json_fail(error_next("trailing characters"));
}

JsonResult<void> JsonReader::end_document() {
    if (peek_blank() != -1) return json_fail(error_next("trailing characters"));
    return {};
}

namespace {

// The brackets open inside a skipped value, innermost last, kept as runs of
// one kind: a value nested a million arrays deep is one run, and a run is
// only added where the kind changes, so no run exists without an opening
// bracket of its own in the input. Nothing here limits the depth.
class OpenBrackets {
public:
    bool empty() const { return runs_.empty(); }
    // Needs an open bracket, as `close` does, because `back` on an empty vector is undefined.
    bool innermost_is_list() const { return (runs_.back() & object_bit) == 0; }
    // Extends the innermost run if the kind matches and its 31-bit count has room, else starts a
    // run with count 1. `[[[{[` is held as runs of 3, 1 and 1.
    void open(bool list) {
        const std::uint32_t kind = list ? 0 : object_bit;
        if (!runs_.empty() && (runs_.back() & object_bit) == kind &&
            (runs_.back() & ~object_bit) < ~object_bit)
            ++runs_.back();
        else
            runs_.push_back(kind | 1);
    }
    void close() {
        // The count is at least 1 here, so the decrement cannot borrow from the kind bit. An
        // emptied run is dropped at once, which keeps the last run the innermost one.
        if ((--runs_.back() & ~object_bit) == 0) runs_.pop_back();
    }

private:
    static constexpr std::uint32_t object_bit = 0x8000'0000u;
    // The kind in the top bit, the count of brackets in the run below it.
    std::vector<std::uint32_t> runs_;
};

} // namespace

// Passes over one value with a loop and `OpenBrackets` in place of recursion, so nesting does not
// use up the call stack. Each round of the outer loop reads a scalar or opens a bracket; the inner
// loop then closes what is finished and moves to the next member. With `valued`, the depth is
// limited and numbers must fit a double. On success the reader stands just after the value.
JsonResult<void> JsonReader::skip_value(bool valued) {
    OpenBrackets open;
    // A valued skip holds a level of the allowance per open bracket; however
    // it ends, the allowance is as it was before.
    struct Restore {
        int& slot;
        int value;
        ~Restore() { slot = value; }
    } restore{depth_left_, depth_left_};
    std::string scratch;
    // The byte, the record of the bracket and, for a valued skip, its level must go together, or
    // later brackets would be matched against the wrong one.
    auto close = [&] {
        eat();
        open.close();
        if (valued) leave();
    };
    // The key of an object member and its colon, at the next byte.
    auto member_key = [&]() -> JsonResult<void> {
        if (peek() != '"') return json_fail(error_next("key must be a string"));
        SALTMARCH_CHECK(read_key(scratch));
        return colon();
    };
    for (;;) {
        // One value.
        const int b = peek_blank();
        switch (b) {
        case -1:
            return json_fail(error_next("EOF while parsing a value"));
        case 'n':
            eat();
            SALTMARCH_CHECK(literal_rest("ull"));
            break;
        case 't':
            eat();
            SALTMARCH_CHECK(literal_rest("rue"));
            break;
        case 'f':
            eat();
            SALTMARCH_CHECK(literal_rest("alse"));
            break;
        case '"': {
            eat();
            SALTMARCH_CHECK(read_string(scratch));
            break;
        }
        case '[':
        case '{': {
            const bool list = b == '[';
            if (valued) SALTMARCH_CHECK(enter());
            eat();
            open.open(list);
            // An empty pair of brackets is a finished value and goes on to the inner loop.
            // Otherwise the first member comes next, with no comma due.
            const int k = peek_blank();
            if (k == (list ? ']' : '}')) {
                close();
                break;
            }
            if (k == -1)
                return json_fail(
                    error_next(list ? "EOF while parsing a list" : "EOF while parsing an object"));
            // Taking the key and colon here lets the next round read a member's value just like a
            // list element.
            if (!list) SALTMARCH_CHECK(member_key());
            continue;
        }
        default:
            if (b == '-' || (b >= '0' && b <= '9')) {
                // Only the syntax matters here: a value nobody reads has no range.
                SALTMARCH_TRY(JsonNumber number, read_number());
                // A valued skip takes the value in as a whole, so a number
                // must have a value; a plain one only checks its syntax.
                if (valued && number.kind != JsonNumber::Kind::Unsigned &&
                    number.kind != JsonNumber::Kind::Negative)
                    SALTMARCH_CHECK(to_double(number));
                break;
            }
            return json_fail(error_next("expected value"));
        }
        // After a value: close brackets until one wants another member.
        for (;;) {
            // With no bracket left the whole value is done; what follows it is the caller's
            // concern.
            if (open.empty()) return {};
            const int c = peek_blank();
            if (open.innermost_is_list()) {
                if (c == ']') {
                    // The closed list is itself a finished value, so the bracket around it is
                    // looked at next.
                    close();
                    continue;
                }
                if (c == -1) return json_fail(error_next("EOF while parsing a list"));
                if (c != ',') return json_fail(error_next("expected `,` or `]`"));
                eat();
                const int d = peek_blank();
                if (d == ']') return json_fail(error_next("trailing comma"));
                if (d == -1) return json_fail(error_next("EOF while parsing a value"));
                break;
            }
            if (c == '}') {
                close();
                continue;
            }
            if (c == -1) return json_fail(error_next("EOF while parsing an object"));
            if (c != ',') return json_fail(error_next("expected `,` or `}`"));
            eat();
            const int d = peek_blank();
            if (d == '}') return json_fail(error_next("trailing comma"));
            if (d == -1) return json_fail(error_next("EOF while parsing a value"));
            SALTMARCH_CHECK(member_key());
            break;
        }
    }
}

// Appends `text` in quotes to what `out` already holds. Stretches without escapes are copied in
// one piece: `run` marks the start of the part not yet copied, and each escape flushes that part
// and moves `run` past the escaped byte. Bytes from 0x80 up pass unchanged and are not checked as
// UTF-8.
void append_json_string(std::string& out, std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    out.push_back('"');
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Where `char` is signed, bytes from 0x80 up would be negative and be taken for control
        // characters.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        out.append(text.substr(run, i - run));
        run = i + 1;
        switch (c) {
        case '"':
            out.append("\\\"");
            break;
        case '\\':
            out.append("\\\\");
            break;
        case '\b':
            out.append("\\b");
            break;
        case '\t':
            out.append("\\t");
            break;
        case '\n':
            out.append("\\n");
            break;
        case '\f':
            out.append("\\f");
            break;
        case '\r':
            out.append("\\r");
            break;
        default:
            // Only control characters below 0x20 get here, so two hex digits after the zeros are
            // enough: 0x1F ends in `1f`.
            out.append("\\u00");
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    // Copies what follows the last escape, or the whole text if there was none.
    out.append(text.substr(run));
    out.push_back('"');
}

} // namespace saltmarch
