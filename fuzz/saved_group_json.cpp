// The readers of the group-command records. The
// first byte picks the record, the rest is its JSON text. A record that reads
// is written, and what was written must read back equal and write the same
// bytes again.

#include "game/saved/group_json.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <tuple>

namespace {

using namespace saltmarch;

using Records = std::tuple<Route, HumanAttack, FleetAttack, GatherZone, HumanGuard, HumanFound,
                           HumanGroup, WaypointMove>;

template <typename T>
void check(Bytes input) {
    auto first = from_json<T>(input);
    if (!first) {
        if (first.error().text().empty()) std::abort();
        return;
    }
    const std::string written = to_json(*first);
    auto again = from_json<T>(written);
    if (!again || !(*again == *first) || to_json(*again) != written) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    constexpr std::size_t count = std::tuple_size_v<Records>;
    const std::size_t pick = data[0] % count;
    const Bytes input(data + 1, size - 1);
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        ((pick == I ? check<std::tuple_element_t<I, Records>>(input) : void()), ...);
    }(std::make_index_sequence<count>{});
    return 0;
}
