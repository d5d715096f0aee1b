#pragma once
// Blue Wave mail packets for tests, their bytes laid out from the format's
// fact sheet (FORMATS-BLUEWAVE.md): INF_HEADER of 1230 bytes (the user's
// names at 76 and 119, the system at 235, the four record lengths at
// 976-983, packet_id at 987), INF_AREA_INFO of 80 (areanum 0, echotag 6,
// title 27, area_flags 77, network_type 79), MIX_REC of 14 (areanum 0,
// totmsgs 6, numpers 8, msghptr 10) and FTI_REC of 186 (from 0, to 36,
// subject 72, date 144, msgnum 164, replyto 166, replyat 168, msgptr 170,
// msglength 174, flags 178); little-endian, strings NUL-ended in their
// fields. A record kind declared longer than its original size is written
// at the declared size, the bytes past the original filled with 0xEE.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lp::test {

struct BwTestArea {
    std::string number, echotag, title;
    uint16_t flags = 0x0021;  // SCANNING | POST
    uint8_t networkType = 0;
};

struct BwTestMessage {
    size_t area = 0;  // index into BwTestPacket::areas
    std::string from = "Anne Author", to = "All", subject = "Hello", date = "01 Dec 26  10:30:00";
    uint16_t number = 1, replyTo = 0, replyAt = 0, flags = 0;
    std::string text = " Hello.\r";  // the DAT bytes whole, the leading blank included
    // Written instead of the place and length the DAT gives, when set.
    std::optional<int32_t> textOffset, textLength;
};

struct BwTestPacket {
    std::string packetId = "LARKBW";
    uint8_t version = 3;
    std::string loginName = "John Smith", aliasName, sysop = "Sam Sysop", systemName = "Lark BBS";
    // The lengths the INF declares (0: the original sizes).
    uint16_t headerLength = 0, areaLength = 0, mixLength = 0, ftiLength = 0;
    std::vector<BwTestArea> areas;
    std::vector<BwTestMessage> messages;  // grouped into the MIX by area, in area order
};

struct BwTestFiles {
    std::string inf, mix, fti, dat;
};

// The four files' bytes.
BwTestFiles BlueWaveFiles(const BwTestPacket& packet);

// Writes <id>.INF, .MIX, .FTI and .DAT into directory, which must exist;
// the paths written.
std::vector<std::string> WriteBlueWavePacket(const std::string& directory, const BwTestPacket& packet);

}  // namespace lp::test
