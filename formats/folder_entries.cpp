#include "formats/folder_entries.hpp"

#include <system_error>

namespace saltmarch {

namespace fs = std::filesystem;

std::vector<fs::path> collect_save_entries(const fs::path& folder) {
    std::vector<fs::path> entries;
    std::error_code error;
    fs::directory_iterator it(folder, error);
    if (error) return entries;
    // An entry whose type cannot be read is passed over; an iterator that
    // cannot step on ends the listing with what it has.
    for (const fs::directory_iterator end; it != end; it.increment(error)) {
        if (error) break;
        std::error_code type_error;
        if (it->is_regular_file(type_error) && !type_error) entries.push_back(it->path());
    }
    return entries;
}

} // namespace saltmarch
