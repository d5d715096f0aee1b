#include "platform/archive.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/file_size_limit.h"
#include "support/raw_zip.h"
#include "support/temp_dir.h"

extern char** environ;

namespace lp {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;
using ::testing::UnorderedElementsAreArray;

struct Ran {
    int status = -1;  // the exit status, -1 when it did not start or end normally
    std::string output;
};

// Runs a program without a shell, standard output and error captured.
Ran RunProgram(const std::vector<std::string>& argv) {
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 2);
    std::vector<char*> args;
    for (const auto& word : argv) args.push_back(const_cast<char*>(word.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    Ran ran;
    if (spawned != 0) {
        close(pipeEnds[0]);
        ran.output = "cannot start " + argv[0];
        return ran;
    }
    char buffer[4096];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        ran.output.append(buffer, static_cast<size_t>(n));
    }
    close(pipeEnds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) ran.status = WEXITSTATUS(status);
    return ran;
}

bool ProgramExists(const std::string& name) {
    for (const char* dir : {"/usr/bin/", "/bin/", "/usr/local/bin/"})
        if (access((std::string(dir) + name).c_str(), X_OK) == 0) return true;
    return false;
}

void Zip(const std::vector<std::string>& arguments) {
    std::vector<std::string> argv = {"zip", "-q"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    Ran ran = RunProgram(argv);
    ASSERT_EQ(ran.status, 0) << ran.output;
}

// Bytes of every kind a packet holds: CR LF, Ctrl-Z, CP437 high bytes,
// zeros, and enough of them to take several reads.
std::string Bytes(size_t size, uint32_t seed) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) {
        seed = seed * 1103515245u + 12345u;
        bytes[i] = static_cast<char>(i % 7 == 0 ? '\r' : (seed >> 16) & 0xff);
    }
    return bytes;
}

bool IsPlainFile(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

struct Member {
    std::string name;
    unsigned type = AE_IFREG;
    std::string content = {};
    std::string symlink = {};
    std::string hardlink = {};
};

// Archives with members that no friendly packer makes.
void WriteWithLibarchive(const std::string& path, const char* format, const std::vector<Member>& members) {
    archive* a = archive_write_new();
    ASSERT_EQ(archive_write_set_format_by_name(a, format), ARCHIVE_OK);
    ASSERT_EQ(archive_write_open_filename(a, path.c_str()), ARCHIVE_OK);
    for (const auto& m : members) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, m.name.c_str());
        archive_entry_set_filetype(entry, m.type);
        archive_entry_set_perm(entry, 0644);
        archive_entry_set_size(entry, static_cast<la_int64_t>(m.content.size()));
        if (!m.symlink.empty()) archive_entry_set_symlink(entry, m.symlink.c_str());
        if (!m.hardlink.empty()) archive_entry_set_hardlink(entry, m.hardlink.c_str());
        if (m.type == AE_IFCHR) archive_entry_set_rdev(entry, makedev(1, 3));
        ASSERT_GE(archive_write_header(a, entry), ARCHIVE_WARN) << m.name << ": " << archive_error_string(a);
        if (!m.content.empty()) archive_write_data(a, m.content.data(), m.content.size());
        archive_entry_free(entry);
    }
    ASSERT_EQ(archive_write_close(a), ARCHIVE_OK);
    archive_write_free(a);
}

// The names a zip archive lists, as Info-ZIP's zipinfo reads them.
std::vector<std::string> ZipListing(const std::string& archive) {
    Ran ran = RunProgram({"unzip", "-Z1", archive});
    EXPECT_EQ(ran.status, 0) << ran.output;
    std::vector<std::string> names;
    size_t start = 0;
    for (size_t end; (end = ran.output.find('\n', start)) != std::string::npos; start = end + 1)
        names.push_back(ran.output.substr(start, end - start));
    return names;
}

// Shell syntax in every name, which must reach the file system as it is.
const std::string kOddName = "-my packet;$(touch pwned) 'q\"";

struct InfoZipCase {
    const char* name;
    std::vector<std::string> files;  // below src/
    std::vector<std::string> zipOptions;
    std::vector<std::string> written;
};

void PrintTo(const InfoZipCase& c, std::ostream* out) { *out << c.name; }

class UnpackFlatInfoZip : public ::testing::TestWithParam<InfoZipCase> {};

TEST_P(UnpackFlatInfoZip, LandsFlatUnderTheBaseNames) {
    const InfoZipCase& c = GetParam();
    test::TempDir root;
    std::map<std::string, std::string> contents;
    std::vector<std::string> zipArguments = c.zipOptions;
    const std::string archive = root.File(kOddName + ".qwk");
    zipArguments.push_back(archive);
    uint32_t seed = 1;
    for (const auto& file : c.files) {
        std::string bytes = Bytes(file.find("MESSAGES") != std::string::npos ? 200 * 1024 : 300, seed++);
        root.Write("src/" + file, bytes);
        contents[file.substr(file.rfind('/') + 1)] = bytes;
        if (c.zipOptions[0] == "-j") zipArguments.push_back(root.File("src/" + file));
    }
    if (c.zipOptions[0] == "-r") zipArguments.push_back(root.File("src"));
    Zip(zipArguments);
    const std::string work = root.MakeDir("work " + kOddName);

    UnpackResult result = UnpackFlat(archive, work);

    EXPECT_TRUE(result.ok) << result.error;
    // zip -r takes a folder's files in the order the file system gives.
    EXPECT_THAT(result.written, UnorderedElementsAreArray(c.written));
    EXPECT_THAT(result.skipped, IsEmpty());
    std::vector<std::string> expectedNames = c.written;
    std::sort(expectedNames.begin(), expectedNames.end());
    EXPECT_EQ(test::NamesIn(work), expectedNames);
    for (const auto& [name, bytes] : contents) EXPECT_EQ(root.Read("work " + kOddName + "/" + name), bytes) << name;
    EXPECT_EQ(test::NamesIn(root.path()), (std::vector<std::string>{kOddName + ".qwk", "src", "work " + kOddName}));
}

