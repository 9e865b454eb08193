#include "game/app/rules/table_titles.hpp"

#include "formats/bytes.hpp"
#include "formats/install.hpp"

#include <fstream>
#include <vector>

namespace saltmarch {

namespace {

constexpr std::size_t kTextStart = 4;
constexpr std::size_t kTextBytes = 260;

} // namespace

TableTitles read_table_titles(const std::filesystem::path& data_folder) {
    const auto found = find_in_dir(data_folder, "id_cd.dsk");
    if (!found || !*found) return {};
    // Only the header and the longest text are read: the rest could never
    // change the result, and a huge file costs nothing.
    std::ifstream in(**found, std::ios::binary);
    if (!in) return {};
    std::vector<std::uint8_t> bytes(kTextStart + kTextBytes);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (in.bad()) return {};
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (bytes.size() < kTextStart) return {};

    TableTitles titles;
    titles.mask = bytes[0];
    const std::string text = latin1_until_nul(Bytes(bytes).subspan(kTextStart));
    for (std::size_t slot = 0; slot < titles.titles.size(); ++slot) {
        if ((titles.mask >> slot) & 1U) {
            titles.titles[slot] = text;
            break;
        }
    }
    return titles;
}

} // namespace saltmarch
