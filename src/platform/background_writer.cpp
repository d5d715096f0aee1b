#include "platform/background_writer.h"

#include <cerrno>
#include <string_view>
#include <utility>

#include <isa-l/crc.h>

#include "platform/files.h"

namespace lp {

BackgroundWriter::BackgroundWriter(int fd, size_t bufferSize, size_t buffers, Written written)
    : fd_(fd), written_(std::move(written)), buffers_(buffers < 2 ? 2 : buffers, std::vector<char>(bufferSize)) {
    for (size_t i = 0; i < buffers_.size(); ++i) free_.push_back(i);
    thread_ = std::thread([this] { Run(); });
}

BackgroundWriter::~BackgroundWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queued_.clear();
    }
    changed_.notify_all();
    thread_.join();
}

std::span<char> BackgroundWriter::Next() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !free_.empty(); });
    taken_ = free_.front();
    free_.pop_front();
    return buffers_[taken_];
}

bool BackgroundWriter::Put(size_t length) {
    {
        std::lock_guard lock(mutex_);
        if (error_ != 0) {
            free_.push_back(taken_);
            errno = error_;
            return false;
        }
        queued_.emplace_back(taken_, length);
    }
    changed_.notify_all();
    return true;
}

bool BackgroundWriter::Finish() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return (queued_.empty() && !writing_) || error_ != 0; });
    if (error_ == 0) return true;
    errno = error_;
    return false;
}

void BackgroundWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !queued_.empty(); });
        if (stopping_) return;
        const auto [buffer, length] = queued_.front();
        queued_.pop_front();
        writing_ = true;
        const bool summing = summing_;
        lock.unlock();
        if (summing)
            crc_ = crc32_gzip_refl(crc_, reinterpret_cast<const unsigned char*>(buffers_[buffer].data()), length);
        const bool written = WriteAll(fd_, std::string_view(buffers_[buffer].data(), length));
        const int error = errno;
        if (written) {
            total_ += static_cast<int64_t>(length);
            if (written_) written_(total_);
        }
        lock.lock();
        writing_ = false;
        if (!written && error_ == 0) {
            error_ = error != 0 ? error : EIO;
            for (const auto& [dropped, _] : queued_) free_.push_back(dropped);
            queued_.clear();
        }
        free_.push_back(buffer);
        // After a failure the free buffers come back as the puts arrive.
        changed_.notify_all();
    }
}

}  // namespace lp
