/*
 * Starts small shell scripts, written into temporary directories, as programs left to run on their
 * own. The start call tells only whether the program started, so the success test learns the rest
 * from a file the script leaves in its working directory. The failure test needs nothing but the
 * returned value.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "qt/qt_processes.h"
#include "support/temp_dir.h"

namespace lp {
namespace {

using test::TempDir;

// What a detached program left, once it has finished writing it (the
// script renames its file into place as its last step).
std::string WaitForFile(const TempDir& dir, const std::string& name) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        std::string bytes = dir.Read(name);
        // An empty read counts as not finished yet, so a script has to write at least one byte.
        if (!bytes.empty()) return bytes;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return {};
}

std::string Script(const TempDir& dir, const std::string& name, const std::string& body) {
    std::string path = dir.Write(name, "#!/bin/sh\n" + body);
    chmod(path.c_str(), 0755);
    return path;
}

TEST(QtProcessesDetached, StartsInTheWorkingDirectoryWithEachArgumentWholeAndReturnsAtOnce) {
    TempDir bin, work;
    // Relative names land in the working directory; the script ends at once.
    std::string program = Script(bin, "note.sh", "printf '%s|' \"$@\" > args.tmp\npwd >> args.tmp\nmv args.tmp done\n");
    ASSERT_TRUE(QtProcesses().StartDetached({program, "two words", "$(touch injected)", ""}, work.path()));
    // printf puts a bar after each argument, so the empty last one shows as the second of two
    // bars.
    EXPECT_EQ(WaitForFile(work, "done"), "two words|$(touch injected)||" + work.path() + "\n");
    EXPECT_EQ(test::NamesIn(work.path()), std::vector<std::string>{"done"});
}

TEST(QtProcessesDetached, AProgramThatCannotStartIsReported) {
    TempDir bin;
    std::string plainFile = bin.Write("plain.txt", "text");
    std::string noInterpreter = bin.Write("broken.sh", "#!/no/such/shell\n");
    chmod(noInterpreter.c_str(), 0755);
    // In order: no program, an empty name, a missing path, no execute permission, and an
    // interpreter that does not exist.
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{}, {""}, {bin.File("missing")}, {plainFile}, {noInterpreter}}) {
        SCOPED_TRACE(arguments.empty() ? "(none)" : arguments.front());
        EXPECT_FALSE(QtProcesses().StartDetached(arguments, bin.path()));
    }
}

}  // namespace
}  // namespace lp
