#include "formats/install.hpp"

#include "formats/files.hpp"
#include "formats/installer.hpp"
#include "formats/overloaded.hpp"
#include "formats/try.hpp"

#include <fmt/format.h>

#include <array>
#include <ostream>

namespace saltmarch {

namespace fs = std::filesystem;

namespace {

using Result = std::expected<void, InstallError>;

// The two files whose presence makes a data folder: maplib.dkx at the top,
// objects.dkx in data.
constexpr std::string_view kMaplib = "maplib.dkx";
constexpr std::string_view kObjects = "objects.dkx";

std::error_code code_of(const FormatError& error) {
    return std::visit(Overloaded{
                          [](const FormatError::Io& e) { return e.code; },
                          [](const FormatError::Invalid&) {
                              return std::make_error_code(std::errc::invalid_argument);
                          },
                          [](const FormatError::NotFound&) {
                              return std::make_error_code(std::errc::no_such_file_or_directory);
                          },
                      },
                      error.value);
}

// A system error shows its own text after the path that failed; a data
// error its display form.
std::string text_of(const FormatError& error) {
    return error.system_text();
}

std::unexpected<InstallError> fail(std::error_code code, std::string message) {
    return std::unexpected(InstallError{code, std::move(message)});
}

std::unexpected<InstallError> fail(const FormatError& error) {
    return fail(code_of(error), text_of(error));
}

Expected<void> copy_in_place(const fs::path& source, const fs::path& target,
                             const CopyProgress& copying) {
    return write_in_place(
        target, [&](const fs::path& to) { return saltmarch::copy_file(source, to, copying); });
}

// Members the old installer itself never wrote to the game's folder.
bool installer_skips(std::string_view name) {
    return name.starts_with('*') || name.find_first_of("/\\") != std::string_view::npos;
}

// A member name comes from the file: only one plain file name may be joined to
// the destination, on any system the data folder may be carried to.
bool plain_file_name(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    if (name.find_first_of(std::string_view(":\0", 2)) != std::string_view::npos) return false;
    return name.back() != '.' && name.back() != ' ';
}

class Installation {
public:
    Installation(const fs::path& cd, const fs::path& dest, bool with_video, std::ostream& progress,
                 const CopyProgress& copying)
        : cd_(cd), dest_(dest), with_video_(with_video), progress_(progress), copying_(copying) {}

    Result run() {
        // A mistyped CD path is that, not a folder that lacks SETUP.DAT.
        if (!is_dir(cd_)) {
            const auto code =
                std::make_error_code(path_exists(cd_) ? std::errc::not_a_directory
                                                      : std::errc::no_such_file_or_directory);
            return fail(code, fmt::format("{}: {}", cd_.string(), code.message()));
        }
        auto setup = find_in_dir(cd_, "setup.dat");
        if (!setup) return fail(setup.error());
        if (!*setup) {
            return fail(std::make_error_code(std::errc::no_such_file_or_directory),
                        fmt::format("{}: does not look like the Harrowmere CD (no SETUP.DAT)",
                                    cd_.string()));
        }
        if (auto made = create_dirs(dest_); !made) return fail(made.error());

        const std::array<std::string_view, 3> folders = {"data", "sound", "video"};
        for (std::size_t i = 0; i < (with_video_ ? 3u : 2u); ++i) {
            if (auto copied = copy_folder(folders[i]); !copied) return copied;
        }

        auto id_cd = find_in_dir(cd_, "id_cd.dsk");
        if (!id_cd) return fail(id_cd.error());
        if (*id_cd) {
            line("copy    id_cd.dsk");
            auto copied = copy_in_place(**id_cd, dest_ / "id_cd.dsk", copying_);
            if (!copied) return fail(copied.error());
        }
        return unpack(**setup);
    }

private:
    void line(const std::string& text) { progress_ << text << '\n' << std::flush; }

    Result copy_folder(std::string_view name) {
        auto found = find_in_dir(cd_, name);
        if (!found) return fail(found.error());
        if (!*found) {
            return fail(std::make_error_code(std::errc::no_such_file_or_directory),
                        fmt::format("missing directory {} on the CD", name));
        }
        const fs::path target = dest_ / name;
        if (auto made = create_dirs(target); !made) return fail(made.error());
        auto listing = list_dir(**found);
        if (!listing) return fail(listing.error());
        for (const DirEntry& entry : *listing) {
            if (entry.kind == DirEntryKind::Directory || entry.kind == DirEntryKind::Symlink) {
                continue;
            }
            const std::string lowered = ascii_lower(entry.name);
            line(fmt::format("copy    {}/{}", name, lowered));
            const fs::path source = **found / entry.name;
            auto copied = copy_in_place(source, target / lowered, copying_);
            if (!copied) {
                // Named once when the CD file failed; a failed write names
                // the destination, as cp does.
                const auto* io = std::get_if<FormatError::Io>(&copied.error().value);
                const std::string why = io != nullptr && io->path == source.string()
                                            ? io->code.message()
                                            : text_of(copied.error());
                return fail(code_of(copied.error()),
                            fmt::format("copying {}: {}", source.string(), why));
            }
        }
        return {};
    }

