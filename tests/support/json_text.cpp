/*
 * Takes compact JSON object text apart into keys and raw value texts and puts them together again
 * in other shapes, for trying a reader on changed input. of_object does the splitting; the members
 * then write the fields in full, in part, reversed or as an array, or return a changed copy and
 * leave the original alone. Values are never parsed or escaped, so whatever is passed in must
 * already be JSON text. The free functions build plain array and repeated text, and the last one
 * hands text to a Python script.
 */
#include "tests/support/json_text.hpp"

#include "tests/support/run_tool.hpp"
#include "tests/support/temp_dir.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace saltmarch::test {

namespace {

bool named(std::initializer_list<std::string_view> keys, std::string_view key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// The comma goes before every kept field but the first, so dropping the first or last field leaves
// none astray, and keeping no field gives {}. Keys are put between quotes exactly as stored.
template <typename Keep>
std::string object_of(const std::vector<JsonField>& fields, Keep keep) {
    std::string text = "{";
    bool first = true;
    for (const JsonField& field : fields) {
        if (!keep(field)) continue;
        if (!first) text += ',';
        first = false;
        text += fmt::format("\"{}\":{}", field.key, field.value);
    }
    return text + "}";
}

} // namespace

// Compact means no spaces outside strings, as the key is cut out by counting from the colon. In
// {"a":1,"b":2} the first key starts at 1 and its colon is at 4, giving one character from
// position 2; the value then runs from 5 to the comma at 6.
JsonText JsonText::of_object(std::string_view compact) {
    // Splits at the commas and colons of the outer object only: inside
    // strings, arrays and nested objects they belong to the value.
    std::vector<JsonField> fields;
    if (compact.size() < 2 || compact.front() != '{' || compact.back() != '}') {
        throw std::logic_error("not a compact JSON object");
    }
    std::size_t depth = 0;
    bool in_string = false;
    std::size_t start = 1;
    std::string key;
    // An empty stretch adds no field, which is how {} yields an empty list.
    auto finish = [&](std::size_t end) {
        if (end > start) fields.push_back({key, std::string(compact.substr(start, end - start))});
        start = end + 1;
    };
    // Stops short of the outer closing brace, so depth stays 0 between the outer fields and is
    // never taken below it by that brace.
    for (std::size_t i = 1; i + 1 < compact.size(); ++i) {
        const char c = compact[i];
        if (in_string) {
            // Steps over the escaped character, so that \" does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                in_string = false;
            continue;
        }
        if (c == '"')
            in_string = true;
        else if (c == '[' || c == '{')
            ++depth;
        else if (c == ']' || c == '}')
            --depth;
        else if (depth == 0 && c == ':' && key.empty()) {
            key = std::string(compact.substr(start + 1, i - start - 2));
            start = i + 1;
        } else if (depth == 0 && c == ',') {
            finish(i);
            // Cleared after finish has used it; an empty key is what lets the next colon be taken
            // as the end of a key.
            key.clear();
        }
    }
    // The last field has no comma after it, so the closing brace ends it.
    finish(compact.size() - 1);
    return JsonText(std::move(fields));
}

std::string JsonText::object() const {
    return object_of(fields_, [](const JsonField&) { return true; });
}

std::string JsonText::object_without(std::initializer_list<std::string_view> keys) const {
    return object_of(fields_, [&](const JsonField& field) { return !named(keys, field.key); });
}

std::string JsonText::object_only(std::initializer_list<std::string_view> keys) const {
    return object_of(fields_, [&](const JsonField& field) { return named(keys, field.key); });
}

std::string JsonText::object_reversed() const {
    std::vector<JsonField> reversed(fields_.rbegin(), fields_.rend());
    return object_of(reversed, [](const JsonField&) { return true; });
}

// Stops at the last field when count is larger, and gives [] for 0. Keys are lost, so the order of
// the fields carries the meaning.
std::string JsonText::array(std::size_t count) const {
    std::string text = "[";
    for (std::size_t i = 0; i < count && i < fields_.size(); ++i) {
        if (i != 0) text += ',';
        text += fields_[i].value;
    }
    return text + "]";
}

// Throws when the key is absent, so a misspelt key cannot pass for a change that was made.
JsonText JsonText::with(std::string_view key, std::string value) const {
    std::vector<JsonField> fields = fields_;
    auto found = std::find_if(fields.begin(), fields.end(),
                              [&](const JsonField& field) { return field.key == key; });
    if (found == fields.end()) throw std::logic_error(fmt::format("no key {} in the record", key));
    found->value = std::move(value);
    return JsonText(std::move(fields));
}

// Does not look for the key first: one that is already there appears twice in the text.
JsonText JsonText::with_extra(std::string key, std::string value) const {
    std::vector<JsonField> fields = fields_;
    fields.push_back({std::move(key), std::move(value)});
    return JsonText(std::move(fields));
}

// The values go in as they stand: 1 and "x" with its own quotes give [1,"x"].
std::string json_array(std::initializer_list<std::string> values) {
    std::string text = "[";
    bool first = true;
    for (const std::string& value : values) {
        if (!first) text += ',';
        first = false;
        text += value;
    }
    return text + "]";
}

std::string json_repeat(std::string_view value, std::size_t count) {
    std::string text = "[";
    for (std::size_t i = 0; i < count; ++i) {
        if (i != 0) text += ',';
        text += value;
    }
    return text + "]";
}

std::string repeat_text(std::string_view piece, std::size_t count) {
    std::string text;
    text.reserve(piece.size() * count);
    for (std::size_t i = 0; i < count; ++i)
        text += piece;
    return text;
}

// A depth of 3 gives [[[]]]; 0 gives an empty text, not an empty array.
std::string nested_arrays(std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

std::string run_python_on(std::string_view script, std::string_view input) {
    TempDir dir;
    const auto script_path = dir / "check.py";
    // The stream is a temporary, closed at the end of this statement, so the script is fully
    // written before Python opens it.
    std::ofstream(script_path) << script;
    // Error output is merged into the result, so a Python traceback shows up in the returned text.
    auto output =
        run_tool("/usr/bin/python3 '" + script_path.string() + "' 2>&1", std::string(input));
    return output ? *output : "python3 failed";
}

} // namespace saltmarch::test
