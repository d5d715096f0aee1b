#include "platform/zip_reader.h"

#include <isa-l/crc.h>
#include <isa-l/igzip_lib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

namespace lp {

namespace {

constexpr uint32_t kEndSignature = 0x06054b50;
constexpr uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr uint32_t kCentralSignature = 0x02014b50;
constexpr uint32_t kLocalSignature = 0x04034b50;
constexpr int64_t kEndSize = 22, kCentralSize = 46, kLocalSize = 30, kZip64LocatorSize = 20;
constexpr int64_t kLongestComment = 0xffff;
constexpr uint16_t kStored = 0, kDeflated = 8;
// Bit 0: encrypted; bit 6: strong encryption; bit 13: the directory itself encrypted.
constexpr uint16_t kEncryptionFlags = 0x0001 | 0x0040 | 0x2000;
constexpr uint8_t kMadeOnUnix = 3;
constexpr uint8_t kDosFolderAttribute = 0x10;
constexpr size_t kInputSize = size_t{128} * 1024;
// Members whose compressed data is at least this large are read ahead.
constexpr int64_t kReadAheadFrom = int64_t{4} << 20;

uint16_t Get16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t Get32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

// The whole of count bytes at offset, or false.
bool ReadAt(int fd, int64_t offset, void* destination, size_t count) {
    auto* out = static_cast<unsigned char*>(destination);
    while (count > 0) {
        ssize_t n = pread(fd, out, count, offset);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        out += n;
        offset += n;
        count -= static_cast<size_t>(n);
    }
    return true;
}

struct EndRecord {
    int64_t at = 0;
    uint16_t entries = 0;
    int64_t directoryAt = 0, directorySize = 0;
};

// The end record nearest the end of the file whose comment fits in it.
std::optional<EndRecord> FindEnd(int fd, int64_t size) {
    if (size < kEndSize) return std::nullopt;
    int64_t tailSize = std::min(size, kEndSize + kLongestComment);
    std::vector<unsigned char> tail(static_cast<size_t>(tailSize));
    if (!ReadAt(fd, size - tailSize, tail.data(), tail.size())) return std::nullopt;
    for (int64_t i = tailSize - kEndSize; i >= 0; --i) {
        const unsigned char* p = tail.data() + i;
        if (Get32(p) != kEndSignature) continue;
        if (i + kEndSize + Get16(p + 20) > tailSize) continue;
        EndRecord end;
        end.at = size - tailSize + i;
        // More than one disk, or counts and offsets that ZIP64 records
        // would have to carry: not an archive this reader takes.
        if (Get16(p + 4) != 0 || Get16(p + 6) != 0 || Get16(p + 8) != Get16(p + 10)) return std::nullopt;
        end.entries = Get16(p + 10);
        end.directorySize = Get32(p + 12);
        end.directoryAt = Get32(p + 16);
        if (end.entries == 0xffff || end.directorySize == 0xffffffff || end.directoryAt == 0xffffffff)
            return std::nullopt;
        if (end.at >= kZip64LocatorSize) {
            unsigned char locator[4];
            if (ReadAt(fd, end.at - kZip64LocatorSize, locator, 4) && Get32(locator) == kZip64LocatorSignature)
                return std::nullopt;
        }
        // Bytes ahead of the archive (a self-extracting stub) move every
        // offset; the general unpacker knows how to look for them.
        if (end.directoryAt + end.directorySize != end.at) return std::nullopt;
        return end;
    }
    return std::nullopt;
}

ZipMember::Kind KindOf(uint8_t madeOn, uint32_t externalAttributes, const std::string& name) {
    if (!name.empty() && name.back() == '/') return ZipMember::Kind::kFolder;
    if (madeOn == kMadeOnUnix) {
        switch ((externalAttributes >> 16) & S_IFMT) {
            case 0:
            case S_IFREG: break;
            case S_IFDIR: return ZipMember::Kind::kFolder;
            case S_IFLNK: return ZipMember::Kind::kSymbolicLink;
            case S_IFCHR:
            case S_IFBLK: return ZipMember::Kind::kDevice;
            case S_IFIFO: return ZipMember::Kind::kNamedPipe;
            case S_IFSOCK: return ZipMember::Kind::kSocket;
            default: return ZipMember::Kind::kOther;
        }
    }
    if (externalAttributes & kDosFolderAttribute) return ZipMember::Kind::kFolder;
    return ZipMember::Kind::kFile;
}

// Checks the member's local header against its directory entry and sets
// localHeader to where its data starts.
bool LocateData(int fd, ZipMember& member, int64_t directoryAt) {
    unsigned char local[kLocalSize];
    if (member.localHeader + kLocalSize > directoryAt) return false;
    if (!ReadAt(fd, member.localHeader, local, sizeof local)) return false;
    if (Get32(local) != kLocalSignature || Get16(local + 8) != member.method) return false;
    if (Get16(local + 6) & kEncryptionFlags) return false;
    int64_t dataAt = member.localHeader + kLocalSize + Get16(local + 26) + Get16(local + 28);
    if (dataAt + member.compressedSize > directoryAt) return false;
    member.localHeader = dataAt;
    return true;
}

}  // namespace

namespace {

// The stretch of the file one member takes, from its local header to the
// end of its data.
struct Span {
    int64_t from = 0, to = 0;
    size_t member = 0;
};

// Two members whose spans share bytes, by their index.
std::optional<std::pair<size_t, size_t>> FindOverlap(std::vector<Span> spans) {
    // Stable, so that of entries naming one header the first two listed are named.
    std::stable_sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.from < b.from; });
    size_t furthest = 0;  // the span seen so far that reaches furthest
    for (size_t i = 1; i < spans.size(); ++i) {
        if (spans[i].from < spans[furthest].to) return std::pair{spans[furthest].member, spans[i].member};
        if (spans[i].to > spans[furthest].to) furthest = i;
    }
    return std::nullopt;
}

}  // namespace

