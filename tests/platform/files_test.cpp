#include "platform/files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace lp {
namespace {

using ::testing::HasSubstr;

TEST(OrphanTemporaries, OnlyOurNamesOfGoneProcessesAreRemoved) {
    test::TempDir dir;
    const std::string gone = "999999999";  // beyond any pid the kernel gives
    const std::string self = std::to_string(getpid());
    const std::vector<std::string> orphans = {
        "lp.cfg.tmp-" + gone + "-0", "LARKBBS.REP.tmp-" + gone + "-12", "LARKBBS.bak.tmp-" + gone,
        "lp.tag.tmp-" + self + "-3",  // a pid that came round again: this process has written nothing yet
    };
    const std::vector<std::string> kept = {
        "lp.cfg", "notes.tmp", "report.tmp-old", "x.tmp-12-", "x.tmp--3", ".tmp-" + gone + "-1",
        "lp.cfg.tmp-1-0",  // init is alive: the file may be another instance's
    };
    for (const auto& name : orphans) dir.Write(name, "half");
    for (const auto& name : kept) dir.Write(name, "mine");
    dir.MakeDir("folder.tmp-" + gone + "-1");
    ASSERT_EQ(symlink(dir.File("lp.cfg").c_str(), dir.File("link.tmp-" + gone + "-1").c_str()), 0);

    RemoveOrphanTemporaries(dir.path());

    std::vector<std::string> expected = kept;
    expected.push_back("folder.tmp-" + gone + "-1");
    expected.push_back("link.tmp-" + gone + "-1");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(test::NamesIn(dir.path()), expected);
    EXPECT_EQ(dir.Read("lp.cfg"), "mine");
}

struct ResolveCase {
    const char* name;
    const char* programDirectory;
    const char* path;
    const char* resolved;
};

void PrintTo(const ResolveCase& c, std::ostream* out) { *out << c.name; }

class ResolvePathOf : public ::testing::TestWithParam<ResolveCase> {};

TEST_P(ResolvePathOf, TakesRelativePathsFromTheProgramDirectory) {
    const ResolveCase& c = GetParam();
    EXPECT_EQ(ResolvePath(c.programDirectory, c.path), c.resolved) << c.programDirectory << " + " << c.path;
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ResolvePathOf,
    ::testing::Values(ResolveCase{"RelativeName", "/home/u/lp", "QWK", "/home/u/lp/QWK"},
                      ResolveCase{"DirectoryEndingInASlash", "/home/u/lp/", "QWK", "/home/u/lp/QWK"},
                      ResolveCase{"RelativePath", "/home/u/lp", "mail/qwk", "/home/u/lp/mail/qwk"},
                      ResolveCase{"UpwardPathKeptAsWritten", "/home/u/lp", "../qwk", "/home/u/lp/../qwk"},
                      ResolveCase{"AbsolutePath", "/home/u/lp", "/srv/bbs/qwk", "/srv/bbs/qwk"},
                      ResolveCase{"EmptyPath", "/home/u/lp", "", "/home/u/lp"},
                      ResolveCase{"RootDirectory", "/", "QWK", "/QWK"}),
    ::testing::PrintToStringParamName());

TEST(Files, ExistenceAndSizeTellFilesFromDirectories) {
    test::TempDir dir;
    std::string file = dir.Write("a.dat", std::string(300, 'x'));
    std::string sub = dir.MakeDir("sub");

    EXPECT_TRUE(FileExists(file));
    EXPECT_FALSE(FileExists(sub));
    EXPECT_TRUE(DirectoryExists(sub));
    EXPECT_FALSE(DirectoryExists(file));
    EXPECT_EQ(FileSize(file), 300);
    EXPECT_EQ(FileSize(sub), std::nullopt);
    EXPECT_EQ(FileSize(dir.File("missing")), std::nullopt);
}

TEST(Files, ReadWholeFileStopsAtTheLimit) {
    test::TempDir dir;
    std::string bytes(70000, 'a');
    bytes[69999] = '\0';
    std::string file = dir.Write("big.dat", bytes);

    EXPECT_EQ(ReadWholeFile(file), bytes);
    EXPECT_EQ(ReadWholeFile(file, 1280), bytes.substr(0, 1280));
    EXPECT_EQ(ReadWholeFile(dir.File("missing")), std::nullopt);
    EXPECT_EQ(ReadWholeFile(dir.path()), std::nullopt);
}

TEST(ReplaceFile, WritesNewAndReplacesOldLeavingNoTemporaryFile) {
    test::TempDir dir;
    std::string target = dir.File("lp.cfg");

    ASSERT_TRUE(ReplaceFileAtomically(target, std::string("first\0one", 9)).ok);
    EXPECT_EQ(dir.Read("lp.cfg"), std::string("first\0one", 9));

    ASSERT_TRUE(ReplaceFileAtomically(target, "second").ok);
    EXPECT_EQ(dir.Read("lp.cfg"), "second");
    EXPECT_EQ(test::NamesIn(dir.path()), std::vector<std::string>{"lp.cfg"});
}

TEST(ReplaceFile, KeepsThePermissionsOfTheReplacedFile) {
    test::TempDir dir;
    std::string target = dir.Write("lp.phn", "old");
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);

