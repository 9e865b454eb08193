/*
 * Checks that a help page which decodes accounts for the whole input, without leftover bytes.
 */
#include "formats/help.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace saltmarch;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto page = decode_help_page({data, size});
    if (page && page->size() * kHelpItemSize != size) std::abort();
    return 0;
}
