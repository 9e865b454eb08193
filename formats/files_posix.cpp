#ifndef _WIN32

#include "formats/files.hpp"
#include "formats/try.hpp"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>

namespace saltmarch {

namespace fs = std::filesystem;

namespace {

std::error_code last_error() {
    return {errno, std::system_category()};
}

std::unexpected<FormatError> failed(const fs::path& path) {
    return io_error(last_error(), path.string());
}

std::unexpected<FormatError> failed(std::error_code code, const fs::path& path) {
    return io_error(code, path.string());
}

struct Fd {
    int fd = -1;
    explicit Fd(int opened) : fd(opened) {}
    Fd(Fd&& other) noexcept : fd(std::exchange(other.fd, -1)) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    Fd& operator=(Fd&&) = delete;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

// Large enough that a copy from a CD is not slowed by system calls.
constexpr std::size_t kCopyBuffer = std::size_t{1} << 20;

} // namespace

MappedFile::MappedFile(MappedFile&& other) noexcept
    : base_(std::exchange(other.base_, nullptr)), size_(std::exchange(other.size_, 0)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
    if (this != &other) {
        release();
        base_ = std::exchange(other.base_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

MappedFile::~MappedFile() {
    release();
}

void MappedFile::release() noexcept {
    if (base_ != nullptr && size_ != 0) ::munmap(base_, size_);
    base_ = nullptr;
    size_ = 0;
}

Expected<MappedFile> map_file(const fs::path& path) {
    Fd file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0) return failed(path);
    struct stat st{};
    if (::fstat(file.fd, &st) != 0) return failed(path);
    if (!S_ISREG(st.st_mode))
        return failed(std::make_error_code(std::errc::invalid_argument), path);
    MappedFile out;
    const auto size = static_cast<std::size_t>(st.st_size);
    if (size == 0) return out; // mmap refuses empty files; an empty view serves
    void* base = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, file.fd, 0);
    if (base == MAP_FAILED) return failed(path);
    out.base_ = base;
    out.size_ = size;
    return out;
}

Expected<std::vector<std::uint8_t>> read_file(const fs::path& path) {
    return read_file_at_most(path, static_cast<std::size_t>(-1));
}

Expected<std::vector<std::uint8_t>> read_file_at_most(const fs::path& path, std::size_t limit) {
    Fd file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0) return failed(path);
    std::vector<std::uint8_t> out;
    std::uint8_t buffer[65536];
    for (;;) {
        const ssize_t n = ::read(file.fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            return failed(path);
        }
        if (n == 0) break;
        if (static_cast<std::size_t>(n) > limit - out.size())
            return invalid("file", fmt::format("{} is larger than {} bytes", path.string(), limit));
        out.insert(out.end(), buffer, buffer + n);
    }
    return out;
}

Expected<std::vector<DirEntry>> list_dir(const fs::path& path) {
    std::error_code ec;
    fs::directory_iterator it(path, ec);
    if (ec) return failed(ec, path);
    std::vector<DirEntry> out;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) return failed(ec, path);
        DirEntry entry;
        entry.name = it->path().filename().string();
        const auto status = it->symlink_status(ec);
        // An entry removed since the folder was read is not in it any more:
        // another program tidying the same folder must not fail the listing.
        if (ec == std::errc::no_such_file_or_directory) {
            ec.clear();
            continue;
        }
        if (ec) return failed(ec, it->path());
        if (fs::is_symlink(status))
            entry.kind = DirEntryKind::Symlink;
        else if (fs::is_regular_file(status))
            entry.kind = DirEntryKind::File;
        else if (fs::is_directory(status))
            entry.kind = DirEntryKind::Directory;
        out.push_back(std::move(entry));
    }
    if (ec) return failed(ec, path);
    std::sort(out.begin(), out.end(),
              [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
    return out;
}

Expected<void> create_dirs(const fs::path& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec) return failed(ec, path);
    return {};
}

namespace {

// Writes every byte to an open file.
Expected<void> write_all(int fd, Bytes bytes, const fs::path& path) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return failed(path);
        }
        done += static_cast<std::size_t>(n);
    }
    return {};
}

Expected<Fd> create_or_truncate(const fs::path& path) {
    Fd file{::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)};
    if (file.fd < 0) return failed(path);
    return Expected<Fd>(std::in_place, std::exchange(file.fd, -1));
}

// Closing reports what a delayed write found (a full disk on NFS, say).
Expected<void> close_written(Fd& file, const fs::path& path) {
    if (::close(std::exchange(file.fd, -1)) != 0) return failed(path);
    return {};
}

// Creates or truncates the file and writes every byte; `sync` also flushes
// it to the disk before it is closed.
Expected<void> write_whole(const fs::path& path, Bytes bytes, bool sync) {
    SALTMARCH_TRY(Fd file, create_or_truncate(path));
    SALTMARCH_CHECK(write_all(file.fd, bytes, path));
    if (sync && ::fsync(file.fd) != 0) return failed(path);
    return close_written(file, path);
}

} // namespace

