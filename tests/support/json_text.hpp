#pragma once
// A test-side writer of saved-record JSON texts. A record is described once
// as its keys with the JSON text of each value, in declaration order; the
// object form, the array form and their cut-down variants are made from that
// description, so a test says which keys it leaves out instead of repeating
// hand-edited copies of a record.

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace saltmarch::test {

struct JsonField {
    std::string key;
    std::string value;
};

class JsonText {
public:
    JsonText(std::initializer_list<JsonField> fields) : fields_(fields) {}
    explicit JsonText(std::vector<JsonField> fields) : fields_(std::move(fields)) {}
    // The fields of a compact JSON object as a writer put it out, each value
    // kept as its text.
    static JsonText of_object(std::string_view compact);

    std::size_t size() const { return fields_.size(); }
    const std::vector<JsonField>& fields() const { return fields_; }

    // {"key":value,...} with every field in order.
    std::string object() const;
    // The object form without the named keys.
    std::string object_without(std::initializer_list<std::string_view> keys) const;
    // The object form with only the named keys, in declaration order.
    std::string object_only(std::initializer_list<std::string_view> keys) const;
    // The object form with its keys in reverse order.
    std::string object_reversed() const;
    // The array form of the first `count` values.
    std::string array(std::size_t count) const;
    std::string array() const { return array(fields_.size()); }

    // A copy with one value replaced; the key must exist.
    JsonText with(std::string_view key, std::string value) const;
    // A copy with a key the record does not know added at the end.
    JsonText with_extra(std::string key, std::string value) const;

private:
    std::vector<JsonField> fields_;
};

// [a,b,...] of the given value texts.
std::string json_array(std::initializer_list<std::string> values);
// [v,v,...] of `count` copies of one value text.
std::string json_repeat(std::string_view value, std::size_t count);
// `count` copies of a piece of text back to back, for values nested deep.
std::string repeat_text(std::string_view piece, std::size_t count);
// `depth` arrays, each the only member of the one around it.
std::string nested_arrays(std::size_t depth);

// Runs /usr/bin/python3 with a script that reads the JSON text from standard
// input; gives what the script prints, or "python3 failed" when it fails.
std::string run_python_on(std::string_view script, std::string_view input);

} // namespace saltmarch::test
