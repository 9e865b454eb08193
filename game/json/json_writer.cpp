/*
 * Formats numbers and strings as JSON text at the end of the writer's buffer. Integers are built
 * in a small stack array and appended in one go. Floats take a longer path: the standard library
 * supplies the shortest digits in scientific form, shortest_text splits them into bare digits and
 * an exponent, and layout places the point.
 */
#include "game/json/json_writer.hpp"

#include "game/json/json_reader.hpp"

#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

namespace saltmarch {

void JsonWriter::write_unsigned(std::uint64_t value) {
    // The largest 64-bit value, 18446744073709551615, has exactly 20 digits, so to_chars cannot
    // run out of room.
    char digits[20];
    auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    buffer_.append(digits, end);
}

void JsonWriter::write_signed(std::int64_t value) {
    // Nineteen digits and a minus sign at most.
    char digits[20];
    auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    buffer_.append(digits, end);
}

void JsonWriter::write_u128(uint128 value) {
    // The largest 128-bit value has 39 digits. They are filled in from the back, last digit first,
    // and the loop runs once even for zero, which gives "0".
    char digits[39];
    std::size_t at = sizeof digits;
    do {
        digits[--at] = static_cast<char>('0' + static_cast<int>(value % 10));
        value /= 10;
    } while (value != 0);
    buffer_.append(digits + at, digits + sizeof digits);
}

void JsonWriter::write_f32(float value) {
    if (!std::isfinite(value)) {
        write_null();
        return;
    }
    buffer_.append(f32_text(value));
}

void JsonWriter::write_string(std::string_view text) {
    append_json_string(buffer_, text);
}

namespace {

// Lays out digits d1..dn with d1 at decimal exponent e: fixed notation for e
// from -6 to 12, exponent notation (no plus sign, no leading zeros) beyond.
std::string layout(bool negative, std::string_view digits, int e) {
    std::string out;
    if (negative) out.push_back('-');
    const int n = static_cast<int>(digits.size());
    if (e >= -6 && e <= 12) {
        // All digits lie left of the point: "12345679" with e = 8 gets one zero and becomes
        // "123456790.0".
        if (n <= e + 1) {
            out.append(digits);
            out.append(static_cast<std::size_t>(e + 1 - n), '0');
            out.append(".0");
        } else if (e >= 0) {
            out.append(digits.substr(0, static_cast<std::size_t>(e + 1)));
            out.push_back('.');
            out.append(digits.substr(static_cast<std::size_t>(e + 1)));
        } else {
            // "1" with e = -6 gets five zeros after the point: "0.000001".
            out.append("0.");
            out.append(static_cast<std::size_t>(-e - 1), '0');
            out.append(digits);
        }
        return out;
    }
    out.push_back(digits[0]);
    if (n > 1) {
        out.push_back('.');
        out.append(digits.substr(1));
    }
    out.push_back('e');
    char exponent[8];
    out.append(exponent, std::to_chars(exponent, exponent + sizeof exponent, e).ptr);
    return out;
}

// The shortest round-trip digits of a value, from the standard library's
// scientific form "d.ddde±x" (which picks the nearest of equally short ones).
template <typename Float>
std::string shortest_text(Float value) {
    if (value == 0) return std::signbit(value) ? "-0.0" : "0.0";
    char buffer[64];
    // The sign is taken off here and handed to layout separately, so the text holds only digits,
    // point and exponent. The value must be finite, as the split below relies on the 'e'.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                   std::chars_format::scientific);
    std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
    const auto mark = text.find('e');
    std::string digits;
    for (char c : text.substr(0, mark))
        if (c != '.') digits.push_back(c);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    int e = 0;
    auto exponent = text.substr(mark + 1);
    // from_chars accepts a minus sign but no plus, so "+08" has to lose its sign first.
    if (exponent.front() == '+') exponent.remove_prefix(1);
    std::from_chars(exponent.data(), exponent.data() + exponent.size(), e);
    return layout(std::signbit(value), digits, e);
}

} // namespace

std::string f32_text(float value) {
    return shortest_text(value);
}
std::string shortest_double_text(double value) {
    return shortest_text(value);
}

} // namespace saltmarch
