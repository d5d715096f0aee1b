#pragma once
// What every rewrite of a message file goes through: the new file is
// written beside it under a temporary name, the old one is kept as its .bak
// copy, and only then does the new one take its name.

#include <sys/types.h>

#include <string>
#include <string_view>

#include "platform/result.h"

namespace lp {

// The one name earlier versions rewrote a file through; start-up removes a
// file of that name that a killed pack or delete left.
inline constexpr const char* kTempFile = "temp.xdb";

// Writes to a new file through one buffer, remembering the first failure.
class OutputFile {
public:
    ~OutputFile();
    // mode 0: the usual permissions.
    bool Create(const std::string& path, mode_t mode);
    // A new temporary of ours beside target (CreateTemporaryBeside), which a
    // killed rewrite leaves for start-up to clear; its name is path().
    bool CreateBeside(const std::string& target, mode_t mode);
    const std::string& path() const { return path_; }
    bool Write(std::string_view bytes);
    // Everything on the disk and the file closed.
    bool Finish();
    int error() const { return error_; }

private:
    static constexpr size_t kFlushAt = 1 << 20;
    bool Flush();
    bool Fail();

    int fd_ = -1;
    int error_ = 0;
    std::string path_;
    std::string buffer_;
};

// The permission bits of path, 0 when it cannot be read.
mode_t ModeOf(const std::string& path);

// Without this a crash right after a rename may bring the old name back.
void SyncDirectory(const std::string& directory);

// sourceFileName up to its first ".", then ".bak": MESSAGES.bak, MYBBS.bak.
std::string BackupName(std::string_view sourceFileName, std::string_view onDisk);

// Puts a copy of the source under the backup name, replacing an older one
// only once the new one is complete. A second name for the same file costs
// nothing; where the file system has none, the bytes are copied.
Result KeepBackup(const std::string& directory, const std::string& sourcePath, const std::string& backupName);

}  // namespace lp