INSTANTIATE_TEST_SUITE_P(
    Zips, UnpackFlatInfoZip,
    ::testing::Values(
        InfoZipCase{"UpperCaseNames", {"CONTROL.DAT", "MESSAGES.DAT", "WELCOME", "BLT-0.1"}, {"-j"},
                    {"CONTROL.DAT", "MESSAGES.DAT", "WELCOME", "BLT-0.1"}},
        InfoZipCase{"LowerCaseNames", {"control.dat", "messages.dat", "news"}, {"-j"},
                    {"control.dat", "messages.dat", "news"}},
        // Without -j zip keeps the folders, and -r adds entries for them too.
        InfoZipCase{"MembersInFolders", {"control.dat", "MAIL/MESSAGES.DAT", "MAIL/TEXT/blt-1.1"}, {"-r"},
                    {"control.dat", "MESSAGES.DAT", "blt-1.1"}}),
    ::testing::PrintToStringParamName());

TEST(UnpackFlat, WritesNothingButPlainFilesInsideTheDirectory) {
    struct Case {
        const char* format;
        bool hasSpecialFiles;  // zip has no hard links, pipes or devices
        // libarchive's ZIP reader turns DOS '\\' into '/' itself, which makes
        // "MAIL\\" a plain folder entry.
        bool backslashIsSlash;
    };
    for (const Case& c : {Case{"pax", true, false}, Case{"zip", false, true}}) {
        SCOPED_TRACE(c.format);
        test::TempDir root;
        test::TempDir outside;
        const std::string target = outside.Write("target.txt", "original");
        const std::string absolute = outside.File("absolute.txt");
        std::vector<Member> members = {
            {"../escape.txt", AE_IFREG, "escaped"},
            {absolute, AE_IFREG, "absolute"},
            {"MAIL/../../up.txt", AE_IFREG, "up"},
            {"MAIL\\..\\..\\dos-up.txt", AE_IFREG, "dos up"},
            {"C:\\drive.txt", AE_IFREG, "drive"},
            {"MAIL\\", AE_IFREG, "no name"},
            {"link", AE_IFLNK, "", target},
            {"link", AE_IFREG, "plain"},
            {"bad\r\nlink", AE_IFLNK, "", target},
            {"MAIL/", AE_IFDIR},
            {"MAIL/good.txt", AE_IFREG, "good"},
        };
        if (c.hasSpecialFiles) {
            members.push_back({"hard", AE_IFREG, "", "", target});
            members.push_back({"fifo", AE_IFIFO});
            members.push_back({"null", AE_IFCHR});
        }
        const std::string archive = root.File("hostile");
        WriteWithLibarchive(archive, c.format, members);
        const std::string work = root.MakeDir("work");

        UnpackResult result = UnpackFlat(archive, work);

        EXPECT_TRUE(result.ok) << result.error;
        EXPECT_THAT(result.written, ElementsAre("link", "good.txt"));
        EXPECT_EQ(test::NamesIn(work), (std::vector<std::string>{"good.txt", "link"}));
        EXPECT_TRUE(IsPlainFile(root.File("work/link")));
        EXPECT_EQ(root.Read("work/link"), "plain");
        EXPECT_EQ(outside.Read("target.txt"), "original");
        EXPECT_EQ(test::NamesIn(outside.path()), std::vector<std::string>{"target.txt"});
        EXPECT_EQ(test::NamesIn(root.path()), (std::vector<std::string>{"hostile", "work"}));

        const std::string up = ": path with a \"..\" part, not unpacked";
        std::vector<std::string> reported = {
            "../escape.txt" + up,
            absolute + ": absolute path, not unpacked",
            "MAIL/../../up.txt" + up,
            "MAIL\\..\\..\\dos-up.txt" + up,
            "C:\\drive.txt: absolute path, not unpacked",
            "MAIL\\: no file name, not unpacked",
            "link: symbolic link, not unpacked",
            "bad??link: symbolic link, not unpacked",
        };
        if (c.hasSpecialFiles)
            reported.insert(reported.end(), {"hard: hard link, not unpacked", "fifo: named pipe, not unpacked",
                                             "null: device, not unpacked"});
        if (c.backslashIsSlash) {
            std::erase(reported, "MAIL\\: no file name, not unpacked");
            for (auto& line : reported) std::replace(line.begin(), line.end(), '\\', '/');
        }
        EXPECT_THAT(result.skipped, ElementsAreArray(reported));
    }
}

TEST(UnpackFlat, ReplacesWhatStandsUnderAMemberNameWithoutFollowingIt) {
    test::TempDir root;
    test::TempDir outside;
    outside.Write("secret.txt", "secret");
    outside.Write("linked.txt", "linked");
    root.Write("src/control.dat", "new control");
    root.Write("src/MESSAGES.DAT", "new messages");
    root.Write("src/welcome.txt", "new welcome");
    const std::string archive = root.File("packet.qwk");
    Zip({"-j", archive, root.File("src/control.dat"), root.File("src/MESSAGES.DAT"), root.File("src/welcome.txt")});
    const std::string work = root.MakeDir("work");
    root.Write("work/MESSAGES.DAT", "an old and much longer message file");
    ASSERT_EQ(symlink(outside.File("secret.txt").c_str(), root.File("work/control.dat").c_str()), 0);
    ASSERT_EQ(link(outside.File("linked.txt").c_str(), root.File("work/welcome.txt").c_str()), 0);

    UnpackResult result = UnpackFlat(archive, work);

    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_EQ(root.Read("work/MESSAGES.DAT"), "new messages");
    EXPECT_TRUE(IsPlainFile(root.File("work/control.dat")));
    EXPECT_EQ(root.Read("work/control.dat"), "new control");
    EXPECT_EQ(root.Read("work/welcome.txt"), "new welcome");
    EXPECT_EQ(outside.Read("secret.txt"), "secret");
    EXPECT_EQ(outside.Read("linked.txt"), "linked");
}

