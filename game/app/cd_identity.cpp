// The identity file of the CD copied into the data folder: a flags byte, and
// a Latin-1 text that goes to the slot of the flags' lowest set bit.

#include "formats/bytes.hpp"
#include "game/app/app.hpp"

#include <fstream>
#include <iterator>

namespace saltmarch {

CdIdentity read_cd_identity(const std::filesystem::path& data_folder) {
    CdIdentity identity;
    std::ifstream file(data_folder / "id_cd.dsk", std::ios::binary);
    if (!file) return identity;
    // Four header bytes and at most 260 of text.
    std::vector<std::uint8_t> bytes(4 + 260);
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(file.gcount()));
    if (bytes.empty()) return identity;
    identity.flags = bytes[0];
    const Bytes text = bytes.size() > 4 ? Bytes(bytes).subspan(4) : Bytes{};
    for (std::size_t slot = 0; slot < 4; ++slot)
        if ((identity.flags & (1U << slot)) != 0) {
            identity.texts[slot] = latin1_until_nul(text);
            break;
        }
    return identity;
}

} // namespace saltmarch
