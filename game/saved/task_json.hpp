#pragma once
// Stand-in for the saved form of the ship task, which belongs to the orders
// and tasks code and replaces this file with the task enumeration. Until
// then a task is its one variant here, {"Sell":{…sale…}}.

#include "game/saved/ship_parts_json.hpp"
#include "game/scene/task.hpp"

namespace saltmarch {

template <>
struct JsonCodec<Task> {
    static void write(JsonWriter& out, const Task& task) {
        out.raw("{\"Sell\":");
        JsonCodec<Sale>::write(out, std::get<Task::Sell>(task.value).sale);
        out.raw('}');
    }
    static JsonResult<void> read(JsonReader& in, Task& task) {
        static constexpr std::array<std::string_view, 1> names{"Sell"};
        auto& sell = task.value.emplace<Task::Sell>();
        return json_detail::read_tagged(
            in, names.data(), names.size(),
            [](std::size_t) -> JsonResult<void> {
                return json_fail("invalid type: unit variant, expected newtype variant");
            },
            [&](std::size_t) { return JsonCodec<Sale>::read(in, sell.sale); });
    }
    static std::string expected() { return "enum Task"; }
};

} // namespace saltmarch
