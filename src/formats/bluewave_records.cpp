#include "formats/bluewave_records.h"

namespace lp {

namespace {

uint16_t U16(std::string_view b, size_t at) {
    return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

int32_t S32(std::string_view b, size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v |= uint32_t{static_cast<unsigned char>(b[at + i])} << (8 * i);
    return static_cast<int32_t>(v);
}

// A text field: up to its first NUL, or the whole field when it has none.
std::string Text(std::string_view b, size_t at, size_t size) {
    std::string_view field = b.substr(at, size);
    return std::string(field.substr(0, field.find('\0')));
}

}  // namespace

size_t BlueWaveRecordSize(uint16_t declared, size_t original) {
    return declared < original ? original : declared;
}

BwInfHeader ReadBwInfHeader(std::string_view b) {
    BwInfHeader h;
    h.version = static_cast<uint8_t>(b[0]);
    h.loginName = Text(b, 76, 43);
    h.aliasName = Text(b, 119, 43);
    h.password = Text(b, 162, 21);
    h.zone = U16(b, 184);
    h.net = U16(b, 186);
    h.node = U16(b, 188);
    h.point = U16(b, 190);
    h.sysop = Text(b, 192, 41);
    h.systemName = Text(b, 235, 65);
    h.headerLength = U16(b, 976);
    h.areaLength = U16(b, 978);
    h.mixLength = U16(b, 980);
    h.ftiLength = U16(b, 982);
    h.packetId = Text(b, 987, 9);
    return h;
}

BwArea ReadBwArea(std::string_view b) {
    BwArea a;
    a.areaNumber = Text(b, 0, 6);
    a.echotag = Text(b, 6, 21);
    a.title = Text(b, 27, 50);
    a.flags = U16(b, 77);
    a.networkType = static_cast<uint8_t>(b[79]);
    return a;
}

BwMix ReadBwMix(std::string_view b) {
    BwMix m;
    m.areaNumber = Text(b, 0, 6);
    m.total = U16(b, 6);
    m.personal = U16(b, 8);
    m.ftiOffset = S32(b, 10);
    return m;
}

BwFti ReadBwFti(std::string_view b) {
    BwFti f;
    f.from = Text(b, 0, 36);
    f.to = Text(b, 36, 36);
    f.subject = Text(b, 72, 72);
    f.date = Text(b, 144, 20);
    f.number = U16(b, 164);
    f.replyTo = U16(b, 166);
    f.replyAt = U16(b, 168);
    f.textOffset = S32(b, 170);
    f.textLength = S32(b, 174);
    f.flags = U16(b, 178);
    f.zone = U16(b, 180);
    f.net = U16(b, 182);
    f.node = U16(b, 184);
    return f;
}

bool IsBwInternetArea(const BwArea& area, uint8_t version) {
    if (version >= 3) return area.networkType == 1;
    return area.networkType == 2 && (area.flags & kBwAreaEcho) != 0;
}

}  // namespace lp