// Members that land on one file name in a flat unpack, as read by either
// reader: the later is kept, the earlier is named in the report and gone.
struct SameNameCase {
    const char* name;
    const char* format;
    std::vector<Member> members;  // the later one holds "second"
    std::vector<std::string> files;
    std::string skipped;
};

void PrintTo(const SameNameCase& c, std::ostream* out) { *out << c.name; }

class UnpackFlatSameName : public ::testing::TestWithParam<SameNameCase> {};

TEST_P(UnpackFlatSameName, KeepsTheLaterAndNamesTheEarlier) {
    const SameNameCase& c = GetParam();
    test::TempDir root;
    const std::string archive = root.File("packet.qwk");
    WriteWithLibarchive(archive, c.format, c.members);
    const std::string work = root.MakeDir("work");

    UnpackResult result = UnpackFlat(archive, work);

    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_EQ(test::NamesIn(work), c.files);
    EXPECT_THAT(result.written, ElementsAreArray(c.files));
    EXPECT_EQ(root.Read("work/" + c.files.back()), "second");
    EXPECT_THAT(result.skipped, ElementsAre(c.skipped));
    EXPECT_THAT(result.Report(), HasSubstr(c.skipped));
}

INSTANTIATE_TEST_SUITE_P(
    Members, UnpackFlatSameName,
    ::testing::Values(
        SameNameCase{"TwoFolders", "zip", {{"A/news", AE_IFREG, "first"}, {"B/news", AE_IFREG, "second"}}, {"news"},
                     "A/news: not unpacked, B/news has the same name and is kept"},
        SameNameCase{"FolderBesideTop",
                     "zip",
                     {{"a/MESSAGES.DAT", AE_IFREG, "first"}, {"MESSAGES.DAT", AE_IFREG, "second"}},
                     {"MESSAGES.DAT"},
                     "a/MESSAGES.DAT: not unpacked, MESSAGES.DAT has the same name and is kept"},
        SameNameCase{"CaseOnly",
                     "zip",
                     {{"control.dat", AE_IFREG, "first"}, {"CONTROL.DAT", AE_IFREG, "second"}},
                     {"CONTROL.DAT"},
                     "control.dat: not unpacked, CONTROL.DAT has the same name and is kept"},
        SameNameCase{"CaseOnlyBetweenOthers",
                     "ustar",
                     {{"Messages.Dat", AE_IFREG, "first"},
                      {"CONTROL.DAT", AE_IFREG, "second"},
                      {"MESSAGES.DAT", AE_IFREG, "second"}},
                     {"CONTROL.DAT", "MESSAGES.DAT"},
                     "Messages.Dat: not unpacked, MESSAGES.DAT has the same name and is kept"}),
    ::testing::PrintToStringParamName());

// Several directory entries over the bytes of one stored stream, or one
// stream holding the next member: the archive is damaged, as unzip -t says.
struct OverlapCase {
    const char* name;
    std::function<std::string()> zip;
    std::string pair;  // the two members named
};

void PrintTo(const OverlapCase& c, std::ostream* out) { *out << c.name; }

class UnpackFlatOverlap : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(UnpackFlatOverlap, IsRefusedAndWritesNothing) {
    const OverlapCase& c = GetParam();
    test::TempDir root;
    const std::string archive = root.Write("bomb.qwk", c.zip());
    const std::string work = root.MakeDir("work");
    if (ProgramExists("unzip")) {
        EXPECT_NE(RunProgram({"unzip", "-tqq", archive}).status, 0) << "not a bomb to unzip";
    }

    UnpackResult result = UnpackFlat(archive, work);

    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, "Cannot unpack " + archive + ": it is damaged: the data of " + c.pair +
                                " overlap (as in a zip bomb)");
    EXPECT_THAT(test::NamesIn(work), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Bombs, UnpackFlatOverlap,
    ::testing::Values(
        OverlapCase{"OneStreamManyEntries",
                    [] { return test::OverlapBomb({{"CONTROL.DAT", "control"}}, 3, std::string(4000, 'x')); },
                    "0.DAT and 1.DAT"},
        OverlapCase{"StreamHoldsTheNextMember",
                    [] {
                        const std::string inner = std::string(4000, 'y');
                        const std::string nested = test::RawZip::LocalBytes("B.DAT", inner);
                        test::RawZip zip;
                        uint32_t outer = zip.AddLocal("A.DAT", nested);
                        zip.AddEntry("A.DAT", nested, outer);
                        zip.AddEntry("B.DAT", inner, outer + 30 + 5);
                        return zip.Bytes();
                    },
                    "A.DAT and B.DAT"}),
    ::testing::PrintToStringParamName());

// Offsets of the method field in the local and the central header.
void SetZipMethod(std::string& zip, uint16_t method) {
    for (auto [signature, offset] : {std::pair{std::string("PK\3\4"), 8}, std::pair{std::string("PK\1\2"), 10}}) {
        size_t at = zip.find(signature);
        ASSERT_NE(at, std::string::npos);
        zip[at + offset] = static_cast<char>(method & 0xff);
        zip[at + offset + 1] = static_cast<char>(method >> 8);
    }
}

// Offsets of the uncompressed size in the local and the central header.
void SetZipUncompressedSize(std::string& zip, uint32_t size) {
    for (auto [signature, offset] : {std::pair{std::string("PK\3\4"), 22}, std::pair{std::string("PK\1\2"), 24}}) {
        size_t at = zip.find(signature);
        ASSERT_NE(at, std::string::npos);
        for (int i = 0; i < 4; ++i) zip[at + offset + i] = static_cast<char>((size >> (8 * i)) & 0xff);
    }
}

