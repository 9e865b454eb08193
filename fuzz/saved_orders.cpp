// The readers of orders (which arrive from other players), tasks, tick
// orders with their ships, hits and jobs. The first byte picks the record;
// a record that reads is written, and what was written must read back and
// write the same bytes again.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/saved/job_json.hpp"
#include "game/saved/kinds_json.hpp"
#include "game/saved/order_json.hpp"
#include "game/saved/struck_json.hpp"
#include "game/saved/task_json.hpp"
#include "game/saved/tick_order_json.hpp"

namespace saltmarch {
namespace {

template <typename T>
void round_trip(Bytes input) {
    auto value = from_json<T>(input);
    if (!value) {
        if (value.error().text().empty()) std::abort();
        return;
    }
    const std::string first = to_json(*value);
    // A float beyond the 32-bit range reads as an infinity and is written as
    // null, which a float field refuses; everything else must come back.
    auto again = from_json<T>(first);
    if (!again) {
        if (first.find("null") == std::string::npos) std::abort();
        return;
    }
    if (!(*again == *value) && first.find("null") == std::string::npos) std::abort();
    if (to_json(*again) != first) std::abort();
}

} // namespace
} // namespace saltmarch

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace saltmarch;
    if (size == 0) return 0;
    const Bytes input(data + 1, size - 1);
    switch (data[0] % 6) {
    case 0: round_trip<std::vector<Order>>(input); break;
    case 1: round_trip<std::vector<Task>>(input); break;
    case 2: round_trip<TickOrders>(input); break;
    case 3: round_trip<std::vector<Struck>>(input); break;
    case 4: round_trip<std::vector<computer::Job>>(input); break;
    default: round_trip<std::vector<FleetOrder>>(input); break;
    }
    return 0;
}