    Result unpack(const fs::path& setup) {
        // An uncommitted maplib.dkx goes with this value, whatever fails.
        std::optional<PartialFile> maplib;
        auto bytes = read_file(setup);
        if (!bytes) return fail(bytes.error());
        // Its errors name the file: the reader's own texts know no path.
        const auto in_setup = [&](const FormatError& error, const std::string& text) {
            return fail(code_of(error), fmt::format("{}: {}", setup.string(), text));
        };
        auto archive = parse_installer(*bytes);
        if (!archive) return in_setup(archive.error(), archive.error().display());
        for (const InstallerMember& member : archive->members) {
            if (installer_skips(member.name)) continue;
            if (!plain_file_name(member.name)) {
                line(fmt::format("skip    \"{}\" (not a plain file name)", member.name));
                continue;
            }
            auto data = extract_member(*archive, member);
            if (!data) {
                return in_setup(data.error(), fmt::format("unpacking {}: {}", member.name,
                                                          data.error().display()));
            }
            const std::string lowered = ascii_lower(member.name);
            line(fmt::format("unpack  {} ({} bytes)", lowered, data->size()));
            if (lowered == kMaplib) {
                // Written now, put in place after every other file: an
                // installation stopped before the end never looks complete.
                if (!maplib) maplib.emplace(dest_ / kMaplib);
                auto written = write_file(maplib->temporary(), *data);
                if (!written) return fail(maplib->for_target(written.error()));
                continue;
            }
            auto written = write_in_place(
                dest_ / lowered, [&](const fs::path& to) { return write_file(to, *data); });
            if (!written) return fail(written.error());
        }
        // A damaged SETUP.DAT may still read as an archive, an empty one:
        // that installs nothing and must not pass for an installation.
        if (!maplib) {
            return fail(std::make_error_code(std::errc::invalid_argument),
                        fmt::format("{} holds no game data (no {} among its {} members)",
                                    setup.string(), kMaplib, archive->members.size()));
        }
        auto objects = find_in_dir(dest_ / "data", kObjects);
        if (!objects) return fail(objects.error());
        if (!*objects) {
            return fail(std::make_error_code(std::errc::no_such_file_or_directory),
                        fmt::format("missing file data/{} on the CD", kObjects));
        }
        if (auto placed = maplib->commit(); !placed) return fail(placed.error());
        if (!has_game_data(dest_)) {
            // Whatever went wrong, nothing may look installed.
            (void)remove_file(dest_ / kMaplib);
            return fail(
                std::make_error_code(std::errc::no_such_file_or_directory),
                fmt::format("{}: holds no game data after the installation", dest_.string()));
        }
        return {};
    }

    const fs::path& cd_;
    const fs::path& dest_;
    bool with_video_;
    std::ostream& progress_;
    const CopyProgress& copying_;
};

} // namespace

Expected<std::optional<fs::path>> find_in_dir(const fs::path& folder, std::string_view name) {
    if (!is_dir(folder)) return std::nullopt;
    SALTMARCH_TRY(const std::vector<DirEntry> listing, list_dir(folder));
    for (const DirEntry& entry : listing) {
        if (ascii_iequals(entry.name, name)) return folder / entry.name;
    }
    return std::nullopt;
}

bool has_game_data(const fs::path& folder) {
    const auto maplib = find_in_dir(folder, kMaplib);
    if (!maplib || !*maplib) return false;
    // The data folder may be named in any letter case, as its files are.
    const auto data = find_in_dir(folder, "data");
    if (!data || !*data) return false;
    const auto objects = find_in_dir(**data, kObjects);
    return objects && *objects;
}

bool is_game_cd(const fs::path& folder) {
    const auto setup = find_in_dir(folder, "setup.dat");
    return setup && *setup;
}

std::expected<void, InstallError> install_from_cd(const fs::path& cd, const fs::path& dest,
                                                  bool with_video, std::ostream& progress,
                                                  const CopyProgress& copying) {
    // Files copied before a failure stay; maplib.dkx, the file that makes the
    // folder look installed, is put in place only at the end.
    return Installation(cd, dest, with_video, progress, copying).run();
}

} // namespace saltmarch
