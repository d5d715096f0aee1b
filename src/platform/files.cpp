#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace lp {

namespace fs = std::filesystem;

namespace {

std::string Reason(int error) { return std::strerror(error); }

Result Failure(const std::string& what, const std::string& path, int error) {
    return {false, what + " " + path + ": " + Reason(error)};
}

std::string DirectoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// The process id keeps two instances apart and the counter two calls; a name
// left behind by a crash is stepped over by the caller's retry.
std::string TemporaryNameFor(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    return path + ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
}

// The new file takes the permissions of the one it replaces, so a file the
// user made private stays private; a new one gets the usual 0666 less umask,
// which open() applies.
mode_t ModeFor(const std::string& path) {
    struct stat old {};
    if (stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) return old.st_mode & 07777;
    return 0;
}

// Without this the rename itself may be lost in a crash, leaving the old file.
void SyncDirectory(const std::string& directory) {
    int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

}  // namespace

int CreateTemporaryBeside(const std::string& path, std::string& temporary) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = TemporaryNameFor(path);
        int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

bool WriteAll(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

std::string JoinPath(std::string_view directory, std::string_view name) {
    if (!name.empty() && name.front() == '/') return std::string(name);
    if (name.empty()) return std::string(directory);
    if (directory.empty()) return std::string(name);
    std::string joined(directory);
    if (joined.back() != '/') joined += '/';
    joined += name;
    return joined;
}

std::string ResolvePath(std::string_view programDirectory, std::string_view path) {
    return JoinPath(programDirectory, path);
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool DirectoryExists(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

std::optional<int64_t> FileSize(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    uintmax_t size = fs::file_size(path, ec);
    if (ec) return std::nullopt;
    return static_cast<int64_t>(size);
}

namespace {

// Reads up to length bytes into `into` (at offset `at` of the file when
// given, else from where the file stands), retrying interrupted reads; how
// many came, or nothing on an error.
std::optional<size_t> ReadUpTo(int fd, char* into, size_t length, std::optional<int64_t> at) {
    size_t got = 0;
    while (got < length) {
        ssize_t n = at ? pread(fd, into + got, length - got, static_cast<off_t>(*at + static_cast<int64_t>(got)))
                       : read(fd, into + got, length - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    return got;
}

}  // namespace

std::optional<std::string> ReadWholeFile(const std::string& path, int64_t limit) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    // A regular file is read straight into a buffer of its size; anything
    // else, or a file that grows meanwhile, a block at a time.
    struct stat st {};
    int64_t expected = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? static_cast<int64_t>(st.st_size) : 0;
    std::string bytes;
    size_t got = 0;
    constexpr size_t kBlock = 65536;
    while (static_cast<int64_t>(got) < limit) {
        size_t room = static_cast<size_t>(std::min<int64_t>(
            limit - static_cast<int64_t>(got),
            std::max<int64_t>(static_cast<int64_t>(kBlock), expected - static_cast<int64_t>(got) + 1)));
        bytes.resize(got + room);
        std::optional<size_t> n = ReadUpTo(fd, bytes.data() + got, room, std::nullopt);
        if (!n) {
            close(fd);
            return std::nullopt;
        }
        got += *n;
        if (*n < room) break;  // the end of the file
    }
    close(fd);
    bytes.resize(got);
    return bytes;
}

std::optional<MappedFile> MappedFile::Open(const std::string& path, int64_t limit) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0 || st.st_size > limit) {
        close(fd);
        return std::nullopt;
    }
    const auto size = static_cast<size_t>(st.st_size);
    void* data = mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    close(fd);
    if (data == MAP_FAILED) return std::nullopt;
    return MappedFile(static_cast<const char*>(data), size);
}

MappedFile::MappedFile(MappedFile&& other) noexcept : data_(other.data_), size_(other.size_) {
    other.data_ = nullptr;
    other.size_ = 0;
}

MappedFile::~MappedFile() {
    if (data_) munmap(const_cast<char*>(data_), size_);
}

std::optional<std::string> ReadFilePart(const std::string& path, int64_t offset, int64_t length) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || offset < 0 || length < 0) {
        if (fd >= 0) close(fd);
        return std::nullopt;
    }
    std::string bytes(static_cast<size_t>(length), '\0');
    std::optional<size_t> got = ReadUpTo(fd, bytes.data(), bytes.size(), offset);
    close(fd);
    if (!got) return std::nullopt;
    bytes.resize(*got);
    return bytes;
}

Result ReplaceFileAtomically(const std::string& path, std::string_view bytes) {
    mode_t keptMode = ModeFor(path);
    std::string temporary;
    int fd = CreateTemporaryBeside(path, temporary);
    if (fd < 0) return Failure("Cannot write", path, errno);

    auto abandon = [&](int error) {
        if (fd >= 0) close(fd);
        unlink(temporary.c_str());
        return Failure("Cannot write", path, error);
    };
    if (keptMode != 0 && fchmod(fd, keptMode) != 0) return abandon(errno);
    if (!WriteAll(fd, bytes)) return abandon(errno);
    if (fsync(fd) != 0) return abandon(errno);
    int closed = close(fd);
    fd = -1;
    if (closed != 0) return abandon(errno);
    if (rename(temporary.c_str(), path.c_str()) != 0) {
        int error = errno;
        unlink(temporary.c_str());
        return Failure("Cannot replace", path, error);
    }
    SyncDirectory(DirectoryOf(path));
    return Result::Success();
}

Result AppendTextLine(const std::string& path, std::string_view line) {
    int fd = open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return Failure("Cannot write", path, errno);
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        int error = errno ? errno : EINVAL;
        close(fd);
        return Failure("Cannot write", path, error);
    }
    std::string bytes;
    char last = '\n';
    if (st.st_size > 0 && pread(fd, &last, 1, st.st_size - 1) != 1) {
        int error = errno;
        close(fd);
        return Failure("Cannot read", path, error);
    }
    if (last != '\n' && last != '\r') bytes += "\r\n";
    bytes.append(line);
    bytes += "\r\n";
    if (!WriteAll(fd, bytes) || fsync(fd) != 0) {
        int error = errno;
        // Half a line would read back as a tagline of its own.
        if (ftruncate(fd, st.st_size) != 0) {
            // The reason to report is the write's; the file keeps what was written.
        }
        close(fd);
        return Failure("Cannot write", path, error);
    }
    if (close(fd) != 0) return Failure("Cannot write", path, errno);
    return Result::Success();
}

