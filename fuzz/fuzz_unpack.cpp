// Feeds arbitrary archive bytes to the built-in unpacker and checks what an
// unpack must leave behind, whatever the packet: in WORK only plain files,
// directly in it, no larger than the limits and no more of them than allowed;
// nothing written beside WORK; UnpackResult.written naming exactly the files
// there; a report without control bytes that could fake lines of its own;
// and the same result from the same bytes twice.
//
// Input layout: the whole input is the archive file.
//
// `fuzz_unpack --make-seeds=DIR` writes a starting corpus into DIR and exits:
// archives of every format libarchive writes, LHA and RAR built byte by
// byte, and the members a hostile packet holds.

#include <archive.h>
#include <archive_entry.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "platform/archive.h"

namespace lp::fuzz {
namespace {

namespace fs = std::filesystem;

constexpr const char* kArchiveName = "packet.qwk";
constexpr const char* kWorkName = "WORK";

// Small enough that a run stays fast, large enough for a few real members.
constexpr ArchiveLimits kLimits = {16 * 1024, 40 * 1024, 24};

class UnpackSandbox {
public:
    const std::string& root() const { return sandbox_.root(); }
    std::string Archive() const { return sandbox_.Path(kArchiveName); }
    std::string Work() const { return sandbox_.Path(kWorkName); }

private:
    Sandbox sandbox_;
};

UnpackSandbox& TheSandbox() {
    static UnpackSandbox sandbox;
    return sandbox;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

// Lines joined by CR LF, and no other control byte: a member name cannot
// start a line of its own in the message box.
void CheckShownText(std::string_view text, const char* what) {
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++i;
            continue;
        }
        if (IsControl(c)) Violated(std::string(what) + " holds a control byte that is not a CR LF separator");
    }
}

// The bar never passes the end of the archive.
struct ProgressCheck {
    int64_t size = 0;
    void operator()(int64_t done, int64_t total) const {
        Require(total == size, "the progress is told of another size than the archive's");
        Require(done >= 0 && done <= total, "the progress is outside the archive");
    }
};

struct Outcome {
    bool ok = false;
    std::vector<std::string> written, skipped;
    std::string error;
    std::map<std::string, std::string> files;  // what WORK holds afterwards
    bool operator==(const Outcome&) const = default;
};

// What WORK holds, checked entry by entry on the way.
std::map<std::string, std::string> CheckWork(const std::string& work) {
    std::map<std::string, std::string> files;
    int64_t total = 0;
    for (const auto& entry : fs::directory_iterator(work)) {
        const std::string path = entry.path().string();
        struct stat info {};
        Require(lstat(path.c_str(), &info) == 0, "an entry of WORK cannot be looked at");
        Require(S_ISREG(info.st_mode), "WORK holds something that is not a plain file");
        Require(info.st_nlink == 1, "a file in WORK is linked from elsewhere");
        Require(info.st_size <= kLimits.maxMemberBytes, "a file in WORK is larger than one member may be");
        total += info.st_size;
        files[entry.path().filename().string()] = ReadFile(path);
    }
    Require(total <= kLimits.maxTotalBytes, "WORK holds more bytes than a whole packet may");
    Require(files.size() <= static_cast<size_t>(kLimits.maxMembers), "WORK holds more files than members allowed");
    return files;
}

Outcome UnpackOnce(std::string_view archiveBytes) {
    const UnpackSandbox& sandbox = TheSandbox();
    std::error_code ec;
    fs::remove_all(sandbox.Work(), ec);
    Require(fs::create_directory(sandbox.Work(), ec), "cannot make WORK");

    ProgressCheck progress{static_cast<int64_t>(archiveBytes.size())};
    const UnpackResult result = UnpackFlat(sandbox.Archive(), sandbox.Work(), kLimits, progress);

    Outcome outcome{result.ok, result.written, result.skipped, result.error, CheckWork(sandbox.Work())};
    std::set<std::string> beside;
    for (const auto& entry : fs::directory_iterator(sandbox.root())) beside.insert(entry.path().filename().string());
    Require(beside == std::set<std::string>{kArchiveName, kWorkName}, "the unpack wrote beside WORK");
    Require(ReadFile(sandbox.Archive()) == archiveBytes, "the unpack changed the archive");

    const std::set<std::string> named(result.written.begin(), result.written.end());
    Require(named.size() == result.written.size(), "written names a file twice");
    std::set<std::string> present;
    for (const auto& [name, bytes] : outcome.files) present.insert(name);
    Require(named == present, "written does not name exactly the files in WORK");

    Require(result.ok == result.error.empty(), "an error without a failure, or a failure without an error");
    CheckShownText(result.error, "the error");
    for (const std::string& skipped : result.skipped) CheckShownText(skipped, "a skipped member's line");
    CheckShownText(result.Report(), "Report()");
    return outcome;
}

void RunOne(std::string_view archiveBytes) {
    WriteFile(TheSandbox().Archive(), archiveBytes);
    const Outcome first = UnpackOnce(archiveBytes);
    const Outcome second = UnpackOnce(archiveBytes);
    Require(first == second, "the same archive unpacked twice gives two results");
}

// ---------------------------------------------------------------------------
// The starting corpus.

struct Member {
    std::string name;
    unsigned type = AE_IFREG;
    std::string content = {};
    std::string link = {};  // the target of a symbolic or hard link
};

std::vector<Member> PacketMembers() {
    return {{"CONTROL.DAT", AE_IFREG, "LARK BBS\r\nSpringfield\r\n555-1212,SAM SYSOP\r\n00000,LARKBBS\r\n"},
            {"MESSAGES.DAT", AE_IFREG, std::string(128, ' ') + std::string(256, 'M')},
            {"DOOR.ID", AE_IFREG, "DOOR = LARK\r\n"}};
}

// Everything a friendly packer never writes: ".." and absolute names, links
// and devices, names the file system refuses, two members on one base name,
// folders, control bytes in a name.
std::vector<Member> HostileMembers() {
    return {
        {"../escape.txt", AE_IFREG, "up"},
        {"/tmp/absolute.txt", AE_IFREG, "absolute"},
        {"C:\\drive.txt", AE_IFREG, "drive"},
        {"MAIL\\..\\..\\dos-up.txt", AE_IFREG, "dos up"},
        {"link", AE_IFLNK, "", "/etc/passwd"},
        {"link", AE_IFREG, "plain after the link"},
        {"hard", AE_IFREG, "", "CONTROL.DAT"},
        {"fifo", AE_IFIFO},
        {"MAIL/", AE_IFDIR},
        {"MAIL/MESSAGES.DAT", AE_IFREG, "first"},
        {"OTHER/MESSAGES.DAT", AE_IFREG, "second wins"},
        {"MAIL/" + std::string(300, 'N'), AE_IFREG, "too long a name"},
        {std::string(255, 'L'), AE_IFREG, "the longest name"},
        {"fake\r\nline.txt", AE_IFREG, "control bytes in the name"},
        {"MAIL/.", AE_IFREG, "no name"},
        {"..", AE_IFREG, "parent"},
    };
}

// An archive from libarchive's writer; empty when this build cannot write it.
std::string Written(const char* format, const std::vector<const char*>& filters, const std::vector<Member>& members,
                    const char* options = nullptr) {
    archive* a = archive_write_new();
    std::vector<char> buffer(1 << 20);
    size_t used = 0;
    bool ok = archive_write_set_format_by_name(a, format) == ARCHIVE_OK;
    for (const char* filter : filters) ok = ok && archive_write_add_filter_by_name(a, filter) == ARCHIVE_OK;
    if (ok && options) ok = archive_write_set_options(a, options) == ARCHIVE_OK;
    ok = ok && archive_write_set_bytes_in_last_block(a, 1) == ARCHIVE_OK &&
         archive_write_open_memory(a, buffer.data(), buffer.size(), &used) == ARCHIVE_OK;
    for (const Member& m : members) {
        if (!ok) break;
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, m.name.c_str());
        archive_entry_set_filetype(entry, m.type);
        archive_entry_set_perm(entry, 0644);
        archive_entry_set_mtime(entry, 946684800, 0);
        if (m.type == AE_IFLNK) archive_entry_set_symlink(entry, m.link.c_str());
        if (m.type == AE_IFREG && !m.link.empty()) archive_entry_set_hardlink(entry, m.link.c_str());
        archive_entry_set_size(entry, m.type == AE_IFREG ? static_cast<la_int64_t>(m.content.size()) : 0);
        // A writer that refuses one member (a name too long for its format)
        // still gives an archive of the others.
        if (archive_write_header(a, entry) >= ARCHIVE_WARN && !m.content.empty())
            archive_write_data(a, m.content.data(), m.content.size());
        archive_entry_free(entry);
    }
    ok = ok && archive_write_close(a) == ARCHIVE_OK;
    archive_write_free(a);
    return ok ? std::string(buffer.data(), used) : std::string();
}