// Where the data of the member named name starts, after its local header.
size_t MemberDataAt(const std::string& zip, const std::string& name) {
    for (size_t at = zip.find("PK\3\4"); at != std::string::npos; at = zip.find("PK\3\4", at + 4)) {
        auto field = [&](size_t offset) {
            return static_cast<size_t>(static_cast<unsigned char>(zip[at + offset]) |
                                       static_cast<unsigned char>(zip[at + offset + 1]) << 8);
        };
        if (zip.compare(at + 30, field(26), name) == 0) return at + 30 + field(26) + field(28);
    }
    ADD_FAILURE() << name << " not in the archive";
    return 0;
}

// Sets the 32-bit field at offset of every local and central header.
void SetZipField(std::string& zip, int localOffset, int centralOffset, uint32_t value) {
    for (auto [signature, offset] :
         {std::pair{std::string("PK\3\4"), localOffset}, std::pair{std::string("PK\1\2"), centralOffset}}) {
        for (size_t at = zip.find(signature); at != std::string::npos; at = zip.find(signature, at + 4))
            for (int i = 0; i < 4; ++i) zip[at + offset + i] = static_cast<char>((value >> (8 * i)) & 0xff);
    }
}

const std::string& DamagedMessages() {
    static const std::string messages = Bytes(100 * 1024, 7);
    return messages;
}

std::string StoredZip(const test::TempDir& root, std::vector<std::string> options) {
    root.Write("src/control.dat", "control");
    root.Write("src/MESSAGES.DAT", DamagedMessages());
    std::string archive = root.File("packet.qwk");
    options.insert(options.end(), {"-j", archive, root.File("src/control.dat"), root.File("src/MESSAGES.DAT")});
    Zip(options);
    return archive;
}

struct DamagedCase {
    const char* name;
    std::function<std::string(const test::TempDir&)> make;  // the archive's path
    std::string inError;
};

void PrintTo(const DamagedCase& c, std::ostream* out) { *out << c.name; }

class UnpackFlatDamaged : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(UnpackFlatDamaged, StopsWithAClearError) {
    const DamagedCase& c = GetParam();
    test::TempDir root;
    const std::string archive = c.make(root);
    const std::string work = root.MakeDir("work");

    UnpackResult result = UnpackFlat(archive, work);

