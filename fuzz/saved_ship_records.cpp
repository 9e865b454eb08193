// Untrusted saved-game text read as the ship and map-object records. The
// first byte picks the record; whatever reads must write and read back to
// the same text. A number too large for a float reads as infinite, which
// the writer can only put as null and the reader then refuses: that one
// failure to read back is the format's, not a fault.

#include "game/saved/saved_fire_json.hpp"
#include "game/saved/saved_object_json.hpp"
#include "game/saved/saved_shot_json.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

template <typename T>
void read_and_rewrite(std::string_view text) {
    auto read = saltmarch::from_json<T>(text);
    if (!read) return;
    const std::string written = saltmarch::to_json(*read);
    auto again = saltmarch::from_json<T>(written);
    if (!again) {
        if (again.error().message.find("null") == std::string::npos) std::abort();
        return;
    }
    if (saltmarch::to_json(*again) != written) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 4) {
    case 0:
        read_and_rewrite<saltmarch::SavedObject>(text);
        break;
    case 1:
        read_and_rewrite<saltmarch::Shot>(text);
        break;
    case 2:
        read_and_rewrite<saltmarch::ShipFire>(text);
        break;
    default:
        read_and_rewrite<saltmarch::LoadLink>(text);
        break;
    }
    return 0;
}
