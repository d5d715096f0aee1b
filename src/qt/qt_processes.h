#pragma once
// Outside programs through QProcess: waited for while the window repaints,
// or started detached.

#include "platform/processes.h"

namespace lp {

class QtProcesses : public Processes {
public:
    ProcessResult Run(const std::vector<std::string>& arguments, const std::string& workingDirectory) override;
    bool StartDetached(const std::vector<std::string>& arguments, const std::string& workingDirectory) override;
};

}  // namespace lp
