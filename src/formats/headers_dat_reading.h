#pragma once
// A read of HEADERS.DAT that goes on beside the load. A large file is cut
// into parts at section lines, each parsed on a thread of its own, the
// first parts small and each one after about twice the one before, so the
// load, which asks for sections in the order of their offsets, finds most
// parts read before it gets to them: reading the file costs the load little
// more than its first part.
//
// Once every part is read, they are joined into one index on a thread of
// their own too, while the load goes on with the parts.
//
// A look-up gives what HeadersDat::InfoAt of the whole file gives, however
// its sections are ordered: the parts are taken one after the other while
// each begins behind the last offset of the one before; a part that does
// not, or an offset no part read so far holds, waits for the whole file.
// A file under kLeastPart bytes is read at Start, on the caller's thread.

#include <cstddef>
#include <cstdint>
#include <latch>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "formats/headers_dat.h"
#include "platform/files.h"

namespace lp {

class HeadersDatReading {
public:
    static constexpr size_t kLeastPart = size_t{64} * 1024;

    // Starts reading the HEADERS.DAT of directory (name in any case); no
    // file, one that cannot be read or one over kMaxHeadersDatBytes read as
    // HeadersDat::Read reads them.
    static std::unique_ptr<HeadersDatReading> Start(const std::string& directory);
    // The same for text, which must outlive the reading.
    static std::unique_ptr<HeadersDatReading> Over(std::string_view text);
    HeadersDatReading(const HeadersDatReading&) = delete;
    HeadersDatReading& operator=(const HeadersDatReading&) = delete;
    ~HeadersDatReading();  // waits for the parts still being read

    // There is a file being read, not empty (it may hold no section).
    bool present() const { return present_; }

    // Where the look-ups have got to; one per run of look-ups in ascending
    // order of offsets (any order is right, only slower).
    struct Cursor {
        size_t part = 0, entry = 0;
    };
    // As HeadersDat::InfoAt; the views hold until the next look-up or Finish.
    bool InfoAt(int64_t headerOffset, Cursor& cursor, HeadersDat::SectionInfo& info);
    // Whether any section says Utf8; waits for the whole file.
    bool AnyUtf8();
    // The index of the whole file, as HeadersDat::Read gives it; waits for
    // it. Called once, last.
    HeadersDat Finish();

private:
    struct Part {
        HeadersDat index;
        std::latch done{1};
        std::thread worker;
    };

    HeadersDatReading() = default;
    void StartParts(std::string_view text);
    // Waits for the parts up to part, in turn; false when one of them does
    // not begin behind the last offset of those before it.
    bool AwaitInOrder(size_t part);
    // Every part read; whether all are in order.
    bool AwaitAll();
    // The whole index, as the joiner makes it beside the load once every
    // part is read (or here, when there is no joiner).
    const HeadersDat& Whole();

    bool present_ = false;
    std::string path_;
    std::optional<MappedFile> mapped_;
    std::unique_ptr<std::string> owned_;
    std::vector<std::unique_ptr<Part>> parts_;
    // Of each part found in order: the last offset in it or before it (-1: none).
    std::vector<int64_t> spanEnds_;
    bool outOfOrder_ = false;
    std::optional<HeadersDat> whole_;
    std::thread joiner_;
    HeadersDat joined_;  // the joiner's, until it is joined
};

}  // namespace lp
