#pragma once
// The port through which the program starts outside programs, waiting for
// them or letting them run on their own. Arguments are passed as they are, never through a shell.

#include <string>
#include <vector>

namespace lp {

struct ProcessResult {
    bool started = false;  // false: the program could not be started at all
    int exitCode = -1;     // when started and ended normally
    bool crashed = false;  // ended by a signal
    std::string output;    // what it printed (standard output and error together)

    bool ok() const { return started && !crashed && exitCode == 0; }
};

class Processes {
public:
    virtual ~Processes() = default;
    // Runs arguments[0] with the rest as its arguments, in workingDirectory
    // (empty: the current one), and waits for it to end.
    virtual ProcessResult Run(const std::vector<std::string>& arguments, const std::string& workingDirectory) = 0;
    // Starts arguments[0] with the rest as its arguments in workingDirectory
    // and lets it run on its own: it is never waited for and its exit status
    // never read. False when it could not be started at all.
    virtual bool StartDetached(const std::vector<std::string>& arguments, const std::string& workingDirectory) = 0;
};

}  // namespace lp