    EXPECT_FALSE(result.ok);
    EXPECT_THAT(result.error, StartsWith("Cannot unpack " + archive + ": "));
    EXPECT_THAT(result.error, HasSubstr(c.inError));
    EXPECT_GT(result.error.size(), ("Cannot unpack " + archive + ": " + c.inError).size()) << "no reason given";
    EXPECT_THAT(result.Report(), StartsWith(result.error));
    // One line in the report, whatever libarchive's text ends with.
    EXPECT_EQ(result.error.find_first_of("\r\n"), std::string::npos) << result.error;
    // Neither the damaged member half written nor the whole ones before it.
    EXPECT_THAT(result.written, IsEmpty());
    EXPECT_THAT(test::NamesIn(work), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Archives, UnpackFlatDamaged,
    ::testing::Values(
        DamagedCase{"Truncated",
                    [](const test::TempDir& root) {
                        StoredZip(root, {"-0"});
                        std::string bytes = root.Read("packet.qwk");
                        return root.Write("cut.qwk", bytes.substr(0, bytes.size() / 2));
                    },
                    "MESSAGES.DAT: "},
        // Deflate64, which libarchive cannot read.
        DamagedCase{"Deflate64",
                    [](const test::TempDir& root) {
                        root.Write("src/MESSAGES.DAT", DamagedMessages());
                        Zip({"-j", "-0", root.File("old.qwk"), root.File("src/MESSAGES.DAT")});
                        std::string bytes = root.Read("old.qwk");
                        SetZipMethod(bytes, 9);
                        return root.Write("old.qwk", bytes);
                    },
                    "MESSAGES.DAT: "},
        // A member longer than its data, which libarchive reports with a newline.
        DamagedCase{"MemberLongerThanItsData",
                    [](const test::TempDir& root) {
                        root.Write("src/MESSAGES.DAT", DamagedMessages());
                        Zip({"-j", "-0", root.File("sized.qwk"), root.File("src/MESSAGES.DAT")});
                        std::string bytes = root.Read("sized.qwk");
                        SetZipUncompressedSize(bytes, static_cast<uint32_t>(DamagedMessages().size() + 1));
                        return root.Write("sized.qwk", bytes);
                    },
                    "MESSAGES.DAT: "},
        // The same four for deflated data, which the ZIP reader inflates itself.
        DamagedCase{"DeflatedDataGarbled",
                    [](const test::TempDir& root) {
                        root.Write("src/MESSAGES.DAT", DamagedMessages());
                        Zip({"-j", root.File("garbled.qwk"), root.File("src/MESSAGES.DAT")});
                        std::string bytes = root.Read("garbled.qwk");
                        size_t data = MemberDataAt(bytes, "MESSAGES.DAT");
                        for (size_t i = data + 1000; i < data + 1400; ++i) bytes[i] = static_cast<char>(i * 7);
                        return root.Write("garbled.qwk", bytes);
                    },
                    "MESSAGES.DAT: "},
        DamagedCase{"DeflatedWithAWrongCrc",
                    [](const test::TempDir& root) {
                        root.Write("src/MESSAGES.DAT", DamagedMessages());
                        Zip({"-j", root.File("crc.qwk"), root.File("src/MESSAGES.DAT")});
                        std::string bytes = root.Read("crc.qwk");
                        SetZipField(bytes, 14, 16, 0x12345678);
                        return root.Write("crc.qwk", bytes);
                    },
                    "MESSAGES.DAT: "},
        DamagedCase{"DeflatedLongerThanStated",
                    [](const test::TempDir& root) {
                        root.Write("src/MESSAGES.DAT", DamagedMessages());
                        Zip({"-j", root.File("long.qwk"), root.File("src/MESSAGES.DAT")});
                        std::string bytes = root.Read("long.qwk");
                        SetZipField(bytes, 22, 24, static_cast<uint32_t>(DamagedMessages().size() - 1));
                        return root.Write("long.qwk", bytes);
                    },
                    "MESSAGES.DAT: "},
        DamagedCase{"DeflatedShorterThanStated",
                    [](const test::TempDir& root) {
                        root.Write("src/MESSAGES.DAT", DamagedMessages());
                        Zip({"-j", root.File("short.qwk"), root.File("src/MESSAGES.DAT")});
                        std::string bytes = root.Read("short.qwk");
                        SetZipField(bytes, 22, 24, static_cast<uint32_t>(DamagedMessages().size() + 1));
                        return root.Write("short.qwk", bytes);
                    },
                    "MESSAGES.DAT: "},
        DamagedCase{"DeflatedDataCutShort",
                    [](const test::TempDir& root) {
                        root.Write("src/MESSAGES.DAT", DamagedMessages());
                        Zip({"-j", root.File("cut.qwk"), root.File("src/MESSAGES.DAT")});
                        std::string bytes = root.Read("cut.qwk");
                        // The compressed size in both headers halved: the
                        // deflate stream stops in the middle.
                        size_t at = bytes.find("PK\1\2");
                        uint32_t compressed = static_cast<unsigned char>(bytes[at + 20]) |
                                              static_cast<unsigned char>(bytes[at + 21]) << 8 |
                                              static_cast<unsigned char>(bytes[at + 22]) << 16;
                        SetZipField(bytes, 18, 20, compressed / 2);
                        return root.Write("cut.qwk", bytes);
                    },
                    "MESSAGES.DAT: "},
        DamagedCase{"Encrypted", [](const test::TempDir& root) { return StoredZip(root, {"-P", "secret"}); },
                    "control.dat: "},
        DamagedCase{"NotAnArchive",
                    [](const test::TempDir& root) { return root.Write("text.qwk", "just some text\r\n"); },
                    "text.qwk"},
        DamagedCase{"Missing", [](const test::TempDir& root) { return root.File("missing.qwk"); }, "missing.qwk"}),
    ::testing::PrintToStringParamName());

struct LimitsCase {
    const char* name;
    std::vector<size_t> sizes;  // members 1.DAT, 2.DAT, ...: zeros, so the zip stays tiny
    ArchiveLimits limits;
    std::vector<std::string> written;  // none when it stops: what it wrote goes with it
    std::string inError;  // empty: the unpack succeeds
};

void PrintTo(const LimitsCase& c, std::ostream* out) { *out << c.name; }

class UnpackFlatLimits : public ::testing::TestWithParam<LimitsCase> {};

TEST_P(UnpackFlatLimits, StopTheUnpackAndLeaveNoFileOverTheBound) {
    const LimitsCase& c = GetParam();
    test::TempDir root;
    const std::string archive = root.File("bomb.qwk");
    std::vector<std::string> arguments = {"-j", archive};
    for (size_t i = 0; i < c.sizes.size(); ++i)
        arguments.push_back(root.Write("src/" + std::to_string(i + 1) + ".DAT", std::string(c.sizes[i], '\0')));
    Zip(arguments);
    const std::string work = root.MakeDir("work");

    UnpackResult result = UnpackFlat(archive, work, c.limits);

    EXPECT_EQ(result.ok, c.inError.empty()) << result.error;
    EXPECT_THAT(result.error, HasSubstr(c.inError));
    EXPECT_THAT(result.written, ElementsAreArray(c.written));
    EXPECT_EQ(test::NamesIn(work), c.written);
}

INSTANTIATE_TEST_SUITE_P(
    Bounds, UnpackFlatLimits,
    ::testing::Values(
        LimitsCase{"OneFileAtItsBound", {1000, 10}, {1000, 5000, 10}, {"1.DAT", "2.DAT"}, ""},
        LimitsCase{"OneFileOverItsBound", {10, 1001, 10}, {1000, 5000, 10}, {}, "2.DAT is larger than 1000 bytes"},
        LimitsCase{"PacketAtItsBound", {500, 500, 500}, {1000, 1500, 10}, {"1.DAT", "2.DAT", "3.DAT"}, ""},
        LimitsCase{"PacketOverItsBound", {500, 500, 501}, {1000, 1500, 10}, {}, "more than 1500 bytes"},
        LimitsCase{"MembersAtTheirBound", {1, 1}, {1000, 1500, 2}, {"1.DAT", "2.DAT"}, ""},
        LimitsCase{"MembersOverTheirBound", {1, 1, 1}, {1000, 1500, 2}, {}, "more than 2 members"}),
    ::testing::PrintToStringParamName());

// The magic bytes of the three compressions that libarchive leaves to
// programs found on PATH; each of the stand-ins on PATH would leave a mark.
struct OutsideCompressionCase {
    const char* program;
    std::string magic;
};

void PrintTo(const OutsideCompressionCase& c, std::ostream* out) { *out << c.program; }

const OutsideCompressionCase kOutsideCompressions[] = {
    {"lrzip", std::string("LRZI\0\x06", 6) + std::string(64, '\0')},
    {"grzip", std::string("GRZipII\0\x02\x04:)", 12) + std::string(64, '\0')},
    {"lzop", std::string("\x89LZO\0\r\n\x1a\n", 9) + std::string(64, '\0')},
};

class UnpackFlatOutsideCompression : public ::testing::TestWithParam<OutsideCompressionCase> {
protected:
    void SetUp() override {
        const std::string bin = root.MakeDir("bin");
        for (const auto& [program, magic] : kOutsideCompressions) {
            const std::string stub =
                root.Write("bin/" + std::string(program), "#!/bin/sh\ntouch '" + mark + "'\ncat\n");
            chmod(stub.c_str(), 0755);
        }
        const char* oldPath = std::getenv("PATH");
        savedPath = oldPath ? oldPath : "";
        setenv("PATH", (bin + ":" + savedPath).c_str(), 1);
    }
    void TearDown() override { setenv("PATH", savedPath.c_str(), 1); }

