#pragma once
// Recognising a data folder and the old game's CD, and copying the data from
// the CD into a data folder of our own. Names on the CD may be in any letter
// case; every installed file is named in lower case.

#include "formats/bytes.hpp"
#include "formats/files.hpp"

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace saltmarch {

// The first entry of `folder`, in listing order, whose name equals `name`
// ignoring ASCII letter case, joined to the folder. A path that is not a
// folder gives none; a folder that cannot be listed gives the Io error.
Expected<std::optional<std::filesystem::path>> find_in_dir(const std::filesystem::path& folder,
                                                           std::string_view name);

// maplib.dkx at the top and objects.dkx in `data`, all in any letter case;
// errors count as no.
bool has_game_data(const std::filesystem::path& folder);
// SETUP.DAT at the top; errors count as no.
bool is_game_cd(const std::filesystem::path& folder);

// Why an installation stopped: the system's error kind and the text for the user.
struct InstallError {
    std::error_code code;
    std::string message;
    bool operator==(const InstallError&) const = default;
};

// Copies `data`, `sound` (and `video` when asked) and id_cd.dsk from the CD and
// unpacks the members of SETUP.DAT into `dest`, one progress line per file on
// `progress`; `copying` hears how far the copy of the file last named has got.
// Files are written under a temporary name and renamed into place, so a
// failure never leaves half a file under its real name, and the installation
// succeeds only when `dest` then passes has_game_data.
std::expected<void, InstallError> install_from_cd(const std::filesystem::path& cd,
                                                  const std::filesystem::path& dest,
                                                  bool with_video, std::ostream& progress,
                                                  const CopyProgress& copying = {});

} // namespace saltmarch
