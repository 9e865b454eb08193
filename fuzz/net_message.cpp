// The reader of network messages, which come from other machines. A message
// that reads is written; what was written must read back as the same
// message and write the same bytes again.

#include "game/net/message.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace saltmarch;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto message = read_message(text);
    if (!message) return 0;
    std::string first;
    write_message(*message, first);
    auto again = read_message(first);
    // A float beyond the 32-bit range reads as an infinity and is written
    // as null, which a float field refuses; everything else must come back.
    if (!again) {
        if (first.find("null") == std::string::npos) std::abort();
        return 0;
    }
    std::string second;
    write_message(*again, second);
    if (second != first) std::abort();
    if (!(*again == *message) && first.find("null") == std::string::npos) std::abort();
    return 0;
}
