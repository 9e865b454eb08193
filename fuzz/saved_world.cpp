// The world, creature, battle and campaign records as read from a saved game
// or a campaign report. The first byte picks the record; a record that reads
// is written, and what was written must read back and write the same bytes.

#include "game/saved/battle_json.hpp"
#include "game/saved/campaign_json.hpp"
#include "game/saved/creature_json.hpp"
#include "game/saved/world_json.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace saltmarch {
namespace {

template <typename T>
void round_trip(Bytes input) {
    auto read = from_json<T>(input);
    if (!read) {
        if (read.error().text().empty()) std::abort();
        return;
    }
    const std::string first = to_json(*read);
    // A float beyond the 32-bit range reads as an infinity and is written as
    // null, which a float field refuses; everything else must come back.
    auto again = from_json<T>(first);
    if (!again) {
        if (first.find("null") == std::string::npos) std::abort();
        return;
    }
    if (to_json(*again) != first) std::abort();
}

using Reader = void (*)(Bytes);
constexpr Reader readers[] = {
    round_trip<Battle>,       round_trip<ReportBody>,   round_trip<Walker>,
    round_trip<Flyer>,        round_trip<Nest>,         round_trip<Leviathans>,
    round_trip<Towns>,        round_trip<Stats>,        round_trip<Wind>,
    round_trip<Volcanoes>,    round_trip<Magic>,        round_trip<Levels>,
    round_trip<Construction>, round_trip<Training>,     round_trip<ShipOrder>,
    round_trip<RefitBatches>, round_trip<UnitMend>,     round_trip<StockRepair>,
    round_trip<Jam>,          round_trip<Lairs>,        round_trip<Hazards>,
    round_trip<HouseFades>,   round_trip<BuildingFire>, round_trip<Plank>,
};

} // namespace
} // namespace saltmarch

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace saltmarch;
    if (size == 0) return 0;
    const std::size_t pick = data[0] % std::size(readers);
    readers[pick](Bytes(data + 1, size - 1));
    return 0;
}
