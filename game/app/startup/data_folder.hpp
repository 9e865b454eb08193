#pragma once
// Which folder the game data is read from: the one given, the one remembered,
// one beside the program, or, on a first run, one the user picks (a CD is
// copied into a folder of our own first).

#include "game/assets/error_chain.hpp"
#include "game/platform/dialogs.hpp"
#include "game/platform/folders.hpp"

#include <expected>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <variant>

namespace saltmarch {

struct DataFolderCancelled {
    bool operator==(const DataFolderCancelled&) const = default;
};
using DataFolderChoice = std::variant<std::filesystem::path, DataFolderCancelled>;

// `progress` takes the copy's lines. A run that cannot show its questions
// fails rather than end as if the user had cancelled.
std::expected<DataFolderChoice, ErrorChain>
choose_data_folder(const std::optional<std::filesystem::path>& given, Dialogs& dialogs,
                   const PlatformPlaces& places, std::ostream& progress);

// A/Quorle/gamedata when that folder exists, else A/Saltmarch/gamedata; A is
// the data home, "." without one.
std::filesystem::path install_target(const PlatformPlaces& places);

// Into the settings file's `data`; nothing is reported.
void remember_data_folder(const PlatformPlaces& places, const std::filesystem::path& folder);

} // namespace saltmarch
