#include "platform/wave_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace lp {

namespace {

constexpr size_t kRiffHeader = 12;     // "RIFF", size, "WAVE"
constexpr size_t kChunkHeader = 8;     // id, size
constexpr size_t kPcmFormatSize = 16;  // the part of "fmt " a PCM file needs
constexpr uint16_t kPcmFormat = 1;
// Measured on Qt Multimedia 6.4: a chunk before the samples with a larger
// body leaves the effect loading for good, like a truncated file.
constexpr uint64_t kMaxChunkBeforeData = 16376;
// Below 50 samples a second the player divides by zero; no real recording
// is slower than 8,000.
constexpr uint32_t kMinRate = 1000;
// Enough for the headers of any wave file the program's users keep: the
// samples themselves are never read here.
constexpr size_t kHeadBytes = size_t{64} * 1024;

uint16_t Le16(std::string_view bytes, size_t at) {
    const auto low = static_cast<unsigned char>(bytes[at]);
    const auto high = static_cast<unsigned char>(bytes[at + 1]);
    return static_cast<uint16_t>(low | high << 8);
}

uint32_t Le32(std::string_view bytes, size_t at) {
    return static_cast<uint32_t>(Le16(bytes, at)) | static_cast<uint32_t>(Le16(bytes, at + 2)) << 16;
}

void PutLe16(std::string& out, uint16_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8);
}

void PutLe32(std::string& out, uint32_t value) {
    PutLe16(out, static_cast<uint16_t>(value & 0xFFFF));
    PutLe16(out, static_cast<uint16_t>(value >> 16));
}

// The body of a "fmt " chunk: PCM that the player decodes.
bool IsPlayableFormat(std::string_view body) {
    const uint16_t format = Le16(body, 0);
    const uint16_t channels = Le16(body, 2);
    const uint32_t rate = Le32(body, 4);
    const uint16_t bits = Le16(body, 14);
    return format == kPcmFormat && (channels == 1 || channels == 2) && rate >= kMinRate && (bits == 8 || bits == 16);
}

}  // namespace

bool IsPlayableWave(std::string_view head, uint64_t fileSize) {
    // Bytes past the end of the file are none of the file's.
    if (head.size() > fileSize) head = head.substr(0, static_cast<size_t>(fileSize));
    if (head.size() < kRiffHeader || head.substr(0, 4) != "RIFF" || head.substr(8, 4) != "WAVE") return false;
    // The RIFF size is not looked at: many writers get it wrong, and only
    // the chunks that are there decide what plays. Positions are 64-bit, so
    // no chunk size can wrap them round.
    bool haveFormat = false;
    uint64_t frameBytes = 0;
    uint64_t at = kRiffHeader;
    while (at + kChunkHeader <= head.size()) {
        const std::string_view id = head.substr(static_cast<size_t>(at), 4);
        const uint64_t size = Le32(head, static_cast<size_t>(at + 4));
        const uint64_t body = at + kChunkHeader;
        if (id == "fmt ") {
            if (haveFormat || size < kPcmFormatSize || body + kPcmFormatSize > head.size()) return false;
            if (!IsPlayableFormat(head.substr(static_cast<size_t>(body), kPcmFormatSize))) return false;
            haveFormat = true;
            frameBytes =
                uint64_t{Le16(head, static_cast<size_t>(body + 2))} * Le16(head, static_cast<size_t>(body + 14)) / 8;
        } else if (id == "data") {
            // Samples before their format, none at all, more than the file
            // holds or a last frame cut short: the player would wait for
            // them for ever.
            return haveFormat && size > 0 && size <= fileSize - body && size % frameBytes == 0;
        }
        if (size > kMaxChunkBeforeData) return false;
        at = body + size + (size & 1);
    }
    return false;
}

bool IsPlayableWaveFile(const std::string& path) {
    // Without O_NONBLOCK a named pipe of that name would hold the program.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat info {};
    std::string head;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size >= 0) {
        head.resize(std::min<uint64_t>(kHeadBytes, static_cast<uint64_t>(info.st_size)));
        size_t done = 0;
        while (done < head.size()) {
            const ssize_t n = pread(fd, head.data() + done, head.size() - done, static_cast<off_t>(done));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        head.resize(done);
    }
    close(fd);
    return !head.empty() && IsPlayableWave(head, static_cast<uint64_t>(info.st_size));
}

std::string EncodeWave(const std::vector<int16_t>& samples, int sampleRate) {
    constexpr uint16_t kChannels = 1, kBytesPerSample = 2;
    const auto dataSize = static_cast<uint32_t>(samples.size() * kBytesPerSample);
    const auto rate = static_cast<uint32_t>(sampleRate);
    std::string out;
    out.reserve(44 + dataSize);
    out += "RIFF";
    PutLe32(out, 36 + dataSize);
    out += "WAVEfmt ";
    PutLe32(out, kPcmFormatSize);
    PutLe16(out, kPcmFormat);
    PutLe16(out, kChannels);
    PutLe32(out, rate);
    PutLe32(out, rate * kChannels * kBytesPerSample);
    PutLe16(out, kChannels * kBytesPerSample);
    PutLe16(out, 8 * kBytesPerSample);
    out += "data";
    PutLe32(out, dataSize);
    for (const int16_t sample : samples) PutLe16(out, static_cast<uint16_t>(sample));
    return out;
}

}  // namespace lp