    test::TempDir root;
    const std::string mark = root.File("started");
    std::string savedPath;
};

TEST_P(UnpackFlatOutsideCompression, StartsNoOutsideProgram) {
    const auto& [program, magic] = GetParam();
    const std::string archive = root.Write(std::string(program) + ".qwk", magic);
    const std::string work = root.MakeDir(std::string("work-") + program);

    UnpackResult result = UnpackFlat(archive, work);

    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(fs::exists(mark)) << program << " was started";
    EXPECT_THAT(test::NamesIn(work), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Compressions, UnpackFlatOutsideCompression, ::testing::ValuesIn(kOutsideCompressions),
                         ::testing::PrintToStringParamName());

TEST(UnpackFlat, SkipsAMemberWhoseNameTheFileSystemRefusesAndUnpacksTheRest) {
    test::TempDir root;
    const std::string archive = root.File("packet.qwk");
    const std::string longName(300, 'N');
    WriteWithLibarchive(archive, "zip",
                        {{"control.dat", AE_IFREG, "control"},
                         {"MAIL/" + longName, AE_IFREG, "too long"},
                         {"MESSAGES.DAT", AE_IFREG, "messages"}});
    const std::string work = root.MakeDir("work");

    UnpackResult result = UnpackFlat(archive, work);

    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_THAT(result.written, ElementsAre("control.dat", "MESSAGES.DAT"));
    EXPECT_EQ(test::NamesIn(work), (std::vector<std::string>{"MESSAGES.DAT", "control.dat"}));
    ASSERT_EQ(result.skipped.size(), 1u);
    EXPECT_THAT(result.skipped[0], StartsWith("MAIL/" + longName.substr(0, 195) + "...: "));
    EXPECT_THAT(result.skipped[0], HasSubstr(std::strerror(ENAMETOOLONG)));
    EXPECT_THAT(result.skipped[0], HasSubstr("not unpacked"));
}

// A member of several megabytes is read ahead of the inflating and written
// on a thread of its own behind it: it lands byte for byte, its pieces are
// handed to whoever follows it and stay as written while held, and a disk that
// fills under it or damage found at its end leaves nothing of it.
TEST(UnpackFlat, ALargeMemberLandsWholeOrNotAtAll) {
    test::TempDir root;
    // Text that deflates, and bytes of every value that do not, in turns.
    std::string messages;
    while (messages.size() < 12 * 1024 * 1024)
        messages += std::string(70000, 'x') + "line of a message\r\n" + Bytes(50000, static_cast<uint32_t>(messages.size()));
    root.Write("src/control.dat", "control");
    root.Write("src/MESSAGES.DAT", messages);
    const std::string archive = root.File("large.qwk");
    Zip({"-j", archive, root.File("src/control.dat"), root.File("src/MESSAGES.DAT")});
    ASSERT_GT(fs::file_size(archive), 4u << 20) << "too little to be read ahead";

    {
        // A watcher that follows the member and keeps every piece it is
        // handed: laid end to end they are the member, so none was filled
        // again while held, and each came after its bytes were written.
        struct KeepsEveryPiece : UnpackWatcher {
            bool Began(const std::string& base, int64_t) override { return base == "MESSAGES.DAT"; }
            void Wrote(int64_t total, std::shared_ptr<const char> piece, size_t length) override {
                if (piece) {
                    inFileWhenHanded = inFileWhenHanded && std::filesystem::file_size(file) >= static_cast<uintmax_t>(total);
                    pieces.emplace_back(std::move(piece), length);
                }
                last = total;
            }
            std::string file;
            bool inFileWhenHanded = true;
            int64_t last = 0;
            std::vector<std::pair<std::shared_ptr<const char>, size_t>> pieces;
        } watcher;
        const std::string work = root.MakeDir("work");
        watcher.file = work + "/MESSAGES.DAT";
        UnpackResult result = UnpackFlat(archive, work, ArchiveLimits::ForDirectory(work), {}, &watcher);
        ASSERT_TRUE(result.ok) << result.error;
        EXPECT_THAT(result.written, ElementsAre("control.dat", "MESSAGES.DAT"));
        EXPECT_TRUE(root.Read("work/MESSAGES.DAT") == messages) << "the member's bytes differ";
        std::string joined;
        for (const auto& [piece, length] : watcher.pieces) joined.append(piece.get(), length);
        EXPECT_GT(watcher.pieces.size(), 20u);
        EXPECT_TRUE(joined == messages) << "the pieces held differ from the member";
        EXPECT_TRUE(watcher.inFileWhenHanded);
        EXPECT_EQ(watcher.last, static_cast<int64_t>(messages.size()));
    }
    {
        const std::string work = root.MakeDir("full");
        UnpackResult result;
        {
            test::FileSizeLimit full(5 * 1024 * 1024);
            result = UnpackFlat(archive, work);
        }
        EXPECT_FALSE(result.ok);
        EXPECT_THAT(result.error, HasSubstr("cannot write " + work + "/MESSAGES.DAT: " + std::strerror(EFBIG)));
        EXPECT_THAT(test::NamesIn(work), IsEmpty());
    }
    {
        std::string bytes = root.Read("large.qwk");
        const size_t data = MemberDataAt(bytes, "MESSAGES.DAT");
        for (size_t i = bytes.size() - 200000; i < bytes.size() - 190000; ++i) bytes[i] = static_cast<char>(i * 7);
        ASSERT_GT(bytes.size() - 200000, data);
        const std::string damaged = root.Write("damaged.qwk", bytes);
        const std::string work = root.MakeDir("damaged");
        UnpackResult result = UnpackFlat(damaged, work);
        EXPECT_FALSE(result.ok);
        EXPECT_THAT(result.error, HasSubstr("MESSAGES.DAT: "));
        EXPECT_THAT(test::NamesIn(work), IsEmpty());
    }
    {
        // Whole data under a sum it does not have: the one member's sum in
        // its local header (at the start) and in the directory (at the end).
        const std::string alone = root.File("alone.qwk");
        Zip({"-j", alone, root.File("src/MESSAGES.DAT")});
        std::string bytes = root.Read("alone.qwk");
        for (size_t at : {size_t{14}, bytes.rfind("PK\1\2") + 16})
            for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(bytes[at + i] ^ 0x5a);
        const std::string wrongSum = root.Write("crc.qwk", bytes);
        const std::string work = root.MakeDir("crc");
        UnpackResult result = UnpackFlat(wrongSum, work);
        EXPECT_FALSE(result.ok);
        EXPECT_THAT(result.error, HasSubstr("MESSAGES.DAT: its data does not match its CRC-32 check"));
        EXPECT_THAT(test::NamesIn(work), IsEmpty());
    }
}

TEST(UnpackFlat, TellsHowMuchOfTheArchiveItHasRead) {
    // 7-Zip keeps its index at the end, which is read first: the count
    // still only goes forward.
    for (const char* format : {"zip", "7zip"}) {
        SCOPED_TRACE(format);
        test::TempDir root;
        const std::string archive = root.File("packet.qwk");
        WriteWithLibarchive(archive, format,
                            {{"control.dat", AE_IFREG, "control"}, {"MESSAGES.DAT", AE_IFREG, Bytes(600 * 1024, 3)}});
        const int64_t size = static_cast<int64_t>(fs::file_size(archive));
        std::vector<int64_t> seen;

        UnpackResult result = UnpackFlat(archive, root.MakeDir("work"), {}, [&](int64_t done, int64_t total) {
            EXPECT_EQ(total, size);
            seen.push_back(done);
        });

        ASSERT_TRUE(result.ok) << result.error;
        ASSERT_GT(seen.size(), 5u) << "a 600 KB member is told in steps";
        EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
        EXPECT_GE(seen.front(), 0);
        EXPECT_GT(seen.back(), size / 2);
        EXPECT_LE(seen.back(), size);
    }
}

TEST(UnpackResult, ReportsTheErrorThenTheSkippedMembersInCrLfLines) {
    UnpackResult result;
    result.error = "Cannot unpack p.qwk: it holds more than 2 members";
    EXPECT_EQ(result.Report(), result.error);
    for (int i = 1; i <= 22; ++i) result.skipped.push_back("link" + std::to_string(i) + ": symbolic link, not unpacked");

    std::string report = result.Report();

    EXPECT_THAT(report, StartsWith(result.error + "\r\nlink1: symbolic link, not unpacked\r\nlink2: "));
    EXPECT_THAT(report, HasSubstr("\r\nlink20: symbolic link, not unpacked\r\n... and 2 more not unpacked"));
    EXPECT_THAT(report, Not(HasSubstr("link21")));
    EXPECT_EQ(report.find('\n'), report.find("\r\n") + 1);
    EXPECT_NE(report.back(), '\n');
}

// One archive of each maker: a file at the top and one in a folder.
using ArchiveMaker = std::function<Ran(const test::TempDir& root, const std::string& archive)>;
struct FormatCase {
    const char* name;
    const char* program;  // needed to make it; the case is skipped without
    ArchiveMaker make;
};

void PrintTo(const FormatCase& c, std::ostream* out) { *out << c.name; }

class UnpackFlatFormats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(UnpackFlatFormats, ReadsItFlat) {
    const FormatCase& c = GetParam();
    if (c.program[0] && !ProgramExists(c.program)) GTEST_SKIP() << c.program << " is not installed";
    test::TempDir root;
    const std::string control = "BBS NAME\r\n\x1a";
    const std::string messages = Bytes(150 * 1024, 3);
    root.Write("src/CONTROL.DAT", control);
    root.Write("src/MAIL/MESSAGES.DAT", messages);
    const std::string archive = root.File(std::string("packet.") + c.name);
    Ran made = c.make(root, archive);
    ASSERT_EQ(made.status, 0) << made.output;
    const std::string work = root.MakeDir("work");

    UnpackResult result = UnpackFlat(archive, work);

    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_THAT(result.skipped, IsEmpty());
    EXPECT_EQ(test::NamesIn(work), (std::vector<std::string>{"CONTROL.DAT", "MESSAGES.DAT"}));
    EXPECT_EQ(root.Read("work/CONTROL.DAT"), control);
    EXPECT_EQ(root.Read("work/MESSAGES.DAT"), messages);
}

Ran WithLibarchive(const test::TempDir& root, const std::string& archive, const char* format) {
    WriteWithLibarchive(archive, format,
                        {{"CONTROL.DAT", AE_IFREG, root.Read("src/CONTROL.DAT")},
                         {"MAIL/", AE_IFDIR},
                         {"MAIL/MESSAGES.DAT", AE_IFREG, root.Read("src/MAIL/MESSAGES.DAT")}});
    return {0, {}};
}

INSTANTIATE_TEST_SUITE_P(
    Archives, UnpackFlatFormats,
    ::testing::Values(
        FormatCase{"tar", "tar",
                   [](const test::TempDir& root, const std::string& archive) {
                       return RunProgram({"tar", "-C", root.File("src"), "-cf", archive, "CONTROL.DAT", "MAIL"});
                   }},
        FormatCase{"tgz", "tar",
                   [](const test::TempDir& root, const std::string& archive) {
                       return RunProgram({"tar", "-C", root.File("src"), "-czf", archive, "CONTROL.DAT", "MAIL"});
                   }},
        FormatCase{"7z", "7zz",
                   [](const test::TempDir& root, const std::string& archive) {
                       return RunProgram({"7zz", "a", "-bd", "-y", archive, root.File("src/CONTROL.DAT"),
                                          root.File("src/MAIL")});
                   }},
        // ZIPs that the ZIP reader of its own leaves to the general unpacker.
        FormatCase{"zip64", "zip",
                   [](const test::TempDir& root, const std::string& archive) {
                       return RunProgram({"zip", "-q", "-j", "-fz", archive, root.File("src/CONTROL.DAT"),
                                          root.File("src/MAIL/MESSAGES.DAT")});
                   }},
        FormatCase{"zipBehindAStub", "zip",
                   [](const test::TempDir& root, const std::string& archive) {
                       std::string zipped = root.File("plain.zip");
                       Ran made = RunProgram({"zip", "-q", "-j", zipped, root.File("src/CONTROL.DAT"),
                                              root.File("src/MAIL/MESSAGES.DAT")});
                       if (made.status != 0) return made;
                       root.Write(fs::path(archive).filename().string(), "MZ a stub ahead of the archive" +
                                                                             root.Read("plain.zip"));
                       fs::remove(zipped);
                       return Ran{0, {}};
                   }},
        FormatCase{"lib7z", "",
                   [](const test::TempDir& root, const std::string& archive) {
                       return WithLibarchive(root, archive, "7zip");
                   }},
        FormatCase{"cpio", "",
                   [](const test::TempDir& root, const std::string& archive) {
                       return WithLibarchive(root, archive, "cpio");
                   }}),
    [](const ::testing::TestParamInfo<FormatCase>& param) { return std::string(param.param.name); });

TEST(PackZip, WritesAZipThatInfoZipReads) {
    test::TempDir root;
    const std::string dir = root.MakeDir(kOddName);
    const std::string first = root.Write(kOddName + "/-o.MSG", Bytes(300, 11));
    const std::string second = root.Write(kOddName + "/A B;$(x).MSG", Bytes(100 * 1024, 12));
    // Even seconds: a zip's DOS time has no odd ones, should a reader use it.
    const timespec times[2] = {{1614834368, 0}, {1614834368, 0}};
    for (const auto& file : {first, second}) {
        ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
        ASSERT_EQ(chmod(file.c_str(), 0600), 0);
    }
    const std::string archive = dir + "/-rep 'x'.REP";

    Result result = PackZip(archive, {first, second});

    ASSERT_TRUE(result.ok) << result.error;
    Ran tested = RunProgram({"unzip", "-t", archive});
    EXPECT_EQ(tested.status, 0) << tested.output;
    EXPECT_THAT(ZipListing(archive), ElementsAre("-o.MSG", "A B;$(x).MSG"));
    Ran listed = RunProgram({"unzip", "-Z", archive});
    EXPECT_THAT(listed.output, HasSubstr("-rw-r--r--"));
    EXPECT_THAT(listed.output, Not(HasSubstr("-rw-------")));
    const std::string out = root.MakeDir("out");
    Ran extracted = RunProgram({"unzip", "-q", "-d", out, archive});
    ASSERT_EQ(extracted.status, 0) << extracted.output;
    EXPECT_EQ(test::NamesIn(out), (std::vector<std::string>{"-o.MSG", "A B;$(x).MSG"}));
    EXPECT_EQ(root.Read("out/-o.MSG"), root.Read(kOddName + "/-o.MSG"));
    EXPECT_EQ(root.Read("out/A B;$(x).MSG"), root.Read(kOddName + "/A B;$(x).MSG"));
    struct stat info {};
    ASSERT_EQ(stat((out + "/A B;$(x).MSG").c_str(), &info), 0);
    EXPECT_EQ(info.st_mtim.tv_sec, times[1].tv_sec);
}

TEST(PackZip, ReplacesTheArchiveOnlyWhenEveryFileIsPacked) {
    test::TempDir root;
    const std::string archive = root.Write("BBS.REP", "the old reply packet");
    const std::string message = root.Write("BBS.MSG", "a reply");
    const std::string missing = root.File("missing.MSG");

    Result failed = PackZip(archive, {message, missing});

    EXPECT_FALSE(failed.ok);
    EXPECT_THAT(failed.error, HasSubstr(missing));
    EXPECT_EQ(root.Read("BBS.REP"), "the old reply packet");
    EXPECT_EQ(test::NamesIn(root.path()), (std::vector<std::string>{"BBS.MSG", "BBS.REP"}));

    Result none = PackZip(root.File("NEW.REP"), {missing});
    EXPECT_FALSE(none.ok);
    EXPECT_EQ(test::NamesIn(root.path()), (std::vector<std::string>{"BBS.MSG", "BBS.REP"}));

    Result packed = PackZip(archive, {message});
    ASSERT_TRUE(packed.ok) << packed.error;
    EXPECT_THAT(ZipListing(archive), ElementsAre("BBS.MSG"));
    EXPECT_EQ(test::NamesIn(root.path()), (std::vector<std::string>{"BBS.MSG", "BBS.REP"}));
}

}  // namespace
}  // namespace lp

