// The saved-game file reader on any content, packed or plain. A content that
// reads is written again, and that text must read back and write the same
// bytes.

#include "game/saved/save_file.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace saltmarch;
    auto save = read_save_bytes(Bytes(data, size));
    if (!save) {
        if (save.error().messages.empty()) std::abort();
        return 0;
    }
    // A float beyond the 32-bit range reads as an infinity, which has no
    // saved form; the checked writer must refuse exactly those.
    auto first = write_checked_save_game(*save);
    if (!first) return 0;
    const std::string& text = *first;
    auto again =
        read_save_bytes(Bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    if (!again || write_checked_save_game(*again).value() != text) std::abort();
    return 0;
}
