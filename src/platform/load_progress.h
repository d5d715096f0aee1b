#pragma once
// What the loader tells the progress window while it scans, and the
// built-in unpacker while it unpacks a packet before that.

#include <cstdint>

namespace lp {

class LoadProgress {
public:
    virtual ~LoadProgress() = default;
    virtual void Open() {}
    // count messages indexed so far, position of size bytes read.
    virtual void Show(int32_t count, int64_t position, int64_t size) = 0;
    // The same window for an unpack: done bytes of the packet's size read.
    virtual void OpenUnpack() {}
    // The same window for a pack of a database: count messages kept.
    virtual void OpenPack() { Open(); }
    virtual void ShowUnpacked(int64_t /*done*/, int64_t /*size*/) {}
    virtual void Close() {}
};

class NoProgress final : public LoadProgress {
public:
    void Show(int32_t, int64_t, int64_t) override {}
};

}  // namespace lp
