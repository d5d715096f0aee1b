#pragma once
// Writes a file on a thread of its own while the caller fills the next
// buffer: unpacking a large member costs its inflating or its writing,
// whichever is slower, not the two one after the other. The caller takes a
// free buffer, fills it and puts it; the writes keep the order of the puts.
//
// Each piece written is handed on to whoever follows the file, who may keep
// it a while to read what it holds instead of reading the file back. A piece
// somebody still holds is never filled again: the writer takes another
// buffer meanwhile, and the held one comes back once it is let go.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <utility>

namespace lp {

class BackgroundWriter {
public:
    // Told, on the writer's thread, after each write: how many bytes are in
    // the file now, and the piece just written, whose length bytes are the
    // last of them.
    using Written = std::function<void(int64_t total, std::shared_ptr<const char> piece, size_t length)>;
    // fd stays the caller's, and open until Finish or the destructor. At
    // most `buffers` pieces are being filled or waiting to be written.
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
    class Spares;
    using Piece = std::shared_ptr<char>;
    void Run();

    int fd_;
    size_t bufferSize_;
    size_t buffers_;
    Written written_;
    std::shared_ptr<Spares> spares_;  // shared with the pieces, which may outlive the writer
    int64_t total_ = 0;               // bytes written, on the writer's thread
    bool summing_ = false;
    uint32_t crc_ = 0;
    std::mutex mutex_;
    std::condition_variable changed_;
    size_t inHand_ = 0;                          // pieces taken by Next and not yet written
    Piece taken_;                                // the buffer Next gave
    std::deque<std::pair<Piece, size_t>> queued_;  // piece, length
    bool writing_ = false;
    bool stopping_ = false;
    int error_ = 0;
    std::thread thread_;
};

}  // namespace lp
