#pragma once
// The saved form of a ship's task: {"Found":{"cx":31,"cy":17,...}}, never a
// bare string, since every task carries data. Read back also from the array
// form of the fields and with the defaults of records that leave fields out.

#include "game/json/json_codecs.hpp"
#include "game/saved/ids_json.hpp"
#include "game/scene/task.hpp"

#include <cstddef>
#include <string>
#include <string_view>

namespace saltmarch {

// Declared here and defined once in task_json.cpp, so that the ship record's
// readers do not each instantiate the fifteen variant readers.
template <>
struct JsonCodec<Task> {
    static void write(JsonWriter& out, const Task& task);
    static JsonResult<void> read(JsonReader& in, Task& task);
    static std::string expected();
};

template <>
struct JsonCodec<GatherPhase> {
    static void write(JsonWriter& out, const GatherPhase& phase);
    static JsonResult<void> read(JsonReader& in, GatherPhase& phase);
    static std::string expected();
};

} // namespace saltmarch
