#pragma once
// A reader of its own for the ZIP archives nearly every packet comes in,
// which inflates several times faster than the general unpacker. It takes
// only what it fully understands: one-disk archives of stored and deflated
// members, no encryption, no ZIP64, headers that agree with each other.
// Anything else is left to the general unpacker, decided before a byte is
// written, so that the two never share an archive.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lp {

struct ZipMember {
    enum class Kind : uint8_t { kFile, kFolder, kSymbolicLink, kDevice, kNamedPipe, kSocket, kOther };
    std::string name;  // as stored, with DOS '\' between folders turned into '/'
    Kind kind = Kind::kFile;
    uint16_t method = 0;  // 0 stored, 8 deflated
    uint32_t crc = 0;
    int64_t compressedSize = 0;
    int64_t size = 0;
    int64_t localHeader = 0;  // offset of the member's local header
};

// What the directory of a ZIP this reader takes says.
struct ZipDirectory {
    std::vector<ZipMember> members;  // in the order their data lies in the file
    // Two members whose stretches of the file (local header and data)
    // overlap, when there are such: the archive is damaged and nothing of it
    // may be unpacked. A zip bomb names one stream from many entries this way.
    std::optional<std::pair<std::string, std::string>> overlapping;
};

// The directory of the ZIP open on fd (size bytes long), or nullopt when it
// is not an archive this reader takes whole.
std::optional<ZipDirectory> ReadZipDirectory(int fd, int64_t size);

// The data of one member, read in pieces. Checks the length and the CRC-32
// against the directory, so a damaged member ends in an error rather than
// in a file that looks whole.
class ZipMemberData {
public:
    // fd and member must outlive the reader.
    ZipMemberData(int fd, int64_t archiveSize, const ZipMember& member);
    ~ZipMemberData();
    ZipMemberData(const ZipMemberData&) = delete;
    ZipMemberData& operator=(const ZipMemberData&) = delete;

    // Fills up to capacity bytes; returns how many (0 at the member's end,
    // -1 on damage, with Error() saying what).
    int64_t Read(char* destination, int64_t capacity);
    const std::string& Error() const { return error_; }
    // The caller checks the data against the CRC-32 (kCrcError when it does
    // not match), which lets it compute the sum on a thread of its own;
    // before the first Read.
    void LeaveCrcToCaller() { checkCrc_ = false; }
    uint32_t Crc() const { return member_.crc; }
    static constexpr const char* kCrcError = "its data does not match its CRC-32 check";
    // The furthest offset of the archive read so far.
    int64_t ArchiveOffset() const { return inputAt_; }

private:
    bool Start();
    bool FillInput();
    int64_t Fail(std::string why);
    int64_t Finish(int64_t produced);

    int fd_;
    int64_t archiveSize_;
    const ZipMember& member_;
    bool started_ = false;
    bool ended_ = false;
    int64_t dataEnd_ = 0;   // offset just behind the member's compressed data
    int64_t inputAt_ = 0;   // next offset of the archive to read
    int64_t produced_ = 0;  // bytes of the member handed out
    uint32_t crc_ = 0;
    bool checkCrc_ = true;
    std::vector<unsigned char> input_;
    size_t inputStart_ = 0, inputEnd_ = 0;  // unread part of inputData_
    struct Inflater;
    std::unique_ptr<Inflater> inflater_;
    // For a large member, the next piece of its data is read while the
    // inflater works on this one.
    class ReadAhead;
    std::unique_ptr<ReadAhead> ahead_;
    const unsigned char* inputData_ = nullptr;  // input_, or the piece ahead_ handed out
    std::string error_;
};

}  // namespace lp