std::optional<ZipDirectory> ReadZipDirectory(int fd, int64_t size) {
    std::optional<EndRecord> end = FindEnd(fd, size);
    if (!end) return std::nullopt;
    std::vector<unsigned char> directory(static_cast<size_t>(end->directorySize));
    if (!ReadAt(fd, end->directoryAt, directory.data(), directory.size())) return std::nullopt;

    ZipDirectory result;
    std::vector<ZipMember>& members = result.members;
    members.reserve(end->entries);
    std::vector<Span> spans;
    spans.reserve(end->entries);
    size_t at = 0;
    for (int i = 0; i < end->entries; ++i) {
        if (at + kCentralSize > directory.size()) return std::nullopt;
        const unsigned char* p = directory.data() + at;
        if (Get32(p) != kCentralSignature) return std::nullopt;
        size_t nameLength = Get16(p + 28), extraLength = Get16(p + 30), commentLength = Get16(p + 32);
        if (at + kCentralSize + nameLength + extraLength + commentLength > directory.size()) return std::nullopt;
        ZipMember member;
        member.method = Get16(p + 10);
        member.crc = Get32(p + 16);
        member.compressedSize = Get32(p + 20);
        member.size = Get32(p + 24);
        member.localHeader = Get32(p + 42);
        if (Get16(p + 8) & kEncryptionFlags) return std::nullopt;
        if (member.method != kStored && member.method != kDeflated) return std::nullopt;
        if (member.compressedSize == 0xffffffff || member.size == 0xffffffff || member.localHeader == 0xffffffff)
            return std::nullopt;
        if (member.method == kStored && member.compressedSize != member.size) return std::nullopt;
        member.name.assign(reinterpret_cast<const char*>(p + kCentralSize), nameLength);
        // A name ends at a zero byte, as it does for every other reader and
        // for the file system.
        member.name.resize(std::min(member.name.size(), member.name.find('\0')));
        std::replace(member.name.begin(), member.name.end(), '\\', '/');
        member.kind = KindOf(p[5], Get32(p + 38), member.name);
        const int64_t headerAt = member.localHeader;
        if (!LocateData(fd, member, end->directoryAt)) return std::nullopt;
        spans.push_back({headerAt, member.localHeader + member.compressedSize, members.size()});
        members.push_back(std::move(member));
        at += kCentralSize + nameLength + extraLength + commentLength;
    }
    if (auto overlap = FindOverlap(std::move(spans)))
        result.overlapping = std::pair{members[overlap->first].name, members[overlap->second].name};
    std::stable_sort(members.begin(), members.end(),
                     [](const ZipMember& a, const ZipMember& b) { return a.localHeader < b.localHeader; });
    return result;
}

struct ZipMemberData::Inflater {
    inflate_state state;
};

// Two pieces: the one handed out, and the one the thread fills meanwhile.
class ZipMemberData::ReadAhead {
public:
    ReadAhead(int fd, int64_t from, int64_t to, size_t piece)
        : fd_(fd), at_(from), end_(to), buffers_{std::vector<unsigned char>(piece), std::vector<unsigned char>(piece)} {
        thread_ = std::thread([this] { Run(); });
    }
    ~ReadAhead() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // The next piece, in order, valid until the next call; false when a
    // read failed. An empty piece: the data has ended.
    bool Next(const unsigned char*& data, size_t& length) {
        std::unique_lock lock(mutex_);
        if (handedOut_ >= 0) filled_[handedOut_] = kFree;
        changed_.notify_all();
        const int next = handedOut_ < 0 ? 0 : 1 - handedOut_;
        changed_.wait(lock, [&] { return filled_[next] != kFree || failed_; });
        if (filled_[next] == kFree) return false;
        handedOut_ = next;
        data = buffers_[next].data();
        length = static_cast<size_t>(filled_[next]);
        return true;
    }

private:
    static constexpr int64_t kFree = -1;

