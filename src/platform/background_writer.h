#pragma once
// Writes a file on a thread of its own while the caller fills the next
// buffer: unpacking a large member costs its inflating or its writing,
// whichever is slower, not the two one after the other. The caller takes a
// free buffer, fills it and puts it; the writes keep the order of the puts.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

namespace lp {

class BackgroundWriter {
public:
    // Told, on the writer's thread, how many bytes are in the file after
    // each write.
    using Written = std::function<void(int64_t total)>;
    // fd stays the caller's, and open until Finish or the destructor.
    BackgroundWriter(int fd, size_t bufferSize, size_t buffers = 4, Written written = {});
    // Stops at once: what was put and not yet written is dropped.
    ~BackgroundWriter();
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    // A free buffer to fill, waiting for one while all are being written.
    std::span<char> Next();
    // Hands over the buffer Next gave, filled with its first length bytes.
    // False once a write has failed (nothing more is written then).
    bool Put(size_t length);
    // Waits until every buffer put is written; false when a write failed,
    // with errno set to its error.
    bool Finish();
    // With checksum on, the writer sums what it writes; the CRC-32 of the
    // whole once Finish has returned.
    void SumWhatIsWritten() { summing_ = true; }
    uint32_t Crc() const { return crc_; }

private:
    void Run();

    int fd_;
    Written written_;
    int64_t total_ = 0;  // bytes written, on the writer's thread
    bool summing_ = false;
    uint32_t crc_ = 0;
    std::vector<std::vector<char>> buffers_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<size_t> free_;
    std::deque<std::pair<size_t, size_t>> queued_;  // buffer, length
    size_t taken_ = 0;                              // the buffer Next gave
    bool writing_ = false;
    bool stopping_ = false;
    int error_ = 0;
    std::thread thread_;
};

}  // namespace lp
