#pragma once
// The regular files of one folder, as the saved-game, start-report and
// CD-track lists take them.

#include <filesystem>
#include <vector>

namespace saltmarch {

// The paths of the folder's regular files (links followed), sorted by name as
// `list_dir` lists them: directories and links whose target is no file are
// skipped; a folder that cannot be listed has none.
std::vector<std::filesystem::path> collect_save_entries(const std::filesystem::path& folder);

} // namespace saltmarch
