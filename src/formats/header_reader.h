#pragma once
// One message header at a time from a message file, at its offset, for a
// list that shows a few rows of a large file and reads each as it is drawn:
// no buffer to fill, one read a header. The file is opened once and opened
// again when it is no longer the one it was (replaced, grown, shortened),
// so a list never shows another file's bytes as the one it was made over.

#include <cstdint>
#include <optional>
#include <string>

#include "formats/qwk_header.h"

namespace lp {

class HeaderReader {
public:
    HeaderReader() = default;
    ~HeaderReader();
    HeaderReader(const HeaderReader&) = delete;
    HeaderReader& operator=(const HeaderReader&) = delete;
    HeaderReader(HeaderReader&& other) noexcept;
    HeaderReader& operator=(HeaderReader&& other) noexcept;

    // Opens path; false when it is no regular file that can be read (the
    // reader then reads nothing).
    bool Open(const std::string& path);
    void Close();
    const std::string& path() const { return path_; }

    // Whether the file at path is still the one opened (same file, size
    // and time of change); when it is not, opens it again and says true,
    // so that what was read from the old one can be dropped.
    bool Changed();

    // The header at offset when it starts a message: it lies whole in the
    // file and its block count is plausible for the bytes behind it.
    // Nothing otherwise (also when the file is gone or unreadable).
    std::optional<QwkHeader> ReadAt(int64_t offset) const;

private:
    struct Identity {
        uint64_t device = 0, inode = 0;
        int64_t size = -1, changedSeconds = 0, changedNanoseconds = 0;
        bool operator==(const Identity&) const = default;
    };
    static std::optional<Identity> IdentityOf(const std::string& path);

    int fd_ = -1;
    std::string path_;
    Identity opened_;
};

}  // namespace lp
