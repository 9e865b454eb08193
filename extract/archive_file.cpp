#include "extract/archive_file.hpp"

#include <fmt/format.h>

namespace saltmarch::extract {

namespace fs = std::filesystem;

std::expected<Archive, CommandError> open_named_archive(const fs::path& path) {
    const std::string extension = path.extension().string();
    if (is_dir(path)) {
        return std::unexpected(CommandError{
            fmt::format("{}: a directory, not a .DKX/.DKD archive", path.string()), {}});
    }
    if (ascii_iequals(extension, ".avi")) {
        return std::unexpected(CommandError{
            fmt::format("{}: a video, not a .DKX/.DKD archive (the video command reads it)",
                        path.string()),
            {}});
    }
    if (!extension.empty() && !ascii_iequals(extension, ".dkx") &&
        !ascii_iequals(extension, ".dkd")) {
        return std::unexpected(
            CommandError{fmt::format("{}: not a .DKX/.DKD archive", path.string()), {}});
    }
    auto archive = open_archive(path);
    if (archive) return std::move(*archive);
    // A missing half of the pair is a missing file, as the system says it.
    if (const auto* missing = std::get_if<FormatError::NotFound>(&archive.error().value)) {
        return std::unexpected(CommandError{
            fmt::format("{}: {}", missing->name,
                        std::make_error_code(std::errc::no_such_file_or_directory).message()),
            {}});
    }
    // The reader says which of the pair it found damaged; the message names
    // that file as it lies on the disk.
    fs::path file = path;
    if (const auto* bad = std::get_if<FormatError::Invalid>(&archive.error().value)) {
        const std::string_view which = bad->what.starts_with("DKD") ? "dkd" : "dkx";
        if (auto found = find_sibling(path, which)) file = *found;
    }
    return std::unexpected(CommandError::in_file(archive.error(), file));
}

CommandError entry_error(const FormatError& error, const fs::path& path, std::string_view entry) {
    CommandError out = CommandError::from(error);
    // Most entry errors name the entry themselves; the decoder's do not.
    out.message = out.message.find(entry) == std::string::npos
                      ? fmt::format("{}: {}: {}", path.string(), entry, out.message)
                      : fmt::format("{}: {}", path.string(), out.message);
    return out;
}

} // namespace saltmarch::extract
