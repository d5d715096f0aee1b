#include "platform/archive.h"

#include "platform/background_writer.h"
#include "platform/files.h"
#include "platform/libarchive.h"
#include "platform/zip_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>

namespace lp {

namespace {

// Only for code that runs once libarchive::Load has succeeded.
const libarchive::Functions& La() { return *libarchive::Load(); }

constexpr size_t kBufferSize = size_t{64} * 1024;
// Pieces of a member go to disk in writes this large: fewer calls, and the
// inflater works best on big stretches of output.
constexpr size_t kWriteSize = size_t{256} * 1024;
constexpr int64_t kSmallestWrite = int64_t{16} * 1024;
// Members at least this large are written on a thread of their own, in
// pieces of this size.
constexpr int64_t kWriteBehindFrom = int64_t{4} << 20;
constexpr size_t kWriteBehindSize = size_t{128} * 1024;
// A packet built to flood the box with skipped members still gets a box
// that fits on the screen.
constexpr size_t kSkippedShown = 20;
// Member names come from the packet: one of a few thousand bytes would
// swamp the message box just as well.
constexpr size_t kNameShown = 200;

struct ReadFree {
    void operator()(archive* a) const { La().archive_read_free(a); }
};
struct WriteFree {
    void operator()(archive* a) const { La().archive_write_free(a); }
};
struct EntryFree {
    void operator()(archive_entry* e) const { La().archive_entry_free(e); }
};
using ReadArchive = std::unique_ptr<archive, ReadFree>;
using WriteArchive = std::unique_ptr<archive, WriteFree>;
using Entry = std::unique_ptr<archive_entry, EntryFree>;

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { Close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // close() may be the first to see a failed write (full disk on NFS).
    bool Close() {
        if (fd_ < 0) return true;
        int fd = fd_;
        fd_ = -1;
        return close(fd) == 0;
    }

private:
    int fd_;
};

std::string Reason(int error) { return std::strerror(error); }

// Some of libarchive's texts end in a newline, and so do libxml2's, which it
// passes on for XAR; within the report, a line break of their own would
// start a line that is no member's.
std::string LibarchiveMessage(archive* a) {
    const char* message = La().archive_error_string(a);
    if (!message) return "unknown error";
    std::string text = message;
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.pop_back();
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return text;
}

// A member name with control characters could fake lines of its own in the
// message box (a CR LF inside a name), so they are shown as '?'.
std::string Printable(std::string_view name) {
    std::string shown;
    for (char c : name.substr(0, kNameShown)) {
        auto byte = static_cast<unsigned char>(c);
        shown += byte < 0x20 || byte == 0x7f ? '?' : c;
    }
    if (name.size() > kNameShown) shown += "...";
    return shown;
}

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// The program finds the files of WORK without regard to case (packets come
// from DOS), so names that differ only in case land on one file for it.
std::string CaseFree(std::string_view name) {
    std::string key(name);
    for (char& c : key)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return key;
}

// DOS packers store '\' as well as '/' between folder names.
std::string_view BaseName(std::string_view name) {
    size_t cut = name.find_last_of("/\\");
    return cut == std::string_view::npos ? name : name.substr(cut + 1);
}

bool IsAbsolute(std::string_view name) {
    if (!name.empty() && IsSeparator(name[0])) return true;
    // A drive letter, as DOS and Windows packers may leave in a name.
    return name.size() >= 2 && name[1] == ':' &&
           ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
}

bool HasParentPart(std::string_view name) {
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = start;
        while (end < name.size() && !IsSeparator(name[end])) ++end;
        if (name.substr(start, end - start) == "..") return true;
        start = end + 1;
    }
    return false;
}

// What the unpacker needs to know of a member before its bytes, from
// whichever reader lists the archive.
struct MemberFacts {
    std::string name;
    bool folder = false;
    std::optional<std::string> notPlain;  // why a member that is not a plain file stays out
    std::optional<int64_t> size;          // as the archive states it, when it does
};

// The bytes of the member the reader stands at.
class MemberBytes {
public:
    virtual ~MemberBytes() = default;
    // Up to capacity bytes; 0 at the member's end, negative on damage.
    virtual int64_t Read(char* destination, int64_t capacity) = 0;
    virtual std::string Error() = 0;
    // Hands the CRC-32 check over to the caller, before the first Read: the
    // sum the bytes must have, or nothing when the reader checks them itself.
    virtual std::optional<uint32_t> HandOverCrc() { return std::nullopt; }
};

// Why a member that is not a plain file stays out of the directory.
std::optional<std::string> KindNotWritten(archive_entry* entry) {
    if (La().archive_entry_hardlink(entry)) return "hard link";
    switch (La().archive_entry_filetype(entry)) {
        case AE_IFREG: return std::nullopt;
        case AE_IFLNK: return "symbolic link";
        case AE_IFCHR:
        case AE_IFBLK: return "device";
        case AE_IFIFO: return "named pipe";
        case AE_IFSOCK: return "socket";
        default: return "not a plain file";
    }
}

std::optional<std::string> KindNotWritten(ZipMember::Kind kind) {
    switch (kind) {
        case ZipMember::Kind::kFile:
        case ZipMember::Kind::kFolder: return std::nullopt;
        case ZipMember::Kind::kSymbolicLink: return "symbolic link";
        case ZipMember::Kind::kDevice: return "device";
        case ZipMember::Kind::kNamedPipe: return "named pipe";
        case ZipMember::Kind::kSocket: return "socket";
        default: return "not a plain file";
    }
}

// Why a plain-file member's name cannot be written, if it cannot.
std::optional<std::string> NameNotWritten(std::string_view name) {
    if (IsAbsolute(name)) return "absolute path";
    if (HasParentPart(name)) return "path with a \"..\" part";
    std::string_view base = BaseName(name);
    if (base.empty() || base == ".") return "no file name";
    return std::nullopt;
}

std::string MemberName(archive_entry* entry) {
    if (const char* name = La().archive_entry_pathname(entry)) return name;
    // The name could not be converted to the local character set.
    if (const char* name = La().archive_entry_pathname_utf8(entry)) return name;
    return {};
}


// libarchive's own decompressors. Where it was built without the library
// behind one, enabling it falls back to an outside program found on PATH
// (said by ARCHIVE_WARN); a packet must never start a program, so those
// filters are tried on a throwaway reader first and left out.
using FilterSupport = int (*)(archive*);
constexpr FilterSupport libarchive::Functions::*kFilters[] = {
    &libarchive::Functions::archive_read_support_filter_bzip2, &libarchive::Functions::archive_read_support_filter_compress,
    &libarchive::Functions::archive_read_support_filter_gzip,  &libarchive::Functions::archive_read_support_filter_lz4,
    &libarchive::Functions::archive_read_support_filter_lzip,  &libarchive::Functions::archive_read_support_filter_lzma,
    &libarchive::Functions::archive_read_support_filter_lzop,  &libarchive::Functions::archive_read_support_filter_rpm,
    &libarchive::Functions::archive_read_support_filter_uu,    &libarchive::Functions::archive_read_support_filter_xz,
    &libarchive::Functions::archive_read_support_filter_zstd,
};

bool IsBuiltIn(FilterSupport support) {
    ReadArchive probe(La().archive_read_new());
    return probe && support(probe.get()) == ARCHIVE_OK;
}

void EnableBuiltInFilters(archive* a) {
    static const std::vector<FilterSupport> builtIn = [] {
        std::vector<FilterSupport> found;
        for (FilterSupport libarchive::Functions::*member : kFilters)
            if (FilterSupport support = La().*member; IsBuiltIn(support)) found.push_back(support);
        return found;
    }();
    for (FilterSupport support : builtIn) support(a);
}

// Errors that say the file system will not take this name, as opposed to
// errors of the directory or the disk, which would fail every member alike.
bool IsNameRefused(int error) {
    return error == ENAMETOOLONG || error == EILSEQ || error == EINVAL || error == EISDIR || error == ENOTDIR;
}

// The member's file is made anew rather than opened for writing: whatever
// stands under the name (a link to a file elsewhere, a hard link, a named
// pipe that would block the open) is taken away, not written through.
// O_EXCL with O_NOFOLLOW refuses anything that appears in between.
int CreateFresh(int directory, const std::string& name) {
    if (unlinkat(directory, name.c_str(), 0) != 0 && errno != ENOENT) return -1;
    return openat(directory, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}

class FlatUnpacker {
public:
    // position tells how far into the archive its reader has come.
    FlatUnpacker(std::function<int64_t()> position, int directory, const std::string& directoryPath,
                 const ArchiveLimits& limits, const UnpackProgress& progress, int64_t archiveSize,
                 UnpackResult& result, UnpackWatcher* watcher)
        : watcher_(watcher),
          position_(std::move(position)),
          directory_(directory),
          directoryPath_(directoryPath),
          limits_(limits),
          progress_(progress),
          archiveSize_(archiveSize),
          result_(result) {}

    // The furthest point read so far: 7-Zip reads its index at the end of
    // the file first, and the count must not run back after that.
    void Tell() {
        if (!progress_) return;
        told_ = std::max(told_, std::clamp<int64_t>(position_(), 0, archiveSize_));
        progress_(told_, archiveSize_);
    }

    // False with result.error set when the unpack has to stop.
    bool Member(const MemberFacts& member, MemberBytes& bytes) {
        ++members_;
        if (members_ > limits_.maxMembers)
            return Stop("it holds more than " + std::to_string(limits_.maxMembers) + " members");
        const std::string& name = member.name;
        std::string shown = name.empty() ? "(member " + std::to_string(members_) + ")" : Printable(name);
        // Folders are flattened away; their entries carry nothing to write.
        if (member.folder) return true;
        std::optional<std::string> why = member.notPlain;
        if (!why) why = NameNotWritten(name);
        if (why) {
            result_.skipped.push_back(shown + ": " + *why + ", not unpacked");
            return true;
        }
        if (member.size) {
            // Refused before a byte is written; Write checks again, as the
            // stated size is only the packet's word.
            if (*member.size > limits_.maxMemberBytes) return Stop(MemberTooLarge(shown));
            if (*member.size > limits_.maxTotalBytes - total_) return Stop(PacketTooLarge(shown));
        }
        return Write(std::string(BaseName(name)), shown, bytes, member.size.value_or(-1));
    }

private:
    bool Stop(const std::string& why) {
        result_.error = why;
        return false;
    }

    std::string MemberTooLarge(const std::string& shown) const {
        return shown + " is larger than " + std::to_string(limits_.maxMemberBytes) +
               " bytes, the most one file may hold";
    }
    std::string PacketTooLarge(const std::string& shown) const {
        return "with " + shown + " it unpacks to more than " + std::to_string(limits_.maxTotalBytes) +
               " bytes, the most a whole packet may hold";
    }

    // Takes away the half-written file, so that no file over a bound and no
    // cut-off file is left for the loader to read.
    bool Abandon(Descriptor& fd, const std::string& base, const std::string& why) {
        fd.Close();
        unlinkat(directory_, base.c_str(), 0);
        std::erase(result_.written, base);
        if (watcher_) watcher_->Ended(base, false);
        return Stop(why);
    }

    // Two members that land on one name (one base name from two folders, or
    // names that differ only in case): the later one is kept, as with
    // unzip -j -o, and the earlier one is taken away and named in the report.
    void Keep(const std::string& base, const std::string& shown) {
        auto [earlier, fresh] = writtenNames_.try_emplace(CaseFree(base), Written{base, shown});
        if (fresh) {
            result_.written.push_back(base);
            return;
        }
        Written& kept = earlier->second;
        result_.skipped.push_back(kept.shown + ": not unpacked, " + shown + " has the same name and is kept");
        if (kept.base != base) unlinkat(directory_, kept.base.c_str(), 0);
        std::erase(result_.written, kept.base);
        result_.written.push_back(base);
        kept = Written{base, shown};
    }

    bool Write(const std::string& base, const std::string& shown, MemberBytes& bytes, int64_t statedSize) {
        Descriptor fd(CreateFresh(directory_, base));
        if (fd.get() < 0 && IsNameRefused(errno)) {
            result_.skipped.push_back(shown + ": " + Reason(errno) + ", not unpacked");
            return true;
        }
        if (fd.get() < 0) return Stop("cannot write " + directoryPath_ + "/" + Printable(base) + ": " + Reason(errno));
        // A large member is written behind the inflating; the writer stops
        // before any way out closes the file.
        const bool follow = watcher_ && watcher_->Began(base, statedSize);
        std::optional<BackgroundWriter> background;
        std::optional<uint32_t> crc;
        if (statedSize >= kWriteBehindFrom) {
            background.emplace(fd.get(), kWriteBehindSize, 4,
                               follow ? BackgroundWriter::Written([this](int64_t total, std::shared_ptr<const char> piece,
                                                                         size_t length) {
                                   watcher_->Wrote(total, std::move(piece), length);
                               })
                                      : BackgroundWriter::Written());
            // The sum is taken where the bytes are written, off the inflating.
            crc = bytes.HandOverCrc();
            if (crc) background->SumWhatIsWritten();
        }
        auto abandon = [&](const std::string& why) {
            background.reset();
            return Abandon(fd, base, why);
        };
        auto cannotWrite = [&] { return "cannot write " + directoryPath_ + "/" + Printable(base) + ": " + Reason(errno); };
        // A small member needs less room; the floor keeps a member longer
        // than it says from being read a few bytes at a time.
        if (!background)
            buffer_.resize(statedSize < 0 ? kWriteSize
                                          : static_cast<size_t>(std::clamp<int64_t>(statedSize + 1, kSmallestWrite,
                                                                                    kWriteSize)));
        int64_t memberBytes = 0;
        for (;;) {
            const std::span<char> into = background ? background->Next() : std::span<char>(buffer_);
            int64_t n = bytes.Read(into.data(), static_cast<int64_t>(into.size()));
            if (n == 0) break;
            if (n < 0) return abandon(shown + ": " + bytes.Error());
            Tell();
            memberBytes += n;
            total_ += n;
            if (memberBytes > limits_.maxMemberBytes) return abandon(MemberTooLarge(shown));
            if (total_ > limits_.maxTotalBytes) return abandon(PacketTooLarge(shown));
            const bool put = background ? background->Put(static_cast<size_t>(n))
                                        : WriteAll(fd.get(), std::string_view(into.data(), static_cast<size_t>(n)));
            if (!put) return abandon(cannotWrite());
            if (follow && !background) watcher_->Wrote(memberBytes, nullptr, 0);
        }
        if (background && !background->Finish()) return abandon(cannotWrite());
        if (crc && background->Crc() != *crc) return abandon(shown + ": " + ZipMemberData::kCrcError);
        background.reset();
        if (!fd.Close()) return Abandon(fd, base, cannotWrite());
        Keep(base, shown);
        if (watcher_) watcher_->Ended(base, true);
        return true;
    }

    struct Written {
        std::string base;   // the name in the directory
        std::string shown;  // the member's name as the report shows it
    };

    UnpackWatcher* watcher_;
    std::function<int64_t()> position_;
    int directory_;
    const std::string& directoryPath_;
    const ArchiveLimits& limits_;
    const UnpackProgress& progress_;
    int64_t archiveSize_;
    int64_t told_ = 0;
    UnpackResult& result_;
    int members_ = 0;
    int64_t total_ = 0;
    std::unordered_map<std::string, Written> writtenNames_;  // by CaseFree name
    std::string buffer_;
};

// libarchive's view of a member.
MemberFacts FactsOf(archive_entry* entry) {
    MemberFacts facts;
    facts.name = MemberName(entry);
    facts.folder = La().archive_entry_filetype(entry) == AE_IFDIR;
    facts.notPlain = KindNotWritten(entry);
    if (La().archive_entry_size_is_set(entry)) facts.size = La().archive_entry_size(entry);
    return facts;
}

class LibarchiveBytes : public MemberBytes {
public:
    explicit LibarchiveBytes(archive* a) : a_(a) {}
    int64_t Read(char* destination, int64_t capacity) override {
        return La().archive_read_data(a_, destination, static_cast<size_t>(capacity));
    }
    std::string Error() override { return LibarchiveMessage(a_); }

private:
    archive* a_;
};

MemberFacts FactsOf(const ZipMember& member) {
    MemberFacts facts;
    facts.name = member.name;
    facts.folder = member.kind == ZipMember::Kind::kFolder;
    facts.notPlain = KindNotWritten(member.kind);
    facts.size = member.size;
    return facts;
}

class ZipBytes : public MemberBytes {
public:
    explicit ZipBytes(ZipMemberData& data) : data_(data) {}
    int64_t Read(char* destination, int64_t capacity) override { return data_.Read(destination, capacity); }
    std::string Error() override { return data_.Error(); }
    std::optional<uint32_t> HandOverCrc() override {
        data_.LeaveCrcToCaller();
        return data_.Crc();
    }

private:
    ZipMemberData& data_;
};

std::string DirectoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// The process id keeps two instances apart, the counter two calls.
int CreateTemporary(const std::string& path, std::string& temporary) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = path + ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
        int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Adds one file under its base name; the error text when it cannot.
std::optional<std::string> AddFile(archive* a, const std::string& path, std::string& buffer) {
    Descriptor fd(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) return "cannot read " + path + ": " + Reason(errno);
    struct stat info {};
    if (fstat(fd.get(), &info) != 0) return "cannot read " + path + ": " + Reason(errno);
    if (!S_ISREG(info.st_mode)) return path + " is not a plain file";
    size_t slash = path.rfind('/');
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    if (base.empty()) return path + " has no file name";

    Entry entry(La().archive_entry_new());
    La().archive_entry_set_pathname(entry.get(), base.c_str());
    La().archive_entry_set_filetype(entry.get(), AE_IFREG);
    La().archive_entry_set_perm(entry.get(), 0644);
    La().archive_entry_set_size(entry.get(), info.st_size);
    La().archive_entry_set_mtime(entry.get(), info.st_mtim.tv_sec, info.st_mtim.tv_nsec);
    if (La().archive_write_header(a, entry.get()) < ARCHIVE_WARN) return path + ": " + LibarchiveMessage(a);

    // Exactly the size the header announced: a file that changes meanwhile
    // must not leave a member whose length disagrees with its header.
    int64_t remaining = info.st_size;
    while (remaining > 0) {
        size_t want = static_cast<size_t>(std::min<int64_t>(remaining, static_cast<int64_t>(buffer.size())));
        ssize_t n = read(fd.get(), buffer.data(), want);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return "cannot read " + path + ": " + Reason(errno);
        if (n == 0) return path + " became shorter while it was packed";
        if (La().archive_write_data(a, buffer.data(), static_cast<size_t>(n)) < 0)
            return path + ": " + LibarchiveMessage(a);
        remaining -= n;
    }
    if (La().archive_write_finish_entry(a) < ARCHIVE_WARN) return path + ": " + LibarchiveMessage(a);
    return std::nullopt;
}

// Writes the ZIP to an open temporary file; the error text when it cannot.
std::optional<std::string> WriteZip(int fd, const std::vector<std::string>& files) {
    WriteArchive a(La().archive_write_new());
    if (!a) return std::string("out of memory");
    if (La().archive_write_set_format_zip(a.get()) != ARCHIVE_OK ||
        La().archive_write_zip_set_compression_deflate(a.get()) != ARCHIVE_OK ||
        La().archive_write_set_bytes_in_last_block(a.get(), 1) != ARCHIVE_OK ||
        La().archive_write_open_fd(a.get(), fd) != ARCHIVE_OK)
        return LibarchiveMessage(a.get());
    std::string buffer(kBufferSize, '\0');
    for (const auto& file : files)
        if (auto error = AddFile(a.get(), file, buffer)) return error;
    if (La().archive_write_close(a.get()) != ARCHIVE_OK) return LibarchiveMessage(a.get());
    return std::nullopt;
}

}  // namespace

std::string UnpackResult::Report() const {
    std::string text = error;
    size_t shown = std::min(skipped.size(), kSkippedShown);
    for (size_t i = 0; i < shown; ++i) {
        if (!text.empty()) text += "\r\n";
        text += skipped[i];
    }
    if (skipped.size() > shown) text += "\r\n... and " + std::to_string(skipped.size() - shown) + " more not unpacked";
    return text;
}

namespace {

// The ZIP reader's road; nullopt, having written nothing, when the archive is
// not one it takes.
std::optional<UnpackResult> UnpackZip(const std::string& archivePath, int target, const std::string& directory,
                                      const ArchiveLimits& limits, const UnpackProgress& progress,
                                      UnpackWatcher* watcher) {
    Descriptor fd(open(archivePath.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info {};
    if (fd.get() < 0 || fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    std::optional<ZipDirectory> zip = ReadZipDirectory(fd.get(), info.st_size);
    if (!zip) return std::nullopt;

    UnpackResult result;
    if (zip->overlapping) {
        // Refused whole, as unzip -t does: every member is suspect once two
        // of them claim the same bytes.
        result.error = "Cannot unpack " + archivePath + ": it is damaged: the data of " +
                       Printable(zip->overlapping->first) + " and " + Printable(zip->overlapping->second) +
                       " overlap (as in a zip bomb)";
        return result;
    }
    const ZipMemberData* reading = nullptr;
    int64_t listed = 0;
    FlatUnpacker unpacker([&] { return reading ? reading->ArchiveOffset() : listed; }, target, directory, limits,
                          progress, info.st_size, result, watcher);
    if (watcher) {
        std::vector<std::string> names;
        for (const ZipMember& member : zip->members)
            if (member.kind == ZipMember::Kind::kFile && !NameNotWritten(member.name))
                names.emplace_back(BaseName(member.name));
        watcher->Listed(names);
    }
    unpacker.Tell();
    for (const ZipMember& member : zip->members) {
        ZipMemberData data(fd.get(), info.st_size, member);
        ZipBytes bytes(data);
        reading = &data;
        bool goOn = unpacker.Member(FactsOf(member), bytes);
        listed = std::max(listed, data.ArchiveOffset());
        reading = nullptr;
        unpacker.Tell();
        if (!goOn) {
            result.error = "Cannot unpack " + archivePath + ": " + result.error;
            return result;
        }
    }
    listed = info.st_size;
    unpacker.Tell();
    result.ok = true;
    return result;
}

// libarchive's road, for everything the ZIP reader leaves.
UnpackResult UnpackGeneral(const std::string& archivePath, int target, const std::string& directory,
                           const ArchiveLimits& limits, const UnpackProgress& progress, UnpackWatcher* watcher) {
    UnpackResult result;
    const std::string failed = "Cannot unpack " + archivePath + ": ";
    if (!libarchive::Load()) {
        result.error = failed + "it is no ZIP the program reads itself, and " + libarchive::LoadError();
        return result;
    }

    ReadArchive a(La().archive_read_new());
    if (!a) {
        result.error = failed + "out of memory";
        return result;
    }
    EnableBuiltInFilters(a.get());
    La().archive_read_support_format_all(a.get());
    if (La().archive_read_open_filename(a.get(), archivePath.c_str(), kBufferSize) != ARCHIVE_OK) {
        result.error = failed + LibarchiveMessage(a.get());
        return result;
    }

    struct stat info {};
    const int64_t archiveSize = stat(archivePath.c_str(), &info) == 0 ? info.st_size : 0;
    archive* reader = a.get();
    FlatUnpacker unpacker([reader] { return La().archive_filter_bytes(reader, -1); }, target, directory, limits, progress,
                          archiveSize, result, watcher);
    LibarchiveBytes bytes(reader);
    for (;;) {
        archive_entry* entry = nullptr;
        int status = La().archive_read_next_header(reader, &entry);
        unpacker.Tell();
        if (status == ARCHIVE_EOF) break;
        // A warning (a name in a character set of its own) still gives a member.
        if (status != ARCHIVE_OK && status != ARCHIVE_WARN) {
            result.error = failed + LibarchiveMessage(reader);
            return result;
        }
        if (!unpacker.Member(FactsOf(entry), bytes)) {
            result.error = failed + result.error;
            return result;
        }
    }
    result.ok = true;
    return result;
}

}  // namespace

ArchiveLimits ArchiveLimits::ForFreeSpace(int64_t freeBytes) {
    ArchiveLimits limits;
    limits.maxTotalBytes = std::max<int64_t>(0, freeBytes - kKeptFree);
    limits.maxMemberBytes = limits.maxTotalBytes;
    return limits;
}

ArchiveLimits ArchiveLimits::ForDirectory(const std::string& directory) {
    struct statvfs disk {};
    if (statvfs(directory.c_str(), &disk) != 0) return {};
    return ForFreeSpace(static_cast<int64_t>(disk.f_bavail) * static_cast<int64_t>(disk.f_frsize));
}

UnpackResult UnpackFlat(const std::string& archivePath, const std::string& directory, const ArchiveLimits& limits,
                        const UnpackProgress& progress, UnpackWatcher* watcher) {
    Descriptor target(open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (target.get() < 0) {
        UnpackResult result;
        result.error =
            "Cannot unpack " + archivePath + ": cannot open the directory " + directory + ": " + Reason(errno);
        return result;
    }
    std::optional<UnpackResult> zipped = UnpackZip(archivePath, target.get(), directory, limits, progress, watcher);
    UnpackResult result = zipped ? std::move(*zipped)
                                 : UnpackGeneral(archivePath, target.get(), directory, limits, progress, watcher);
    // A packet that stops half-way is not half there: what it wrote goes
    // with it, so nothing of it is ever read as if it were whole.
    if (!result.ok) {
        for (const std::string& name : result.written) unlinkat(target.get(), name.c_str(), 0);
        result.written.clear();
    }
    if (watcher) watcher->Finished(result.ok);
    return result;
}

Result PackZip(const std::string& archivePath, const std::vector<std::string>& files) {
    const std::string failed = "Cannot pack " + archivePath + ": ";
    if (files.empty()) return {false, failed + "no files to pack"};
    if (!libarchive::Load()) return {false, failed + libarchive::LoadError()};
    std::string temporary;
    Descriptor fd(CreateTemporary(archivePath, temporary));
    if (fd.get() < 0) return {false, failed + Reason(errno)};
    auto fail = [&](const std::string& why) {
        fd.Close();
        unlink(temporary.c_str());
        return Result{false, failed + why};
    };
    if (auto error = WriteZip(fd.get(), files)) return fail(*error);
    if (fsync(fd.get()) != 0 || !fd.Close()) return fail(Reason(errno));
    if (rename(temporary.c_str(), archivePath.c_str()) != 0) return fail(Reason(errno));
    // Without this the rename itself may be lost in a crash.
    Descriptor directory(open(DirectoryOf(archivePath).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.get() >= 0) fsync(directory.get());
    return Result::Success();
}

}  // namespace lp
