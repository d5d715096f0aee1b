#pragma once
// Repairing and sorting a message database, behind PACK's OK once the user
// has said Yes: the file is read as the loader reads it, every readable
// message is kept whole and every block that starts none is dropped, the
// messages are put in the order asked for, and the result replaces the file
// through a temporary beside it, the old file staying as its .bak copy.

#include <cstdint>
#include <string>

namespace lp {

class LoadProgress;

// The fields PACK's drop-down sorts by, kKeep for the file's own order.
enum class PackOrder { kKeep, kDate, kFrom, kNumber, kSubject, kTo };

// The order the entry of PACK's drop-down names ("Date", ...), kKeep for any other.
PackOrder PackOrderOf(std::string_view field);

struct PackOutcome {
    bool ok = false;
    int32_t kept = 0;     // messages written back
    int32_t dropped = 0;  // damaged 128-byte blocks left out
    int64_t padding = 0;  // bytes of padding and of a cut last block left out
    std::string error;    // why the file is as it was, when not ok
};

// Packs the database at directory/fileOnDisk. Nothing changes unless the
// whole new file was written; then the old one is kept as its .bak copy.
PackOutcome PackDatabase(const std::string& directory, const std::string& fileOnDisk, PackOrder order,
                         LoadProgress& progress);

}  // namespace lp
