#pragma once
// ZIP archives written byte by byte, for the ones no packer makes: stored
// members whose directory entries may point anywhere, such as several
// entries naming one stream (the overlapping zip bomb).

#include <cstdint>
#include <string>
#include <vector>

namespace lp::test {

inline uint32_t Crc32(const std::string& bytes) {
    uint32_t crc = 0xffffffffu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

class RawZip {
public:
    // Appends a local header and the stored data; returns the header's offset.
    uint32_t AddLocal(const std::string& name, const std::string& data) {
        auto at = static_cast<uint32_t>(bytes_.size());
        Put32(bytes_, 0x04034b50);
        Put16(bytes_, 20);  // version needed
        Put16(bytes_, 0);   // flags
        Put16(bytes_, 0);   // stored
        Put32(bytes_, 0);   // time and date
        Put32(bytes_, Crc32(data));
        Put32(bytes_, static_cast<uint32_t>(data.size()));
        Put32(bytes_, static_cast<uint32_t>(data.size()));
        Put16(bytes_, static_cast<uint16_t>(name.size()));
        Put16(bytes_, 0);  // extra
        bytes_ += name;
        bytes_ += data;
        return at;
    }

    // A directory entry for name whose data is the given stored data at the
    // local header at offset.
    void AddEntry(const std::string& name, const std::string& data, uint32_t localHeader) {
        std::string& d = directory_;
        Put32(d, 0x02014b50);
        Put16(d, 20);  // made by: DOS
        Put16(d, 20);  // version needed
        Put16(d, 0);   // flags
        Put16(d, 0);   // stored
        Put32(d, 0);   // time and date
        Put32(d, Crc32(data));
        Put32(d, static_cast<uint32_t>(data.size()));
        Put32(d, static_cast<uint32_t>(data.size()));
        Put16(d, static_cast<uint16_t>(name.size()));
        Put16(d, 0);  // extra
        Put16(d, 0);  // comment
        Put16(d, 0);  // disk
        Put16(d, 0);  // internal attributes
        Put32(d, 0);  // external attributes
        Put32(d, localHeader);
        d += name;
        ++entries_;
    }

    // A plain member: its local header and its directory entry.
    void AddMember(const std::string& name, const std::string& data) { AddEntry(name, data, AddLocal(name, data)); }

    // The whole archive: the members, the directory, the end record.
    std::string Bytes() const {
        std::string zip = bytes_ + directory_;
        Put32(zip, 0x06054b50);
        Put16(zip, 0);
        Put16(zip, 0);
        Put16(zip, entries_);
        Put16(zip, entries_);
        Put32(zip, static_cast<uint32_t>(directory_.size()));
        Put32(zip, static_cast<uint32_t>(bytes_.size()));
        Put16(zip, 0);
        return zip;
    }

    // What AddLocal(name, data) would append, to nest one member in another.
    static std::string LocalBytes(const std::string& name, const std::string& data) {
        RawZip one;
        one.AddLocal(name, data);
        return one.bytes_;
    }

private:
    static void Put16(std::string& out, uint16_t value) {
        out += static_cast<char>(value & 0xff);
        out += static_cast<char>(value >> 8);
    }
    static void Put32(std::string& out, uint32_t value) {
        Put16(out, static_cast<uint16_t>(value & 0xffff));
        Put16(out, static_cast<uint16_t>(value >> 16));
    }

    std::string bytes_, directory_;
    uint16_t entries_ = 0;
};

// A packet whose members are whole but for a zip bomb beside them: one
// stored stream that count directory entries (0.DAT, 1.DAT, ...) all name.
inline std::string OverlapBomb(const std::vector<std::pair<std::string, std::string>>& members, int count,
                               const std::string& stream) {
    RawZip zip;
    for (const auto& [name, data] : members) zip.AddMember(name, data);
    uint32_t shared = zip.AddLocal("0.DAT", stream);
    for (int i = 0; i < count; ++i) zip.AddEntry(std::to_string(i) + ".DAT", stream, shared);
    return zip.Bytes();
}

}  // namespace lp::test