    ASSERT_TRUE(ReplaceFileAtomically(target, "new").ok);
    struct stat info {};
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST(ReplaceFile, FailureOverADirectoryLeavesItAndNamesTheReason) {
    test::TempDir dir;
    dir.Write("lp.cfg/keep.txt", "kept");

    Result result = ReplaceFileAtomically(dir.File("lp.cfg"), "new");
    EXPECT_FALSE(result.ok);
    EXPECT_THAT(result.error, HasSubstr(dir.File("lp.cfg")));
    EXPECT_THAT(result.error, HasSubstr(std::strerror(EISDIR)));
    EXPECT_EQ(dir.Read("lp.cfg/keep.txt"), "kept");
    EXPECT_EQ(test::NamesIn(dir.path()), std::vector<std::string>{"lp.cfg"});
}

TEST(ReplaceFile, FailureInAMissingDirectoryNamesTheFile) {
    test::TempDir dir;
    std::string target = dir.File("gone/lp.pth");

    Result result = ReplaceFileAtomically(target, "new");
    EXPECT_FALSE(result.ok);
    EXPECT_THAT(result.error, HasSubstr(target));
    EXPECT_THAT(result.error, HasSubstr(std::strerror(ENOENT)));
    EXPECT_TRUE(test::NamesIn(dir.path()).empty());
}

TEST(Files, MakeDirectoryCreatesOneLevel) {
    test::TempDir dir;
    EXPECT_TRUE(MakeDirectory(dir.File("QWK")).ok);
    EXPECT_TRUE(DirectoryExists(dir.File("QWK")));

    Result deep = MakeDirectory(dir.File("a/b"));
    EXPECT_FALSE(deep.ok);
    EXPECT_THAT(deep.error, HasSubstr(dir.File("a/b")));
    EXPECT_FALSE(DirectoryExists(dir.File("a")));

    dir.Write("REP", "a file in the way");
    Result blocked = MakeDirectory(dir.File("REP"));
    EXPECT_FALSE(blocked.ok);
    EXPECT_THAT(blocked.error, HasSubstr(std::strerror(EEXIST)));
}

TEST(Files, RemoveFileRemovesFilesOnly) {
    test::TempDir dir;
    std::string file = dir.Write("lp.cfg", "x");
    std::string sub = dir.MakeDir("WORK");

    EXPECT_TRUE(RemoveFile(file));
    EXPECT_FALSE(FileExists(file));
    EXPECT_FALSE(RemoveFile(file));
    EXPECT_FALSE(RemoveFile(sub));
    EXPECT_TRUE(DirectoryExists(sub));
}

}  // namespace
}  // namespace lp
