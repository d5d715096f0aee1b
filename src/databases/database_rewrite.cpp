#include "databases/database_rewrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "formats/text.h"
#include "platform/dos_pattern.h"
#include "platform/files.h"

namespace lp {

namespace {

std::string Reason(int error) { return std::strerror(error); }

}  // namespace

OutputFile::~OutputFile() {
    if (fd_ >= 0) ::close(fd_);
}

bool OutputFile::Create(const std::string& path, mode_t mode) {
    path_ = path;
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd_ < 0) return Fail();
    if (mode != 0 && ::fchmod(fd_, mode) != 0) return Fail();
    return true;
}

bool OutputFile::CreateBeside(const std::string& target, mode_t mode) {
    fd_ = CreateTemporaryBeside(target, path_);
    if (fd_ < 0) {
        path_.clear();  // nothing was made, so nothing is to be removed
        return Fail();
    }
    if (mode != 0 && ::fchmod(fd_, mode) != 0) return Fail();
    return true;
}

bool OutputFile::Write(std::string_view bytes) {
    if (error_ != 0) return false;
    buffer_.append(bytes);
    return buffer_.size() < kFlushAt || Flush();
}

bool OutputFile::Finish() {
    if (error_ != 0 || !Flush()) return false;
    if (::fsync(fd_) != 0) return Fail();
    int closed = ::close(fd_);
    fd_ = -1;
    return closed == 0 || Fail();
}

bool OutputFile::Flush() {
    if (!WriteAll(fd_, buffer_)) return Fail();
    buffer_.clear();
    return true;
}

bool OutputFile::Fail() {
    if (error_ == 0) error_ = errno != 0 ? errno : EIO;
    return false;
}

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

void SyncDirectory(const std::string& directory) {
    int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::string BackupName(std::string_view sourceFileName, std::string_view onDisk) {
    std::string name = std::string(sourceFileName.substr(0, sourceFileName.find('.'))) + ".bak";
    // A source that is itself called *.bak must not become its own backup.
    if (EqualsNoCase(name, onDisk)) name = std::string(onDisk) + ".bak";
    return name;
}

Result KeepBackup(const std::string& directory, const std::string& sourcePath, const std::string& backupName) {
    const std::string backupPath = JoinPath(directory, FindFileNoCase(directory, backupName).value_or(backupName));
    const std::string linkPath = backupPath + ".tmp-" + std::to_string(::getpid());
    ::unlink(linkPath.c_str());
    if (::link(sourcePath.c_str(), linkPath.c_str()) == 0) {
        if (::rename(linkPath.c_str(), backupPath.c_str()) == 0) return Result::Success();
        int error = errno;
        ::unlink(linkPath.c_str());
        return {false, "Cannot replace " + backupPath + ": " + Reason(error)};
    }
    std::optional<std::string> bytes = ReadWholeFile(sourcePath);
    if (!bytes) return {false, "Cannot read " + sourcePath + ": " + Reason(errno)};
    return ReplaceFileAtomically(backupPath, *bytes);
}

}  // namespace lp
