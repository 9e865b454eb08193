// The executable comes from the user's data folder: any bytes must give
// strings or an error, never a crash or a runaway walk.

#include "formats/exe_strings.hpp"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)saltmarch::read_exe_strings(saltmarch::Bytes(data, size));
    return 0;
}
