#include "platform/archive_command.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/archive.h"
#include "support/fake_ports.h"
#include "support/temp_dir.h"

namespace lp {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

using test::FakeProcesses;

const std::string kPacket = "my packet;$(rm -rf x) 'q\".qwk";

struct DosUnpackerCase {
    const char* name;
    const char* command;
};

void PrintTo(const DosUnpackerCase& c, std::ostream* out) { *out << c.name; }

class RunArchiveCommandBuiltInUnpacker : public ::testing::TestWithParam<DosUnpackerCase> {};

TEST_P(RunArchiveCommandBuiltInUnpacker, TakesTheDosCommandLine) {
    test::TempDir root;
    const std::string qwk = root.MakeDir("QWK");
    root.MakeDir("WORK");
    const std::string control = root.Write("src/control.dat", "BBS\r\n");
    const std::string messages = root.Write("src/MESSAGES.DAT", std::string(256, 'm'));
    ASSERT_TRUE(PackZip(qwk + "/-o.qwk", {control, messages}).ok);
    FakeProcesses processes;

    // Relative names, as the packet manager leaves them, taken from its directory.
    ProcessResult result = RunArchiveCommand(GetParam().command, {"-o.qwk", "../WORK"}, processes, qwk);

    EXPECT_TRUE(result.ok()) << result.output;
    EXPECT_EQ(result.output, "");
    EXPECT_THAT(processes.runs, IsEmpty());
    EXPECT_EQ(test::NamesIn(root.File("WORK")), (std::vector<std::string>{"MESSAGES.DAT", "control.dat"}));
    EXPECT_EQ(root.Read("WORK/control.dat"), "BBS\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Commands, RunArchiveCommandBuiltInUnpacker,
    ::testing::Values(DosUnpackerCase{"BareName", "PKUNZIP"}, DosUnpackerCase{"LowerCaseWithOption", "pkunzip -o"},
                      DosUnpackerCase{"MixedCaseWithOptions", "PkUnZip -o -e -d"},
                      DosUnpackerCase{"BlanksAndTabsAround", " \tPKUNZIP\t-o "}),
    ::testing::PrintToStringParamName());

TEST(RunArchiveCommand, BuiltInPackerWritesTheReplyPacket) {
    test::TempDir root;
    const std::string rep = root.MakeDir("REP");
    const std::string message = root.Write("OUTBOX/BBS.MSG", "a reply");
    FakeProcesses processes;

    ProcessResult result = RunArchiveCommand("pkzip -a", {"-BBS.REP", message}, processes, rep);

    EXPECT_TRUE(result.ok()) << result.output;
    EXPECT_THAT(processes.runs, IsEmpty());
    const std::string work = root.MakeDir("check");
    UnpackResult unpacked = UnpackFlat(rep + "/-BBS.REP", work);
    EXPECT_TRUE(unpacked.ok) << unpacked.error;
    EXPECT_THAT(unpacked.written, ElementsAre("BBS.MSG"));
    EXPECT_EQ(root.Read("check/BBS.MSG"), "a reply");
}

TEST(RunArchiveCommand, BuiltInFailuresEndWithStatusOneAndSayWhy) {
    test::TempDir root;
    const std::string work = root.MakeDir("WORK");
    const std::string message = root.Write("BBS.MSG", "a reply");
    struct Case {
        const char* command;
        std::vector<std::string> paths;
        const char* inOutput;
    };
    const Case cases[] = {
        {"PKUNZIP", {root.File("missing.qwk"), work}, "missing.qwk"},
        {"PKUNZIP -o extra", {root.File("missing.qwk"), work}, "\"extra\" is not an option"},
        {"PKUNZIP", {root.File("missing.qwk")}, "needs the packet and the directory"},
        {"PKZIP", {root.File("BBS.REP"), root.File("missing.MSG")}, "missing.MSG"},
        {"PKZIP", {root.File("BBS.REP")}, "needs the archive and the files"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        FakeProcesses processes;

        ProcessResult result = RunArchiveCommand(c.command, c.paths, processes);

        EXPECT_TRUE(result.started);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_THAT(result.output, HasSubstr(c.inOutput));
        EXPECT_THAT(processes.runs, IsEmpty());
    }
    EXPECT_EQ(test::NamesIn(root.path()), (std::vector<std::string>{"BBS.MSG", "WORK"}));
}

struct OtherProgramCase {
    const char* name;
    const char* command;
    std::vector<std::string> arguments;
};

void PrintTo(const OtherProgramCase& c, std::ostream* out) { *out << c.name; }

class RunArchiveCommandOtherProgram : public ::testing::TestWithParam<OtherProgramCase> {};

TEST_P(RunArchiveCommandOtherProgram, GetsEachPathAsOneArgumentAfterItsOwnWords) {
    const OtherProgramCase& c = GetParam();
    FakeProcesses processes;
    processes.result.started = true;
    processes.result.exitCode = 3;
    processes.result.output = "unzip: cannot find packet";

    ProcessResult result = RunArchiveCommand(c.command, {kPacket, "-o.qwk"}, processes, "/home/u/QWK");

    EXPECT_THAT(processes.runs, ElementsAre(c.arguments));
    EXPECT_THAT(processes.directories, ElementsAre("/home/u/QWK"));
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_EQ(result.output, "unzip: cannot find packet");
}

INSTANTIATE_TEST_SUITE_P(
    Commands, RunArchiveCommandOtherProgram,
    ::testing::Values(
        OtherProgramCase{"Unzip", "unzip -o -d", {"unzip", "-o", "-d", kPacket, "-o.qwk"}},
        OtherProgramCase{"QuotedPath", "'/opt/my tools/unzip' \"-o\"",
                         {"/opt/my tools/unzip", "-o", kPacket, "-o.qwk"}},
        // Only the bare names mean the built-in programs.
        OtherProgramCase{"PkunzipWithAPath", "/usr/local/bin/pkunzip -o",
                         {"/usr/local/bin/pkunzip", "-o", kPacket, "-o.qwk"}},
        OtherProgramCase{"PkunzipWithAnExtension", "PKUNZIP.EXE", {"PKUNZIP.EXE", kPacket, "-o.qwk"}}),
    ::testing::PrintToStringParamName());

TEST(RunArchiveCommand, EmptyCommandStartsNothing) {
    for (const char* command : {"", " \t "}) {
        FakeProcesses processes;

        ProcessResult result = RunArchiveCommand(command, {kPacket, "/work"}, processes);

        EXPECT_FALSE(result.started);
        EXPECT_THAT(result.output, HasSubstr("No program is set"));
        EXPECT_THAT(processes.runs, IsEmpty());
    }
}

}  // namespace
}  // namespace lp
