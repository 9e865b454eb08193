// SETUP.DAT comes from whatever the user points at as the CD: any bytes must
// parse and unpack or fail, never crash or ask for memory the file cannot
// account for.

#include "formats/installer.hpp"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto archive = saltmarch::parse_installer(saltmarch::Bytes(data, size));
    if (!archive) return 0;
    for (const auto& member : archive->members)
        (void)saltmarch::extract_member(*archive, member);
    return 0;
}
