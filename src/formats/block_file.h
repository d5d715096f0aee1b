#pragma once
// Sequential reading of a message file through one large buffer, so a scan
// over a file of 100,000 messages costs about what reading it costs. Never
// reads past the end: a short read reports failure and the position stays.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lp {

// Bytes of a file still held in memory where they were made, and what keeps
// that memory alive.
struct HeldBytes {
    std::shared_ptr<const void> owner;
    const char* data = nullptr;
    size_t length = 0;
};

// A file that is still being written, as the one who writes it tells.
class FileGrowth {
public:
    virtual ~FileGrowth() = default;
    // The size the file has once it is whole.
    virtual int64_t FinalSize() const = 0;
    // Waits until the file holds at least end bytes, or will not grow
    // further; returns how many it holds.
    virtual int64_t WaitFor(int64_t end) = 0;
    // The written bytes from offset at on that the writer still holds in
    // memory, as far as they run on in one piece; none when it holds none of
    // them. Asking for at lets go of what lies before it.
    virtual HeldBytes Held(int64_t at) {
        (void)at;
        return {};
    }
    // The reader is done with the file: nothing needs holding for it.
    virtual void LetGo() {}
};

class BlockFile {
public:
    BlockFile() = default;
    ~BlockFile();
    BlockFile(const BlockFile&) = delete;
    BlockFile& operator=(const BlockFile&) = delete;

    [[nodiscard]] bool Open(const std::string& path);
    // Opens a file while it is written: its size is the one it will have,
    // and a read waits for the bytes it asks for.
    [[nodiscard]] bool Open(const std::string& path, FileGrowth& growth);
    // Closes the file; a growing one's writer need hold nothing more for it.
    void Close();
    bool IsOpen() const { return fd_ >= 0; }
    // The size taken when the file was opened.
    int64_t size() const { return size_; }
    int64_t position() const { return position_; }

    // Copies the next count bytes into destination; false when the file ends first.
    [[nodiscard]] bool Read(char* destination, int64_t count);
    // Reads the next count bytes into text (replacing it).
    [[nodiscard]] bool ReadText(std::string& text, int64_t count);
    // Moves past count bytes without copying them.
    bool Skip(int64_t count);
    bool Seek(int64_t position);

private:
    [[nodiscard]] bool Fill();
    // Points the buffer at held bytes of a growing file from bufferStart_ on.
    bool TakeHeld();

    int fd_ = -1;
    FileGrowth* growth_ = nullptr;
    int64_t size_ = 0;
    int64_t position_ = 0;     // of the next byte handed out
    // What was read last: bufferLength_ bytes from bufferStart_ on, at data_:
    // in buffer_, or in a piece the writer of a growing file still holds
    // (kept alive by held_), which spares reading the file back.
    int64_t bufferStart_ = 0;
    size_t bufferLength_ = 0;
    const char* data_ = nullptr;
    std::shared_ptr<const void> held_;
    std::vector<char> buffer_;  // made at the first read that needs it
};

// Producers end a message file with blocks of blanks or zero bytes, which
// are padding, not messages.
bool IsPadding(std::string_view bytes);
// The offset of the first byte from `from` on that is neither a blank nor a
// zero byte, or the file's size; the file's position stays where it was.
int64_t FirstDataAt(BlockFile& file, int64_t from);

}  // namespace lp
