#pragma once
// While the built-in unpacker writes a packet into WORK, its message file is
// scanned as it lands, on a thread of its own and into indexes of its own,
// so that the scan costs next to nothing beyond the unpack. The load that
// follows takes those indexes instead of reading the file again, but only
// when that scan is exactly the one the load would make: the unpack ended
// whole, the file is the one the load reads, and the scan had nothing to
// tell the user. Anything else (an archive that does not list its members
// ahead of their data, a damaged header, a failed unpack) leaves the load
// to read the file as it always does, boxes and sounds included.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "formats/block_file.h"
#include "formats/string_list.h"
#include "intake/loader.h"
#include "platform/archive.h"

namespace lp {

struct AppState;

class ScanWhileUnpacking final : public UnpackWatcher, private FileGrowth {
public:
    // directory: where the packet is unpacked. The first load that finds
    // mail builds the name and subject lists (buildNameLists); names and
    // subjects are what they hold before it.
    ScanWhileUnpacking(std::string directory, bool buildNameLists, const StringList& names,
                       const StringList& subjects);
    // For a packet about to be unpacked into state's WORK.
    explicit ScanWhileUnpacking(const AppState& state);
    // Stops a scan still running.
    ~ScanWhileUnpacking() override;
    ScanWhileUnpacking(const ScanWhileUnpacking&) = delete;
    ScanWhileUnpacking& operator=(const ScanWhileUnpacking&) = delete;

    void Listed(const std::vector<std::string>& baseNames) override;
    bool Began(const std::string& base, int64_t statedSize) override;
    void Wrote(int64_t total, std::shared_ptr<const char> piece, size_t length) override;
    void Ended(const std::string& base, bool whole) override;
    void Finished(bool whole) override;

    // Moves the scan's indexes into state, which a load has just reset to
    // read the packet's message file, and what is left to finish into
    // scanned. False, state untouched, when the load must read the file.
    bool TakeInto(AppState& state, ScannedFile& scanned);
    // A load took this scan's indexes.
    bool taken() const { return taken_; }

private:
    int64_t FinalSize() const override;
    int64_t WaitFor(int64_t end) override;
    HeldBytes Held(int64_t at) override;
    void LetGo() override;
    void Run();

    const std::string directory_;
    const bool buildNameLists_;
    const StringList names_, subjects_;
    // From Listed: the message file is listed once, and the files the scan
    // reads beside it, by how many of their members are still to be written.
    bool listedOnce_ = false;
    std::map<std::string_view, int> besideLeft_;

    std::mutex mutex_;
    std::condition_variable changed_;
    bool following_ = false;
    int64_t statedSize_ = -1, written_ = 0;
    bool memberEnded_ = false, memberWhole_ = false;
    int besideCount_ = 0;  // members of the files beside it still to be written
    // The last pieces of the message file written, which the scan reads
    // instead of the file: a scan that keeps up finds its bytes here.
    struct Piece {
        int64_t at;
        std::shared_ptr<const char> bytes;
        size_t length;
    };
    std::deque<Piece> pieces_;
    bool scanOver_ = false;
    bool finished_ = false, unpackedWhole_ = false;

    // The scan's own, touched by its thread until it is joined.
    std::unique_ptr<AppState> scanState_;
    ScannedFile scanned_;
    bool spoke_ = false;  // the scan had a box or a sound for the user
    bool taken_ = false;
    std::thread thread_;
};

}  // namespace lp