bool IsReadOnlyFile(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || access(path.c_str(), W_OK) != 0;
}

Result MakeDirectory(const std::string& path) {
    if (mkdir(path.c_str(), 0777) == 0) return Result::Success();
    int error = errno;
    // Made by someone else in the meantime: what the caller wanted is there.
    if (error == EEXIST && DirectoryExists(path)) return Result::Success();
    return Failure("Cannot create the directory", path, error);
}

bool RemoveFile(const std::string& path) { return unlink(path.c_str()) == 0; }

std::optional<int64_t> FileModified(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return static_cast<int64_t>(st.st_mtime);
}

Result MoveFile(const std::string& from, const std::string& to) {
    struct stat st;
    if (lstat(to.c_str(), &st) == 0) return {false, "Cannot move " + from + ": " + to + " exists"};
    if (rename(from.c_str(), to.c_str()) == 0) return Result::Success();
    if (errno != EXDEV) return {false, "Cannot move " + from + " to " + to + ": " + std::strerror(errno)};
    std::optional<std::string> bytes = ReadWholeFile(from);
    if (!bytes) return {false, "Cannot read " + from + ": " + std::strerror(errno)};
    Result written = ReplaceFileAtomically(to, *bytes);
    if (!written.ok) return written;
    if (!RemoveFile(from)) return {false, "Copied to " + to + ", but cannot delete " + from + ": " + std::strerror(errno)};
    return Result::Success();
}

std::optional<long> TemporaryFileOwner(std::string_view name) {
    size_t mark = name.rfind(".tmp-");
    if (mark == std::string_view::npos || mark == 0) return std::nullopt;
    std::string_view rest = name.substr(mark + 5);
    auto digits = [](std::string_view part) {
        return !part.empty() && part.size() <= 10 &&
               std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    size_t dash = rest.find('-');
    std::string_view pid = rest.substr(0, dash);
    if (!digits(pid)) return std::nullopt;
    if (dash != std::string_view::npos && !digits(rest.substr(dash + 1))) return std::nullopt;
    return std::stol(std::string(pid));
}

void RemoveOrphanTemporaries(const std::string& directory) {
    DIR* dir = opendir(directory.c_str());
    if (!dir) return;
    const int fd = dirfd(dir);
    for (dirent* entry; (entry = readdir(dir)) != nullptr;) {
        std::optional<long> owner = TemporaryFileOwner(entry->d_name);
        if (!owner) continue;
        // Another instance in another program directory may share a folder
        // and be writing this very file.
        bool alive = *owner != getpid() && *owner > 0 && (kill(static_cast<pid_t>(*owner), 0) == 0 || errno == EPERM);
        if (alive) continue;
        struct stat info {};
        if (fstatat(fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)) continue;
        unlinkat(fd, entry->d_name, 0);
    }
    closedir(dir);
}

}  // namespace lp
