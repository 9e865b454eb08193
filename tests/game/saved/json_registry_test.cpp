// Every ship and map-object record declared to the record engine: a fully
// populated value goes through the writer and both read forms unchanged.
// (That a declaration covers every member the engine checks as it compiles.)

#include "game/saved/combatant_json.hpp"
#include "game/saved/saved_fire_json.hpp"
#include "game/saved/saved_object_json.hpp"
#include "game/saved/saved_shot_json.hpp"
#include "game/saved/ship_json.hpp"
#include "tests/support/json_text.hpp"
#include "tests/support/ship_samples.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <tuple>
#include <utility>

namespace saltmarch {

namespace {

template <typename T>
constexpr std::size_t declared_count() {
    return std::tuple_size_v<std::remove_cvref_t<decltype(JsonRecord<T>::fields)>>;
}

template <typename T>
struct Entry {
    using Record = T;
    T sample;
};

// Every declared record of these records' family, fully populated.
auto registry() {
    return std::tuple{
        Entry<Crew>{test::sample_crew()},
        Entry<HealSlot>{test::sample_heal_slot()},
        Entry<ShipMagic>{test::sample_ship_magic()},
        Entry<Gathered>{test::sample_gathered()},
        Entry<Sale>{test::sample_sale()},
        Entry<Build>{test::sample_build()},
        Entry<Treasure>{test::sample_treasure()},
        Entry<Aim>{test::sample_aim()},
        Entry<Behaviour>{test::sample_behaviour()},
        Entry<Closing>{test::sample_closing()},
        Entry<RoutePlan>{test::sample_route_plan()},
        Entry<CloseIn>{test::sample_close_in()},
        Entry<Grapple>{test::sample_grapple()},
        Entry<RamRun>{test::sample_ram_run()},
        Entry<RamHit>{test::sample_ram_hit()},
        Entry<LoadRun>{test::sample_load_run()},
        Entry<Landing>{test::sample_landing()},
        Entry<Net>{test::sample_net()},
        Entry<Hunt>{test::sample_hunt()},
        Entry<Ship>{test::sample_ship()},
        Entry<FortMasks>{test::sample_fort_masks()},
        Entry<FortFire>{test::sample_fort_fire()},
        Entry<Combatant>{test::sample_combatant()},
        Entry<Deposit>{test::sample_deposit()},
        Entry<SavedObject>{test::sample_saved_object()},
        Entry<ShipFire>{test::sample_saved_fire()},
        Entry<LoadLink>{test::sample_load_link()},
        Entry<Shot>{test::sample_saved_shot()},
    };
}

template <typename T>
void check_entry(const Entry<T>& entry, std::string& all_written) {
    SCOPED_TRACE(JsonCodec<T>::expected());
    // A sample field left at its default would hide a field the writer or
    // the reader drops.
    const T fresh{};
    auto populated = [&](const auto& f) {
        EXPECT_FALSE(f.of(entry.sample) == f.of(fresh))
            << "sample field " << f.key << " is at its default";
    };
    std::apply([&](const auto&... f) { (populated(f), ...); }, JsonRecord<T>::fields);
    // Each key names its own field by position; any other key names none.
    std::size_t position = 0;
    auto named = [&](const auto& f) { EXPECT_EQ(json_field_index<T>(f.key), position++); };
    std::apply([&](const auto&... f) { (named(f), ...); }, JsonRecord<T>::fields);
    EXPECT_EQ(json_field_index<T>("no such key"), declared_count<T>());

    const std::string written = to_json(entry.sample);
    const test::JsonText fields = test::JsonText::of_object(written);
    EXPECT_EQ(fields.size(), declared_count<T>());
    auto from_object = from_json<T>(written);
    ASSERT_TRUE(from_object) << from_object.error().text();
    EXPECT_EQ(*from_object, entry.sample);
    EXPECT_EQ(to_json(*from_object), written);
    auto from_array = from_json<T>(fields.array());
    ASSERT_TRUE(from_array) << from_array.error().text();
    EXPECT_EQ(*from_array, entry.sample);

    if (!all_written.empty()) all_written += ',';
    all_written += written;
}

TEST(JsonRegistry, EveryRecordRoundTripsWhole) {
    std::string all_written;
    std::apply([&](const auto&... entry) { (check_entry(entry, all_written), ...); }, registry());

    // An independent reader takes every written record as one JSON object
    // with unique keys.
    const std::string script = R"(import json, sys
def pairs(p):
    keys = [k for k, _ in p]
    assert len(keys) == len(set(keys)), keys
    return dict(p)
records = json.load(sys.stdin, object_pairs_hook=pairs)
print(" ".join(str(len(r)) for r in records))
)";
    std::string counts;
    std::apply(
        [&](const auto&... entry) {
            ((counts +=
              std::to_string(
                  declared_count<typename std::remove_cvref_t<decltype(entry)>::Record>()) +
              " "),
             ...);
        },
        registry());
    counts.back() = '\n';
    EXPECT_EQ(test::run_python_on(script, "[" + all_written + "]"), counts);
}

} // namespace
} // namespace saltmarch