void PutLe(std::string& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

uint16_t Crc16(std::string_view bytes) {
    uint16_t crc = 0;
    for (char c : bytes) {
        crc ^= static_cast<uint8_t>(c);
        for (int bit = 0; bit < 8; ++bit) crc = crc & 1 ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : crc >> 1;
    }
    return crc;
}

uint32_t Crc32(std::string_view bytes) {
    uint32_t crc = 0xFFFFFFFF;
    for (char c : bytes) {
        crc ^= static_cast<uint8_t>(c);
        for (int bit = 0; bit < 8; ++bit) crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320 : crc >> 1;
    }
    return ~crc;
}

// LHA, level-0 headers, stored (-lh0-): what DOS door programs wrote.
std::string Lha(const std::vector<Member>& members) {
    std::string out;
    for (const Member& m : members) {
        std::string header = "-lh0-";
        PutLe(header, m.content.size(), 4);
        PutLe(header, m.content.size(), 4);
        PutLe(header, 0x28210000, 4);  // a DOS date and time
        header += '\x20';               // archive attribute
        header += '\0';                 // header level
        header += static_cast<char>(m.name.size());
        header += m.name;
        PutLe(header, Crc16(m.content), 2);
        uint8_t sum = 0;
        for (char c : header) sum = static_cast<uint8_t>(sum + static_cast<uint8_t>(c));
        out += static_cast<char>(header.size());
        out += static_cast<char>(sum);
        out += header + m.content;
    }
    return out + '\0';
}

// RAR 1.5-4.x, stored (method 0x30), DOS host: headers guarded by the low
// half of their CRC-32.
std::string Rar(const std::vector<Member>& members) {
    auto block = [](std::string body) {
        std::string out;
        PutLe(out, Crc32(body) & 0xFFFF, 2);
        return out + body;
    };
    std::string out = std::string("Rar!\x1A\x07\x00", 7);
    std::string main = "\x73";
    PutLe(main, 0, 2);   // flags
    PutLe(main, 13, 2);  // header size
    PutLe(main, 0, 6);   // reserved
    out += block(main);
    for (const Member& m : members) {
        std::string file = "\x74";
        PutLe(file, 0x8000, 2);  // the data size field follows
        PutLe(file, 32 + m.name.size(), 2);
        PutLe(file, m.content.size(), 4);
        PutLe(file, m.content.size(), 4);
        file += '\0';  // MS-DOS
        PutLe(file, Crc32(m.content), 4);
        PutLe(file, 0x28210000, 4);
        file += '\x14';  // version 2.0 to unpack
        file += '\x30';  // stored
        PutLe(file, m.name.size(), 2);
        PutLe(file, 0x20, 4);
        out += block(file + m.name) + m.content;
    }
    std::string end = "\x7B";
    PutLe(end, 0x4000, 2);
    PutLe(end, 7, 2);
    return out + block(end);
}

}  // namespace

