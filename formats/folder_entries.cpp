#include "formats/folder_entries.hpp"

#include "formats/files.hpp"

#include <system_error>
#include <utility>

namespace saltmarch {

namespace fs = std::filesystem;

std::vector<fs::path> collect_save_entries(const fs::path& folder) {
    std::vector<fs::path> entries;
    auto listing = list_dir(folder);
    if (!listing) return entries;
    for (const DirEntry& entry : *listing) {
        fs::path path = folder / entry.name;
        // A link counts as what it leads to; one that leads nowhere, or whose
        // target's type cannot be read, is passed over.
        std::error_code type_error;
        const bool file = entry.kind == DirEntryKind::File ||
                          (entry.kind == DirEntryKind::Symlink &&
                           fs::is_regular_file(path, type_error) && !type_error);
        if (file) entries.push_back(std::move(path));
    }
    return entries;
}

} // namespace saltmarch
