#include "formats/block_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace lp {

namespace {
constexpr size_t kBufferSize = size_t{128} * 1024;
}

BlockFile::~BlockFile() { Close(); }

bool BlockFile::Open(const std::string& path) {
    Close();
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) return false;
    struct stat st;
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        Close();
        return false;
    }
    size_ = st.st_size;
    growth_ = nullptr;
    position_ = bufferStart_ = 0;
    bufferLength_ = 0;
    return true;
}

bool BlockFile::Open(const std::string& path, FileGrowth& growth) {
    if (!Open(path)) return false;
    growth_ = &growth;
    size_ = growth.FinalSize();
    return true;
}

void BlockFile::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    held_.reset();
    data_ = nullptr;
    bufferLength_ = 0;
    if (growth_) growth_->LetGo();
    growth_ = nullptr;
}

bool BlockFile::Fill() {
    bufferStart_ = position_;
    bufferLength_ = 0;
    held_.reset();
    size_t wanted = kBufferSize;
    if (growth_) {
        // Bytes the writer still holds need no read: the piece that holds
        // the first byte wanted is the newest once that byte is written.
        // Else only what is written so far is read; the rest waits.
        if (TakeHeld()) return true;
        if (growth_->WaitFor(bufferStart_ + 1) <= bufferStart_) return false;
        if (TakeHeld()) return true;
        const int64_t end = std::min(size_, bufferStart_ + static_cast<int64_t>(kBufferSize));
        const int64_t written = growth_->WaitFor(end);
        if (written <= bufferStart_) return false;
        wanted = static_cast<size_t>(std::min(written, end) - bufferStart_);
    }
    if (buffer_.empty()) buffer_.resize(kBufferSize);
    data_ = buffer_.data();
    while (bufferLength_ < wanted) {
        ssize_t n = ::pread(fd_, buffer_.data() + bufferLength_, wanted - bufferLength_,
                            bufferStart_ + static_cast<int64_t>(bufferLength_));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        bufferLength_ += static_cast<size_t>(n);
    }
    return bufferLength_ > 0;
}

bool BlockFile::TakeHeld() {
    if (bufferStart_ >= size_) return false;
    HeldBytes piece = growth_->Held(bufferStart_);
    if (!piece.data || piece.length == 0) return false;
    held_ = std::move(piece.owner);
    data_ = piece.data;
    // A scan that fell behind and read the file has caught up again.
    std::vector<char>().swap(buffer_);
    bufferLength_ = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(piece.length), size_ - bufferStart_));
    return true;
}

bool BlockFile::Read(char* destination, int64_t count) {
    if (fd_ < 0 || count < 0) return false;
    int64_t start = position_;
    while (count > 0) {
        int64_t inBuffer = bufferStart_ + static_cast<int64_t>(bufferLength_) - position_;
        if (position_ < bufferStart_ || inBuffer <= 0) {
            if (!Fill()) {
                position_ = start;
                return false;
            }
            continue;
        }
        int64_t n = std::min(inBuffer, count);
        if (destination) {
            std::memcpy(destination, data_ + (position_ - bufferStart_), static_cast<size_t>(n));
            destination += n;
        }
        position_ += n;
        count -= n;
    }
    return true;
}

bool BlockFile::ReadText(std::string& text, int64_t count) {
    if (count < 0) return false;
    text.resize(static_cast<size_t>(count));
    if (Read(text.data(), count)) return true;
    text.clear();
    return false;
}

bool BlockFile::Skip(int64_t count) {
    if (fd_ < 0 || count < 0) return false;
    int64_t bufferEnd = bufferStart_ + static_cast<int64_t>(bufferLength_);
    if (position_ + count <= bufferEnd) {
        position_ += count;
        return true;
    }
    // Beyond the buffer: check against the real end of the file, which may
    // have shrunk since it was opened (a file still being written ends
    // where it will end).
    if (growth_) {
        if (position_ + count > size_) return false;
        position_ += count;
        return true;
    }
    struct stat st;
    if (::fstat(fd_, &st) != 0 || position_ + count > st.st_size) return false;
    position_ += count;
    return true;
}

bool BlockFile::Seek(int64_t position) {
    if (fd_ < 0 || position < 0) return false;
    position_ = position;
    return true;
}

bool IsPadding(std::string_view bytes) {
    return bytes.find_first_not_of(std::string_view(" \0", 2)) == std::string_view::npos;
}

int64_t FirstDataAt(BlockFile& file, int64_t from) {
    const int64_t back = file.position();
    int64_t found = file.size();
    std::string chunk;
    file.Seek(from);
    while (file.position() < file.size()) {
        const int64_t at = file.position();
        if (!file.ReadText(chunk, std::min<int64_t>(int64_t{64} * 1024, file.size() - at))) break;
        size_t data = chunk.find_first_not_of(std::string_view(" \0", 2));
        if (data != std::string::npos) {
            found = at + static_cast<int64_t>(data);
            break;
        }
    }
    file.Seek(back);
    return found;
}

}  // namespace lp