    void Run() {
        for (int next = 0;; next = 1 - next) {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return filled_[next] == kFree || stopping_; });
            if (stopping_) return;
            const auto want = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(buffers_[next].size()), end_ - at_));
            const int64_t from = at_;
            lock.unlock();
            const bool read = want == 0 || ReadAt(fd_, from, buffers_[next].data(), want);
            lock.lock();
            if (!read) {
                failed_ = true;
            } else {
                filled_[next] = static_cast<int64_t>(want);
                at_ += static_cast<int64_t>(want);
            }
            changed_.notify_all();
            if (!read || want == 0) return;
        }
    }

    const int fd_;
    int64_t at_;
    const int64_t end_;
    std::vector<unsigned char> buffers_[2];
    int64_t filled_[2] = {kFree, kFree};
    int handedOut_ = -1;
    bool failed_ = false, stopping_ = false;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::thread thread_;
};

ZipMemberData::ZipMemberData(int fd, int64_t archiveSize, const ZipMember& member)
    : fd_(fd), archiveSize_(archiveSize), member_(member) {}

ZipMemberData::~ZipMemberData() = default;

bool ZipMemberData::Start() {
    started_ = true;
    inputAt_ = member_.localHeader;
    dataEnd_ = member_.localHeader + member_.compressedSize;
    if (dataEnd_ > archiveSize_) return false;
    if (member_.method == kDeflated) {
        inflater_ = std::make_unique<Inflater>();
        isal_inflate_init(&inflater_->state);
        inflater_->state.crc_flag = ISAL_DEFLATE;
        if (member_.compressedSize >= kReadAheadFrom)
            ahead_ = std::make_unique<ReadAhead>(fd_, inputAt_, dataEnd_, kInputSize);
        else
            input_.resize(static_cast<size_t>(std::min<int64_t>(kInputSize, std::max<int64_t>(member_.compressedSize, 1))));
    }
    return true;
}

bool ZipMemberData::FillInput() {
    size_t want = 0;
    if (ahead_) {
        if (!ahead_->Next(inputData_, want) || want == 0) return false;
    } else {
        want = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(input_.size()), dataEnd_ - inputAt_));
        if (!ReadAt(fd_, inputAt_, input_.data(), want)) return false;
        inputData_ = input_.data();
    }
    inputAt_ += static_cast<int64_t>(want);
    inputStart_ = 0;
    inputEnd_ = want;
    return true;
}

int64_t ZipMemberData::Fail(std::string why) {
    ended_ = true;
    error_ = std::move(why);
    return -1;
}

int64_t ZipMemberData::Finish(int64_t produced) {
    ended_ = true;
    if (produced_ != member_.size) return Fail("its data does not have the length the archive gives");
    if (checkCrc_ && crc_ != member_.crc) return Fail(kCrcError);
    return produced;
}

int64_t ZipMemberData::Read(char* destination, int64_t capacity) {
    if (!started_ && !Start()) return Fail("the archive ends inside its data");
    if (ended_) return error_.empty() ? 0 : -1;
    auto* out = reinterpret_cast<unsigned char*>(destination);

    if (member_.method == kStored) {
        int64_t n = std::min(capacity, member_.size - produced_);
        if (n > 0 && !ReadAt(fd_, inputAt_, out, static_cast<size_t>(n))) return Fail("the archive ends inside its data");
        inputAt_ += n;
        produced_ += n;
        if (checkCrc_) crc_ = crc32_gzip_refl(crc_, out, static_cast<uint64_t>(n));
        return produced_ == member_.size ? Finish(n) : n;
    }

    inflate_state& state = inflater_->state;
    for (;;) {
        if (inputStart_ == inputEnd_ && inputAt_ < dataEnd_ && !FillInput())
            return Fail("the archive ends inside its data");
        state.next_in = const_cast<unsigned char*>(inputData_) + inputStart_;
        state.avail_in = static_cast<uint32_t>(inputEnd_ - inputStart_);
        state.next_out = out;
        state.avail_out = static_cast<uint32_t>(std::min<int64_t>(capacity, UINT32_MAX));
        const size_t before = inputStart_;
        int status = isal_inflate(&state);
        inputStart_ = inputEnd_ - state.avail_in;
        auto got = static_cast<int64_t>(state.next_out - out);
        if (status < 0) return Fail("its compressed data is damaged");
        // Input left that the inflater neither takes nor turns into output.
        if (got == 0 && inputStart_ == before && inputStart_ != inputEnd_ && state.block_state != ISAL_BLOCK_FINISH)
            return Fail("its compressed data is damaged");
        produced_ += got;
        if (produced_ > member_.size) return Fail("its data is longer than the archive gives");
        if (checkCrc_) crc_ = crc32_gzip_refl(crc_, out, static_cast<uint64_t>(got));
        if (state.block_state == ISAL_BLOCK_FINISH) return Finish(got);
        if (got > 0) return got;
        if (inputStart_ == inputEnd_ && inputAt_ >= dataEnd_) return Fail("its compressed data ends too early");
    }
}

}  // namespace lp
