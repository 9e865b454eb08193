#ifndef _WIN32

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "formats/files.hpp"

namespace saltmarch {

namespace fs = std::filesystem;

namespace {

std::error_code last_error() { return {errno, std::system_category()}; }

struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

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

MappedFile::~MappedFile() { release(); }

void MappedFile::release() noexcept {
    if (base_ != nullptr && size_ != 0) ::munmap(base_, size_);
    base_ = nullptr;
    size_ = 0;
}

Expected<MappedFile> map_file(const fs::path& path) {
    Fd file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0) return io_error(last_error());
    struct stat st {};
    if (::fstat(file.fd, &st) != 0) return io_error(last_error());
    if (!S_ISREG(st.st_mode)) return io_error(std::make_error_code(std::errc::invalid_argument));
    MappedFile out;
    const auto size = static_cast<std::size_t>(st.st_size);
    if (size == 0) return out; // mmap refuses empty files; an empty view serves
    void* base = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, file.fd, 0);
    if (base == MAP_FAILED) return io_error(last_error());
    out.base_ = base;
    out.size_ = size;
    return out;
}

Expected<std::vector<std::uint8_t>> read_file(const fs::path& path) {
    Fd file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0) return io_error(last_error());
    std::vector<std::uint8_t> out;
    std::uint8_t buffer[65536];
    for (;;) {
        const ssize_t n = ::read(file.fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            return io_error(last_error());
        }
        if (n == 0) break;
        out.insert(out.end(), buffer, buffer + n);
    }
    return out;
}

Expected<std::vector<DirEntry>> list_dir(const fs::path& path) {
    std::error_code ec;
    fs::directory_iterator it(path, ec);
    if (ec) return io_error(ec);
    std::vector<DirEntry> out;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) return io_error(ec);
        DirEntry entry;
        entry.name = it->path().filename().string();
        const auto status = it->symlink_status(ec);
        if (ec) return io_error(ec);
        if (fs::is_symlink(status)) entry.kind = DirEntryKind::Symlink;
        else if (fs::is_regular_file(status)) entry.kind = DirEntryKind::File;
        else if (fs::is_directory(status)) entry.kind = DirEntryKind::Directory;
        out.push_back(std::move(entry));
    }
    if (ec) return io_error(ec);
    std::sort(out.begin(), out.end(),
              [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
    return out;
}

Expected<void> create_dirs(const fs::path& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec) return io_error(ec);
    return {};
}

namespace {

// Creates or truncates the file and writes every byte; `sync` also flushes
// it to the disk before it is closed.
Expected<void> write_whole(const fs::path& path, Bytes bytes, bool sync) {
    Fd file{::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)};
    if (file.fd < 0) return io_error(last_error());
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(file.fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return io_error(last_error());
        }
        done += static_cast<std::size_t>(n);
    }
    if (sync && ::fsync(file.fd) != 0) return io_error(last_error());
    if (::close(std::exchange(file.fd, -1)) != 0) return io_error(last_error());
    return {};
}

} // namespace

Expected<void> write_file(const fs::path& path, Bytes bytes) { return write_whole(path, bytes, false); }

Expected<void> replace_file(const fs::path& path, Bytes bytes) {
    fs::path temporary = path;
    temporary += ".tmp";
    auto written = write_whole(temporary, bytes, true);
    if (written) written = rename_file(temporary, path);
    if (!written) {
        ::unlink(temporary.c_str());
        return written;
    }
    // The rename itself reaches the disk with the folder's entry; a folder
    // that cannot be opened for that still holds the new file.
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    Fd dir{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (dir.fd >= 0) ::fsync(dir.fd);
    return {};
}

Expected<void> copy_file(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    if (ec) return io_error(ec);
    return {};
}

Expected<void> rename_file(const fs::path& from, const fs::path& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) return io_error(last_error());
    return {};
}

Expected<void> remove_file(const fs::path& path) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return io_error(last_error());
    return {};
}

bool path_exists(const fs::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

bool is_dir(const fs::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace saltmarch

#endif
