#pragma once
// The records of a Blue Wave mail packet as bytes lay them out: little-endian
// integers, packed fields, each text in a field of its own size that a NUL
// ends (or the field's end, when the writer left none out). Reading a record
// takes a view of at least its original size; the sizes a packet's INF
// declares are resolved by BlueWaveRecordSize.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lp {

inline constexpr size_t kBwInfHeaderSize = 1230;
inline constexpr size_t kBwAreaSize = 80;
inline constexpr size_t kBwMixSize = 14;
inline constexpr size_t kBwFtiSize = 186;

// Where INF_HEADER keeps its four record lengths (the last of them ends at
// 984): a header that ends before them is no header.
inline constexpr size_t kBwLengthsEnd = 984;

// FTI_REC.flags
inline constexpr uint16_t kBwFtiPrivate = 0x0001;
inline constexpr uint16_t kBwFtiRead = 0x0004;
// INF_AREA_INFO.area_flags
inline constexpr uint16_t kBwAreaEcho = 0x0008;
inline constexpr uint16_t kBwAreaNetmail = 0x0010;

struct BwInfHeader {
    uint8_t version = 0;
    std::string loginName, aliasName, password, sysop, systemName, packetId;
    uint16_t zone = 0, net = 0, node = 0, point = 0;
    // As declared; 0 in doors before 3.00.
    uint16_t headerLength = 0, areaLength = 0, mixLength = 0, ftiLength = 0;
};

struct BwArea {
    std::string areaNumber, echotag, title;
    uint16_t flags = 0;
    uint8_t networkType = 0;
};

struct BwMix {
    std::string areaNumber;
    uint16_t total = 0, personal = 0;
    int32_t ftiOffset = 0;
};

struct BwFti {
    std::string from, to, subject, date;
    uint16_t number = 0, replyTo = 0, replyAt = 0;
    int32_t textOffset = 0, textLength = 0;
    uint16_t flags = 0;
    uint16_t zone = 0, net = 0, node = 0;
};

// The size a record kind is read at: the declared size, or the original
// where the declared one is 0 or smaller than it.
size_t BlueWaveRecordSize(uint16_t declared, size_t original);

// bytes: at least kBwInfHeaderSize, kBwAreaSize, kBwMixSize, kBwFtiSize.
BwInfHeader ReadBwInfHeader(std::string_view bytes);
BwArea ReadBwArea(std::string_view bytes);
BwMix ReadBwMix(std::string_view bytes);
BwFti ReadBwFti(std::string_view bytes);

// An Internet (Usenet or e-mail) area, by the network type as the packet's
// version numbers it: 1 in version 3, 2 in revision 2 (there with ECHO set).
bool IsBwInternetArea(const BwArea& area, uint8_t version);

}  // namespace lp
