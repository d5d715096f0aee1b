#pragma once
// File helpers that every data file of the program uses.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace lp {

// directory + "/" + name; a relative name is taken from the directory, an
// absolute one stands as it is.
std::string JoinPath(std::string_view directory, std::string_view name);

// Resolves a path of PathSet: absolute stays, relative is taken from the
// program directory.
std::string ResolvePath(std::string_view programDirectory, std::string_view path);

bool FileExists(const std::string& path);      // a regular file
bool DirectoryExists(const std::string& path);
// Size of a regular file, nothing when there is none.
std::optional<int64_t> FileSize(const std::string& path);

// Modification time of a regular file in seconds since the epoch.
std::optional<int64_t> FileModified(const std::string& path);

// The whole file, nothing when it cannot be read. limit bounds what is read.
std::optional<std::string> ReadWholeFile(const std::string& path, int64_t limit = INT64_MAX);
// A regular file mapped into memory to be read, for large files read once
// whole (HEADERS.DAT): no copy, no buffer to fill. The bytes are valid while
// the MappedFile lives; nothing else may shorten the file meanwhile.
class MappedFile {
public:
    // Nothing when the file cannot be opened or mapped, is empty, or holds
    // more than limit bytes.
    static std::optional<MappedFile> Open(const std::string& path, int64_t limit);
    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&&) = delete;
    MappedFile(const MappedFile&) = delete;
    ~MappedFile();
    std::string_view bytes() const { return {data_, size_}; }

private:
    MappedFile(const char* data, size_t size) : data_(data), size_(size) {}
    const char* data_;
    size_t size_;
};

// length bytes from offset on (fewer where the file ends first); nothing
// when the file cannot be read.
std::optional<std::string> ReadFilePart(const std::string& path, int64_t offset, int64_t length);

// Makes a new file beside path for a writer that renames it over path when
// done: "<path>.tmp-<pid>-<count>", never one that exists, so start-up
// clears it when the writer is killed first. Its descriptor, open for
// writing, with the name in temporary; -1 with errno set when none can be
// made.
int CreateTemporaryBeside(const std::string& path, std::string& temporary);

// Writes bytes to a temporary file in the same directory and renames it over
// path, so a crash or a full disk never leaves half a file behind.
Result ReplaceFileAtomically(const std::string& path, std::string_view bytes);

// Appends line and CR LF to the text file at path, making the file when it
// is missing. A file that does not end with a line break (one edited
// elsewhere) first gets CR LF, so the new line never joins the last one. A
// write that fails leaves the file as it was.
Result AppendTextLine(const std::string& path, std::string_view line);

// A regular file the user has marked read-only (no write permission for
// anyone) or that this process may not write. A replace by rename would go
// over such a file; the program's own data files are left alone instead.
bool IsReadOnlyFile(const std::string& path);

// Creates one directory level; the parent must exist.
Result MakeDirectory(const std::string& path);

bool RemoveFile(const std::string& path);

// Writes all of bytes to fd, going on after short writes and interrupts;
// false with errno set when the file takes no more.
[[nodiscard]] bool WriteAll(int fd, std::string_view bytes);

// Moves a file by renaming it; across file systems, by copying it (through
// a temporary file beside the target) and deleting the original. Never
// replaces an existing target.
Result MoveFile(const std::string& from, const std::string& to);

// The process that made a temporary file of ours, from its name: the
// writers name them "<target>.tmp-<pid>" or "<target>.tmp-<pid>-<count>".
// Nothing for any other name.
std::optional<long> TemporaryFileOwner(std::string_view name);

// Removes from directory the temporary files of ours that a killed replace,
// pack or backup left behind: plain files whose name is ours and whose
// process is gone (or is this one, which has written none yet). Called at
// start-up, once this instance holds the program directory.
void RemoveOrphanTemporaries(const std::string& directory);

}  // namespace lp
