#pragma once
// The built-in unpacker and packer behind the default command texts PKUNZIP
// and PKZIP. Unpacking is flat and safe: only plain files land in the
// target directory, under their base names; absolute paths, ".." parts,
// links and devices are skipped and reported (folder entries, which carry
// nothing to write, are passed over silently); sizes are bounded so that a
// packet cannot fill the disk.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/result.h"

namespace lp {

struct ArchiveLimits {
    int64_t maxMemberBytes = int64_t{1} << 30;  // one file
    int64_t maxTotalBytes = int64_t{1} << 30;   // the whole packet
    int maxMembers = 100000;                    // entries of every kind, folders too

    // What fits on a disk with freeBytes free, beyond the room kept free for
    // the program's own files (kKeptFree): a packet of any size the disk
    // takes, never one that would fill it.
    static constexpr int64_t kKeptFree = int64_t{64} << 20;
    static ArchiveLimits ForFreeSpace(int64_t freeBytes);
    // The same for the disk directory is on; the fixed bounds above when its
    // free space cannot be read.
    static ArchiveLimits ForDirectory(const std::string& directory);
};

struct UnpackResult {
    bool ok = false;                   // the archive was read to its end within the limits
    std::vector<std::string> written;  // base names of the files written, in archive order (none when !ok)
    std::vector<std::string> skipped;  // "name: reason" for every member not written
    std::string error;                 // why the unpack stopped, when !ok
    // What a user reads of it: the error and the skipped members, one per line.
    std::string Report() const;
};

// Told after every read: bytes of the archive file consumed so far, of its
// size. Called often; whoever draws it decides how often to repaint.
using UnpackProgress = std::function<void(int64_t done, int64_t size)>;

// Told of an unpack as it goes, so that a reader can follow a file while it
// is written. Wrote comes from a thread of the unpacker's own; the others
// from the thread that unpacks.
class UnpackWatcher {
public:
    virtual ~UnpackWatcher() = default;
    // The base names of the plain-file members in the order they will be
    // written, before the first; only for an archive that lists them ahead
    // of its data (a ZIP does).
    virtual void Listed(const std::vector<std::string>& baseNames) { (void)baseNames; }
    // A member's file is made under base; statedSize is what the archive
    // says it holds (-1: it does not say). True: tell Wrote for this one.
    virtual bool Began(const std::string& base, int64_t statedSize) {
        (void)base, (void)statedSize;
        return false;
    }
    // The first total bytes of the member followed are in its file. A large
    // member's bytes come in pieces, and piece (when given) holds the last
    // length of them, as written: the watcher may keep it a while to read
    // them from there, and nothing changes a piece while anyone holds it.
    virtual void Wrote(int64_t total, std::shared_ptr<const char> piece, size_t length) {
        (void)total, (void)piece, (void)length;
    }
    // The member's file is whole and closed, or (whole false) was taken away.
    virtual void Ended(const std::string& base, bool whole) { (void)base, (void)whole; }
    // The unpack is over: every member is in the directory (whole), or
    // nothing of it is.
    virtual void Finished(bool whole) { (void)whole; }
};

// Unpacks every plain-file member of archive into directory (which must
// exist), overwriting files of the same name. Reads whatever libarchive
// reads itself: ZIP, LHA/LZH, 7-Zip, RAR, TAR, CAB, ...; never a format or
// compression that would need an outside program. A member whose name the
// file system refuses (too long, not valid there) is skipped and reported;
// of two members that land on one name (names that differ only in case
// count as one) the later is kept and the earlier reported. An unpack that
// fails takes away every file it wrote. A ZIP whose members overlap (share
// bytes of the file, as a zip bomb's do) is damaged: refused, nothing written.
UnpackResult UnpackFlat(const std::string& archive, const std::string& directory,
                        const ArchiveLimits& limits = {}, const UnpackProgress& progress = {},
                        UnpackWatcher* watcher = nullptr);

// Writes a ZIP archive holding files under their base names, replacing the
// archive (through a temporary file, so a failure leaves an old one whole).
Result PackZip(const std::string& archive, const std::vector<std::string>& files);

}  // namespace lp