Expected<void> write_file(const fs::path& path, Bytes bytes) {
    return write_whole(path, bytes, false);
}

Expected<void> replace_file(const fs::path& path, Bytes bytes) {
    fs::path temporary = path;
    temporary += ".tmp";
    auto written = write_whole(temporary, bytes, true);
    if (written) written = rename_file(temporary, path);
    if (!written) {
        ::unlink(temporary.c_str());
        // The user knows the file, not our temporary name.
        FormatError error = std::move(written).error();
        if (auto* io = std::get_if<FormatError::Io>(&error.value)) io->path = path.string();
        return std::unexpected(std::move(error));
    }
    // The rename itself reaches the disk with the folder's entry; a folder
    // that cannot be opened for that still holds the new file.
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    Fd dir{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (dir.fd >= 0) ::fsync(dir.fd);
    return {};
}

Expected<void> copy_file(const fs::path& from, const fs::path& to, const CopyProgress& progress) {
    Fd source{::open(from.c_str(), O_RDONLY | O_CLOEXEC)};
    if (source.fd < 0) return failed(from);
    struct stat st{};
    const std::uint64_t total = ::fstat(source.fd, &st) == 0 && S_ISREG(st.st_mode)
                                    ? static_cast<std::uint64_t>(st.st_size)
                                    : 0;
    SALTMARCH_TRY(Fd target, create_or_truncate(to));
    const auto buffer = std::make_unique<std::uint8_t[]>(kCopyBuffer);
    std::uint64_t copied = 0;
    for (;;) {
        const ssize_t n = ::read(source.fd, buffer.get(), kCopyBuffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            return failed(from);
        }
        if (n == 0) break;
        SALTMARCH_CHECK(write_all(target.fd, Bytes(buffer.get(), static_cast<std::size_t>(n)), to));
        copied += static_cast<std::uint64_t>(n);
        if (progress) progress(copied, total);
    }
    return close_written(target, to);
}

Expected<void> rename_file(const fs::path& from, const fs::path& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) return failed(to);
    return {};
}

Expected<void> remove_file(const fs::path& path) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return failed(path);
    return {};
}

bool path_exists(const fs::path& path) {
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0;
}

bool is_dir(const fs::path& path) {
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

namespace {

// The names of the temporary files being written, for the signal handler: a
// slot holds a name only while nothing changes it, so reading one in the
// handler is safe. More files than slots are written at once nowhere.
std::array<std::atomic<const char*>, 8> partial_files{};

extern "C" void remove_partial_files_and_stop(int number) {
    for (auto& slot : partial_files) {
        if (const char* name = slot.load()) ::unlink(name);
    }
    // The signal is blocked while its handler runs: raised again with the
    // default action, it ends the program as soon as the handler returns.
    struct sigaction plain{};
    plain.sa_handler = SIG_DFL;
    ::sigemptyset(&plain.sa_mask);
    ::sigaction(number, &plain, nullptr);
    ::raise(number);
}

} // namespace

PartialFile::PartialFile(fs::path target) : target_(std::move(target)) {
    // Appended piece by piece: GCC 12 sees a false overlap (-Wrestrict) in
    // the library's operator+ of a literal and a temporary string.
    std::string name = ".";
    name += target_.filename().string();
    name += ".partial";
    temporary_ = target_.parent_path() / name;
    for (std::size_t i = 0; i < partial_files.size(); ++i) {
        const char* empty = nullptr;
        if (partial_files[i].compare_exchange_strong(empty, temporary_.c_str())) {
            slot_ = static_cast<int>(i);
            break;
        }
    }
}

PartialFile::~PartialFile() {
    if (!done_) ::unlink(temporary_.c_str());
    release();
}

void PartialFile::release() noexcept {
    if (slot_ >= 0) partial_files[static_cast<std::size_t>(slot_)].store(nullptr);
    slot_ = -1;
}

Expected<void> PartialFile::commit() {
    done_ = true;
    auto renamed = rename_file(temporary_, target_);
    if (!renamed) ::unlink(temporary_.c_str());
    release();
    return renamed;
}

FormatError PartialFile::for_target(FormatError error) const {
    if (auto* io = std::get_if<FormatError::Io>(&error.value)) {
        if (io->path == temporary_.string()) io->path = target_.string();
    }
    return error;
}

Expected<void> write_in_place(const fs::path& target,
                              const std::function<Expected<void>(const fs::path&)>& write) {
    PartialFile file(target);
    if (auto written = write(file.temporary()); !written) {
        return std::unexpected(file.for_target(std::move(written).error()));
    }
    return file.commit();
}

void remove_partial_files_on_signal() {
    for (const int number : {SIGINT, SIGTERM}) {
        struct sigaction old{};
        if (::sigaction(number, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
        struct sigaction handler{};
        handler.sa_handler = remove_partial_files_and_stop;
        ::sigemptyset(&handler.sa_mask);
        ::sigaddset(&handler.sa_mask, SIGINT);
        ::sigaddset(&handler.sa_mask, SIGTERM);
        ::sigaction(number, &handler, nullptr);
    }
}

} // namespace saltmarch

#endif
