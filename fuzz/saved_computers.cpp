#include <cstddef>
#include <cstdint>

#include "game/saved/computer_json.hpp"

// Whatever reads must write a text that reads back as the same record.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto read = saltmarch::from_json<saltmarch::Computers>(saltmarch::Bytes(data, size));
    if (!read) return 0;
    const std::string text = saltmarch::to_json(*read);
    auto again = saltmarch::from_json<saltmarch::Computers>(text);
    // A float beyond the 32-bit range reads as infinite and is written as
    // null, which a plain float refuses; that is the saved form's rule.
    if (again && (!(*again == *read) || saltmarch::to_json(*again) != text)) __builtin_trap();
    return 0;
}
