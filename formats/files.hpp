#pragma once
// The one layer through which the data formats touch files and folders. The
// callers see paths, bytes and FormatError only; the operating system's side
// lives in one backend file per platform.

#include "formats/bytes.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace saltmarch {

// A file mapped read-only for as long as the value lives. Movable, not copyable.
class MappedFile {
public:
    MappedFile() = default;
    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    ~MappedFile();

    Bytes bytes() const { return {static_cast<const std::uint8_t*>(base_), size_}; }

private:
    friend Expected<MappedFile> map_file(const std::filesystem::path& path);
    void release() noexcept;

    void* base_ = nullptr;
    std::size_t size_ = 0;
};

enum class DirEntryKind : std::uint8_t { File, Directory, Symlink, Other };

struct DirEntry {
    std::string name; // as the folder holds it (UTF-8 where the system gives it)
    DirEntryKind kind = DirEntryKind::Other;
};

Expected<std::vector<std::uint8_t>> read_file(const std::filesystem::path& path);
// The same, refusing a file of more than `limit` bytes before it is all read.
Expected<std::vector<std::uint8_t>> read_file_at_most(const std::filesystem::path& path,
                                                      std::size_t limit);
Expected<MappedFile> map_file(const std::filesystem::path& path);
// Entries of one folder, "." and ".." left out, sorted by name so every walk
// sees the same order.
Expected<std::vector<DirEntry>> list_dir(const std::filesystem::path& path);
// Creates the folder and its parents; an existing folder is fine.
Expected<void> create_dirs(const std::filesystem::path& path);
Expected<void> write_file(const std::filesystem::path& path, Bytes bytes);
// Writes the bytes to "{path}.tmp" beside the file, flushes them to the disk
// and renames them over `path`: a failure or a crash leaves the old content
// whole (and at worst the temporary file), never half of the new.
Expected<void> replace_file(const std::filesystem::path& path, Bytes bytes);
// Bytes copied so far and the size of the source (0 when it has none, as a
// pipe has not).
using CopyProgress = std::function<void(std::uint64_t copied, std::uint64_t total)>;
// Copies the bytes of `from` (a file, or anything that reads like one) over
// an existing file `to`, telling `progress` after every block. An error names
// the side that failed.
Expected<void> copy_file(const std::filesystem::path& from, const std::filesystem::path& to,
                         const CopyProgress& progress = {});
// Moves a file into place, replacing an existing one in a single step.
Expected<void> rename_file(const std::filesystem::path& from, const std::filesystem::path& to);
// Removes a file; a missing one is fine.
Expected<void> remove_file(const std::filesystem::path& path);
// Whether the path's metadata can be read (a file or folder is there).
bool path_exists(const std::filesystem::path& path);
// Whether the path is a folder, or a link to one.
bool is_dir(const std::filesystem::path& path);

// A file written under a temporary name beside its target,
// "{folder}/.{name}.partial", until commit() renames it over the target: the
// folder holds the old file or the whole new one, never part of one. An
// uncommitted temporary file is removed when the value goes, and by the
// handler of remove_partial_files_on_signal() when the program is stopped.
class PartialFile {
public:
    explicit PartialFile(std::filesystem::path target);
    ~PartialFile();
    PartialFile(const PartialFile&) = delete;
    PartialFile& operator=(const PartialFile&) = delete;

    const std::filesystem::path& target() const { return target_; }
    const std::filesystem::path& temporary() const { return temporary_; }
    // Moves the temporary file into place; a failure leaves no temporary file.
    Expected<void> commit();
    // The error, with an I/O failure on the temporary file reported for the
    // target: the user knows the target, not our temporary name.
    FormatError for_target(FormatError error) const;

private:
    void release() noexcept;

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    int slot_ = -1; // where the signal handler finds the temporary's name
    bool done_ = false;
};

// Writes `target` through a PartialFile: `write` makes its temporary file.
Expected<void>
write_in_place(const std::filesystem::path& target,
               const std::function<Expected<void>(const std::filesystem::path&)>& write);

// Installs handlers of SIGINT and SIGTERM that remove the temporary files of
// the PartialFile values alive, then end the program by the same signal, as
// it would have ended unhandled. A signal ignored when the program started
// stays ignored.
void remove_partial_files_on_signal();

} // namespace saltmarch