std::map<std::string, std::string> Seeds() {
    std::map<std::string, std::string> seeds;
    auto add = [&](const std::string& name, std::string bytes) {
        if (!bytes.empty()) seeds[name] = std::move(bytes);
    };
    const std::vector<Member> packet = PacketMembers();
    std::vector<Member> hostile = packet;
    for (Member& m : HostileMembers()) hostile.push_back(std::move(m));

    add("zip-deflate", Written("zip", {}, packet));
    add("zip-store", Written("zip", {}, packet, "zip:compression=store"));
    add("zip-hostile", Written("zip", {}, hostile));
    add("7zip-lzma2", Written("7zip", {}, packet));
    add("7zip-store", Written("7zip", {}, packet, "7zip:compression=store"));
    add("7zip-bzip2", Written("7zip", {}, packet, "7zip:compression=bzip2"));
    add("7zip-ppmd", Written("7zip", {}, packet, "7zip:compression=ppmd"));
    add("7zip-hostile", Written("7zip", {}, hostile));
    add("ustar", Written("ustar", {}, packet));
    add("pax-hostile", Written("pax", {}, hostile));
    add("gnutar-hostile", Written("gnutar", {}, hostile));
    add("tar-gzip", Written("ustar", {"gzip"}, packet));
    add("tar-bzip2", Written("ustar", {"bzip2"}, packet));
    add("tar-xz", Written("ustar", {"xz"}, packet));
    add("tar-lzma", Written("ustar", {"lzma"}, packet));
    add("tar-zstd", Written("ustar", {"zstd"}, packet));
    add("tar-lz4", Written("ustar", {"lz4"}, packet));
    add("tar-compress", Written("ustar", {"compress"}, packet));
    add("tar-uuencode", Written("ustar", {"uuencode"}, packet));
    add("tar-gzip-uuencode", Written("ustar", {"gzip", "uuencode"}, packet));
    add("cpio-newc-hostile", Written("newc", {}, hostile));
    add("cpio-odc", Written("odc", {}, packet));
    add("ar", Written("arsvr4", {}, packet));
    add("xar", Written("xar", {}, packet));
    add("warc", Written("warc", {}, packet));
    add("mtree", Written("mtree", {}, packet));
    add("lha", Lha(packet));
    add("lha-hostile", Lha({{"..\\UP.TXT", AE_IFREG, "up"},
                            {"C:\\ROOT.TXT", AE_IFREG, "drive"},
                            {"MAIL\\MESSAGES.DAT", AE_IFREG, "in a folder"},
                            {"MESSAGES.DAT", AE_IFREG, "flat"}}));
    add("rar-store", Rar(packet));
    add("rar-hostile", Rar({{"..\\UP.TXT", AE_IFREG, "up"}, {"MAIL\\CONTROL.DAT", AE_IFREG, "in a folder"}}));

    // The limits: a member over its bound, a packet over its bound in
    // members that each fit, more members than allowed, and a bomb that
    // deflates far past every bound.
    add("member-too-large", Written("zip", {}, {{"MESSAGES.DAT", AE_IFREG, std::string(kLimits.maxMemberBytes + 1, 'M')}}));
    std::vector<Member> bulky;
    for (int i = 0; i < 4; ++i) bulky.push_back({"PART" + std::to_string(i), AE_IFREG, std::string(kLimits.maxMemberBytes, 'P')});
    add("packet-too-large", Written("zip", {}, bulky));
    std::vector<Member> crowd;
    for (int i = 0; i <= kLimits.maxMembers; ++i) crowd.push_back({"F" + std::to_string(i), AE_IFREG, "x"});
    add("too-many-members", Written("ustar", {}, crowd));
    add("bomb", Written("ustar", {"xz"}, {{"MESSAGES.DAT", AE_IFREG, std::string(512 * 1024, '\0')}}));
    add("empty-zip", Written("zip", {}, {}));
    return seeds;
}

}  // namespace lp::fuzz

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    lp::fuzz::HandleMakeSeeds("fuzz_unpack", *argc, *argv);
    lp::fuzz::TheSandbox();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    lp::fuzz::RunOne(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
