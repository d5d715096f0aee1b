#include "platform/background_writer.h"

#include <cerrno>
#include <string_view>
#include <vector>

#include <isa-l/crc.h>

#include "platform/files.h"

namespace lp {

// Buffers nobody holds, kept for the next piece; a piece let go while as
// many wait here is freed instead. Pieces hold this alive, so one let go
// after its writer has gone still has somewhere to go.
class BackgroundWriter::Spares : public std::enable_shared_from_this<Spares> {
public:
    Spares(size_t size, size_t keep) : size_(size), keep_(keep) {}

    Piece Take() {
        std::unique_ptr<char[]> buffer;
        {
            std::lock_guard lock(mutex_);
            if (!free_.empty()) {
                buffer = std::move(free_.back());
                free_.pop_back();
            }
        }
        if (!buffer) buffer = std::make_unique_for_overwrite<char[]>(size_);
        return Piece(buffer.release(), [spares = shared_from_this()](char* piece) { spares->Give(piece); });
    }

    // The writer is done: pieces let go from now on are freed.
    void Close() {
        std::vector<std::unique_ptr<char[]>> spare;
        std::lock_guard lock(mutex_);
        keep_ = 0;
        spare.swap(free_);
    }

private:
    void Give(char* piece) {
        std::unique_ptr<char[]> buffer(piece);
        std::lock_guard lock(mutex_);
        if (free_.size() < keep_) free_.push_back(std::move(buffer));
    }

    const size_t size_;
    size_t keep_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<char[]>> free_;
};

BackgroundWriter::BackgroundWriter(int fd, size_t bufferSize, size_t buffers, Written written)
    : fd_(fd),
      bufferSize_(bufferSize),
      buffers_(buffers < 2 ? 2 : buffers),
      written_(std::move(written)),
      spares_(std::make_shared<Spares>(bufferSize, buffers_)) {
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
    spares_->Close();
}

std::span<char> BackgroundWriter::Next() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return inHand_ < buffers_; });
    ++inHand_;
    taken_ = spares_->Take();
    return {taken_.get(), bufferSize_};
}

bool BackgroundWriter::Put(size_t length) {
    {
        std::lock_guard lock(mutex_);
        if (error_ != 0) {
            taken_.reset();
            --inHand_;
            errno = error_;
            return false;
        }
        queued_.emplace_back(std::move(taken_), length);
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
        auto [piece, length] = std::move(queued_.front());
        queued_.pop_front();
        writing_ = true;
        const bool summing = summing_;
        lock.unlock();
        if (summing) crc_ = crc32_gzip_refl(crc_, reinterpret_cast<const unsigned char*>(piece.get()), length);
        const bool written = WriteAll(fd_, std::string_view(piece.get(), length));
        const int error = errno;
        if (written) {
            total_ += static_cast<int64_t>(length);
            if (written_) written_(total_, std::move(piece), length);
        }
        piece.reset();
        lock.lock();
        writing_ = false;
        --inHand_;
        if (!written && error_ == 0) {
            error_ = error != 0 ? error : EIO;
            inHand_ -= queued_.size();
            queued_.clear();
        }
        // After a failure the pieces come back as the puts arrive.
        changed_.notify_all();
    }
}

}  // namespace lp
