/*
 * Runs real programs, mostly one-line shell scripts, through QtProcesses::Run and checks the
 * ProcessResult it gives back when they end. The result keeps three outcomes apart: never started,
 * ended with an exit code, and killed. Output is compared byte for byte. The last test makes the
 * program depend on an event of this process, so that a Run that blocked the event loop would fail
 * it.
 */
#include "qt/qt_processes.h"

#include <QObject>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace lp {
namespace {

using test::TempDir;

// The final "sh" becomes $0, so whatever a test appends after it arrives as $1 onward and "$@"
// misses nothing.
std::vector<std::string> Shell(const std::string& script) { return {"/bin/sh", "-c", script, "sh"}; }

TEST(QtProcesses, PassesEachArgumentWhole) {
    TempDir dir;
    const std::vector<std::string> awkward = {
        "two words", "it's \"quoted\"", "a;b", "$(touch injected)", "-n", "", "*", "back\\slash",
    };
    // printf repeats its format for each argument: eight arguments give eight lines, the empty one
    // an empty line.
    auto command = Shell("printf '%s\\n' \"$@\"");
    command.insert(command.end(), awkward.begin(), awkward.end());

    ProcessResult result = QtProcesses().Run(command, dir.path());

    ASSERT_TRUE(result.ok()) << result.output;
    std::string expected;
    for (const auto& argument : awkward) expected += argument + "\n";
    EXPECT_EQ(result.output, expected);
    EXPECT_TRUE(test::NamesIn(dir.path()).empty()) << "something ran a shell over the arguments";
}

TEST(QtProcesses, ReportsAProgramThatCannotStart) {
    TempDir dir;
    std::string notExecutable = dir.Write("unpacker", "#!/bin/sh\nexit 0\n");
    struct Case {
        const char* what;
        std::vector<std::string> command;
        std::string workingDirectory;
    };
    const Case cases[] = {
        {"missing program", {dir.File("no-such-program"), "x"}, ""},
        {"missing program on PATH", {"larkpost-no-such-program"}, ""},
        {"not executable", {notExecutable}, ""},
        {"missing working directory", {"/bin/true"}, dir.File("gone")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ProcessResult result = QtProcesses().Run(c.command, c.workingDirectory);
        EXPECT_FALSE(result.started);
        EXPECT_FALSE(result.ok());
        EXPECT_FALSE(result.output.empty()) << "the reason belongs in the report to the user";
    }
}

struct EndCase {
    const char* name;
    const char* script;
    // Not compared when crashed is true, so the -1 of the killed case sets no expectation.
    int exitCode;
    bool crashed;
};

// PrintToStringParamName builds the test's name from this output, so names must be unique and made
// of letters, digits or underscores.
void PrintTo(const EndCase& c, std::ostream* out) { *out << c.name; }

class QtProcessesEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(QtProcessesEnd, ReportsHowTheProgramEnded) {
    const EndCase& c = GetParam();
    ProcessResult result = QtProcesses().Run(Shell(c.script), "");
    EXPECT_TRUE(result.started);
    EXPECT_EQ(result.crashed, c.crashed);
    if (!c.crashed) {
        EXPECT_EQ(result.exitCode, c.exitCode);
    }
    EXPECT_EQ(result.ok(), c.exitCode == 0 && !c.crashed);
}

INSTANTIATE_TEST_SUITE_P(Cases, QtProcessesEnd,
                         ::testing::Values(EndCase{"ExitsWithZero", "exit 0", 0, false},
                                           EndCase{"ExitsWithThree", "exit 3", 3, false},
                                           EndCase{"IsKilled", "kill -9 $$", -1, true}),
                         ::testing::PrintToStringParamName());

TEST(QtProcesses, CapturesBothChannelsAsBytes) {
    ProcessResult result = QtProcesses().Run(Shell("echo out; echo err >&2; printf '\\202\\r\\n'; exit 2"), "");
    EXPECT_TRUE(result.started);
    EXPECT_EQ(result.exitCode, 2);
    // Octal 202 is the byte 82 hex. It and the CR LF come back unchanged, so the output is neither
    // decoded nor are its line ends converted.
    EXPECT_EQ(result.output, "out\nerr\n\x82\r\n");
}

TEST(QtProcesses, RunsInTheWorkingDirectory) {
    TempDir dir;
    ProcessResult inDir = QtProcesses().Run({"/bin/pwd"}, dir.path());
    // Symbolic links are resolved on the expected side, since /bin/pwd prints the physical path.
    EXPECT_EQ(inDir.output, std::filesystem::canonical(dir.path()).string() + "\n");

    ProcessResult inCurrent = QtProcesses().Run({"/bin/pwd"}, "");
    EXPECT_EQ(inCurrent.output, std::filesystem::canonical(std::filesystem::current_path()).string() + "\n");
}

TEST(QtProcesses, KeepsTheEventLoopRunningWhileWaiting) {
    // The program waits (at most five seconds) for a file that only an
    // event of this process creates: without events during the wait, the
    // window would not repaint and the file would never come.
    TempDir dir;
    QObject scope;  // takes the timer away with the test should Run never yield
    QTimer::singleShot(0, &scope, [&dir] { dir.Write("go", ""); });
    // 500 rounds of 0.01 s make the five seconds. The closing test for the file sets the exit
    // code, so ok() is true only if the file came.
    ProcessResult result = QtProcesses().Run(
        Shell("i=0; while [ ! -e go ] && [ $i -lt 500 ]; do sleep 0.01; i=$((i+1)); done; [ -e go ]"), dir.path());
    EXPECT_TRUE(result.ok()) << "no event was handled while the program ran";
}

}  // namespace
}  // namespace lp
