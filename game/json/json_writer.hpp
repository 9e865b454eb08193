#pragma once
// The compact JSON text of saved games and network messages: one growing
// buffer, no blanks anywhere, numbers formatted straight into it. Appending
// only fails when memory runs out, so the writers return nothing.

#include <cstdint>
#include <string>
#include <string_view>

namespace saltmarch {

// The saved games' one 128-bit number (`permits`); the keyword keeps the
// pedantic warning about the extension quiet.
__extension__ typedef unsigned __int128 uint128;

class JsonWriter {
public:
    JsonWriter() { buffer_.reserve(128); }

    void raw(char c) { buffer_.push_back(c); }
    void raw(std::string_view text) { buffer_.append(text); }

    void write_null() { raw("null"); }
    void write_bool(bool value) { raw(value ? std::string_view("true") : "false"); }
    void write_unsigned(std::uint64_t value);
    void write_signed(std::int64_t value);
    void write_u128(uint128 value);
    // The shortest text that reads back as the same float; null when it is
    // not finite.
    void write_f32(float value);
    void write_string(std::string_view text);

    const std::string& text() const { return buffer_; }
    std::string take() { return std::move(buffer_); }

private:
    std::string buffer_;
};

// The shortest text of a finite 32-bit float as the saved games spell it:
// "1.0", "0.000001", "123456790.0", "1e13", "1.5e-7", "-0.0".
std::string f32_text(float value);

// One record's object being written: a comma before every field but the
// first. The engine writes declared records through it; a record with a
// hand-made form uses it directly:
//
//   RecordWriter record(out);
//   record.key("of");  write_json(out, towns.of);
//   record.close();
class RecordWriter {
public:
    explicit RecordWriter(JsonWriter& out) : out_(out) { out_.raw('{'); }
    // The field prefix: a comma unless first, the quoted key, a colon.
    void key(std::string_view name) {
        if (!first_) out_.raw(',');
        first_ = false;
        out_.write_string(name);
        out_.raw(':');
    }
    void close() { out_.raw('}'); }
    JsonWriter& out() { return out_; }

private:
    JsonWriter& out_;
    bool first_ = true;
};

} // namespace saltmarch