namespace lp {
namespace {

// A packet may be as large as the disk it unpacks to takes, short of the
// room kept free; not a fixed gigabyte.
TEST(ArchiveLimitsTest, FollowTheFreeSpaceOfTheDisk) {
    constexpr int64_t kKept = ArchiveLimits::kKeptFree;
    struct Case {
        int64_t free, bound;
    } cases[] = {
        {int64_t{40} << 30, (int64_t{40} << 30) - kKept},  // a 1.5 GB MESSAGES.DAT fits
        {kKept + 1000, 1000},
        {kKept, 0},
        {kKept / 2, 0},
    };
    for (const Case& c : cases) {
        const ArchiveLimits limits = ArchiveLimits::ForFreeSpace(c.free);
        EXPECT_EQ(limits.maxTotalBytes, c.bound) << c.free;
        EXPECT_EQ(limits.maxMemberBytes, c.bound) << c.free;
        EXPECT_EQ(limits.maxMembers, ArchiveLimits{}.maxMembers);
    }
    // A directory whose disk cannot be asked keeps the fixed bounds.
    EXPECT_EQ(ArchiveLimits::ForDirectory("/nonexistent/larkpost").maxTotalBytes, ArchiveLimits{}.maxTotalBytes);
    test::TempDir dir;
    const ArchiveLimits here = ArchiveLimits::ForDirectory(dir.path());
    EXPECT_GE(here.maxTotalBytes, 0);
    EXPECT_EQ(here.maxMemberBytes, here.maxTotalBytes);
}

}  // namespace
}  // namespace lp
