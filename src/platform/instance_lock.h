#pragma once
// One running program per program directory. The first instance holds a
// lock on lp.lck there; a second instance only tests it, so it changes
// nothing. The lock goes with the process, so a crash leaves no stale lock.

#include <string>

namespace lp {

class InstanceLock {
public:
    explicit InstanceLock(const std::string& programDirectory);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // False when another instance holds the directory.
    bool first() const { return first_; }

private:
    int fd_ = -1;
    bool first_ = false;
};

}  // namespace lp
