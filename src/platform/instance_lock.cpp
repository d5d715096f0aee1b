#include "platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/files.h"

namespace lp {

InstanceLock::InstanceLock(const std::string& programDirectory) {
    std::string path = JoinPath(programDirectory, "lp.lck");
    // Opened without creating first: a second instance must not touch the
    // directory, and the file exists whenever a first instance runs.
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd_ < 0) fd_ = ::open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    // Without a lock file (a read-only directory) there is nothing to share
    // the directory through; the program runs.
    if (fd_ < 0) {
        first_ = true;
        return;
    }
    first_ = ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
}

InstanceLock::~InstanceLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace lp
