#include "formats/header_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace lp {

HeaderReader::~HeaderReader() { Close(); }

HeaderReader::HeaderReader(HeaderReader&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)), opened_(other.opened_) {}

HeaderReader& HeaderReader::operator=(HeaderReader&& other) noexcept {
    if (this != &other) {
        Close();
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
        opened_ = other.opened_;
    }
    return *this;
}

std::optional<HeaderReader::Identity> HeaderReader::IdentityOf(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return Identity{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino), st.st_size, st.st_mtim.tv_sec,
                    st.st_mtim.tv_nsec};
}

bool HeaderReader::Open(const std::string& path) {
    Close();
    path_ = path;
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) return false;
    struct stat st;
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        return false;
    }
    opened_ = {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino), st.st_size, st.st_mtim.tv_sec,
               st.st_mtim.tv_nsec};
    return true;
}

void HeaderReader::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    opened_ = {};
}

bool HeaderReader::Changed() {
    if (path_.empty()) return false;
    const std::optional<Identity> now = IdentityOf(path_);
    if (fd_ < 0 && !now) return false;  // gone before, gone still
    if (now && fd_ >= 0 && *now == opened_) return false;
    const std::string path = path_;
    if (!now) {
        Close();
        path_ = path;
        return true;
    }
    Open(path);
    return true;
}

std::optional<QwkHeader> HeaderReader::ReadAt(int64_t offset) const {
    if (fd_ < 0 || offset < 0 || offset + kBlockSize > opened_.size) return std::nullopt;
    QwkHeader header;
    auto* bytes = reinterpret_cast<char*>(&header);
    ssize_t got = 0;
    while (got < kBlockSize) {
        const ssize_t n = ::pread(fd_, bytes + got, static_cast<size_t>(kBlockSize - got), offset + got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return std::nullopt;
        got += n;
    }
    if (!IsPlausible(ParseNumBlocks(header), opened_.size - offset - kBlockSize)) return std::nullopt;
    return header;
}

}  // namespace lp
